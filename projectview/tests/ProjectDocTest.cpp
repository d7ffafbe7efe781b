// Project documents over the store, with the message boxes captured and the
// file dialog faked.
#include "projectview/documents/CTamrinPjo.h"
#include "projectview/documents/CTamrinPrj.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/documents/ProjectDocumentHost.h"
#include "store/file/FileWrites.h"
#include "store/settings/SYSIO.h"
#include "store/tests/StoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>

namespace tamrin {
namespace {

// Drives project documents through opening, saving, importing and closing against a real store and
// real files, and compares the messages shown word for word. Instead of a file dialog, this host
// hands out queued paths one by one and notes what was proposed and which editors were told to
// close. Answers to message boxes are queued in the same way, so a test has to fill both queues
// before it calls the document. A document owns one store slot while it is open, and slot 0 means
// it has none. Most tests first write a project, close it, and then open it through a document.
class FakeHost final : public ProjectDocumentHost {
public:
    std::deque<std::string> savePaths; // empty: the dialog is cancelled
    std::vector<std::string> proposed;
    std::vector<codenum> closedEditors;
    std::optional<std::string> askSavePath(const std::string& p) override
    {
        proposed.push_back(p);
        if (savePaths.empty())
            return std::nullopt;
        std::string next = savePaths.front();
        savePaths.pop_front();
        return next;
    }
    void closeEditingDocument(codenum code) override { closedEditors.push_back(code); }
    void openLinkedProjects(int) override {}
};

// A ".prj" list of one section (number, file name, title, folder) as the old program wrote it.
std::string legacyList(std::uint32_t number, const std::string& file, const std::string& title)
{
    std::string s;
    // Writes the number with its lowest byte first: 9100 is 0x238C, so the bytes are 8C 23 00 00.
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((number >> (8 * i)) & 0xFF);
    for (const std::string& t : {file, title, std::string("C:\\SPECS\\")}) {
        // Each field is 256 bytes: a length byte, the text, then zeros. "0910.MAS" starts with 8.
        // A text may have at most 255 characters, or the length byte and the field size would both
        // be wrong.
        std::string field(256, '\0');
        field[0] = static_cast<char>(t.size());
        field.replace(1, t.size(), t);
        s += field;
    }
    // With the bytes from here on the record is 791 long: 4 for the number, 768 for the three
    // fields, then 1, 14 and 4.
    s += '\x01';
    s += std::string(14, '\x7F');
    // The length is given because the literal starts with a zero byte and would otherwise make an
    // empty string.
    s += std::string("\x00\x70\x17\x21", 4); // time and date words
    return s;
}

class ProjectDoc : public testing::StoreFixture {
protected:
    // Documents made here share the store and the host, so several can be open at once and draw on
    // the same queue of paths. A test that needs a list attaches it with setModel.
    std::unique_ptr<CTamrinPrj> document() { return std::make_unique<CTamrinPrj>(store, settings, nullptr, host); }

    // A saved project file with two sections.
    std::string savedProject(const std::string& name)
    {
        // createProject puts the slot number here. The project is closed again before returning,
        // so the slot is free and the file can be opened for writing.
        int s = 0;
        EXPECT_EQ(store.createProject(3, s, 0, 1, false, path(name), true), err::Ok);
        add(s, "092000", text("a"));
        add(s, "093000", text("b"));
        EXPECT_EQ(store.closeProject(s), err::Ok);
        return path(name);
    }

    // Call it only after a message was shown, since back() on an empty list is undefined.
    const std::string& lastMessage() const { return capture.notifier.shown.back().text; }

    SYSIO settings;
    FakeHost host;
};

TEST_F(ProjectDoc, OpenOutcomesShowTheirMessages)
{
    const std::string file = savedProject("job.spp");
    {
        // A newer format version opens nothing.
        const std::string newer = path("newer.spp");
        std::filesystem::copy_file(file, newer);
        // Opening for both reading and writing keeps the existing bytes, where writing alone would
        // empty the file. The block closes the stream, so the changed byte is on disk before the
        // document opens it.
        std::fstream f(newer, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4);
        f.put('\x03');
    }
    auto newer = document();
    EXPECT_FALSE(newer->onOpenDocument(path("newer.spp")));
    EXPECT_EQ(lastMessage(), "ERROR:\tUnable to open this project file as it was created in a newer version of "
                             "Quillon.\n\tPlease upgrade your version of Quillon and try again.");
    // The refused file must not keep a slot, so the first one is still free.
    EXPECT_EQ(store.firstFreeSlot(), 1);

    auto first = document();
    ASSERT_TRUE(first->onOpenDocument(file));
    auto second = document(); // another writer holds the file
    ASSERT_TRUE(second->onOpenDocument(file));
    EXPECT_EQ(lastMessage(), "Rix-3 Project: '" + file +
                                 "' is open for writing in another window of Tamrin; it is opened read-only and edits "
                                 "will be discarded.");
    // The read-only document has a slot of its own and no error: being second is not a failure,
    // and only saving is refused.
    EXPECT_NE(second->slot, 0);
    EXPECT_EQ(second->lastError, err::Ok);
    second->onFileSave();
    EXPECT_EQ(lastMessage(), "Project is read-only; no changes were saved.\nSaveAs to a new project to make changes.");
    EXPECT_TRUE(second->closeDocument());
    EXPECT_TRUE(first->closeDocument());

    auto missing = document();
    EXPECT_FALSE(missing->onOpenDocument(path("none.spp")));
    EXPECT_EQ(lastMessage(),
              "Rix-3 Project: Unable to initialise an old project: '" + path("none.spp") + "' does not exist (error=-42).");
}

TEST_F(ProjectDoc, SectionDataErrorsOpenWithAWarning)
{
    int s = 0;
    const std::string file = path("damaged.spp");
    ASSERT_EQ(store.createProject(0, s, 0, 0, false, file, true), err::Ok);
    // Seventy sections, numbered 011000 to 011069, are enough to fill a first group and start a
    // second.
    for (int i = 0; i < 70; ++i)
        add(s, "01" + std::to_string(1000 + i), text("s" + std::to_string(i)));
    // The offset has to be read while the project is open, because closing gives the slot up.
    const std::uint64_t secondGroup = store.slot(s).sections->offset(2);
    ASSERT_EQ(store.closeProject(s), err::Ok);
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        // Only the second group's count byte is changed, so the rest of the file can still be
        // read.
        f.seekp(static_cast<std::streamoff>(secondGroup + GroupBlock::kCountOffset));
        f.put(65);
    }
    auto doc = document();
    EXPECT_TRUE(doc->onOpenDocument(file));
    // Opening succeeds and the error is kept beside it. The message names the start of the group,
    // not the count byte that was changed within it.
    EXPECT_EQ(doc->lastError, err::SectionDataErrors);
    EXPECT_EQ(lastMessage(), "Rix-3 Project: Errors were detected while reading section data; the latest edits "
                             "may be unavailable. '" +
                                 file + "' is damaged at byte " + std::to_string(secondGroup) + ".");
}

TEST_F(ProjectDoc, MessagesNameTheCause)
{
    const std::string sound = savedProject("sound.spp");
    const std::string saved = contents(sound);
    // A copy of the sound project with bytes changed at offset.
    auto damaged = [&](const std::string& name, std::size_t offset, const std::string& bytes) {
        // Starts from the sound bytes each time and replaces as many as it writes, so the size and
        // the other offsets stay the same. The temporary stream closes at the end of its
        // statement, before the path is returned.
        std::string b = saved;
        b.replace(offset, bytes.size(), bytes);
        std::ofstream(path(name), std::ios::binary) << b;
        return path(name);
    };
    std::filesystem::create_directory(path("folder.spp"));
    // Opening a FIFO for reading normally blocks until a writer appears, so the type has to be
    // checked before the file is opened or this case would hang.
    ASSERT_EQ(::mkfifo(path("fifo.spp").c_str(), 0600), 0);
    std::ofstream(path("text.spp")) << std::string(700, 'x');
    const struct {
        std::string file;
        std::string message; // the file's path goes in front of it
    } cases[] = {
        {path("folder.spp"), "' is a folder (error=-48)."},
        {path("fifo.spp"), "' is not a file (a FIFO, a device or a socket) (error=-48)."},
        {path("text.spp"), "' is not a project file (error=-31)."},
        {damaged("event.spp", 672, "XYZ"), "' is damaged at byte 672 (error=-31)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto doc = document();
        EXPECT_FALSE(doc->onOpenDocument(c.file));
        // The first three files are turned down while the project is being set up. The damaged one
        // passes that step and fails when its data is loaded, so its message has another verb.
        const bool load = c.file == path("event.spp");
        EXPECT_EQ(lastMessage(), std::string("Rix-3 Project: Unable to ") +
                                     (load ? "load old project data" : "initialise an old project") + ": '" + c.file +
                                     c.message);
    }

    // The first section's text record head no longer says "RIX": the project
    // opens, and says how many texts cannot be read.
    const std::string unreadable = damaged("unreadable.spp", 34800, "QQQ");
    auto doc = document();
    ASSERT_TRUE(doc->onOpenDocument(unreadable));
    EXPECT_EQ(lastMessage(), "Warning: The stored text of 1 section of '" + unreadable +
                                 "' cannot be read: the file is damaged there. The other sections are as last saved.");

    // A save on a full disk says so, and the project stays open with its change.
    store.setSectionRetired(store.findFirstSection(doc->slot, false, SectAttrFilter::all()), nullptr);
    doc->setModified(true);
    // Only writes fail, with the code for a full disk; other operations return 0 and go ahead. The
    // hook is global, so it is removed right after the save, or later writes would fail too.
    filewrites::setHook([](const filewrites::Call& call) { return call.op == filewrites::Op::Write ? ENOSPC : 0; });
    doc->onFileSave();
    filewrites::setHook(nullptr);
    EXPECT_EQ(lastMessage(), "Rix-3 Project: Unable to save an old project: '" + unreadable +
                                 "' could not be written: the disk is full (error=-55).");
    // A failed save must not lose anything: the document stays modified and keeps its slot, and
    // the store still reports the change.
    EXPECT_TRUE(doc->isModified());
    ASSERT_NE(doc->slot, 0);
    EXPECT_EQ(store.projectChangeState(doc->slot), 2);
    // The same save succeeds once the disk accepts writes, which shows that the failed attempt
    // left the project in a state that can be saved.
    doc->onFileSave();
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(store.projectChangeState(doc->slot), 0);
}

TEST_F(ProjectDoc, SaveAsAsksBeforeReplacingAReadOnlyFileAndKeepsItsMode)
{
    const std::string file = savedProject("job.spp");
    const std::string target = path("kept.spp");
    std::ofstream(target) << "the user's read-only file";
    ASSERT_EQ(::chmod(target.c_str(), 0440), 0);
    // No has to come first, because Yes replaces the target and its old text could not be checked
    // afterwards.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        auto doc = document();
        ASSERT_TRUE(doc->onOpenDocument(file));
        // The answer and the path are both queued before the call, since the dialog and the
        // question come up inside it.
        capture.notifier.answers.push_back(answer);
        host.savePaths.push_back(target);
        doc->onFileSaveAs();
        ASSERT_GE(capture.notifier.shown.size(), 1u);
        // Searches for the question instead of taking the last message, as others may be shown in
        // the same call.
        const auto question = std::find_if(capture.notifier.shown.begin(), capture.notifier.shown.end(),
                                           [](const fakes::ShownMessage& m) { return m.severity == Severity::Question; });
        ASSERT_NE(question, capture.notifier.shown.end());
        EXPECT_EQ(question->text, "'" + target + "' is read-only. Replace it?");
        // Cleared so that the next round finds its own question and not this one. The text has
        // been compared by now, and question points into this list.
        capture.notifier.shown.clear();
        if (answer == Answer::No) {
            EXPECT_EQ(contents(target), "the user's read-only file");
            EXPECT_EQ(doc->pathName(), file);
        } else {
            EXPECT_EQ(doc->pathName(), target);
            EXPECT_EQ(contents(target).substr(0, 4), "ORV\x11");
        }
        // Checked after both answers: the replaced file must have the permissions of the old one,
        // 0440, and not those of a newly made file.
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0440u);
        EXPECT_TRUE(doc->closeDocument());
    }
}

TEST_F(ProjectDoc, NinthProjectIsRefused)
{
    const std::string file = savedProject("job.spp");
    const std::string list = path("OLD.prj");
    std::ofstream(list, std::ios::binary) << legacyList(9100, "0910.MAS", "Gypsum");
    std::vector<std::unique_ptr<CTamrinPrj>> open;
    // The vector keeps the eight documents alive and their slots taken; letting one go would make
    // room for the ninth.
    for (int i = 0; i < 8; ++i) {
        open.push_back(document());
        ASSERT_TRUE(open.back()->onNewDocument());
    }
    auto ninth = document();
    EXPECT_FALSE(ninth->onNewDocument());
    EXPECT_EQ(lastMessage(), "ERROR: Too many projects open (maximum is 8).");
    // Opening a file meets the same limit as making a new project, and neither may leave the
    // document with a slot.
    EXPECT_FALSE(ninth->onOpenDocument(file));
    EXPECT_EQ(lastMessage(), "ERROR: Too many projects open (maximum is 8).");
    EXPECT_EQ(ninth->slot, 0);
    // The import reports the full table in its own words, with the store's error number.
    CTamrinPjo legacy(store, settings, nullptr, host);
    EXPECT_FALSE(legacy.onOpenDocument(list));
    EXPECT_EQ(lastMessage(), "Create Rix-2 Project: Unable to initialise a new project; error=-19.");
}

TEST_F(ProjectDoc, SaveInPlaceAlsoThroughALink)
{
    const std::string file = savedProject("job.spp");
    const std::string link = path("link.spp");
    std::filesystem::create_symlink(file, link);
    auto doc = document();
    ASSERT_TRUE(doc->onOpenDocument(file));
    const int slot = doc->slot;
    const codenum first = store.findFirstSection(slot, false, SectAttrFilter::all());
    // Makes a change, so that the save has something to write and the change state below means
    // something.
    store.setSectionRetired(first, nullptr);
    // The name differs from the one that was opened but leads to the same file. Comparing names
    // alone would treat this as a copy and move the project to another slot.
    ASSERT_TRUE(doc->onSaveDocument(link));
    EXPECT_EQ(doc->slot, slot) << "the same file is saved in place; undo history stays";
    // Renaming a new file over the link would have put a plain file in its place, so the save has
    // to go to the link's target.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(store.projectChangeState(slot) & 0xFFFF, 0);
    EXPECT_TRUE(capture.notifier.shown.empty());
}

TEST_F(ProjectDoc, SaveAsMovesTheSlotAndTheListFollows)
{
    const std::string file = savedProject("job.spp");
    // Slot 1 is free again by the time the copy reopens, so it reopens elsewhere.
    int other = 0;
    ASSERT_EQ(store.createProject(3, other, 0, 1, false, "", true), err::Ok);
    auto doc = document();
    ASSERT_TRUE(doc->onOpenDocument(file));
    // Freed only now, with the document already in a later slot. The copy can then take a slot
    // different from the old one, which is what this test needs.
    ASSERT_EQ(store.discardProject(other), err::Ok);
    PFileViewers model(store, settings, nullptr);
    model.setSlot(doc->slot);
    model.refreshViews(false, 0);
    // The document must know the list to move it along when its slot changes.
    doc->setModel(&model);
    const int before = doc->slot;
    host.savePaths.push_back(path("copy.spp"));
    doc->onFileSaveAs();
    EXPECT_NE(doc->slot, 0);
    EXPECT_NE(doc->slot, before);
    EXPECT_EQ(model.slot(), doc->slot);
    EXPECT_EQ(model.rowCount(), 2);
    // A code carries its slot, so rows left from before the save would still point to the old one.
    EXPECT_EQ(codeSlot(model.codenumAt(0)), doc->slot);
    EXPECT_EQ(doc->pathName(), path("copy.spp"));
    // The folder of the copy is remembered with a slash at its end, for the next time a path is
    // proposed.
    EXPECT_EQ(std::string(settings.settings.SaveFilePath), dir + "/");
    EXPECT_FALSE(doc->isModified());
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(ProjectDoc, FailedSaveToAnotherFileKeepsTheProjectModified)
{
    const std::string file = savedProject("job.spp");
    auto doc = document();
    ASSERT_TRUE(doc->onOpenDocument(file));
    const int slot = doc->slot;
    doc->setModified(true);
    host.savePaths.push_back(path("no-such-folder/copy.spp"));
    doc->onFileSaveAs();
    // The old slot is given up only when the copy has been written. Here that fails, so slot, path
    // and modified flag stay as they were and the user can try another folder.
    EXPECT_EQ(doc->slot, slot);
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(doc->pathName(), file);
    EXPECT_EQ(lastMessage(), "Rix-3 Project: Unable to save the new project: '" + path("no-such-folder/copy.spp") +
                                 "' cannot be written: the file or its folder does not exist (error=-48).");
}

TEST_F(ProjectDoc, LegacyImportIsModifiedAndSavesAsANewProject)
{
    std::filesystem::create_directories(path("old"));
    std::ofstream(path("old/JOB.prj"), std::ios::binary) << legacyList(9100, "0910.MAS", "Gypsum");
    // The length 12 is given because the text contains zero bytes and would otherwise end at the
    // first.
    std::ofstream(path("old/JOB.res"), std::ios::binary) << std::string("STR#\x05\x00\x02\x00\x00\x00xx", 12);
    std::ofstream(path("old/0910.MAS"), std::ios::binary) << "\x01Gypsum board\r\n";
    // Kept to prove at the end that neither the import nor the save touches the old list.
    const std::string before = contents(path("old/JOB.prj"));
    CTamrinPjo doc(store, settings, nullptr, host);
    ASSERT_TRUE(doc.onOpenDocument(path("old/JOB.prj"))) << (capture.notifier.shown.empty() ? "" : lastMessage());
    EXPECT_TRUE(doc.isModified());
    host.savePaths.push_back(path("job.spp"));
    // A plain save asks for a path here, because an imported project has no file in the new format
    // yet.
    doc.onFileSave();
    ASSERT_EQ(host.proposed.size(), 1u);
    // The proposed name must not end in the old extension, or accepting it would overwrite the
    // list that was imported.
    EXPECT_EQ(host.proposed[0].find(".prj"), std::string::npos);
    EXPECT_EQ(doc.pathName(), path("job.spp"));
    ASSERT_NE(doc.slot, 0);
    EXPECT_EQ(store.sectionsInUse(doc.slot), 1);
    EXPECT_EQ(contents(path("old/JOB.prj")), before);
    EXPECT_TRUE(doc.legacyTemplate());
}

TEST_F(ProjectDoc, NoThenAbortKeepsASavedProjectOpen)
{
    // An Untitled project's No drops it at once: there is nothing to ask twice about.
    {
        auto doc = document();
        ASSERT_TRUE(doc->onNewDocument());
        add(doc->slot, "092000", text("a"));
        // One answer is queued because one question is expected; the count below confirms it.
        capture.notifier.answers = {Answer::No};
        EXPECT_TRUE(doc->closeDocument());
        ASSERT_EQ(capture.notifier.shown.size(), 1u);
        EXPECT_EQ(capture.notifier.shown[0].buttons, Buttons::YesNoCancel);
        EXPECT_EQ(doc->slot, 0);
        capture.notifier.shown.clear();
    }
    const std::string file = savedProject("kept.spp");
    auto doc = document();
    ASSERT_TRUE(doc->onOpenDocument(file));
    PFileViewers model(store, settings, nullptr);
    model.setSlot(doc->slot);
    // This addition is the unsaved change that makes closing ask. The refresh then puts the
    // section into the list before the document gets it.
    const codenum code = add(doc->slot, "092000", text("a"));
    model.refreshViews(false, 0);
    doc->setModel(&model);
    // The first answer goes to the question about saving, the second to the one that follows a No.
    // Abort takes the close back, so the document keeps its slot.
    capture.notifier.answers = {Answer::No, Answer::Abort};
    EXPECT_FALSE(doc->closeDocument());
    EXPECT_TRUE(store.isSlotInUse(doc->slot));
    ASSERT_EQ(capture.notifier.shown.size(), 2u);
    EXPECT_EQ(capture.notifier.shown[1].buttons, Buttons::AbortRetryIgnore);
    EXPECT_NE(std::find(host.closedEditors.begin(), host.closedEditors.end(), code), host.closedEditors.end())
        << "editors close before the prompt";
    // Ignore closes without saving.
    capture.notifier.answers = {Answer::No, Answer::Ignore};
    // The same document is closed again, which shows that the aborted attempt left it usable.
    EXPECT_TRUE(doc->closeDocument());
    EXPECT_EQ(doc->slot, 0);
}

TEST_F(ProjectDoc, UntrackedProjectClosesUnasked)
{
    auto doc = document();
    ASSERT_TRUE(doc->onNewDocument());
    add(doc->slot, "092000", text("a"));
    // With tracking off, the added section does not count as unsaved work, so no question comes up
    // and the slot is simply freed.
    doc->trackChanges = 0;
    EXPECT_TRUE(doc->closeDocument());
    EXPECT_TRUE(capture.notifier.shown.empty());
    EXPECT_EQ(store.firstFreeSlot(), 1);
}

TEST_F(ProjectDoc, ADocumentWithoutASlotNeverReachesTheStore)
{
    // Neither opened nor created, so its slot is 0. It is marked as modified to show that this
    // flag alone does not lead to a save.
    auto doc = document();
    doc->setModified(true);
    EXPECT_FALSE(doc->saveEnabled());
    doc->onFileSave();
    doc->onFileSaveAs();
    // A path is given directly here, so the refusal cannot be due to a cancelled dialog as it
    // could be in the call before.
    EXPECT_FALSE(doc->onSaveDocument(path("x.spp")));
    capture.notifier.answers = {Answer::No};
    EXPECT_TRUE(doc->closeDocument());
    EXPECT_FALSE(std::filesystem::exists(path("x.spp")));
}

} // namespace
} // namespace tamrin
