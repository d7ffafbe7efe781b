// HTML page and line-format write-back speed over the converted sections of
// a generated master of 500 sections, English and French (BenchCorpus.h)
// (target for the page: 100 MB/s of line text on one core). Argument:
// language (0 English, 1 French).
#include "bench/BenchCorpus.h"
#include "sectiontext/export/QuillonExport.h"
#include "sectiontext/export/SectionHtmlPage.h"
#include "sectiontext/meta/DocExportMeta.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The whole page of each section, from its text, as the viewer asks for it (a list of lines).
void BM_HtmlPage(benchmark::State& state)
{
    const int language = static_cast<int>(state.range(0));
    const auto& sections = bench::corpusSections(language);
    for (auto _ : state)
        for (const std::string& section : sections) {
            const auto page = tamrin::sectionHtmlPage(section);
            benchmark::DoNotOptimize(page.lines.storedBytes());
        }
    state.SetBytesProcessed(state.iterations() * bench::corpusBytes(language));
}
BENCHMARK(BM_HtmlPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same pages written straight into one kept text, as `rixtool html` writes them.
void BM_HtmlPageText(benchmark::State& state)
{
    const int language = static_cast<int>(state.range(0));
    const auto& sections = bench::corpusSections(language);
    std::string text;
    std::string error;
    for (auto _ : state)
        for (const std::string& section : sections) {
            text.clear();
            benchmark::DoNotOptimize(tamrin::appendSectionHtmlPage(section, text, error));
            benchmark::DoNotOptimize(text.data());
        }
    state.SetBytesProcessed(state.iterations() * bench::corpusBytes(language));
}
BENCHMARK(BM_HtmlPageText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LineFormatWriteUnchanged(benchmark::State& state)
{
    const int language = static_cast<int>(state.range(0));
    const auto& sections = bench::corpusSections(language);
    std::vector<std::unique_ptr<tamrin::MyMetaList>> lists;
    for (const std::string& section : sections) lists.push_back(tamrin::buildSectionMetaList(section));
    for (auto _ : state)
        for (std::size_t k = 0; k < sections.size(); ++k) {
            const auto written = tamrin::writeSectionText(sections[k], *lists[k]);
            benchmark::DoNotOptimize(written.text.data());
        }
    state.SetBytesProcessed(state.iterations() * bench::corpusBytes(language));
}
BENCHMARK(BM_LineFormatWriteUnchanged)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
