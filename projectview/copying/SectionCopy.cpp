/*
 * Copies the marked sections of one project into another and carries the selection marks across
 * operations that might lose them. keepMarks takes a snapshot of a slot's marks and restoreMarks
 * puts it back, provided the slot still holds the same project. The copy itself runs under the
 * target's command lock.
 */
#include "projectview/copying/SectionCopy.h"

#include "platform/StringCatalog.h"
#include "store/project/RixPIO.h"
#include "store/undo/CommandId.h"
#include "store/undo/CommandLock.h"

namespace tamrin {

int copyOptions(const CopyChoice& choice)
{
    int options = 0;
    if (choice.keepLayout)
        options |= RixPIO::kCopyCheckHeader;
    if (choice.keepFormat)
        options |= RixPIO::kCopyKeepFormat;
    if (choice.newProject)
        options |= RixPIO::kCopyWholeProject;
    return options;
}

KeptMarks keepMarks(RixPIO& store, int slot)
{
    KeptMarks kept;
    kept.slot = slot;
    if (!store.isSlotInUse(slot))
        return kept;
    kept.projectPath = store.projectPath(slot);
    SectionTable& t = *store.slot(slot).sections;
    for (int g = 1; g <= t.groupCount; ++g)
        for (int i = 1; i <= t.itemCount(g); ++i) {
            const codenum code = makeCodenum(slot, g, i);
            // Items count from 1 and the mark array from 0. Only nonzero marks are kept, as
            // restoring clears the rest.
            if (const std::uint32_t mark = store.runtime(code).selectionMark[static_cast<std::size_t>(i - 1)])
                kept.marks.emplace_back(code, mark);
        }
    return kept;
}

bool restoreMarks(RixPIO& store, const KeptMarks& kept)
{
    // A slot can be reused, so the path must match too, or the marks would land on another
    // project's sections.
    if (kept.slot < 0 || !store.isSlotInUse(kept.slot) || store.projectPath(kept.slot) != kept.projectPath)
        return false;
    // Marks set since the snapshot go away here, and codes that are no longer valid are skipped
    // below.
    store.clearSectionMarks(kept.slot);
    for (const auto& [code, mark] : kept.marks)
        if (store.isValidCode(code))
            store.runtime(code).selectionMark[static_cast<std::size_t>(codeItem(code) - 1)] = mark;
    return true;
}

StoreError copyMarkedSections(RixPIO& store, ChkPoint* checkpoints, int target, int source, int options, int& count)
{
    count = 0;
    // The lock lives until the return, so it spans the whole copy; if it is refused, count stays
    // 0.
    CommandLock lock(checkpoints, target, cmd::CopyToProject, CommandLockKind::Sections);
    if (const StoreError rc = lock.status(); rc != err::Ok)
        return rc;
    return store.copySelectedSectionsToProject(target, source, count, options);
}

std::string copyFailureText(StoreError rc, const char* where)
{
    if (rc == err::TooManyGroups)
        return loadString(213);
    if (rc == err::LockNotHeld)
        return commandRefusedText("copy the sections");
    return std::string(where) + "::copySelectedSectionsToProject - error copying sections, rc=" + std::to_string(rc);
}

} // namespace tamrin
