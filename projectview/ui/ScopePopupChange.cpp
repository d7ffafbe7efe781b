/*
 * Notes on an action how its popup menu should change, and applies the changes of many items
 * together. applyPopupChanges() plays the changes in order on copies of the menus' item lists,
 * then edits a menu only where its final list differs.
 */
#include "projectview/ui/ScopePopupChange.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <map>

namespace tamrin {
namespace {

constexpr const char* kPopupProperty = "popupChange";
constexpr const char* kAppendProperty = "popupAppendId";

} // namespace

void recordPopupChange(QAction& action, const CommandState& state)
{
    action.setProperty(kPopupProperty, static_cast<int>(state.popup));
    action.setProperty(kAppendProperty, state.appendId);
}

PopupChange recordedPopupChange(const QAction& action)
{
    PopupChange change;
    // An action never recorded has no such property and keeps PopupChange's default; its appendId
    // reads as 0, which stands for nothing to append.
    const QVariant popup = action.property(kPopupProperty);
    if (popup.isValid())
        change.popup = static_cast<CommandState::Popup>(popup.toInt());
    change.appendId = action.property(kAppendProperty).toInt();
    return change;
}

void applyPopupChanges(const std::vector<MenuItemChange>& changes, const std::function<QAction*(int)>& commandAction)
{
    // Each menu's items as the changes so far leave them.
    std::map<QMenu*, QList<QAction*>> outcome;
    for (const MenuItemChange& c : changes)
        if (c.item && c.change.popup != CommandState::Popup::None)
            for (QObject* owner : c.item->associatedObjects())
                if (auto* menu = qobject_cast<QMenu*>(owner))
                    outcome.emplace(menu, menu->actions());
    if (outcome.empty())
        return;
    for (const MenuItemChange& c : changes) {
        if (!c.item)
            continue;
        for (auto& [menu, items] : outcome) {
            // An item taken out by an earlier change no longer counts, and the sizes tested below
            // are those the earlier changes left: a removal from four items lets a later append to
            // three take effect.
            if (!items.contains(c.item))
                continue;
            if (c.change.popup == CommandState::Popup::RemoveFourth && items.size() == 4) {
                items.removeAt(3);
            } else if (c.change.popup == CommandState::Popup::AppendToThree && items.size() == 3 &&
                       c.change.appendId != 0) {
                if (QAction* added = commandAction(c.change.appendId); added && !items.contains(added))
                    items.append(added);
            }
        }
    }
    for (auto& [menu, items] : outcome) {
        const QList<QAction*> shown = menu->actions();
        if (shown == items)
            continue;
        // Only the tail differs: take it off and put the new one on.
        qsizetype same = 0;
        // For A B C D turning into A B C E, same stops at 3, so D alone is removed and E added.
        while (same < shown.size() && same < items.size() && shown[same] == items[same])
            ++same;
        for (qsizetype k = same; k < shown.size(); ++k)
            menu->removeAction(shown[k]);
        for (qsizetype k = same; k < items.size(); ++k)
            menu->addAction(items[k]);
    }
}

} // namespace tamrin
