#pragma once
// The section tree of a project window as the viewer's chooser: a click on a
// row shows its page (also when the row is already selected), a selection
// made from the keyboard shows it once, a selection the list model makes
// itself shows nothing. A section row is compared with the section's first
// version, a version row with the version before it.
#include "sectiontext/util/LineList.h"

#include <QTreeView>

#include <string>
#include <vector>

namespace tamrin {

class CHTMLFormView;
class PFileViewers;
class SectionTreeModel;

class RixTreeView : public QTreeView {
    Q_OBJECT
public:
    RixTreeView(PFileViewers& model, SectionTreeModel& tree, CHTMLFormView& form, QWidget* parent = nullptr);

    // Shows the item in clickedItem(): its page, or the start page.
    void showSelectedSection();
    // Shows a list of HTML lines (a report) as a page of the viewer.
    void showHtmlLines(const std::vector<std::string>& lines);
    void showHtmlLines(const LineList& lines);
    // Shows the selected row again (a box of the strip changed).
    void reshowCurrent();

    int clickedItem() const { return clickedItem_; }
    // How many pages were built: tests count shows with it.
    int pagesShown() const { return pagesShown_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void showNode(int node);

    PFileViewers& model_;
    SectionTreeModel& tree_;
    CHTMLFormView& form_;
    int clickedItem_ = -2;
    int pagesShown_ = 0;
};

} // namespace tamrin
