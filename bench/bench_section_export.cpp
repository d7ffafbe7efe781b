// Exporting the marked sections of a 500-section project to RTF files: the
// sections of a generated master of 500 sections converted to line text
// (argument 0 English, 1 French).
#include "BenchCorpus.h"
#include "platform/AppSingletons.h"
#include "store/undo/ChkPoint.h"
#include "store/project/RixPIO.h"
#include "store/project/SectionEntryText.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include "platform/testing/TempFolder.h"

namespace {

using namespace tamrin;

struct TempDir {
    testing::TempFolder folder{"tamrin-bench"};
    std::string path = folder.path();
};

void BM_ExportSectionsToRtf(benchmark::State& state)
{
    const int language = static_cast<int>(state.range(0));
    const auto& sections = bench::corpusSections(language);
    const int count = static_cast<int>(sections.size());
    TempDir dir;
    RixPIO store;
    ChkPoint chk(store);
    ScopedAppSingleton<ChkPoint> installed(&chk);
    int slot = 0;
    if (store.createProject(0, slot, 0, 0, false, dir.path + "/p.spp", true) != 0) {
        state.SkipWithError("no project");
        return;
    }
    const std::vector<codenum> codes = bench::addCorpusSections(store, slot, language, count);
    if (codes.size() != static_cast<std::size_t>(count)) {
        state.SkipWithError("no section");
        return;
    }
    for (codenum code : codes)
        store.runtime(code).selectionMark[static_cast<std::size_t>(codeItem(code) - 1)] = 1;
    const std::string out = dir.path + "/export";
    for (auto _ : state) {
        // Clearing the last run's files is no part of the command.
        state.PauseTiming();
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        state.ResumeTiming();
        SectionExportOptions options;
        options.targetKind = 2;
        int exported = 0, removed = 0, other = 0;
        if (store.exportAllSections(slot, out, exported, removed, other, options, 0, false) != 0 ||
            exported != count) {
            state.SkipWithError("export failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * bench::corpusBytes(language));
}
// Goal: 50 MB/s of section text, processor time.
BENCHMARK(BM_ExportSectionsToRtf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
