// The application's commands: their enabling rules as plain functions and on
// the running main window, File New at start-up with the recent list, linked
// projects, the Undo label, the file prompts and the demonstration project.
#include "ShellTestSupport.h"

#include "platform/CommandIds.h"
#include "platform/FixedField.h"
#include "platform/Profile.h"
#include "projectview/documents/CTamrinPrj.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/ui/CChildPFrm.h"
#include "projectview/ui/CTamrinPView.h"
#include "shell/frame/CMainFrame.h"
#include "shell/application/CommandRules.h"
#include "shell/frame/ProjectChildWindow.h"
#include "shell/application/RecentFiles.h"
#include "store/undo/CommandId.h"
#include "store/settings/SYSIO.h"
#include "store/file/SectionEntry.h"

#include <QAction>
#include <QCheckBox>
#include <QMdiArea>
#include <QTest>

#include <filesystem>

namespace tamrin::testing {
namespace {

namespace fs = std::filesystem;

// The rules take plain values, so the test needs no window and no project. Four window states
// carry the cases: none has no flag set, noView only the first, otherView the first two, and
// projectList all three.
TEST(CommandsRules, EnablingAsPlainFunctions)
{
    // The limit is eight projects in use: with seven a new one may still be made, with eight it
    // may not. The slot loops further down run from 1 to 8 for the same reason.
    EXPECT_TRUE(fileNewEnabled(7));
    EXPECT_FALSE(fileNewEnabled(8));
    const ActiveWindowState none{}, projectList{true, true, true}, otherView{true, true, false}, noView{true, false, false};
    // Project properties go off in just one of the four states, an active view that is not a
    // project list. With no window at all the command stays on, while New Section, checked next,
    // needs the project list itself.
    EXPECT_TRUE(projectPropertiesEnabled(none));
    EXPECT_TRUE(projectPropertiesEnabled(projectList));
    EXPECT_FALSE(projectPropertiesEnabled(otherView));
    EXPECT_TRUE(projectPropertiesEnabled(noView));
    EXPECT_TRUE(newSectionEnabled(projectList));
    EXPECT_FALSE(newSectionEnabled(otherView));
    EXPECT_FALSE(newSectionEnabled(none));
    // Either argument alone switches Clear Recent off. The second one stands for an empty list, so
    // only false, false leaves something to clear.
    EXPECT_FALSE(clearRecentEnabled(true, false));
    EXPECT_FALSE(clearRecentEnabled(false, true)) << "nothing to clear";
    EXPECT_TRUE(clearRecentEnabled(false, false));
    EXPECT_FALSE(helpContentsEnabled(""));
    for (int id : {cmdid::ProjectStatistics, cmdid::ProjectNotes, cmdid::ProjectArchive, cmdid::ProjectBackup,
                   cmdid::NewEditingWindow})
        EXPECT_TRUE(alwaysOff(id)) << id;
    EXPECT_FALSE(alwaysOff(cmdid::FileNew));

    // Undo: nothing changes without a child; off on another view; the
    // store's text, or "Nothing to Undo", on a menu item; a button keeps its text.
    EXPECT_FALSE(undoItemState(none, true, true, "Undo X", false).has_value());
    // The result is optional, and an empty one means the item is left as it is. The arrow is
    // therefore used only for states that do have a child window.
    EXPECT_FALSE(undoItemState(otherView, true, true, "Undo X", false)->enabled);
    // The second argument tells a menu item from a button, the third whether there is something to
    // undo, and the last picks Redo in place of Undo. Here the text handed in becomes the label
    // unchanged.
    const auto available = undoItemState(projectList, true, true, "Undo Renumbering", false);
    EXPECT_TRUE(available->enabled);
    EXPECT_EQ(available->label, "Undo Renumbering");
    // With nothing available the text argument is not used: the item is disabled and gets the
    // fixed wording, in its Redo form because the last argument is true.
    const auto nothing = undoItemState(projectList, true, false, "", true);
    EXPECT_FALSE(nothing->enabled);
    EXPECT_EQ(nothing->label, "Nothing to Redo");
    EXPECT_FALSE(undoItemState(projectList, false, true, "Undo X", false)->label.has_value());
}

class Commands : public AppFixture {
protected:
    // Builds the application with the given start parameters and runs its start-up, so a test can
    // pass a project file to have it open at once. The caller owns the result. Profile entries
    // that start-up reads must be written before this call.
    std::unique_ptr<CTamrinApp> start(std::vector<std::string> parameters = {})
    {
        auto app = std::make_unique<CTamrinApp>(options(std::move(parameters)));
        EXPECT_TRUE(app->initInstance());
        return app;
    }
    // Titles come in the order of the frame's window list. The tests read back() as the window
    // opened last and compare the whole list when start-up alone has run.
    static std::vector<std::string> openTitles(CTamrinApp& app)
    {
        std::vector<std::string> titles;
        for (ProjectChildWindow* w : app.frame()->projectWindows())
            titles.push_back(w->document().title());
        return titles;
    }
};

// Each case gets its own application, which is destroyed at the end of the pass, so the next start
// reads the profile as the next case wrote it.
TEST_F(Commands, StartUpReopensOnlyTheFirstProjectEntry)
{
    const std::string existing = folder.path("A.spp");
    writeProject(existing);
    struct Case {
        std::vector<std::string> recent;
        std::vector<std::string> opened;
    };
    // The search settles on the first entry that looks like a project and does not go on to the
    // next if that one fails to open. In the second case A.spp exists but comes after missing.spp,
    // so start-up falls back to an untitled project.
    const Case cases[] = {
        {{folder.path("notes.txt"), existing}, {"A.spp"}},             // the first ".spp" entry
        {{folder.path("missing.spp"), existing}, {"Untitled"}},       // only that one is tried
        {{folder.path("LOWER.SPP.bak"), existing}, {"Untitled"}},     // ".SPP" anywhere in the text counts
    };
    for (const Case& c : cases) {
        // The profile numbers its entries from 1, so index 0 is written as File1. All cases have
        // two entries, so each one replaces both entries of the case before.
        for (std::size_t i = 0; i < c.recent.size(); ++i)
            profileEnv.user().writeString("Recent File List", "File" + std::to_string(i + 1), c.recent[i]);
        profileEnv.user().writeString("Settings", "OpenLastProject", "1");
        auto app = start();
        EXPECT_EQ(openTitles(*app), c.opened) << c.recent.front();
        // Once start-up is over the call refuses, although the setting is still on and the list
        // still has entries. That is what lets File New below make an empty project instead of
        // reopening one.
        EXPECT_FALSE(app->openLastProject()) << "only during start-up";
        // File New from the menu always makes a new project.
        app->frame()->runCommand(cmdid::FileNew);
        EXPECT_EQ(openTitles(*app).back(), "Untitled");
    }
}

TEST_F(Commands, EightProjectsInUseDisableNewAndOpen)
{
    auto app = start();
    app->frame()->updateCommands();
    EXPECT_TRUE(app->frame()->action(cmdid::FileNew)->isEnabled());
    EXPECT_TRUE(app->frame()->action(cmdid::FileOpen)->isEnabled());
    // firstFreeSlot gives 0 when no slot is left, which works as an end mark because slots count
    // from 1. The loop relies on every new project taking a slot.
    while (app->store()->firstFreeSlot() != 0)
        app->onNewProject();
    // The actions keep the state of the last update, so they must be refreshed after the slots are
    // filled and before they are read.
    app->frame()->updateCommands();
    for (int id : {cmdid::FileNew, cmdid::FileOpen, cmdid::NewEmptyProject, cmdid::OpenProjectFile})
        EXPECT_FALSE(app->frame()->action(id)->isEnabled()) << id;
}

TEST_F(Commands, CommandsNotBuiltStayOff)
{
    auto app = start();
    app->frame()->updateCommands();
    // These are checked with a new project open, so it is not the lack of a project window that
    // keeps them off.
    for (int id : {cmdid::ProjectStatistics, cmdid::NewEditingWindow, cmdid::RenumberSections})
        EXPECT_FALSE(app->frame()->action(id)->isEnabled()) << id;
    // The header window opens for the active project window.
    for (int id : {cmdid::EditOutsideFile, cmdid::FilePrintSetup, cmdid::AppAbout, cmdid::DivisionTitles, cmdid::ResetSystemPreferences,
                   cmdid::OpenDemoProject, cmdid::FileClose, cmdid::FileSaveAs, cmdid::HeaderWindow,
                   cmdid::NewHeaderWindow})
        EXPECT_TRUE(app->frame()->action(id)->isEnabled()) << id;
}

// A key pressed right after a click acts on the clicked row: the menu's
// actions, which hold the shortcuts, are brought up to date before the key is
// matched, not only when the idle update next runs.
TEST_F(Commands, AShortcutRightAfterAClickActsOnTheClickedRow)
{
    const std::string file = folder.path("keys.spp");
    writeProject(file);
    auto app = start({file});
    ProjectChildWindow* w = app->frame()->activeProjectWindow();
    ASSERT_NE(w, nullptr);
    app->frame()->show();
    app->frame()->activateWindow();
    // Qt matches shortcuts against the active window, so the key press would prove nothing before
    // the window system has made this one active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->frame()));
    CTamrinPView& view = w->frame().listView();
    PFileViewers& list = w->frame().listModel();
    int row = 0;
    // The list also has rows that stand for no section. The loop passes over them, and the
    // assertion after it catches a list with no section at all.
    while (row < list.rowCount() && isNoSection(list.codenumAt(row)))
        ++row;
    ASSERT_LT(row, list.rowCount());
    const codenum code = list.codenumAt(row);
    // A row may already be current after opening. Without clearing it, Delete could be enabled
    // from the start and the test would pass without the click having any effect.
    list.clearCurrent();
    app->frame()->updateCommands();
    ASSERT_FALSE(app->frame()->action(cmdid::SectionRemove)->isEnabled()) << "no row is current yet";
    view.setFocus();
    // Mouse events go to the viewport, because visualRect gives its coordinates relative to the
    // viewport and not to the whole view.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(list.index(row, 1)).center());
    // No updateCommands call stands between the click and the key, on purpose: the refresh has to
    // come from the window's own handling.
    QTest::keyClick(&view, Qt::Key_Delete);
    // The section is looked up by the code saved before the click, since the row number may mean
    // something else once the list has changed.
    EXPECT_TRUE(app->store()->isRetired(code)) << "Del removed the clicked section";
}

// A store of the test's own first writes project A with five links and closes it. The application
// then opens A, and the test checks which projects came along and which links were tied to a slot.
TEST_F(Commands, LinkedProjectsOpenRelativeToTheirProject)
{
    fs::create_directories(folder.path("P"));
    fs::create_directories(folder.path("Q"));
    writeProject(folder.path("P/B.spp"));
    writeProject(folder.path("Q/C.spp"));
    const std::string a = folder.path("P/A.spp");
    {
        RixPIO store;
        ChkPoint chk(store);
        // The checkpoints are installed only for this block. The inner scope ends before the
        // application starts with a store and checkpoints of its own.
        ScopedAppSingleton<ChkPoint> installed(&chk);
        int slot = 0;
        ASSERT_EQ(store.createProject(3, slot, 0, 1, false, a, true), err::Ok);
        // Relative links stay inside the project's folder; a path outside it
        // opens only as an absolute link, the user's own choice.
        const struct {
            std::string stored;
            bool relative;
        } links[] = {{".\\B.spp", true},
                     {"..\\Q\\C.spp", true},
                     {"/etc/../" + folder.path("Q/C.spp"), true},
                     {folder.path("Q/C.spp"), false},
                     {".\\Missing.spp", true}};
        // All five sections get the same number and title, so only the stored path and the
        // relative flag tell them apart. The expected results at the end follow the order in which
        // they are added here.
        for (const auto& [link, relative] : links) {
            SectionEntry e;
            e.kind = SectionEntry::kLink;
            e.sourceType = 8;
            // This flag is what marks a link as relative. The third link starts with a slash and
            // leads to the same file as the fourth, yet it must not open because it carries the
            // flag.
            e.flags47 = relative ? SectionEntry::kKeepsDrive : 0;
            setShortNumber(e, "099000");
            setTitle(e, "Link");
            codenum code = kNoSection;
            ASSERT_EQ(store.addSection(slot, e, {}, code, false, link, nullptr, 0), err::Ok);
        }
        ASSERT_EQ(store.closeProject(slot), err::Ok);
    }
    auto app = start({a});
    std::vector<std::string> opened;
    // The paths are normalized before the comparison, so a form such as P/./B.spp counts as
    // P/B.spp.
    for (int s = 1; s <= 8; ++s)
        if (app->store()->isSlotInUse(s))
            opened.push_back(fs::path(app->store()->projectPath(s)).lexically_normal().string());
    // The order in which linked projects take their slots is not under test, so both lists are
    // compared in sorted order.
    std::sort(opened.begin(), opened.end());
    const std::vector<std::string> expected = {fs::path(folder.path("P/A.spp")).string(),
                                               fs::path(folder.path("P/B.spp")).string(),
                                               fs::path(folder.path("Q/C.spp")).string()};
    EXPECT_EQ(opened, expected) << "the missing link is skipped";
    // The two links that climb out of P name nothing; the absolute one opens C.
    int own = 0;
    // Slot 0 is never a real slot, so it can stand for not found. A's own slot is needed because
    // the links are asked for by the section codes of that project.
    for (int s = 1; s <= 8; ++s)
        if (app->store()->isSlotInUse(s) && app->store()->projectPath(s) == a)
            own = s;
    ASSERT_NE(own, 0);
    std::vector<bool> linked;
    // Items count from 1 within the project. The answers come out as B linked, two refused, C
    // linked through its absolute path, and the missing file not linked.
    for (int item = 1; item <= app->store()->sectionsInUse(own); ++item)
        linked.push_back(app->store()->linkedSlot(makeCodenum(own, 1, item)) != GroupRuntimeTable::kNoLinkedSlot);
    EXPECT_EQ(linked, (std::vector<bool>{true, false, false, true, false}));
}

TEST_F(Commands, UndoLabelFollowsTheActiveProject)
{
    auto app = start();
    QAction* undo = app->frame()->action(cmdid::EditUndo);
    app->frame()->updateCommands();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "Nothing to Undo");
    const int slot = app->frame()->activeProjectWindow()->document().slot;
    ChkPoint& chk = *app->checkpoints();
    // The order matters: begin the checkpoint, change the store, then commit with the position
    // that begin returned. A negative position means that the checkpoint could not be started.
    const int pos = chk.beginCheckpoint(slot, cmd::AddTmpSection, 1);
    ASSERT_GE(pos, 0);
    SectionEntry e;
    e.level = 4;
    setShortNumber(e, "099000");
    setTitle(e, "Added");
    codenum code = kNoSection;
    ASSERT_EQ(app->store()->addSectionBuffer(slot, e, "x.mas", code, "\x01text\r\n", false, nullptr, 0), err::Ok);
    ASSERT_TRUE(chk.commitCheckpoint(slot, pos, 1));
    app->frame()->updateCommands();
    std::string expected;
    // The expected label comes from the same checkpoints that the command asks, so the test checks
    // the path to the menu and not the wording.
    ASSERT_TRUE(chk.undoMenuText(slot, expected));
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text().toStdString(), expected);
    // Undoing it leaves nothing; a second Undo says so.
    app->frame()->runCommand(cmdid::EditUndo);
    // runCommand reaches the handler even when there is nothing left to undo, so the handler
    // itself has to report it.
    app->frame()->runCommand(cmdid::EditUndo);
    ASSERT_FALSE(capture.notifier.shown.empty());
    EXPECT_EQ(capture.notifier.shown.back().text, "SEVERE: Nothing to Undo");
}

TEST_F(Commands, FilePromptsAndOpeningThroughThem)
{
    auto app = start();
    prompts.multiple = {"/d/one.mas", "/d/two.mas", "/e/three.mas"};
    std::vector<std::string> names;
    ASSERT_TRUE(app->promptFileNames(names));
    EXPECT_EQ(names, (std::vector<std::string>{"/e/three.mas", "/d/two.mas", "/d/one.mas"})) << "reversed";
    EXPECT_NE(prompts.filters.back().find("*.mas"), std::string::npos);

    const std::string file = folder.path("Open Me.spp");
    writeProject(file);
    // One answer serves one prompt. The File Open at the end of the test finds none left, and that
    // stands for Cancel.
    prompts.answers = {file};
    app->frame()->runCommand(cmdid::FileOpen);
    EXPECT_EQ(openTitles(*app).back(), "Open Me.spp");
    EXPECT_EQ(std::string(app->settings()->settings.OpenProjectPath), folder.path("")) << "its folder is remembered";
    // Opening it again activates its window.
    app->openDocumentFile(file);
    // The two windows are the untitled project from start-up and the opened file. A third would
    // mean that the same file had been opened twice.
    EXPECT_EQ(app->frame()->projectWindows().size(), 2u);
    EXPECT_EQ(app->frame()->activeProjectWindow()->document().pathName(), file);
    // Cancel opens nothing.
    app->frame()->runCommand(cmdid::FileOpen);
    EXPECT_EQ(app->frame()->projectWindows().size(), 2u);
}

TEST_F(Commands, DemoProjectFoundThenCopied)
{
    auto app = start();
    SystemFolders& f = app->settings()->folders;
    copyToField(f.documentsFolder, folder.path("docs"));
    copyToField(f.programFilesFolder, folder.path("programs"));
    // The program folder is given with its closing slash, unlike the two folders above.
    copyToField(f.programFolder, folder.path("bin/"));
    std::string found;
    // None of the three folders holds the file yet, so the search has to fail before the test
    // starts to add copies.
    EXPECT_FALSE(app->locateDemoProject(found, "RixProDemo.spp"));

    const std::string shipped = folder.path("programs/Orvane/Quillon Professional/RixProDemo.spp");
    fs::create_directories(fs::path(shipped).parent_path());
    writeProject(shipped);
    // Finding the shipped file also copies it, and the path handed back is that of the copy. The
    // test never creates the docs folder, so the search must do that as well.
    ASSERT_TRUE(app->locateDemoProject(found, "RixProDemo.spp"));
    const std::string copied = folder.path("docs/Quillon Projects/RixProDemo.spp");
    EXPECT_EQ(found, copied);
    EXPECT_EQ(fs::file_size(copied), fs::file_size(shipped));
    // The copy in the documents folder is the one found from now on, and is never overwritten.
    std::ofstream(copied, std::ios::app) << "writer's own";
    ASSERT_TRUE(app->locateDemoProject(found, "RixProDemo.spp"));
    // The appended text makes the copy longer than its source. Had the second search copied the
    // file again, the two sizes would be equal.
    EXPECT_GT(fs::file_size(copied), fs::file_size(shipped));

    app->onOpenDemoProject();
    EXPECT_EQ(openTitles(*app).back(), "RixProDemo.spp");
    // Both files must go, since either one would be found and the place beside the program would
    // not be reached.
    fs::remove(copied);
    fs::remove(shipped);
    // The one beside the program is copied too: the writer never edits the shipped file.
    const std::string beside = folder.path("bin/RixProDemo.spp");
    fs::create_directories(folder.path("bin"));
    writeProject(beside);
    ASSERT_TRUE(app->locateDemoProject(found, "RixProDemo.spp"));
    EXPECT_EQ(found, copied);
    EXPECT_EQ(fs::file_size(copied), fs::file_size(beside));
    fs::remove(copied);
    fs::remove(beside);
    // With the copy and the file beside the program removed as well, no place is left, and the
    // command tells the user instead of opening anything.
    app->onOpenDemoProject();
    ASSERT_FALSE(capture.notifier.shown.empty());
    EXPECT_EQ(capture.notifier.shown.back().text, "Sorry, the demo project file is not available.");
}

TEST_F(Commands, NewSectionWithoutItsTemplateSaysWhichFileIsMissing)
{
    auto app = start();
    copyToField(app->settings()->folders.programFolder, folder.path("bin/"));
    ASSERT_NE(app->frame()->activeProjectWindow(), nullptr);
    app->frame()->runCommand(cmdid::NewSection);
    // Exactly one message: start-up gave none, and the command stops at the missing template
    // without a second complaint.
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_EQ(capture.notifier.shown[0].text, folder.path("bin/NewSectn.sgm") + " was not found.");
}

TEST_F(Commands, ProjectWindowsWriteThePanesAndSendTheirListSettings)
{
    auto app = start();
    ProjectChildWindow* w = app->frame()->activeProjectWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(app->frame()->paneText(3), " ") << "a project window blanks the caps-lock pane";
    w->frame().onListActivated();
    // The expected text is taken from the list's own setting, so the check holds whichever way
    // AutoSave is set at the start.
    EXPECT_EQ(app->frame()->paneText(2), w->frame().listModel().autoSaves() ? "AutoSave ON" : "AutoSave off");
    // A box of the list form goes to the main frame as message +210, which relays it out.
    auto* retired = w->frame().findChild<QCheckBox*>(QString::number(CChildPFrm::kRemovedBox));
    ASSERT_NE(retired, nullptr);
    // Ticking the box sets nothing on the list directly. The change goes up to the main frame and
    // back to the form, so the check below covers the whole round trip.
    retired->setChecked(true);
    EXPECT_TRUE(w->frame().listModel().showRetired());
}

TEST_F(Commands, SaveAsMovesTheWindowToTheNewFile)
{
    auto app = start();
    ProjectChildWindow* w = app->frame()->activeProjectWindow();
    ASSERT_NE(w, nullptr);
    const std::string target = folder.path("saved.spp");
    prompts.answers = {target};
    app->frame()->runCommand(cmdid::FileSaveAs);
    EXPECT_TRUE(fs::exists(target));
    EXPECT_EQ(w->windowTitle(), "saved.spp");
    EXPECT_EQ(app->frame()->windowTitle(), "Quillon Professional - saved.spp");
    // The newest file stands first in the recent list, which is where start-up looks first.
    EXPECT_EQ(RecentFiles(profileEnv.user()).read().front(), target);
    // Closing the window lets its project go.
    w->close();
    // Lets the work queued by the close run before the slots are looked at. The window pointer is
    // not used again after this.
    QApplication::processEvents();
    for (int s = 1; s <= 8; ++s)
        EXPECT_FALSE(app->store()->isSlotInUse(s)) << s;
}

TEST_F(Commands, ANewProjectClosedUntouchedLeavesNothingAndOneSavedOpensAgain)
{
    auto app = start();
    const std::size_t before = app->frame()->projectWindows().size();
    // New, closed at once: nothing was asked and no file stays behind.
    app->frame()->runCommand(cmdid::FileNew);
    ProjectChildWindow* w = app->frame()->activeProjectWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(app->frame()->projectWindows().size(), before + 1);
    // The path has to be read before the close, because afterwards the slot no longer belongs to
    // this project. A new project already has a file on disk, even before it is saved.
    const std::string temporary = app->store()->projectPath(w->document().slot);
    EXPECT_TRUE(fs::exists(temporary));
    w->close();
    QApplication::processEvents();
    EXPECT_EQ(app->frame()->projectWindows().size(), before);
    EXPECT_FALSE(fs::exists(temporary));
    // The text after the assertion is evaluated only when it fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(capture.notifier.shown.empty()) << capture.notifier.shown.front().text;

    // New, saved untouched, closed: it opens again.
    app->frame()->runCommand(cmdid::FileNew);
    w = app->frame()->activeProjectWindow();
    ASSERT_NE(w, nullptr);
    const std::string target = folder.path("kept.spp");
    prompts.answers = {target};
    app->frame()->runCommand(cmdid::FileSaveAs);
    ASSERT_TRUE(fs::exists(target));
    w->close();
    QApplication::processEvents();
    // The Save As prompt has used up the first answer, so the same path is supplied again for File
    // Open.
    prompts.answers = {target};
    app->frame()->runCommand(cmdid::FileOpen);
    ASSERT_EQ(openTitles(*app).back(), "kept.spp");
    EXPECT_TRUE(capture.notifier.shown.empty()) << capture.notifier.shown.front().text;
    const int slot = app->frame()->activeProjectWindow()->document().slot;
    // The saved project comes back as empty as it was made: no section was added by saving,
    // closing or opening it.
    EXPECT_EQ(app->store()->sectionsInUse(slot), 0);
    EXPECT_TRUE(app->frame()->grab().save("new_project_reopened.png"));
}

} // namespace
} // namespace tamrin::testing
