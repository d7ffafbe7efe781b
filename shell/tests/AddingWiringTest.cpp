// The commands that add sections, as the running program offers them: their
// enabling on the main window, Add Sections and New Section through their
// dialogs into the active project, and the menu entries the external-section
// command takes out of its menu.
#include "ShellTestSupport.h"

#include "platform/CommandIds.h"
#include "projectview/adding/SectionEntryIds.h"
#include "projectview/documents/CTamrinPrj.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/ui/AddNewSectionDialog.h"
#include "projectview/ui/AddSectionsDialog.h"
#include "projectview/ui/CChildPFrm.h"
#include "projectview/ui/CTamrinPView.h"
#include "platform/FixedField.h"
#include "shell/frame/CMainFrame.h"
#include "shell/frame/ProjectChildWindow.h"
#include "store/settings/SYSIO.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

namespace tamrin::testing {
namespace {

// Starts the whole program on a project in a temporary folder for each test. The window pointer is
// taken once in SetUp and not owned, and sections() reads through it, so a test that closes the
// window must not call sections() afterwards.
class AddingWiring : public AppFixture {
protected:
    void SetUp() override
    {
        file = folder.path() + "/adding.spp";
        // The project has to be on disk before the program starts, since it is passed as a
        // start-up file.
        writeProject(file, {2});
        app = std::make_unique<CTamrinApp>(options({file}));
        ASSERT_TRUE(app->initInstance());
        window = app->frame()->activeProjectWindow();
        ASSERT_TRUE(window);
    }
    // Ends the program while the rest of the fixture still exists. The reset does no harm if SetUp
    // stopped before creating it.
    void TearDown() override { app.reset(); }

    bool enabled(int id)
    {
        // The action holds the state of the last update, so the commands are updated first to
        // match the window that is active now.
        app->frame()->updateCommands();
        return app->frame()->action(id)->isEnabled();
    }
    int sections() const { return app->store()->sectionsInUse(window->document().slot); }
    // Runs the command; the modal dialog it opens is handled by fill.
    template <class Dialog>
    bool runWithDialog(int id, std::function<void(Dialog&)> fill)
    {
        // False means that no such dialog came up. The fill function has to accept or reject the
        // dialog, because runCommand() does not return while it is open.
        return withModalDialog<Dialog>([&] { app->frame()->runCommand(id); }, fill);
    }

    std::string file;
    std::unique_ptr<CTamrinApp> app;
    ProjectChildWindow* window = nullptr;
};

TEST_F(AddingWiring, EnabledByTheActiveWindow)
{
    for (int id : {cmdid::AddSections, cmdid::ImportDocuments, cmdid::NewSection, cmdid::AddExternalSections})
        EXPECT_TRUE(enabled(id)) << id;
    window->close();
    // Lets events queued by the close run before the active window is asked for.
    QApplication::processEvents();
    // Stops the test here if a project window is still active, since the checks below would then
    // prove nothing.
    ASSERT_EQ(app->frame()->activeProjectWindow(), nullptr);
    EXPECT_TRUE(enabled(cmdid::AddSections)) << "no child window: the main frame itself is active";
    EXPECT_FALSE(enabled(cmdid::ImportDocuments));
    EXPECT_FALSE(enabled(cmdid::NewSection));
}

TEST_F(AddingWiring, AddSectionsAddsTheChosenFilesAndListsStructuredOnes)
{
    const std::string source = std::string(TAMRIN_SOURCE_DIR) + "/store/tests/data/";
    const std::string masters = folder.path() + "/masters";
    // A folder of its own makes the remembered path checked at the end clearly the one chosen in
    // this dialog.
    std::filesystem::create_directory(masters);
    for (const char* f : {"header_section.sgm", "header_type1_en.mas"})
        std::filesystem::copy_file(source + f, masters + "/" + f);
    auto& structured = *window->frame().findChild<QCheckBox*>(QString::number(CChildPFrm::kStructuredBox));
    // Both the box and the list setting are turned off first, so that the tick found later must
    // come from the command.
    structured.setChecked(false);
    window->frame().applyListSetting(CChildPFrm::kShowStructured, 0);
    const int before = sections();

    EXPECT_TRUE(runWithDialog<AddSectionsDialog>(cmdid::AddSections, [&](AddSectionsDialog& d) {
        d.setDirectory(QString::fromStdString(masters));
        d.selectNameFilter(addSectionsFilters()[2]);
        d.showPreview(QString::fromStdString(masters + "/header_section.sgm"));
        // Several files are named as quoted names separated by a space, relative to the directory
        // set above.
        d.selectFile("\"header_section.sgm\" \"header_type1_en.mas\"");
        // QFileDialog makes accept() protected, so it is called through QDialog, where it is
        // public. The call is virtual and still reaches the file dialog's own version.
        static_cast<QDialog&>(d).accept();
    }));
    EXPECT_EQ(sections(), before + 2);
    EXPECT_TRUE(structured.isChecked()) << "the structured section is listed";
    EXPECT_EQ(capture.status.texts.back(), "2 section(s) added to the project.");
    // The folder is remembered with a trailing slash, although it was set without one.
    EXPECT_STREQ(app->settings()->settings.AddFilePath, (masters + "/").c_str());
}

TEST_F(AddingWiring, NewSectionNeedsItsTemplateBesideTheProgram)
{
    const int before = sections();
    const std::string programFolder = folder.path() + "/program/";
    std::filesystem::create_directory(programFolder);
    // Points the program at an empty folder, so that a template elsewhere on the machine cannot be
    // found by chance. The trailing slash matters because the file name is appended directly
    // below.
    copyToField(app->settings()->folders.programFolder, programFolder);
    // Without the template the command does nothing.
    EXPECT_FALSE(runWithDialog<AddNewSectionDialog>(cmdid::NewSection, [](AddNewSectionDialog& d) { d.reject(); }));
    EXPECT_EQ(sections(), before);

    std::filesystem::copy_file(std::string(TAMRIN_SOURCE_DIR) + "/data/NewSectn.sgm", programFolder + "NewSectn.sgm");
    // The same running program now finds the template, so its absence in the first attempt was not
    // remembered.
    EXPECT_TRUE(runWithDialog<AddNewSectionDialog>(cmdid::NewSection, [](AddNewSectionDialog& d) {
        d.edit(entryctl::Number)->setText("092900");
        d.edit(entryctl::Title)->setText("Gypsum Board");
        d.accept();
    }));
    EXPECT_EQ(sections(), before + 1);
}

TEST_F(AddingWiring, AddExternalSectionsTakesLinkAndRefreshOutOfItsMenuButF5StillRefreshes)
{
    app->frame()->updateCommands();
    QAction* add = app->frame()->action(cmdid::AddExternalSections);
    QMenu* menu = nullptr;
    // An action is associated with the widgets it was added to, which can include the main window,
    // so the cast picks out the menu.
    for (QObject* o : add->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o))
            menu = m;
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->actions().contains(app->frame()->action(cmdid::LinkToProject)));
    EXPECT_FALSE(menu->actions().contains(app->frame()->action(cmdid::RefreshList)));
    EXPECT_TRUE(add->isEnabled());
    // Refresh List keeps its key on the main window.
    EXPECT_TRUE(app->frame()->actions().contains(app->frame()->action(cmdid::RefreshList)));
    // A shortcut works only through a widget that holds its action, so this key depends on the
    // main window still having the action after the menu has lost it.
    EXPECT_EQ(app->frame()->action(cmdid::RefreshList)->shortcut(), QKeySequence("F5"));
}

} // namespace
} // namespace tamrin::testing
