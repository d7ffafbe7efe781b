/*
 * Runs a project store through the life of its files and checks return codes, slot use and the
 * bytes left on disk. A project is created or opened into a numbered slot, an opened one is then
 * loaded, and it is edited in memory until it is flushed, saved, closed or discarded. Section
 * codes carry the slot in their top four bits, so a code is good only while its project stays in
 * that slot. The tests share the fixture's store and directory helpers, and several change slot
 * state directly to reach conditions the public calls would not produce by themselves.
 */
#include "StoreFixture.h"

#include "store/file/FileWrites.h"
#include "store/file/ProjectFileAccess.h"
#include "store/file/RollbackJournal.h"

#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrin::testing {
namespace {

using Lifecycle = StoreFixture;

// The maps are keyed by the low 12 bits of a section code because the top four bits depend on the
// slot. Two snapshots of one file can then be compared even when it was opened in different slots.
struct Snapshot {
    std::map<std::uint16_t, SectionRecord> records; // by 12-bit code
    std::map<std::uint16_t, std::string> texts;
};

// Walks the sections in use with an unrestricted filter and copies what it finds, so the result
// outlives the slot. The walk ends at 0x8000, which no real code can equal: slot 8 gives the
// highest codes, from 0x7000 to 0x7FFF.
Snapshot snapshot(StoreFixture& f, RixPIO& store, int slot)
{
    Snapshot s;
    for (std::uint16_t c = store.findFirstSection(slot, false, SectAttrFilter::all()); c != 0x8000;
         c = store.findNextSection(c, false, SectAttrFilter::all())) {
        s.records[c & 0xFFF] = store.getSectionRecord(c);
        // A textOffset of 0 means the section has no stored text. Such a section appears in
        // records but has no key in texts, so a text that is lost or gained shows up as a
        // difference between the maps.
        if (store.getSectionRecord(c).textOffset)
            s.texts[c & 0xFFF] = f.storedText(c);
    }
    return s;
}

// Compares a snapshot taken before closing with one taken after reopening, record by record and
// text by text. The two replaced sections make sure that links between versions survive along with
// plain sections.
TEST_F(Lifecycle, CreateAddFlushCloseReopenKeepsEveryRecord)
{
    int slot = 0;
    const std::string file = path("scenario.spp");
    ASSERT_EQ(store.createProject(0, slot, 0, 1, false, file, true), err::Ok);
    const std::uint16_t a = add(slot, "011000", text("alpha"));
    const std::uint16_t b = add(slot, "012000", text("beta", 40));
    add(slot, "013000", text("gamma"));
    const std::uint16_t b2 = replace(b, text("beta edited", 41));
    replace(a, text("alpha edited"));
    // A group holds at most 64 sections. Five exist already, so 59 of these fill the first group
    // and the remaining 11 go into the second.
    for (int i = 0; i < 70; ++i) // into a second group
        add(slot, "02" + std::to_string(1000 + i), text("bulk" + std::to_string(i)));
    // State 2 means section changes are pending; the flush must bring it back to 0.
    EXPECT_EQ(store.projectChangeState(slot), 2);
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    EXPECT_EQ(store.projectChangeState(slot), 0);
    const Snapshot before = snapshot(*this, store, slot);
    // Three added sections, two replacements and 70 bulk sections make 75. The replaced versions
    // therefore stay as records of their own and still turn up in the walk.
    ASSERT_EQ(before.records.size(), 75u);
    ASSERT_EQ(store.closeProject(slot), err::Ok);
    EXPECT_FALSE(store.isSlotInUse(slot));

    int again = 0;
    ASSERT_EQ(store.openProject(file, openmode::Shared, again), err::Ok);
    ASSERT_EQ(store.loadProject(again), err::Ok);
    const Snapshot after = snapshot(*this, store, again);
    EXPECT_EQ(after.texts, before.texts);
    ASSERT_EQ(after.records.size(), before.records.size());
    for (const auto& [code, record] : before.records)
        EXPECT_TRUE(after.records.at(code) == record) << "record " << code;
    // The version chain is rebuilt from the stored links.
    const std::uint16_t reopenedB2 = static_cast<std::uint16_t>(((again - 1) << 12) | (b2 & 0xFFF));
    // A code from before the close is moved to the new slot by keeping its low 12 bits and putting
    // slot minus one above them. For example, low bits 0x041 in slot 2 become 0x1041.
    const std::uint16_t reopenedB = static_cast<std::uint16_t>(((again - 1) << 12) | (b & 0xFFF));
    // Starting from the end marker makes the comparison below fail if the call leaves its output
    // untouched.
    std::uint16_t current = 0x8000;
    EXPECT_TRUE(store.currentVersion(reopenedB, current));
    EXPECT_EQ(current, reopenedB2);
    EXPECT_TRUE(store.isRetired(reopenedB));
}

// Opens one file in two slots, lets the writer append to it, and checks that only the writer's
// discard takes the appended bytes away. The size and contents recorded after the first close are
// the reference for the final comparison.
TEST_F(Lifecycle, DiscardTruncatesToTheSavedEndAndASecondWriterIsReadOnly)
{
    int slot = 0;
    const std::string file = path("discard.spp");
    ASSERT_EQ(store.createProject(0, slot, 0, 1, false, file, true), err::Ok);
    add(slot, "011000", text("one"));
    ASSERT_EQ(store.closeProject(slot), err::Ok);
    const std::uint64_t saved = fileSize(file);
    const std::string savedBytes = contents(file);

    int writer = 0;
    ASSERT_EQ(store.openProject(file, openmode::Shared, writer), err::Ok);
    ASSERT_EQ(store.loadProject(writer), err::Ok);

    int second = 0;
    // Here err::ReadOnly comes with a slot: the second shared open succeeds, but for reading only.
    // The exclusive open below returns the same code and leaves its slot at 0, so a caller has to
    // look at the slot as well as the code.
    EXPECT_EQ(store.openProject(file, openmode::Shared, second), err::ReadOnly);
    ASSERT_TRUE(store.isSlotInUse(second));
    ASSERT_EQ(store.loadProject(second), err::Ok);
    int exclusive = 0;
    EXPECT_EQ(store.openProject(file, openmode::Exclusive, exclusive), err::ReadOnly);
    EXPECT_EQ(exclusive, 0);

    add(writer, "012000", text("appended after the save", 20));
    // The added text reaches the file before any flush or save, so the file is already longer than
    // its saved state. This tail is what the writer's discard has to cut off.
    EXPECT_GT(fileSize(file), saved);
    // The reader must neither write nor cut the writer's data.
    codenum added = 0;
    EXPECT_EQ(store.addSectionBuffer(second, entry("019000", "x"), "x", added, "text", false, nullptr, 0),
              err::ReadOnly);
    // Gives the read-only slot a change in memory, so that the save and close below have something
    // to refuse. Both refusals keep the slot in use, and discardProject is the way to release it.
    store.setSectionRetired(store.findFirstSection(second, false, SectAttrFilter::all()), nullptr);
    EXPECT_EQ(store.saveProject(second), err::ReadOnly);
    EXPECT_TRUE(store.isSlotInUse(second));
    EXPECT_EQ(store.closeProject(second), err::ReadOnly); // unsaved changes: the caller must confirm
    EXPECT_TRUE(store.isSlotInUse(second));
    EXPECT_EQ(store.discardProject(second), err::Ok);
    // The reader's discard drops its own change in memory but must not cut the file back to the
    // end it knew, because the longer tail belongs to the writer.
    EXPECT_GT(fileSize(file), saved);

    EXPECT_EQ(store.discardProject(writer), err::Ok);
    EXPECT_EQ(fileSize(file), saved);
    EXPECT_EQ(contents(file), savedBytes);
}

// An empty path makes the store choose a temporary file itself. The test checks that the directory
// around it is open to its owner alone and that discarding the project deletes the file.
TEST_F(Lifecycle, CreatedProjectsLiveInAPrivateTemporaryFileThatDiscardRemoves)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(0, slot, 1, 2, true, "", true), err::Ok);
    // Copied now, because the slot no longer describes the project once it has been discarded.
    const std::string temp = store.projectPath(slot);
    struct stat st {};
    ASSERT_EQ(::stat(std::filesystem::path(temp).parent_path().c_str(), &st), 0);
    // The mask strips the file type bits from st_mode, leaving the permissions to compare.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The view is built from a pointer and so ends at the first null character; whatever follows
    // the name in its array takes no part in the comparison.
    EXPECT_EQ(std::string_view((*store.slot(slot).header).name.data()), "NouveauProjet");
    EXPECT_EQ((*store.slot(slot).header).headerStyle, 0x82);
    add(slot, "011000", text("x"));
    EXPECT_EQ(store.discardProject(slot), err::Ok);
    EXPECT_FALSE(std::filesystem::exists(temp));
}

// Takes a project with no sections through close, exclusive open, a first section and a read-only
// open. It runs with and without an explicit save, since closing alone must also leave a file that
// loads.
TEST_F(Lifecycle, ANewProjectClosedUntouchedOpensAgain)
{
    struct Case {
        int language;
        const char* name;
        bool saved; // saved before it is closed
    };
    // The language chooses the default name: 0 gives NewProject and 1 gives NouveauProjet.
    for (const Case& c : {Case{0, "NewProject", false}, Case{1, "NouveauProjet", false}, Case{0, "NewProject", true}}) {
        SCOPED_TRACE(c.name + std::string(c.saved ? " saved" : ""));
        const std::string file = path("untouched-new.spp");
        // The cases share one path, and createProject refuses a path that is already taken.
        std::filesystem::remove(file);
        int slot = 0;
        ASSERT_EQ(store.createProject(0, slot, c.language, 1, false, file, true), err::Ok);
        EXPECT_EQ(store.projectChangeState(slot), 0) << "nothing to ask about on close";
        if (c.saved) {
            ASSERT_EQ(store.saveProject(slot), err::Ok);
        }
        ASSERT_EQ(store.closeProject(slot), err::Ok);
        ASSERT_EQ(store.openProject(file, openmode::Exclusive, slot), err::Ok);
        ASSERT_EQ(store.loadProject(slot), err::Ok);
        EXPECT_EQ(std::string_view(store.slot(slot).header->name.data()), c.name);
        EXPECT_EQ(store.slot(slot).header->language, c.language);
        EXPECT_EQ(store.sectionsInUse(slot), 0);
        // It takes sections like any project.
        add(slot, "011000", text("first"));
        // There is no flush before this close. The section count of 1 after reopening shows that
        // closing a writable project stores its pending changes.
        ASSERT_EQ(store.closeProject(slot), err::Ok);
        ASSERT_EQ(store.openProject(file, openmode::ReadOnly, slot), err::Ok);
        ASSERT_EQ(store.loadProject(slot), err::Ok);
        EXPECT_EQ(store.sectionsInUse(slot), 1);
        ASSERT_EQ(store.closeProject(slot), err::Ok);
    }
}

// Each kind of unusable path has its own error code, and a failed open must not leave a slot
// occupied.
TEST_F(Lifecycle, OpenRefusesWhatIsNotAProjectFile)
{
    int slot = 0;
    EXPECT_EQ(store.openProject(path("missing.spp"), openmode::ReadOnly, slot), err::FileMissing);
    std::ofstream(path("empty.spp"));
    EXPECT_EQ(store.openProject(path("empty.spp"), openmode::ReadOnly, slot), err::ShortRead);
    // 700 bytes are enough to get past the short-read error that the empty file gives, so the
    // refusal here comes from the content.
    std::ofstream(path("text.spp")) << std::string(700, 'x');
    EXPECT_EQ(store.openProject(path("text.spp"), openmode::ReadOnly, slot), err::NotProjectFile);
    EXPECT_EQ(store.openProject(dir, openmode::ReadOnly, slot), err::OpenFailed);
    for (int s = 1; s <= 8; ++s)
        EXPECT_FALSE(store.isSlotInUse(s));
}

// The store has eight slots. Eight creations fill them, and the ninth must report err::NoFreeSlot.
TEST_F(Lifecycle, AllSlotsBusy)
{
    int slot = 0;
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(store.createProject(0, slot, 0, 0, false, "", true), err::Ok);
    EXPECT_EQ(store.createProject(0, slot, 0, 0, false, "", true), err::NoFreeSlot);
}

// The change state is 0 for nothing pending, 1 for a changed header alone and 2 as soon as a
// section has changed, whether or not the header has too.
TEST_F(Lifecycle, ChangeStatePrefersSectionChangesOverHeaderChanges)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, path("state.spp"), true), err::Ok);
    EXPECT_EQ(store.projectChangeState(slot), 0);
    const std::uint16_t code = add(slot, "011000", text("x"));
    // Clears the change left by adding the section; otherwise the state would already be 2 and the
    // header's own value of 1 could not be seen.
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    store.slot(slot).headerChanged = 1;
    EXPECT_EQ(store.projectChangeState(slot), 1);
    store.setSectionChanged(code, 1);
    EXPECT_EQ(store.projectChangeState(slot), 2);
    // Slot 9 is out of range and counts as unchanged.
    EXPECT_EQ(store.projectChangeState(9), 0);
}

// With readOnly set in the header, saveProject reports success yet leaves the file alone, even
// though a change is pending.
TEST_F(Lifecycle, SaveOfAProjectWhoseHeaderIsReadOnlyWritesNothing)
{
    int slot = 0;
    const std::string file = path("ro.spp");
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, file, true), err::Ok);
    add(slot, "011000", text("x"));
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    const std::string bytes = contents(file);
    (*store.slot(slot).header).readOnly = 1;
    // Marks the header as changed, so that the save cannot skip writing merely because nothing is
    // pending.
    store.slot(slot).headerChanged = 1;
    EXPECT_EQ(store.saveProject(slot), err::Ok);
    EXPECT_EQ(contents(file), bytes);
}

// Links one good project and three things that must be passed over: a file with the wrong content,
// a FIFO and a directory. A bad link does not make the call fail; it stays without a slot while
// the good one opens.
TEST_F(Lifecycle, LinkedProjectsOpenOnlyRegularProjectFiles)
{
    int other = 0;
    const std::string otherFile = path("other.spp");
    ASSERT_EQ(store.createProject(0, other, 0, 0, false, otherFile, true), err::Ok);
    add(other, "031000", text("linked"));
    ASSERT_EQ(store.closeProject(other), err::Ok);
    std::ofstream(path("notaproject.spp")) << std::string(2000, 'z');
    // Opening a FIFO for reading normally blocks until a writer appears, so a store that opened it
    // like a regular file could hang here.
    ASSERT_EQ(::mkfifo(path("fifo.spp").c_str(), 0600), 0);

    int main = 0;
    ASSERT_EQ(store.createProject(0, main, 0, 0, false, path("main.spp"), true), err::Ok);
    add(main, "011000", text("own"));
    auto link = [&](const std::string& stored) { return addLink(main, stored); };
    const std::uint16_t good = link("other.spp");
    const std::uint16_t bad = link("notaproject.spp");
    const std::uint16_t fifo = link("fifo.spp");
    const std::uint16_t dirLink = link("..\\");
    // The result is the number of links that got a project, here one of four.
    EXPECT_EQ(store.openLinkedProjects(main), 1);
    const auto linked = store.linkedSlot(good);
    // 0xFFFF is the value of a link that has no slot.
    ASSERT_NE(linked, 0xFFFFu);
    EXPECT_EQ(store.linkedSlot(bad), 0xFFFFu);
    EXPECT_EQ(store.linkedSlot(fifo), 0xFFFFu);
    EXPECT_EQ(store.linkedSlot(dirLink), 0xFFFFu);

    // A walk that follows links takes the linked project's sections in place of the link.
    SectAttrFilter follow = SectAttrFilter::all();
    follow.criteria[0].followLinks = 1;
    std::vector<std::string> numbers;
    for (std::uint16_t c = store.findFirstSection(main, true, follow); c != 0x8000;
         c = store.findNextSection(c, true, follow))
        numbers.push_back(store.getSectionNumberText(c));
    // The good link gives way to section 03 10 00 of the other project, and the three links
    // without a slot add nothing to the walk.
    EXPECT_EQ(numbers, (std::vector<std::string>{"01 10 00", "03 10 00"}));

    EXPECT_EQ(store.closeLinkedProjects(main), err::Ok);
    EXPECT_FALSE(store.isSlotInUse(static_cast<int>(linked)));
    EXPECT_EQ(store.linkedSlot(good), 0xFFFFu);
}

// Checks that a linked file is matched to a slot that already holds it, whether another link or
// the user opened it. Closing the links must release only the slots that were opened for them.
TEST_F(Lifecycle, TheSameProjectFileIsNeverOpenInTwoSlots)
{
    const std::string otherFile = path("other.spp");
    saveNewProject(otherFile, 1);
    int other = 0;
    int main = 0;
    ASSERT_EQ(store.createProject(0, main, 0, 0, false, path("main.spp"), true), err::Ok);
    // Two spellings of the same file: .\sub\..\other.spp reduces to other.spp. Comparing the
    // stored link texts would take them for different files.
    const std::vector<std::uint16_t> links = {addLink(main, "other.spp"), addLink(main, ".\\sub\\..\\other.spp")};
    auto slotsInUse = [&] {
        int used = 0;
        for (int s = 1; s <= 8; ++s)
            used += store.isSlotInUse(s) ? 1 : 0;
        return used;
    };

    // Two links to one file share one slot, closed with the last link.
    EXPECT_EQ(store.openLinkedProjects(main), 2);
    EXPECT_EQ(store.linkedSlot(links[0]), store.linkedSlot(links[1]));
    EXPECT_EQ(slotsInUse(), 2);
    EXPECT_EQ(store.closeLinkedProjects(main), err::Ok);
    EXPECT_EQ(slotsInUse(), 1);

    // A project the user has open is shared too, and stays open after the links.
    ASSERT_EQ(store.openProject(otherFile, openmode::Shared, other), err::Ok);
    ASSERT_EQ(store.loadProject(other), err::Ok);
    EXPECT_EQ(store.openLinkedProjects(main), 2);
    EXPECT_EQ(store.linkedSlot(links[0]), static_cast<std::uint32_t>(other));
    EXPECT_EQ(slotsInUse(), 2);
    EXPECT_EQ(store.closeLinkedProjects(main), err::Ok);
    EXPECT_TRUE(store.isSlotInUse(other));
    // Closed by its own window while linked: the links no longer name its slot.
    EXPECT_EQ(store.openLinkedProjects(main), 2);
    // Closing the project directly must also clear the links that point at it. A slot number left
    // behind could later name an unrelated project loaded into the same slot.
    ASSERT_EQ(store.closeProject(other), err::Ok);
    EXPECT_EQ(store.linkedSlot(links[0]), 0xFFFFu);
    EXPECT_EQ(store.linkedSlot(links[1]), 0xFFFFu);
}

} // namespace
} // namespace tamrin::testing

namespace tamrin::testing {
namespace {

// Project a links to b and b links back to a, so a walk that followed links without limit would
// never finish.
TEST_F(Lifecycle, WalksThroughProjectsThatLinkEachOtherEnd)
{
    int a = 0, b = 0;
    ASSERT_EQ(store.createProject(0, a, 0, 0, false, "", true), err::Ok);
    ASSERT_EQ(store.createProject(0, b, 0, 0, false, "", true), err::Ok);
    SectionEntry link = entry("099000", "Link");
    link.kind = SectionEntry::kLink;
    codenum toB = kNoSection, toA = kNoSection;
    add(a, "011000", text("a1"));
    ASSERT_EQ(store.addSection(a, link, {}, toB), err::Ok);
    add(a, "012000", text("a2"));
    add(b, "021000", text("b1"));
    ASSERT_EQ(store.addSection(b, link, {}, toA), err::Ok);
    // The slots are assigned by hand because these projects live in temporary files and their link
    // sections carry no path that could be resolved.
    store.setLinkedSlot(toB, static_cast<std::uint32_t>(b));
    store.setLinkedSlot(toA, static_cast<std::uint32_t>(a));
    SectAttrFilter follow = SectAttrFilter::all();
    follow.criteria[0].followLinks = 1;
    int walked = 0;
    // The limit of 1000 turns an endless walk into a failed check instead of a hanging test.
    for (codenum c = store.findFirstSection(a, false, follow); c != kNoSection && walked < 1000;
         c = store.findNextSection(c, false, follow))
        ++walked;
    EXPECT_LT(walked, 1000);
    // The ordinary sections a1, b1 and a2 set the minimum of three. How the link back to a is
    // counted is left open.
    EXPECT_GE(walked, 3);
}

} // namespace
} // namespace tamrin::testing

namespace tamrin::testing {
namespace {

// With the last argument false, a given path is only a name and the store creates no file there,
// so discarding must leave whatever exists at it. With an empty path the store reserves a real
// file even then, and must delete it.
TEST_F(Lifecycle, DiscardDeletesOnlyTheStoresOwnTemporaryFile)
{
    const std::string users = path("users.spp");
    std::ofstream(users) << "the user's file";
    int slot = 0;
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, users, false), err::Ok); // a name, no file
    EXPECT_EQ(store.discardProject(slot), err::Ok);
    EXPECT_EQ(contents(users), "the user's file");

    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, "", false), err::Ok); // a reserved temporary name
    const std::string temp = store.projectPath(slot);
    EXPECT_TRUE(std::filesystem::exists(temp));
    EXPECT_EQ(store.discardProject(slot), err::Ok);
    EXPECT_FALSE(std::filesystem::exists(temp));
}

// Creation must fail on a regular file, a symbolic link, a dangling link, a FIFO and a directory,
// without claiming a slot or changing what is there.
TEST_F(Lifecycle, CreatingAtAPathThatIsTakenLeavesWhatIsThere)
{
    const std::string users = path("users.spp");
    std::ofstream(users) << "the user's file";
    ASSERT_EQ(::symlink(users.c_str(), path("link.spp").c_str()), 0);
    // Creating through a dangling link could make a new file at its target, which is why the test
    // later checks that nowhere still does not exist.
    ASSERT_EQ(::symlink(path("nowhere").c_str(), path("dangling.spp").c_str()), 0);
    ASSERT_EQ(::mkfifo(path("fifo.spp").c_str(), 0600), 0);
    std::filesystem::create_directory(path("folder.spp"));
    for (const char* name : {"users.spp", "link.spp", "dangling.spp", "fifo.spp", "folder.spp"}) {
        SCOPED_TRACE(name);
        int slot = 0;
        EXPECT_EQ(store.createProject(0, slot, 0, 0, false, path(name), true), err::OpenFailed);
        EXPECT_EQ(slot, 0);
        for (int s = 1; s <= 8; ++s)
            EXPECT_FALSE(store.isSlotInUse(s));
        // Checked after each name, since link.spp leads to the same file and a write through the
        // link would show up here.
        EXPECT_EQ(contents(users), "the user's file");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(path("dangling.spp")));
    EXPECT_FALSE(std::filesystem::exists(path("nowhere")));
    EXPECT_TRUE(std::filesystem::is_fifo(path("fifo.spp")));

    // A path that is free gets a new file, and discarding the project that
    // made it removes it again.
    int slot = 0;
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, path("new.spp"), true), err::Ok);
    add(slot, "011000", text("x"));
    EXPECT_EQ(store.discardProject(slot), err::Ok);
    EXPECT_FALSE(std::filesystem::exists(path("new.spp")));
    EXPECT_EQ(contents(users), "the user's file");
}

// Damages the second group of a saved file and checks that the rest can be read but not changed in
// place. Saving under a new path then gives a project that accepts sections again.
TEST_F(Lifecycle, AProjectLoadedWithSectionErrorsIsOnlyRead)
{
    int slot = 0;
    const std::string file = path("damaged.spp");
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, file, true), err::Ok);
    for (int i = 0; i < 70; ++i) // two groups
        add(slot, "01" + std::to_string(1000 + i), text("s" + std::to_string(i)));
    // The group's position in the file is known only while the project is loaded, so it is fetched
    // before the close.
    const std::uint64_t secondGroup = store.slot(slot).sections->offset(2);
    ASSERT_EQ(store.closeProject(slot), err::Ok);
    {
        // The second group's count word says 65: no block holds that many.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(secondGroup + GroupBlock::kCountOffset));
        // The count is stored with its low byte first, so the bytes 65 and 0 read as 65, one more
        // than a group can hold.
        const char word[2] = {65, 0};
        f.write(word, 2);
    }
    const std::string damaged = contents(file);

    ASSERT_EQ(store.openProject(file, openmode::Shared, slot), err::Ok);
    ASSERT_EQ(store.loadProject(slot), err::SectionDataErrors);
    // Of the 70 sections, the 64 in the intact first group remain; the six in the second are not
    // loaded.
    EXPECT_EQ(store.sectionsInUse(slot), 64); // what could be read is shown
    codenum code = kNoSection;
    EXPECT_EQ(store.addSection(slot, entry("019000", "x"), {}, code), err::ReadOnly);
    EXPECT_EQ(store.addSectionBuffer(slot, entry("019000", "x"), "x", code, "text", false, nullptr, 0),
              err::ReadOnly);
    store.setSectionRetired(store.findFirstSection(slot, false, SectAttrFilter::all()), nullptr);
    EXPECT_EQ(store.flushProject(slot), err::ReadOnly);
    EXPECT_EQ(store.saveProject(slot), err::ReadOnly);
    // The refused close keeps the slot in use, and saveProjectAs below depends on that to read the
    // sections from it.
    EXPECT_EQ(store.closeProject(slot), err::ReadOnly);
    EXPECT_EQ(contents(file), damaged);

    // What was read can be rescued into a new file, which takes changes again.
    int rescued = 0;
    ASSERT_EQ(store.saveProjectAs(slot, path("rescued.spp"), rescued, 0), err::Ok);
    EXPECT_EQ(contents(file), damaged);
    EXPECT_EQ(store.sectionsInUse(rescued), 64);
    EXPECT_EQ(store.addSection(rescued, entry("019000", "x"), {}, code), err::Ok);
    EXPECT_EQ(store.closeProject(rescued), err::Ok);
    ASSERT_EQ(store.openProject(path("rescued.spp"), openmode::ReadOnly, rescued), err::Ok);
    ASSERT_EQ(store.loadProject(rescued), err::Ok);
    // The 64 rescued sections and the one added afterwards make 65, which load without an error
    // this time.
    EXPECT_EQ(store.sectionsInUse(rescued), 65);
}

// Counts the store's file operations through a hook while a project is opened, loaded, saved and
// closed with no edit. The second case has a value that loading corrects in memory, and that
// correction must not count as a change.
TEST_F(Lifecycle, OpenAndCloseWithoutAnEditNeverWrite)
{
    struct Case {
        const char* what;
        std::size_t offset; // a byte patched into the saved file, 0 for none
        std::uint8_t value;
    };
    // The first record's header layout lies at 1648 + 384 + 288; its width byte
    // at +5 beyond the grid is clamped in memory, never written back unasked.
    const Case cases[] = {{"a sound project", 0, 0}, {"a layout off the grid", 1648 + 384 + 288 + 5, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = path("untouched.spp");
        std::filesystem::remove(file);
        saveNewProject(file, 70);
        int slot = 0;
        if (c.offset) {
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(static_cast<std::streamoff>(c.offset));
            f.put(static_cast<char>(c.value));
        }
        // The reference is taken after the patch and before the hook is set, so the test's own
        // preparation affects neither the comparison nor the count.
        const std::string bytes = contents(file);
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        int writes = 0;
        // The comma expression raises the counter and then returns 0 for every call.
        filewrites::setHook([&](const filewrites::Call&) { return ++writes, 0; });
        ASSERT_EQ(store.openProject(file, openmode::Shared, slot), err::Ok);
        ASSERT_EQ(store.loadProject(slot), err::Ok);
        EXPECT_EQ(store.projectChangeState(slot), 0);
        EXPECT_EQ(store.saveProject(slot), err::Ok);
        EXPECT_EQ(store.closeProject(slot), err::Ok);
        filewrites::setHook(nullptr);
        EXPECT_EQ(writes, 0) << "no write, sync or truncation at all";
        EXPECT_EQ(contents(file), bytes);
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        // The modification time can reveal a rewrite with identical bytes, which comparing the
        // contents would miss.
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_FALSE(std::filesystem::exists(RollbackJournal::pathFor(file)));
    }
}

// A header marked read-only rules out an exclusive open but not a shared one. The shared open
// returns err::Ok, unlike the err::ReadOnly a second opener gets while another slot is writing.
TEST_F(Lifecycle, ExclusiveOpenOfAReadOnlyProjectIsRefused)
{
    int slot = 0;
    const std::string file = path("locked.spp");
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, file, true), err::Ok);
    add(slot, "011000", text("x"));
    store.slot(slot).header->readOnly = 1;
    store.slot(slot).headerChanged = 1;
    // flushProject is used here because saveProject writes nothing once the header's readOnly is
    // set, and the flag would then not reach the file.
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    ASSERT_EQ(store.closeProject(slot), err::Ok);
    int again = 0;
    EXPECT_EQ(store.openProject(file, openmode::Exclusive, again), err::ReadOnly);
    EXPECT_EQ(again, 0);
    EXPECT_EQ(store.openProject(file, openmode::Shared, again), err::Ok);
    ASSERT_EQ(store.loadProject(again), err::Ok);
    // The header says read-only: saving writes nothing and succeeds.
    store.setSectionRetired(store.findFirstSection(again, false, SectAttrFilter::all()), nullptr);
    const std::string bytes = contents(file);
    EXPECT_EQ(store.saveProject(again), err::Ok);
    EXPECT_EQ(contents(file), bytes);
}

} // namespace
} // namespace tamrin::testing
