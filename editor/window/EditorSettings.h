#pragma once
// What the program tells the editor about the section it opens: the page and
// header settings for printing and paginating, and how to report back.
#include <QString>

#include <array>

namespace tamrin {

struct EditorSettings {
    int codenum = 0;
    int formatKind = -1;          // -1: from the text's format line
    int pageWidth = 660;          // hundredths of an inch
    // Print margins in hundredths of an inch: left, top, right, bottom.
    std::array<int, 4> margins{100, 100, 100, 100};
    bool ruleAbove = true;        // header layout line style bit 2
    bool ruleBelow = true;        // bit 1
    bool suppressRepaginate = false;
    bool french = false;
    QString sectionName;
    QString pdfPath;              // where "Print to PDF" writes without asking
};

// The header layout's first byte carries the rule lines.
inline void applyHeaderLineStyle(EditorSettings& s, unsigned char lineStyle)
{
    s.ruleBelow = (lineStyle & 0x02) != 0;
    s.ruleAbove = (lineStyle & 0x04) != 0;
}

// The editor's reports, as the program numbers them: 1 save, 2 save and
// close, 3 discard, 6 printing complete, 7 printed page count.
enum EditorAdvise { AdviseSave = 1, AdviseSaveExit = 2, AdviseDiscard = 3, AdviseSaveAs = 4, AdvisePrinted = 6,
                  AdvisePageCount = 7 };

// Where a window's reports go. A save is done only once the program has
// taken it: the sink answers each save and save-and-close through the
// window's saveAnswered, at once or later.
class EditorReportSink {
public:
    virtual ~EditorReportSink() = default;
    virtual void advise(int code, int count, int value, int extra) = 0;
    // The window has closed (after its last report).
    virtual void closed() = 0;
};

} // namespace tamrin
