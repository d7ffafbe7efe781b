#pragma once
// The viewer's own texts in English and French (UTF-8): the captions of its
// strip and the start page shown when there is no section to show.
#include <QString>

namespace tamrin {

struct ViewerCaptions {
    QString markup, hyperlinks, newWindow, store, rebuild, back, forward;
};

ViewerCaptions viewerCaptions(bool french);
// The start page ("SplshWnd.htm" of the program) as HTML.
QString startPageHtml(bool french);

} // namespace tamrin
