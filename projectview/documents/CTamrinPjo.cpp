#include "projectview/documents/CTamrinPjo.h"

#include "platform/AppSingletons.h"
#include "platform/Services.h"
#include "store/undo/ChkPoint.h"
#include "store/undo/CommandId.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"

#include <cstring>

namespace tamrin {

namespace {
// The import changes the project header and the sections that copy it.
constexpr int kHeaderAndSectionsLock = 133;
} // namespace

CTamrinPjo::CTamrinPjo(RixPIO& store, SYSIO& settings, Profile* profile, ProjectDocumentHost& host)
    : CTamrinPrj(store, settings, profile, host)
{
    kind = kLegacyKind;
}

bool CTamrinPjo::onOpenDocument(const std::string& path)
{
    const SystemSettings& s = settings_.settings;
    int fresh = 0;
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
    ChkPoint* chk = appSingleton<ChkPoint>();
    const bool locked = chk && chk->lockCommand(slot, cmd::ImportPlusPrj, kHeaderAndSectionsLock);
    setResult(store_.importOldProject(slot, path));
    if (locked && store_.isSlotInUse(slot))
        chk->unlockCommand(slot, cmd::ImportPlusPrj);
    if (failed) {
        warn("Create Rix-2 Project: Unable to import old project; error=", lastError);
        // Every import error releases the slot.
        if (!store_.isSlotInUse(slot))
            slot = 0;
        return false;
    }
    const auto& name = store_.slot(slot).header->name;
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
