/*
 * Runs whole masters through processBuffer and checks what comes out: the line text, the status,
 * the report, the statistics, the tree dump and the warnings. The helpers convert and
 * convertReported use a fresh parser for each call, so nothing carries over from one conversion to
 * the next. Tests that need more take the same steps by hand: set the log sink if messages matter,
 * attach the input, fill a ProcessRequest and run it. The request holds pointers to the caller's
 * variables, which therefore have to live until the run returns. A few tests go below that level,
 * to the driver, the header pass or the warning filters.
 */
#include "platform/testing/ReadTestFile.h"
#include "master/parser/ElementTable.h"
#include "master/driver/ParseDriver.h"
#include "master/parser/ParserWarnings.h"
#include "master/parser/SGMLParser.h"
#include "sectiontext/tagreader/TagServr.h"
#include "platform/PrivateTemp.h"
#include "platform/testing/CapturingServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace tamrin {
namespace {

using tamrin::testing::readTestFile;

std::string fixture(const std::string& name) { return std::string(TAMRIN_TEST_DATA) + "/sections/" + name; }

// Returns whatever text was produced even if the run failed, so a caller that cares has to pass
// status.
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
        // An empty master converts to nothing, which would match an empty golden file without
        // testing anything.
        ASSERT_FALSE(sgml.empty()) << name;
        for (int language : {0, 1}) {
            const std::string golden = fixture(std::string(name) + (language ? ".fr.mas" : ".en.mas"));
            // Starts at 99 so that the 0 expected below must have been written by convert.
            int status = 99;
            EXPECT_EQ(convert(sgml, language, &status), readTestFile(golden)) << golden;
            EXPECT_EQ(status, 0) << golden;
        }
    }
}

TEST(SectionConversion, SectionTextStartsWithFormatLineAndMarker)
{
    const std::string out = convert(readTestFile(fixture("minimal.sgm")), 1);
    // The positions below reach past byte 48, and substr throws when its start lies beyond the end
    // of the string.
    ASSERT_GT(out.size(), 48u);
    // The store keeps the text from byte 48 on: the format line is 46 bytes and CR LF.
    EXPECT_EQ(out.substr(0, 2), std::string("\0\x03", 2));
    EXPECT_EQ(out.substr(46, 2), "\r\n");
    // The length is given because the literal begins with a zero byte, which would otherwise end
    // it at once. It is 1 for that byte, 13 for the marker and 2 for CR LF, 16 in all.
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
    // A table that doesn't fit is no failure: the status stays 0, though the message looked for
    // below speaks of aborting.
    ASSERT_EQ(processBuffer(parser, r), 0);
    EXPECT_NE(out.find("[Table too wide for the line: its rows follow"), std::string::npos);
    // Each cell from A1 to A29 has to stand alone in a record of its own behind the level byte.
    // The literal is split because A is a hex digit and would be read as part of the escape.
    for (int k = 1; k <= 29; ++k) EXPECT_NE(out.find("\r\n\x02" "A" + std::to_string(k) + "\r\n"), std::string::npos) << k;
    EXPECT_NE(out.find("Thirtieth column heading text"), std::string::npos);
    // find compares whole messages, so the wording has to match to the last character.
    EXPECT_NE(std::find(log.begin(), log.end(), "TGroup::outputTo - Computed table width greater than line width, aborting."),
              log.end());
    // The table that fits: declared widths 10, 15 and 10 centred in the paragraph's text column.
    EXPECT_NE(out.find("\x02   Surface     Primer           Finish\r\n"), std::string::npos);
    // The heading line above puts Primer 12 and Finish 29 characters after Surface, so two blanks
    // part the columns. A cell over all three has 10 + 2 + 15 + 2 + 10 = 39 characters, which the
    // words of this line fill exactly.
    EXPECT_NE(out.find("\x02   All surfaces to be clean and dry before\r\n"), std::string::npos); // spans three columns
}

TEST(SectionConversion, FailureIsDistinctFromSuccess)
{
    SGMLParser parser;
    // The old content shows that a failed run empties the output and doesn't just leave it alone.
    std::string out = "stale";
    ProcessRequest r;
    r.output = &out;
    EXPECT_EQ(processBuffer(parser, r), kProcessFailed); // nothing attached
    EXPECT_TRUE(out.empty());

    const std::string sgml = readTestFile(fixture("minimal.sgm"));
    // The same parser goes on to be used: a failed run doesn't spoil it for the next input.
    parser.setInputBuffer(sgml.data(), sgml.size());
    EXPECT_EQ(processBuffer(parser, r), 0);
    EXPECT_FALSE(out.empty());

    ParserRunOptions options;
    // The same input gave 0 just before, so the 2 returned below comes from this option.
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
    // Each section's header replaces the one before, so after the run only the last section can be
    // read from it.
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
    // The check adds two counters, so it holds whichever of them the section's elements are
    // counted under.
    const auto& total = stats.records[SectionStatisticsArea::Total];
    EXPECT_GT(total[SectionStatistics::Paragraphs].unmarkedCount + total[SectionStatistics::AllElements].unmarkedCount,
              0);
}

TEST(SectionConversion, WordModeShowsAPrivateTemporaryFileWithoutWaiting)
{
    // Has to exist before the run, so that the request to show the file is recorded here.
    fakes::ScopedCapture capture;
    const std::string sgml = readTestFile(fixture("minimal.sgm"));
    SGMLParser parser;
    parser.setInputBuffer(sgml.data(), sgml.size());
    std::string trace;
    ProcessRequest r;
    r.wordMode = true;
    // Receives the same text that goes into the temporary file, which lets the two be compared
    // below.
    r.wordTrace = &trace;
    ASSERT_EQ(processBuffer(parser, r), 0);
    EXPECT_NE(trace.find("[SECTN TOPL]"), std::string::npos);
    EXPECT_NE(trace.find("[HDR TITLE ]            Summary of Work\r\n"), std::string::npos);
    ASSERT_EQ(capture.textWindow.shown.size(), 1u);
    const auto& shown = capture.textWindow.shown[0];
    EXPECT_EQ(std::filesystem::path(shown.path).parent_path(), std::filesystem::path(privateTempFolder()));
    EXPECT_TRUE(shown.deleteAfter);
    EXPECT_EQ(readTestFile(shown.path), trace);
    // The file is only marked for deletion after showing; nothing has removed it here, so the test
    // does.
    std::filesystem::remove(shown.path);
}

TEST(SectionConversion, SelectionsByNumberAndRange)
{
    SGMLParser parser;
    ParseDriver d(parser);
    // With no selection added, no section counts as selected, rather than all of them.
    EXPECT_FALSE(d.isSelectedSection("011100"));
    // A first field of 0 selects one number and leaves the last field empty; 1 selects a range
    // from the second field to the third. Spaces in the number asked for don't matter.
    d.addSelection({0, "011100", ""});
    EXPECT_TRUE(d.isSelectedSection("01 11 00"));
    d.clearSelections();
    d.addSelection({1, "510000", "519999"});
    // A1234 is compared as 511234, which lies between 510000 and 519999, and B1234 as 521234,
    // which lies above the range.
    EXPECT_TRUE(d.isSelectedSection("A1234"));  // A counts as 51
    EXPECT_FALSE(d.isSelectedSection("B1234")); // B as 52
    EXPECT_FALSE(d.isSelectedSection("011100"));
}

TEST(SectionConversion, NoTraceFileIsWrittenWhileTracingIsOff)
{
    namespace fs = std::filesystem;
    // The process number keeps test runs going on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("tamrin-notrace-" + std::to_string(::getpid()));
    // Anything left from an earlier run would make the check that the folder doesn't exist fail.
    fs::remove_all(folder);
    // The order matters: the pass with tracing off must come first, since the other one creates
    // the folder.
    for (bool enabled : {false, true}) {
        // Three masters joined into one input, so the counts checked below are sums over all of
        // them.
        const std::string sgml = readTestFile(fixture("matter.sgm")) + readTestFile(fixture("minispec.sgm")) +
                                 readTestFile(fixture("divisions.sgm"));
        SGMLParser parser;
        parser.setInputBuffer(sgml.data(), sgml.size());
        // Called by hand because the driver is used directly here and not through processBuffer.
        ASSERT_TRUE(parser.startInput());
        TraceFiles traces(enabled, folder.string());
        ParseDriver d(parser);
        ParseRun run;
        // On in both passes, so only the flag given to TraceFiles decides whether files are
        // written.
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
            // The names starting with P stand for kinds of unit, while X and M are followed by the
            // number of a section or a minispec.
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
    // The comment's opening and its close with the line feed take 5 bytes each, the 10 subtracted
    // from the padding, so the text is 65536 bytes long. Cut to 16 bits that offset is 0, where
    // the section titled First begins.
    const long offset = static_cast<long>(text.size());
    ASSERT_EQ(offset, 65536);
    // Added after the offset was taken, so the offset points exactly at this sect tag.
    text += "<sect><header><no>09 91 23</no><title><eng>Far</eng></title></header></sect>\n";
    { std::ofstream(file, std::ios::binary) << text; }
    SGMLParser parser;
    // The file is complete by now: the stream that wrote it was a temporary, closed at the end of
    // its own statement.
    parser.openFile(file.string());
    parser.readFileHeader(offset);
    EXPECT_STREQ(parser.header().number, "09 91 23");
    EXPECT_STREQ(parser.header().englishTitle, "Far");
    fs::remove(file);
}

} // namespace
} // namespace tamrin

namespace tamrin {
namespace {

// What one conversion leaves behind. The warnings are copies, since the log hands out views only.
struct ReportedRun {
    std::string out;
    ProcessReport report;
    std::vector<std::string> warnings;
    int status = 99;
};

// A textBound of 0 leaves the reader's own limit in place; any other value replaces it before the
// input is attached.
ReportedRun convertReported(const std::string& sgml, std::size_t textBound = 0)
{
    ReportedRun run;
    SGMLParser parser;
    if (textBound) parser.reader().setMaxPendingText(textBound);
    parser.log().setSink([&run](std::string_view l) {
        // Looks for WARNING in capitals only. Messages that begin with Warning, SEVR or ERROR are
        // not collected, so an empty list says nothing about them.
        if (l.find("WARNING") != std::string_view::npos) run.warnings.emplace_back(l);
    });
    parser.setInputBuffer(sgml.data(), sgml.size());
    ProcessRequest r;
    r.output = &run.out;
    r.report = &run.report;
    run.status = processBuffer(parser, r);
    return run;
}

bool anyWarningHas(const ReportedRun& run, std::string_view text)
{
    return std::any_of(run.warnings.begin(), run.warnings.end(),
                       [text](const std::string& w) { return w.find(text) != std::string::npos; });
}

// Input that yields no line text is reported, and so is a master cut short;
// the status stays what callers of the store rely on.
TEST(SectionConversion, InputThatConvertsToNothingOrIsCutIsReported)
{
    std::string random(4096, '\0');
    // A fixed seed gives the same bytes in every run, so a failure can be repeated. The arithmetic
    // is unsigned and may wrap.
    unsigned seed = 12345;
    for (char& c : random) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    const std::string whole = readTestFile(fixture("minimal.sgm"));
    const std::size_t body = whole.find("<sectcon>");
    ASSERT_NE(body, std::string::npos);
    // Cuts three bytes before the end tag of the number, so the section is open and its number
    // incomplete.
    const std::string cutInHeader = whole.substr(0, whole.find("</no>") - 3);
    // Keeps the whole header and half of what follows the start of the body, enough for some text
    // to be laid out.
    const std::string cutInBody = whole.substr(0, body + (whole.size() - body) / 2);
    struct Case {
        const char* name;
        const std::string& sgml;
        bool nothing;
        bool leftOpen;
    };
    // Case holds a reference to its input, so even the empty one needs a string that lives as long
    // as the loop.
    const std::string empty;
    for (const Case& c : {Case{"empty", empty, true, false}, Case{"random", random, true, false},
                          Case{"cut in header", cutInHeader, true, true}, Case{"cut in body", cutInBody, false, true},
                          Case{"whole", whole, false, false}}) {
        const ReportedRun run = convertReported(c.sgml);
        // All five inputs give status 0, so a caller can learn of lost or missing content only
        // from the report and the warnings.
        EXPECT_EQ(run.status, 0) << c.name;
        // The two faults are independent: a cut in the header both converts nothing and leaves a
        // unit open, a cut in the body does only the latter.
        EXPECT_EQ(run.report.convertedNothing(), c.nothing) << c.name;
        EXPECT_EQ(anyWarningHas(run, "nothing converted"), c.nothing) << c.name;
        EXPECT_EQ(!run.report.unitLeftOpen.empty(), c.leftOpen) << c.name << " " << run.report.unitLeftOpen;
        EXPECT_EQ(anyWarningHas(run, "has no end tag"), c.leftOpen) << c.name;
        EXPECT_EQ(run.report.complete(), !c.nothing && !c.leftOpen) << c.name;
    }
    // The open unit is named by its number, which was read before the cut.
    EXPECT_EQ(convertReported(cutInBody).report.unitLeftOpen, "011100");
}

// The words of a paragraph's text in the line text, in order: every record
// after the format line, without its level byte.
std::vector<std::string> wordsOf(const std::string& lineText, char mark)
{
    std::vector<std::string> words;
    std::istringstream records(lineText);
    for (std::string record; std::getline(records, record);) {
        // Drops the level byte. An empty record has none, and substr from 1 would throw on it. The
        // CR left at the end of a record counts as white space and falls away when the words are
        // read.
        std::istringstream in(record.substr(record.empty() ? 0 : 1));
        for (std::string w; in >> w;)
            if (w[0] == mark) words.push_back(w);
    }
    return words;
}

// The text goes into the markup as it is, so it must hold no tags or entities unless they are
// meant to be parsed.
std::string sectionWithParagraph(const std::string& text)
{
    return "<!DOCTYPE rix SYSTEM \"rix.dtd\">\n<sect ID=\"S011100\"><header><no>01 11 00</no><title><eng>Long"
           "</eng></title></header><sectcon><general><para><title><eng>Text</eng></title><text><eng>" +
           text + "</eng></text></para></general></sectcon></sect>\n";
}

// A paragraph larger than the tag reader's old bound (1 MiB) is laid out
// whole, every word in its place.
TEST(SectionConversion, LongParagraphKeepsEveryWord)
{
    std::string text;
    std::vector<std::string> expected;
    // 3 << 19 is 1572864 bytes, one and a half times the old bound of 1 MiB.
    for (int i = 0; text.size() < (3u << 19); ++i) {
        // Numbered words are all different, so a lost, doubled or misplaced word makes the lists
        // unequal. Every ninth is followed by a line feed instead of a blank.
        expected.push_back("q" + std::to_string(i));
        text += expected.back() + (i % 9 == 8 ? "\n" : " ");
    }
    const ReportedRun run = convertReported(sectionWithParagraph(text));
    EXPECT_TRUE(run.report.complete());
    // front is evaluated only when the check fails, and then the list has at least one entry.
    EXPECT_TRUE(run.warnings.empty()) << run.warnings.front();
    // Compared inside EXPECT_TRUE so that a failure prints two counts and not both lists of words.
    EXPECT_TRUE(wordsOf(run.out, 'q') == expected) << wordsOf(run.out, 'q').size() << " of " << expected.size();
}

// Text beyond the reader's bound is dropped with a warning, and the report
// counts the bytes.
TEST(SectionConversion, TextBeyondTheReaderBoundIsReported)
{
    std::string text;
    // Makes 10 words of 3 bytes, 90 of 4 and 900 of 5, blanks included: 4890 bytes in all.
    for (int i = 0; i < 1000; ++i) text += "q" + std::to_string(i) + " ";
    const ReportedRun run = convertReported(sectionWithParagraph(text), 2000);
    EXPECT_FALSE(run.report.complete());
    // With the bound at 2000 about 2890 bytes must go; the 16 either way allow for where exactly
    // the cut falls.
    EXPECT_GT(run.report.droppedText, text.size() - 2000 - 16);
    EXPECT_LE(run.report.droppedText, text.size() - 2000 + 16);
    EXPECT_TRUE(anyWarningHas(run, "bytes of text beyond the reader's limit of 2000"));
    // The first 100 words take 390 bytes and the other 1610 hold 322 more, so about 422 words can
    // remain.
    EXPECT_LT(wordsOf(run.out, 'q').size(), 500u);
}

// The tree dump of every unit comes with the run, in document order, and
// leaves the line text as it is.
TEST(SectionConversion, TreeDumpCoversEveryUnitRead)
{
    const std::string sgml = readTestFile(fixture("writeback.sgm"));
    SGMLParser parser;
    parser.setInputBuffer(sgml.data(), sgml.size());
    std::string out, dump;
    ProcessRequest r;
    r.output = &out;
    r.treeDump = &dump;
    ASSERT_EQ(processBuffer(parser, r), 0);
    // The request keeps its default language, which has to give the same text as language 0 in
    // convert.
    EXPECT_EQ(out, convert(sgml, 0));
    // Each search starts at the heading found before, so a heading out of document order is not
    // found.
    std::size_t at = 0;
    for (const char* file : {"PFRONT", "PDIV", "PSECT", "X011100", "PMINI", "M010010", "PBACK"}) {
        const std::size_t next = dump.find("== " + std::string(file) + ".TRC\n", at);
        ASSERT_NE(next, std::string::npos) << file << "\n" << dump;
        at = next;
    }
    EXPECT_NE(dump.find("031  SectCon  SECTCON"), std::string::npos) << dump;
}

TEST(SectionConversion, WarningsAreToldFromProgress)
{
    // Lines that only tell how the run is going, including notes about the input: NOTE and Note
    // are not warnings.
    for (const char* progress : {"Process section 'S1', number 01 11 00...", "        Process section 'S2'...",
                                 "Process division 'D01'...", "Processing pfront...", "Process minispec 'M1'...",
                                 "   Found entity instance 'a', path 'b'.", "   NOTE: Paragraph '1.2' is missing a title.",
                                 "   Note - getTag: found manual <standref> 'x'.",
                                 "   Table number 2.1: cols=4 width=28"})
        EXPECT_FALSE(isParserWarning(progress)) << progress;
    // The kinds of message that count, in either spelling of warning. The one about the table
    // width bears no such word at its start and still has to be recognised.
    for (const char* warning : {"   WARNING - getTag: text longer than 9 characters, the rest up to the next tag is dropped.",
                                "Warning - TGroup::outputTo - No span named 'x'",
                                "TGroup::outputTo - Computed table width greater than line width, aborting.",
                                "ERROR: Unable to open entity file 'x'.", "SEVR: colspec - Unknown attribute 'x'!"})
        EXPECT_TRUE(isParserWarning(warning)) << warning;
    std::ostringstream err;
    // The sink filters and writes: progress is dropped, and a warning gets a line feed.
    const ParserLog::Sink sink = warningSink(err);
    sink("Processing pback...");
    sink("WARNING: x");
    EXPECT_EQ(err.str(), "WARNING: x\n");
}

// A warning met hundreds of times is written once, then counted in one line
// at the end; the other warnings stand out among them.
TEST(SectionConversion, RepeatedWarningsAreSummedUpInOneLine)
{
    std::ostringstream err;
    WarningSummary summary(err);
    const ParserLog::Sink sink = summary.sink();
    for (int k = 0; k < 617; ++k) {
        // The column number runs through 2, 3 and 4, yet messages that differ only in it count as
        // one kind. The first of the 617 is written as it comes and the other 616 are only
        // counted.
        sink("Warning - TGroup::TGroup - Initialising missing colspec " + std::to_string(2 + k % 3));
        sink("   Table number 2.1: cols=3 width=28");
        // Comes in the middle of the repeats and must be written at once, not held back to the
        // end.
        if (k == 300) sink("SEVR: TGroup::decodeGroupSpec - Unknown attribute 'FRAME'!");
    }
    sink("ERROR: Unable to open entity file 'x'.");
    // The counts are complete only after the last message, so this comes after all sink calls.
    // Kinds met just once get no line here.
    summary.summarise();
    EXPECT_EQ(err.str(), "Warning - TGroup::TGroup - Initialising missing colspec 2\n"
                         "SEVR: TGroup::decodeGroupSpec - Unknown attribute 'FRAME'!\n"
                         "ERROR: Unable to open entity file 'x'.\n"
                         "(616 more warnings like: Warning - TGroup::TGroup - Initialising missing colspec 2)\n");
}

} // namespace
} // namespace tamrin
