/*
 * Lets tests drive SectionEditOps against a real store and list model while the outside world is
 * faked. The operations hand FakeEditingHost the path of an index file; it reads that file and
 * returns a FakeSession built from it. The EditSessions registry is shared between the operations
 * and RegistryGuard, through which held working files are looked up. Sections are added straight
 * to the store, so the model has to be refreshed before their rows can be found.
 */
#pragma once
// A project in a store fixture with its list model, the edit operations over
// it, and a host whose dialogs and sessions are scripted by the test.
#include "projectview/editing/EditSession.h"
#include "projectview/editing/EditingHost.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/editing/SectionEditOps.h"
#include "sectiontext/util/EditIndexLine.h"
#include "store/project/EditRequest.h"
#include "store/settings/SYSIO.h"
#include "store/project/SectionEntryText.h"
#include "store/project/WorkingFileGuard.h"
#include "store/tests/StoreFixture.h"

#include <QCoreApplication>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamrin::testing {

inline QCoreApplication& editTestApp()
{
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // must be static and not locals.
    static int argc = 1;
    static char name[] = "projectview_tests";
    static char* argv[] = {name, nullptr};
    // Runs once per process. If an application already exists the pointer stays null and that
    // instance is returned; otherwise the new one is left undeleted until the process ends.
    static QCoreApplication* a = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)a;
    return *QCoreApplication::instance();
}

class FakeSession : public EditSession {
public:
    std::string title;
    int viewUpdates = 0;
    void setTitle(const std::string& t) override { title = t; }
    void updateViews() override { ++viewUpdates; }
};

// Calls are recorded in the vectors and counters, and answers come from the public fields. An
// answer is not used up: it holds for later calls until the test changes it.
class FakeEditingHost : public EditingHost {
public:
    // What the session would read from the index file.
    std::vector<std::string> opened;
    std::vector<EditIndexLine> lines;
    std::vector<std::unique_ptr<FakeSession>> sessions;
    bool refuseSession = false;
    std::vector<codenum> ended;
    // The default is an answer of 0, not an empty optional, so a test that ignores the filter
    // question still gets a choice.
    std::optional<int> filterChoice = 0;
    int filterAsked = 0;
    std::optional<std::string> writeBackPath;
    StoreError exportResult = err::Ok;
    std::vector<std::string> exported;
    std::string exportBytes = "exported\r\n";

    EditSession* openEditSession(const std::string& indexPath) override
    {
        opened.push_back(indexPath);
        std::string error;
        // An unreadable index leaves its path in opened but adds nothing to lines, so the two
        // vectors can differ in length.
        const std::optional<EditIndexLine> line = readEditIndexFile(indexPath, error);
        if (line)
            lines.push_back(*line);
        // Refusal comes after the recording, so a test can still check which index it was asked to
        // open.
        if (refuseSession || !line)
            return nullptr;
        auto s = std::make_unique<FakeSession>();
        s->code = s->latestCodenum = line->codenum;
        s->firstCodenum = kNoSection;
        s->dataPath = line->path;
        s->holdsWorkingFile = line->kind == EditorKind::Program || line->kind == EditorKind::Library;
        sessions.push_back(std::move(s));
        // The host owns the sessions and does not erase them when they end. Growth of the vector
        // moves only the unique_ptrs, so pointers returned earlier stay valid.
        return sessions.back().get();
    }
    void endEditSession(codenum code) override { ended.push_back(code); }
    std::optional<int> askSectionFilter(const std::string&, int) override
    {
        ++filterAsked;
        return filterChoice;
    }
    bool askPrintOptions(codenum, EditRequest& request) override
    {
        request.fromPage = 2;
        request.toPage = 3;
        return true;
    }
    void printDivision(int, int) override {}
    void editExternalSection(codenum) override {}
    std::optional<std::string> askWriteBackPath(const std::string&) override { return writeBackPath; }
    StoreError exportSection(codenum, const std::string& path) override
    {
        exported.push_back(path);
        // The path is recorded even for a scripted failure, but a file appears only on success.
        // Binary mode keeps the line end in exportBytes unchanged on every platform.
        if (exportResult == err::Ok) {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << exportBytes;
        }
        return exportResult;
    }
};

// The sessions' answer to the store: a working file is held while its
// session says so.
class RegistryGuard final : public WorkingFileGuard {
public:
    explicit RegistryGuard(EditSessions& s) : sessions(s) {}
    bool isHeld(const std::string& path) const override { return sessions.holds(path); }
    EditSessions& sessions;
};

class EditFixture : public StoreFixture {
public:
    EditFixture() : guard(sessions), guardInstalled(&guard)
    {
        editTestApp();
        // The flag is reached through a static call and outlives the fixture, so it is set again
        // here to keep one test's printing from affecting the next.
        SectionEditOps::firstPrint() = true;
    }

    void SetUp() override
    {
        // The call fills slot, which the model needs, and the edit operations in turn need the
        // model, so the three steps must stay in this order.
        ASSERT_EQ(store.createProject(3, slot, 0, 1, false, path("edit.spp"), true), err::Ok);
        model = std::make_unique<PFileViewers>(store, settings, nullptr);
        model->setSlot(slot);
        editing = std::make_unique<SectionEditOps>(store, settings, chk, *model, sessions, host);
        settings.settings.DefaultProjectEditor = 1; // the library
    }

    codenum addSection(const std::string& number, int sourceType = 0, int level = 4,
                       const std::string& body = std::string())
    {
        SectionEntry e = entry(number, "Title " + number, sourceType, level);
        codenum code = kNoSection;
        // An empty body is replaced by generated text, so this helper cannot make a section that
        // is really empty.
        EXPECT_EQ(store.addSectionBuffer(slot, e, "src/" + number + ".mas", code,
                                         body.empty() ? text(number, 4) : body, false, nullptr, 0),
                  err::Ok);
        model->refreshViews(false, 0);
        return code;
    }

    void makeCurrent(codenum code)
    {
        // Without the refresh rowOf could miss a section the store has just changed. A failed
        // ASSERT leaves only this helper, not the calling test.
        model->refreshViews(false, 0);
        ASSERT_TRUE(model->makeRowCurrent(model->rowOf(code)));
    }

    SYSIO settings;
    int slot = 0;
    EditSessions sessions;
    FakeEditingHost host;
    // Declaration order matters: the guard refers to sessions, and guardInstalled to the guard.
    // Destruction runs backwards, so the installation ends before the guard and the registry
    // disappear.
    RegistryGuard guard;
    ScopedAppSingleton<WorkingFileGuard> guardInstalled;
    std::unique_ptr<PFileViewers> model;
    std::unique_ptr<SectionEditOps> editing;
};

} // namespace tamrin::testing
