// A save killed at every write, sync, truncation and rename it makes: a child
// process runs the save and is killed (SIGKILL) right before the Nth of
// those calls, or in the middle of it for a write (half of it written); the
// parent then opens the project as the program would and must find exactly
// the last completed save or the new one.
#include "ProjectState.h"
#include "StoreFixture.h"

#include "store/file/FileWrites.h"
#include "store/file/ProjectFileAccess.h"
#include "store/file/RollbackJournal.h"
#include "store/project/StoreAutoSaver.h"
#include "store/undo/CommandId.h"

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace tamrin::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kFinished = 0;
constexpr int kFailed = 3;

// Dies at the Nth layer call; with tear, a write is first half done.
void killAt(int n, bool tear)
{
    filewrites::setHook([n, tear, calls = 0](const filewrites::Call& call) mutable {
        if (++calls < n)
            return 0;
        if (tear && call.op == filewrites::Op::Write && call.bytes.size() > 1)
            ::pwrite(call.fd, call.bytes.data(), call.bytes.size() / 2, static_cast<off_t>(call.offset));
        ::kill(::getpid(), SIGKILL);
        return 0;
    });
}

class SaveCrash : public StoreFixture {
protected:
    // A new version of each code in [first, first + count) of slot n, stamped with a fixed time.
    bool newVersions(int n, int first, int count)
    {
        const std::tm when = fixedTime();
        for (int i = first; i < first + count; ++i) {
            const codenum old = makeCodenum(n, 1 + i / 64, 1 + i % 64);
            SectionEntry e = store.getSectionRecord(old).entry;
            codenum fresh = kNoSection;
            if (store.addSectionBuffer(n, e, "edit.spd", fresh, text("edited " + std::to_string(i), 4), false,
                                       nullptr, 0) != err::Ok)
                return false;
            store.linkVersion(fresh, old);
            store.setSectionRetired(old, &when);
        }
        return true;
    }

    // One undoable replace run over count sections from first, auto-saved
    // as the command saves it: new versions, then the replaced ones (or, as
    // find and replace does, each old one with its new one).
    bool replaceRun(int n, int first, int count, bool pairs = false)
    {
        const int position = chk.beginCheckpoint(n, cmd::ReplaceText, count);
        const std::tm when = fixedTime();
        CodenumArray olds(static_cast<std::size_t>(count));
        CodenumArray fresh(static_cast<std::size_t>(count));
        CodenumArray paired(2 * static_cast<std::size_t>(count));
        for (int i = first; i < first + count; ++i) {
            const codenum old = makeCodenum(n, 1 + i / 64, 1 + i % 64);
            codenum added = kNoSection;
            if (store.addSectionBuffer(n, store.getSectionRecord(old).entry, "edit.spd", added,
                                       text("replaced " + std::to_string(i), 3), false, nullptr, 0) != err::Ok)
                return false;
            store.linkVersion(added, old);
            store.setSectionRetired(old, &when);
            olds.add(old);
            fresh.add(added);
            paired.add(old);
            paired.add(added);
        }
        return position >= 0 && chk.commitCheckpoint(n, position, count) &&
               store.autoSaveSections(pairs ? paired : joined(fresh, olds), true, true) == err::Ok;
    }

    // Runs work in a child; killAt(n, tear) is armed by the work itself
    // (arm) where its counting starts. Returns true when the child was
    // killed, false when it got through without reaching call n.
    bool runChild(const std::function<bool(const std::function<void()>&)>& work, int n, bool tear)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const bool ok = work([&] {
                if (n > 0)
                    killAt(n, tear);
            });
            ::_exit(ok ? kFinished : kFailed);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            return true;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kFinished) << "the child's work failed";
        return false;
    }

    // Kills work at every call in turn, torn and not, and checks after each
    // that check() holds; returns how many kill points there were.
    int killEverywhere(const std::function<void()>& reset, const std::function<bool(const std::function<void()>&)>& work,
                       const std::function<void(int n, bool tear)>& check)
    {
        int points = 0;
        for (bool tear : {false, true}) {
            for (int n = 1;; ++n) {
                reset();
                if (!runChild(work, n, tear))
                    break;
                points = std::max(points, n);
                check(n, tear);
                if (::testing::Test::HasFailure())
                    return points;
            }
        }
        return points;
    }

    // The state the work leaves when nothing stops it.
    std::string stateAfter(const std::function<void()>& reset,
                           const std::function<bool(const std::function<void()>&)>& work, const std::string& file)
    {
        reset();
        EXPECT_FALSE(runChild(work, 0, false));
        return projectState(store, file);
    }

    StoreAutoSaver saver{store};
};

TEST_F(SaveCrash, EveryKillPointLeavesTheLastSaveOrTheNewOne)
{
    struct Scenario {
        const char* name;
        int sections;
        // The edits; the kills count from the first of them, or from the save.
        std::function<bool(int n)> edit;
        bool countEdits;
        // The edits end with the project's own auto-save, and no save follows.
        bool autoSaves = false;
        // Done and saved before the kills start: "before" is the state it leaves.
        std::function<bool(int n)> prepare = nullptr;
    };
    const Scenario scenarios[] = {
        // A large save: 200 of 300 sections get new versions, so blocks of
        // the saved part and new blocks past it are rewritten together.
        {"large", 300, [&](int n) { return newVersions(n, 0, 200); }, false},
        // An everyday save: three sections edited, one added; the kills also
        // fall on the appends before the save.
        {"everyday", 100,
         [&](int n) {
             codenum added = kNoSection;
             return newVersions(n, 10, 3) && store.addSectionBuffer(n, entry("099000", "Added"), "new.mas", added,
                                                                    text("added", 5), false, nullptr, 0) == err::Ok;
         },
         true},
        // A replace run: new versions of 12 sections, then one auto-save of
        // the old and new records together.
        {"replace auto-save", 100, [&](int n) { return replaceRun(n, 20, 12, true); }, true, true},
        // Renumbering, upper-casing titles and header changes save all new
        // versions, then all replaced ones, in one call.
        {"new then replaced auto-save", 100, [&](int n) { return replaceRun(n, 40, 12); }, true, true},
        // Undo of a replace run: its new versions leave and the replaced
        // ones are current again, in one auto-save.
        {"undo auto-save", 100, [&](int n) { return chk.doUndoLast(n, nullptr) == cmd::ReplaceText; }, true, true,
         [&](int n) { return replaceRun(n, 60, 12); }},
        // Its redo: the new versions are back and the old ones retired again.
        {"redo auto-save", 100, [&](int n) { return chk.doRedoLast(n, nullptr) == cmd::ReplaceText; }, true, true,
         [&](int n) { return replaceRun(n, 60, 12) && chk.doUndoLast(n, nullptr) == cmd::ReplaceText; }},
        // Sections copied in from another project, auto-saved by the copy.
        {"copy auto-save", 60,
         [&](int n) {
             const std::string from = path("copy-source.spp");
             fs::remove(from);
             int source = 0;
             if (store.createProject(0, source, 0, 1, false, from, true) != err::Ok)
                 return false;
             for (int i = 0; i < 5; ++i) {
                 const codenum c = codeInSlot(source, add(source, std::to_string(200000 + i), text("copied", 4)));
                 store.runtime(c).selectionMark[static_cast<std::size_t>(codeItem(c) - 1)] = 1;
             }
             int count = 0;
             return store.copySelectedSectionsToProject(n, source, count, 0) == err::Ok && count == 5;
         },
         true, true},
        // A property sheet's OK changes the header alone; the save writes it.
        {"header", 40,
         [&](int n) {
             ProjectHeader& h = *store.slot(n).header;
             std::snprintf(h.name.data(), h.name.size(), "%s", "Renamed in its sheet");
             store.slot(n).headerChanged = 1;
             return true;
         },
         false},
    };
    // Undo and redo save through it.
    chk.setAutoSaver(&saver);
    for (const Scenario& sc : scenarios) {
        SCOPED_TRACE(sc.name);
        const std::string base = path(std::string(sc.name) + "-base.spp");
        const std::string file = path(std::string(sc.name) + ".spp");
        saveNewProject(base, sc.sections, sc.name);
        auto reset = [&] {
            fs::copy_file(base, file, fs::copy_options::overwrite_existing);
            fs::remove(RollbackJournal::pathFor(file));
        };
        auto prepared = [&] {
            const int n = openForWriting(file);
            if (n == 0)
                return 0;
            store.slot(n).autoSave = sc.autoSaves ? 1 : 0;
            return !sc.prepare || sc.prepare(n) ? n : 0;
        };
        auto work = [&](const std::function<void()>& arm) {
            const int n = prepared();
            if (n == 0)
                return false;
            if (sc.countEdits)
                arm();
            if (!sc.edit(n))
                return false;
            if (sc.autoSaves)
                return true;
            if (!sc.countEdits)
                arm();
            return store.saveProject(n) == err::Ok;
        };
        std::string before = projectState(store, base);
        if (sc.prepare)
            before = stateAfter(reset, [&](const std::function<void()>&) { return prepared() != 0; }, file);
        const std::string after = stateAfter(reset, work, file);
        ASSERT_NE(after, before);
        ASSERT_EQ(after.rfind("error=", 0), std::string::npos) << after;
        int rolledBack = 0;
        const int points = killEverywhere(reset, work, [&](int n, bool tear) {
            capture.notifier.shown.clear();
            const std::string state = projectState(store, file);
            EXPECT_TRUE(state == before || state == after) << "killed at call " << n << (tear ? " (torn)" : "");
            EXPECT_FALSE(fs::exists(RollbackJournal::pathFor(file))) << "the open settles the journal";
            if (!capture.notifier.shown.empty() &&
                capture.notifier.shown.back().text.find("has been put back") != std::string::npos)
                ++rolledBack;
        });
        EXPECT_GE(points, 8) << "the save makes its writes, syncs and the journal's removal";
        EXPECT_GT(rolledBack, 0) << "some kills fall between the journal and its removal";
    }
}

TEST_F(SaveCrash, EveryKillPointOfSaveAsLeavesTheOldTargetOrTheNewProject)
{
    const std::string source = path("source.spp");
    const std::string target = path("target.spp");
    const std::string kept = path("target-base.spp");
    saveNewProject(source, 150, "source");
    saveNewProject(kept, 20, "older target");
    const std::string sourceState = projectState(store, source);
    const std::string oldTarget = projectState(store, kept);
    auto reset = [&] { fs::copy_file(kept, target, fs::copy_options::overwrite_existing); };
    auto work = [&](const std::function<void()>& arm) {
        const int n = openForWriting(source);
        if (n == 0)
            return false;
        arm();
        int fresh = 0;
        return store.saveProjectAs(n, target, fresh, 0) == err::Ok && store.closeProject(fresh) == err::Ok;
    };
    const std::string newTarget = stateAfter(reset, work, target);
    ASSERT_EQ(newTarget.substr(672), sourceState.substr(672)) << "Save As copies every section";
    const int points = killEverywhere(reset, work, [&](int n, bool tear) {
        const std::string state = projectState(store, target);
        EXPECT_TRUE(state == oldTarget || state == newTarget) << "killed at call " << n << (tear ? " (torn)" : "");
        EXPECT_EQ(projectState(store, source), sourceState) << "killed at call " << n;
    });
    EXPECT_GE(points, 3) << "writes, a sync and the rename";
    // Killed runs left their staged copies; the next Save As to the folder removes them.
    int slot = openForWriting(source);
    ASSERT_NE(slot, 0);
    int fresh = 0;
    ASSERT_EQ(store.saveProjectAs(slot, path("again.spp"), fresh, 0), err::Ok);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".tamrin-save-"), std::string::npos) << entry.path();
}

} // namespace
} // namespace tamrin::testing
