// The copy-to-project command of the project view and the drag of sections
// between project lists.
#include "platform/CommandIds.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "projectview/copying/SectionDrag.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/operations/SectionSets.h"
#include "projectview/ui/CTamrinPView.h"
#include "projectview/ui/CopyToProjectDialog.h"
#include "store/project/RixPIO.h"
#include "store/undo/CommandLock.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QPointer>

namespace tamrin {
namespace {

// The picture that follows the cursor while sections are dragged; one for the program.
QPointer<QLabel> dragImage;

// The label is created on first use and then reused. It has no parent, so the position is in
// screen coordinates, and callers map widget points before passing them in.
void showDragImage(const QPoint& at)
{
    if (!dragImage) {
        dragImage = new QLabel;
        dragImage->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        dragImage->setObjectName("sectionDragImage");
        dragImage->setText(QString::fromUtf8("\u2398"));
    }
    dragImage->move(at);
    dragImage->show();
}

// Does nothing when no drag has yet created the label.
void hideDragImage()
{
    if (dragImage)
        dragImage->hide();
}

} // namespace

bool CTamrinPView::copyEnabled() const
{
    // One section found in the selection is enough to enable the command; the null last argument
    // means only the count is used here.
    return collectSelectedSections(store_, selectedSections(), true, false, nullptr) > 0;
}

// Copies at once when a new project is chosen. For a drag it only records the marks and options;
// the copy itself runs later in finishDrag, called on the list that receives the drop.
void CTamrinPView::onCopyToProject()
{
    QAction* a = action(cmdid::CopySectionsToNewProject);
    if (!a || !a->isEnabled())
        return;
    const std::optional<CopyChoice> choice = askCopy_ ? askCopy_() : Copy2Project::ask(this);
    if (!choice)
        return;
    const int options = copyOptions(*choice);
    const int slot = model_.slot();
    // Marking comes first because copyMarkedSections is given only slots and options, not a list
    // of sections. When nothing gets marked, neither a new project is opened nor a drag started.
    if (markSelectedSections(store_, slot, selectedSections(), choice->versions, choice->structured, true) > 0) {
        if (choice->newProject) {
            CTamrinPView* target = newProjectForCopy_ ? newProjectForCopy_() : nullptr;
            if (!target)
                return;
            int count = 0;
            // The target's slot goes before the source's, as in finishDrag; swapping them would
            // copy in the wrong direction.
            const StoreError rc =
                copyMarkedSections(store_, checkpoints(), target->model_.slot(), slot, options, count);
            if (rc == err::Ok) {
                target->model_.refreshViews(false, 0);
                statusSink().showText(formatMessage(loadString(154), {std::to_string(count)}));
                // Returning here keeps the message with the copied count from being followed by
                // the selection count below.
                return;
            }
            notifier().show(Severity::Warning, copyFailureText(rc, "CTamrinPView::OnProjfileCopyToSPP"));
        } else if (drag_) {
            drag_->start(keepMarks(store_, slot), options);
            showDragImage(mapToGlobal(clickPoint_));
        }
    }
    showSelectionCount();
}

// Runs on the target view: model_ is the receiving project, while kept.slot names the source. A
// result of 0 or more is a finished copy; cancel, lost marks and a failed copy all give -1.
int CTamrinPView::finishDrag(bool drop)
{
    if (!drag_ || !drag_->dragging())
        return -1;
    // Marks and options are taken out before end(), so the copy below doesn't depend on what the
    // drag holds once it has ended.
    const KeptMarks kept = drag_->kept();
    const int options = drag_->options();
    drag_->end();
    if (!drop)
        return -1;
    // The source's marks as the drag started: commands run since may have marked others.
    if (!restoreMarks(store_, kept))
        return -1;
    int count = 0;
    const StoreError rc = copyMarkedSections(store_, checkpoints(), model_.slot(), kept.slot, options, count);
    if (rc == err::Ok) {
        model_.refreshViews(false, 0);
        return count;
    }
    notifier().show(Severity::Warning, copyFailureText(rc, "CTamrinPView::OnLButtonDown"));
    return -1;
}

void CTamrinPView::setSectionDrag(SectionDrag* drag)
{
    drag_ = drag;
    // The handler captures nothing, so it stays valid even if the drag object outlives this view.
    if (drag_)
        drag_->onEnd = [] { hideDragImage(); };
    // Without tracking, Qt sends move events only while a button is held, and the picture would
    // not follow the cursor between clicks.
    viewport()->setMouseTracking(true);
}

void CTamrinPView::mouseMoveEvent(QMouseEvent* event)
{
    // The picture's corner sits 8 pixels up and left of the cursor: a cursor at (100, 50) puts it
    // at (92, 42).
    if (drag_ && drag_->dragging())
        showDragImage(QCursor::pos() - QPoint(8, 8));
    QTableView::mouseMoveEvent(event);
}

} // namespace tamrin
