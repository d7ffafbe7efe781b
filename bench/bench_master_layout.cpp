// Converting a generated master section into laid-out lines: reading the
// element tree and the 72-column layout of every paragraph.
#include "master/parser/SGMLParser.h"
#include "master/testing/SectionBodyHarness.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string generatedMaster(int paragraphs)
{
    std::string s = "<!doctype rix><sect ID=\"S099900\"><header><no>09 99 00</no><title><eng>Generated</eng>"
                    "<fr>G&eacute;n&eacute;r&eacute;</fr></title></header><sectcon>";
    for (int part = 0; part < 3; ++part) {
        s += part == 0 ? "<general>" : part == 1 ? "<products>" : "<execution>";
        for (int p = 0; p < paragraphs; ++p) {
            s += "<para><title><eng>Paragraph title " + std::to_string(p) + "</eng><fr>Titre</fr></title>";
            s += "<text><eng>Provide materials in accordance with <standref idref=\"CSA\">CSA A23.1</standref> and "
                 "<options privpub=\"private\">option text</options> as specified, with m<sup>2</sup> units, "
                 "including all accessories required for a complete installation.</eng><fr>Fournir.</fr></text>";
            s += "<SubPara><text><eng>Sub-paragraph text of moderate length for wrapping.</eng></text></SubPara>";
            s += "<text><OL><LI><eng>First item.</eng></LI><LI><eng>Second item.</eng></LI></OL></text></para>";
        }
        s += part == 0 ? "</general>" : part == 1 ? "</products>" : "</execution>";
    }
    return s + "</sectcon></sect>";
}

void BM_ConvertMaster(benchmark::State& state)
{
    const std::string sgml = generatedMaster(static_cast<int>(state.range(0)));
    tamrin::SGMLParser parser;
    std::size_t lines = 0;
    for (auto _ : state) {
        lines = tamrin::testing::convertLines(parser, sgml, 0).size();
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sgml.size()));
    state.counters["lines"] = static_cast<double>(lines);
}

} // namespace

BENCHMARK(BM_ConvertMaster)->Arg(10)->Arg(100);
