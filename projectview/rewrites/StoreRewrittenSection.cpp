/*
 * Closes an open section with its new text under the project's command lock, which yields a new
 * version, and gives that version the old one's language bit and the attributes asked for. A
 * refused lock returns at once; after the close, parents are reassigned whether it succeeded or
 * not.
 */
#include "projectview/rewrites/StoreRewrittenSection.h"

#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "projectview/list/SectionListRules.h"
#include "sectiontext/lineformat/FormatSettings.h"
#include "store/project/RixPIO.h"
#include "store/undo/CommandLock.h"

namespace tamrin {

StoreError storeRewrittenSection(RixPIO& store, ChkPoint* checkpoints, codenum code, codenum& fresh, std::string text,
                                 CommandId id, std::uint8_t attributeBits)
{
    fresh = kNoSection;
    const int slot = codeSlot(code);
    StoreError rc = err::Ok;
    {
        // The lock covers the close and the flag changes, and ends with this block, before a
        // message can wait for the user.
        const CommandLock lock(checkpoints, slot, id, CommandLockKind::Sections);
        if (!lock.granted()) {
            (void)store.resetSection(code); // the lock's refusal is the error told
            return lock.status();
        }
        rc = store.zcloseSection(code, std::move(text), fresh, false);
        if (rc == err::Ok) {
            store.setFlagVal(fresh, FormatSettings::kFrench, formatIsFrench(store.getSectionRecord(code).format));
            if (attributeBits != 0)
                store.setAttrUse(fresh, attributeBits, true);
        }
    }
    if (rc != err::Ok) {
        if (store.isSectionOpen(code))
            (void)store.resetSection(code); // the store's error is the one told
        if (rc == err::TooManyGroups)
            notifier().show(Severity::Warning, loadString(213));
    }
    (void)store.reassignParentCodes(slot); // a failed check leaves the old parents, which still hold
    return rc;
}

} // namespace tamrin
