// The section list of a full project (4,096 sections): one refresh, listed
// plainly and by division, and selecting every plain section in the model and
// through the list view (offscreen), as Ctrl+A does.
#include "bench/BenchSetup.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/ui/CTamrinPView.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"
#include "store/project/SectionEntryText.h"

#include <QApplication>
#include <QItemSelectionModel>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace tamrin;

// Fills one project once and times the section list on it. project() builds the application object
// first, then the store with its sections. Each benchmark sets the by-division setting, makes its
// own PFileViewers model over that store, points it at the slot and refreshes it. The refresh
// benchmarks time that rebuild; the selection ones refresh once beforehand and time only the
// selecting. The settings object is shared, so a benchmark that did not set the flag would run
// with the value the last one left.
struct FullProject {
    RixPIO store;
    SYSIO settings;
    int slot = 0;
    FullProject()
    {
        bench::requireOk(store.createProject(3, slot, 0, 1, false, {}, true), "create the project");
        for (int i = 0; i < 4096; ++i) {
            SectionEntry e;
            e.sourceType = 0;
            // Every seventh section, starting with the first, gets level 1: 586 of the 4,096,
            // which leaves 3,510 at level 4.
            e.level = i % 7 == 0 ? 1 : 4;
            char number[8];
            // i % 49 and i / 49 together tell i apart below 4,900, so no two sections share a
            // number: i = 50 gives 010150, i = 4095 gives 288395. Six digits and the terminator
            // fit the 8 bytes.
            std::snprintf(number, sizeof number, "%02d%02d%02d", i % 49, (i / 49) % 100, i % 100);
            setShortNumber(e, number);
            setTitle(e, std::string("Section title ") + number);
            e.date.set(2026, 12, 16, i % 24, i % 60, 0);
            codenum code = kNoSection;
            bench::requireOk(store.addSectionBuffer(slot, e, "s.mas", code, "\x01text\r\n", false, nullptr, 0), "add a section");
        }
    }
};

FullProject& project()
{
    // QApplication keeps references to argc and argv, so both must last as long as it does.
    static int argc = 1;
    static char name[] = "bench_section_list";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    static FullProject p;
    return p;
}

void refresh(benchmark::State& state, bool byDivision)
{
    FullProject& p = project();
    p.settings.settings.ViewSectionListByDivision = byDivision ? 1 : 0;
    PFileViewers model(p.store, p.settings, nullptr);
    model.setSlot(p.slot);
    for (auto _ : state) {
        model.refreshViews(true, 0);
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = model.rowCount();
}

void BM_RefreshDefault(benchmark::State& state) { refresh(state, false); }
void BM_RefreshByDivision(benchmark::State& state) { refresh(state, true); }

void BM_SelectAll(benchmark::State& state)
{
    FullProject& p = project();
    p.settings.settings.ViewSectionListByDivision = 1;
    PFileViewers model(p.store, p.settings, nullptr);
    QItemSelectionModel selection(&model);
    model.setSelectionModel(&selection);
    model.setSlot(p.slot);
    model.refreshViews(false, 0);
    for (auto _ : state) {
        // Each pass starts from an empty selection; the clearing is part of the measured time.
        selection.clearSelection();
        selection.select(model.divisionSelection(-1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        benchmark::DoNotOptimize(selection.hasSelection());
    }
    state.counters["selected"] = static_cast<double>(selection.selectedRows().size());
}

void BM_ViewSelectAll(benchmark::State& state)
{
    FullProject& p = project();
    p.settings.settings.ViewSectionListByDivision = 1;
    PFileViewers model(p.store, p.settings, nullptr);
    model.setSlot(p.slot);
    // Declared after the model, so the view is destroyed first.
    CTamrinPView view(p.store, model);
    view.resize(600, 400);
    model.refreshViews(false, 0);
    for (auto _ : state) {
        view.selectAll();
        benchmark::DoNotOptimize(view.selectionModel()->hasSelection());
    }
    state.counters["selected"] = static_cast<double>(view.selectedSections().size());
}

BENCHMARK(BM_RefreshDefault)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshByDivision)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewSelectAll)->Unit(benchmark::kMillisecond);

} // namespace
