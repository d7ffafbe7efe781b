/*
 * Keeps at most one header window for a project window, and keeps the section list attached to its
 * editor while it is open. Opening places the window in the project's MDI area and attaches the
 * editor; closing detaches it, unless an edit refuses the close. The window is held by a QPointer,
 * which turns null if the window is deleted elsewhere. Presses and layout changes are passed to
 * the editor, or dropped when no window is open.
 */
#include "shell/headers/HeaderWindowLink.h"

#include "platform/CodePage1252Qt.h"
#include "projectview/headers/HeaderCellText.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/ui/CChildPFrm.h"
#include "projectview/ui/StatusPanes.h"
#include "shell/headers/CChildHeaderFrm.h"
#include "shell/headers/StdHeadSplit.h"
#include "store/project/RixPIO.h"

#include <QMdiArea>

namespace tamrin {

HeaderWindowLink::HeaderWindowLink(QMdiSubWindow& projectWindow, CChildPFrm& frame, RixPIO& store, SYSIO& settings,
                                   std::function<std::string()> title)
    : projectWindow_(projectWindow), frame_(frame), store_(store), settings_(settings), title_(std::move(title))
{
}

HeaderWindowLink::~HeaderWindowLink()
{
    // The project window goes: its header window goes with it, edit or not.
    if (window_) {
        // Detached before the delete, so the list is not left with a pointer to a dead editor. A
        // direct delete sends no close event, so an open edit cannot refuse it.
        frame_.listModel().attachHeaderWindow(nullptr);
        delete window_.data();
    }
}

CChildHeaderFrm* HeaderWindowLink::window() const { return window_.data(); }

bool HeaderWindowLink::isHeaderWindowOpen() const { return !window_.isNull(); }

QRect HeaderWindowLink::headerWindowRect() const { return window_ ? window_->geometry() : QRect(); }

void HeaderWindowLink::closeHeaderWindow()
{
    // A window in the middle of an edit refuses and stays open.
    if (window_ && window_->close()) {
        frame_.listModel().attachHeaderWindow(nullptr);
        // Qt deletes a closed window later, from the event loop. Clearing the pointer now lets a
        // new window open at once.
        window_ = nullptr;
    }
}

void HeaderWindowLink::openHeaderWindow(codenum code, const QRect& place)
{
    QMdiArea* area = projectWindow_.mdiArea();
    // A second request while a window is open is dropped, along with its code and place.
    if (window_ || !area)
        return;
    const int slot = frame_.listModel().slot();
    auto* window = new CChildHeaderFrm(store_, settings_, slot, code, title_ ? title_() : std::string());
    window_ = window;
    // The window was made without a parent; from here the MDI area owns it.
    area->addSubWindow(window);
    // Attached before the header is drawn, so that the list has an editor to draw into.
    frame_.listModel().attachHeaderWindow(&window->editor());
    frame_.listModel().drawAHeader(code);
    window->show();
    window->activateFrame();
    // Only position and width are taken from place; the height follows the present layout. An
    // empty rectangle, as headerWindowRect gives for a closed window, leaves the placement alone.
    if (place.isValid())
        window->setGeometry(place.x(), place.y(), place.width(), window->frameHeight());
    // The project window stays the active one: the list keeps the keyboard.
    area->setActiveSubWindow(&projectWindow_);
}

void HeaderWindowLink::showHeaderLayoutStatus(codenum code, bool)
{
    // In these cases the pane keeps its earlier text.
    if (!panes_ || isNoSection(code) || !store_.isValidCode(code))
        return;
    panes_->setPaneText(StatusPanes::HeaderLayout, ansiToQString(headerLayoutStatus(store_, settings_, code)));
}

// 0 means either no window or one with no edit open.
int HeaderWindowLink::headerWindowMode() const { return window_ ? window_->editor().model().mode() : 0; }

void HeaderWindowLink::pressHeaderButton(bool left)
{
    if (!window_)
        return;
    if (left)
        window_->editor().pressLeft();
    else
        window_->editor().pressRight();
}

void HeaderWindowLink::onHeaderLayoutChanged()
{
    if (window_)
        window_->editor().onHeaderLayoutChanged();
}

} // namespace tamrin
