/*
 * Walks lists of section records through an exporter that writes down each step as a string, then
 * compares the trace with a stored file or counts entries in it. A list is lent to the exporter
 * with borrowMetaList before exportToList runs, and must stay alive until the run ends. Other
 * tests drive MetaData directly, where beginRecord chooses a record and nextDisplayLine hands out
 * its lines one at a time. The last test covers how attribute kinds are carried from one line pair
 * to another.
 */
#include "sectiontext/meta/DocExportMetaEmission.h"

#include "GoldenFile.h"
#include "sectiontext/meta/DocExportMeta.h"
#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/lineformat/RixDataLinePair.h"
#include "sectiontext/export/TraceExport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tamrin {
namespace {

using testing::expectGolden;
using testing::readSectionFixture;

struct EmissionRun {
    std::string name;
    // Passed on as the second argument of exportToList; a value other than 0 also selects the
    // expected file with "_raw" in its name.
    int raw;
};

class EmissionTraces : public ::testing::TestWithParam<EmissionRun> {};

TEST_P(EmissionTraces, EqualTheExpectedTrace)
{
    const EmissionRun run = GetParam();
    auto list = buildSectionMetaList(readSectionFixture(run.name));
    // The list is dereferenced from here on, so a failed build has to end the test at this point.
    ASSERT_NE(list, nullptr);
    TraceExport e(list->formatKind);
    e.borrowMetaList(*list);
    ASSERT_EQ(e.exportToList(0, run.raw), 1);
    // For the section "tables" with raw 1 the name comes to "traces/emission_tables_raw.trace".
    expectGolden("traces/emission_" + run.name + (run.raw ? "_raw" : "") + ".trace", e.report());
}

// en_format0 and tables run in both modes. Without the suffix their two test names would be the
// same, which the test library refuses.
INSTANTIATE_TEST_SUITE_P(Sections, EmissionTraces,
                         ::testing::Values(EmissionRun{"en_format0", 0}, EmissionRun{"en_format1", 0},
                                           EmissionRun{"fr_format0", 0}, EmissionRun{"fr_format1", 0},
                                           EmissionRun{"left_column", 0}, EmissionRun{"tables", 0},
                                           EmissionRun{"en_format0", 1}, EmissionRun{"tables", 1}),
                         [](const auto& info) { return info.param.name + (info.param.raw ? "_raw" : ""); });

// The list takes the record over, and the reference returned lets a test set further fields, such
// as alternate or attributeText, before the list is emitted.
DocMeta& addRecord(MyMetaList& list, int code, std::string text, std::string number = {})
{
    auto r = std::make_unique<DocMeta>();
    r->setCode(code);
    r->text = std::move(text);
    r->number = std::move(number);
    return list.add(std::move(r));
}

long countOf(const std::vector<std::string>& trace, const std::string& entry)
{
    return std::count(trace.begin(), trace.end(), entry);
}

// Matches the start of an entry, so "indent" finds "indent 2" as well as other levels; countOf
// needs the whole entry.
long countStarting(const std::vector<std::string>& trace, const std::string& prefix)
{
    return std::count_if(trace.begin(), trace.end(), [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
}

TEST(MetaEmission, WithoutRecordsOnlyBeginsAndEndsTheDocument)
{
    MyMetaList list;
    TraceExport e(0);
    // Having no list and having an empty one are different cases: the first returns 0, the second
    // returns 1 and still opens and closes the document.
    EXPECT_EQ(e.exportToList(0, 0), 0) << "no list yet";
    e.borrowMetaList(list);
    ASSERT_EQ(e.exportToList(0, 0), 1);
    EXPECT_EQ(e.trace, (std::vector<std::string>{"beginDocument", "endDocument"}));
}

TEST(MetaEmission, DirectivesOfATableAreLeftOutOnlyOutsideRawMode)
{
    MyMetaList list;
    // The text holds two lines, "$page" and "   Door D1". Outside raw mode the first is dropped,
    // which leaves one emitted line; raw mode gives both.
    addRecord(list, element::Table, "$page<br>   Door D1");
    for (int raw : {0, 1}) {
        // A fresh exporter for each mode keeps the lines of the first run out of the second count.
        TraceExport e(0);
        e.borrowMetaList(list);
        e.exportToList(0, raw);
        EXPECT_EQ(countStarting(e.trace, "emitTableLine"), raw ? 2 : 1) << "raw " << raw;
    }
}

TEST(MetaEmission, ParagraphLinesReopenTheElementWhenNotJoined)
{
    MyMetaList list;
    addRecord(list, 2, "one<br>two<br>three", ".1");
    TraceExport e(0);
    // Must be set before the export. The three lines then open the element three times, once as
    // "beginElement 2 1" and twice as "beginElement 2 0", while the indent is written once.
    e.joinContinuationLines = 0;
    e.borrowMetaList(list);
    e.exportToList(0, 0);
    EXPECT_EQ(countOf(e.trace, "beginElement 2 1"), 1);
    EXPECT_EQ(countOf(e.trace, "beginElement 2 0"), 2);
    EXPECT_EQ(countOf(e.trace, "indent 2"), 1);
}

TEST(MetaEmission, SpecNoteHasNoNumberAndNoIndent)
{
    MyMetaList list;
    addRecord(list, element::SpecNote, "SPEC NOTE: keep.");
    TraceExport e(0);
    e.borrowMetaList(list);
    e.exportToList(0, 0);
    EXPECT_EQ(countStarting(e.trace, "indent"), 0);
    EXPECT_EQ(countOf(e.trace, "chars \"SPEC NOTE: keep.\""), 1);
}

TEST(MetaEmission, DisplayLinesAreCutAt1600Characters)
{
    MyMetaList list;
    // The 400 characters beyond the limit are dropped, not carried over: the next call goes on
    // behind the break and gives "y".
    DocMeta& r = addRecord(list, 1, std::string(2000, 'x') + "<br>y", ".1");
    MetaData m;
    m.borrowMetaList(list);
    m.beginRecord(&r);
    ASSERT_EQ(m.nextDisplayLine(), 1);
    EXPECT_EQ(m.lineText.size(), 1600u);
    ASSERT_EQ(m.nextDisplayLine(), 1);
    EXPECT_EQ(m.lineText, "y");
    EXPECT_EQ(m.nextDisplayLine(), 0);
}

// The display lines of a record are its text split at every "<br>", as a
// plain find splits it: breaks at either end, near misses ("<b<br>", "<br"
// cut by the end, "<<br>"), NUL bytes, texts shorter than a break; the
// attribute text is split on its own.
TEST(MetaEmission, DisplayLinesSplitAtEveryBreakAsAPlainFindDoes)
{
    // The text with NUL bytes is given its length of 8, as a plain literal would end at the first
    // NUL. In "a<bR>b<br>c" the capital R is no break, so the lines are "a<bR>b" and "c".
    const std::string texts[] = {
        "", "a", "<b", "<br", "<br>", "<br><br>", "x<br>", "<br>y", "<<br>", "<b<br>z", "a<br", "a<bR>b<br>c",
        std::string("n\0<br>\0m", 8), "<<<<", "one<br>two<br>three", "<br<br>>", "x<br>y<br"};
    for (const std::string& text : texts)
        for (const std::string& attributes :
             {std::string(), std::string("_<br>__<br"), std::string("<br><br>"), std::string("<br>_<br><br>")}) {
            MyMetaList list;
            DocMeta& r = addRecord(list, 1, text, ".1");
            r.attributeText = attributes;
            MetaData m;
            m.borrowMetaList(list);
            m.beginRecord(&r);
            std::size_t from = 0;
            std::size_t attributeFrom = 0;
            // Returns the piece up to the next break and moves the position past the four
            // characters of "<br>". For "<br>y" it gives "" and then "y". For "x<br>" it gives "x"
            // and the position is already at the end, so no empty line follows. At the end it
            // keeps returning "".
            auto cut = [](const std::string& t, std::size_t& at) {
                const std::size_t start = std::min(at, t.size());
                const std::size_t end = std::min(t.find("<br>", start), t.size());
                at = end == t.size() ? t.size() : end + 4;
                return t.substr(start, end - start);
            };
            // The text alone decides how many lines there are. With text "a" and attributes
            // "_<br>__<br" there is one line with "_", and the rest is not shown; an empty text
            // gives no line even when attributes are present. If the attributes run out first, the
            // remaining lines have empty ones.
            while (from < text.size()) {
                const std::string expected = cut(text, from);
                const std::string expectedAttributes = cut(attributes, attributeFrom);
                ASSERT_EQ(m.nextDisplayLine(), 1) << text;
                EXPECT_EQ(m.lineText, expected) << text;
                EXPECT_EQ(m.lineAttributes, expectedAttributes) << text;
            }
            EXPECT_EQ(m.nextDisplayLine(), 0) << text;
        }
}

TEST(MetaEmission, AlternateTextsReplaceOnlyWhereThereIsOne)
{
    MyMetaList list;
    MyMetaList alternates;
    DocMeta& paired = addRecord(list, 1, "English", ".1");
    addRecord(list, 1, "Alone", ".2");
    // The paired record points into the second list, so that list must outlive the export.
    paired.alternate = &addRecord(alternates, 1, "Francais", ".1");
    TraceExport e(0);
    e.borrowMetaList(list);
    // The first argument asks for the alternate texts. A record without one falls back to its own
    // text instead of vanishing.
    e.exportToList(1, 0);
    EXPECT_EQ(countOf(e.trace, "chars \"Francais\""), 1);
    EXPECT_EQ(countOf(e.trace, "chars \"Alone\""), 1);
    EXPECT_EQ(countOf(e.trace, "chars \"English\""), 0);
}

// Emission must leave nothing behind in the borrowed list, such as a changed text or a reading
// position, that would alter a later run.
TEST(MetaEmission, AListCanBeEmittedAgainWithTheSameResult)
{
    auto list = buildSectionMetaList(readSectionFixture("en_format0"));
    ASSERT_NE(list, nullptr);
    TraceExport first(0), second(0);
    first.borrowMetaList(*list);
    second.borrowMetaList(*list);
    first.exportToList(0, 0);
    second.exportToList(0, 0);
    EXPECT_EQ(first.report(), second.report());
}

// A copied pair keeps an attribute kind that already carries 0x40, as
// appending does, and raises a bare level to it.
TEST(RixDataLinePair, CopyTakesTheAttributeKindAsAppendDoes)
{
    // The bit has to be set, not added: 2 becomes 0x42 either way, but adding 0x40 to 0x42 would
    // give 0x82. The first pair spells out its type so that the two short ones can take it.
    for (const auto& [given, kept] : {std::pair<unsigned char, unsigned char>{0x42, 0x42}, {2, 0x42}, {0x40, 0x40}}) {
        RixDataLinePair source;
        source.setAttributes(given, "**");
        RixDataLinePair copy;
        copy.copyFrom(source);
        EXPECT_EQ(copy.attributeKind, kept) << int(given);
        RixDataLinePair appended;
        appended.append(source);
        EXPECT_EQ(appended.attributeKind, kept) << int(given);
    }
}

} // namespace
} // namespace tamrin
