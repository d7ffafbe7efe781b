// Tokenising a generated master of 300 sections (about 5 MB: front matter,
// divisions, sections with tables, lists, references and standard
// designations, French text with entities), from memory; the target is
// 100 MB/s on one core.
#include "master/testing/GeneratedMaster.h"
#include "sectiontext/tagreader/TagServr.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_TagServrTokenise(benchmark::State& state)
{
    const std::string master = tamrin::testing::generatedMaster(300);
    std::size_t tokens = 0;
    for (auto _ : state) {
        tamrin::TagServr reader;
        reader.setInputBuffer(master.data(), master.size());
        reader.startMemoryInput();
        tamrin::TagRecord tag;
        while (reader.getTag(tag)) ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * master.size()));
    state.counters["tokens"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TagServrTokenise)->Unit(benchmark::kMillisecond);

} // namespace
