// RTF export speed over a generated 5,000-line section (target: 50 MB/s of
// section text on one core).
#include "sectiontext/export/WordExport.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string pad(std::string s, std::size_t n)
{
    s.resize(std::max(s.size(), n), ' ');
    return s;
}

void record(std::string& out, char kind, const std::string& text)
{
    out += kind;
    out += text;
    out += "\r\n";
}

// A format-0 section: header, then PART headings, article titles with their
// first paragraph, paragraphs of two levels with continuation lines, spec
// notes and blank lines, with accented letters and braces in the text.
std::string generatedSection(int lines)
{
    std::string s;
    record(s, '\0', std::string("\x03!!6 6;@EJOTY^chhhhhh!! ! ! #!               ", 46));
    record(s, '\0', pad("Generated Project", 26) + pad("Benchmark Section", 30) + "2026-12-16");
    record(s, '\0', pad("Phase 1", 26) + pad("Doors", 30) + "Section 08 11 00");
    record(s, '\0', pad("", 56) + "Page 1");
    record(s, '\0', "");
    int n = 4;
    for (int part = 1; n < lines; ++part) {
        record(s, '\0', "PART " + std::to_string(part % 3 + 1) + " - PRODUCTS");
        record(s, '\0', "");
        n += 2;
        for (int article = 1; article <= 9 && n < lines; ++article) {
            record(s, '\0', pad(pad(std::to_string(part % 3 + 1) + "." + std::to_string(article), 8) + "MATERIALS", 21)
                                + ".1   Provide steel doors {and} frames with caf\x82 finish,");
            record(s, '\0', pad("", 26) + "as indicated on the drawings \\ schedules.");
            record(s, '\0', "");
            n += 3;
            for (int para = 2; para <= 8 && n < lines; ++para) {
                record(s, '\x01', "." + std::to_string(para) + "   Install units plumb, level and true to line, fa\x87" "ade.");
                record(s, '\x02', ".1   Anchor frames at 600 mm centres maximum, na\x8bve cr\x8ame.");
                record(s, '\0', "");
                n += 3;
            }
            record(s, '\0', pad("", 21) + "SPEC NOTE: Edit the paragraph to suit the project.");
            record(s, '\0', "");
            n += 2;
        }
    }
    return s;
}

void exportSection(benchmark::State& state, int outline)
{
    const std::string section = generatedSection(5000);
    tamrin::SectionExportOptions options;
    options.rtfValue1 = outline;
    std::size_t outputBytes = 0;
    for (auto _ : state) {
        tamrin::WordExport exporter(options, 0, 0);
        const auto lines = exporter.run(section);
        benchmark::DoNotOptimize(lines.data());
        outputBytes = 0;
        for (const auto& l : lines)
            outputBytes += l.size() + 1;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * section.size()));
    state.counters["rtf_bytes"] = static_cast<double>(outputBytes);
}

void BM_RtfExport(benchmark::State& state) { exportSection(state, 0); }
void BM_RtfExportOutline(benchmark::State& state) { exportSection(state, 1); }

BENCHMARK(BM_RtfExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfExportOutline)->Unit(benchmark::kMillisecond);

} // namespace
