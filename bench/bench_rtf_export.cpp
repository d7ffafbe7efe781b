// RTF export speed over the converted sections of a generated master of 500
// sections, English and French (BenchCorpus.h), each exported straight into
// its file text as `rixtool rtf` does (target: 100 MB/s of line text on one
// core). Arguments: language (0 English, 1 French), outline numbering.
#include "bench/BenchCorpus.h"
#include "sectiontext/export/RtfSectionExport.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_RtfExport(benchmark::State& state)
{
    const int language = static_cast<int>(state.range(0));
    const auto& sections = bench::corpusSections(language);
    tamrin::SectionExportOptions options;
    options.rtfValue1 = static_cast<int>(state.range(1));
    std::size_t outputBytes = 0;
    std::string rtf;
    for (auto _ : state) {
        outputBytes = 0;
        for (const std::string& section : sections) {
            rtf.clear();
            tamrin::appendSectionRtfFileText(section, options, rtf);
            benchmark::DoNotOptimize(rtf.data());
            outputBytes += rtf.size();
        }
    }
    state.SetBytesProcessed(state.iterations() * bench::corpusBytes(language));
    state.counters["rtf_bytes"] = static_cast<double>(outputBytes);
}
BENCHMARK(BM_RtfExport)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
