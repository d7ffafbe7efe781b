#pragma once
// The change a command's update rule makes to the popup menu that holds it
// (a language-scope popup losing its fourth item or getting one when it has
// three). The project window's own actions are on no menu: the rule's change
// is kept on the window's action, and the main window applies it to its menus.
#include "projectview/operations/CommandScopes.h"

#include <functional>
#include <vector>

class QAction;

namespace tamrin {

struct PopupChange {
    CommandState::Popup popup = CommandState::Popup::None;
    int appendId = 0; // the command a popup of three gets; 0 none
};

// Keeps the state's popup change on the (project window's) action.
void recordPopupChange(QAction& action, const CommandState& state);
// The change last kept on the action; None when its rule made none.
PopupChange recordedPopupChange(const QAction& action);

struct MenuItemChange {
    QAction* item; // the menu's action of the command whose rule asks
    PopupChange change;
};

// Applies the changes in their order to the menus that hold their items,
// counting each menu's items as the earlier changes left them; a menu is
// touched only when the outcome differs from what it shows. An appended item
// is commandAction(appendId), so choosing it runs that command; a change that
// names no command (0) appends nothing.
void applyPopupChanges(const std::vector<MenuItemChange>& changes, const std::function<QAction*(int)>& commandAction);

} // namespace tamrin
