// A full disk (ENOSPC injected at the store's write layer; a small tmpfs
// would need root) during each operation that writes: the operation leaves
// no trace, the project stays open and writable with every earlier unsaved
// change, the cause is named, and the next save after space is freed keeps
// everything.
#include "ProjectState.h"
#include "StoreFixture.h"

#include "store/file/FileWrites.h"
#include "store/file/ProjectFileAccess.h"
#include "store/file/RollbackJournal.h"

#include <cerrno>
#include <functional>

namespace tamrin::testing {
namespace {

namespace fs = std::filesystem;

// Fails the nth call of kind op with ENOSPC; with stays, every one after
// it too. Putting saved bytes back needs no new space, so on a real full
// disk the calls after the failing one mostly succeed.
struct FullDisk {
    FullDisk(filewrites::Op op, int nth, bool stays = false)
    {
        filewrites::setHook([op, nth, stays, seen = 0](const filewrites::Call& call) mutable {
            if (call.op != op)
                return 0;
            ++seen;
            return seen == nth || (stays && seen > nth) ? ENOSPC : 0;
        });
    }
    ~FullDisk() { filewrites::setHook(nullptr); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

class DiskFull : public StoreFixture {
protected:
    // Every section in use with its number, title, retired stamp and text: what must survive.
    std::string summary(int n)
    {
        std::string s;
        SectionTable& t = *store.slot(n).sections;
        for (int g = 1; g <= t.groupCount; ++g) {
            for (int i = 1; i <= t.itemCount(g); ++i) {
                const codenum code = makeCodenum(n, g, i);
                const SectionRecord& r = store.getSectionRecord(code);
                s += store.getSectionNumberText(code) + " " + std::string(title(r.entry)) + (store.isRetired(code) ? " R " : " ") +
                     (r.textOffset ? storedText(code) : "-") + "\n";
            }
        }
        return s;
    }
};

TEST_F(DiskFull, AFailedWriteLeavesNoTraceAndTheNextSaveKeepsEverything)
{
    using Op = filewrites::Op;
    struct Case {
        const char* what;
        int sections; // in the saved project
        Op op;
        int nth;
        std::function<StoreError(int n)> run;
        bool autoSaves = false;
        // What the operation appended before the failed write stands (and is saved later).
        bool keepsAppends = false;
    };
    const std::tm when = fixedTime();
    auto addOne = [&](int n) {
        codenum c = kNoSection;
        return store.addSectionBuffer(n, entry("098000", "Lost"), "x.mas", c, text("lost"), false, nullptr, 0);
    };
    const Case cases[] = {
        {"add: its text", 10, Op::Write, 1, addOne},
        // 63 saved and one added before the disk fills: the add needs a new group.
        {"add: a new group block", 63, Op::Write, 1, addOne},
        {"add: the text after a new group block", 63, Op::Write, 2, addOne},
        {"new version of an open section", 10, Op::Write, 1,
         [&](int n) {
             const codenum code = makeCodenum(n, 1, 2);
             EXPECT_EQ(store.ZopenSection(code, 0, false, 0, false, false, nullptr, false), err::Ok);
             codenum fresh = kNoSection;
             const StoreError rc = store.zcloseSection(code, text("lost edit"), fresh, false);
             EXPECT_EQ(fresh, kNoSection);
             EXPECT_TRUE(store.isSectionOpen(code)) << "the edit stays open";
             EXPECT_FALSE(store.isRetired(code));
             return rc;
         }},
        {"save: the journal", 10, Op::Write, 1, [&](int n) { return store.saveProject(n); }},
        {"save: a group block", 10, Op::Write, 2, [&](int n) { return store.saveProject(n); }},
        {"save: the flush before the journal", 10, Op::Sync, 1, [&](int n) { return store.saveProject(n); }},
        {"save: the flush after the writes", 10, Op::Sync, 3, [&](int n) { return store.saveProject(n); }},
        {"auto-save of a retired section", 10, Op::Write, 1,
         [&](int n) {
             const codenum code = makeCodenum(n, 1, 4);
             store.setSectionRetired(code, &when);
             return store.autoSaveSection(code, kNoSection);
         },
         true},
        // A property sheet's OK: the save writes the journal, then the header.
        {"save: a changed header", 10, Op::Write, 2,
         [&](int n) {
             ProjectHeader& h = *store.slot(n).header;
             std::snprintf(h.name.data(), h.name.size(), "%s", "Renamed in its sheet");
             store.slot(n).headerChanged = 1;
             return store.saveProject(n);
         }},
        // Sections copied in from another project: the copies' text goes in
        // (no space needed past the first), then their auto-save fails; the
        // copy stands in memory and says so.
        {"copy: the auto-save of the copies", 10, Op::Sync, 1,
         [&](int n) {
             int source = 0;
             EXPECT_EQ(store.createProject(0, source, 0, 1, false, "", true), err::Ok);
             const codenum c = codeInSlot(source, add(source, "200000", text("copied")));
             store.runtime(c).selectionMark[static_cast<std::size_t>(codeItem(c) - 1)] = 1;
             capture.notifier.shown.clear();
             int count = 0;
             const StoreError rc = store.copySelectedSectionsToProject(n, source, count, 0);
             EXPECT_EQ(store.discardProject(source), err::Ok);
             EXPECT_EQ(count, 1);
             const bool told = !capture.notifier.shown.empty() &&
                               capture.notifier.shown.back().text.find("Error auto-saving the copied sections") !=
                                   std::string::npos;
             return rc == err::Ok && told ? err::WriteFailed : rc;
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = path("full.spp");
        fs::remove(file);
        saveNewProject(file, c.sections);
        const std::string saved = projectState(store, file);
        int n = openForWriting(file);
        ASSERT_NE(n, 0);
        store.slot(n).autoSave = c.autoSaves ? 1 : 0;

        // Unsaved changes made before the disk fills: a retired section and an added one.
        store.setSectionRetired(makeCodenum(n, 1, 1), &when);
        add(n, "099000", text("added before the disk filled"));
        const std::string before = summary(n);
        const int state = store.projectChangeState(n);
        const std::uint32_t writeEnd = store.slot(n).writeEnd;
        const std::string bytes = contents(file);
        {
            FullDisk full(c.op, c.nth);
            EXPECT_EQ(c.run(n), err::WriteFailed);
        }
        EXPECT_EQ(RixPIOCore::of(store).lastProblem(), "could not be written: the disk is full");
        ASSERT_TRUE(store.isSlotInUse(n));
        EXPECT_EQ(store.slot(n).openMode, ProjectSlot::kSharedWrite);
        if (!c.autoSaves) {
            EXPECT_EQ(summary(n), before);
        }
        EXPECT_EQ(store.projectChangeState(n), state);
        if (!c.keepsAppends) {
            EXPECT_EQ(store.slot(n).writeEnd, writeEnd) << "the next append goes where the failed one would have";
        }
        EXPECT_EQ(contents(file).substr(0, store.slot(n).savedEnd), bytes.substr(0, store.slot(n).savedEnd));
        EXPECT_FALSE(fs::exists(RollbackJournal::pathFor(file)));
        EXPECT_EQ(projectState(store, file), saved) << "the file is as last saved";

        // Space freed: the project saves with every change it holds.
        const codenum open = makeCodenum(n, 1, 2);
        if (store.isSectionOpen(open)) {
            ASSERT_EQ(store.discardSection(open), err::Ok);
        }
        const std::string kept = summary(n);
        ASSERT_EQ(store.saveProject(n), err::Ok);
        ASSERT_EQ(store.closeProject(n), err::Ok);
        ASSERT_EQ(store.openProject(file, openmode::ReadOnly, n), err::Ok);
        ASSERT_EQ(store.loadProject(n), err::Ok);
        EXPECT_EQ(summary(n), kept);
        EXPECT_EQ(store.discardProject(n), err::Ok);
    }
}

TEST_F(DiskFull, SaveAsOnAFullDiskLeavesTheTargetAndKeepsTheProjectOpen)
{
    const std::string file = path("source.spp");
    const std::string target = path("target.spp");
    int n = 0;
    ASSERT_EQ(store.createProject(0, n, 0, 1, false, file, true), err::Ok);
    for (int i = 0; i < 30; ++i)
        add(n, std::to_string(100000 + i), text("s" + std::to_string(i), 40));
    ASSERT_EQ(store.flushProject(n), err::Ok);
    add(n, "099000", text("unsaved"));
    std::ofstream(target) << "the user's older file";
    for (const filewrites::Op op : {filewrites::Op::Write, filewrites::Op::Sync, filewrites::Op::Rename}) {
        int fresh = 0;
        {
            FullDisk full(op, 1);
            EXPECT_EQ(store.saveProjectAs(n, target, fresh, 0), err::WriteFailed);
        }
        EXPECT_EQ(RixPIOCore::of(store).lastProblem(), "could not be written: the disk is full");
        EXPECT_EQ(fresh, 0);
        EXPECT_TRUE(store.isSlotInUse(n));
        EXPECT_EQ(contents(target), "the user's older file");
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().find(".tamrin-save-"), std::string::npos) << entry.path();
    }
    int fresh = 0;
    ASSERT_EQ(store.saveProjectAs(n, target, fresh, 0), err::Ok);
    EXPECT_EQ(store.sectionsInUse(fresh), 31);
}

TEST_F(DiskFull, AJournalAFailedSaveCouldNotPutBackIsSettledByTheNextSave)
{
    const std::string file = path("stuck.spp");
    saveNewProject(file, 10);
    int n = openForWriting(file);
    ASSERT_NE(n, 0);
    const std::string saved = contents(file);
    const std::tm when = fixedTime();
    store.setSectionRetired(makeCodenum(n, 1, 3), &when);
    {
        // The block write fails, and so does every write that would put the saved bytes back.
        FullDisk full(filewrites::Op::Write, 2, true);
        EXPECT_EQ(store.saveProject(n), err::WriteFailed);
    }
    EXPECT_TRUE(fs::exists(RollbackJournal::pathFor(file))) << "left for whoever comes next";
    EXPECT_EQ(store.projectChangeState(n), 2);
    ASSERT_EQ(store.saveProject(n), err::Ok);
    EXPECT_FALSE(fs::exists(RollbackJournal::pathFor(file)));
    ASSERT_EQ(store.closeProject(n), err::Ok);
    ASSERT_EQ(store.openProject(file, openmode::ReadOnly, n), err::Ok);
    ASSERT_EQ(store.loadProject(n), err::Ok);
    EXPECT_TRUE(store.isRetired(makeCodenum(n, 1, 3)));
    EXPECT_NE(contents(file), saved);
}

} // namespace
} // namespace tamrin::testing
