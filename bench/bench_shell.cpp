// The application shell: 10,000 lines written to the message window as a
// report writer does, and start-up to the first paint of the main window
// when it reopens a project of 4,096 sections.
#include "bench/BenchSetup.h"
#include "platform/Profile.h"
#include "platform/testing/TempFolder.h"
#include "shell/frame/CMainFrame.h"
#include "shell/application/CTamrinApp.h"
#include "shell/frame/MessageWindow.h"
#include "shell/frame/ProjectChildWindow.h"
#include "projectview/documents/CTamrinPrj.h"
#include "store/undo/ChkPoint.h"
#include "store/project/RixPIO.h"
#include "store/project/SectionEntryText.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace tamrin;

// Times the shell's windows inside one QApplication that the whole process shares. Both benchmarks
// call qtApp() before they make a window and set the XDG folders to a temporary home before they
// make the profiles. The message benchmark keeps one main frame for all its passes; the start-up
// one stores a project, writes its path in the profile, then builds, starts and ends a CTamrinApp
// in each pass.
QApplication& qtApp()
{
    static int argc = 1;
    static char name[] = "bench_shell";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // A platform already named in the environment is kept. The variable must be in place
        // before the constructor below, which picks the platform.
        if (!std::getenv("QT_QPA_PLATFORM"))
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Not deleted, so no Qt teardown runs among the static destructors at exit.
        return new QApplication(argc, argv);
    }();
    return *app;
}

void BM_MessageWindowLines(benchmark::State& state)
{
    qtApp();
    testing::TempFolder home("tamrin-bench");
    ::setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
    StandardProfiles profiles;
    CMainFrame frame(userProfile(), nullptr, nullptr);
    for (auto _ : state) {
        // Fetched again in each pass, because the pass before closed the window's frame.
        MessageWindow& log = frame.messages();
        log.messageCaretToEnd();
        for (int i = 0; i < 10000; ++i) {
            log.messageFontSize10();
            // 200 of the 10,000 lines ask for bold: 0, 50 and so on up to 9,950.
            if (i % 50 == 0)
                log.messageBold();
            log.appendMessageText("09 91 23 Painting: 'primer' replaced by 'undercoat' in paragraph " +
                                  std::to_string(i) + "\r\n");
        }
        benchmark::DoNotOptimize(log.messageLineCount());
        state.PauseTiming();
        log.frame()->close();
        // Events left by the close are handled here, outside the timing, so they do not count in
        // the next pass.
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MessageWindowLines)->Unit(benchmark::kMillisecond);

void BM_StartupReopening4096Sections(benchmark::State& state)
{
    qtApp();
    testing::TempFolder home("tamrin-bench");
    ::setenv("XDG_CONFIG_HOME", (home.path() + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home.path() + "/data").c_str(), 1);
    const std::string file = home.path("large.spp");
    {
        // This block ends the store's life, so the application opens a closed project from its
        // file.
        RixPIO store;
        ChkPoint chk(store);
        int slot = 0;
        bench::requireOk(store.createProject(3, slot, 0, 1, false, file, true), "create the project");
        for (int i = 0; i < 4096; ++i) {
            SectionEntry e;
            e.level = 4;
            char number[8];
            std::snprintf(number, sizeof number, "%02d%02d%02d", i % 49, (i / 49) % 100, i % 100);
            setShortNumber(e, number);
            setTitle(e, std::string("Section title ") + number);
            codenum code = kNoSection;
            bench::requireOk(store.addSectionBuffer(slot, e, "s.mas", code, "\x01text\r\n", false, nullptr, 0), "add a section");
        }
        bench::requireOk(store.closeProject(slot), "close the project");
    }
    {
        // Both entries must be written before the first start: one names the project, the other
        // asks for its reopening.
        StandardProfiles profiles;
        userProfile().writeString("Recent File List", "File1", file);
        userProfile().writeString("Settings", "OpenLastProject", "1");
    }
    for (auto _ : state) {
        AppOptions options;
        options.installServices = false;
        CTamrinApp app(options);
        if (!app.initInstance())
            state.SkipWithError("start-up failed");
        // repaint() paints at once instead of queuing an update, which keeps the first paint
        // inside the timing.
        app.frame()->repaint();
        // The count is tested first, so element 0 is read only when there is exactly one window.
        // Without this check a start that opened nothing would pass as a fast one.
        if (app.frame()->projectWindows().size() != 1 || app.frame()->projectWindows()[0]->document().pathName() != file)
            state.SkipWithError("the project was not reopened");
        state.PauseTiming();
        app.exitInstance();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupReopening4096Sections)->Unit(benchmark::kMillisecond);

} // namespace
