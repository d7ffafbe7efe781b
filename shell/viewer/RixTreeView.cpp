/*
 * Turns a tree row into a page of the form. The row's node index travels in clickedItem_ from a
 * click, a keyboard selection or a reshow to showSelectedSection, which loads the page or falls
 * back to the start page. Between shows clickedItem_ rests at -2, and selectionChanged takes any
 * other value as a sign that a show is already under way.
 */
#include "shell/viewer/RixTreeView.h"

#include "platform/AppSingletons.h"
#include "platform/Services.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/list/SectionTreeModel.h"
#include "sectiontext/databases/TechStandardsSet.h"
#include "shell/viewer/CHTMLFormView.h"
#include "shell/viewer/ViewerPageLoader.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"

#include <QCheckBox>
#include <QMouseEvent>

namespace tamrin {

namespace {
constexpr int kOutsideDocumentSource = 5;
}

RixTreeView::RixTreeView(PFileViewers& model, SectionTreeModel& tree, CHTMLFormView& form, QWidget* parent)
    : QTreeView(parent), model_(model), tree_(tree), form_(form)
{
    setModel(&tree);
    connect(&form, &CHTMLFormView::reshowRequested, this, &RixTreeView::reshowCurrent);
}

// Holds clickedItem_ for the whole show, so a selection change set off by it does not start a
// second one.
void RixTreeView::showNode(int node)
{
    clickedItem_ = node;
    showSelectedSection();
    clickedItem_ = -2;
}

void RixTreeView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (!hit.isValid() || event->button() != Qt::LeftButton) {
        QTreeView::mousePressEvent(event);
        return;
    }
    // Set before the base class handles the press, because that may change the selection and call
    // selectionChanged, which then stays quiet. The page is shown once, afterwards, even if the
    // selection did not change.
    clickedItem_ = static_cast<int>(hit.internalId());
    QTreeView::mousePressEvent(event);
    showSelectedSection();
    clickedItem_ = -2;
}

void RixTreeView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    // A change that only deselects rows also ends here and leaves the page as it is.
    if (clickedItem_ != -2 || model_.selectingTree() || selected.indexes().isEmpty())
        return;
    showNode(static_cast<int>(selected.indexes().first().internalId()));
}

void RixTreeView::reshowCurrent()
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    // With nothing selected -1 goes in, which showSelectedSection answers with the start page.
    showNode(rows.isEmpty() ? -1 : static_cast<int>(rows.first().internalId()));
}

void RixTreeView::showSelectedSection()
{
    if (clickedItem_ < 0 || clickedItem_ >= tree_.nodeCount()) {
        statusSink().showText({});
        form_.showStartPage();
        return;
    }
    const SectionTreeModel::Node& node = tree_.node(clickedItem_);
    // Version rows hang under their section's row; the section row and the
    // project row do not.
    const bool versionRow = node.parent > 0;
    // Copied, like versionRow, before selectSection is called; the node reference is not used
    // after that.
    const codenum code = node.code;
    RixPIO& store = model_.store();
    if (isNoSection(code) || !store.isValidCode(code) || !store.isSlotInUse(codeSlot(code))) {
        form_.showStartPage();
        return;
    }
    // Stands before the source type test, so the list follows the tree even to a section that gets
    // only the start page.
    if (model_.settings().settings.TrackTreeToList)
        model_.selectSection(code);
    if (store.getSectionRecord(code).entry.sourceType == kOutsideDocumentSource) {
        form_.showStartPage();
        return;
    }

    ViewerBoxes boxes{form_.markupBox().isChecked(), form_.hyperlinksBox().isChecked(),
                      form_.newWindowBox().isChecked()};
    CDAOTechStandardsSet* standards = boxes.hyperlinks ? appSingleton<CDAOTechStandardsSet>() : nullptr;
    // A set that fails to open costs only the links, not the page. The copy in boxes has to be
    // cleared as well, since it was taken before the box was switched off.
    if (boxes.hyperlinks && (!standards || standards->openOnStdIndex() != err::Ok)) {
        form_.switchHyperlinksOff();
        boxes.hyperlinks = false;
        standards = nullptr;
    }
    const ViewerPage page = loadSectionPage(store, model_.settings(), code, !versionRow, boxes, standards,
                                            CHTMLFormView::storeAddress());
    if (standards)
        standards->closeSet();
    if (page.rc != err::Ok) {
        form_.showStartPage();
        return;
    }
    showHtmlLines(page.lines);
}

namespace {

// The page's lines, one a line of the document.
template <class Lines>
std::string joinedLines(const Lines& lines)
{
    // Each line counts one byte more for its line feed: "ab" and "c" reserve 3 + 2 = 5.
    std::size_t bytes = 0;
    for (std::string_view line : lines)
        bytes += line.size() + 1;
    std::string html;
    html.reserve(bytes);
    for (std::string_view line : lines)
        html.append(line).push_back('\n');
    return html;
}

} // namespace

void RixTreeView::showHtmlLines(const std::vector<std::string>& lines)
{
    ++pagesShown_;
    form_.showHtml(QString::fromUtf8(joinedLines(lines)));
}

void RixTreeView::showHtmlLines(const LineList& lines)
{
    ++pagesShown_;
    form_.showHtml(QString::fromUtf8(joinedLines(lines)));
}

} // namespace tamrin
