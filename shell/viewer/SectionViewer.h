#pragma once
// The section viewer of a project window: the section tree as its chooser
// and the form with the browser, made for each project window.
#include "projectview/ui/CChildPFrm.h"

namespace tamrin {

class CHTMLFormView;
class RixTreeView;

ViewerPaneMaker sectionViewerPanes(SYSIO& settings);

// The viewer's parts of a project window made with them; null otherwise.
RixTreeView* viewerTree(CChildPFrm& frame);
CHTMLFormView* viewerForm(CChildPFrm& frame);

} // namespace tamrin
