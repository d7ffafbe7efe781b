// A section's road over the editor protocol: the project opens it for the
// editor program, the program's side of the protocol connects to an editor
// served in this process, and what the editor saves and closes comes back as
// versions of the section.
#include "EditorBridgeTestSupport.h"

#include "editor/service/EditorService.h"
#include "editor/window/SectionTextEdit.h"
#include "platform/RecoveryFolder.h"
#include "platform/ServiceFolder.h"
#include "shell/bridge/SocketEditorProtocol.h"
#include "platform/testing/ScopedEnv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "platform/testing/SpinEventLoop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace tamrin::testing {
namespace {


// Plays the program and its editor against each other in one process: the fixture opens a section
// with DefaultProjectEditor 0, a program that does nothing is started, and an EditorService made
// by the test answers in the service folder. The order matters: editSection first, then the token
// lookup under the section's topic, then the service with that token, then listen. What the editor
// saves comes back through the protocol and the routing frame to the session and the store. Both
// sides share one thread, so a report arrives while events run, in spinUntil or in a blocking call
// such as endAsking.
std::string serviceFolder()
{
    std::string error;
    return createServiceFolder(error);
}

// The bridge's fixture with the socket protocol in place of none, and a
// program folder whose "rixedit" starts and ends at once: the editor itself
// is served in this process.
class SocketBridge : public StoreFixture {
public:
    SocketBridge()
        : service(serviceFolder()), frame(store, registry, frameLog),
          protocol(store, settings, frame, service),
          sessions(registry, EditorHostServices{store, settings, frame, &protocol, nullptr, programFolder(), {}}),
          guardInstalled(&sessions)
    {
        bridgeTestApp();
        // The tests start listening after editSection has returned, so the protocol has to try
        // again until the editor is there; a short interval keeps that wait small.
        protocol.tryIntervalMs = 20;
    }
    ~SocketBridge() override
    {
        // Sessions end while the service folder and the objects they were given still exist; the
        // folder goes afterwards.
        sessions.closeAll();
        std::filesystem::remove_all(service);
    }
    std::string programFolder()
    {
        const std::string folder = path("bin");
        std::filesystem::create_directories(folder);
        // The stream is a temporary, so the script is written and closed at the end of this
        // statement, before its mode is set and long before it is run.
        std::ofstream(folder + "/rixedit") << "#!/bin/sh\nexit 0\n";
        ::chmod((folder + "/rixedit").c_str(), 0700);
        return folder;
    }
    void SetUp() override
    {
        // Fatal assertions need a function returning void, so the folder made in the constructor
        // is checked here.
        ASSERT_FALSE(service.empty());
        ASSERT_EQ(store.createProject(3, slot, 0, 1, false, path("socket.spp"), true), err::Ok);
        model = std::make_unique<PFileViewers>(store, settings, nullptr);
        model->setSlot(slot);
        editing = std::make_unique<SectionEditOps>(store, settings, chk, *model, registry, host);
        host.sessions = &sessions;
        // Closes the circle: the protocol was built with this frame, and the frame can pass
        // reports on once it knows the editing object and the sessions.
        frame.attach(editing.get(), &sessions);
        settings.settings.DefaultProjectEditor = 0; // the editor program
    }

    // A section of its own, opened for the editor program; the editor serves
    // it in this process.
    codenum openInEditor(const std::string& number, std::unique_ptr<EditorService>& editor)
    {
        SectionEntry e = entry(number, "Title", 0, 4);
        codenum code = kNoSection;
        // Checks here are EXPECT, since a fatal assertion cannot be used in a function that
        // returns a value; after a failure the helper still runs to its end.
        EXPECT_EQ(store.addSectionBuffer(slot, e, "src/s.mas", code, text("original", 3), false, nullptr, 0), err::Ok);
        model->refreshViews(false, 0);
        EXPECT_EQ(editing->editSection(code, RunMode::Editor, 0), 1);
        char topic[9];
        // The topic is the code as eight upper-case hex digits with leading zeros, so 0x1002 gives
        // "00001002"; the ninth byte holds the closing zero.
        std::snprintf(topic, sizeof topic, "%8.8X", static_cast<unsigned>(code));
        // The token is asked for after editSection, which opened the section under this topic. The
        // service does not listen yet: the caller does that when it is ready.
        editor = std::make_unique<EditorService>(code, false, protocol.client().tokenOf(topic));
        return code;
    }

    // The order of these members counts. They are built from top to bottom, so the protocol gets a
    // finished frame and service folder, and the sessions get a finished protocol; they are
    // destroyed from bottom to top, so editing and model go before the sessions and the registry
    // they were given.
    std::string service;
    SYSIO settings;
    int slot = 0;
    EditSessions registry;
    FrameLog frameLog;
    RoutingFrame frame;
    SocketEditorProtocol protocol;
    EditingSessions sessions;
    ScopedAppSingleton<WorkingFileGuard> guardInstalled;
    SessionHost host;
    std::unique_ptr<PFileViewers> model;
    std::unique_ptr<SectionEditOps> editing;
};

TEST_F(SocketBridge, TypedSavedAndClosedOverTheSocketMakeVersions)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) GTEST_SKIP() << "no widget application";
    // The length is given because the text starts with a zero byte, which would make a plain C
    // string empty.
    const std::string body = std::string("\0PROJECT   SECTION 01 23 45   PAGE 1\r\n\0\r\n", 42) + text("original", 120);
    SectionEntry e = entry("012345", "Title", 0, 4);
    codenum code = kNoSection;
    ASSERT_EQ(store.addSectionBuffer(slot, e, "src/012345.mas", code, body, false, nullptr, 0), err::Ok);
    model->refreshViews(false, 0);
    ASSERT_EQ(store.flushProject(slot), err::Ok);

    ASSERT_EQ(editing->editSection(code, RunMode::Editor, 0), 1);
    char topic[9];
    std::snprintf(topic, sizeof topic, "%8.8X", static_cast<unsigned>(code));
    // The token never stays in the environment past the open.
    EXPECT_TRUE(qgetenv("TAMRIN_EDITOR_TOKEN").isEmpty());
    EditorService editor(code, false, protocol.client().tokenOf(topic));
    std::string error;
    ASSERT_TRUE(editor.listen(service, error)) << error;
    ASSERT_TRUE(spinUntil([&] { return editor.window() && editor.window()->isVisible(); }));
    // The streamed text is evaluated only when the assertion fails, so shown[0] is not touched
    // while the list is empty.
    ASSERT_TRUE(capture.notifier.shown.empty()) << capture.notifier.shown[0].text;

    QTest::keyClicks(editor.window()->editor(), "X");
    ASSERT_TRUE(editor.window()->save());
    EditSession* session = registry.find(code);
    ASSERT_NE(session, nullptr);
    // The save call returns before the program has necessarily handled the report, so the session
    // is watched until it names a new version. The registry still finds it under the code it was
    // opened with.
    ASSERT_TRUE(spinUntil([&] { return session->latestCodenum != code; }));
    const codenum second = session->latestCodenum;
    // Nine bytes: the zero byte, the typed X and PROJECT. The key landed in front of the first
    // letter but behind the line's leading byte.
    EXPECT_NE(storedText(second).find(std::string("\0XPROJECT", 9)), std::string::npos);

    QTest::keyClicks(editor.window()->editor(), "Y");
    ASSERT_TRUE(editor.window()->saveAndClose());
    ASSERT_TRUE(spinUntil([&] { return registry.find(code) == nullptr; }));
    const codenum third = store.lastSectionCode(slot);
    ASSERT_NE(third, second);
    EXPECT_NE(storedText(third).find(std::string("\0XYPROJECT", 10)), std::string::npos);
    // The test itself gives no page count anywhere.
    EXPECT_EQ(store.getPageCount(third), 3);
}

TEST_F(SocketBridge, AnEditorGoneWithoutItsReportOffersItsChangedFile)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) GTEST_SKIP() << "no widget application";
    // Both answers run in one project, so each pass takes a section number of its own.
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        std::unique_ptr<EditorService> editor;
        const codenum code = openInEditor(answer == Answer::Yes ? "012345" : "012346", editor);
        ASSERT_NE(registry.find(code), nullptr);
        // A copy, because the session and its path are gone by the end of the pass.
        const std::string working = registry.find(code)->dataPath;
        std::string error;
        ASSERT_TRUE(editor->listen(service, error)) << error;
        ASSERT_TRUE(spinUntil([&] { return editor->window() && editor->window()->isVisible(); }));
        const int versions = store.sectionsInUse(slot);

        // Written, then gone before the report.
        std::ofstream(working, std::ios::binary | std::ios::trunc) << text("written, never reported", 2);
        // Queued before the editor goes, so that the answer is ready when the question comes up.
        capture.notifier.answers.push_back(answer);
        editor.reset();
        // The lost connection is noticed through events, and the session leaves the registry after
        // the question has been answered.
        ASSERT_TRUE(spinUntil([&] { return registry.find(code) == nullptr; }));
        ASSERT_EQ(capture.notifier.shown.size(), 1u);
        EXPECT_NE(capture.notifier.shown[0].text.find("without reporting a save"), std::string::npos);
        // The captured messages outlast the pass, and the next one again expects exactly one.
        capture.notifier.shown.clear();
        const codenum last = store.lastSectionCode(slot);
        if (answer == Answer::Yes) {
            EXPECT_EQ(store.sectionsInUse(slot), versions + 1);
            EXPECT_NE(storedText(last).find(text("written, never reported", 2)), std::string::npos);
        } else {
            EXPECT_EQ(store.sectionsInUse(slot), versions);
        }
    }
}

TEST_F(SocketBridge, EndingAnEditAsksItsEditorAndTakesTheWritersAnswer)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) GTEST_SKIP() << "no widget application";
    // Gives the test a data folder of its own, so that recovered files from elsewhere are not
    // counted below.
    fakes::ScopedEnv dataHome("XDG_DATA_HOME", path("data").c_str());
    // Save and Discard answered in the editor, and a writer slower than the
    // program waits: the edit then goes to the recovery folder.
    const struct {
        const char* number;
        EditorWindow::Choice choice;
        int answerAfterMs;
    } cases[] = {{"012341", EditorWindow::Choice::Save, 0},
                 {"012342", EditorWindow::Choice::Discard, 0},
                 {"012343", EditorWindow::Choice::Save, 1500}};
    // The third case answers after 1500 ms, three times this limit; the other two answer without
    // delay.
    sessions.answerLimitMs = 500;
    for (const auto& c : cases) {
        std::unique_ptr<EditorService> served;
        const codenum code = openInEditor(c.number, served);
        ASSERT_NE(registry.find(code), nullptr);
        const std::string working = registry.find(code)->dataPath;
        EditorService& editor = *served;
        editor.askSaveChanges = [&](bool allowCancel) {
            EXPECT_FALSE(allowCancel) << "the program ends the edit: no staying";
            // A condition that is never true just runs the event loop for the given time. A plain
            // sleep would stop the program's side as well, since it shares this thread.
            spinUntil([] { return false; }, c.answerAfterMs);
            return c.choice;
        };
        std::string error;
        ASSERT_TRUE(editor.listen(service, error)) << error;
        ASSERT_TRUE(spinUntil([&] { return editor.window() && editor.window()->isVisible(); }));
        QTest::keyClicks(editor.window()->editor(), "TYPED");
        const int versions = store.sectionsInUse(slot);

        // Returns with the edit already over, which is why the checks below need no waiting.
        sessions.endAsking({code});
        EXPECT_EQ(registry.find(code), nullptr) << c.number;
        EXPECT_FALSE(store.isSectionOpen(code)) << c.number;
        const std::vector<RecoveredFile> kept = listRecoveryFolder();
        if (c.answerAfterMs == 0) {
            // With two sections in use before, Save must give three and Discard leave two.
            EXPECT_EQ(store.sectionsInUse(slot), versions + (c.choice == EditorWindow::Choice::Save ? 1 : 0));
            if (c.choice == EditorWindow::Choice::Save) {
                EXPECT_NE(storedText(store.lastSectionCode(slot)).find("TYPED"), std::string::npos);
            }
            EXPECT_FALSE(std::filesystem::exists(working)) << "the edit is over: its file goes";
            EXPECT_TRUE(kept.empty());
        } else {
            // Nothing deleted, nothing stored: the working file is kept with its note.
            EXPECT_EQ(store.sectionsInUse(slot), versions);
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_NE(kept[0].note.find("Section=" + store.getSectionNumberText(code)), std::string::npos) << kept[0].note;
            EXPECT_NE(kept[0].note.find(path("socket.spp")), std::string::npos);
            ASSERT_FALSE(capture.notifier.shown.empty());
            EXPECT_NE(capture.notifier.shown.back().text.find(kept[0].path), std::string::npos);
            // The writer's late Save cannot reach the moved file; the editor
            // says so (its box is closed here) and keeps the text.
            QTimer closer;
            // A modal box would hold this thread in its own event loop; the timer still fires
            // there and closes it, so the test can go on.
            QObject::connect(&closer, &QTimer::timeout, [] {
                if (QWidget* box = QApplication::activeModalWidget()) box->close();
            });
            closer.start(50);
            spinUntil([] { return false; }, 1500);
            EXPECT_TRUE(editor.window()->isVisible());
            EXPECT_TRUE(editor.window()->isModified());
            // Leaves the recovery folder empty again, as a further case would expect to find it.
            removeRecoveredFile(kept[0].path);
        }
        capture.notifier.shown.clear();
    }
}

} // namespace
} // namespace tamrin::testing
