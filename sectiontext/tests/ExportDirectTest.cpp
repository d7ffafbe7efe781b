#include "sectiontext/meta/DocExport.h"

#include "GoldenFile.h"
#include "sectiontext/export/RtfSectionExport.h"
#include "sectiontext/export/TraceExport.h"

#include <gtest/gtest.h>

#include "sectiontext/util/BlankTrim.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>
#include <string>

namespace tamrin {
namespace {

using testing::expectGolden;
using testing::readSectionFixture;

struct DirectRun {
    std::string name;
    int omitSectionEnd;
};

class DirectTraces : public ::testing::TestWithParam<DirectRun> {};

TEST_P(DirectTraces, EqualTheExpectedTrace)
{
    const DirectRun run = GetParam();
    const std::string text = readSectionFixture(run.name);
    ASSERT_FALSE(text.empty());
    const SectionTextFormat format = readSectionFormat(text);
    TraceExport e(format.formatKind);
    e.omitSectionEnd = run.omitSectionEnd;
    e.setText(text);
    ASSERT_EQ(e.exportDirect(1), 1);
    expectGolden("traces/direct_" + run.name + (run.omitSectionEnd ? "" : "_end") + ".trace", e.report());
}

// tables: directives give no element; en_format0 with the section end: one
// blank line and the Option element before the footer; en_format1 (second
// format): two blank lines, and the footer is read but not emitted.
INSTANTIATE_TEST_SUITE_P(Sections, DirectTraces,
                         ::testing::Values(DirectRun{"tables", 1}, DirectRun{"en_format0", 0},
                                           DirectRun{"en_format1", 0}, DirectRun{"left_column", 1}),
                         [](const auto& info) { return info.param.name + (info.param.omitSectionEnd ? "" : "_end"); });

TEST(ExportDirect, TextWithoutAFirstLineReturnsZero)
{
    TraceExport e(0);
    EXPECT_EQ(e.exportDirect(1), 0);
    ASSERT_EQ(e.trace.size(), 1u);
    EXPECT_EQ(e.trace[0], "beginDocument");
}

std::map<char, int> nonBlankBytes(const std::string& s)
{
    std::map<char, int> counts;
    for (char c : s)
        if (c != ' ') ++counts[c];
    return counts;
}

TEST(ExportDirect, LeftColumnLinesInAParagraphRunLoseNoByte)
{
    const std::string text = readSectionFixture("left_column");
    TraceExport e(0);
    e.setText(text);
    ASSERT_EQ(e.exportDirect(1), 1);
    std::string out;
    for (const auto& l : e.output->lines) out += l;
    RixParser reader(0);
    reader.setText(text);
    reader.readLine();
    std::string in;
    while (reader.readLine()) in += reader.line.text;
    EXPECT_EQ(nonBlankBytes(out), nonBlankBytes(in));
}

// Collects the groups an export hands over one at a time.
class StreamedTrace : public TraceExport {
public:
    using TraceExport::TraceExport;
    void elementDone(const DocStrs& group) override { done.push_back({group.type, group.lines.strings()}); }
    std::vector<std::pair<int, std::vector<std::string>>> done;
};

// Groups handed over as each element ends, their room reused, hold the lines
// and types of the groups a whole export keeps.
TEST(ExportDirect, StreamedGroupsHoldWhatKeptGroupsHold)
{
    for (const char* name : {"en_format0", "en_format1", "fr_format0", "fr_format1", "tables", "left_column"}) {
        SCOPED_TRACE(name);
        const std::string text = readSectionFixture(name);
        const int formatKind = readSectionFormat(text).formatKind;
        TraceExport kept(formatKind);
        kept.elements = std::make_unique<std::vector<std::unique_ptr<DocStrs>>>();
        kept.omitSectionEnd = 0;
        kept.setText(text);
        ASSERT_EQ(kept.exportDirect(1), 1);
        std::vector<std::pair<int, std::vector<std::string>>> expected;
        for (const auto& group : *kept.elements)
            if (!group->empty()) expected.push_back({group->type, group->lines.strings()});

        StreamedTrace streamed(formatKind);
        streamed.elements = std::make_unique<std::vector<std::unique_ptr<DocStrs>>>();
        streamed.streamElements = true;
        streamed.noteElementText = false;
        streamed.omitSectionEnd = 0;
        streamed.setText(text);
        ASSERT_EQ(streamed.exportDirect(1), 1);
        ASSERT_LE(streamed.elements->size(), 1u);
        if (!streamed.elements->empty() && !streamed.elements->back()->empty())
            streamed.elementDone(*streamed.elements->back());
        EXPECT_GT(expected.size(), 3u);
        EXPECT_EQ(streamed.done, expected);
        EXPECT_EQ(streamed.trace, kept.trace);
    }
}

// No counter stops the export after a number of article titles.
TEST(ExportDirect, ManyArticleTitlesExportWhole)
{
    std::string text = std::string(1, '\0') + "SECTION 01000\n" + std::string(1, '\0') + "\n";
    for (int i = 1; i <= 120; ++i) {
        std::string title = "1." + std::to_string(i) + " TITLE";
        title.resize(21, ' ');
        text += std::string(1, '\0') + title + ".1 Text of article " + std::to_string(i) + ".\n";
        text += std::string(1, '\0') + std::string(21, ' ') + "   Second line " + std::to_string(i) + ".\n";
        text += std::string(1, '\0') + "\n";
    }
    TraceExport e(0);
    e.setText(text);
    ASSERT_EQ(e.exportDirect(0), 1);
    int titles = 0, firstLines = 0, secondLines = 0;
    for (const auto& l : e.output->lines) {
        titles += l.rfind("1.", 0) == 0;
        firstLines += l.rfind("Text of article ", 0) == 0;
        secondLines += l.rfind("Second line ", 0) == 0;
    }
    EXPECT_EQ(titles, 120);
    EXPECT_EQ(firstLines, 120);
    EXPECT_EQ(secondLines, 120);
    EXPECT_EQ(e.output->lines.back(), "Second line 120.");
}

// A title as the master's conversion lays it out: its number and words in
// the left column over two lines, lead text beside it in the paragraph
// column. The title is one title element; the lead text a paragraph of the
// first level, not a table line.
TEST(ExportDirect, AConvertedTitleWithLeadTextBesideIt)
{
    auto plain = [](std::string left, const std::string& right) {
        left.resize(21, ' ');
        return std::string(1, '\0') + left + right + "\n";
    };
    const std::string text = std::string(1, '\0') + "SECTION 01000\n" + std::string(1, '\0') + "\n" +
                             plain("1.1 Quality", "Verify that substrates are dry, sound and free of") +
                             plain("Assurance", "contaminants that could impair adhesion.") +
                             std::string(1, '\0') + "\n" + plain("", ".1 Clean surfaces thoroughly.");
    TraceExport e(0);
    e.setText(text);
    ASSERT_EQ(e.exportDirect(0), 1);
    auto count = [&](const std::string& call) { return std::count(e.trace.begin(), e.trace.end(), call); };
    EXPECT_EQ(count("beginElement -6 0"), 1) << "one title";
    EXPECT_EQ(count("beginElement 1 1"), 2) << "the lead text and the numbered paragraph";
    EXPECT_EQ(count("beginElement -8 0"), 0) << "no table line";
    const std::vector<std::string> expected = {"1.1 Quality", "Assurance", "Verify that substrates are dry, sound and free of",
                                               "contaminants that could impair adhesion."};
    std::vector<std::string> lines;
    for (const auto& l : e.output->lines)
        if (!l.empty())
            lines.push_back(std::string(trimTrailingBlanks(l)));
    for (const std::string& line : expected)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

} // namespace
} // namespace tamrin

namespace tamrin {
namespace {

// The walks keep building in the string they hand over; a line once handed
// over must not be written again in front of the next one.
TEST(ExportDirect, AHandedOverLineLeavesTheCallersString)
{
    TraceExport e(0);
    std::string t = "first";
    EXPECT_EQ(e.appendLine(t), 1);
    EXPECT_TRUE(t.empty());
    t += "second";
    EXPECT_EQ(e.appendLine(t), 1);
    ASSERT_EQ(e.trace.size(), 2u);
    EXPECT_EQ(e.trace[0], "appendLine \"first\" -> 1");
    EXPECT_EQ(e.trace[1], "appendLine \"second\" -> 1");
}

} // namespace
} // namespace tamrin
