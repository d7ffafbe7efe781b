// The word-processor kind of editing session, through the main window: Edit
// on a structured section asks the filter, then the session writes its
// document as a text template with LibreOffice, shows the parser's trace in
// the program's text window, and ends when its window is closed.
#include "ShellTestSupport.h"

#include "platform/CommandIds.h"
#include "platform/StringCatalog.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/ui/CChildPFrm.h"
#include "projectview/ui/CTamrinPView.h"
#include "shell/bridge/AppEditingHost.h"
#include "shell/bridge/EditingSessions.h"
#include "shell/frame/CMainFrame.h"
#include "shell/frame/ProjectChildWindow.h"
#include "shell/viewer/SectionFilterDialogs.h"
#include "shell/viewer/WordProcessorSession.h"
#include "store/import/DocumentConverter.h"
#include "store/settings/SYSIO.h"

#include <QAction>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace tamrin::testing {
namespace {

// Runs word-processor sessions in a real application opened on a project with one structured
// section. The edit helper issues the Edit command, accepts the filter and waits until the session
// window has stopped making its document, so tests look only at a finished state. One test
// converts the written template back to text, and the other makes the conversion fail in two ways.
// Both then close the window and let the event loop run, after which the session count must be
// zero and the section no longer open.
class WordSession : public AppFixture {
protected:
    void SetUp() override
    {
        file = folder.path() + "/word.spp";
        writeProject(file, {0});
        addStructuredSection(file, "033000", kStructuredMaster);
        app = std::make_unique<CTamrinApp>(options({file}));
        ASSERT_TRUE(app->initInstance());
        // Must be set before Edit runs, because it selects the kind of session that the command
        // starts.
        app->settings()->settings.DefaultProjectEditor = static_cast<int>(EditorKind::WordProcessor);
        window = app->frame()->activeProjectWindow();
        ASSERT_TRUE(window);
        // The helpers below take the section from row 0, so the list has to show structured
        // sections.
        window->frame().applyListSetting(CChildPFrm::kShowStructured, 1);
        // Records the path instead of starting a word processor, and lets the tests check whether
        // a template was handed over.
        host().openWordTemplate = [this](const std::string& path) { opened.push_back(path); };
    }
    // The application holds a callback that writes to the opened list. Members are destroyed in
    // reverse order, so without this reset the list would go before the application.
    void TearDown() override { app.reset(); }

    AppEditingHost& host() { return app->editingHost(); }
    codenum section() const { return window->frame().listModel().codenumAt(0); }
    // Edit on the section, the filter answered with OK; the session's window.
    WordProcessorWindow* edit()
    {
        // The command stays inside the modal filter dialog until it is answered, so the answer has
        // to be supplied as a second callback.
        withModalDialog<SectFilter>(
            [this] {
                EXPECT_TRUE(window->frame().listView().makeRowCurrent(0));
                app->frame()->updateCommands();
                app->frame()->runCommand(cmdid::SectionEdit);
            },
            [](SectFilter& d) { d.accept(); });
        WordProcessorWindow* w = host().wordWindow();
        EXPECT_TRUE(w) << (capture.notifier.shown.empty() ? "" : capture.notifier.shown.back().text);
        if (w) {
            // The document is made while the event loop runs. The wait of 200 seconds is longer
            // than the 120-second limit one test sets, and it ends on failure as well as success,
            // so callers must check the state themselves.
            EXPECT_TRUE(QTest::qWaitFor([w] { return w->state() != WordProcessorWindow::State::Making; }, 200000));
        }
        return w;
    }

    std::string file;
    std::unique_ptr<CTamrinApp> app;
    // Owned by the application's frame, so it is not valid after TearDown.
    ProjectChildWindow* window = nullptr;
    std::vector<std::string> opened;
};

TEST_F(WordSession, TheTemplateHoldsTheSessionsTextAndTheTraceReachesTheTextWindow)
{
    if (DocumentConverter::findOffice().empty())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/deps.sh installs it)";
    WordProcessorWindow* w = edit();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->state(), WordProcessorWindow::State::Written)
        << (capture.notifier.shown.empty() ? "" : capture.notifier.shown[0].text);
    // Comparing the whole list also proves that the template was opened exactly once.
    ASSERT_EQ(opened, std::vector<std::string>{w->templatePath()});
    const std::string date = QDate::currentDate().toString("M/d/yy").toStdString();
    // Reading the file back through a separate conversion checks what is really in the template,
    // not what the session reports having written.
    const ConversionResult back = DocumentConverter().convert(w->templatePath(), "txt", 4096);
    ASSERT_TRUE(back.ok) << back.error;
    for (const std::string& part : {std::string("Text Header"), date, std::string("Column Heading")})
        EXPECT_NE(back.output.find(part), std::string::npos) << part << " in " << back.output;
    EXPECT_TRUE(w->written().contains("Column Heading"));
    ASSERT_FALSE(capture.textWindow.shown.empty());
    EXPECT_EQ(capture.textWindow.shown.back().title, "APIWord.txt");
    for (const auto& m : capture.notifier.shown)
        EXPECT_EQ(m.text.find("not available"), std::string::npos) << m.text;
    EXPECT_TRUE(w->grab().save("wp_session.png"));

    // Closing the window ends the session.
    ASSERT_EQ(app->editingSessions().count(), 1u);
    // The end of the session is checked in three places: the session count, the edit registry and
    // the store's open mark. A section left in one of them would still count as being edited.
    w->close();
    QApplication::processEvents();
    EXPECT_EQ(app->editingSessions().count(), 0u);
    EXPECT_EQ(app->editRegistry().find(section()), nullptr);
    EXPECT_FALSE(app->store()->isSectionOpen(section()));
}

TEST_F(WordSession, NoConverterOrATimeOutSaysSoAndLeavesTheSessionOpenAndEmpty)
{
    // The script sleeps for 20 seconds against a limit of 300 ms, so it starts properly and can
    // fail only by running out of time. It needs the execute permission for that.
    const std::string slow = folder.path() + "/slow-office";
    std::ofstream(slow) << "#!/bin/sh\nsleep 20\n";
    ::chmod(slow.c_str(), 0700);
    // The missing program gets a generous 120000 ms, so its failure comes from the absent file and
    // not from the limit. Both cases must end with the same message.
    const struct {
        const char* what;
        std::string office;
        int limitMs;
    } cases[] = {{"no converter", folder.path() + "/no-office", 120000}, {"time-out", slow, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared in each round so that the count of one below covers this case alone.
        capture.notifier.shown.clear();
        host().wordOffice = c.office;
        host().wordTimeLimitMs = c.limitMs;
        WordProcessorWindow* w = edit();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->state(), WordProcessorWindow::State::Failed);
        ASSERT_EQ(capture.notifier.shown.size(), 1u);
        EXPECT_EQ(capture.notifier.shown[0].text, loadString(102));
        EXPECT_TRUE(w->written().isEmpty());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(app->editingSessions().count(), 1u) << "the session stays open";
        // Nothing clears this list between rounds, so it shows that neither failure handed over a
        // template.
        EXPECT_TRUE(opened.empty());
        w->close();
        QApplication::processEvents();
        EXPECT_EQ(app->editingSessions().count(), 0u);
        // The session's end lets the section's text go: it can be edited again.
        EXPECT_FALSE(app->store()->isSectionOpen(section()));
        window->frame().listModel().refreshViews(false, 0);
    }
}

} // namespace
} // namespace tamrin::testing
