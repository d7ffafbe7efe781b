// Fuzz target: a whole master file converted to section line text through
// the parse driver (front and back matter, divisions, sections,
// mini-specifications), in line-text and word-trace mode; or driven with
// tracing on (tag chart, run log, list, summaries, second word trace) and
// its tree dumped. The input's bytes, read as a line of attributed cells, are
// also summarised and written through the line writer's fast paths and the
// plain ones, which must agree; and the line text read on one thread and
// laid out on another must be the text, log and report of the run on one,
// and a run that only counts what sections cite must give what one filing it gives.
#include "master/driver/ParseDriver.h"
#include "master/parser/SGMLParser.h"
#include "master/driver/TreeDump.h"
#include "master/layout/LineFormatWriter.h"
#include "master/testing/SectionBodyHarness.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

// The bytes as cells (character, attribute): the summary of every path and
// the characters it copies must agree, and a line without a NUL must give the
// record the plain writer gives for its characters and attributes.
void compareLineWriterPaths(const uint8_t* data, size_t size)
{
    const int count = static_cast<int>(std::min<size_t>(size / 2, 640));
    std::vector<tamrin::AttrCell> cells(static_cast<std::size_t>(count));
    if (count > 0) std::memcpy(cells.data(), data, static_cast<std::size_t>(count) * 2);
    std::string chars[3];
    tamrin::CellSummary summaries[3];
    const tamrin::SummaryPath paths[3] = {tamrin::SummaryPath::Scalar, tamrin::SummaryPath::Word,
                                          tamrin::SummaryPath::Vector};
    for (int k = 0; k < 3; ++k) {
        chars[k].assign(static_cast<std::size_t>(count), '\0');
        summaries[k] = tamrin::summariseCells(cells.data(), count, chars[k].data(), paths[k]);
    }
    std::string text, attrs;
    for (const tamrin::AttrCell& c : cells) {
        text.push_back(c.ch);
        attrs.push_back(static_cast<char>(c.attr));
    }
    for (int k = 1; k < 3; ++k)
        if (!(summaries[k] == summaries[0]) || chars[k] != text) std::abort();
    if (summaries[0].nul || count == 0) return;
    std::string fast, plain;
    tamrin::LineFormatWriter a, b;
    a.setOutput(&fast);
    b.setOutput(&plain);
    a.lineFormatCallback(0, cells.data(), 0, count, 1);
    b.writeLineFormatRecord(text, attrs, 1);
    if (fast != plain) std::abort();
}

struct StagedOutcome {
    std::string out;
    std::vector<std::string> log;
    tamrin::ProcessReport report;
    tamrin::SectionStatisticsArea statistics;
    int status = 0;
    bool operator==(const StagedOutcome& o) const
    {
        return out == o.out && log == o.log && status == o.status &&
               std::memcmp(&statistics, &o.statistics, sizeof statistics) == 0 &&
               report.sectionBodies == o.report.sectionBodies &&
               report.matter == o.report.matter && report.droppedText == o.report.droppedText &&
               report.unitLeftOpen == o.report.unitLeftOpen;
    }
};

StagedOutcome convertWith(const std::string& sgml, size_t size, tamrin::ConversionThreads threads,
                          bool keepSummaries = false)
{
    StagedOutcome o;
    tamrin::SGMLParser parser;
    parser.log().setSink([&o](std::string_view line) { o.log.emplace_back(line); });
    parser.setInputBuffer(sgml.data(), sgml.size());
    tamrin::ProcessRequest r;
    r.language = static_cast<int>(size & 1);
    r.layoutOption = static_cast<int>(size % 4);
    r.titleOption = (size & 4) != 0;
    r.output = &o.out;
    r.report = &o.report;
    r.statistics = &o.statistics;
    r.keepSummaries = keepSummaries;
    r.threads = threads;
    std::string handed;
    if (size & 2) r.sink = [&handed](std::string_view piece) { handed += piece; };
    o.status = tamrin::processBuffer(parser, r);
    o.out = handed + o.out;
    return o;
}

void compareStages(const std::string& sgml, size_t size)
{
    const StagedOutcome one = convertWith(sgml, size, tamrin::ConversionThreads::One);
    if (!(one == convertWith(sgml, size, tamrin::ConversionThreads::Two))) std::abort();
    if (!(one == convertWith(sgml, size, tamrin::ConversionThreads::One, true))) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 200000) return 0;
    compareLineWriterPaths(data, size);
    const std::string sgml(reinterpret_cast<const char*>(data), size);
    compareStages(sgml, size);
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
