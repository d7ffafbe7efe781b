// Building the print-all file of a print run over 300 sections of a project:
// the sections of a generated master converted to line text, each opened as
// line text and written into one file in the private temporary folder.
#include "BenchCorpus.h"
#include "platform/testing/TempFolder.h"
#include "projectview/printing/SectionPrint.h"
#include "sectiontext/export/SectionExportOptions.h"
#include "store/project/RixPIO.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

using namespace tamrin;

constexpr int kSections = 300;

void BM_PrintAllFile(benchmark::State& state)
{
    const int language = static_cast<int>(state.range(0));
    const auto& sections = bench::corpusSections(language);
    testing::TempFolder folder{"tamrin-bench"};
    RixPIO store;
    int slot = 0;
    if (store.createProject(0, slot, 0, 0, false, folder.path() + "/p.spp", true) != 0) {
        state.SkipWithError("no project");
        return;
    }
    const std::vector<codenum> codes = bench::addCorpusSections(store, slot, language, kSections);
    if (codes.empty()) {
        state.SkipWithError("no section");
        return;
    }
    std::int64_t bytes = 0;
    for (std::size_t i = 0; i < codes.size(); ++i)
        bytes += static_cast<std::int64_t>(sections[i].size());
    SectionExportOptions options;
    options.setDefaults();
    options.language = language;
    for (auto _ : state) {
        const PrintAllFile file = collectPrintAllFile(store, codes, options);
        const std::string path = file.writeTemporary();
        if (path.empty() || file.seriesCodes().size() != codes.size()) {
            state.SkipWithError("print-all file not written");
            return;
        }
        ::unlink(path.c_str());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(codes.size()));
    state.SetBytesProcessed(state.iterations() * bytes);
}
// Goal: under 200 ms for the 300 sections.
BENCHMARK(BM_PrintAllFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
