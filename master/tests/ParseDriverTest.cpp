/*
 * Drives whole documents through ParseDriver and checks what comes out besides the formatted text:
 * run log, list file, collected references, replaced articles, trace files and the chart of tags.
 * DriverRun ties parser, writer, driver and run settings together; a test sets the fields it
 * needs, calls over and then looks at the results. The driver puts yes-or-no queries to the same
 * callback that receives the output, and a test turns modes on by naming the query letters.
 * Tracing has two switches, run.trace and the flag given to TraceFiles, and several tests set them
 * differently on purpose.
 */
#include "platform/testing/ReadTestFile.h"
#include "master/driver/ParseDriver.h"
#include "master/parser/SGMLParser.h"
#include "master/parser/TagChart.h"
#include "master/testing/FakeArticleSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrin {
namespace {

namespace fs = std::filesystem;

using tamrin::testing::readTestFile;

// These masters lie in the sections subfolder of the test data, and several tests join them into
// one input simply by adding the strings.
std::string fixture(const std::string& name) { return readTestFile(fs::path(TAMRIN_TEST_DATA) / "sections" / name); }

// Builds the expected banner, 100 characters in all: 22 in front, the number, a blank, then enough
// asterisks to fill up. For 031000 that is 77 - 6 = 71 asterisks. The number must not exceed 77
// characters, or the unsigned subtraction wraps round.
std::string banner(const std::string& number) { return "************* Section " + number + " " + std::string(77 - number.size(), '*'); }

// Names a folder after the process and the running test, so that parallel runs do not share one.
// The constructor removes leftovers but does not create the folder, which lets a test prove that
// nothing was written by checking that it does not exist.
struct TempFolder {
    fs::path path;
    TempFolder()
    {
        path = fs::temp_directory_path() / ("tamrin-driver-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
    }
    ~TempFolder() { fs::remove_all(path); }
};

// A run of the driver over a buffer, every section selected, lines written
// by a line-format writer; `answers` are the queries the callback says yes to.
struct DriverRun {
    SGMLParser parser;
    LineFormatWriter writer;
    std::string output;
    // The driver is built from the parser, so the parser must be declared before it.
    ParseDriver driver{parser};
    ParseRun run;
    std::string answers;

    // The writer is given the address of output and the callback captures this, so a DriverRun has
    // to stay where it was built; a copy would still write into the first one.
    explicit DriverRun(std::string_view yes = {}) : answers(yes)
    {
        writer.setOutput(&output);
        driver.setWriter(&writer);
        driver.addSelection({1, "000000", "999999"});
        run.callback = [this](int code, const AttrCell* cells, int start, int count, int flag) {
            // Codes from n upwards are queries, answered with 1 if the letter is in answers and
            // with 0 if not. With q given, q gets 1 and u gets 0. Lower codes carry output and go
            // on to the writer.
            if (code >= 'n') return answers.find(static_cast<char>(code)) != std::string::npos ? 1 : 0;
            return writer.lineFormatCallback(code, cells, start, count, flag);
        };
    }
    // Runs one complete input from start to close. The parser gets a pointer and a length, and
    // sgml outlives both the run and the closing of the inputs.
    void over(const std::string& sgml)
    {
        parser.setInputBuffer(sgml.data(), sgml.size());
        // A failure here leaves this function but not the test that called it, so the checks after
        // the call still run.
        ASSERT_TRUE(parser.startInput());
        driver.processDocument(run);
        parser.closeInputs();
    }
};

TEST(ParseDriver, RunLogAndListFileHaveALinePerSection)
{
    for (int language : {0, 1}) {
        DriverRun d;
        std::vector<std::string> log, list;
        d.parser.setRunLog(&log);
        d.run.language = language;
        d.run.listFile = &list;
        d.over(fixture("divisions.sgm") + fixture("minispec.sgm"));
        // The log does not depend on the language: each selected section gives a banner and then
        // an empty line.
        EXPECT_EQ(log, (std::vector<std::string>{banner("031000"), "", banner("031100"), "", banner("010010"), ""}));
        // A line holds the number, a date and the title in the language of the run. The second
        // section has no date and its columns stay blank, while the minispec's date is marked NEW.
        const std::vector<std::string> expected =
            language == 0 ? std::vector<std::string>{"031000      2004-02-10  Concrete Forming and Accessories",
                                                     "031100        Concrete Forming",
                                                     "010010  NEW:2010-03-01  Small Building Works"}
                          : std::vector<std::string>{"031000      2004-02-10  Coffrages et accessoires pour b\x82ton",
                                                     "031100        Coffrages \x85 b\x82ton",
                                                     "010010  NEW:2010-03-01  Petits travaux de b\x83timent"};
        EXPECT_EQ(list, expected) << language;
    }
    // A section that is not selected is summarised but gets no empty line.
    DriverRun d;
    std::vector<std::string> log;
    d.parser.setRunLog(&log);
    // Takes away the full range that the constructor selected, leaving nothing selected.
    d.driver.clearSelections();
    d.over(fixture("minimal.sgm"));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].starts_with("************* Section ")) << log[0];
    EXPECT_EQ(log[0].size(), 22u + 1u + 77u); // the banner is as long whatever the number
}

// Names section 033000 once in the English and once in the French text, and 012345 in the English
// alone. The standards are written with CSA first, which makes their order in the result worth
// checking.
const std::string kReferences =
    "<sect ID=\"S099100\"><header><no>09 91 00</no><title><eng>Painting</eng></title></header>"
    "<sectcon><general><para><title><eng>Scope</eng></title><text><eng>See <sectref RID=\"S033000\">03 30 00</sectref>"
    " and <sectref RID=\"S012345\">01 23 45</sectref>; comply with <standref idref=\"CSA\">CSA A23.1</standref> and "
    "<standref idref=\"ASTM\">ASTM C150</standref>.</eng><fr>Voir <sectref RID=\"S033000\">03 30 00</sectref>.</fr>"
    "</text></para></general></sectcon></sect>";

TEST(ParseDriver, StandardsKeysAndTheSummaryCollector)
{
    struct Case {
        const char* yes;
        std::size_t entries;
        int rewritten;
    };
    // Saying yes to u turns on collecting and rewriting. There is one entry for the section, and 2
    // references are rewritten, since the old number occurs once in each language. Without it both
    // stay at 0.
    for (const Case& c : {Case{"u", 1, 2}, Case{"", 0, 0}}) {
        DriverRun d(c.yes);
        std::vector<std::string> keys;
        SRSummaryCollector collector;
        SectionReferenceUpdate update;
        update.collector = &collector;
        update.oldNumber = "033000";
        update.newNumber = "034000";
        d.run.standardsKeys = &keys;
        d.run.summaryCollector = &update;
        d.over(kReferences);
        // The keys are gathered whether or not u is answered, and ASTM comes before CSA although
        // the text has them the other way round.
        EXPECT_EQ(keys, (std::vector<std::string>{"ASTM\xB0" "C\xB0" "150", "CSA A23.1"})) << c.yes;
        ASSERT_EQ(collector.size(), c.entries) << c.yes;
        EXPECT_EQ(update.count, c.rewritten) << c.yes;
        // Without an entry there is no first element to look at below.
        if (c.entries == 0) continue;
        const SRSummaryLangPtrs& entry = *collector[0];
        // After the run, current points at the collector's own entry, not at a copy of it.
        EXPECT_EQ(update.current, collector[0].get());
        EXPECT_EQ(entry.number, "099100");
        ASSERT_NE(entry.english, nullptr);
        ASSERT_NE(entry.french, nullptr);
        // The items are kept by language: two section references in the English text and one in
        // the French.
        EXPECT_EQ(entry.english->items.size(), 2u);
        EXPECT_EQ(entry.french->items.size(), 1u);
        // The section's tree is gone; the collected copies keep no link into it.
        for (const SRSummary* s : {entry.english.get(), entry.french.get()})
            for (const auto& item : s->items)
                for (SRTItemInstance* o : *item->occurrences())
                    EXPECT_EQ(static_cast<RefIDItemInstance*>(o)->paragraphElement, nullptr);
    }
}

TEST(ParseDriver, OutputFileModeWritesOnlyInsideTheTraceFolderWhileTracing)
{
    TempFolder folder;
    const std::string sgml = fixture("minimal.sgm");
    // This run without q gives the text that both traced and untraced runs are measured against.
    DriverRun plain;
    plain.over(sgml);
    ASSERT_FALSE(plain.output.empty());
    std::string withLineFeeds = plain.output;
    // Removes the carriage return of each pair and leaves the line feed, because the file is
    // expected with plain line feeds. The search starts again after each removal and ends when no
    // pair is left.
    for (std::size_t k; (k = withLineFeeds.find("\r\n")) != std::string::npos;) withLineFeeds.erase(k, 1);

    for (bool tracing : {false, true}) {
        DriverRun d("q");
        TraceFiles traces(tracing, folder.path.string());
        d.run.traces = &traces;
        d.over(sgml);
        if (!tracing) {
            // With tracing off, the yes to q has no effect: the text still goes to the writer and
            // no folder is made.
            EXPECT_EQ(d.output, plain.output);
            EXPECT_FALSE(fs::exists(folder.path));
            continue;
        }
        // With tracing on, the text goes to the file in place of the writer, not to both.
        EXPECT_TRUE(d.output.empty());
        const std::string path = traces.pathOf("OutputE_ES011100.ENG");
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(fs::path(path).parent_path(), folder.path);
        EXPECT_EQ(readTestFile(path), withLineFeeds);
    }
}

// Checks how the progress line shrinks with what the header offers. Number and title are both
// named if present, a title without a number is left out, and without either only the identifier
// remains.
TEST(ParseDriver, PassesTraceEachTopLevelElement)
{
    struct Case {
        int language;
        std::string sgml;
        std::vector<std::string> lines; // the trace lines of the passes, in order
    };
    // The sectl3 case shows three things at once: its line is indented by eight blanks, the blanks
    // round the number are trimmed, and language 1 picks the French title.
    const std::vector<Case> cases = {
        {0, "<div ID=\"D03\"><header><no>03</no><title><eng>Concrete</eng><fr>B&eacute;ton</fr></title></header></div>",
         {"Process division 'D03', number '03', 'Concrete'..."}},
        {0, "<div ID=\"D04\"><header><no>04</no></header></div>", {"Process division 'D04', number '04'..."}},
        // A title without a number is not named.
        {0, "<div ID=\"D05\"><header><title><eng>Metals</eng></title></header></div>", {"Process division 'D05'..."}},
        {1,
         "<sectl3 ID=\"S051200\"><header><no>  05 12 00  </no><title><eng>Steel</eng><fr>Charpente</fr></title></header>"
         "<sectcon></sectcon></sectl3>",
         {"        Process section 'S051200', number 05 12 00, 'Charpente'..."}},
        {0, "<sect ID=\"S099900\"><header><title><eng>Untitled</eng></title></header><sectcon></sectcon></sect>",
         {"Process section 'S099900'..."}},
        {0, "<minispec ID=\"MS00042\"><header><title><eng>Small</eng></title></header><sectcon></sectcon></minispec>",
         {"Process minispec 'MS00042'..."}},
        {0, "<front><pubttl>Master</pubttl></front><bm><glossary>Terms</glossary></bm>",
         {"Processing pfront...", "Processing pback..."}},
    };
    for (const Case& c : cases) {
        DriverRun d;
        std::vector<std::string> lines;
        d.parser.log().setSink([&](std::string_view line) {
            // Other log lines are ignored. The word also matches Processing, which the front and
            // back matter use.
            if (line.find("Process") != std::string_view::npos) lines.emplace_back(line);
        });
        d.run.language = c.language;
        d.over(c.sgml);
        EXPECT_EQ(lines, c.lines) << c.sgml;
    }
}

TEST(ParseDriver, NoFileIsWrittenWhileTracingIsOff)
{
    // Every kind of top-level element, the output-file and copy modes asked
    // for, the trees to be dumped: with tracing off the folder never appears.
    TempFolder folder;
    const std::string sgml = fixture("matter.sgm") + fixture("divisions.sgm") + fixture("minispec.sgm") +
                             fixture("tables.sgm");
    // Answering q asks for the output file; the title option further down asks for the copy of the
    // input section.
    DriverRun d("q");
    TraceFiles traces(false, folder.path.string());
    // The run asks for tracing while TraceFiles is switched off, so the second switch alone has to
    // keep the disk untouched.
    d.run.trace = true;
    d.run.titleOption = true;
    d.run.traces = &traces;
    d.over(sgml);
    // Shows that the run did its work, so the missing folder is not just the result of a run that
    // did nothing.
    EXPECT_FALSE(d.output.empty());
    EXPECT_FALSE(fs::exists(folder.path));
}

TEST(ParseDriver, ArticlesAreRecordedAndReplacedWithTheOption)
{
    // The same article goes into two sections, so that the second use of one replacement row can
    // be seen.
    const std::string cleaning = "<para><title><eng>Cleaning</eng><fr>Nettoyage</fr></title>"
                                 "<text><eng>Old cleaning text.</eng></text></para>";
    const std::string sgml =
        fixture("minimal.sgm") +
        "<sect ID=\"S099100\"><header><no>09 91 00</no><title><eng>Painting</eng></title></header><sectcon><general>" +
        cleaning.substr(0, cleaning.size() - 7) +
        "<para><title><eng>Inner</eng></title><text><eng>Inner text.</eng></text></para></para></general>"
        "<products><para><title><fr>D&eacute;chets</fr></title><text><fr>Texte.</fr></text></para></products>"
        "</sectcon></sect>"
        "<sect ID=\"S099200\"><header><no>09 92 00</no><title><eng>Coatings</eng></title></header><sectcon><general>" +
        cleaning + "</general></sectcon></sect>";
    for (bool option : {false, true}) {
        testing::FakeArticleSets sets;
        sets.rows1998["Cleaning"] = {7, 2, true, false, "New cleaning text.", "Final Cleaning", "Nettoyage final"};
        sets.rows1998["Work Covered by Contract Documents"] = {8, 1, true, false, "", "Scope of Work", "Port\x82" "e"};
        DriverRun d;
        std::vector<std::string> log;
        d.parser.setRunLog(&log);
        // The flag governs replacement alone. The article sets are supplied in both rounds, and
        // the recorded articles must be the same in both.
        d.parser.setOptionFlags(option ? ParserOptionFlags::ReplArticle : 0);
        d.run.articleSets = &sets;
        d.over(sgml);
        // Sections 00 and 01 are not recorded; paragraphs inside articles are not articles.
        EXPECT_EQ(sets.recorded, (std::vector<std::string>{"099100 Cleaning / Nettoyage",
                                                           "099100 <unknown / D\x82" "chets",
                                                           "099200 Cleaning / Nettoyage"}))
            << option;
        std::string replacements;
        // Keeps the replacement lines of the log and cuts each one at its first dash, so the
        // comparison does not depend on what stands in front.
        for (const std::string& line : log)
            if (line.starts_with("REPL_ARTICLE")) replacements += line.substr(line.find(" - ")) + "\n";
        if (!option) {
            EXPECT_EQ(replacements, "");
            EXPECT_NE(d.output.find("Old cleaning text."), std::string::npos);
            continue;
        }
        // The row is used once in the run: the second section's article is a duplicate and goes.
        EXPECT_EQ(replacements, " - replace article 'Work Covered by Contract Documents' with 'Scope of Work' and text\n"
                                " - replace article 'Cleaning' with 'Final Cleaning'\n"
                                " - IGNORE replacement of article 'Cleaning' with 'Final Cleaning' - delete it\n");
        EXPECT_EQ(d.output.find("Old cleaning text."), std::string::npos);
        // The nested paragraph belongs to the replaced article and has to disappear together with
        // its old text.
        EXPECT_EQ(d.output.find("Inner text."), std::string::npos);
        const std::size_t first = d.output.find("New cleaning text.");
        EXPECT_NE(first, std::string::npos);
        // Searching on from the first hit proves that the new text was put in once and not again
        // in the second section.
        EXPECT_EQ(d.output.find("New cleaning text.", first + 1), std::string::npos);
    }
}

TEST(ParseDriver, TracingLeavesTheOutputAsItIs)
{
    TempFolder folder;
    const std::string sgml = fixture("matter.sgm") + fixture("divisions.sgm") + fixture("minispec.sgm") +
                             fixture("tables.sgm");
    // The two runs have separate parsers and writers, so a difference in output can come only from
    // tracing.
    DriverRun plain;
    plain.over(sgml);
    DriverRun traced;
    TraceFiles traces(true, folder.path.string());
    traced.run.trace = true;
    traced.run.traces = &traces;
    traced.over(sgml);
    EXPECT_EQ(traced.output, plain.output);
    // The dumps went to their files; a section's content dump ends with its last run.
    const std::string body = readTestFile(traces.pathOf("X099100.TRC"));
    EXPECT_TRUE(body.starts_with("031  SectCon  SECTCON\n")) << body.substr(0, 80);
    EXPECT_NE(body.find("COLS ENG #:03"), std::string::npos);
    EXPECT_FALSE(readTestFile(traces.pathOf("PFRONT.TRC")).empty());
}

// Saying yes to v makes the word trace the output.
TEST(ParseDriver, SecondWordTraceGoesIntoTheOutput)
{
    DriverRun d("v");
    d.over(fixture("minimal.sgm"));
    EXPECT_NE(d.output.find("[SECTN TOPL]"), std::string::npos);
    EXPECT_NE(d.output.find("[HDR TITLE ]            Summary of Work\r\n"), std::string::npos);
    // The output equals the driver's trace exactly, so none of the usual formatted lines are mixed
    // in.
    EXPECT_EQ(d.driver.wordTrace(), d.output);
}

TEST(ParseDriver, TracedRunChartsItsTags)
{
    std::vector<std::string> messages;
    DriverRun d;
    d.parser.log().setSink([&](std::string_view l) { messages.emplace_back(l); });
    // No files can be written here, yet the chart has to be filled, because it depends on
    // run.trace and not on the trace files.
    TraceFiles off(false);
    d.run.trace = true;
    d.run.traces = &off;
    d.over(fixture("divisions.sgm"));
    const TagChart& chart = d.driver.tagChart();
    const auto& e = chart.entries();
    const int div = chart.childNamed(0, "div");
    ASSERT_GE(div, 0);
    EXPECT_EQ(e[static_cast<std::size_t>(div)].count, 1);
    // Headers and section content are charted under their fixed entries.
    EXPECT_EQ(e[2].name, "header");
    // The fixture has one division and two sections. That makes three headers but only two section
    // contents.
    EXPECT_EQ(e[2].count, 3);
    EXPECT_EQ(e[3].count, 2);
    const int title = chart.childNamed(2, "TITLE");
    ASSERT_GE(title, 0);
    EXPECT_EQ(e[static_cast<std::size_t>(title)].count, 3);
    EXPECT_GE(chart.childNamed(3, "aprvldt"), 0);
    // Entry 0 is the root. Being back there means that the tags opened during the run were closed
    // again.
    EXPECT_EQ(chart.current(), 0);
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const std::string& m) { return m.starts_with("Warning - Tagend"); }),
              0);
    // Without tracing no chart is kept.
    DriverRun quiet;
    quiet.over(fixture("divisions.sgm"));
    // An unused chart holds its 7 fixed entries and nothing else.
    EXPECT_EQ(quiet.driver.tagChart().entries().size(), 7u);
}

// Uses the chart without a driver, so that wrong nesting and both of its limits can be reached
// with plain calls.
TEST(TagChart, MismatchesOverflowAndTheStackLimit)
{
    std::vector<std::string> messages;
    ParserLog log;
    log.setSink([&](std::string_view l) { messages.emplace_back(l); });
    const auto count = [&](std::string_view m) { return std::count(messages.begin(), messages.end(), std::string(m)); };

    TagChart chart(log);
    chart.Tagstart("para");
    chart.Tagstart("text");
    // The end of para also closes the text still open inside it: text is marked as mismatched, one
    // warning is logged and the chart is back at the root.
    chart.Tagend("para"); // text never ended
    EXPECT_EQ(count("Warning - Tagend: NO start-tag found for 'para', found 'text' instead."), 1);
    EXPECT_TRUE(chart.entries()[static_cast<std::size_t>(chart.childNamed(chart.childNamed(0, "para"), "text"))].mismatched);
    EXPECT_EQ(chart.current(), 0);
    chart.Tagend("nothing"); // the root stops the search
    EXPECT_EQ(chart.current(), 0);

    chart.reset();
    messages.clear();
    // Goes three levels past the stack, and each extra start logs one message.
    for (int k = 0; k < TagChart::kStackDepth + 3; ++k) chart.Tagstart("SubPara");
    EXPECT_EQ(count("SPECCURTAG OVERFLOW."), 3);
    // The same number of ends has to lead back to the root, including those for the starts that
    // did not fit. They are written in lower case, so matching must ignore case, and they add no
    // messages.
    for (int k = 0; k < TagChart::kStackDepth + 3; ++k) chart.Tagend("subpara");
    EXPECT_EQ(chart.current(), 0);
    EXPECT_EQ(messages.size(), 3u);

    chart.reset();
    messages.clear();
    for (int k = 0; k < TagChart::kMaxEntries; ++k) chart.Tagstart("t" + std::to_string(k));
    EXPECT_EQ(static_cast<int>(chart.entries().size()), TagChart::kMaxEntries);
    // The 7 fixed entries already take up room, so of kMaxEntries new names the last 7 find no
    // place.
    EXPECT_EQ(count("TAGCHART OVERFLOW."), 7);
    // The longest names are a t followed by four digits, as in t1000.
    EXPECT_EQ(chart.longestName(), 5u);
    // Ends in reverse order, innermost first, so the nesting is correct and even names that got no
    // entry must not cause a warning.
    for (int k = TagChart::kMaxEntries - 1; k >= 0; --k) chart.Tagend("t" + std::to_string(k));
    EXPECT_EQ(chart.current(), 0);
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const std::string& m) { return m.starts_with("Warning"); }),
              0);
}

TEST(ParseDriver, InputSectionIsCopiedIntoTheTraceFolderWithItsTime)
{
    TempFolder folder;
    // The trace folder lies beside the masters, so it can be removed between cases without losing
    // the input files.
    const fs::path masters = folder.path / "masters", traceFolder = folder.path / "trace";
    fs::create_directories(masters);
    const std::string master = "<sect ID=\"S011100\"><header><no>01 11 00</no></header><sectcon>"
                               "<aprvldt>2010-08-01</aprvldt><general><para><text>x</text></para></general>"
                               "</sectcon></sect>";
    { std::ofstream(masters / "all.sgm", std::ios::binary) << master; }
    { std::ofstream(masters / "011100.SGM", std::ios::binary) << "section text"; }
    // Access and modification time are both set to a moment long past. A copy that simply got the
    // current time would then be noticed.
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (masters / "011100.SGM").c_str(), times, 0), 0);

    struct Case {
        bool tracing;
        bool titleOption;
        bool copied;
    };
    // The copy needs tracing and the title option together; either one alone must not produce it.
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        // Clears the copy made by an earlier case, which could otherwise be taken for a new one.
        fs::remove_all(traceFolder);
        SGMLParser parser;
        // Opens a real file instead of a buffer, since the section's own file, 011100.SGM, is
        // found next to the master.
        parser.openFile((masters / "all.sgm").string());
        ASSERT_TRUE(parser.startInput());
        TraceFiles traces(c.tracing, traceFolder.string());
        ParseDriver driver(parser);
        ParseRun run;
        run.trace = true;
        run.titleOption = c.titleOption;
        run.traces = &traces;
        driver.processDocument(run);
        parser.closeInputs();
        const std::string copy = traces.pathOf("InputS_011100.SGM");
        // An empty path stands for a file that was not written, so this one check covers the cases
        // with a copy and those without.
        EXPECT_EQ(!copy.empty(), c.copied);
        if (!c.copied) continue;
        EXPECT_EQ(fs::path(copy).parent_path(), traceFolder);
        // The master's own section has other content, so this text shows that the separate file
        // was copied and not the section as parsed.
        EXPECT_EQ(readTestFile(copy), "section text");
        struct stat st {};
        ASSERT_EQ(::stat(copy.c_str(), &st), 0);
        EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    }
}

} // namespace
} // namespace tamrin
