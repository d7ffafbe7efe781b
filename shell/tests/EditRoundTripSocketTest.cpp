// A section's road over the editor protocol: the project opens it for the
// editor program, the program's side of the protocol connects to an editor
// served in this process, and what the editor saves and closes comes back as
// versions of the section.
#include "EditorBridgeTestSupport.h"

#include "editor/service/EditorService.h"
#include "editor/window/SectionTextEdit.h"
#include "platform/ServiceFolder.h"
#include "shell/bridge/SocketEditorProtocol.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include "platform/testing/SpinEventLoop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace tamrin::testing {
namespace {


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
        protocol.tryIntervalMs = 20;
    }
    ~SocketBridge() override
    {
        sessions.closeAll();
        std::filesystem::remove_all(service);
    }
    std::string programFolder()
    {
        const std::string folder = path("bin");
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/rixedit") << "#!/bin/sh\nexit 0\n";
        ::chmod((folder + "/rixedit").c_str(), 0700);
        return folder;
    }
    void SetUp() override
    {
        ASSERT_FALSE(service.empty());
        ASSERT_EQ(store.createProject(3, slot, 0, 1, false, path("socket.spp"), true), err::Ok);
        model = std::make_unique<PFileViewers>(store, settings, nullptr);
        model->setSlot(slot);
        editing = std::make_unique<SectionEditOps>(store, settings, chk, *model, registry, host);
        host.sessions = &sessions;
        frame.attach(editing.get(), &sessions);
        settings.settings.DefaultProjectEditor = 0; // the editor program
    }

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
    ASSERT_TRUE(capture.notifier.shown.empty()) << capture.notifier.shown[0].text;

    QTest::keyClicks(editor.window()->editor(), "X");
    ASSERT_TRUE(editor.window()->save());
    EditSession* session = registry.find(code);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(spinUntil([&] { return session->latestCodenum != code; }));
    const codenum second = session->latestCodenum;
    EXPECT_NE(storedText(second).find(std::string("\0XPROJECT", 9)), std::string::npos);

    QTest::keyClicks(editor.window()->editor(), "Y");
    ASSERT_TRUE(editor.window()->saveAndClose());
    ASSERT_TRUE(spinUntil([&] { return registry.find(code) == nullptr; }));
    const codenum third = store.lastSectionCode(slot);
    ASSERT_NE(third, second);
    EXPECT_NE(storedText(third).find(std::string("\0XYPROJECT", 10)), std::string::npos);
    EXPECT_EQ(store.getPageCount(third), 3);
}

TEST_F(SocketBridge, AnEditorGoneWithoutItsReportOffersItsChangedFile)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) GTEST_SKIP() << "no widget application";
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        SectionEntry e = entry(answer == Answer::Yes ? "012345" : "012346", "Title", 0, 4);
        codenum code = kNoSection;
        ASSERT_EQ(store.addSectionBuffer(slot, e, "src/s.mas", code, text("original", 3), false, nullptr, 0), err::Ok);
        model->refreshViews(false, 0);
        ASSERT_EQ(editing->editSection(code, RunMode::Editor, 0), 1);
        const std::string working = registry.find(code)->dataPath;
        char topic[9];
        std::snprintf(topic, sizeof topic, "%8.8X", static_cast<unsigned>(code));
        auto editor = std::make_unique<EditorService>(code, false, protocol.client().tokenOf(topic));
        std::string error;
        ASSERT_TRUE(editor->listen(service, error)) << error;
        ASSERT_TRUE(spinUntil([&] { return editor->window() && editor->window()->isVisible(); }));
        const int versions = store.sectionsInUse(slot);

        // Written, then gone before the report.
        std::ofstream(working, std::ios::binary | std::ios::trunc) << text("written, never reported", 2);
        capture.notifier.answers.push_back(answer);
        editor.reset();
        ASSERT_TRUE(spinUntil([&] { return registry.find(code) == nullptr; }));
        ASSERT_EQ(capture.notifier.shown.size(), 1u);
        EXPECT_NE(capture.notifier.shown[0].text.find("without reporting a save"), std::string::npos);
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

} // namespace
} // namespace tamrin::testing
