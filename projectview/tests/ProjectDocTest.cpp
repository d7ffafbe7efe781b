// Project documents over the store, with the message boxes captured and the
// file dialog faked.
#include "projectview/documents/CTamrinPjo.h"
#include "projectview/documents/CTamrinPrj.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/documents/ProjectDocumentHost.h"
#include "store/settings/SYSIO.h"
#include "store/tests/StoreFixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>

namespace tamrin {
namespace {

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
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((number >> (8 * i)) & 0xFF);
    for (const std::string& t : {file, title, std::string("C:\\SPECS\\")}) {
        std::string field(256, '\0');
        field[0] = static_cast<char>(t.size());
        field.replace(1, t.size(), t);
        s += field;
    }
    s += '\x01';
    s += std::string(14, '\x7F');
    s += std::string("\x00\x70\x17\x21", 4); // time and date words
    return s;
}

class ProjectDoc : public testing::StoreFixture {
protected:
    std::unique_ptr<CTamrinPrj> document() { return std::make_unique<CTamrinPrj>(store, settings, nullptr, host); }

    // A saved project file with two sections.
    std::string savedProject(const std::string& name)
    {
        int s = 0;
        EXPECT_EQ(store.createProject(3, s, 0, 1, false, path(name), true), err::Ok);
        add(s, "092000", text("a"));
        add(s, "093000", text("b"));
        EXPECT_EQ(store.closeProject(s), err::Ok);
        return path(name);
    }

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
        std::fstream f(newer, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4);
        f.put('\x03');
    }
    auto newer = document();
    EXPECT_FALSE(newer->onOpenDocument(path("newer.spp")));
    EXPECT_EQ(lastMessage(), "ERROR:\tUnable to open this project file as it was created in a newer version of "
                             "Quillon.\n\tPlease upgrade your version of Quillon and try again.");
    EXPECT_EQ(store.firstFreeSlot(), 1);

    auto first = document();
    ASSERT_TRUE(first->onOpenDocument(file));
    auto second = document(); // another writer holds the file
    ASSERT_TRUE(second->onOpenDocument(file));
    EXPECT_EQ(lastMessage(), "Rix-3 Project: Project file is on a read-only drive; edits will be discarded.");
    EXPECT_NE(second->slot, 0);
    EXPECT_EQ(second->lastError, err::Ok);
    second->onFileSave();
    EXPECT_EQ(lastMessage(), "Project is read-only; no changes were saved.\nSaveAs to a new project to make changes.");
    EXPECT_TRUE(second->closeDocument());
    EXPECT_TRUE(first->closeDocument());

    auto missing = document();
    EXPECT_FALSE(missing->onOpenDocument(path("none.spp")));
    EXPECT_EQ(lastMessage().rfind("Rix-3 Project: Unable to initialise an old project; error=-", 0), 0u);
    EXPECT_EQ(lastMessage().back(), '.');
}

TEST_F(ProjectDoc, SectionDataErrorsOpenWithAWarning)
{
    int s = 0;
    const std::string file = path("damaged.spp");
    ASSERT_EQ(store.createProject(0, s, 0, 0, false, file, true), err::Ok);
    for (int i = 0; i < 70; ++i)
        add(s, "01" + std::to_string(1000 + i), text("s" + std::to_string(i)));
    const std::uint64_t secondGroup = store.slot(s).sections->offset(2);
    ASSERT_EQ(store.closeProject(s), err::Ok);
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(secondGroup + GroupBlock::kCountOffset));
        f.put(65);
    }
    auto doc = document();
    EXPECT_TRUE(doc->onOpenDocument(file));
    EXPECT_EQ(doc->lastError, err::SectionDataErrors);
    EXPECT_EQ(lastMessage(), "Rix-3 Project: Errors were detected while reading section data; the latest edits "
                             "may be unavailable.");
}

TEST_F(ProjectDoc, NinthProjectIsRefused)
{
    const std::string file = savedProject("job.spp");
    const std::string list = path("OLD.prj");
    std::ofstream(list, std::ios::binary) << legacyList(9100, "0910.MAS", "Gypsum");
    std::vector<std::unique_ptr<CTamrinPrj>> open;
    for (int i = 0; i < 8; ++i) {
        open.push_back(document());
        ASSERT_TRUE(open.back()->onNewDocument());
    }
    auto ninth = document();
    EXPECT_FALSE(ninth->onNewDocument());
    EXPECT_EQ(lastMessage(), "ERROR: Too many projects open (maximum is 8).");
    EXPECT_FALSE(ninth->onOpenDocument(file));
    EXPECT_EQ(lastMessage(), "ERROR: Too many projects open (maximum is 8).");
    EXPECT_EQ(ninth->slot, 0);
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
    store.setSectionRetired(first, nullptr);
    ASSERT_TRUE(doc->onSaveDocument(link));
    EXPECT_EQ(doc->slot, slot) << "the same file is saved in place; undo history stays";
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
    ASSERT_EQ(store.discardProject(other), err::Ok);
    PFileViewers model(store, settings, nullptr);
    model.setSlot(doc->slot);
    model.refreshViews(false, 0);
    doc->setModel(&model);
    const int before = doc->slot;
    host.savePaths.push_back(path("copy.spp"));
    doc->onFileSaveAs();
    EXPECT_NE(doc->slot, 0);
    EXPECT_NE(doc->slot, before);
    EXPECT_EQ(model.slot(), doc->slot);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(codeSlot(model.codenumAt(0)), doc->slot);
    EXPECT_EQ(doc->pathName(), path("copy.spp"));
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
    EXPECT_EQ(doc->slot, slot);
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(doc->pathName(), file);
    EXPECT_EQ(lastMessage().rfind("Rix-3 Project: Unable to save the new project; error=-", 0), 0u);
}

TEST_F(ProjectDoc, LegacyImportIsModifiedAndSavesAsANewProject)
{
    std::filesystem::create_directories(path("old"));
    std::ofstream(path("old/JOB.prj"), std::ios::binary) << legacyList(9100, "0910.MAS", "Gypsum");
    std::ofstream(path("old/JOB.res"), std::ios::binary) << std::string("STR#\x05\x00\x02\x00\x00\x00xx", 12);
    std::ofstream(path("old/0910.MAS"), std::ios::binary) << "\x01Gypsum board\r\n";
    const std::string before = contents(path("old/JOB.prj"));
    CTamrinPjo doc(store, settings, nullptr, host);
    ASSERT_TRUE(doc.onOpenDocument(path("old/JOB.prj"))) << (capture.notifier.shown.empty() ? "" : lastMessage());
    EXPECT_TRUE(doc.isModified());
    host.savePaths.push_back(path("job.spp"));
    doc.onFileSave();
    ASSERT_EQ(host.proposed.size(), 1u);
    EXPECT_EQ(host.proposed[0].find(".prj"), std::string::npos);
    EXPECT_EQ(doc.pathName(), path("job.spp"));
    ASSERT_NE(doc.slot, 0);
    EXPECT_EQ(store.sectionsInUse(doc.slot), 1);
    EXPECT_EQ(contents(path("old/JOB.prj")), before);
    EXPECT_TRUE(doc.legacyTemplate());
}

TEST_F(ProjectDoc, NoThenAbortKeepsTheProjectOpen)
{
    auto doc = document();
    ASSERT_TRUE(doc->onNewDocument());
    PFileViewers model(store, settings, nullptr);
    model.setSlot(doc->slot);
    const codenum code = add(doc->slot, "092000", text("a"));
    model.refreshViews(false, 0);
    doc->setModel(&model);
    capture.notifier.answers = {Answer::No, Answer::Abort};
    EXPECT_FALSE(doc->closeDocument());
    EXPECT_TRUE(store.isSlotInUse(doc->slot));
    ASSERT_EQ(capture.notifier.shown.size(), 2u);
    EXPECT_EQ(capture.notifier.shown[1].buttons, Buttons::AbortRetryIgnore);
    EXPECT_EQ(host.closedEditors, std::vector<codenum>{code}) << "editors close before the prompt";
    // Ignore closes without saving.
    capture.notifier.answers = {Answer::No, Answer::Ignore};
    EXPECT_TRUE(doc->closeDocument());
    EXPECT_EQ(doc->slot, 0);
}

TEST_F(ProjectDoc, UntrackedProjectClosesUnasked)
{
    auto doc = document();
    ASSERT_TRUE(doc->onNewDocument());
    add(doc->slot, "092000", text("a"));
    doc->trackChanges = 0;
    EXPECT_TRUE(doc->closeDocument());
    EXPECT_TRUE(capture.notifier.shown.empty());
    EXPECT_EQ(store.firstFreeSlot(), 1);
}

TEST_F(ProjectDoc, ADocumentWithoutASlotNeverReachesTheStore)
{
    auto doc = document();
    doc->setModified(true);
    EXPECT_FALSE(doc->saveEnabled());
    doc->onFileSave();
    doc->onFileSaveAs();
    EXPECT_FALSE(doc->onSaveDocument(path("x.spp")));
    capture.notifier.answers = {Answer::No};
    EXPECT_TRUE(doc->closeDocument());
    EXPECT_FALSE(std::filesystem::exists(path("x.spp")));
}

} // namespace
} // namespace tamrin
