// The running program's editing road: a section of an opened project is
// edited through the main window's command with the stub editor library,
// saved and closed, and the project file then holds the new text. The
// editor's reports pass through the main frame's window messages.
#include "EditorBridgeTestSupport.h"
#include "ShellTestSupport.h"

#include "platform/AtomicFile.h"
#include "platform/CodePage1252.h"
#include "platform/CommandIds.h"
#include "platform/FixedField.h"
#include "projectview/documents/CTamrinPrj.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/ui/CChildPFrm.h"
#include "projectview/ui/CTamrinPView.h"
#include "projectview/ui/PrintRangeDialog.h"
#include "editor/service/EditorService.h"
#include "editor/window/SectionTextEdit.h"
#include "platform/testing/SpinEventLoop.h"
#include "shell/bridge/AppEditingHost.h"
#include "shell/bridge/SocketEditorProtocol.h"
#include "shell/frame/CMainFrame.h"
#include "shell/bridge/EditingSessions.h"
#include "shell/frame/ProjectChildWindow.h"
#include "store/file/SectionTextRecord.h"
#include "store/project/ProjectSlot.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

#include <QTest>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace tamrin::testing {
namespace {

// Runs the whole application with a real main window and project file, and edits through its
// commands and editing host. Most tests let StubLibrary play the editor library; two set
// DefaultProjectEditor to 0 and serve the editor program themselves over the socket. Edits first
// change the project held in memory, and the file follows with File Save or with the save question
// at closing. Tests that look at the result on disk therefore read it through a second store. The
// application must be up before the helpers are used, since they work on its window and list.
class EditWiring : public AppFixture {
protected:
    void SetUp() override
    {
        // The library object is shared by the whole process, so what an earlier test left in it is
        // cleared before the stub's path is set and the application starts.
        EditorLibrary::instance().reset();
        EditorLibrary::instance().setPath(SCRIVO_STUB_PATH);
        file = folder.path() + "/wired.spp";
        writeProject(file, {2});
        // The editor program's stand-in starts and ends at once: the test
        // serves the editor itself, in this process.
        AppOptions o = options({file});
        // Set before the options are moved into the application, which is built with them.
        o.editorFolder = stubEditorProgram(folder.path());
        app = std::make_unique<CTamrinApp>(std::move(o));
        ASSERT_TRUE(app->initInstance());
        app->settings()->settings.DefaultProjectEditor = 1; // the library
        // Owned by the application: slot, model and sectionAt work through this pointer and must
        // not be called after app.reset().
        window = app->frame()->activeProjectWindow();
        ASSERT_TRUE(window);
    }
    void TearDown() override
    {
        // The application goes first, as it shuts the library down on its way out. A test may have
        // released it already; resetting an empty pointer does nothing.
        app.reset();
        EditorLibrary::instance().reset();
    }

    int slot() const { return window->document().slot; }
    PFileViewers& model() const { return window->frame().listModel(); }
    // Counts sections from zero in list order and skips rows without one. With a division row,
    // then A, then B, sectionAt(1) passes the first row uncounted, counts A as 0 and returns B.
    // kNoSection comes back when the list has too few.
    codenum sectionAt(int n) const
    {
        int seen = 0;
        for (int row = 0; row < model().rowCount(); ++row)
            if (const codenum code = model().codenumAt(row); !isNoSection(code) && seen++ == n)
                return code;
        return kNoSection;
    }
    // Makes the section current and runs the command as the menu would.
    void runOn(codenum code, int command)
    {
        // A failed assertion leaves this helper but not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(window->frame().listView().makeRowCurrent(model().rowOf(code)));
        // The commands' enabled state follows the current row, so it is worked out anew before it
        // is checked.
        app->frame()->updateCommands();
        ASSERT_TRUE(app->frame()->action(command)->isEnabled()) << command;
        app->frame()->runCommand(command);
    }
    // Takes the store as an argument so that it can read from the application's store or from a
    // second one on the same file. After a failed read the test is marked as failed and the body
    // is returned as it stands.
    std::string textOf(RixPIO& store, codenum code)
    {
        SectionTextRecord head;
        std::string body;
        EXPECT_EQ(store.readSectionTextRecord(codeSlot(code), store.textRecordOffset(code), head, nullptr, &body,
                                              nullptr),
                  err::Ok);
        return body;
    }
    // The newest section's text in the project file, read by a store of its own.
    std::string newestTextInFile()
    {
        RixPIO store;
        int again = 0;
        // Opened read-only, because some tests call this while the application still has the
        // project open.
        EXPECT_EQ(store.openProject(file, ProjectSlot::kReadOnly, again), err::Ok);
        EXPECT_EQ(store.loadProject(again), err::Ok);
        // Read before the project is discarded, as the offset and the slot belong to the loaded
        // project.
        const std::string body = textOf(store, store.lastSectionCode(again));
        EXPECT_EQ(store.discardProject(again), err::Ok);
        return body;
    }
    static bool endsWith(const std::string& text, const std::string& tail)
    {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }
    bool shownContains(const std::string& part) const
    {
        for (const auto& m : capture.notifier.shown)
            if (m.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::string file;
    std::unique_ptr<CTamrinApp> app;
    ProjectChildWindow* window = nullptr;
};

TEST_F(EditWiring, EditSaveAndCloseThroughTheMainWindowReachesTheProjectFile)
{
    const codenum code = sectionAt(0);
    ASSERT_FALSE(isNoSection(code));
    runOn(code, cmdid::SectionEdit);
    EditSession* session = app->editRegistry().find(code);
    ASSERT_TRUE(session) << (capture.notifier.shown.empty() ? "" : capture.notifier.shown[0].text);
    EXPECT_EQ(StubLibrary::last()->codenum, code);
    EXPECT_EQ(model().data(model().index(model().rowOf(code), 0), PFileViewers::IconRole).toInt(), 2);
    // While the editor has it, the store keeps its working file.
    EXPECT_TRUE(appSingleton<WorkingFileGuard>()->isHeld(session->dataPath));

    // The literal is split because a hex escape takes in every hex digit after it: written in one
    // piece, the E and d of Edited would become part of the number.
    const std::string edited = "\x01" "Edited through the main window\r\n";
    // Report 2 saves and closes, with 3 as the page count checked below.
    ASSERT_EQ(StubLibrary::save(edited.c_str(), 2, 3), 1);
    StubLibrary::close();
    EXPECT_EQ(app->editingSessions().count(), 0u);
    EXPECT_TRUE(EditorLibrary::instance().closedFlag());
    EXPECT_TRUE(capture.notifier.shown.empty()) << capture.notifier.shown[0].text;
    const codenum saved = app->store()->lastSectionCode(slot());
    ASSERT_NE(saved, code);
    EXPECT_EQ(app->store()->getPageCount(saved), 3);

    // So far the new version is only in the open project; this writes it to the file.
    app->frame()->runCommand(cmdid::FileSave); // File Save
    QWidget& shot = *app->frame();
    EXPECT_TRUE(shot.grab().save("edit_wiring.png"));
    // Releases the application first, so the file is read as the program leaves it.
    app.reset();
    EXPECT_TRUE(endsWith(newestTextInFile(), edited));
}

TEST_F(EditWiring, TheEditorProgramEditsOverTheSocketAndTheProjectFileHoldsIt)
{
    app->settings()->settings.DefaultProjectEditor = 0; // the editor program
    SocketEditorProtocol* protocol = app->editorProtocol();
    ASSERT_TRUE(protocol);
    // The editor below starts to listen after the command has run, so the protocol must try more
    // than once; this shortens the wait.
    protocol->tryIntervalMs = 20;
    const codenum code = sectionAt(0);
    runOn(code, cmdid::SectionEdit);
    ASSERT_TRUE(app->editRegistry().find(code)) << (capture.notifier.shown.empty() ? "" : capture.notifier.shown[0].text);
    char topic[9];
    std::snprintf(topic, sizeof topic, "%8.8X", static_cast<unsigned>(code));
    // The token is filed under the section's topic, its code in eight hex digits, and exists once
    // the edit has been opened.
    EditorService editor(code, false, protocol->client().tokenOf(topic));
    std::string error;
    // It must be the application's own service folder, where the protocol looks for the editor.
    ASSERT_TRUE(editor.listen(app->editorServiceFolder(), error)) << error;
    ASSERT_TRUE(spinUntil([&] { return editor.window() && editor.window()->isVisible(); }));
    ASSERT_TRUE(capture.notifier.shown.empty()) << capture.notifier.shown[0].text;

    QTest::keyClicks(editor.window()->editor(), "Typed ");
    ASSERT_TRUE(editor.window()->saveAndClose());
    // The closing report arrives through the event loop; only when the session is gone is the new
    // version in the project.
    ASSERT_TRUE(spinUntil([&] { return app->editRegistry().find(code) == nullptr; }));
    EXPECT_TRUE(capture.notifier.shown.empty()) << capture.notifier.shown[0].text;
    app->frame()->runCommand(cmdid::FileSave); // File Save
    app.reset();
    const std::string stored = newestTextInFile();
    // The typed words open the section's first line.
    EXPECT_NE(stored.find(std::string("\0Typed Line ", 12)), std::string::npos);
}

TEST_F(EditWiring, ClosingTheMainWindowAsksTheEditorAndItsDiscardStoresNothing)
{
    const codenum code = sectionAt(1);
    runOn(code, cmdid::SectionEdit);
    ASSERT_TRUE(app->editRegistry().find(code));
    const std::string working = app->editRegistry().find(code)->dataPath;
    // Taken from the file before anything is thrown away, to compare with what is there at the
    // end.
    const std::string before = newestTextInFile();
    // The editor wrote its text but the writer discards it when asked.
    const std::string edited = "\x01" "Thrown away at the close\r\n";
    // Report 0 writes the working file but tells the program nothing, so there is an unsaved
    // change to ask about at the close.
    ASSERT_EQ(StubLibrary::save(edited.c_str(), 0), 1);
    EXPECT_TRUE(app->frame()->close());
    EXPECT_EQ(app->editingSessions().count(), 0u);
    // The program asked nothing itself: the editor's answer decided.
    for (const auto& m : capture.notifier.shown)
        EXPECT_NE(m.buttons, Buttons::YesNoCancel) << m.text;
    EXPECT_FALSE(std::filesystem::exists(working));
    app.reset();
    // Neither the discarded text nor any other version may have reached the file.
    EXPECT_EQ(newestTextInFile(), before);
}

TEST_F(EditWiring, ClosingTheMainWindowLetsTheEditorLibrarySaveIntoTheOpenProject)
{
    const codenum code = sectionAt(0);
    runOn(code, cmdid::SectionEdit);
    ASSERT_TRUE(app->editRegistry().find(code));
    const std::string edited = "\x01" "Saved as the program ends\r\n";
    // Prepared before the close, because the stub saves when the library is shut down, and that
    // happens inside close().
    StubLibrary::saveOnShutdown(edited.c_str());
    // The editor's late save changes the project, so the project in turn asks whether to save;
    // without this Yes the text would not reach the file.
    capture.notifier.answers = {Answer::Yes}; // the project's own save question
    EXPECT_TRUE(app->frame()->close());
    // The editor's own save answered: no session was left for the program to ask about.
    for (const auto& m : capture.notifier.shown)
        EXPECT_NE(m.buttons, Buttons::YesNoCancel) << m.text;
    app.reset();
    EXPECT_FALSE(EditorLibrary::instance().loaded()) << "shut down at exit";
    EXPECT_TRUE(endsWith(newestTextInFile(), edited));
}

TEST_F(EditWiring, PrintCompleteIsPostedAndRunsAfterTheEditorCallReturns)
{
    const codenum code = sectionAt(0);
    runOn(code, cmdid::SectionEdit);
    // Report 6 tells of a finished print and carries no text.
    ASSERT_EQ(StubLibrary::save(nullptr, 6), 1);
    // Still queued: the frame has not seen it while the library call ran.
    EXPECT_EQ(app->frame()->pendingPrintReports(), 0u);
    // Delivers the posted message; only now does the frame count the report and start its timer.
    QCoreApplication::processEvents();
    EXPECT_EQ(app->frame()->pendingPrintReports(), 1u);
    EXPECT_TRUE(app->frame()->printWaitTimer().isActive());
}

TEST_F(EditWiring, PrintingADivisionAsksInTheDivisionFormAndCancelPrintsNothing)
{
    // The first function blocks in the modal dialog while the second works on it, so the dialog
    // has to be ended there. The result says whether a PrintRange came up at all.
    EXPECT_TRUE(withModalDialog<PrintRange>([&] { app->editingHost().printDivision(slot(), 3); },
                                            [](PrintRange& d) {
                                                EXPECT_FALSE(d.control(1153)->isEnabled()) << "no structured masters";
                                                EXPECT_FALSE(d.control(1161)->isEnabled()) << "no division batches";
                                                EXPECT_TRUE(d.control(1157)->isEnabled());
                                                d.reject();
                                            }));
    EXPECT_TRUE(capture.notifier.shown.empty());
    // Cancelling must leave no session behind, not even one that was only prepared.
    EXPECT_TRUE(app->editRegistry().all().empty());
}

// Print Both Languages through the main window: the project's sections go to
// the editor program as one print-all file, which the editor (served here)
// prints to PDFs in the documents folder; the file goes with the session.
TEST_F(EditWiring, PrintingTheProjectHandsOnePrintAllFileThatGoesWithItsSession)
{
    app->settings()->settings.DefaultProjectEditor = 0; // the editor program
    const std::string docs = folder.path() + "/docs";
    std::filesystem::create_directories(docs);
    // The folder setting is a field of fixed size, so the path is copied into it. The folder is
    // new and empty, which lets the PDFs be counted at the end.
    copyToField(app->settings()->folders.documentsFolder, docs);
    SocketEditorProtocol* protocol = app->editorProtocol();
    ASSERT_TRUE(protocol);
    protocol->tryIntervalMs = 20;
    app->frame()->updateCommands();
    QAction& print = *app->frame()->action(cmdid::PrintBoth);
    ASSERT_TRUE(print.isEnabled());
    EXPECT_TRUE(withModalDialog<PrintRange>([&] { print.trigger(); },
                                            [](PrintRange& d) {
                                                // Enabled here, whereas the division form above
                                                // shows the same control disabled.
                                                EXPECT_TRUE(d.control(1161)->isEnabled());
                                                d.control(1152)->click(); // all sections
                                                EXPECT_TRUE(d.grab().save("print_range_project.png"));
                                                d.accept();
                                            }));
    const std::vector<EditSession*> sessions = app->editRegistry().all();
    // Both sections travel in a single file, so there is one session and not one for each section.
    ASSERT_EQ(sessions.size(), 1u) << (capture.notifier.shown.empty() ? "" : capture.notifier.shown[0].text);
    // Copied now, as the session is gone when the file is checked again.
    const std::string series = sessions[0]->dataPath;
    ASSERT_TRUE(std::filesystem::exists(series));
    ASSERT_TRUE(shownContains("2 section(s) sent to the printer."));

    char topic[9];
    std::snprintf(topic, sizeof topic, "%8.8X", static_cast<unsigned>(sessions[0]->code));
    // The batch has a session code of its own, and the token is looked up under that code.
    EditorService editor(sessions[0]->code, false, protocol->client().tokenOf(topic));
    std::string error;
    ASSERT_TRUE(editor.listen(app->editorServiceFolder(), error)) << error;
    // Nobody closes this session: it ends by itself when the printing is done. Making the PDFs
    // takes longer than a save, hence the limit of 30 seconds.
    ASSERT_TRUE(spinUntil([&] { return app->editRegistry().all().empty(); }, 30000));
    EXPECT_FALSE(std::filesystem::exists(series)) << "the print-all file ends with its session";
    int pdfs = 0;
    for (const auto& e : std::filesystem::directory_iterator(docs))
        pdfs += e.path().extension() == ".pdf" ? 1 : 0;
    EXPECT_EQ(pdfs, 2) << "one PDF a section of the batch";
}

TEST_F(EditWiring, PrintWithOptionsAsksForThePagesOnly)
{
    EditRequest request;
    bool answered = false;
    // The answer goes into a variable because withModalDialog itself only reports that the dialog
    // was seen.
    EXPECT_TRUE(withModalDialog<PrintRange>([&] { answered = app->editingHost().askPrintOptions(sectionAt(0), request); },
                                            [](PrintRange& d) {
                                                EXPECT_FALSE(d.control(1157)->isEnabled());
                                                EXPECT_FALSE(d.control(1151)->isEnabled());
                                                d.control(1146)->click();
                                                d.fromField().setText("2");
                                                d.toField().setText("3");
                                                d.accept();
                                            }));
    EXPECT_TRUE(answered);
    EXPECT_EQ(request.fromPage, 2);
    EXPECT_EQ(request.toPage, 3);
    EXPECT_EQ(request.separatorPages, 0);
    // answered is still true from the first round, so the false below can only come from this
    // cancelled call.
    EXPECT_TRUE(withModalDialog<PrintRange>([&] { answered = app->editingHost().askPrintOptions(sectionAt(0), request); },
                                            [](PrintRange& d) { d.reject(); }));
    EXPECT_FALSE(answered) << "Cancel prints nothing";
}

TEST_F(EditWiring, AWrittenBackFileGoesThroughTheSectionExport)
{
    const std::string path = folder.path() + "/written.mas";
    // Drops messages from the start-up, since exactly one is expected from the export.
    capture.notifier.shown.clear();
    EXPECT_EQ(app->editingHost().exportSection(sectionAt(0), path), 0);
    std::string text;
    ASSERT_EQ(readWholeFile(path, text, 1 << 20), 0);
    EXPECT_FALSE(text.empty());
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_EQ(capture.notifier.shown[0].severity, Severity::Info);
    EXPECT_NE(capture.notifier.shown[0].text.find("written.mas"), std::string::npos);
}

TEST_F(EditWiring, PrintSectionsReadsEntireDivisionOnADivisionRowOnly)
{
    // Listing by division brings the division rows in; the search below takes the first row whose
    // division role is not negative.
    window->frame().applyListSetting(CChildPFrm::kListByDivision, 1);
    int divisionRow = -1;
    for (int row = 0; row < model().rowCount() && divisionRow < 0; ++row)
        if (model().data(model().index(row, 0), PFileViewers::DivisionRole).toInt() >= 0)
            divisionRow = row;
    ASSERT_GE(divisionRow, 0);
    QAction& print = *app->frame()->action(cmdid::PrintSections);
    // The text comes from the command table, the same wording the item must return to later.
    const QString own = QString::fromUtf8(uiText(findCommandText(cmdid::PrintSections)->text));
    ASSERT_EQ(own, "&Print Sections");

    ASSERT_TRUE(window->frame().listView().makeRowCurrent(divisionRow));
    // The item's text is set along with its enabled state, so it changes here and not when the row
    // is made current.
    app->frame()->updateCommands();
    EXPECT_EQ(print.text(), "Entire Division");
    EXPECT_TRUE(print.isEnabled());

    // Back on a section the item has its own text again.
    ASSERT_TRUE(window->frame().listView().makeRowCurrent(model().rowOf(sectionAt(0))));
    app->frame()->updateCommands();
    EXPECT_EQ(print.text(), own);
    EXPECT_TRUE(print.isEnabled());
}

TEST_F(EditWiring, EditorFunctionsPopupIsGreyedWhileItsCommandsStayEnabled)
{
    // The popup is found by an object name made from the id of its first command, which the check
    // on the front action confirms.
    auto* popup = app->frame()->menuBar()->findChild<QMenu*>(QString("popup%1").arg(cmdid::DropSpecNotes));
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->actions().front(), app->frame()->action(cmdid::DropSpecNotes));
    ASSERT_TRUE(window->frame().listView().makeRowCurrent(model().rowOf(sectionAt(0))));
    app->frame()->updateCommands();
    // The popup's own menu action is separate from the commands in it: greying it closes the way
    // through the menu while the actions stay enabled.
    EXPECT_FALSE(popup->menuAction()->isEnabled());
    for (int id : {cmdid::DropSpecNotes, cmdid::DropOptions, cmdid::Reformat, cmdid::RenumberParagraphs,
                   cmdid::SeparateLanguagesYes, cmdid::JoinLanguages, cmdid::SeparateLanguagesNo,
                   cmdid::OpenWithProgram})
        EXPECT_TRUE(app->frame()->action(id)->isEnabled()) << id;
    // Shows that the commands above are not enabled simply because everything is.
    EXPECT_FALSE(app->frame()->action(cmdid::GlobalReplace)->isEnabled());
}

TEST_F(EditWiring, WriteBackPathAsksAgainForAMissingFolder)
{
    // Answers are used in order: the first names a folder that does not exist, so the host must
    // ask a second time. The file itself need not exist in either case.
    prompts.answers = {folder.path() + "/nowhere/a.mas", folder.path() + "/a.mas"};
    const auto chosen = app->editingHost().askWriteBackPath(folder.path() + "/s.mas");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, folder.path() + "/a.mas");
    EXPECT_TRUE(shownContains("nowhere"));
}

} // namespace
} // namespace tamrin::testing

namespace tamrin::testing {
namespace {

TEST_F(EditWiring, EditAMasterFileWritesTheEditBackThroughTheExport)
{
    const std::string master = folder.path() + "/outside.mas";
    std::ofstream(master, std::ios::binary) << "\x01Outside master words\r\n";
    // The same path twice, so the edit is written over the file it came from.
    prompts.answers = {master, master}; // the file to edit, then where its edit goes
    QAction* command = app->frame()->action(cmdid::EditOutsideFile);
    ASSERT_TRUE(command);
    app->frame()->updateCommands();
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    ASSERT_TRUE(StubLibrary::last());
    const codenum code = StubLibrary::last()->codenum;
    // The file is opened as a project of its own. The slot inside the section's code leads to its
    // window, which is a different one from the fixture's.
    ProjectChildWindow* oneFile = app->frame()->findProjectWindow(codeSlot(code));
    ASSERT_TRUE(oneFile);
    EXPECT_EQ(oneFile->document().trackChanges, 0);
    EXPECT_FALSE(oneFile->isVisible());

    const std::string edited = "\x01" "Edited outside words\r\n";
    ASSERT_EQ(StubLibrary::save(edited.c_str(), 2, 3), 1);
    // The edit is written back by the time the editor has closed, so the file can be read at once.
    StubLibrary::close();
    std::string text;
    ASSERT_EQ(readWholeFile(master, text, 1 << 20), 0);
    // Looks for the words anywhere, as the export decides what stands around them.
    EXPECT_NE(text.find("Edited outside words"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(master + ".bak")) << "the file it replaced stays beside it";
}

} // namespace
} // namespace tamrin::testing
