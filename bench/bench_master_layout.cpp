// Converting master sections into laid-out lines: reading the element tree
// and the 72-column layout of every paragraph. The input is the sections of a
// generated master (`rixtool genmaster`: articles, sub-paragraphs, lists,
// spec notes, tables, references, French text with character entities),
// laid out in English (argument 0) and in French (argument 1).
#include "master/parser/SGMLParser.h"
#include "master/testing/ConvertedCorpus.h"
#include "master/testing/GeneratedMaster.h"
#include "master/testing/SectionBodyHarness.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kSections = 100;

// Each section element of the generated master, closed, as one input.
const std::vector<std::string>& masterSections()
{
    static const std::vector<std::string> sections = [] {
        std::vector<std::string> closed;
        for (std::string& s : tamrin::testing::masterSectionElements(tamrin::testing::generatedMaster(kSections)))
            closed.push_back(s + "</sectcon></sect>");
        return closed;
    }();
    return sections;
}

void BM_ConvertMaster(benchmark::State& state)
{
    const int language = static_cast<int>(state.range(0));
    const auto& sections = masterSections();
    std::int64_t bytes = 0;
    for (const std::string& s : sections) bytes += static_cast<std::int64_t>(s.size());
    tamrin::SGMLParser parser;
    std::size_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (const std::string& s : sections)
            lines += tamrin::testing::convertLines(parser, s, language).size();
        benchmark::DoNotOptimize(lines);
    }
    if (lines == 0) state.SkipWithError("the sections gave no lines");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
    state.counters["lines"] = static_cast<double>(lines);
}

} // namespace

BENCHMARK(BM_ConvertMaster)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
