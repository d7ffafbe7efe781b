// Converting a generated master file of many sections into stored line text
// through the parse driver and the line-format writer.
#include "master/ParseDriver.h"
#include "master/SGMLParser.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

std::string generatedMaster(int sections)
{
    std::string s = "<!doctype rix><div ID=\"D09\"><header><no>09</no><title><eng>Finishes</eng></title></header>";
    for (int k = 0; k < sections; ++k) {
        char number[48];
        std::snprintf(number, sizeof number, "09&nbsp;%02d&nbsp;%02d", k / 100 % 100, k % 100);
        s += "<sect ID=\"S09\"><header><no>" + std::string(number) + "</no><title><eng>Generated Section " +
             std::to_string(k) + "</eng><fr>Section g&eacute;n&eacute;r&eacute;e</fr></title></header><sectcon>"
             "<aprvldt>2009-03-15</aprvldt>";
        for (int part = 0; part < 3; ++part) {
            s += part == 0 ? "<general>" : part == 1 ? "<products>" : "<execution>";
            for (int p = 0; p < 4; ++p) {
                s += "<para><title><eng>Paragraph title " + std::to_string(p) + "</eng><fr>Titre</fr></title>";
                s += "<text><eng>Provide materials as specified, including all accessories required for a "
                     "complete installation, and coordinate with other trades.</eng><fr>Fournir.</fr></text>";
                s += "<SubPara><text><eng>Sub-paragraph text of moderate length for wrapping.</eng></text></SubPara>";
                s += "</para>";
            }
            s += part == 0 ? "</general>" : part == 1 ? "</products>" : "</execution>";
        }
        s += "</sectcon></sect>";
    }
    return s + "</div>";
}

void BM_ConvertMasterSections(benchmark::State& state)
{
    const std::string sgml = generatedMaster(static_cast<int>(state.range(0)));
    tamrin::SGMLParser parser;
    std::string out;
    for (auto _ : state) {
        parser.setInputBuffer(sgml.data(), sgml.size());
        tamrin::ProcessRequest r;
        r.output = &out;
        benchmark::DoNotOptimize(tamrin::processBuffer(parser, r));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sgml.size()));
}
BENCHMARK(BM_ConvertMasterSections)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
