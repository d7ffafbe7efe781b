// Reading a section's line text and building its meta list (target: at least
// 100 MB/s on one core), and the reader alone, over the sections of a generated
// master of 500 sections converted to line text (argument 0 English, 1 French).
#include "BenchCorpus.h"
#include "sectiontext/lineformat/SectionTextFormat.h"
#include "sectiontext/meta/DocExportMeta.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<int> formatKinds(const std::vector<std::string>& sections)
{
    std::vector<int> kinds;
    for (const std::string& text : sections) kinds.push_back(tamrin::readSectionFormat(text).formatKind);
    return kinds;
}

void BM_BuildMetaList(benchmark::State& state)
{
    const int language = static_cast<int>(state.range(0));
    const auto& sections = bench::corpusSections(language);
    const std::vector<int> kinds = formatKinds(sections);
    for (auto _ : state)
        for (std::size_t k = 0; k < sections.size(); ++k) {
            tamrin::DocExportMeta builder(kinds[k]);
            builder.setText(sections[k]);
            builder.createMetaList(kinds[k]);
            builder.stateFlag = language;
            builder.buildMetaList(0);
            benchmark::DoNotOptimize(builder.metaList->size());
        }
    state.SetBytesProcessed(state.iterations() * bench::corpusBytes(language));
}
BENCHMARK(BM_BuildMetaList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadLines(benchmark::State& state)
{
    const int language = static_cast<int>(state.range(0));
    const auto& sections = bench::corpusSections(language);
    const std::vector<int> kinds = formatKinds(sections);
    for (auto _ : state)
        for (std::size_t k = 0; k < sections.size(); ++k) {
            tamrin::RixParser reader(kinds[k]);
            reader.setText(sections[k]);
            int records = 0;
            while (reader.readLine()) ++records;
            benchmark::DoNotOptimize(records);
        }
    state.SetBytesProcessed(state.iterations() * bench::corpusBytes(language));
}
BENCHMARK(BM_ReadLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
