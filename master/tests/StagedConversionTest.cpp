// A conversion read on one thread and laid out on another gives what the run
// on one thread gives: the same line text handed on in the same pieces, the
// same log lines in the same order, report, statistics and status.
#include "master/driver/ParseDriver.h"
#include "master/parser/SGMLParser.h"
#include "master/testing/GeneratedMaster.h"
#include "platform/testing/ReadTestFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <unistd.h>

namespace tamrin {
namespace {

namespace fs = std::filesystem;

struct Conversion {
    int status = 0;
    std::string output;              // what was left after the last piece
    std::vector<std::string> pieces; // what the sink was handed, piece by piece
    std::vector<std::string> log;    // every line of the parser's log
    ProcessReport report;
    SectionStatisticsArea statistics;
    bool callsOnCaller = true; // the sink and the log were called on the calling thread only
    std::string thrown;        // what the sink's exception said, if one ended the run
};

bool operator==(const SectionStatisticsArea& a, const SectionStatisticsArea& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// throwAt: the sink throws when handed its piece of that number (from 1; 0: never).
// keepSummaries: the run also files what each section cites, in the parser's summaries.
Conversion convert(const std::string& sgml, int language, ConversionThreads threads, int throwAt = 0,
                   const std::string& file = {}, bool keepSummaries = false)
{
    Conversion c;
    const std::thread::id caller = std::this_thread::get_id();
    SGMLParser parser;
    parser.log().setSink([&](std::string_view line) {
        c.log.emplace_back(line);
        if (std::this_thread::get_id() != caller) c.callsOnCaller = false;
    });
    if (file.empty())
        parser.setInputBuffer(sgml.data(), sgml.size());
    else
        parser.openFile(file);
    ProcessRequest r;
    r.language = language;
    r.output = &c.output;
    r.report = &c.report;
    r.statistics = &c.statistics;
    r.keepSummaries = keepSummaries;
    r.threads = threads;
    r.sink = [&](std::string_view piece) {
        if (std::this_thread::get_id() != caller) c.callsOnCaller = false;
        c.pieces.emplace_back(piece);
        if (static_cast<int>(c.pieces.size()) == throwAt) throw std::runtime_error("sink full");
    };
    try {
        c.status = file.empty() ? processBuffer(parser, r) : processFile(parser, r);
    } catch (const std::runtime_error& e) {
        c.thrown = e.what();
    }
    return c;
}

void expectSame(const Conversion& plain, const Conversion& staged, const std::string& what)
{
    EXPECT_EQ(staged.status, plain.status) << what;
    EXPECT_EQ(staged.thrown, plain.thrown) << what;
    EXPECT_EQ(staged.output, plain.output) << what;
    EXPECT_EQ(staged.pieces, plain.pieces) << what;
    EXPECT_EQ(staged.log, plain.log) << what;
    EXPECT_EQ(staged.report.sectionBodies, plain.report.sectionBodies) << what;
    EXPECT_EQ(staged.report.matter, plain.report.matter) << what;
    EXPECT_EQ(staged.report.droppedText, plain.report.droppedText) << what;
    EXPECT_EQ(staged.report.unitLeftOpen, plain.report.unitLeftOpen) << what;
    EXPECT_TRUE(staged.statistics == plain.statistics) << what;
    EXPECT_TRUE(staged.callsOnCaller) << what;
}

std::string fixture(const fs::path& name) { return tamrin::testing::readTestFile(fs::path(TAMRIN_TEST_DATA) / name); }

struct Input {
    std::string name;
    std::string sgml;
};

// Masters cut and broken in the ways a reader meets: cut inside a section,
// inside a tag and inside an entity reference; a tag the DTD does not know,
// an end tag missing, text beyond the reader's limit, nesting too deep.
std::vector<Input> brokenMasters(const std::string& whole)
{
    std::vector<Input> inputs;
    for (const double at : {0.13, 0.5, 0.77, 0.999})
        inputs.push_back({"cut at " + std::to_string(at), whole.substr(0, static_cast<std::size_t>(at * whole.size()))});
    const std::size_t tag = whole.find("<para", whole.size() / 3);
    inputs.push_back({"cut inside a tag", whole.substr(0, tag + 3)});
    const std::size_t entity = whole.find('&', whole.size() / 2);
    if (entity != std::string::npos) inputs.push_back({"cut inside an entity", whole.substr(0, entity + 2)});
    std::string unknown = whole;
    unknown.insert(whole.find("<sectcon", whole.size() / 2), "<nosuch x=\"1\">text</nosuch>");
    inputs.push_back({"unknown tag", unknown});
    std::string unclosed = whole;
    const std::size_t end = unclosed.find("</sectcon>", whole.size() / 2);
    unclosed.erase(end, 10);
    inputs.push_back({"section body left open", unclosed});
    std::string longText = whole;
    longText.insert(whole.find("<para", whole.size() / 2) + 200, std::string(300000, 'x'));
    inputs.push_back({"text beyond the limit", longText});
    std::string deep = whole;
    std::string nest;
    for (int k = 0; k < 260; ++k) nest += "<emph>";
    deep.insert(whole.find("<para", whole.size() / 2) + 200, nest + "deep");
    inputs.push_back({"nesting too deep", deep});
    inputs.push_back({"garbage in a section", whole.substr(0, whole.size() / 2) + "<<<&&&;<a b=\"c>" +
                                                     whole.substr(whole.size() / 2)});
    return inputs;
}

// Replaces the first `count` occurrences of what after from with by.
void replaceSome(std::string& text, std::string_view what, std::string_view by, std::size_t from, int count)
{
    for (std::size_t at = text.find(what, from); at != std::string::npos && count-- > 0;
         at = text.find(what, at + by.size()))
        text.replace(at, what.size(), by);
}

// A generated master whose titles and table entries write to the log when
// laid out (a superscript 0 is noted), between lines the reading writes: stray
// text in entries, a paragraph of a title alone, a title with change marks,
// and a table read inside an approval date and dropped with it.
std::string masterWithMeasuresThatLog()
{
    std::string m = tamrin::testing::generatedMaster(12, 1);
    const std::size_t third = m.size() / 3;
    replaceSome(m, "<entry><eng>", "<entry>stray<eng>20<sup>0</sup>C ", third, 3);
    replaceSome(m, "<entry><eng>", "<entry><eng><sup>0</sup>", 2 * third, 2);
    replaceSome(m, "</fr></entry>", "<sup>0</sup></fr></entry>", third, 4);
    replaceSome(m, "<para><title><eng>", "<para><title><eng>Heat<sup>0</sup> ", third, 3);
    replaceSome(m, "<para><title><eng>",
                "<para><title><eng>Alone<sup>0</sup></eng><fr>Seul<sup>0</sup></fr></title></para>"
                "<para><title><eng>MOCK-<ins>UPS</ins><sup>0</sup></eng><fr>MAQUETTES<del>X</del></fr></title>"
                "<title><eng>Second<sup>0</sup></eng></title><title><eng></eng></title><text><eng>x</eng></text></para>"
                "<para><title><eng>",
                2 * third, 1);
    replaceSome(m, "<aprvldt>",
                "<aprvldt><table><tgroup COLS=\"1\"><tbody><row><entry><eng>lost<sup>0</sup></eng></entry></row>"
                "</tbody></tgroup></table>",
                third, 2);
    return m;
}

std::vector<Input> testMasters()
{
    std::vector<Input> inputs;
    for (const auto& [sections, seed] : std::vector<std::pair<int, std::uint32_t>>{{1, 1}, {12, 1}, {40, 3}, {25, 11}})
        inputs.push_back({"generated " + std::to_string(sections) + " seed " + std::to_string(seed),
                          tamrin::testing::generatedMaster(sections, seed)});
    for (const char* f : {"minimal.sgm", "inline.sgm", "lists.sgm", "notes.sgm", "privpub.sgm", "references.sgm",
                              "table-specs.sgm", "tables-spans.sgm"})
        inputs.push_back({f, fixture(f)});
    for (const char* f : {"divisions.sgm", "frontlists.sgm", "matter.sgm", "minimal.sgm", "minispec.sgm",
                              "tablecases.sgm", "tables.sgm"})
        inputs.push_back({std::string("sections/") + f, fixture(fs::path("sections") / f)});
    for (Input& broken : brokenMasters(tamrin::testing::generatedMaster(20, 5))) inputs.push_back(std::move(broken));
    inputs.push_back({"empty", ""});
    inputs.push_back({"not SGML", "plain words & nothing else\n"});
    inputs.push_back({"layouts that write to the log", masterWithMeasuresThatLog()});
    return inputs;
}

TEST(StagedConversion, GivesWhatTheRunOnOneThreadGives)
{
    for (const Input& in : testMasters()) {
        for (int language = 0; language < 2; ++language) {
            const std::string what = in.name + (language == 1 ? " (French)" : " (English)");
            const Conversion plain = convert(in.sgml, language, ConversionThreads::One);
            const Conversion staged = convert(in.sgml, language, ConversionThreads::Two);
            expectSame(plain, staged, what);
        }
    }
}

// Titles and entries read on one thread are laid out for their texts and
// widths on the other; what that writes to the log stands where the reading
// would have written it.
TEST(StagedConversion, LayoutsLeftToTheLayoutThreadLogWhereTheReadingWould)
{
    const std::string master = masterWithMeasuresThatLog();
    for (int language = 0; language < 2; ++language) {
        const Conversion plain = convert(master, language, ConversionThreads::One);
        int notes = 0, stray = 0;
        for (const std::string& line : plain.log) {
            notes += line.find("Found superscript '0'") != std::string::npos;
            stray += line.find("wayward text") != std::string::npos;
        }
        EXPECT_GT(notes, 10) << language;
        EXPECT_GT(stray, 2) << language;
        expectSame(plain, convert(master, language, ConversionThreads::Two), "language " + std::to_string(language));
    }
}

// A run that keeps no summaries only counts what each section cites; the
// counts (the statistics), output and log are those of a run that files it all.
TEST(StagedConversion, ReferencesCountedWithoutFilingGiveWhatFilingGives)
{
    int cited = 0;
    for (const Input& in : testMasters()) {
        for (int language = 0; language < 2; ++language) {
            const std::string what = in.name + (language == 1 ? " (French)" : " (English)");
            const Conversion filed = convert(in.sgml, language, ConversionThreads::One, 0, {}, true);
            expectSame(filed, convert(in.sgml, language, ConversionThreads::One), what);
            const SectionStatistics& total = filed.statistics.records[SectionStatisticsArea::Total];
            for (const TagStatistics& s : total.records) cited += s.standardRefs + s.sectionRefs;
        }
    }
    EXPECT_GT(cited, 0); // the inputs cite standards and sections
}

TEST(StagedConversion, AFailingSinkEndsBothStagesWithWhatOneThreadHanded)
{
    const std::string master = tamrin::testing::generatedMaster(40, 2);
    for (const int at : {1, 2}) {
        const Conversion plain = convert(master, 0, ConversionThreads::One, at);
        ASSERT_EQ(plain.thrown, "sink full");
        expectSame(plain, convert(master, 0, ConversionThreads::Two, at), "sink failing at piece " + std::to_string(at));
    }
}

TEST(StagedConversion, AMasterFileReadInStagesIsTheFileReadOnOneThread)
{
    const fs::path file = fs::temp_directory_path() / ("tamrin-staged-" + std::to_string(::getpid()) + ".sgm");
    const std::string master = tamrin::testing::generatedMaster(30, 4);
    std::ofstream(file, std::ios::binary) << master;
    for (int language = 0; language < 2; ++language) {
        const Conversion plain = convert({}, language, ConversionThreads::One, 0, file.string());
        EXPECT_GT(plain.report.sectionBodies, 0);
        for (const ConversionThreads t : {ConversionThreads::Two, ConversionThreads::Auto})
            expectSame(plain, convert({}, language, t, 0, file.string()), "file");
    }
    fs::remove(file);
}

} // namespace
} // namespace tamrin
