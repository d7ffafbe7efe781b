/*
 * Decides from plain values whether a command is on and, for undo and redo, what its menu text
 * becomes. The rules keep no state: callers pass in the active window's flags and the store's
 * answer, and only the undo rule looks elsewhere, at the interface language.
 */
#include "shell/application/CommandRules.h"

#include "platform/CodePage1252.h"
#include "platform/CommandIds.h"
#include "platform/StringCatalog.h"

namespace tamrin {

bool fileNewEnabled(int slotsInUse, int slotCount) { return slotsInUse < slotCount; }

bool projectPropertiesEnabled(const ActiveWindowState& active)
{
    // Without a child window, or with one that has no view, the command stays on.
    return !(active.hasChild && active.hasView && !active.isProjectView);
}

bool newSectionEnabled(const ActiveWindowState& active)
{
    return active.hasChild && active.hasView && active.isProjectView;
}

bool clearRecentEnabled(bool cleared, bool listEmpty) { return !cleared && !listEmpty; }

bool helpContentsEnabled(const std::string& path) { return !path.empty(); }

std::optional<UndoItemState> undoItemState(const ActiveWindowState& active, bool isMenuItem, bool available,
                                           const std::string& storeText, bool redo)
{
    // No value means leave the item as it is, unlike a state with enabled false.
    if (!active.hasChild)
        return std::nullopt;
    if (!active.hasView || !active.isProjectView)
        return UndoItemState{false, std::nullopt};
    if (!isMenuItem)
        return UndoItemState{available, std::nullopt};
    const bool french = interfaceLanguage() == French;
    // Labels are ANSI, so the accented French text is converted; the English is plain ASCII.
    const std::string nothing = french ? utf8ToAnsi(redo ? "Rien à rétablir" : "Rien à annuler")
                                       : std::string(redo ? "Nothing to Redo" : "Nothing to Undo");
    return UndoItemState{available, available ? storeText : nothing};
}

bool alwaysOff(int commandId)
{
    switch (commandId) {
    case cmdid::ProjectStatistics:
    case cmdid::ProjectNotes:
    case cmdid::ProjectArchive:
    case cmdid::ProjectBackup:
    case cmdid::NewEditingWindow:
        return true;
    default:
        return false;
    }
}

} // namespace tamrin
