// HTML page and line-format write-back speed over a section of about 1 MB
// (target: 50 MB/s of section text on one core for the page).
#include "sectiontext/meta/DocExportMeta.h"
#include "sectiontext/export/HTMLExport.h"
#include "sectiontext/export/QuillonExport.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// A fixture section whose body (from its first PART heading on) is repeated
// up to about 1 MB.
std::string largeSection()
{
    std::ifstream in(std::string(TAMRIN_SOURCE_DIR) + "/sectiontext/tests/data/sections/en_format0.mas", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string fixture = s.str();
    const std::size_t body = fixture.find("PART 1") - 1;
    std::string text = fixture.substr(0, body);
    while (text.size() < (1u << 20)) text.append(fixture, body);
    return text;
}

void BM_HtmlPage(benchmark::State& state)
{
    const std::string section = largeSection();
    auto list = tamrin::buildSectionMetaList(section);
    for (auto _ : state) {
        tamrin::HTMLExport page(*list);
        page.exportToList(0, 0);
        benchmark::DoNotOptimize(page.output->lines.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * section.size()));
}

void BM_LineFormatWriteUnchanged(benchmark::State& state)
{
    const std::string section = largeSection();
    auto list = tamrin::buildSectionMetaList(section);
    for (auto _ : state) {
        const auto written = tamrin::writeSectionText(section, *list);
        benchmark::DoNotOptimize(written.text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * section.size()));
}

} // namespace

BENCHMARK(BM_HtmlPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineFormatWriteUnchanged)->Unit(benchmark::kMillisecond);
