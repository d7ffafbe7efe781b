/*
 * Checks that sections read into a meta list can be written back without damage. Stored text goes
 * through buildSectionMetaList and is then written by QuillonExport, which writes the records
 * anew, or by writeSectionText, which can also take rewrite areas and returns the text with an ok
 * flag and an error. The result is compared with the text that went in, or with that text after a
 * known replacement, so the tests depend on the exact wording of the fixtures.
 */
#include "sectiontext/meta/DocExportMeta.h"
#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/meta/MetaListDump.h"
#include "sectiontext/export/QuillonExport.h"
#include "GoldenFile.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

using testing::readFileText;
using testing::readSectionFixture;

std::string masterFixture(const std::string& name)
{
    return readFileText(std::string(TAMRIN_TEST_DATA) + "/../../../master/tests/data/sections/" + name + ".mas");
}

std::vector<std::string> fixtureTexts()
{
    std::vector<std::string> texts;
    for (const char* name : {"en_format0", "en_format1", "fr_format0", "fr_format1", "left_column", "tables"})
        texts.push_back(readSectionFixture(name));
    for (const char* name : {"minimal.en", "minimal.fr", "tables.en", "tablecases.fr", "minispec.en", "divisions.en"})
        texts.push_back(masterFixture(name));
    return texts;
}

// The format line of a stored text, then the records, CR LF after each.
std::string joined(std::string_view original, const LineList& records)
{
    // With no line feed in the text, find gives npos, npos + 1 wraps to 0 and the format line is
    // empty.
    std::string text(original.substr(0, original.find('\n') + 1));
    for (std::string_view r : records) (text += r) += "\r\n";
    return text;
}

// Units written anew must read back as the same units.
TEST(QuillonExport, RecordsWrittenAnewReadBackToTheSameMetaList)
{
    for (const std::string& text : fixtureTexts()) {
        auto list = buildSectionMetaList(text);
        QuillonExport writer(*list, list->formatKind);
        writer.run();
        auto again = buildSectionMetaList(joined(text, writer.output->lines));
        ASSERT_TRUE(again);
        EXPECT_EQ(dumpMetaList(*again), dumpMetaList(*list)) << text.substr(0, 200);
    }
}

// Replaces the first match only. A missing match fails the test but still returns the text
// unchanged; EXPECT is used since ASSERT needs a function returning void.
std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(QuillonExport, HeaderBlockColumnsAreUpperCasedOnlyWhereTheAreaLies)
{
    const std::string text = masterFixture("minimal.en");
    auto list = buildSectionMetaList(text);
    std::array<HeaderRewriteArea, 3> areas{};
    areas[1] = {0, 57, 1, 72, 3, 1, std::nullopt};
    const LineFormatWrite written = writeSectionText(text, *list, areas);
    ASSERT_TRUE(written.ok) << written.error;
    // changed is 1 although two words are raised, "Section" and "Page", so it is no count of
    // replaced words.
    EXPECT_EQ(written.areas[1].changed, 1);
    std::string expected = replaced(text, "Section 01 11 00", "SECTION 01 11 00");
    expected = replaced(expected, "Page  1", "PAGE  1");
    EXPECT_EQ(written.text, expected) << "line 4 and columns before 57 keep their small letters";
}

TEST(QuillonExport, NewSectionNumberAndUpperCasedTitles)
{
    const std::string text = readSectionFixture("en_format0");
    auto list = buildSectionMetaList(text);
    std::array<HeaderRewriteArea, 3> areas{};
    areas[0] = {0, 1, 1, 72, 1, 0, std::string("09910")};
    const LineFormatWrite renumbered = writeSectionText(text, *list, areas);
    ASSERT_TRUE(renumbered.ok);
    EXPECT_EQ(renumbered.areas[0].changed, 1);
    EXPECT_EQ(renumbered.text, replaced(text, "SECTION 09900", "SECTION 09910"));

    // Article titles written in small letters come out as the fixture has them.
    std::string small = replaced(text, "1.1 SUMMARY", "1.1 Summary");
    small = replaced(small, "    OF WORK", "    of Work");
    auto titled = buildSectionMetaList(small);
    std::array<HeaderRewriteArea, 3> titleArea{};
    // Slot 2 acts on the article titles; just its upperCase flag is set, and the other slots keep
    // their initial values.
    titleArea[2].upperCase = 1;
    const LineFormatWrite upper = writeSectionText(small, *titled, titleArea);
    ASSERT_TRUE(upper.ok);
    EXPECT_EQ(upper.areas[2].changed, 1);
    EXPECT_EQ(upper.text, text) << "the paragraphs beside the titles stay where they were";
}

// A section of the standard layout with one paragraph that has a bold word.
const std::string kBoldSection = std::string("\0\x03!!6 6;@EJOTY^chhhhhh!! ! ! #!               \r\n", 48) +
                                 std::string("\0SECTION 09900\r\n\0\r\n", 19) +
                                 "\x01.1   Use the bold word here.\r\n" + "\x41        ****\r\n" +
                                 std::string("\x01.2   Other paragraph.\r\n");

TEST(QuillonExport, AChangedParagraphIsWrittenAnewWithoutMarkupAndTheRestIsKept)
{
    // The stars in the mark record count from the text after the paragraph number: "Use the " is 8
    // characters, and the 8 blanks put the stars under "bold".
    auto list = buildSectionMetaList(kBoldSection);
    ASSERT_TRUE(list);
    DocMeta* bold = nullptr;
    // bold will point to a record the list owns, so it is valid only while the list keeps that
    // record.
    for (auto& r : list->records)
        if (r->text.find("bold word") != std::string::npos) bold = r.get();
    ASSERT_NE(bold, nullptr);
    // "term" is as long as "word" and stands after the bold word, so the stars still fit and one
    // replacement gives the expected text.
    bold->text = replaced(bold->text, "word", "term");
    const LineFormatWrite written = writeSectionText(kBoldSection, *list);
    ASSERT_TRUE(written.ok);
    EXPECT_EQ(written.text, replaced(kBoldSection, "bold word", "bold term"));
    EXPECT_EQ(written.text.find("<B>"), std::string::npos);

    // Written again from its own output, the section does not change.
    auto again = buildSectionMetaList(written.text);
    EXPECT_EQ(writeSectionText(written.text, *again).text, written.text);
}

TEST(QuillonExport, ParagraphsWrittenAnewKeepTheirStoredForm)
{
    // The bytes of the text are compared here, which is stricter than comparing dumps as the first
    // test does: spacing and line breaks must come back too.
    for (const std::string& section : {readSectionFixture("left_column"), masterFixture("minimal.en")}) {
        auto list = buildSectionMetaList(section);
        QuillonExport writer(*list, list->formatKind);
        writer.run();
        EXPECT_EQ(joined(section, writer.output->lines), section);
    }
}

TEST(QuillonExport, ALineLongerThanARecordHoldsIsRefused)
{
    const std::string text = readSectionFixture("tables");
    auto list = buildSectionMetaList(text);
    // replaced reports a failure when "Paint" is absent, so each table record in the fixture has
    // to hold it. The 5 letters and 150 more make 155, and the rest of the row takes the line past
    // the 160 named in the error.
    for (auto& r : list->records)
        if (r->type == MetaTable) r->text = replaced(r->text, "Paint", "Paint" + std::string(150, 'x'));
    const LineFormatWrite written = writeSectionText(text, *list);
    EXPECT_FALSE(written.ok);
    EXPECT_TRUE(written.text.empty());
    EXPECT_NE(written.error.find("160"), std::string::npos) << written.error;

    // A long line that no pass changed is the file's own and stays.
    const std::string longLine = replaced(text, "Paint", "Paint" + std::string(150, 'x'));
    // The long text is now in the input before the list is built, so the records count as
    // unchanged and the limit does not refuse them.
    auto kept = buildSectionMetaList(longLine);
    const LineFormatWrite unchanged = writeSectionText(longLine, *kept);
    ASSERT_TRUE(unchanged.ok) << unchanged.error;
    EXPECT_EQ(unchanged.text, longLine);
}

} // namespace
} // namespace tamrin
