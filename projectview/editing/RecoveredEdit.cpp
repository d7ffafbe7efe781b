/*
 * Rebuilds an edit from a kept working file and its note, and stores its text back into a project.
 * The restore finds the section by its number text and reads the file before it takes the command
 * lock, so an unreadable file leaves the project untouched.
 */
#include "projectview/editing/RecoveredEdit.h"

#include "platform/AtomicFile.h"
#include "platform/IniDocument.h"
#include "projectview/editing/SectionEditOps.h"
#include "store/file/SectionTextRecord.h"
#include "store/project/RixPIO.h"
#include "store/undo/CommandLock.h"

namespace tamrin {

RecoveredEdit recoveredEditOf(const std::string& path, const std::string& note, long long modified)
{
    RecoveredEdit edit;
    edit.path = path;
    edit.saved = modified;
    IniDocument ini;
    // An empty or unreadable note is no error: path and time are still filled in.
    if (!note.empty() && ini.parse(note)) {
        if (const std::string* p = ini.find("Edit", "Project"))
            edit.project = *p;
        if (const std::string* s = ini.find("Edit", "Section"))
            edit.section = *s;
    }
    return edit;
}

StoreError restoreRecoveredEdit(RixPIO& store, int slot, const RecoveredEdit& edit, int numberFormat, codenum& code)
{
    // Written at once, so after a failed read or store the caller holds the code of the existing
    // version.
    code = store.findRecoveredSection(slot, edit.section);
    if (isNoSection(code))
        return err::NothingToStore;
    std::string bytes;
    if (readWholeFile(edit.path, bytes, kMaxSectionTextBytes) != 0)
        return err::ReadFailed;
    codenum fresh = kNoSection;
    const StoreError rc = underCommandLock(slot, cmd::CloseSectEdit, CommandLockKind::Sections,
                                           [&] { return store.storeRecoveredEdit(code, bytes, numberFormat, fresh); });
    if (rc != err::Ok)
        return rc;
    code = fresh;
    (void)store.reassignParentCodes(slot); // the slot is in use: cannot fail
    // An auto-saving project returns here with the save's own result; the unsaved mark below is
    // for the others.
    if (store.autoSaves(slot))
        return store.autoSaveSection(fresh, kNoSection);
    store.slot(slot).changedSinceSave = 1;
    return err::Ok;
}

} // namespace tamrin
