// Reading a section's line text and building its meta list (target: at least
// 100 MB/s on one core), and the reader alone, on a generated 5,000-line section.
#include "sectiontext/meta/DocExportMeta.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A format-0 section of about 5,000 lines: PART headings, article titles in
// the left column, numbered paragraphs with continuation lines, attribute
// lines, spec notes, tables and blank lines.
std::string generatedSection()
{
    auto line = [](char kind, const std::string& text) { return std::string(1, kind) + text + "\r\n"; };
    std::string s = line(0, "SECTION 09900") + line(0, "PAINTING") + line(0, "");
    int lines = 3;
    for (int part = 1; lines < 5000; part = part % 3 + 1) {
        s += line(0, "PART " + std::to_string(part) + " - GENERAL") + line(0, "");
        lines += 2;
        for (int article = 1; article <= 12 && lines < 5000; ++article) {
            std::string title = std::to_string(part) + "." + std::to_string(article) + " ARTICLE TITLE";
            title.resize(21, ' ');
            s += line(0, title + ".1   The first paragraph of the article, laid out as the master writes it,");
            s += line(0, std::string(26, ' ') + "with a continuation line that runs to column seventy-two.");
            s += line(2, ".1  A sub-paragraph with bold words.") + line(0x42, std::string(4, ' ') + "*****");
            s += line(2, ".2  Another sub-paragraph [______] to fill in.");
            s += line(0, "") + line(0, std::string(21, ' ') + "SPEC NOTE: Choose the options that apply.");
            s += line(0, "") + line(0, "$TABLE 1") + line(0, "   Item      Size      Finish");
            s += line(0, "   Door      900 mm    Paint") + line(0, "$TABLEEND 1") + line(0, "");
            lines += 13;
        }
    }
    return s;
}

void BM_BuildMetaList(benchmark::State& state)
{
    const std::string text = generatedSection();
    for (auto _ : state) {
        tamrin::DocExportMeta builder(0);
        builder.setText(text);
        builder.createMetaList(0);
        builder.buildMetaList(0);
        benchmark::DoNotOptimize(builder.metaList->size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BuildMetaList);

void BM_ReadLines(benchmark::State& state)
{
    const std::string text = generatedSection();
    for (auto _ : state) {
        tamrin::RixParser reader(0);
        reader.setText(text);
        int records = 0;
        while (reader.readLine()) ++records;
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadLines);

} // namespace
