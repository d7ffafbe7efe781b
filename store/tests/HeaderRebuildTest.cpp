// Rendering texts into a layout and rebuilding a section with a new header.
#include "store/headers/HDRUtils.h"
#include "store/file/SectionRecords.h"

#include "HeaderTestSupport.h"
#include "platform/FixedField.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

using testing::readFixture;
using testing::layoutOfType;
using testing::record;

// Checks the header engine by parsing a section, overwriting its fixed text fields and rebuilding
// it, then parsing the result again or comparing it byte for byte. A layout is classified and the
// engine reset first; after that a header must count as loaded, either through a parse or by
// setting headerLoaded by hand, or rendering returns kNoHeaderLoaded. Rebuilding writes to a
// caller's string, which the failure tests expect to stay as it was. The closing tests cover
// quoted name tokens, the record copy and the code page conversion, and need no header.
HDRUtils readEngine(const std::string& text, int type, int language)
{
    HDRUtils engine;
    engine.language = language;
    engine.classifyLayout(layoutOfType(type));
    engine.reset();
    EXPECT_TRUE(engine.parseSectionHeader({}, text, sectionformat::LineFormat, false, false));
    return engine;
}

// The text after the header's bottom rule.
std::string body(const std::string& text)
{
    // The last match is the bottom rule only while the body has no such line itself. With no
    // match, rule + 1 wraps to 0 and everything after the first line is returned.
    const std::size_t rule = text.rfind("\n@____");
    return text.substr(text.find('\n', rule + 1) + 1);
}

// Runs both layout types in both languages, because the type decides whether a second project line
// exists and the language decides which title fields are filled.
TEST(HeaderRebuild, RoundTripReplacesTheTextsAndNothingElse)
{
    struct Case {
        const char* file;
        int type;
        int language;
    } cases[] = {{"header_type1_en.mas", 1, 0},
                 {"header_type1_fr.mas", 1, 1},
                 {"header_type2_en.mas", 2, 0},
                 {"header_type2_fr.mas", 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string old = readFixture(c.file);
        HDRUtils engine = readEngine(old, c.type, c.language);
        const bool french = c.language == 1;
        engine.texts.setProjectName("City Hall", french);
        copyToField(french ? engine.texts.sectionTitleFrench : engine.texts.sectionTitleEnglish, "Unit Masonry");
        copyToField(engine.texts.sectionNumber, "Section 04 20 00");
        copyToField(engine.texts.date, "2024-02-29");
        // Only type 2 has a place for this text; the type 1 cases expect the field to be empty
        // after the second parse.
        if (c.type == 2)
            copyToField(engine.texts.secondProjectLine, "Phase 3");
        std::string rebuilt;
        ASSERT_EQ(engine.storeRix1Header(&rebuilt, old, layoutOfType(c.type)), 0);

        // Same format line, same rules, same body.
        EXPECT_EQ(rebuilt.substr(0, old.find('\n') + 1), old.substr(0, old.find('\n') + 1));
        EXPECT_EQ(body(rebuilt), body(old));
        // An empty record takes 3 bytes (kind, CR, LF), so the part before the body must exceed
        // five empty records. Equal bodies alone would not show that a header was written.
        EXPECT_EQ(rebuilt.size() - body(rebuilt).size() > 5 * 3, true);

        // A new engine reads the result, so the checks below cannot pass on state left over from
        // the first one.
        HDRUtils again = readEngine(rebuilt, c.type, c.language);
        EXPECT_EQ(again.extent.formatLineRecord, 1);
        EXPECT_EQ(again.extent.topRule, 1);
        EXPECT_EQ(again.extent.bottomRule, 1);
        EXPECT_EQ(again.extent.firstHeaderRecord, 3);
        EXPECT_EQ(again.extent.headerLineCount, 3);
        EXPECT_EQ(fieldText(french ? again.texts.projectNameFrench : again.texts.projectNameEnglish), "City Hall");
        EXPECT_EQ(again.sectionTitle(), "Unit Masonry");
        EXPECT_EQ(fieldText(again.texts.sectionNumber), "Section 04 20 00");
        // The stored field keeps the word "Section"; this accessor returns the number without it.
        EXPECT_EQ(again.sectionNumberText(), "04 20 00");
        EXPECT_EQ(fieldText(again.texts.pageText), "Page 1");
        EXPECT_EQ(fieldText(again.texts.date), "2024-02-29");
        EXPECT_EQ(fieldText(again.texts.secondProjectLine), c.type == 2 ? "Phase 3" : "");
    }
}

TEST(HeaderRebuild, RebuiltLinesAreKindZeroWithCrLfAndEmptyLinesAHardBlank)
{
    const std::string old = readFixture("header_type1_en.mas");
    HDRUtils engine = readEngine(old, 1, 0);
    // Empties what the parse filled in, so that only the section number is rendered and header
    // lines two and three have no text.
    engine.texts.clearTexts();
    copyToField(engine.texts.sectionNumber, "Section 01");
    std::string rebuilt;
    ASSERT_EQ(engine.storeRix1Header(&rebuilt, old, layoutOfType(1)), 0);
    // Skips the line feed in the match and lands on the kind byte of the top rule; the next line
    // feed then leads to the first header line.
    const std::size_t header = rebuilt.find("\n@") + 1;
    const std::size_t first = rebuilt.find('\n', header) + 1;
    EXPECT_EQ(rebuilt.substr(header, 1 + 72 + 2), record(0x40, std::string(72, '_')));
    // The hard blank fills column 1 and 55 spaces fill columns 2 to 56, so the number starts in
    // column 57. Nothing pads the line after its last text, and a line without text keeps just the
    // hard blank.
    const std::string expected = record(0, std::string("\xb0") + std::string(55, ' ') + "Section 01") +
                                 record(0, "\xb0") + record(0, "\xb0");
    EXPECT_EQ(rebuilt.substr(first, expected.size()), expected);
}

TEST(HeaderRebuild, RenderingWrapsLongTextsAtBlanksOverTheItemRows)
{
    HDRUtils engine;
    engine.classifyLayout(layoutOfType(1));
    engine.reset();
    // No section is parsed here, so the flag is set by hand to let the rendering run.
    engine.headerLoaded = 1;
    // Item 2 is 29 columns wide and 3 rows high.
    copyToField(engine.texts.sectionTitleEnglish,
                "Cast-in-Place Concrete for Foundations and Walls of Parking Structures and Other Things Beyond");
    copyToField(engine.texts.projectNameEnglish, "Harbour\x0eLibrary");
    ASSERT_EQ(engine.setHdrDataIntoLayout(5, 3, 72), 0);
    // Cuts the 1-based, inclusive columns first to last out of a row. The row is padded to 72
    // because its trailing blanks are not stored; an all-blank part comes back empty, since npos +
    // 1 is 0.
    auto item = [&](int row, int first, int last) {
        std::string line(fieldText(engine.headerLines.lineTexts[static_cast<std::size_t>(row)]));
        line.resize(72, ' ');
        std::string part = line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
        part.erase(part.find_last_not_of(' ') + 1);
        return part;
    };
    // This row has 26 characters, and a blank plus "Foundations" would make 38, over the 29
    // columns. The third row reaches 28, and the words after it are dropped because the item has
    // no fourth row.
    EXPECT_EQ(item(0, 27, 55), "Cast-in-Place Concrete for");
    EXPECT_EQ(item(1, 27, 55), "Foundations and Walls of");
    EXPECT_EQ(item(2, 27, 55), "Parking Structures and Other");
    EXPECT_EQ(item(0, 2, 25), "arbour"); // the first cell holds the hard blank only when the line starts blank
    // The 0x0E byte in the project name forces a new row, although both words would fit on one.
    EXPECT_EQ(item(1, 1, 25), "Library");
    HDRUtils empty;
    EXPECT_EQ(empty.setHdrDataIntoLayout(5, 3, 72), kNoHeaderLoaded);
    std::string out = "kept";
    EXPECT_EQ(empty.storeRix1Header(&out, "", layoutOfType(1)), kNoHeaderLoaded);
    EXPECT_EQ(out, "kept");
}

// Both expected lines come to exactly 72 columns: 1 + 61 + 10 for the number and 1 + 65 + 6 for
// the page.
TEST(HeaderRebuild, RightJustifiedItemsEndOnTheirLastColumn)
{
    HDRUtils engine;
    engine.layoutType = 2;
    engine.reset();
    engine.headerLoaded = 1;
    copyToField(engine.texts.sectionNumber, "Section 01");
    copyToField(engine.texts.pageText, "Page 2");
    ASSERT_EQ(engine.setHdrDataIntoLayout(6, 3, 72), 0);
    EXPECT_EQ(fieldText(engine.headerLines.lineTexts[0]), "\xb0" + std::string(61, ' ') + "Section 01");
    EXPECT_EQ(fieldText(engine.headerLines.lineTexts[2]), "\xb0" + std::string(65, ' ') + "Page 2");
}

// The engine has parsed the full fixture, but each call hands it a shortened copy to rebuild. Each
// cut has its own error code.
TEST(HeaderRebuild, FailuresLeaveTheOutputAlone)
{
    const std::string old = readFixture("header_type1_en.mas");
    HDRUtils engine = readEngine(old, 1, 0);
    std::string out = "kept";
    // The format line record has no line feed.
    EXPECT_EQ(engine.storeRix1Header(&out, old.substr(0, old.find('\n')), layoutOfType(1)), err::HeaderRebuild4);
    // The text ends after the top rule, inside the header.
    const std::size_t topRuleEnd = old.find('\n', old.find('\n') + 1) + 1;
    EXPECT_EQ(engine.storeRix1Header(&out, old.substr(0, topRuleEnd), layoutOfType(1)), err::HeaderRebuild5);
    EXPECT_EQ(out, "kept");
}

TEST(HeaderRebuild, FilledTextsGiveAHeaderToATextWithoutOne)
{
    HDRUtils engine;
    engine.classifyLayout(layoutOfType(1));
    engine.reset();
    engine.headerLoaded = 1;
    copyToField(engine.texts.sectionNumber, "Section 01");
    // The length is given because the text starts with a zero byte, which would otherwise end the
    // string at once.
    const std::string formatLine = std::string("\0\x03!! x\r\n", 8);
    const std::string bodyText = record(0, "PART 1 - GENERAL") + record(1, "1.1 SUMMARY");
    std::string rebuilt;
    // The new header goes between the format line and the body, and no rules are added around it.
    ASSERT_EQ(engine.storeRix1Header(&rebuilt, formatLine + bodyText, layoutOfType(1)), 0);
    const std::string header = record(0, std::string("\xb0") + std::string(55, ' ') + "Section 01") +
                               record(0, "\xb0") + record(0, "\xb0");
    EXPECT_EQ(rebuilt, formatLine + header + bodyText);
    // Without a format line the header comes first. The result also shows that the output is
    // replaced, not appended to, and that one engine can render repeatedly.
    ASSERT_EQ(engine.storeRix1Header(&rebuilt, bodyText, layoutOfType(1)), 0);
    EXPECT_EQ(rebuilt, header + bodyText);
}

// The position starts at 0, moves past each name and becomes -1 together with the last name, so a
// caller must use the returned name before testing for the end. Text without quotes comes back
// whole as one name.
TEST(HeaderTokens, QuotedNamesOneByOne)
{
    HDRUtils engine;
    engine.setTokenText("\"first file.mas\" \"second.mas\"");
    int position = 0;
    EXPECT_EQ(engine.nextQuotedToken(position), "first file.mas");
    EXPECT_GT(position, 0);
    EXPECT_EQ(engine.nextQuotedToken(position), "second.mas");
    EXPECT_EQ(position, -1);
    engine.setTokenText("/home/a/one.mas");
    position = 0;
    EXPECT_EQ(engine.nextQuotedToken(position), "/home/a/one.mas");
    EXPECT_EQ(position, -1);
    engine.setTokenText(std::string(400, 'x'));
    // Longer text is cut to 255 characters, followed by the terminating zero.
    EXPECT_EQ(std::string(engine.tokenBuffer.data()).size(), 255u);
}

TEST(SectionRecords, TheCleaningCopyGrowsWithItsRecords)
{
    // 163 bytes and a line feed: the cut copy ends with CR LF, one byte more
    // for every record, far beyond a fixed reserve.
    std::string text;
    const int records = 2000;
    for (int i = 0; i < records; ++i)
        text += std::string(1, '\0') + std::string(162, 'x') + "\n";
    std::string out;
    EXPECT_EQ(copySectionRecords(out, text), static_cast<std::size_t>(records));
    // Each record grows from 164 to 165 bytes, so 328,000 bytes become 330,000.
    EXPECT_EQ(out.size(), text.size() + records);
    EXPECT_EQ(out.substr(0, 165), std::string(1, '\0') + std::string(162, 'x') + "\r\n");
    // The last record must equal the first, which shows that the growth neither cut nor shifted
    // the end.
    EXPECT_EQ(out.substr(out.size() - 165), out.substr(0, 165));
}

TEST(SectionRecords, CodePageConversionSkipsTheFormatLineAndAttributeLines)
{
    // The byte 0xE9 stands in the format line, a text line and an attribute line, but only the
    // text line may change, to 0x82. The return value counts all four records, converted or not.
    const std::string text = std::string("\0\x03!! \xe9\r\n", 8) + std::string(1, '\0') + "caf\xe9\r\n" +
                             std::string("\x40___\xe9\n") + std::string(1, '\0') + "plain\r\n";
    std::string out;
    int changed = -1;
    EXPECT_EQ(convertLineTextCodePage(out, changed, text, true), 4);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(out, std::string("\0\x03!! \xe9\r\n", 8) + std::string(1, '\0') + "caf\x82\r\n" +
                       std::string("\x40___\xe9\n") + std::string(1, '\0') + "plain\r\n");
    // Input and output are the same string here, so the conversion must not lose its source while
    // it writes.
    EXPECT_EQ(convertLineTextCodePage(out, changed, out, false), 4);
}

} // namespace
} // namespace tamrin
