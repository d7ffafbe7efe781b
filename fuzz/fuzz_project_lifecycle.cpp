// Fuzz target: loading a project file and working on it, over arbitrary
// bytes: the version links, retired stamps and counts read from the file
// drive the parent-code check, the version walks, marks, undo and redo and
// the flush that writes the records back.
#include "platform/AppSingletons.h"
#include "store/undo/ChkPoint.h"
#include "store/file/MemoryProjectFile.h"
#include "store/project/RixPIO.h"

#include <cstdlib>

using namespace tamrin;

namespace {

void exercise(RixPIO& store, ChkPoint& chk, int n)
{
    const SectAttrFilter all = SectAttrFilter::all();
    SectAttrFilter follow = SectAttrFilter::all();
    follow.criteria[0].followLinks = 1;
    SectAttrFilter any;
    any.addCriterion(1, 13, 255, false);
    any.addCriterion(5, 13, 255, false);
    for (const SectAttrFilter* f : {&all, static_cast<const SectAttrFilter*>(&any), static_cast<const SectAttrFilter*>(&follow)}) {
        int walked = 0;
        for (codenum c = store.findFirstSection(n, true, *f); !isNoSection(c); c = store.findNextSection(c, true, *f))
            if (++walked > 64 * 64)
                std::abort(); // a walk must end
    }
    SectionTable& t = *store.slot(n).sections;
    for (int g = 1; g <= t.groupCount; ++g) {
        for (int i = 1; i <= t.itemCount(g); ++i) {
            const codenum code = makeCodenum(n, g, i);
            codenum current = kNoSection;
            std::uint16_t previous = 0;
            store.currentVersion(code, current);
            store.previousVersion(code, true, previous, true);
            store.rootCode(code);
            store.markSection(code, 2, true);
            store.getSectionNumberText(code);
        }
    }
    CodenumArray marked;
    DivisionHistogram histogram;
    store.collectMarkedSections(n, marked, &histogram);
    store.projectChangeState(n);

    const int pos = chk.beginCheckpoint(n, cmd::RenumberSections, 1);
    const codenum last = store.lastSectionCode(n);
    if (!isNoSection(last)) {
        codenum fresh = kNoSection;
        SectionEntry e = store.getSectionRecord(last).entry;
        if (store.addSectionBuffer(n, e, "fuzz.spd", fresh, "\x01text\r\n", true, nullptr, 0) == err::Ok) {
            store.linkVersion(fresh, last);
            store.setSectionRetired(last, nullptr);
        }
    }
    chk.commitCheckpoint(n, pos, 1);
    chk.doUndoLast(n, nullptr);
    if (store.isSlotInUse(n))
        (void)store.flushProject(n); // a refused save is a fine outcome here
    if (store.isSlotInUse(n))
        chk.doRedoLast(n, nullptr);
    if (store.isSlotInUse(n))
        (void)store.flushProject(n); // a refused save is a fine outcome here
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RixPIO store;
    ChkPoint chk(store);
    ScopedAppSingleton<ChkPoint> installed(&chk);
    std::vector<std::uint8_t> bytes(data, data + size);
    store.occupySlot(1, std::make_unique<MemoryProjectFile>(std::move(bytes)), "fuzz.spp", ProjectSlot::kSharedWrite);
    if (RixPIO::checkProjectHeader(*store.slot(1).file) != err::Ok)
        return 0;
    const StoreError rc = store.loadProject(1);
    if (rc != err::Ok && rc != err::SectionDataErrors)
        return 0;
    // A partly read project is read-only; writing it anyway keeps the
    // writers fuzzed over the tables such a load leaves behind.
    store.slot(1).openMode = ProjectSlot::kSharedWrite;
    exercise(store, chk, 1);
    return 0;
}
