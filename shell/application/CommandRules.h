#pragma once
// The enabling rules of the application's commands as plain functions of the
// state they look at, so that the menus and the tests ask the same question.
#include <optional>
#include <string>

namespace tamrin {

// What the active child window is, as the rules see it.
struct ActiveWindowState {
    bool hasChild = false;       // an active child window exists
    bool hasView = false;        // it has an active view
    bool isProjectView = false;  // that view is a project's section list
};

// File New and File Open: off while every project slot is in use.
bool fileNewEnabled(int slotsInUse, int slotCount = 8);
// Project properties: off when the active view is some other kind of view.
bool projectPropertiesEnabled(const ActiveWindowState& active);
// New section: only on a project's section list.
bool newSectionEnabled(const ActiveWindowState& active);
// Clear recent files: off once cleared, and while there is nothing to clear.
bool clearRecentEnabled(bool cleared, bool listEmpty);
// A help contents command: off while its page is missing.
bool helpContentsEnabled(const std::string& path);

// Undo and Redo: nothing changes without a child window; off on a view that
// is not a project list; otherwise the checkpoint store's answer and label.
struct UndoItemState {
    bool enabled = false;
    std::optional<std::string> label; // a menu item's new text (ANSI), none to leave it
};
std::optional<UndoItemState> undoItemState(const ActiveWindowState& active, bool isMenuItem, bool available,
                                           const std::string& storeText, bool redo);

// Commands that exist in the menus but do nothing here and stay off.
bool alwaysOff(int commandId);

} // namespace tamrin
