// Reading line-format section headers: extents, header lines and texts.
#include "store/headers/HDRUtils.h"
#include "store/headers/HeaderReport.h"

#include "HeaderTestSupport.h"
#include "platform/FixedField.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

using testing::at;
using testing::dataPath;
using testing::readFixture;
using testing::layoutOfType;
using testing::record;

// Builds an engine that is ready to parse: the language and the classified layout go in first,
// then reset() clears it for a read. Both must survive reset(), since the French cases still fill
// the French fields afterwards. Language 0 is English and 1 is French.
HDRUtils engineFor(int type, int language)
{
    HDRUtils engine;
    engine.language = language;
    engine.classifyLayout(layoutOfType(type));
    engine.reset();
    return engine;
}

// One stored header and the texts expected from it. Accented letters are written as single bytes,
// such as 0x82, so the comparison fails if the engine hands out UTF-8. second stays empty for type
// 1, whose second project row belongs to the project name.
struct FixtureCase {
    const char* file;
    int type;
    int language;
    const char* project;
    const char* title;
    const char* number;
    const char* page;
    const char* date;
    const char* second;
};

TEST(HeaderRead, FixturesOfBothLayoutTypesAndLanguages)
{
    const FixtureCase cases[] = {
        {"header_type1_en.mas", 1, 0, "Harbour Library Renovation", "Cast-in-Place Concrete Forming and Accessories",
         "Section 03 30 00", "Page 1", "2006-10-15", ""},
        {"header_type1_fr.mas", 1, 1, "Biblioth\x8aque du port R\x82novation", "B\x82ton coul\x82 en place Coffrages",
         "Section 03 30 00", "Page 1", "15-10-2006", ""},
        {"header_type2_en.mas", 2, 0, "Harbour Library", "Cast-in-Place Concrete", "Section 03 30 00", "Page 1",
         "2006-10-15", "Renovation Phase 2"},
        {"header_type2_fr.mas", 2, 1, "Biblioth\x8aque du port", "B\x82ton coul\x82 en place", "Section 03 30 00",
         "Page 1", "15-10-2006", "R\x82novation phase 2"},
    };
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.file);
        HDRUtils engine = engineFor(c.type, c.language);
        FormatLine formatLine;
        ASSERT_TRUE(engine.readSectionFileHeader(dataPath(c.file), false, &formatLine));
        EXPECT_EQ(engine.format, sectionformat::LineFormat);
        EXPECT_TRUE(formatLine.usable());
        // Records count from 1: the format line is record 1 and the top rule record 2, so the
        // header text starts at record 3.
        EXPECT_EQ(engine.extent.formatLineRecord, 1);
        EXPECT_EQ(engine.extent.plainFirstLine, 0);
        EXPECT_EQ(engine.extent.topRule, 1);
        EXPECT_EQ(engine.extent.firstHeaderRecord, 3);
        EXPECT_EQ(engine.extent.headerLineCount, 3);
        EXPECT_EQ(engine.extent.bottomRule, 1);
        EXPECT_EQ(engine.headerLineCount, 3);
        EXPECT_EQ(engine.headerLines.width, 72);
        EXPECT_EQ(std::string(fieldText(engine.headerLines.ruleText)), std::string(72, '_'));
        const bool french = c.language == 1;
        EXPECT_EQ(fieldText(french ? engine.texts.projectNameFrench : engine.texts.projectNameEnglish), c.project);
        // The project name goes into the field of the engine's language only; the other one has to
        // stay empty.
        EXPECT_EQ(fieldText(french ? engine.texts.projectNameEnglish : engine.texts.projectNameFrench), "");
        EXPECT_EQ(engine.sectionTitle(), c.title);
        EXPECT_EQ(fieldText(engine.texts.sectionNumber), c.number);
        // The stored text keeps the word "Section", while sectionNumberText() strips it on the way
        // out.
        EXPECT_EQ(engine.sectionNumberText(), "03 30 00");
        EXPECT_EQ(fieldText(engine.texts.pageText), c.page);
        EXPECT_EQ(fieldText(engine.texts.date), c.date);
        EXPECT_EQ(fieldText(engine.texts.secondProjectLine), c.second);
    }
}

TEST(HeaderRead, LineMarksJoinTheLinesOfOneItem)
{
    HDRUtils engine = engineFor(1, 0);
    const std::string text = readFixture("header_type1_en.mas");
    // The true argument keeps a 0x0e mark between the rows of one item. With false, as in most
    // other tests here, the rows are joined by a blank.
    ASSERT_TRUE(engine.parseSectionHeader({}, text, sectionformat::LineFormat, true, false));
    EXPECT_EQ(fieldText(engine.texts.projectNameEnglish), "Harbour Library\x0eRenovation");
    // The literal is split after \x0e because F is a hex digit and would otherwise be read as part
    // of the escape.
    EXPECT_EQ(fieldText(engine.texts.sectionTitleEnglish), "Cast-in-Place Concrete\x0e" "Forming and Accessories");
    // Trailing marks of items whose later rows are empty are dropped.
    EXPECT_EQ(fieldText(engine.texts.sectionNumber), "Section 03 30 00");
}

TEST(HeaderRead, IndentedAndAttributedHeaderLines)
{
    HDRUtils engine = engineFor(1, 0);
    // There is no format line here, so the plain first line is record 1 and the rule record 2,
    // which again puts the header at record 3. Records 3, 4 and 6 are its lines; record 5, of kind
    // 0x42, only decorates record 4.
    const std::string text = record(0, "Project") + record(0x40, "____") +
                             record(0, at(at("", 27, "Title"), 57, "Section 01 11 00")) +
                             record(2, "Indented") + record(0x42, "___") + record(0, std::string("A\xb0" "B  ")) +
                             record(0x40, "____") + record(0, "") + record(0, "PART 1");
    ASSERT_TRUE(engine.parseSectionHeader({}, text, sectionformat::LineFormat, false, false));
    EXPECT_EQ(engine.extent.plainFirstLine, 1);
    EXPECT_EQ(engine.extent.topRule, 1);
    EXPECT_EQ(engine.extent.firstHeaderRecord, 3);
    EXPECT_EQ(engine.extent.headerLineCount, 3); // the attribute line is not counted
    EXPECT_EQ(engine.extent.bottomRule, 1);
    EXPECT_EQ(engine.headerLineCount, 3);
    // A record of kind 2 is shown behind 26 blanks, so its text starts in column 27, where the
    // title of the line above stands.
    EXPECT_EQ(fieldText(engine.headerLines.lineTexts[1]), std::string(26, ' ') + "Indented");
    // Attributes are filed under the index of the line they follow, counted from 0: index 1 is the
    // indented line.
    EXPECT_EQ(engine.headerLines.attributeFlags[1], 1);
    EXPECT_EQ(engine.headerLines.attributeKinds[1], 0x42);
    EXPECT_EQ(fieldText(engine.headerLines.attributeTexts[1]), "___");
    EXPECT_EQ(fieldText(engine.headerLines.lineTexts[2]), "A B"); // hard blank shown as a blank
}

TEST(HeaderRead, NoHeaderLineFailsAndLeavesNothingLoaded)
{
    HDRUtils engine = engineFor(1, 0);
    const std::string text = record(0, "Section 01") + record(0, "Section 02") + record(0, "Section 03");
    // Record 1 names a section, so the header would start there; make it
    // unreachable with a rule first and blank records after it.
    const std::string none = record(0x40, "___") + record(0x40, "___") + record(0x40, "___") + record(0x40, "___") +
                             record(0x40, "___") + record(0x40, "___") + record(0x40, "___");
    // Seven rules and no text line give the parser nothing to use as a header, so it has to report
    // failure.
    EXPECT_FALSE(engine.parseSectionHeader({}, none, sectionformat::LineFormat, false, false));
    EXPECT_EQ(engine.headerLoaded, 0);
    EXPECT_EQ(engine.sectionNumberText(), "");
    EXPECT_EQ(engine.sectionTitle(), "");
    // The same engine then reads a good header, so a failed parse must not leave state behind that
    // blocks the next one.
    EXPECT_TRUE(engine.parseSectionHeader({}, text, sectionformat::LineFormat, false, false));
}

TEST(HeaderRead, SectionNumberTextDropsTheWordSection)
{
    // Besides the leading word, a "No. 3" or "H1" in front of the number is dropped, but a letter
    // that belongs to the number stays, as in A1020. Nothing after the word gives an empty number.
    struct Case {
        const char* shown;
        const char* number;
    } cases[] = {
        {"Section 01 11 00", "01 11 00"}, {"SECTION 01 11 00", "01 11 00"}, {"Sect. 09 91 23", "09 91 23"},
        {"Section A1020", "A1020"},       {"Section Z2010", "Z2010"},       {"Section No. 3 01 11 00", "01 11 00"},
        {"Sect", ""},                     {"Section H1 01", "01"},
    };
    for (const Case& c : cases) {
        HDRUtils engine = engineFor(1, 0);
        // No parse runs here, so the loaded flag and the shown text are set by hand.
        engine.headerLoaded = 1;
        engine.texts.setSectionNumber(c.shown);
        EXPECT_EQ(engine.sectionNumberText(), c.number) << c.shown;
    }
}

TEST(HeaderRead, PageLabelsAndDates)
{
    EXPECT_TRUE(holdsPageLabel("Harbour Library          Page 3"));
    // One leading blank is enough to get past the start-of-line rule, case does not matter, and
    // text may follow the digits.
    EXPECT_TRUE(holdsPageLabel(" PAGE  12 of 40"));
    EXPECT_FALSE(holdsPageLabel("Page 3"));      // at the very start
    EXPECT_FALSE(holdsPageLabel("Title Page 3a")); // digits run into a letter
    EXPECT_FALSE(holdsPageLabel("Title Page"));
    EXPECT_TRUE(holdsDate("Issued 2006-10-15"));
    // Either order is accepted when the year comes last: here 15 can only be the day, and in the
    // next check it comes first.
    EXPECT_TRUE(holdsDate("10/15/2006"));
    EXPECT_TRUE(holdsDate("15.10.2006"));
    // With the year in front the second part must be a month, so 13 is refused and not reread as a
    // day.
    EXPECT_FALSE(holdsDate("2006-13-15"));
    EXPECT_FALSE(holdsDate("3006-10-15"));
    // The day needs both digits.
    EXPECT_FALSE(holdsDate("2006-10-1"));
}

TEST(HeaderRead, TallHeaderFitsPageAndDateRows)
{
    HDRUtils engine = engineFor(1, 0);
    const std::string fixture = readFixture("header_type1_en.mas");
    // Borrows just the first record of the fixture, newline included, so that the header rows
    // below can be freely chosen.
    std::string text = fixture.substr(0, fixture.find('\n') + 1); // the format line
    text += record(0, at(at("Harbour Library", 27, "Cast-in-Place"), 57, "Section 03 30 00"));
    // In the three-row headers of the other tests the page stands in row 2. Here "Part B" stands
    // there and must be added to the section number, so the rows of the items have to follow the
    // text found.
    text += record(0, at(at("Renovation", 27, "Concrete"), 57, "Part B"));
    text += record(0, at("Phase 2", 57, "Page 3"));
    text += record(0, at(at("", 27, "Forming"), 57, "of 9"));
    text += record(0, at("", 57, "2006-10-15"));
    // The blank record ends the header; without it "PART 1 - GENERAL" would follow the date row
    // directly.
    text += record(0, "") + record(0, "PART 1 - GENERAL");
    ASSERT_TRUE(engine.parseSectionHeader({}, text, sectionformat::LineFormat, false, false));
    EXPECT_EQ(engine.headerLineCount, 5);
    // items is indexed from 0 but rows count from 1. The number takes rows 1 and 2, the page rows
    // 3 and 4, and the date row 5.
    EXPECT_EQ(engine.items[2].lastRow, 2);
    EXPECT_EQ(engine.items[3].firstRow, 3);
    EXPECT_EQ(engine.items[3].lastRow, 4);
    EXPECT_EQ(engine.items[4].firstRow, 5);
    // The project column stretches to the full height of the header, even though its last text is
    // in row 3.
    EXPECT_EQ(engine.items[0].lastRow, 5);
    EXPECT_EQ(fieldText(engine.texts.sectionNumber), "Section 03 30 00 Part B");
    EXPECT_EQ(fieldText(engine.texts.pageText), "Page 3 of 9");
    EXPECT_EQ(fieldText(engine.texts.date), "2006-10-15");
    EXPECT_EQ(fieldText(engine.texts.projectNameEnglish), "Harbour Library Renovation Phase 2");
}

TEST(HeaderRead, TextCrossingAnItemEdgeMovesTheEdge)
{
    HDRUtils engine = engineFor(1, 0);
    // The title starts at column 23, inside the project's columns.
    std::string text = record(0, at(at("Library", 23, "Concrete Works"), 57, "Section 03 30 00"));
    text += record(0, at(at("", 23, "Forming"), 57, "Page 1"));
    text += record(0, at("", 57, "2006-10-15"));
    text += record(0x40, "____") + record(0, "");
    ASSERT_TRUE(engine.parseSectionHeader({}, text, sectionformat::LineFormat, false, false));
    EXPECT_EQ(engine.items[1].firstColumn, 23);
    // The project ends two columns before the title's new start at 23, which keeps column 22 free
    // between them.
    EXPECT_EQ(engine.items[0].lastColumn, 21);
    EXPECT_EQ(fieldText(engine.texts.projectNameEnglish), "Library");
    EXPECT_EQ(fieldText(engine.texts.sectionTitleEnglish), "Concrete Works Forming");
}

TEST(HeaderRead, OversizedStoredLayoutsAreClampedAndBadCellsStayEmpty)
{
    // Starts from a valid type 1 layout and spoils single values, so that each bad value has to be
    // handled without losing the items that are still good.
    HdrLayout layout = layoutOfType(1);
    layout.rows = 200;
    layout.width = 250;
    layout.itemCount = 40;
    layout.item(2).lastColumn = 240;
    layout.item(1).lastRow = 90;
    // item() counts from 1, unlike engine.items, so item(3) is items[2]. Columns also count from
    // 1, which makes 0 an invalid start.
    layout.item(3).firstColumn = 0; // the number item is not usable
    HDRUtils engine;
    engine.classifyLayout(layout);
    for (int n = 0; n < 5; ++n) {
        EXPECT_LE(engine.items[static_cast<std::size_t>(n)].lastColumn, HdrLayout::kMaxWidth);
        EXPECT_LE(engine.items[static_cast<std::size_t>(n)].lastRow, HdrLayout::kMaxRows);
    }
    // The third item's letter must not appear in the grid, or text would still be collected for an
    // item without a valid column. Each row is read as a C string and so has to be
    // zero-terminated.
    for (const auto& row : engine.letterGrid)
        EXPECT_EQ(std::string(row.data()).find('C'), std::string::npos);
    const std::string text = readFixture("header_type1_en.mas");
    ASSERT_TRUE(engine.parseSectionHeader({}, text, sectionformat::LineFormat, false, false));
    // The parse as a whole succeeds; only the text of the unusable item is missing.
    EXPECT_EQ(fieldText(engine.texts.sectionNumber), "");
    // The same oversized item count, rows and width passed in directly are accepted as well and do
    // not give an error.
    EXPECT_EQ(engine.setHdrDataIntoLayout(40, 200, 250), 0);
    // A null output string is answered with an error code. The next call differs only in passing a
    // real string and succeeds.
    EXPECT_EQ(engine.storeRix1Header(nullptr, text, layout), err::HeaderRebuild1);
    std::string rebuilt;
    EXPECT_EQ(engine.storeRix1Header(&rebuilt, text, layout), 0);
}

TEST(HeaderRead, MoreThanTenHeaderLinesKeepTheRestInTheBody)
{
    HDRUtils engine = engineFor(1, 0);
    // This record and the loop make 14 text lines with no rule or blank record to end the header,
    // so only the limit of ten lines stops it.
    std::string text = record(0, at("Harbour", 57, "Section 01 11 00"));
    for (int i = 2; i <= 14; ++i)
        text += record(0, "line " + std::to_string(i));
    ASSERT_TRUE(engine.parseSectionHeader({}, text, sectionformat::LineFormat, false, false));
    EXPECT_EQ(engine.headerLineCount, 10);
    EXPECT_EQ(engine.extent.headerLineCount, 10);
    std::string rebuilt;
    ASSERT_EQ(engine.storeRix1Header(&rebuilt, text, layoutOfType(1)), 0);
    for (int i = 11; i <= 14; ++i)
        EXPECT_NE(rebuilt.find("line " + std::to_string(i)), std::string::npos) << i;
}

} // namespace
} // namespace tamrin

namespace tamrin {
namespace {

TEST(HeaderReport, NamesTheFormatAndTheTexts)
{
    std::string report;
    ASSERT_TRUE(describeSectionHeader(testing::dataPath("header_type2_en.mas"), 2, 0, report));
    EXPECT_NE(report.find("format: 0 (line format)"), std::string::npos);
    EXPECT_NE(report.find("first header record 3, header lines 3"), std::string::npos);
    EXPECT_NE(report.find("second project line: Renovation Phase 2\n"), std::string::npos);
    // The report gives the number twice: as stored, and with the word "Section" removed.
    EXPECT_NE(report.find("section number: Section 03 30 00 (number 03 30 00)"), std::string::npos);
    // A file that cannot be read makes the call return false. What report holds after that is not
    // checked, and it still carries the earlier text going in.
    EXPECT_FALSE(describeSectionHeader(testing::dataPath("missing.mas"), 1, 0, report));
}

} // namespace
} // namespace tamrin

namespace tamrin {
namespace {

TEST(HeaderAnalysis, WordHeaderColumnsSplitAtTabMarks)
{
    HDRUtils engine;
    engine.classifyLayout(testing::layoutOfType(1));
    engine.reset();
    // The marks are the literal characters \tab followed by a blank, not tab characters. The last
    // line opens with two marks, and these empty columns are what puts the date into the third
    // one.
    const std::vector<std::string> lines = {"Harbour Library\\tab Cast-in-Place Concrete\\tab Section 03 30 00",
                                            "Renovation\\tab Forming\\tab Page 1", "\\tab \\tab 2006-10-15"};
    engine.analyseHeaderLines(lines);
    EXPECT_EQ(engine.headerLoaded, 1);
    EXPECT_EQ(fieldText(engine.texts.projectNameEnglish), "Harbour Library Renovation");
    EXPECT_EQ(fieldText(engine.texts.sectionTitleEnglish), "Cast-in-Place Concrete Forming");
    EXPECT_EQ(fieldText(engine.texts.sectionNumber), "Section 03 30 00");
    EXPECT_EQ(fieldText(engine.texts.pageText), "Page 1");
    EXPECT_EQ(fieldText(engine.texts.date), "2006-10-15");
    // The working layout takes its row count from the number of lines passed in.
    EXPECT_EQ(engine.workLayout.rows, 3);

    // A single tabbed line is taken as it stands.
    HDRUtils plain;
    plain.classifyLayout(testing::layoutOfType(1));
    plain.reset();
    // Without splitting, the column positions decide: "Concrete" starts in column 27 and stays out
    // of the project name. A split at the mark would have put it in the first part together with
    // "Harbour".
    const std::vector<std::string> one = {testing::at("Harbour", 27, "Concrete\\tab x")};
    plain.analyseHeaderLines(one);
    EXPECT_EQ(fieldText(plain.texts.projectNameEnglish), "Harbour");
}

} // namespace
} // namespace tamrin

namespace tamrin {
namespace {

TEST(HeaderRead, SgmlSectionHeadersThroughTheMasterParser)
{
    // Type 1 expects three project lines and type 2 only two. They are joined by 0x0e marks
    // although the parse below passes false for the line marks.
    struct Case {
        int type;
        int language;
        const char* project;
        const char* title;
    } cases[] = {
        {1, 0, "National Building\x0eSpecification Guide\x0eMaster Series", "Cast-in-Place Concrete"},
        {2, 0, "National Building\x0eSpecification Guide", "Cast-in-Place Concrete"},
        {1, 1, "Devis directeur\x0e" "de la construction\x0eVersion 1", "B\x82ton coul\x82 en place"},
        {2, 1, "Devis directeur\x0e" "de la construction", "B\x82ton coul\x82 en place"},
    };
    const std::string text = testing::readFixture("header_section.sgm");
    for (const Case& c : cases) {
        // Packs both values into one number for the failure message: 21 is type 2 in French.
        SCOPED_TRACE(c.type * 10 + c.language);
        // Reading from disk and parsing the same text from memory have to give identical results.
        for (bool fromFile : {true, false}) {
            HDRUtils engine;
            engine.language = c.language;
            engine.classifyLayout(testing::layoutOfType(c.type));
            engine.reset();
            // A value other than zero lets the later comparison catch bits that were cleared as
            // well as bits that were added.
            engine.texts.setBits = 0x24;
            // Unknown makes the parser detect the format from the text itself, and the check on
            // engine.format confirms what it found.
            const bool read = fromFile ? engine.readSectionFileHeader(testing::dataPath("header_section.sgm"), false, nullptr)
                                       : engine.parseSectionHeader({}, text, sectionformat::Unknown, false, false);
            ASSERT_TRUE(read);
            EXPECT_EQ(engine.format, sectionformat::Sgml);
            EXPECT_EQ(engine.headerLoaded, 1);
            const bool french = c.language == 1;
            EXPECT_EQ(fieldText(french ? engine.texts.projectNameFrench : engine.texts.projectNameEnglish), c.project);
            EXPECT_EQ(engine.sectionTitle(), c.title);
            // This number comes without the word "Section" and without blanks, so
            // sectionNumberText() has nothing to strip and returns it unchanged.
            EXPECT_EQ(fieldText(engine.texts.sectionNumber), "033000");
            EXPECT_EQ(engine.sectionNumberText(), "033000");
            EXPECT_EQ(fieldText(engine.texts.pageText), "Page 1");
            // Only the presence of a date is required, not its value.
            EXPECT_FALSE(fieldText(engine.texts.date).empty());
            EXPECT_EQ(engine.texts.setBits, 0x24); // no set bit changes
        }
    }
    // Any other language: the French title stands in the English project name.
    HDRUtils other;
    other.language = 2;
    other.classifyLayout(testing::layoutOfType(1));
    other.reset();
    // Here the format is passed in and not detected.
    ASSERT_TRUE(other.parseSectionHeader({}, text, sectionformat::Sgml, false, false));
    EXPECT_EQ(fieldText(other.texts.projectNameEnglish), "B\x82ton coul\x82 en place");
    // The English title field keeps the English title, so only the project name is affected by the
    // unknown language.
    EXPECT_EQ(fieldText(other.texts.sectionTitleEnglish), "Cast-in-Place Concrete");
}

} // namespace
} // namespace tamrin
