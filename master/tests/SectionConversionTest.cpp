#include "platform/testing/ReadTestFile.h"
#include "master/ElementTable.h"
#include "master/ParseDriver.h"
#include "master/SGMLParser.h"
#include "platform/PrivateTemp.h"
#include "platform/testing/CapturingServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace tamrin {
namespace {

using tamrin::testing::readTestFile;

std::string fixture(const std::string& name) { return std::string(TAMRIN_TEST_DATA) + "/sections/" + name; }

std::string convert(const std::string& sgml, int language, int* status = nullptr)
{
    SGMLParser parser;
    parser.setInputBuffer(sgml.data(), sgml.size());
    std::string out;
    ProcessRequest r;
    r.language = language;
    r.output = &out;
    const int s = processBuffer(parser, r);
    if (status) *status = s;
    return out;
}

TEST(SectionConversion, HandWrittenMastersMatchTheirGoldenLineText)
{
    // frontlists: front matter whose text is followed by a list, an
    // organisation and its address (the writer's buffers once fell apart there).
    for (const char* name : {"minimal", "matter", "minispec", "divisions", "tables", "frontlists"}) {
        const std::string sgml = readTestFile(fixture(std::string(name) + ".sgm"));
        ASSERT_FALSE(sgml.empty()) << name;
        for (int language : {0, 1}) {
            const std::string golden = fixture(std::string(name) + (language ? ".fr.mas" : ".en.mas"));
            int status = 99;
            EXPECT_EQ(convert(sgml, language, &status), readTestFile(golden)) << golden;
            EXPECT_EQ(status, 0) << golden;
        }
    }
}

TEST(SectionConversion, SectionTextStartsWithFormatLineAndMarker)
{
    const std::string out = convert(readTestFile(fixture("minimal.sgm")), 1);
    ASSERT_GT(out.size(), 48u);
    // The store keeps the text from byte 48 on: the format line is 46 bytes and CR LF.
    EXPECT_EQ(out.substr(0, 2), std::string("\0\x03", 2));
    EXPECT_EQ(out.substr(46, 2), "\r\n");
    EXPECT_EQ(out.substr(48, 16), std::string("\0A-LUM011100++\r\n", 16));
}

TEST(SectionConversion, ATableTooWideForTheLineKeepsItsContent)
{
    const std::string sgml = readTestFile(fixture("tables.sgm"));
    SGMLParser parser;
    std::vector<std::string> log;
    parser.log().setSink([&](std::string_view l) { log.emplace_back(l); });
    parser.setInputBuffer(sgml.data(), sgml.size());
    std::string out;
    ProcessRequest r;
    r.output = &out;
    ASSERT_EQ(processBuffer(parser, r), 0);
    EXPECT_NE(out.find("[Table too wide for the line: its rows follow"), std::string::npos);
    for (int k = 1; k <= 29; ++k) EXPECT_NE(out.find("\r\n\x02" "A" + std::to_string(k) + "\r\n"), std::string::npos) << k;
    EXPECT_NE(out.find("Thirtieth column heading text"), std::string::npos);
    EXPECT_NE(std::find(log.begin(), log.end(), "TGroup::outputTo - Computed table width greater than line width, aborting."),
              log.end());
    // The table that fits: declared widths 10, 15 and 10 centred in the paragraph's text column.
    EXPECT_NE(out.find("\x02   Surface     Primer           Finish\r\n"), std::string::npos);
    EXPECT_NE(out.find("\x02   All surfaces to be clean and dry before\r\n"), std::string::npos); // spans three columns
}

TEST(SectionConversion, FailureIsDistinctFromSuccess)
{
    SGMLParser parser;
    std::string out = "stale";
    ProcessRequest r;
    r.output = &out;
    EXPECT_EQ(processBuffer(parser, r), kProcessFailed); // nothing attached
    EXPECT_TRUE(out.empty());

    const std::string sgml = readTestFile(fixture("minimal.sgm"));
    parser.setInputBuffer(sgml.data(), sgml.size());
    EXPECT_EQ(processBuffer(parser, r), 0);
    EXPECT_FALSE(out.empty());

    ParserRunOptions options;
    options.filter = 2;
    r.runOptions = &options;
    EXPECT_EQ(processBuffer(parser, r), 2);
}

TEST(SectionConversion, TwoSectionsAreBothLaidOutAndTheHeaderHoldsTheSecond)
{
    const std::string sgml = readTestFile(fixture("divisions.sgm"));
    SGMLParser parser;
    parser.setInputBuffer(sgml.data(), sgml.size());
    std::string out;
    ProcessRequest r;
    r.output = &out;
    ASSERT_EQ(processBuffer(parser, r), 0);
    EXPECT_NE(out.find("A-RIX031000++"), std::string::npos);
    EXPECT_NE(out.find("A-RIX031100++"), std::string::npos);
    EXPECT_STREQ(parser.header().number, "031100");
    EXPECT_STREQ(parser.header().englishTitle, "Concrete Forming");
}

TEST(SectionConversion, WithoutOutputNothingIsLaidOutButStatisticsAreKept)
{
    const std::string sgml = readTestFile(fixture("minimal.sgm"));
    SGMLParser parser;
    parser.setInputBuffer(sgml.data(), sgml.size());
    SectionStatisticsArea stats;
    ProcessRequest r;
    r.statistics = &stats;
    ASSERT_EQ(processBuffer(parser, r), 0);
    const auto& total = stats.records[SectionStatisticsArea::Total];
    EXPECT_GT(total[SectionStatistics::Paragraphs].unmarkedCount + total[SectionStatistics::AllElements].unmarkedCount,
              0);
}

TEST(SectionConversion, WordModeShowsAPrivateTemporaryFileWithoutWaiting)
{
    fakes::ScopedCapture capture;
    const std::string sgml = readTestFile(fixture("minimal.sgm"));
    SGMLParser parser;
    parser.setInputBuffer(sgml.data(), sgml.size());
    std::string trace;
    ProcessRequest r;
    r.wordMode = true;
    r.wordTrace = &trace;
    ASSERT_EQ(processBuffer(parser, r), 0);
    EXPECT_NE(trace.find("[SECTN TOPL]"), std::string::npos);
    EXPECT_NE(trace.find("[HDR TITLE ]            Summary of Work\r\n"), std::string::npos);
    ASSERT_EQ(capture.textWindow.shown.size(), 1u);
    const auto& shown = capture.textWindow.shown[0];
    EXPECT_EQ(std::filesystem::path(shown.path).parent_path(), std::filesystem::path(privateTempFolder()));
    EXPECT_TRUE(shown.deleteAfter);
    EXPECT_EQ(readTestFile(shown.path), trace);
    std::filesystem::remove(shown.path);
}

TEST(SectionConversion, SelectionsByNumberAndRange)
{
    SGMLParser parser;
    ParseDriver d(parser);
    EXPECT_FALSE(d.isSelectedSection("011100"));
    d.addSelection({0, "011100", ""});
    EXPECT_TRUE(d.isSelectedSection("01 11 00"));
    d.clearSelections();
    d.addSelection({1, "510000", "519999"});
    EXPECT_TRUE(d.isSelectedSection("A1234"));  // A counts as 51
    EXPECT_FALSE(d.isSelectedSection("B1234")); // B as 52
    EXPECT_FALSE(d.isSelectedSection("011100"));
}

TEST(SectionConversion, NoTraceFileIsWrittenWhileTracingIsOff)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("tamrin-notrace-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    for (bool enabled : {false, true}) {
        const std::string sgml = readTestFile(fixture("matter.sgm")) + readTestFile(fixture("minispec.sgm")) +
                                 readTestFile(fixture("divisions.sgm"));
        SGMLParser parser;
        parser.setInputBuffer(sgml.data(), sgml.size());
        ASSERT_TRUE(parser.startInput());
        TraceFiles traces(enabled, folder.string());
        ParseDriver d(parser);
        ParseRun run;
        run.trace = true;
        run.traces = &traces;
        d.processDocument(run);
        parser.closeInputs();
        EXPECT_EQ(d.divisionCount(), 1);
        EXPECT_EQ(d.sectionCount(), 3);
        EXPECT_EQ(d.miniSpecCount(), 1);
        if (!enabled) {
            EXPECT_FALSE(fs::exists(folder));
        } else {
            for (const char* f : {"PFRONT.TRC", "PBACK.TRC", "PMINI.TRC", "PDIV.TRC", "PSECT.TRC", "X031100.TRC",
                                  "M010010.TRC"})
                EXPECT_TRUE(fs::exists(folder / f)) << f;
        }
    }
    fs::remove_all(folder);
}

} // namespace
} // namespace tamrin

namespace tamrin {
namespace {

TEST(SectionConversion, HeaderPassReadsASectionBeyondSixtyFourKilobytes)
{
    namespace fs = std::filesystem;
    const fs::path file = fs::temp_directory_path() / ("tamrin-offset-" + std::to_string(::getpid()) + ".sgm");
    const std::string first = "<sect><header><no>01 00 00</no><title><eng>First</eng></title></header></sect>\n";
    // Padded so that the offset cut to 16 bits would land on the first section.
    std::string text = first + "<!-- " + std::string(65536 - first.size() - 10, 'x') + " -->\n";
    const long offset = static_cast<long>(text.size());
    ASSERT_EQ(offset, 65536);
    text += "<sect><header><no>09 91 23</no><title><eng>Far</eng></title></header></sect>\n";
    { std::ofstream(file, std::ios::binary) << text; }
    SGMLParser parser;
    parser.openFile(file.string());
    parser.readFileHeader(offset);
    EXPECT_STREQ(parser.header().number, "09 91 23");
    EXPECT_STREQ(parser.header().englishTitle, "Far");
    fs::remove(file);
}

} // namespace
} // namespace tamrin
