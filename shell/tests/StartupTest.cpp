// Start-up of the application offscreen: the command line, the language
// pack, the order of the steps, the splash rules, opening a project named on
// the command line, the installer package and what exit leaves in the profile.
#include "ShellTestSupport.h"

#include "platform/CommandIds.h"
#include "platform/IniDocument.h"
#include "platform/Profile.h"
#include "platform/RecoveryFolder.h"
#include "platform/StringCatalog.h"
#include "projectview/documents/CTamrinPrj.h"
#include "shell/frame/CMainFrame.h"
#include "shell/texts/LanguageTexts.h"
#include "shell/frame/ProjectChildWindow.h"
#include "shell/application/RixCmdLn.h"
#include "shell/frame/Splash.h"
#include "store/file/GroupBlock.h"
#include "store/settings/SYSIO.h"
#include "store/project/SectionTable.h"

#include <QMdiArea>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <utime.h>

namespace tamrin::testing {
namespace {

// Checks starting and ending the application, from the parsing of its parameters to the profile it
// leaves. The rules that need no application, such as switches, splash time and splash position,
// are called directly. The other tests prepare project files, profile entries and queued answers
// first, because initInstance already uses them, and then look at the steps, windows, slots and
// messages it produced. Project files are written by a separate store and, where a test asks what
// was saved, read back by another one after the application has gone.
struct CommandLineCase {
    std::vector<std::string> parameters;
    // Empty when no switch chose a language, which is different from 0, English; 1 is French.
    std::optional<int> language;
    std::string file;
};

TEST(StartupCommandLine, SwitchesAndFiles)
{
    // A switch is a single letter in either case after its mark, so "/fr" is taken as a file. In
    // the last row the empty text and the lone dash count for nothing, while "--e" still sets 0.
    // Of two files the first is kept.
    const CommandLineCase cases[] = {
        {{"-f"}, 1, ""},
        {{"-E"}, 0, ""},
        {{"/f"}, 1, ""},
        {{"/E", "-F"}, 1, ""},                      // the last switch wins
        {{"/home/writer/jobs/A.spp"}, std::nullopt, "/home/writer/jobs/A.spp"}, // an absolute path is a file
        {{"/fr"}, std::nullopt, "/fr"},
        {{"-f", "job.spp", "other.spp"}, 1, "job.spp"},
        {{"", "-", "--e", "x.spp"}, 0, "x.spp"},
    };
    for (const auto& c : cases) {
        const RixCmdLn line = RixCmdLn::parse(c.parameters);
        EXPECT_EQ(line.language, c.language) << c.parameters.front();
        EXPECT_EQ(line.fileName, c.file) << c.parameters.front();
        EXPECT_EQ(line.showSplash, c.file.empty()) << "a file to open shows no splash";
    }
    EXPECT_TRUE(RixCmdLn::parse({"-Embedding"}).runEmbedded);
    // No file is named here, yet there is no splash: being run embedded rules it out too.
    EXPECT_FALSE(RixCmdLn::parse({"-Embedding"}).showSplash);
}

TEST(StartupSplash, RemovalRules)
{
    EXPECT_FALSE(splashExpired(0));
    // The limit itself still counts as waiting; the splash expires at the first millisecond beyond
    // it.
    EXPECT_FALSE(splashExpired(2500));
    EXPECT_TRUE(splashExpired(2501));
    for (auto t : {QEvent::KeyPress, QEvent::MouseButtonPress, QEvent::NonClientAreaMouseButtonPress})
        EXPECT_TRUE(eventRemovesSplash(t)) << t;
    // Only pressing removes the splash. Releases, mouse moves and the events of ordinary running
    // must leave it alone.
    for (auto t : {QEvent::KeyRelease, QEvent::MouseMove, QEvent::Paint, QEvent::Timer})
        EXPECT_FALSE(eventRemovesSplash(t)) << t;
    // (1025 - 300) / 2 is 362.5 and (769 - 200) / 2 is 284.5; both lose their half.
    EXPECT_EQ(splashTopLeft(QRect(0, 0, 1025, 769), QSize(300, 200)), QPoint(362, 284)) << "integer halves";
    // The area's own corner is added: 100 + (800 - 300) / 2 = 350 and 50 + (600 - 200) / 2 = 250.
    EXPECT_EQ(splashTopLeft(QRect(100, 50, 800, 600), QSize(300, 200)), QPoint(350, 250));
}

class Startup : public AppFixture {};

TEST_F(Startup, StepsRunInOrderOnWhatTheStepsBeforeMade)
{
    std::vector<std::string> steps;
    // The step hook has to be in the options before the application exists, so it reaches it
    // through this pointer, which is filled in right after construction and before initInstance.
    CTamrinApp* app = nullptr;
    AppOptions o = options({"-f"});
    // Besides noting the order, the hook checks in the middle of the start that what a step needs
    // has already been made, which could not be seen once the start is over.
    o.onStep = [&](const std::string& s) {
        steps.push_back(s);
        if (s == "language pack") {
            EXPECT_NE(app->settings(), nullptr);
        } else if (s == "main frame") {
            EXPECT_NE(app->store(), nullptr) << "the store is made before the frame";
        } else if (s == "splash") {
            EXPECT_NE(app->frame(), nullptr);
        } else if (s == "installer") {
            EXPECT_EQ(appSingleton<ChkPoint>(), app->checkpoints()) << "singletons are installed first";
        }
    };
    CTamrinApp a(std::move(o));
    app = &a;
    ASSERT_TRUE(a.initInstance());
    const std::vector<std::string> expected = {"profile",        "settings",    "language", "command line",
                                               "help",           "language pack", "document kinds",
                                               "preferences",    "store",       "main frame", "splash",
                                               "singletons",     "installer",   "shell command", "recovery"};
    // Compares the whole list, so a step added, dropped or moved fails here.
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(interfaceLanguage(), French) << "/f beats the profile";
    EXPECT_EQ(a.helpLanguage(), 1) << "the help follows the interface's language";
    EXPECT_EQ(a.settings()->uiLanguage, 1);
    EXPECT_EQ(a.frame()->projectWindows().size(), 1u) << "File New made a project";
    EXPECT_NE(a.splash(), nullptr) << "no file named: a splash";
    EXPECT_EQ(a.frame()->windowTitle(), QString::fromUtf8("Pennart Professionnel - Sans titre"));
    a.frame()->resize(1000, 640);
    QApplication::processEvents();
    EXPECT_TRUE(a.frame()->grab().save("mainwindow_fr.png"));
    a.exitInstance();
    // This fixture has no TearDown to restore the language, so the test does it itself.
    setInterfaceLanguage(English);
}

// A working file the program let go, as the store made it, with a line added.
struct KeptEdit {
    std::string text, number;
};

// Opens the project in a store of its own, has it make the working file of the last section and
// returns that text with one line added. The section and then the project are discarded, not
// closed, as the caller wants the text and no change to the project.
KeptEdit keptEditOf(const std::string& project)
{
    RixPIO store;
    ChkPoint chk(store);
    // Installed for this function only, so the application started later can install its own.
    ScopedAppSingleton<ChkPoint> installed(&chk);
    int slot = 0;
    KeptEdit kept;
    EXPECT_EQ(store.openProject(project, ProjectSlot::kSharedWrite, slot), err::Ok);
    EXPECT_EQ(store.loadProject(slot), err::Ok);
    const codenum code = store.lastSectionCode(slot);
    kept.number = store.getSectionNumberText(code);
    std::string path;
    EXPECT_EQ(store.createSectionEditFile(code, path, 0, 1), err::Ok);
    // Binary, so that the line ends reach the caller as they are in the file.
    std::ifstream in(path, std::ios::binary);
    kept.text.assign(std::istreambuf_iterator<char>(in), {});
    // Shaped like the lines writeProject makes: a \x01 in front and CR LF behind.
    kept.text += "\x01Restored from the recovery folder\r\n";
    EXPECT_EQ(store.discardSection(code), err::Ok);
    EXPECT_EQ(store.discardProject(slot), err::Ok);
    return kept;
}

TEST_F(Startup, KeptEditsAreOfferedAtStartAndRestoredDiscardedOrKeptAsAnswered)
{
    const std::string project = folder.path() + "/kept.spp";
    // One section, so that the restored version brings the count to exactly two.
    writeProject(project, {1});
    const KeptEdit kept = keptEditOf(project);
    const std::string recovery = recoveryFolder();
    ASSERT_FALSE(recovery.empty());
    // Offered oldest first: restored, discarded, kept for later.
    const char* names[] = {"restore.spd", "discard.spd", "later.spd"};
    for (int i = 0; i < 3; ++i) {
        const std::string file = recovery + "/" + names[i];
        // The stream is a temporary and closed at the end of the statement. That must come before
        // the time is set below, since a later write would move it again.
        std::ofstream(file, std::ios::binary) << kept.text;
        // The note beside each file says which project and section the edit belongs to; both must
        // turn up in the question.
        IniDocument note;
        note.set("Edit", "Project", project);
        note.set("Edit", "Section", kept.number);
        std::ofstream(recoveryNotePath(file)) << note.serialize();
        // The times lie one second apart in the order of the names, which fixes the order of the
        // questions.
        const utimbuf when{1000000000 + i, 1000000000 + i};
        ::utime(file.c_str(), &when);
    }
    // Taken in turn: Yes for restore.spd, No for discard.spd and Cancel for later.spd. They are
    // queued before the start because initInstance already asks.
    capture.notifier.answers = {Answer::Yes, Answer::No, Answer::Cancel};
    {
        CTamrinApp a(options({project}));
        ASSERT_TRUE(a.initInstance());
        // At least three, as other messages may follow; the loop looks at the first three.
        ASSERT_GE(capture.notifier.shown.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const auto& m = capture.notifier.shown[static_cast<std::size_t>(i)];
            EXPECT_EQ(m.buttons, Buttons::YesNoCancel);
            EXPECT_NE(m.text.find(kept.number), std::string::npos) << m.text;
            EXPECT_NE(m.text.find(project), std::string::npos) << m.text;
        }
        const int slot = a.frame()->projectWindows().front()->document().slot;
        EXPECT_EQ(a.store()->sectionsInUse(slot), 2) << "the section and its restored version";
        a.exitInstance();
    }
    std::vector<std::string> left;
    for (const RecoveredFile& f : listRecoveryFolder())
        left.push_back(std::filesystem::path(f.path).filename().string());
    // Yes and No both remove the file; after Cancel it stays to be offered again.
    EXPECT_EQ(left, std::vector<std::string>{"later.spd"}) << "nothing deleted without its answer";
    // The restored version is in the project file (the project auto-saves).
    RixPIO store;
    int slot = 0;
    ASSERT_EQ(store.openProject(project, ProjectSlot::kReadOnly, slot), err::Ok);
    ASSERT_EQ(store.loadProject(slot), err::Ok);
    const codenum newest = store.lastSectionCode(slot);
    // The section has to be opened before its text can be read from the runtime entry below.
    ASSERT_EQ(store.ZopenSection(newest, 0, false, 0, false, true, nullptr, false), err::Ok);
    // Items are counted from 1 and the open entries from 0, hence the minus one.
    EXPECT_NE(store.runtime(newest).open[static_cast<std::size_t>(codeItem(newest) - 1)].text->find(
                  "Restored from the recovery folder"),
              std::string::npos);
    EXPECT_EQ(store.resetSection(newest), err::Ok);
    EXPECT_EQ(store.discardProject(slot), err::Ok);
}

TEST_F(Startup, SplashGoesAtAKeyPressOrAfterItsTime)
{
    CTamrinApp a(options());
    ASSERT_TRUE(a.initInstance());
    ASSERT_NE(a.splash(), nullptr);
    // True means that the splash is still up and waiting; false, as for the second application,
    // that it is gone.
    EXPECT_TRUE(a.removeSplashIfDue(2500)) << "still waiting";
    EXPECT_NE(a.splash(), nullptr);
    // The key goes to the frame and not to the splash, so the removal has to watch the
    // application's events.
    QTest::keyClick(a.frame(), Qt::Key_A);
    EXPECT_EQ(a.splash(), nullptr) << "a key press removes it";

    // The first splash is already gone, so the time limit needs an application with a fresh one.
    CTamrinApp b(options());
    ASSERT_TRUE(b.initInstance());
    ASSERT_NE(b.splash(), nullptr);
    EXPECT_FALSE(b.removeSplashIfDue(2501));
    EXPECT_EQ(b.splash(), nullptr);
}

TEST_F(Startup, ProgramNamedOtherwiseTakesTheInstallerPack)
{
    // The folder and the case of the letters do not matter, and the name just has to begin with
    // "tamrin": TamrinPro passes, while tamri is a letter short and xtamrin begins otherwise.
    const struct {
        const char* name;
        LanguagePack pack;
    } cases[] = {{"tamrin", LanguagePack::Main},       {"/usr/bin/TAMRIN", LanguagePack::Main},
                 {"TamrinPro", LanguagePack::Main},    {"setup", LanguagePack::Installer},
                 {"tamri", LanguagePack::Installer},   {"xtamrin", LanguagePack::Installer}};
    for (const auto& c : cases)
        EXPECT_EQ(packForProgram(c.name), c.pack) << c.name;
    AppOptions o = options();
    o.programFileName = "setup";
    CTamrinApp a(std::move(o));
    ASSERT_TRUE(a.initInstance());
    EXPECT_EQ(installedLanguagePack(), LanguagePack::Installer);
    // The text behind a number depends on the pack, so this shows that the installer's pack is
    // really the one being read.
    EXPECT_EQ(loadString(100), "The master installer could not be started.");
}

TEST_F(Startup, ProjectNamedOnTheCommandLineOpensItsWindow)
{
    for (bool readOnly : {false, true}) {
        // The name has accented letters in UTF-8, so the writable round also checks that such a
        // path goes unharmed from the command line to the title.
        const std::string file = folder.path(readOnly ? "locked.spp" : "Devis \xC3\xA9t\xC3\xA9.spp");
        writeProject(file, {.sections = 12, .readOnly = readOnly});
        CTamrinApp a(options({file}));
        ASSERT_TRUE(a.initInstance());
        EXPECT_EQ(a.splash(), nullptr) << "no splash with a file";
        const auto windows = a.frame()->projectWindows();
        ASSERT_EQ(windows.size(), 1u);
        // A project marked read-only in its header says so in the title.
        EXPECT_EQ(windows[0]->windowTitle().toStdString(),
                  readOnly ? "locked.spp [Read-Only]" : "Devis \xC3\xA9t\xC3\xA9.spp");
        EXPECT_EQ(windows[0]->document().pathName(), file);
        if (!readOnly) {
            a.frame()->resize(1100, 700);
            windows[0]->showMaximized();
            QApplication::processEvents();
            const QImage shot = a.frame()->grab().toImage();
            EXPECT_EQ(shot.width(), 1100);
            EXPECT_TRUE(shot.save("mainwindow.png"));
        }
        // Ends this application before the next round starts another.
        a.exitInstance();
    }
}

TEST_F(Startup, AnInstallerPackageRunsTheInstallerAndEnds)
{
    const std::string file = folder.path("issue.spp");
    // It is the kind, 6, that makes the project an installer package; the file name plays no part.
    writeProject(file, {.sections = 2, .kind = 6});
    int installerSlot = 0;
    AppOptions o = options({file});
    // Takes the place of the installer and notes the slot it is given. Slots count from 1, so a 0
    // left over means that it was never called.
    o.runInstaller = [&](int slot) {
        installerSlot = slot;
        return false; // Cancel ends the program as well
    };
    CTamrinApp a(std::move(o));
    // Still true: having finished at startup is reported by finishedAtStartup, not as a failed
    // start.
    ASSERT_TRUE(a.initInstance());
    EXPECT_NE(installerSlot, 0);
    EXPECT_TRUE(a.finishedAtStartup());
    EXPECT_TRUE(a.frame()->projectWindows().empty()) << "no shell command";
    // The package's slot must be released as well, although the installer was cancelled.
    for (int s = 1; s <= 8; ++s)
        EXPECT_FALSE(a.store()->isSlotInUse(s)) << s;
}

TEST_F(Startup, TheProbeOfADamagedProjectIsClosed)
{
    // A project whose second group claims 65 sections loads with -74.
    const std::string file = folder.path("damaged.spp");
    // Enough sections to need a second group, which is the one damaged below.
    writeProject(file, {.sections = 70});
    {
        RixPIO store;
        int slot = 0;
        ASSERT_EQ(store.openProject(file, 1, slot), err::Ok);
        ASSERT_EQ(store.loadProject(slot), err::Ok);
        // The offset is copied out while the project is loaded; the file is changed only after the
        // store has let it go.
        const std::uint64_t second = store.slot(slot).sections->offset(2);
        EXPECT_EQ(store.discardProject(slot), err::Ok);
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(second + GroupBlock::kCountOffset));
        // The count is two bytes with the low one first: 65 + 0 * 256 = 65.
        const char word[2] = {65, 0};
        f.write(word, 2);
    }
    CTamrinApp a(options({file}));
    ASSERT_TRUE(a.initInstance());
    ASSERT_EQ(a.frame()->projectWindows().size(), 1u) << "the document still opens what it can read";
    int inUse = 0;
    // Adds one for each slot in use. Two would mean that the slot used to probe the file was never
    // given back.
    for (int s = 1; s <= 8; ++s)
        inUse += a.store()->isSlotInUse(s);
    EXPECT_EQ(inUse, 1) << "only the document's slot: the probe's went";
}

TEST_F(Startup, ExitLeavesDebuggingDataOnAndAClearedRecentListEmpty)
{
    const std::string file = folder.path("job.spp");
    writeProject(file);
    // An entry from earlier, so that clearing the list has something to remove.
    profileEnv.user().writeString("Recent File List", "File1", folder.path("old.spp"));
    // Set to 0 beforehand, so the 1 found at the end must have been written by the application.
    profileEnv.user().writeString("Settings", "ViewDebuggingData", "0");
    {
        CTamrinApp a(options());
        ASSERT_TRUE(a.initInstance());
        bool frameLivedAtShutDown = false;
        // Notes the frame's state at the moment of the call, since it cannot be asked afterwards;
        // the flag is checked once exitInstance is over.
        a.shutDownEditorLibrary = [&] { frameLivedAtShutDown = a.frame() && a.frame()->shuttingDown(); };
        a.onClearRecentFiles();
        a.frame()->updateCommands();
        EXPECT_FALSE(a.frame()->action(cmdid::ClearRecentFiles)->isEnabled()) << "cleared once";
        ASSERT_TRUE(a.openDocumentFile(file)) << "opening after the clear is not remembered";
        a.exitInstance();
        EXPECT_TRUE(frameLivedAtShutDown) << "the editor library goes while the frame lives and ignores it";
    }
    // Read afresh from the file after the application has gone, so it shows what was really saved.
    IniProfile check(userProfilePath());
    EXPECT_EQ(check.readString("Settings", "ViewDebuggingData").value_or(""), "1");
    // Neither the old entry nor the project opened after the clear may have come back.
    EXPECT_FALSE(check.readString("Recent File List", "File1").has_value());
}

} // namespace
} // namespace tamrin::testing
