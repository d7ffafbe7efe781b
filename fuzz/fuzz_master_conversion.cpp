// Fuzz target: a whole master file converted to section line text through
// the parse driver (front and back matter, divisions, sections,
// mini-specifications), in line-text and word-trace mode; or driven with
// tracing on (tag chart, run log, list, summaries, second word trace) and
// its tree dumped.
#include "master/driver/ParseDriver.h"
#include "master/parser/SGMLParser.h"
#include "master/driver/TreeDump.h"
#include "master/testing/SectionBodyHarness.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void traced(const std::string& sgml, size_t size)
{
    tamrin::SGMLParser parser;
    std::vector<std::string> log, list, keys;
    parser.setRunLog(&log);
    parser.setInputBuffer(sgml.data(), sgml.size());
    if (!parser.startInput()) return;
    tamrin::LineFormatWriter writer;
    std::string out;
    writer.setOutput(&out);
    tamrin::ParseDriver driver(parser);
    driver.setWriter(&writer);
    driver.addSelection({1, "000000", "999999"});
    tamrin::SRSummaryCollector collector;
    tamrin::SectionReferenceUpdate update;
    update.collector = &collector;
    update.oldNumber = "033000";
    update.newNumber = "034000";
    tamrin::ParseRun run;
    run.language = static_cast<int>(size & 1);
    run.titleOption = (size & 4) != 0;
    run.trace = true; // no trace files: the chart and the logs only
    run.listFile = &list;
    run.standardsKeys = &keys;
    run.summaryCollector = &update;
    const int second = (size & 32) ? 'v' : 0;
    run.callback = [&](int code, const tamrin::AttrCell* cells, int start, int count, int flag) {
        if (code >= 'n') return code == second ? 1 : 0;
        return writer.lineFormatCallback(code, cells, start, count, flag);
    };
    driver.processDocument(run);
    parser.closeInputs();

    tamrin::SGMLParser again;
    if (auto root = tamrin::testing::readDocument(again, sgml)) tamrin::dumpText(*root);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 200000) return 0;
    const std::string sgml(reinterpret_cast<const char*>(data), size);
    if ((size & 16) && !(size & 8)) {
        traced(sgml, size);
        return 0;
    }
    tamrin::SGMLParser parser;
    parser.setInputBuffer(sgml.data(), sgml.size());
    std::string out;
    tamrin::ParserRunOptions options;
    options.filter = static_cast<int>(size % 3);
    tamrin::ProcessRequest r;
    r.language = static_cast<int>(size & 1);
    r.layoutOption = static_cast<int>(size % 4);
    r.titleOption = (size & 4) != 0;
    r.runOptions = &options;
    if (size & 8) {
        r.wordMode = true;
        r.showWordTrace = false;
        r.wordTrace = &out;
    } else {
        r.output = &out;
    }
    tamrin::processBuffer(parser, r);
    return 0;
}
