/*
 * Lets a test start an edit in the program and then play the editor's part. The fixture's edit
 * operations reach EditingSessions through SessionHost, and the library loaded from the stub's
 * path is handed the record. StubLibrary then calls into that same loaded copy to save or close,
 * and the reports come back through RoutingFrame, which logs them before the router acts. The
 * EditorLibrary singleton outlives a single test, so the fixture resets it at both ends. SetUp has
 * to finish before an edit, because it connects the host and the frame to the sessions.
 */
#pragma once
// A project with its list, the edit operations, real editing sessions and a
// main frame that routes the editor's reports back as the program's frame
// does; the editor library is the stub built beside the tests.
#include "projectview/editing/EditSession.h"
#include "projectview/editing/EditingHost.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/editing/SectionEditOps.h"
#include "shell/bridge/CTamrinDoc.h"
#include "shell/bridge/EditingSessions.h"
#include "shell/bridge/EditorBridgeLinks.h"
#include "shell/bridge/EditorLibrary.h"
#include "shell/bridge/EditorReportRouter.h"
#include "store/project/EditRequest.h"
#include "store/settings/SYSIO.h"
#include "store/tests/StoreFixture.h"

#include <QCoreApplication>

#include <dlfcn.h>

#include <memory>
#include <string>
#include <vector>

namespace tamrin::testing {

inline QCoreApplication& bridgeTestApp()
{
    // Static because QCoreApplication keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "shell_tests";
    static char* argv[] = {name, nullptr};
    // Stays null if an application already exists, so the return below asks Qt for the instance
    // instead of using this pointer.
    static QCoreApplication* a = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)a;
    return *QCoreApplication::instance();
}

// The test's handle on the stub library (the same one the program loaded).
struct StubLibrary {
    template <class F>
    static F function(const char* name)
    {
        // RTLD_NOLOAD finds the stub only if it is already in memory. A lookup therefore cannot
        // load it by itself, and null tells a test that the program has unloaded it.
        void* handle = ::dlopen(SCRIVO_STUB_PATH, RTLD_NOW | RTLD_NOLOAD);
        if (!handle)
            return nullptr;
        // The handle is closed again at once, since keeping its reference would hold the library
        // in memory after the program freed it. The returned pointer is good only while the
        // program keeps the library loaded.
        void* f = ::dlsym(handle, name);
        ::dlclose(handle);
        return reinterpret_cast<F>(f);
    }
    // -1 stands for a library that is not loaded, which keeps it apart from a loaded one with no
    // calls yet.
    static int calls() { auto f = function<int (*)()>("scrivoStubCalls"); return f ? f() : -1; }
    static const EdiIFace* last() { auto f = function<const EdiIFace* (*)()>("scrivoStubLastRecord"); return f ? f() : nullptr; }
    static int save(const char* body, int advise, int count = 0, int value = 0, int extra = 0)
    {
        auto f = function<int (*)(const char*, int, int, int, int)>("scrivoStubSave");
        return f ? f(body, advise, count, value, extra) : 0;
    }
    static void close() { if (auto f = function<void (*)()>("scrivoStubClose")) f(); }
    static void saveOnShutdown(const char* body)
    {
        if (auto f = function<void (*)(const char*)>("scrivoStubSaveOnShutdown"))
            f(body);
    }
    static void lateClose() { if (auto f = function<void (*)()>("scrivoStubLateClose")) f(); }
    // Read from the environment and not from the library, so the number survives an unload.
    // Compare it with a value taken earlier in the test, as it is not reset here.
    static int loads()
    {
        const char* n = std::getenv("SCRIVO_STUB_LOADS");
        return n ? std::atoi(n) : 0;
    }
};

struct FrameLog {
    std::vector<codenum> closed;
    std::vector<codenum> forgotten;
    std::vector<std::pair<int, codenum>> ended;
    std::vector<std::pair<AdviseCode, std::uint32_t>> advised;
};

// The program's router with a record of what reached the frame.
class RoutingFrame : public EditorReportRouter {
public:
    // The lambda reads editing_ when it is called, not now, so it sees the pointer that attach
    // sets later. The log is held by reference and must outlive the frame.
    RoutingFrame(RixPIO& store, EditSessions& registry, FrameLog& log)
        : EditorReportRouter(store, registry, [this](int) { return editing_; }), log_(log)
    {
    }
    void attach(SectionEditOps* editing, EditingSessions* sessions)
    {
        editing_ = editing;
        setSessions(sessions);
    }
    void editorClosed(codenum code) override
    {
        log_.closed.push_back(code);
        EditorReportRouter::editorClosed(code);
    }
    StoreError editorAdvise(codenum code, AdviseCode advise, std::uint32_t values, bool posted) override
    {
        log_.advised.emplace_back(advise, values);
        return EditorReportRouter::editorAdvise(code, advise, values, posted);
    }
    void forgetSession(codenum code) override
    {
        log_.forgotten.push_back(code);
        EditorReportRouter::forgetSession(code);
    }
    void sessionEnded(int code, codenum latest) override
    {
        log_.ended.emplace_back(code, latest);
        EditorReportRouter::sessionEnded(code, latest);
    }

private:
    FrameLog& log_;
    SectionEditOps* editing_ = nullptr;
};

// Answers the host's questions without a dialog: filter 0 is chosen, print options are accepted,
// no write-back path is given and an export fails. sessions must be set before a section is opened
// or closed.
class SessionHost : public EditingHost {
public:
    EditingSessions* sessions = nullptr;
    EditSession* openEditSession(const std::string& indexPath) override { return sessions->open(indexPath); }
    void endEditSession(codenum code) override { sessions->close(code); }
    std::optional<int> askSectionFilter(const std::string&, int) override { return 0; }
    bool askPrintOptions(codenum, EditRequest&) override { return true; }
    void printDivision(int, int) override {}
    void editExternalSection(codenum) override {}
    std::optional<std::string> askWriteBackPath(const std::string&) override { return std::nullopt; }
    StoreError exportSection(codenum, const std::string&) override { return -1; }
};

class BridgeFixture : public StoreFixture {
public:
    BridgeFixture()
        : frame(store, registry, frameLog),
          sessions(registry, EditorHostServices{store, settings, frame, nullptr, nullptr, "/nonexistent", {}}),
          guardInstalled(&sessions)
    {
        bridgeTestApp();
        EditorLibrary::instance().reset();
        EditorLibrary::instance().setPath(SCRIVO_STUB_PATH);
    }
    // Sessions close while the library, the frame and the edit operations still exist; resetting
    // the library first would pull it away from open sessions.
    ~BridgeFixture() override
    {
        sessions.closeAll();
        EditorLibrary::instance().reset();
    }

    void SetUp() override
    {
        ASSERT_EQ(store.createProject(3, slot, 0, 1, false, path("bridge.spp"), true), err::Ok);
        model = std::make_unique<PFileViewers>(store, settings, nullptr);
        model->setSlot(slot);
        editing = std::make_unique<SectionEditOps>(store, settings, chk, *model, registry, host);
        host.sessions = &sessions;
        frame.attach(editing.get(), &sessions);
        settings.settings.DefaultProjectEditor = 1; // the library
    }

    // Refreshes the list after storing, so that the new section has a row before a test edits it
    // or asks for its icon.
    codenum addSection(const std::string& number, const std::string& body)
    {
        SectionEntry e = entry(number, "Title " + number, 0, 4);
        codenum code = kNoSection;
        EXPECT_EQ(store.addSectionBuffer(slot, e, "src/" + number + ".mas", code, body, false, nullptr, 0), err::Ok);
        model->refreshViews(false, 0);
        return code;
    }

    // Gives -1 when the section has no row in the refreshed list.
    int iconOf(codenum code)
    {
        model->refreshViews(false, 0);
        const int row = model->rowOf(code);
        return row < 0 ? -1 : model->data(model->index(row, 0), PFileViewers::IconRole).toInt();
    }

    // The order of these members matters: frame takes references to registry and frameLog, and
    // sessions takes frame. guardInstalled follows sessions so that it is destroyed while the
    // object it points to still exists.
    SYSIO settings;
    int slot = 0;
    EditSessions registry;
    FrameLog frameLog;
    RoutingFrame frame;
    EditingSessions sessions;
    ScopedAppSingleton<WorkingFileGuard> guardInstalled;
    SessionHost host;
    std::unique_ptr<PFileViewers> model;
    std::unique_ptr<SectionEditOps> editing;
};

} // namespace tamrin::testing
