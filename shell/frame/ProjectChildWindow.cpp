/*
 * Ties one project document to the widget that shows it, from construction to close. The
 * constructor connects the document, the list model and the header window link by raw pointers,
 * and the destructor takes these apart in a fixed order. A user's close goes through closeEvent,
 * where the document can refuse; the destructor also handles a document that never went through
 * it.
 */
#include "shell/frame/ProjectChildWindow.h"

#include "platform/StringCatalog.h"
#include "projectview/documents/CTamrinPrj.h"
#include "projectview/ui/CChildPFrm.h"
#include "shell/frame/AppIcon.h"
#include "shell/headers/HeaderWindowLink.h"
#include "shell/texts/PathText.h"
#include "shell/viewer/SectionViewer.h"
#include "projectview/ui/CTamrinPView.h"
#include "store/file/ProjectHeader.h"
#include "store/project/RixPIO.h"

#include <QCloseEvent>

namespace tamrin {

std::string projectWindowTitle(const std::string& title, bool readOnly, bool french)
{
    if (!readOnly)
        return title;
    return title + (french ? " [Lecture seule]" : " [Read-Only]");
}

ProjectChildWindow::ProjectChildWindow(std::unique_ptr<CTamrinPrj> document, int resource, RixPIO& store,
                                       SYSIO& settings, DivisionTitles* titles, QWidget* parent)
    : QMdiSubWindow(parent), document_(std::move(document)), store_(store), resource_(resource)
{
    // The parameter was moved from in the initializer list; from here on only document_ may be
    // used.
    frame_ = new CChildPFrm(store, settings, titles, document_->slot, nullptr, sectionViewerPanes(settings));
    // The keyboard starts in the section list: arrows pick a section, Ctrl+E edits it.
    frame_->setFocusProxy(&frame_->listView());
    frame_->setFocusPolicy(Qt::StrongFocus);
    setWidget(frame_);
    document_->setModel(&frame_->listModel());
    headerLink_ = std::make_unique<HeaderWindowLink>(*this, *frame_, store, settings,
                                                     [this] { return document_->title(); });
    frame_->listView().setHeaderWindowHost(headerLink_.get());
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(appIcon());
    updateTitle();
}

ProjectChildWindow::~ProjectChildWindow()
{
    // The frame is a child widget, deleted by the base class after this class's members are gone.
    // The list must therefore drop its pointer to the link before the link is destroyed.
    frame_->listView().setHeaderWindowHost(nullptr);
    headerLink_.reset();
    // The document may still hold its slot when the window goes without a
    // close (the program ending after its save prompts); it lets it go here.
    if (document_->slot != 0)
        document_->onCloseDocument();
    // Last, so the document keeps its model while it closes.
    document_->setModel(nullptr);
}

void ProjectChildWindow::updateTitle()
{
    const int slot = document_->slot;
    // The slot's header is read only after the slot is known to be in use; a document without a
    // slot (0) is titled as writable.
    const bool readOnly = slot != 0 && store_.isSlotInUse(slot) && store_.slot(slot).header->readOnly == 1;
    const std::string title = projectWindowTitle(document_->title(), readOnly, interfaceLanguage() == French);
    setWindowTitle(pathText(title));
}

void ProjectChildWindow::closeEvent(QCloseEvent* event)
{
    // Read before closing, since the document may give up its slot there and the callback still
    // needs the number.
    const int slot = document_->slot;
    if (!document_->closeDocument()) {
        // A refused close leaves the window open, and the callback is not run.
        event->ignore();
        return;
    }
    if (closed)
        closed(slot);
    QMdiSubWindow::closeEvent(event);
}

} // namespace tamrin
