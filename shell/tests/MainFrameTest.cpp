// The main frame offscreen: its placement from the profile, the window
// messages (sent, posted, and the wait after a print report), the editor's
// reports through a fake of the editing sessions, and the printer line length.
#include "ShellTestSupport.h"

#include "platform/Profile.h"
#include "platform/StringCatalog.h"
#include "platform/ui/QtPrinterText.h"
#include "projectview/documents/CTamrinPrj.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/documents/ProjectDocumentHost.h"
#include "projectview/ui/CChildPFrm.h"
#include "shell/bridge/AdviseCode.h"
#include "shell/frame/CMainFrame.h"
#include "shell/bridge/EditorReports.h"
#include "shell/frame/MessageWindow.h"
#include "shell/frame/ProjectChildWindow.h"
#include "shell/frame/QtServices.h"
#include "store/settings/SYSIO.h"
#include "store/tests/StoreFixture.h"

#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextEdit>

namespace tamrin::testing {
namespace {

// Drives the main frame through its numbered messages and checks what reaches the store, the
// status panes, the profile and the editing sessions. The free functions that parse window
// positions and unpack message parameters are tested first, without a window. The fixture then
// builds a frame on a temporary profile and store, with a recording object in place of the editing
// sessions. A test opens a project, sends or posts messages carrying its section codes, and
// compares the recorded calls. Sent messages act at once; posted ones need the event loop to run.
TEST(MainFramePlacement, WindowPosIsReadFromTheRight)
{
    const struct {
        const char* text;
        WindowRect expected;
    } cases[] = {
        {"10,20,800,600", {10, 20, 800, 600}},
        {"800,600", {1, 2, 800, 600}},  // one comma: right and bottom only
        {"20,800,600", {1, 20, 800, 600}},
        {"600", {1, 2, 3, 4}},          // none: nothing
        {"7,8,9,x", {7, 8, 9, 0}},      // a field that is no number reads 0
        {" -5, 6,70 ,80", {-5, 6, 70, 80}},
    };
    for (const auto& c : cases) {
        // The starting values 1 to 4 show which fields the text left alone. "20,800,600" fills
        // from the right, so bottom, right and top are set and left stays 1.
        WindowRect r{1, 2, 3, 4};
        applyWindowPos(c.text, r);
        EXPECT_EQ(r, c.expected) << c.text;
    }
    EXPECT_EQ(formatWindowPos({10, 20, 800, 600}), "10,20,800,600");
}

TEST(MainFrameAdvise, WparamAndLparamFields)
{
    const AdviseMessage m = decodeAdvise(packAdviseWparam(7, 9, 3), packAdviseLparam(0xAB, 0x1041));
    EXPECT_EQ(m.code, 7);
    EXPECT_EQ(m.count, 9);
    EXPECT_EQ(m.value, 3);
    EXPECT_EQ(m.extra, 0xAB);
    // value sits in the low bits, count from bit 16 and extra from bit 24: 3, 9 and 0xAB give
    // 0xAB090003.
    EXPECT_EQ(m.code16, 0x1041);
    // The editor's values keep every field: the extra byte is not lost under the code.
    EXPECT_EQ(editorValues(m), 3u | 9u << 16 | 0xABu << 24);
    const std::vector<codenum> series = {0x1001, 0x1002, 0x1003, 0x1004, 0x1005};
    // The value counts from 1, so 3 picks the third entry, 0x1003. With five entries, 0 and 6 fall
    // outside and give no target.
    EXPECT_EQ(pageCountTarget(0x1001, series, 3), 0x1003);
    EXPECT_EQ(pageCountTarget(0x1001, series, 0), std::nullopt);
    EXPECT_EQ(pageCountTarget(0x1001, series, 6), std::nullopt);
    EXPECT_EQ(pageCountTarget(0x1001, {}, 0), 0x1001) << "no series: the reported section";
}

// Plays the editing sessions for the frame. It notes the calls the tests care about and answers
// queries from fields that a test sets beforehand; the remaining calls do nothing and report a
// fixed result.
class RecordingReports final : public EditorReports {
public:
    struct Call {
        int slot, endCode;
        codenum code;
        void* document;
        std::uint32_t values;
        // Lets a whole vector of calls be compared at once, so order and number are checked along
        // with the values.
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> terminated;
    std::vector<void*> released;
    std::vector<codenum> closed;
    // Returned only for a query with firstCode; any other code gets nullopt, which the frame takes
    // as having no document.
    std::optional<EditDocumentRef> byFirst;
    codenum firstCode = kNoSection;
    std::optional<EditDocumentRef> batch;
    // Has three states: nullopt means no edit request, an empty vector a request without a series,
    // and a filled one the series itself. The page count test relies on the first two being told
    // apart.
    std::optional<std::vector<codenum>> series;
    int editorClosedCalls = 0;

    int editTerminate(int slot, int endCode, codenum code, void* document, std::uint32_t values) override
    {
        terminated.push_back({slot, endCode, code, document, values});
        return 0;
    }
    int applyEditTerminate(int, codenum) override { return 0; }
    int writeBackSourceFile(int, codenum) override { return 0; }
    bool closeEditingDocument(codenum code) override
    {
        closed.push_back(code);
        return true;
    }
    void forgetEditor(codenum) override {}
    void destroyEditorView(codenum) override {}
    std::optional<EditDocumentRef> documentByFirstCodenum(int, codenum code) override
    {
        return code == firstCode ? byFirst : std::nullopt;
    }
    std::optional<EditDocumentRef> printBatchDocument(int) override { return batch; }
    void releaseNextSeriesDocument(void* document) override { released.push_back(document); }
    std::optional<std::vector<codenum>> printSeries(codenum) override { return series; }
    void editorClosed() override { ++editorClosedCalls; }
    void updateOpenSectionViews(int slot) override { moved.push_back(slot); }
    std::vector<int> moved;
};

// Answers the document's requests without a user: no save path is ever given, and closing editors
// or opening linked projects does nothing.
class NoHost final : public ProjectDocumentHost {
public:
    std::optional<std::string> askSavePath(const std::string&) override { return std::nullopt; }
    void closeEditingDocument(codenum) override {}
    void openLinkedProjects(int) override {}
};

class MainFrame : public StoreFixture {
protected:
    void SetUp() override
    {
        // The application object must exist before the frame, as Qt does not allow a widget
        // without one.
        qtApp();
        frame = std::make_unique<CMainFrame>(profileEnv.user(), &store, &settings);
        frame->setEditorReports(&sessions);
    }
    void TearDown() override
    {
        // The project windows own documents that refer to the store, the settings and the host, so
        // they are closed while all of these still exist.
        frame->mdiArea().closeAllSubWindows();
        frame.reset();
    }

    // A project of five sections opened in a window of the frame.
    int openProject(int fontSize = 0)
    {
        const std::string file = path("job.spp");
        writeProject(file, {.sections = 5, .fontSize = fontSize});
        auto doc = std::make_unique<CTamrinPrj>(store, settings, nullptr, host);
        EXPECT_TRUE(doc->onOpenDocument(file));
        // Read before the document is moved into the window, since doc is null afterwards.
        const int slot = doc->slot;
        auto* w = new ProjectChildWindow(std::move(doc), 129, store, settings, nullptr);
        frame->mdiArea().addSubWindow(w);
        w->show();
        // Made active explicitly, because activeProjectWindow is how a test gets back to this
        // window.
        frame->mdiArea().setActiveSubWindow(w);
        return slot;
    }
    std::vector<codenum> sections(int slot)
    {
        std::vector<codenum> out;
        const SectAttrFilter all = SectAttrFilter::all();
        // The codes come in the store's order and the walk ends at the first code that is no
        // section. The tests index the result, so s[0] is the first section.
        for (codenum c = store.findFirstSection(slot, false, all); !isNoSection(c); c = store.findNextSection(c, false, all))
            out.push_back(c);
        return out;
    }
    std::intptr_t advise(int code, int count, int value, int extra, codenum c)
    {
        // Calls the handler directly, so the effect is there on return. The print test uses
        // postUserMessage where the delay itself matters.
        return frame->onUserMessage(CMainFrame::Advise, packAdviseWparam(code, count, value), packAdviseLparam(extra, c));
    }

    fakes::TempProfileEnv profileEnv;
    SYSIO settings;
    NoHost host;
    RecordingReports sessions;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(MainFrame, PlacementFromTheProfile)
{
    const struct {
        const char* maximised;
        ShowCommand start;
        ShowCommand shown;
    } cases[] = {{"0", ShowCommand::Normal, ShowCommand::Normal},
                 {"1", ShowCommand::Normal, ShowCommand::Maximized},
                 {"1", ShowCommand::Minimized, ShowCommand::Minimized}};
    for (const auto& c : cases) {
        // The profile is filled before the frame is built and placed, since that is where the
        // placement comes from.
        profileEnv.user().writeString("Settings", "WindowPos", "10,20,800,600");
        profileEnv.user().writeString("Settings", "WindowMaximised", c.maximised);
        CMainFrame f(profileEnv.user(), &store, &settings);
        f.restoreWindowPlacement(c.start);
        QApplication::processEvents();
        EXPECT_EQ(f.currentPlacement().show, c.shown) << c.maximised;
        // The text holds edges, not a size: 800 - 10 gives a width of 790 and 600 - 20 a height of
        // 580. Maximising or minimising must leave this rectangle untouched, or the saved position
        // would be lost.
        EXPECT_EQ(f.normalGeometry(), QRect(10, 20, 790, 580)) << "the normal rectangle stays " << c.maximised;
        // Closing writes both values back.
        f.close();
        EXPECT_EQ(profileEnv.user().readString("Settings", "WindowPos").value_or(""), "10,20,800,600");
        // Only a maximised window writes 1. The third case read 1 but was started minimised, so it
        // writes 0.
        EXPECT_EQ(profileEnv.user().readInt("Settings", "WindowMaximised").value_or(-1),
                  c.shown == ShowCommand::Maximized ? 1 : 0);
    }
}

TEST_F(MainFrame, SaveReportsReachTheSectionsNewestVersion)
{
    const int slot = openProject();
    const std::vector<codenum> s = sections(slot);
    int marker = 0;
    sessions.firstCode = s[0];
    // A report for s[0] must therefore arrive as s[1] with this document. s[2] and s[3] have no
    // such entry and go through under their own code with a null document.
    sessions.byFirst = EditDocumentRef{&marker, s[1], true};
    advise(1, 4, 660, 0x12, s[0]);
    advise(2, 4, 660, 0x12, s[2]);
    advise(3, 0, 0, 0, s[3]);
    // Codes 4, 0 and 9 must end no edit, which is why only three calls are expected from six
    // reports.
    advise(4, 0, 0, 0, s[3]);
    advise(0, 0, 0, 0, s[3]);
    advise(9, 0, 0, 0, s[3]);
    // The packed form of the report, 660 | 4 << 16 | 0x12 << 24, is 0x12040294.
    const std::uint32_t values = 660u | 4u << 16 | 0x12u << 24;
    const std::vector<RecordingReports::Call> expected = {
        {slot, 1, s[1], &marker, values}, // mapped from its first code to its latest
        {slot, 2, s[2], nullptr, values},
        {slot, 3, s[3], nullptr, 0},
    };
    EXPECT_EQ(sessions.terminated, expected);
    EXPECT_EQ(frame->lastEditCodenum(), 0) << "cleared by the last report";
    advise(2, 0, 0, 0, s[4]);
    EXPECT_EQ(frame->lastEditCodenum(), s[4]);
    // A report for a slot without a project window does nothing.
    sessions.terminated.clear();
    // Picks a neighbouring slot that stays within 1 to 8: slot 8 takes 7, any other takes the next
    // one up.
    advise(2, 0, 0, 0, makeCodenum(slot == 8 ? 7 : slot + 1, 1, 1));
    EXPECT_TRUE(sessions.terminated.empty());
}

TEST_F(MainFrame, PrintedPageCountsGoToTheSeriesEntry)
{
    const int slot = openProject();
    const std::vector<codenum> s = sections(slot);
    const auto counts = [&] {
        std::vector<int> c;
        for (codenum code : s)
            c.push_back(store.getPageCount(code));
        return c;
    };
    // Taken before any report, so later checks can tell an untouched count from a stored one.
    const std::vector<int> before = counts();
    sessions.series = std::vector<codenum>(s.begin(), s.end());
    advise(7, 9, 3, 0, s[0]);
    EXPECT_EQ(store.getPageCount(s[2]), 9) << "value 3: the third of the series";
    // With a series of five, 0 lies just before it, 6 just after it, and 0xFFFF is the largest
    // 16-bit value. The first and last sections are checked because a value forced into range
    // would land on one of them.
    for (int outside : {0, 6, 0xFFFF}) {
        advise(7, 11, outside, 0, s[0]);
        EXPECT_EQ(counts()[0], before[0]) << outside;
        EXPECT_EQ(counts()[4], before[4]) << outside;
    }
    // An empty series still counts as an edit request, so the count goes to the reported section.
    // The reset further down removes the request, and nothing is stored.
    sessions.series = std::vector<codenum>{};
    advise(7, 5, 0, 0, s[1]);
    EXPECT_EQ(store.getPageCount(s[1]), 5) << "no series: the section itself";
    sessions.series.reset();
    advise(7, 6, 0, 0, s[3]);
    EXPECT_EQ(store.getPageCount(s[3]), before[3]) << "no edit request: nothing stored";
}

TEST_F(MainFrame, PrintCompleteIsPostedThenWaitsBeforeTheNextDocument)
{
    const int slot = openProject();
    const codenum c = sections(slot)[0];
    int document = 0;
    frame->postUserMessage(CMainFrame::Advise, packAdviseWparam(6, 0, 0), packAdviseLparam(0, c));
    EXPECT_EQ(frame->pendingPrintReports(), 0u) << "posted: nothing before the event loop runs";
    QApplication::processEvents();
    ASSERT_EQ(frame->pendingPrintReports(), 1u);
    EXPECT_TRUE(frame->printWaitTimer().isActive());
    // The wait is two seconds. The test ends it by calling completePrintWait instead of letting
    // the time pass.
    EXPECT_EQ(frame->printWaitTimer().interval(), 2000);
    EXPECT_TRUE(sessions.released.empty()) << "nothing happens before the wait ends";
    // The wait's end: the print batch's document gets its next one.
    sessions.batch = EditDocumentRef{&document, c, true};
    frame->completePrintWait();
    EXPECT_EQ(sessions.released, std::vector<void*>{&document});
    // Without a batch document the edit ends as a discard.
    sessions.batch.reset();
    // A second report is needed, because the first one was used up by the wait that has just
    // ended.
    frame->postUserMessage(CMainFrame::Advise, packAdviseWparam(6, 0, 0), packAdviseLparam(0, c));
    QApplication::processEvents();
    frame->completePrintWait();
    // Exactly one call shows that the first wait, which had a batch document, released it without
    // ending an edit.
    ASSERT_EQ(sessions.terminated.size(), 1u);
    EXPECT_EQ(sessions.terminated[0].endCode, 3);
    EXPECT_EQ(frame->lastEditCodenum(), c);
}

TEST_F(MainFrame, EditorReportsAfterShutDownBeganAreIgnored)
{
    const int slot = openProject();
    const codenum c = sections(slot)[0];
    // Qt holds back move events for a hidden widget, so the frame has to be on screen before it is
    // moved.
    frame->show();
    QApplication::processEvents();
    // Showing the frame can itself report a move, and only the one made below should count.
    sessions.moved.clear();
    frame->move(frame->pos() + QPoint(15, 10));
    QApplication::processEvents();
    EXPECT_EQ(sessions.moved, std::vector<int>{slot}) << "the project's open editors follow the window";
    // From here on, all three ways an editor can report, Advise, CloseEditor and EditTerminate,
    // must leave the sessions untouched.
    frame->beginShutdown();
    advise(2, 0, 0, 0, c);
    frame->onUserMessage(CMainFrame::CloseEditor, 0, c);
    frame->onUserMessage(CMainFrame::EditTerminate, 2, c);
    EXPECT_TRUE(sessions.terminated.empty());
    EXPECT_TRUE(sessions.closed.empty());
    EXPECT_EQ(sessions.editorClosedCalls, 0);
}

TEST_F(MainFrame, StatusPanesAndTraceLines)
{
    const int slot = openProject();
    const codenum c = sections(slot)[1];
    // The text pointer travels in the first parameter. The byte E9 is é in code page 1252, and the
    // hex escape ends before t because t is not a hex digit.
    frame->onUserMessage(CMainFrame::StatusText, reinterpret_cast<std::uintptr_t>("Saving \xE9t\xE9"), 0);
    EXPECT_EQ(frame->paneText(0), QString::fromUtf8("Saving été")) << "ANSI text shown";
    // With a null pointer, the second parameter is taken as the id of a catalog string.
    frame->onUserMessage(CMainFrame::StatusText, 0, 213);
    EXPECT_EQ(frame->paneText(0).toStdString(), loadString(213));
    const char* texts[] = {"layout", "AutoSave ON", " "};
    // The pane messages carry their pointer in the second parameter, unlike StatusText.
    frame->onUserMessage(CMainFrame::SetPane1Text, 0, reinterpret_cast<std::intptr_t>(texts[0]));
    frame->onUserMessage(CMainFrame::SetPane2Text, 0, reinterpret_cast<std::intptr_t>(texts[1]));
    frame->onUserMessage(CMainFrame::SetPane3Text, 0, reinterpret_cast<std::intptr_t>(texts[2]));
    EXPECT_EQ(frame->paneText(1), "layout");
    EXPECT_EQ(frame->paneText(2), "AutoSave ON");
    EXPECT_EQ(frame->paneText(3), " ");
    EXPECT_EQ(frame->paneText(4), "") << "the lock-key panes stay empty";
    EXPECT_EQ(frame->onUserMessage(CMainFrame::Unused208, 1, 2), 0);

    // No section: only the editor-closed flag is set.
    frame->onUserMessage(CMainFrame::CloseEditor, 0, kNoSection);
    frame->onUserMessage(CMainFrame::EditTerminate, 2, kNoSection);
    // One call for the two messages together, not one each.
    EXPECT_EQ(sessions.editorClosedCalls, 1);
    EXPECT_TRUE(sessions.closed.empty());
    EXPECT_TRUE(sessions.terminated.empty());

    // With the trace on, the editor's close is written to the message window.
    settings.debugTrace = true;
    // The frame was given a pointer to settings, so switching the trace on works for the frame
    // that already exists.
    frame->onUserMessage(CMainFrame::CloseEditor, 0, c);
    EXPECT_EQ(sessions.closed, std::vector<codenum>{c});
    ASSERT_TRUE(frame->messages().isOpen());
    const QString log = frame->messages().messageEdit()->toPlainText();
    // The section code is logged as upper-case hex without a prefix, and the entry line must be
    // the first text in the window.
    EXPECT_TRUE(log.startsWith("theApp.OnCloseEditor - Entry: codenum = " + QString::number(c, 16).toUpper() + "\n"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("lastSectionDoc = NULL")) << log.toStdString();
}

TEST_F(MainFrame, ListSettingsAndPrinterLineLength)
{
    const int slot = openProject(11);
    CChildPFrm& window = frame->activeProjectWindow()->frame();
    frame->onUserMessage(CMainFrame::ListFilterChanged, CChildPFrm::kShowRetired, 1);
    EXPECT_TRUE(window.listModel().showRetired());

    QtPrinterText pdf(QtPrinterText::Source::Pdf);
    // The printer object is a local and is registered by address, so it has to be unregistered
    // before the test ends.
    setPrinterText(&pdf);
    // A Courier New character is 0.6 of the font size wide: 6.6 pt at 11 pt, so 72 characters take
    // 475.2 pt.
    EXPECT_EQ(frame->onUserMessage(CMainFrame::GetPrinterLineLength, 0, slot), 72) << "660 at 11 pt Courier New";
    EXPECT_EQ(frame->onUserMessage(CMainFrame::GetPrinterLineLength, 0, 8), -1) << "no project in that slot";
    setPrinterText(nullptr);
    EXPECT_EQ(frame->onUserMessage(CMainFrame::GetPrinterLineLength, 0, slot), -1) << "no printer";
}

TEST_F(MainFrame, ServicesShowStatusAndReportsInTheFrame)
{
    // Status texts and report windows reach this frame through the services object, so it must
    // exist before statusSink and textWindow are used.
    QtServices services(*frame);
    statusSink().showString(213);
    EXPECT_EQ(frame->paneText(0).toStdString(), loadString(213));
    statusSink().showText("Saving...");
    EXPECT_EQ(frame->paneText(0), "Saving...");
    const std::string report = path("report.txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before showFile reads it.
    std::ofstream(report, std::ios::binary) << "Related sections\r\n09 91 23 Painting \xE9t\xE9\r\n";
    // The last argument asks for the file to be deleted after reading. The text must therefore be
    // held by the window, as the checks below find it with the file gone.
    ASSERT_TRUE(textWindow().showFile(report, "Report", true));
    EXPECT_FALSE(std::filesystem::exists(report)) << "deleted once read";
    auto* shown = frame->findChild<QPlainTextEdit*>("textFileWindow");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isReadOnly());
    EXPECT_TRUE(shown->toPlainText().contains(QString::fromUtf8("Painting été")));
    EXPECT_FALSE(textWindow().showFile(path("missing.txt"), "Report", false));
    EXPECT_FALSE(textWindow().showFile(dir, "Report", false)) << "a folder is not shown";
    // A deleted widget takes itself off its parent's list, so the frame does not delete it again.
    delete shown;
}

} // namespace
} // namespace tamrin::testing
