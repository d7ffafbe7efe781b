/*
 * Exercises undo and redo of store commands in memory, in the project file and in the menu. A test
 * opens a checkpoint, adds or replaces sections, and commits with the number it appended; undo
 * then takes that group out and redo brings it back. The file follows only when the project is
 * flushed, so many tests compare the open slot with a second reading of the file. Other tests
 * cover a refused commit, the cap on the history, the lock that a command holds on a slot, and
 * failures of the auto-save after an undo.
 */
#include "ProjectState.h"
#include "StoreFixture.h"

#include "platform/StringCatalog.h"
#include "store/file/ProjectFileAccess.h"

#include "store/testing/RecordingViewRefresher.h"
#include "store/undo/CommandLock.h"

#include <stdexcept>

namespace tamrin::testing {
namespace {

using UndoRedo = StoreFixture;

// Walks the sections from first to next until 0x8000, the code that stands for no section. An
// empty project gives it at once and counts 0.
int sectionCount(RixPIO& store, int slot)
{
    int n = 0;
    for (std::uint16_t c = store.findFirstSection(slot, false, SectAttrFilter::all()); c != 0x8000;
         c = store.findNextSection(c, false, SectAttrFilter::all()))
        ++n;
    return n;
}

// What a reader sees in the project file right now.
int sectionsOnDisk(RixPIO& store, const std::string& file)
{
    // The file is opened into a slot of its own, so changes not yet saved in the caller's slot
    // don't count. That slot is closed again, which lets a test call this as often as it likes.
    int slot = 0;
    const StoreError rc = store.openProject(file, 1, slot);
    // ReadOnly is accepted as well as Ok, since the project can be loaded and counted after
    // either.
    EXPECT_TRUE(rc == err::Ok || rc == err::ReadOnly);
    EXPECT_EQ(store.loadProject(slot), err::Ok);
    const int n = sectionCount(store, slot);
    EXPECT_EQ(store.closeProject(slot, true), err::Ok);
    return n;
}

// Follows one group of three through undo, save, redo and save. Memory goes from 4 sections to 1
// and back to 4, and the file takes each step only at the flush.
TEST_F(UndoRedo, ThreeSectionsUnderOneCheckpoint)
{
    int slot = 0;
    const std::string file = path("undo.spp");
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, file, true), err::Ok);
    add(slot, "010000", text("base"));
    ASSERT_EQ(store.flushProject(slot), err::Ok);

    const int pos = chk.beginCheckpoint(slot, cmd::AddTmpSection, 3);
    // A position of 0 or more means that recording has begun. It must be handed back at the
    // commit.
    ASSERT_GE(pos, 0);
    EXPECT_EQ(chk.beginCheckpoint(slot, cmd::AddTmpSection, 1), -1); // one pending at a time
    // The third text is kept for the end of the test, where it must still be readable after an
    // undo was saved and then redone.
    const std::string t3 = text("third", 30);
    add(slot, "011000", text("first"));
    add(slot, "012000", text("second"));
    const std::uint16_t third = add(slot, "013000", t3);
    ASSERT_TRUE(chk.commitCheckpoint(slot, pos, 3));
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    EXPECT_EQ(store.projectChangeState(slot), 0);
    EXPECT_EQ(sectionsOnDisk(store, file), 4);
    // Noted with all four texts in the file, to show later that saving the undo does not shorten
    // it.
    const std::uint64_t fullSize = fileSize(file);

    fakes::RecordingViewRefresher views;
    // Undo returns the command it took back, and one call removes all three sections.
    EXPECT_EQ(chk.doUndoLast(slot, &views), cmd::AddTmpSection);
    EXPECT_EQ(sectionCount(store, slot), 1);
    ASSERT_EQ(views.refreshes.size(), 1u);
    EXPECT_TRUE(views.refreshes[0].keepScroll);
    // The group's count went back: a section change, not just a history move.
    EXPECT_EQ(store.projectChangeState(slot), 2);
    std::string menu;
    EXPECT_FALSE(chk.undoMenuText(slot, menu));
    ASSERT_TRUE(chk.redoMenuText(slot, menu));
    EXPECT_EQ(menu, "&Redo: Add Temporary Section");
    EXPECT_EQ(sectionsOnDisk(store, file), 4); // nothing written before the save

    // Saving the undo lowers the number of sections in the file from 4 to 1, but the bytes of the
    // undone texts remain. Redo depends on that to bring them back.
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    EXPECT_EQ(sectionsOnDisk(store, file), 1);
    EXPECT_EQ(fileSize(file), fullSize); // the undone texts stay until overwritten

    EXPECT_EQ(chk.doRedoLast(slot, &views), cmd::AddTmpSection);
    EXPECT_EQ(sectionCount(store, slot), 4);
    EXPECT_EQ(store.projectChangeState(slot), 2);
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    EXPECT_EQ(store.projectChangeState(slot), 0);
    EXPECT_EQ(sectionsOnDisk(store, file), 4);
    EXPECT_EQ(storedText(third), t3);
    // With nothing left to redo, the answer is 0 and not a command.
    EXPECT_EQ(chk.doRedoLast(slot, &views), 0);
}

// Here the undone section was never saved, so its place in the file is free and the next text may
// take it.
TEST_F(UndoRedo, AddingAfterUndoOverwritesTheUndoneRecords)
{
    int slot = 0;
    const std::string file = path("overwrite.spp");
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, file, true), err::Ok);
    add(slot, "010000", text("base"));
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    // The final check counts from this size: 160, then 14 plus the text length, filled up to a
    // multiple of 16. A sum of 34 gets 14 more and makes 48, while a sum of exactly 48 gets none,
    // thanks to the outer remainder.
    const std::uint64_t baseSize = fileSize(file);
    const int pos = chk.beginCheckpoint(slot, cmd::AddTmpSection, 1);
    add(slot, "011000", text("temporary", 50));
    ASSERT_TRUE(chk.commitCheckpoint(slot, pos, 1));
    ASSERT_EQ(chk.doUndoLast(slot, nullptr), cmd::AddTmpSection);
    const std::uint16_t kept = add(slot, "012000", text("kept"));
    EXPECT_EQ(chk.historySize(slot), 0u); // adding outside a command ends undo
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    EXPECT_EQ(sectionCount(store, slot), 2);
    EXPECT_EQ(storedText(kept), text("kept"));
    // The new text took the place of the undone one.
    EXPECT_EQ(store.slot(slot).savedEnd, baseSize + 160 + 14 + text("kept").size() + (16 - (14 + text("kept").size()) % 16) % 16);
}

// The undone section has been saved this time, so the file still counts on its bytes. New text has
// to go behind the saved end, or a project left without saving would be damaged. The three endings
// check this from each side.
TEST_F(UndoRedo, AfterUndoOfASavedAddTheNextTextGoesPastTheSavedEnd)
{
    enum class End { CloseWithoutSaving, Crash, Save };
    for (const End end : {End::CloseWithoutSaving, End::Crash, End::Save}) {
        SCOPED_TRACE(static_cast<int>(end));
        int slot = 0;
        const std::string file = path("saved-part.spp");
        // Each pass uses the same path, so the file of the pass before must go first.
        std::filesystem::remove(file);
        ASSERT_EQ(store.createProject(0, slot, 0, 0, false, file, true), err::Ok);
        add(slot, "010000", text("base"));
        ASSERT_EQ(store.closeProject(slot), err::Ok);
        ASSERT_EQ(store.openProject(file, openmode::Shared, slot), err::Ok);
        ASSERT_EQ(store.loadProject(slot), err::Ok);
        // The first section after reopening is item 1 of group 1, so its code can be built from
        // the new slot number.
        const std::uint16_t base = makeCodenum(slot, 1, 1);
        const int pos = chk.beginCheckpoint(slot, cmd::AddTmpSection, 1);
        add(slot, "011000", text("saved, then undone", 20));
        ASSERT_TRUE(chk.commitCheckpoint(slot, pos, 1));
        ASSERT_EQ(store.flushProject(slot), err::Ok);
        // Both the raw bytes and the state read from them are kept. The first shows that nothing
        // was overwritten, the second what a reader would still make of the file.
        const std::string saved = contents(file);
        const std::string savedState = projectState(store, file);

        ASSERT_EQ(chk.doUndoLast(slot, nullptr), cmd::AddTmpSection);
        const std::uint16_t added = add(slot, "012000", text("added after the undo", 3));
        // Only the length of the saved part is compared, because the added text may already have
        // been written after it.
        EXPECT_EQ(contents(file).substr(0, saved.size()), saved) << "nothing written into the saved part";
        switch (end) {
        case End::CloseWithoutSaving:
            // Discarding must bring back exactly the saved bytes, so anything appended since then
            // has to be gone as well.
            ASSERT_EQ(store.discardProject(slot), err::Ok);
            EXPECT_EQ(contents(file), saved);
            break;
        case End::Crash: // the file as the process leaves it
            // The project is still open here and has not been flushed. A reader must find the last
            // saved state whether or not there are extra bytes at the end.
            EXPECT_EQ(projectState(store, file), savedState);
            ASSERT_EQ(store.discardProject(slot), err::Ok);
            break;
        case End::Save:
            ASSERT_EQ(store.flushProject(slot), err::Ok);
            EXPECT_EQ(storedText(base), text("base"));
            EXPECT_EQ(storedText(added), text("added after the undo", 3));
            ASSERT_EQ(store.closeProject(slot), err::Ok);
            ASSERT_EQ(store.openProject(file, openmode::ReadOnly, slot), err::Ok);
            ASSERT_EQ(store.loadProject(slot), err::Ok);
            EXPECT_EQ(sectionCount(store, slot), 2);
            // The section added after the undo has item number 2, the one the undone section had
            // before it.
            EXPECT_EQ(storedText(makeCodenum(slot, 1, 2)), text("added after the undo", 3));
            ASSERT_EQ(store.discardProject(slot), err::Ok);
            break;
        }
    }
}

// The menu names the command that is next in line and adds how many more lie behind it, for undo
// and redo separately.
TEST_F(UndoRedo, MenuTextsAfterThreeCheckpointsWithOneUndone)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, "", true), err::Ok);
    add(slot, "010000", text("base"));
    const CommandId commands[] = {cmd::AddTmpSection, cmd::RenumberSections, cmd::UppercaseTitles};
    int n = 0;
    for (CommandId id : commands) {
        const int pos = chk.beginCheckpoint(slot, id, 1);
        // The counter gives the numbers 020000, 020001 and 020002, one section to each command.
        add(slot, "02000" + std::to_string(n++), text("s"));
        ASSERT_TRUE(chk.commitCheckpoint(slot, pos, 1));
    }
    std::string menu;
    ASSERT_TRUE(chk.undoMenuText(slot, menu));
    // Three commands are recorded: the newest is named and the other two are counted. After one
    // undo a single other remains, and the redo text has no count because only one command waits
    // there.
    EXPECT_EQ(menu, "&Undo: Uppercase Titles (2 others)");
    EXPECT_FALSE(chk.redoMenuText(slot, menu));
    ASSERT_EQ(chk.doUndoLast(slot, nullptr), cmd::UppercaseTitles);
    ASSERT_TRUE(chk.undoMenuText(slot, menu));
    EXPECT_EQ(menu, "&Undo: Renumber Sections (1 others)");
    ASSERT_TRUE(chk.redoMenuText(slot, menu));
    EXPECT_EQ(menu, "&Redo: Uppercase Titles");
    // The French interface reads the French texts (ANSI like every shown text).
    setInterfaceLanguage(French);
    ASSERT_TRUE(chk.undoMenuText(slot, menu));
    // The hex escape ends by itself before the r, which is no hex digit. A letter from a to f in
    // that place would be taken into the escape.
    EXPECT_EQ(menu, "&Annuler : Renum\xe9roter les sections (1 autres)");
    ASSERT_TRUE(chk.redoMenuText(slot, menu));
    EXPECT_EQ(menu, "&R\xe9tablir : Titres en majuscules");
    // The remaining checks expect English texts, so the language is set back before them.
    setInterfaceLanguage(English);
    ASSERT_EQ(chk.doUndoLast(slot, nullptr), cmd::RenumberSections);
    ASSERT_TRUE(chk.redoMenuText(slot, menu));
    EXPECT_EQ(menu, "&Redo: Renumber Sections (1 others)");

    const int pos = chk.beginCheckpoint(slot, cmd::SetPageCount, 1); // drops the redo part
    add(slot, "030000", text("t"));
    ASSERT_TRUE(chk.commitCheckpoint(slot, pos, 1));
    EXPECT_FALSE(chk.redoMenuText(slot, menu));
    ASSERT_TRUE(chk.undoMenuText(slot, menu));
    // A command that has no text of its own is shown by its number.
    EXPECT_EQ(menu, "UNDO Available for command 22");
}

// A commit of 0 sections succeeds even though 1 was announced, and it leaves no entry that undo
// would have to step over.
TEST_F(UndoRedo, CommittingNothingLeavesNoCheckpoint)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, "", true), err::Ok);
    const int pos = chk.beginCheckpoint(slot, cmd::ListContents, 1);
    ASSERT_TRUE(chk.commitCheckpoint(slot, pos, 0));
    std::string menu;
    EXPECT_FALSE(chk.undoMenuText(slot, menu));
    EXPECT_EQ(chk.historySize(slot), 0u);
    // The commit above ended the pending checkpoint, so its position can't be used a second time.
    EXPECT_FALSE(chk.commitCheckpoint(slot, pos, 1)); // nothing pending
}

// Undoing down to an empty project is a case of its own: there is no last section, and the file
// must be saved with none. Redo still has to find the section after that save.
TEST_F(UndoRedo, UndoingTheOnlySectionTakesItOut)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, path("only.spp"), true), err::Ok);
    const int pos = chk.beginCheckpoint(slot, cmd::AddTmpSection, 1);
    add(slot, "011000", text("only"));
    ASSERT_TRUE(chk.commitCheckpoint(slot, pos, 1));
    ASSERT_EQ(chk.doUndoLast(slot, nullptr), cmd::AddTmpSection);
    EXPECT_EQ(sectionCount(store, slot), 0);
    EXPECT_EQ(store.lastSectionCode(slot), 0x8000);
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    EXPECT_EQ(sectionsOnDisk(store, path("only.spp")), 0);
    ASSERT_EQ(chk.doRedoLast(slot, nullptr), cmd::AddTmpSection);
    EXPECT_EQ(sectionCount(store, slot), 1);
}

// Undo takes out as many sections as the commit claims, so a wrong count would remove too many or
// too few. Such a commit is refused and the history is emptied.
TEST_F(UndoRedo, ACommitWhoseCountDisagreesWithTheAppendedSectionsIsRefused)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, "", true), err::Ok);
    int pos = chk.beginCheckpoint(slot, cmd::AddTmpSection, 1);
    add(slot, "010000", text("base"));
    // This correct commit puts one entry in the history. The refusal that follows must clear it
    // too, as the size is then expected to be 0.
    ASSERT_TRUE(chk.commitCheckpoint(slot, pos, 1));
    // The claims are too high by four, too high by one and negative.
    for (int claimed : {5, 2, -1}) { // one section was appended each time
        SCOPED_TRACE(claimed);
        pos = chk.beginCheckpoint(slot, cmd::AddTmpSection, 1);
        ASSERT_GE(pos, 0);
        add(slot, "011000", text("one"));
        EXPECT_FALSE(chk.commitCheckpoint(slot, pos, claimed));
        // Nothing is left that undo could take out wrongly, and the next
        // command can record again.
        EXPECT_EQ(chk.pending(slot), 0);
        EXPECT_EQ(chk.historySize(slot), 0u);
        EXPECT_EQ(chk.doUndoLast(slot, nullptr), 0);
    }
    // The sections stay even though their commits were refused: the first one plus one from each
    // of the three passes.
    EXPECT_EQ(sectionCount(store, slot), 4);
}

// A count of 300 does not fit in one byte, where it would wrap to 44. Undo and redo must still
// move all 300 together, in memory and after a save.
TEST_F(UndoRedo, ACommandOverMoreThan255SectionsIsUndoneAndRedoneWhole)
{
    int slot = 0;
    const std::string file = path("many.spp");
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, file, true), err::Ok);
    add(slot, "010000", text("base"));
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    const int pos = chk.beginCheckpoint(slot, cmd::RenumberSections, 300);
    codenum code = kNoSection;
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(store.addSection(slot, entry("02" + std::to_string(1000 + i), "x"), {}, code), err::Ok);
    ASSERT_TRUE(chk.commitCheckpoint(slot, pos, 300));
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    // The base section and the 300 new ones make 301, and only the base is left after the undo.
    ASSERT_EQ(sectionsOnDisk(store, file), 301);

    EXPECT_EQ(chk.doUndoLast(slot, nullptr), cmd::RenumberSections);
    EXPECT_EQ(sectionCount(store, slot), 1);
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    EXPECT_EQ(sectionsOnDisk(store, file), 1);
    EXPECT_EQ(chk.doRedoLast(slot, nullptr), cmd::RenumberSections);
    EXPECT_EQ(sectionCount(store, slot), 301);
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    EXPECT_EQ(sectionsOnDisk(store, file), 301);
}

// Twenty commands more than the history can hold are recorded. The oldest entries are dropped to
// make room, and recording goes on without an error.
TEST_F(UndoRedo, TheHistoryIsCapped)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, "", true), err::Ok);
    for (std::size_t i = 0; i < ChkPoint::kMaxHistory + 20; ++i) {
        const int pos = chk.beginCheckpoint(slot, cmd::AddTmpSection, 1);
        ASSERT_GE(pos, 0);
        add(slot, "01" + std::to_string(1000 + i), text("s"));
        ASSERT_TRUE(chk.commitCheckpoint(slot, pos, 1));
    }
    EXPECT_EQ(chk.historySize(slot), ChkPoint::kMaxHistory);
    int undone = 0;
    // Undo returns 0 once the history is empty, which ends the loop.
    while (chk.doUndoLast(slot, nullptr) != 0)
        ++undone;
    EXPECT_EQ(undone, static_cast<int>(ChkPoint::kMaxHistory));
    // The sections of the 20 dropped entries can no longer be undone, so they are what remains.
    EXPECT_EQ(sectionCount(store, slot), 20);
}

// A command lock belongs to one command on one slot and is given back when its guard goes out of
// scope, after success, failure or an exception. While checkpointing is suspended, guards are
// granted without taking it.
TEST_F(UndoRedo, CommandLockRefusesAnotherCommandAndGoesBackOnEveryPath)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, "", true), err::Ok);
    {
        // The block sets how long the lock is held, and the checks after it see it free again.
        const CommandLock held(&chk, slot, cmd::RetireFile, CommandLockKind::Sections);
        ASSERT_TRUE(held.granted());
        EXPECT_EQ(chk.lockKind(slot), 132);
        bool ran = false;
        // The operation must not start at all when the lock is refused. The flag shows this, as
        // the return code alone would not.
        EXPECT_EQ(underCommandLock(slot, cmd::RestoreFile, CommandLockKind::HeaderAndSections, [&] {
                      ran = true;
                      return err::Ok;
                  }),
                  err::LockNotHeld);
        EXPECT_FALSE(ran);
        // The refused guard gives nothing back: the holder keeps the lock.
        EXPECT_EQ(chk.heldCommand(slot), cmd::RetireFile);
    }
    EXPECT_EQ(chk.heldCommand(slot), 0);
    EXPECT_EQ(chk.lockKind(slot), ChkPoint::kLockFree);

    // A failed operation and a thrown one give the lock back too.
    EXPECT_EQ(underCommandLock(slot, cmd::RetireFile, CommandLockKind::Sections, [] { return err::WriteFailed; }),
              err::WriteFailed);
    // The exception must reach the caller with its type unchanged, and the lock must be free
    // afterwards.
    EXPECT_THROW((void)underCommandLock(slot, cmd::RetireFile, CommandLockKind::Sections,
                                        []() -> StoreError { throw std::runtime_error("disk gone"); }),
                 std::runtime_error);
    EXPECT_EQ(chk.heldCommand(slot), 0);
    // A slot out of range is reported through the guard's status and not taken for a lock that is
    // busy.
    EXPECT_EQ(CommandLock(&chk, ChkPoint::kSlots + 1, cmd::RetireFile, CommandLockKind::Sections).status(), err::BadSlot);

    // Suspending records its own command as the holder of the slot.
    ASSERT_TRUE(chk.suspend(slot, cmd::SaveAsProject));
    {
        const CommandLock lock(&chk, slot, cmd::RetireFile, CommandLockKind::Sections);
        EXPECT_TRUE(lock.granted()); // suspended: always granted...
    }
    EXPECT_EQ(chk.heldCommand(slot), cmd::SaveAsProject); // ...without touching the lock
    // Only the command that suspended can resume. A try by another one returns false, and the
    // right one still succeeds after it.
    EXPECT_FALSE(chk.resume(slot, cmd::RetireFile));
    EXPECT_TRUE(chk.resume(slot, cmd::SaveAsProject));
    EXPECT_TRUE(chk.checkpointingOn(slot));
}

// Fails each auto-save, with one code for a single section and another for a list, so a message
// shows which of the two calls was made.
class FailingSaver final : public SectionAutoSaver {
public:
    int autoSaveSection(std::uint16_t, std::uint16_t) override { return -55; }
    int autoSaveSections(const CodenumArray&, bool, bool) override { return -52; }
};

// A failed auto-save is reported to the user but doesn't stop the undo or redo, which still
// returns its command and changes the sections.
TEST_F(UndoRedo, AutoSaveFailuresAreShownAndUndoGoesOn)
{
    int slot = 0;
    const std::string file = path("auto.spp");
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, file, true), err::Ok);
    add(slot, "010000", text("base"));
    ASSERT_EQ(store.closeProject(slot), err::Ok);
    ASSERT_EQ(store.openProject(file, 3, slot), err::Ok);
    ASSERT_EQ(store.loadProject(slot), err::Ok);
    // Auto-saving is switched on only after the project has been closed and opened again, so the
    // setup itself doesn't depend on it.
    store.slot(slot).autoSave = 1;
    FailingSaver saver;
    chk.setAutoSaver(&saver);
    int pos = chk.beginCheckpoint(slot, cmd::AddTmpSection, 1);
    add(slot, "011000", text("one"));
    ASSERT_TRUE(chk.commitCheckpoint(slot, pos, 1));
    // One command of one section and one of two are recorded, because the saver has a separate
    // call for each.
    pos = chk.beginCheckpoint(slot, cmd::AddTmpSection, 2);
    add(slot, "012000", text("two"));
    add(slot, "013000", text("three"));
    ASSERT_TRUE(chk.commitCheckpoint(slot, pos, 2));
    EXPECT_EQ(chk.doUndoLast(slot, nullptr), cmd::AddTmpSection);
    EXPECT_EQ(chk.doUndoLast(slot, nullptr), cmd::AddTmpSection);
    EXPECT_EQ(chk.doRedoLast(slot, nullptr), cmd::AddTmpSection);
    std::vector<std::string> shown;
    for (const auto& m : capture.notifier.shown)
        shown.push_back(m.text);
    // The newest command goes first: undoing its two sections uses the list call and gives -52.
    // Undoing the single section and redoing it both give -55.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "ChkPoint::doUndoLast: Error auto-saving the Undo command sections, rc=-52.",
                         "ChkPoint::doUndoLast: Error auto-saving the Undo command single section, rc=-55.",
                         "ChkPoint::doRedoLast: Error auto-saving the Redo command single section, rc=-55.",
                     }));
    // The base and the one redone section remain, despite three failed saves.
    EXPECT_EQ(sectionCount(store, slot), 2);
    // The saver is local to this test, so the pointer to it is taken back before it goes out of
    // scope.
    chk.setAutoSaver(nullptr);
}

} // namespace
} // namespace tamrin::testing

namespace tamrin::testing {
namespace {

// A replacement adds a new version and retires the old one. Undo therefore has to do more than
// drop the last section: the old version must become current again, both in memory and for a later
// reader of the file.
TEST_F(UndoRedo, UndoingAReplacementMakesTheOldVersionCurrentAgainOnDisk)
{
    int slot = 0;
    const std::string file = path("replace.spp");
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, file, true), err::Ok);
    const codenum a = add(slot, "010000", text("original"));
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    const int pos = chk.beginCheckpoint(slot, cmd::ReplaceText, 1);
    const codenum a2 = replace(a, text("replaced"));
    ASSERT_TRUE(chk.commitCheckpoint(slot, pos, 1));
    // The parents are reassigned and the project saved before the undo, so the retired state is
    // already in the file and has to be reversed there too.
    ASSERT_EQ(store.reassignParentCodes(slot), err::Ok);
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    EXPECT_TRUE(store.isRetired(a));

    ASSERT_EQ(chk.doUndoLast(slot, nullptr), cmd::ReplaceText);
    EXPECT_FALSE(store.isRetired(a));
    codenum current = kNoSection;
    // Asked about the old code, the store must answer with that same code, not with the version
    // just undone. After the redo the same question gives the new one.
    ASSERT_TRUE(store.currentVersion(a, current));
    EXPECT_EQ(current, a);
    EXPECT_EQ(store.projectChangeState(slot), 2);
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    {
        // Read through a second slot, the file must show the original text and nothing after it,
        // so the undone version can't be met as a section of its own.
        int reader = 0;
        ASSERT_EQ(store.openProject(file, 1, reader), err::Ok);
        ASSERT_EQ(store.loadProject(reader), err::Ok);
        const codenum first = store.findFirstSection(reader, true, SectAttrFilter::all());
        EXPECT_EQ(storedText(first), text("original"));
        EXPECT_EQ(store.findNextSection(first, true, SectAttrFilter::all()), kNoSection);
        EXPECT_EQ(store.closeProject(reader, true), err::Ok);
    }

    // The project was flushed in between, and redo must still find the replacement's text and
    // retire the old version once more.
    ASSERT_EQ(chk.doRedoLast(slot, nullptr), cmd::ReplaceText);
    EXPECT_TRUE(store.isRetired(a));
    ASSERT_TRUE(store.currentVersion(a, current));
    EXPECT_EQ(current, a2);
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    int reader = 0;
    ASSERT_EQ(store.openProject(file, 1, reader), err::Ok);
    ASSERT_EQ(store.loadProject(reader), err::Ok);
    const codenum first = store.findFirstSection(reader, true, SectAttrFilter::all());
    EXPECT_EQ(storedText(first), text("replaced"));
}

// After 64 saved sections, the two added next are meant to form a group of their own, so the undo
// empties a whole group and not just the end of one.
TEST_F(UndoRedo, UndoingAWholeNewGroupKeepsItOutOfTheFile)
{
    int slot = 0;
    const std::string file = path("groups.spp");
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, file, true), err::Ok);
    codenum code = kNoSection;
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(store.addSection(slot, entry("010000", "x"), {}, code), err::Ok);
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    const int pos = chk.beginCheckpoint(slot, cmd::AddTmpSection, 2);
    add(slot, "020000", text("g2 a"));
    add(slot, "020001", text("g2 b"));
    ASSERT_TRUE(chk.commitCheckpoint(slot, pos, 2));
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    EXPECT_EQ(sectionsOnDisk(store, file), 66);
    ASSERT_EQ(chk.doUndoLast(slot, nullptr), cmd::AddTmpSection);
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    // The save after the undo must leave out the emptied group entirely, and the file is back to
    // 64 sections.
    EXPECT_EQ(sectionsOnDisk(store, file), 64);
    ASSERT_EQ(chk.doRedoLast(slot, nullptr), cmd::AddTmpSection);
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    // Redo puts the group back, and the next save writes it again with both of its sections.
    EXPECT_EQ(sectionsOnDisk(store, file), 66);
}

} // namespace
} // namespace tamrin::testing
