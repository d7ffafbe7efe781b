// Tokenising a generated 5 MB master (text, nested tags, attributes and
// standard designations), from memory; the target is 100 MB/s on one core.
#include "sectiontext/tagreader/TagServr.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string generateMaster(std::size_t bytes)
{
    std::string out = "<!DOCTYPE rix [\n<!ENTITY s01 SYSTEM \"s01.sgm\">\n]>\n<rix>\n";
    const char* sentences[] = {
        "Provide concrete materials and methods of construction to CSA A23.1-04 and test to CSA A23.2-04.\n",
        "Structural steel shapes to ASTM A36/A36M-08, bolts to ASTM A325, and welding to CSA W59-03.\n",
        "Fire tests of building construction and materials: CAN/ULC-S101-M89, rated as indicated.\n",
        "Submit shop drawings in accordance with Section 01 33 00 - Submittal Procedures, stamped and signed.\n",
        "Make good all surfaces damaged by the work of this Section, to the satisfaction of the Consultant.\n",
    };
    for (int n = 0; out.size() < bytes; ++n) {
        out += "<para id=\"p" + std::to_string(n) + "\" level=\"2\"><no>1." + std::to_string(n % 40) + "</no>\n<title>\n<eng>Article title</eng><fr>Titre</fr></title>\n";
        for (int s = 0; s < 4; ++s) out += sentences[(n + s) % 5];
        out += "<SpecNote><p>Note to specifier: edit to suit the project.</p></SpecNote>\n</para>\n";
    }
    out += "</rix>\n";
    return out;
}

void BM_TagServrTokenise(benchmark::State& state)
{
    const std::string master = generateMaster(5u << 20);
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
