// The dialogs of adding sections offscreen, driven through their widgets;
// each saves a picture of itself in the build folder.
#include "platform/CommandIds.h"
#include "platform/FixedField.h"
#include "projectview/adding/SectionAdding.h"
#include "projectview/adding/SectionEntryIds.h"
#include "projectview/ui/AddExternalSectionDialog.h"
#include "projectview/ui/AddLinkToProjectDialog.h"
#include "projectview/ui/AddNewSectionDialog.h"
#include "projectview/ui/AddSectionsCommands.h"
#include "projectview/ui/AddSectionsDialog.h"
#include "projectview/ui/EditExternalSectionDialog.h"
#include "projectview/ui/EntryFilePrompts.h"
#include "projectview/ui/SectionEntryDialogsUi.h"
#include "store/import/DocumentConverter.h"
#include "store/settings/SYSIO.h"
#include "store/testing/RecordingViewRefresher.h"
#include "store/tests/StoreFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

namespace tamrin {
namespace {

// QApplication keeps references to argc and argv, so these are static and outlive the call. The
// application is created on the first call and never deleted, and later calls return the same one.
QApplication& app()
{
    static int argc = 1;
    static char name[] = "add_section_dialogs_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// Answers the dialogs' file prompts from a queue filled by the test. The three single-name prompts
// each take the front answer whatever kind of file is asked for, or give nullopt when the queue is
// empty, while promptFileNames takes all that is left and empties the queue.
class QueuedPrompts final : public EntryFilePrompts {
public:
    std::deque<std::string> answers;
    std::optional<std::string> promptTextFileName(const std::string&) override { return next(); }
    std::optional<std::string> promptAnyFileName(const std::string&) override { return next(); }
    std::optional<std::string> promptProjectFileName(const std::string&) override { return next(); }
    std::vector<std::string> promptFileNames(const std::string&) override
    {
        std::vector<std::string> all(answers.begin(), answers.end());
        answers.clear();
        return all;
    }

private:
    std::optional<std::string> next()
    {
        if (answers.empty())
            return std::nullopt;
        std::string a = answers.front();
        answers.pop_front();
        return a;
    }
};

// The section entry dialogs are worked through type and click by control id, where id 1 is OK, and
// the tests then check both the widgets and the spec the dialog fills. SetUp makes the application
// first, because no QWidget can exist without it.
class AddSectionDialogs : public testing::StoreFixture {
protected:
    void SetUp() override { app(); }

    // Shows the dialog, lets it lay itself out and saves its picture.
    void snapshot(QWidget& w, const char* name)
    {
        w.show();
        QApplication::processEvents();
        const QString file = QString("%1/%2.png").arg(QCoreApplication::applicationDirPath(), name);
        // ASSERT_TRUE returns from snapshot only; the test is marked failed but goes on with its
        // next line.
        ASSERT_TRUE(w.grab().save(file)) << file.toStdString();
    }
    void type(SectionEntryDialogBase& d, int id, const char* text)
    {
        // keyClicks adds to what the edit holds, so it is cleared first and a second type on the
        // same field replaces the first. Sending keys lets the edit handle them as typed input.
        d.edit(id)->clear();
        QTest::keyClicks(d.edit(id), text);
    }
    void click(SectionEntryDialogBase& d, int id) { QTest::mouseClick(d.button(id), Qt::LeftButton); }
    std::string write(const std::string& name, const std::string& bytes)
    {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the path is handed to a dialog.
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }

    QueuedPrompts prompts;
};

TEST_F(AddSectionDialogs, NewSection)
{
    ExternalSectionSpec spec;
    spec.init();
    AddNewSectionDialog d(spec);
    type(d, entryctl::Number, "99");
    type(d, entryctl::Title, "Gypsum Board");
    type(d, entryctl::HeaderDate, "2026/12/17 and more text");
    snapshot(d, "add_section_new");
    click(d, 1); // OK: the refused number warns and OK goes on
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The refused number still reaches the spec as typed, with numberInvalid telling that it
    // failed the check.
    EXPECT_EQ(spec.number, "99");
    EXPECT_EQ(spec.numberInvalid, 1);
    EXPECT_EQ(spec.title, "Gypsum Board");
    // The spec holds 15 characters of the date: the ten of 2026/12/17 and the five of " and ", so
    // "more text" is dropped.
    EXPECT_EQ(spec.headerDate, "2026/12/17 and ");
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
}

// One dialog is taken through two refusals before it is accepted, so the order of the steps
// matters: each refused OK leaves it open, and the following steps go on from the state it is in.
TEST_F(AddSectionDialogs, AddExternalSectionEnablingAndOk)
{
    ExternalSectionSpec spec;
    spec.init();
    AddExternalSectionDialog d(spec, &prompts);
    EXPECT_TRUE(d.control(entryctl::UseListFile)->isEnabled());
    EXPECT_FALSE(d.control(entryctl::ChooseOutsideFile)->isEnabled());
    click(d, entryctl::UseListFile); // a list file: only its controls
    EXPECT_TRUE(d.control(entryctl::ListFile)->isEnabled());
    EXPECT_FALSE(d.control(entryctl::Number)->isEnabled());
    // A missing list file keeps the dialog open.
    type(d, entryctl::ListFile, "/nowhere/list.txt");
    click(d, 1);
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_NE(capture.notifier.shown.back().text.find("does not exist"), std::string::npos);
    click(d, entryctl::UseListFile);

    click(d, entryctl::KindWithFile); // with a file
    EXPECT_FALSE(d.control(entryctl::UseListFile)->isEnabled());
    EXPECT_TRUE(d.control(entryctl::ChooseOutsideFile)->isEnabled());
    EXPECT_FALSE(d.control(entryctl::RelativeFolder)->isEnabled());
    click(d, entryctl::RelativePath);
    EXPECT_TRUE(d.control(entryctl::RelativeFolder)->isEnabled());
    const std::string pdf = write("paint.pdf", "%PDF-1.4 something\n");
    prompts.answers = {pdf};
    click(d, entryctl::ChooseOutsideFile);
    EXPECT_EQ(d.text(entryctl::OutsideFile), pdf);
    type(d, entryctl::Number, "099123");
    type(d, entryctl::Title, "Painting");
    type(d, entryctl::Pages, "12");
    type(d, entryctl::RelativeFolder, "../outside");
    snapshot(d, "add_section_external");
    // Earlier notices are dropped, including the one about the list file, so whatever is found
    // after OK was raised by this OK.
    capture.notifier.shown.clear();
    click(d, 1);
    EXPECT_NE(d.result(), QDialog::Accepted) << "a path leaving the project's folder is refused";
    ASSERT_FALSE(capture.notifier.shown.empty());
    EXPECT_NE(capture.notifier.shown.back().text.find("stay inside"), std::string::npos);
    // The folder alone is typed; OK joins the chosen file's name to it, giving docs/paint.pdf both
    // in the spec and in the field itself.
    type(d, entryctl::RelativeFolder, "docs");
    click(d, 1);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(spec.kind, 2);
    EXPECT_EQ(spec.externalFile, pdf);
    EXPECT_EQ(spec.pathKind, 2);
    EXPECT_EQ(spec.relativePath, "docs/paint.pdf");
    EXPECT_EQ(spec.pages, 12);
    EXPECT_EQ(d.text(entryctl::RelativeFolder), "docs/paint.pdf");

    // Reading the file's header: page count off, first role and full path, file chosen again.
    ExternalSectionSpec again;
    again.init();
    // A second dialog is needed because the first is already accepted. The relative path is chosen
    // before the header is read, so the FullPath check below shows that reading it changes the
    // choice.
    AddExternalSectionDialog h(again, &prompts);
    click(h, entryctl::KindWithFile);
    click(h, entryctl::RelativePath);
    click(h, entryctl::ReadFileHeader);
    EXPECT_FALSE(h.checked(entryctl::CountPages));
    EXPECT_TRUE(h.checked(entryctl::RoleExport));
    EXPECT_TRUE(h.checked(entryctl::FullPath));
    EXPECT_FALSE(h.control(entryctl::RoleExport)->isEnabled());
    EXPECT_EQ(h.text(entryctl::OutsideFile), "");
}

TEST_F(AddSectionDialogs, EditExternalSection)
{
    ExternalSectionSpec spec;
    spec.init();
    // Kind 2 with path kind 2 is what the add dialog stores for a section with a file on a
    // relative path, so this dialog opens on such a section.
    spec.kind = 2;
    spec.number = "05120";
    spec.title = "Structural Steel";
    spec.pathKind = 2;
    spec.relativePath = "docs/old.pdf";
    spec.fileRole = 1;
    EditExternalSectionDialog d(spec, false, &prompts);
    EXPECT_TRUE(d.control(entryctl::ChooseNewFile)->isEnabled());
    EXPECT_FALSE(d.control(entryctl::FullPath)->isEnabled());
    EXPECT_TRUE(d.control(entryctl::FileOption1)->isEnabled());
    click(d, entryctl::RoleReference); // reference only: no options, no new file
    EXPECT_FALSE(d.control(entryctl::FileOption1)->isEnabled());
    EXPECT_FALSE(d.control(entryctl::ChooseNewFile)->isEnabled());
    click(d, entryctl::RoleExport);
    const std::string chosen = write("new.pdf", "%PDF-1.4 newer\n");
    prompts.answers = {chosen};
    click(d, entryctl::ChooseNewFile);
    // The new name takes the old one's place in the same folder: docs/old.pdf with new.pdf chosen
    // becomes docs/new.pdf.
    EXPECT_EQ(d.text(entryctl::OutsideFile), "docs/new.pdf");
    type(d, entryctl::Pages, "300");
    snapshot(d, "add_section_edit");
    click(d, 1);
    EXPECT_NE(d.result(), QDialog::Accepted) << "page count above 255";
    type(d, entryctl::Pages, "7");
    click(d, 1);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(spec.editResult, 2);
    EXPECT_EQ(spec.newFile, chosen);
    EXPECT_EQ(spec.relativePath, "docs/new.pdf");
    EXPECT_EQ(spec.pages, 7);
}

TEST_F(AddSectionDialogs, LinkToProject)
{
    // The project to be linked is made for real in a subfolder, given one section and a name, and
    // closed, so the dialog has a file from which to take the title.
    std::filesystem::create_directory(path("sub"));
    int other = 0;
    ASSERT_EQ(store.createProject(3, other, 0, 1, false, path("sub/tower.spp"), true), err::Ok);
    std::uint16_t code = 0x8000;
    ASSERT_EQ(store.addSectionBuffer(other, entry("011000", "x"), "a.mas", code, text("x"), false, nullptr, 0),
              err::Ok);
    copyToField(store.slot(other).header->name, "Tower B");
    // The name is written straight into the header in memory; headerChanged marks it as changed so
    // that closing the project saves it, and the title check below depends on that.
    store.slot(other).headerChanged = 1;
    ASSERT_EQ(store.closeProject(other), err::Ok);

    ProjectLinkSpec spec;
    spec.init();
    AddLinkToProjectDialog d(spec, store, path("job.spp"), &prompts);
    EXPECT_FALSE(d.control(entryctl::LinkRelativeFolder)->isEnabled());
    prompts.answers = {path("sub/tower.spp")};
    click(d, entryctl::LinkChooseFile);
    EXPECT_EQ(d.text(entryctl::LinkTitle), "Tower B");
    click(d, entryctl::LinkRelativePath);
    EXPECT_TRUE(d.control(entryctl::LinkRelativeFolder)->isEnabled());
    // With the relative path chosen, ../tower.spp would climb out of the folder, so OK is refused.
    type(d, entryctl::LinkRelativeFolder, "../tower.spp");
    snapshot(d, "add_section_link");
    click(d, 1);
    EXPECT_NE(d.result(), QDialog::Accepted);
    click(d, entryctl::LinkFullPath); // full path: the relative field is not needed
    click(d, 1);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(spec.kind, 1);
    EXPECT_EQ(spec.title, "Tower B");
    EXPECT_EQ(spec.projectFile, path("sub/tower.spp"));
    EXPECT_EQ(spec.pathKind, 1);
}

TEST_F(AddSectionDialogs, AddSectionsPreviewAndCount)
{
    int s = 0;
    ASSERT_EQ(store.createProject(3, s, 0, 1, false, path("job.spp"), true), err::Ok);
    const std::string source = std::string(TAMRIN_SOURCE_DIR) + "/store/tests/data/";
    std::filesystem::create_directory(path("masters"));
    for (const char* f : {"header_section.sgm", "header_type1_en.mas", "header_type2_en.mas"})
        std::filesystem::copy_file(source + f, path("masters/") + f);
    SYSIO settings;
    copyToField(settings.settings.AddFilePath, path("masters/"));
    AddSectionsDialog d(store, s, settings, 2);
    EXPECT_EQ(d.filterIndex(), 2);
    d.resize(760, 520);
    // The order matters: the first preview after a folder change is passed over, so the .mas file
    // is shown first and the .sgm file is the one that fills the label.
    d.showFolder(QString::fromStdString(path("masters")));
    d.showPreview(QString::fromStdString(path("masters/header_type1_en.mas")));
    EXPECT_TRUE(d.preview()->text().startsWith("Folder:")) << "the selection after a folder change shows nothing new";
    d.showPreview(QString::fromStdString(path("masters/header_section.sgm")));
    EXPECT_EQ(d.preview()->text(),
              QString::fromUtf8("03 30 00\t\t\t\t\t\t2009-06-30\nE:Cast-in-Place Concrete\nF:Béton coulé en place"));
    EXPECT_TRUE(d.structuredSeen());
    // The list is counted from 0 and the dialog's filter index from 1, so entry [2] comes back as
    // 3 in filterIndex.
    d.selectNameFilter(addSectionsFilters()[2]);
    d.selectFile("\"header_section.sgm\" \"header_type1_en.mas\" \"header_type2_en.mas\"");
    snapshot(d, "add_section_files");

    fakes::RecordingViewRefresher views;
    SectionAdding adding(store, s, nullptr, &views);
    int filterIndex = 0;
    // Besides adding the files, this writes the chosen filter to filterIndex and the folder, with
    // its closing slash, to the settings.
    const AddSectionsResult r = finishAddSections(d, adding, settings, filterIndex, &views);
    EXPECT_EQ(r.added, 3);
    EXPECT_TRUE(r.structuredSeen);
    EXPECT_EQ(filterIndex, 3);
    EXPECT_EQ(capture.status.texts.back(), "3 section(s) added to the project.");
    EXPECT_STREQ(settings.settings.AddFilePath, (path("masters") + "/").c_str());
}

TEST_F(AddSectionDialogs, CommandRulesAndImportFolder)
{
    EXPECT_TRUE(addSectionsEnabled(false, false)); // the main frame itself is active
    EXPECT_TRUE(addSectionsEnabled(true, true));
    // Of the three cases tried, only true with false disables the command.
    EXPECT_FALSE(addSectionsEnabled(true, false));
    EXPECT_TRUE(importDocumentsEnabled(true));
    EXPECT_FALSE(importDocumentsEnabled(false));

    int s = 0;
    ASSERT_EQ(store.createProject(3, s, 0, 1, false, path("job.spp"), true), err::Ok);
    std::filesystem::create_directory(path("docs"));
    const std::string doc = path("docs/s09910.txt");
    std::ofstream(doc, std::ios::binary) << "PART 1 - GENERAL\r\n1.1 SUMMARY\r\n.1 Section includes paint.\r\n";
    SYSIO settings;
    SectionAdding adding(store, s);
    const AddSectionsResult r =
        finishImportDocuments({QString::fromStdString(doc)}, adding, settings, DocumentConverter(""), nullptr);
    EXPECT_EQ(r.added, 1);
    // The folder of the imported document is remembered in its own setting, apart from the
    // AddFilePath that adding sections uses.
    EXPECT_STREQ(settings.settings.AddMSWordFilePath, (path("docs") + "/").c_str());
}

TEST_F(AddSectionDialogs, TheAddExternalMenuHidesLinkAndRefreshByTheirIds)
{
    QMenu menu;
    for (const int id : {cmdid::AddExternalSections, cmdid::RefreshList, 12345, cmdid::LinkToProject}) {
        // The id travels in the action's data, which is how the entries are told apart without
        // their text and how the result is read back below.
        QAction* a = menu.addAction(QString::number(id));
        a->setData(id);
    }
    updateAddExternalSectionsMenu(menu);
    updateAddExternalSectionsMenu(menu); // each time it runs, nothing else goes
    std::vector<int> visible;
    for (QAction* a : menu.actions())
        if (a->isVisible())
            visible.push_back(a->data().toInt());
    // 12345 is in the menu to prove that an id the update does not look for stays visible and in
    // its place.
    EXPECT_EQ(visible, (std::vector<int>{cmdid::AddExternalSections, 12345}));
}

} // namespace
} // namespace tamrin
