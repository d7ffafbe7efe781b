/*
 * Opens an old project list by creating an ordinary project in a fresh slot and importing the list
 * into it under a command lock. Every save then runs the base class's code through
 * underProjectTemplate, which empties the path first, so a new file name is always asked for. The
 * store pass differs from the base one only in its message and in leaving savedAs alone.
 */
#include "projectview/documents/CTamrinPjo.h"

#include "platform/AppSingletons.h"
#include "platform/Services.h"
#include "store/undo/CommandId.h"
#include "store/undo/CommandLock.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"

#include <cstring>

namespace tamrin {

CTamrinPjo::CTamrinPjo(RixPIO& store, SYSIO& settings, Profile* profile, ProjectDocumentHost& host)
    : CTamrinPrj(store, settings, profile, host)
{
    kind = kLegacyKind;
}

bool CTamrinPjo::onOpenDocument(const std::string& path)
{
    const SystemSettings& s = settings_.settings;
    int fresh = 0;
    // The slot gets the ordinary project kind, 3, while this document's own kind stays 5.
    setResult(store_.createProject(kProjectKind, fresh, s.DefaultNewProjectLanguage == 1 ? 1 : 0,
                                   s.DefaultNewProjectHeaderLayout, false, {}, true));
    if (failed) {
        warn("Create Rix-2 Project: Unable to initialise a new project; error=", lastError);
        return false;
    }
    slot = fresh;
    path_ = path;
    if (!importLegacy(path))
        return false;
    modified_ = true; // closing asks to save it under a new name
    return true;
}

bool CTamrinPjo::importLegacy(const std::string& path)
{
    {
        // A failed import releases the slot; its lock goes back all the same,
        // so the next project in the slot does not find it held.
        const CommandLock lock(slot, cmd::ImportPlusPrj, CommandLockKind::HeaderAndSections);
        // A refused lock skips the import and its status becomes the result, so both failures take
        // the path below.
        setResult(lock.granted() ? store_.importOldProject(slot, path) : lock.status());
    }
    if (failed) {
        warn("Create Rix-2 Project: Unable to import old project; error=", lastError);
        // Every import error releases the slot.
        if (!store_.isSlotInUse(slot))
            slot = 0;
        return false;
    }
    const auto& name = store_.slot(slot).header->name;
    // The name field may fill its whole array without a terminator, so the length is bounded by
    // the array size.
    title_.assign(name.data(), strnlen(name.data(), name.size()));
    return true;
}

bool CTamrinPjo::storeToNewFile(const std::string& path)
{
    return storeAndCloseNewSlot(path, "Create Rix-2 Project: Unable to save the new project; error=");
}

template <class Operation>
auto CTamrinPjo::underProjectTemplate(Operation op)
{
    // The old flag comes back after the operation, but path_ does not: it keeps what the save left
    // there. The result is held in a variable in between, which is why the void operations return
    // a dummy 0.
    const bool remembered = legacyTemplate_;
    path_.clear();
    legacyTemplate_ = false;
    auto result = op();
    legacyTemplate_ = remembered;
    return result;
}

void CTamrinPjo::onFileSave()
{
    underProjectTemplate([this] {
        CTamrinPrj::onFileSave();
        return 0;
    });
}

void CTamrinPjo::onFileSaveAs()
{
    underProjectTemplate([this] {
        CTamrinPrj::onFileSaveAs();
        return 0;
    });
}

bool CTamrinPjo::saveModified()
{
    return underProjectTemplate([this] { return CTamrinPrj::saveModified(); });
}

} // namespace tamrin
