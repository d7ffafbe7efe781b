/*
 * Checks how section numbers are formatted and how the title block and marker lines are built from
 * them. The number tests run tables of inputs through the spacing, compacting and display
 * functions. The block tests send a title, date and number through writeTitleBlock, which hands
 * lines to a capture and messages to a log sink, then compare fixed columns of the captured text.
 * The option links the two groups: the formatter may change it, and the block's label follows the
 * changed value.
 */
#include "master/layout/ParserLog.h"
#include "master/layout/SectionNumbers.h"
#include "master/layout/SectionTitleBlock.h"
#include "master/testing/LineCapture.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

TEST(SectionNumbers, DisplayWidthsByLengthAndOption)
{
    struct Case {
        std::string number;
        int option;
        std::string text;
        int width;
        int optionAfter;
    };
    // Literals are split after \xB0 because a hex escape also takes in the hex digits that follow
    // it. Text and width are separate results: 01110002 gives the same eleven characters under
    // options 2 and 3, but width 8 under 2 and 11 under 3. Seven characters give empty text, still
    // with width 8.
    const std::vector<Case> cases = {
        {"A1234", 2, "A1234", 8, 1},
        {"011100", 2, "01 11 00", 8, 1},
        {"011100", 3, "01 11 00", 8, 3},
        {"01110002", 1, "01110002", 8, 1},
        {"01110002", 3, "01 11 00.02", 11, 3},
        {"01110002", 2, "01 11 00.02", 8, 2},
        {"01 11 00", 3, "01 11 00", 8, 3},
        {"01\xB0" "11\xB0" "00", 2, "01\xB0" "11\xB0" "00", 8, 1},
        {"0111000203", 1, "0111000203", 10, 1},
        {"0111000203", 2, "01 11 00.02.03", 11, 2},
        {"0111000203", 3, "01 11 00.02.03", 14, 3},
        {"01 11 00.02", 1, "01 11 00.02", 11, 1},
        {"1234567", 1, "", 8, 1},
    };
    for (const Case& c : cases) {
        // The formatter takes the option by reference and may rewrite it, so each row passes a
        // copy and keeps its own value for the failure message.
        int option = c.option;
        const SectionNumberDisplay d = sectionNumberDisplay(c.number, option);
        EXPECT_EQ(d.text, c.text) << c.number << " option " << c.option;
        EXPECT_EQ(d.width, c.width) << c.number << " option " << c.option;
        EXPECT_EQ(option, c.optionAfter) << c.number << " option " << c.option;
    }
}

// The store's keys come from the project file: only a blank marks an
// 8-character key as spaced, and options outside 1-3 are taken as they come.
TEST(SectionNumbers, StoreKeysAreSpacedByBlanksAlone)
{
    // In the last row the third character is \xB0, not a blank, so the key is cut as if it were
    // compact: three groups of two, a dot, then the last two, with \xB0 counted like a digit.
    const struct {
        const char* in;
        const char* out;
    } spaced[] = {
        {"051200", "05 12 00"},
        {"05120002", "05 12 00.02"},
        {"05 12 00", "05 12 00"},   // eight characters with a blank third one stay
        {"051200.02", "05 12 00.02"}, // the text's own separator is skipped
        {"0512000203", "05 12 00.02.03"},
        {"05120", "05120"},
        {"", ""},
        {"05\xB0" "12\xB0" "00", "05 \xB0" "1 2\xB0" ".00"},
    };
    for (const auto& c : spaced) EXPECT_EQ(spacedSectionNumber(c.in, SpacedBy::Blank), c.out) << c.in;
    // Without the second argument \xB0 counts as a separator too, and the same key comes back
    // unchanged.
    EXPECT_EQ(spacedSectionNumber("05\xB0" "12\xB0" "00"), "05\xB0" "12\xB0" "00");

    struct Case {
        const char* key;
        int format;
        const char* shown;
        int width;
        int formatAfter;
    } cases[] = {
        {"A1020", 2, "A1020", 8, 1},
        {"033000", 2, "03 30 00", 8, 1},
        {"03300001", 1, "03300001", 8, 1},
        {"03300001", 2, "03 30 00.01", 8, 2},
        {"03300001", 3, "03 30 00.01", 11, 3},
        {"03300001", 4, "03 30 00.01", 8, 4},
        {"03300001", -1, "03300001", 8, -1},
        {"0330000102", 0, "0330000102", 10, 0},
        {"0330000102", 2, "03 30 00.01.02", 11, 2},
        {"0330000102", 3, "03 30 00.01.02", 14, 3},
        {"03 30 00.01", 3, "03 30 00.01", 11, 3},
        {"0330", 3, "", 8, 3},
    };
    // Formats outside 1-3 come back unchanged: 4 spaces 03300001 at width 8 just as 2 does, while
    // -1 leaves it compact. The four-character key gives empty text and keeps format 3.
    for (const Case& c : cases) {
        int format = c.format;
        const SectionNumberDisplay d = sectionNumberDisplay(c.key, format, SpacedBy::Blank);
        EXPECT_EQ(d.text, c.shown) << c.key << " " << c.format;
        EXPECT_EQ(d.width, c.width) << c.key << " " << c.format;
        EXPECT_EQ(format, c.formatAfter) << c.key << " " << c.format;
    }
}

TEST(SectionNumbers, CompactAndDisplayForms)
{
    // An empty result marks a number that cannot be compacted, such as one with a letter among its
    // digits. Hyphens are not removed as separators, so 01-11-00 passes unchanged.
    const std::vector<std::pair<std::string, std::string>> compact = {
        {"01 11 00.02", "01110002"}, {"01\xB0" "11\xB0" "00", "011100"}, {"01 11 00", "011100"},
        {"011100.02", "01110002"},   {"01 11 00.02.03", "0111000203"},  {"0111000203", "0111000203"},
        {"01 11 0X.02", ""},         {"1234", ""},                        {"01-11-00", "01-11-00"},
    };
    for (const auto& [in, out] : compact) EXPECT_EQ(compactSectionNumber(in), out) << in;
    EXPECT_EQ(displaySectionNumber("011100", false), "01 11 00");
    EXPECT_EQ(displaySectionNumber("01110002", false), "01 11 00.02");
    EXPECT_EQ(displaySectionNumber("01110002", true), "01&nbsp;11&nbsp;00.02");
    EXPECT_EQ(displaySectionNumber("0111 00203", false), "");
    EXPECT_EQ(displaySectionNumber("01 11 00", false), "01 11 00");
    EXPECT_EQ(displaySectionNumber("A1234", false), "A1234");
    EXPECT_EQ(displaySectionNumber("1234", false), "");
}

// Collects the lines and messages of one title block. The sink holds a pointer to this object, so
// a Block must stay where it was constructed while its log is in use.
struct Block {
    testing::LineCapture capture;
    ParserLog log;
    std::vector<std::string> notes;
    Block()
    {
        log.setSink([this](std::string_view l) { notes.emplace_back(l); });
    }
    void write(int language, std::string_view title, std::string_view date, bool cap, int style = 0,
               std::string_view number = "01110000")
    {
        writeTitleBlock(language, number, title, date, cap, style, capture.callback(), log);
    }
};

TEST(SectionTitleBlock, FamilyTitleLinesKeepTheBlockLayout)
{
    const int english[] = {17, 19, 13};
    const int french[] = {15, 18, 9};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(familyTitleLine(0, k).size(), static_cast<std::size_t>(english[k - 1]));
        EXPECT_EQ(familyTitleLine(1, k).size(), static_cast<std::size_t>(french[k - 1]));
    }
}

TEST(SectionTitleBlock, NumberAndPageStandRightOfTheTitle)
{
    Block b;
    b.write(0, "Summary of Work", "2009-03-15", false);
    ASSERT_EQ(b.capture.lines.size(), 3u);
    const std::string& l1 = b.capture.lines[0].text;
    EXPECT_EQ(l1.substr(0, 17), familyTitleLine(0, 1));
    EXPECT_EQ(l1.substr(26, 15), "Summary of Work");
    // The number field starts at column 56; the label, a blank and eight digits take 16
    // characters, which ends the line at 72.
    EXPECT_EQ(l1.substr(56), "Section 01110000");
    EXPECT_EQ(l1.size(), 72u);
    EXPECT_EQ(b.capture.lines[1].text.substr(56), "Page  1");
    const auto& l3 = b.capture.lines[2];
    EXPECT_EQ(l3.text.substr(56, 10), "2009-03-15");
    EXPECT_EQ(l3.text.size(), 72u);
    // The cast is needed because plain char may be signed, and 0xB6 would then compare as a
    // negative value.
    EXPECT_EQ(static_cast<unsigned char>(l3.text.back()), 0xB6);
    EXPECT_EQ(static_cast<unsigned char>(l3.attrs[0]), 128);
}

TEST(SectionTitleBlock, DatesUnderTheCap)
{
    struct Case {
        std::string date;
        bool cap;
        std::string shown;
        std::size_t notes;
    };
    // The cap replaces a later date with 2010-06-30 and needs a full ten characters: 2010-6-30 has
    // nine, so no date is shown and two notes are logged. Without the cap the first ten characters
    // are shown, or fewer if the text is shorter.
    const std::vector<Case> cases = {
        {"2011-03-15", true, "2010-06-30", 0},
        {"2010-06-30", true, "2010-06-30", 0},
        {"2010-6-30", true, "", 2},
        {"2008-05-01 revised", false, "2008-05-01", 0},
        {"2008", false, "2008", 0},
    };
    for (const Case& c : cases) {
        Block b;
        b.write(0, "T", c.date, c.cap);
        ASSERT_EQ(b.capture.lines.size(), 3u);
        std::string shown = b.capture.lines[2].text.substr(56);
        while (!shown.empty() && (shown.back() == ' ' || static_cast<unsigned char>(shown.back()) == 0xB6))
            shown.pop_back();
        EXPECT_EQ(shown, c.shown) << c.date;
        EXPECT_EQ(b.notes.size(), c.notes) << c.date;
    }
    Block b;
    b.write(0, "T", "2010-6-30", true);
    ASSERT_EQ(b.notes.size(), 2u);
    EXPECT_EQ(b.notes[1], "         expected len 10, found len 9.");
}

TEST(SectionTitleBlock, LongTitlesFillFiveLinesAndAreCut)
{
    // Fourteen characters a turn give fifteen words, 210 characters. Columns 26 to 55 have room
    // for two words, so five lines take at most ten; the rest is cut, with a single note.
    std::string title;
    while (title.size() < 200) title += "Waterproofing ";
    Block b;
    b.write(0, title, "", false);
    ASSERT_EQ(b.capture.lines.size(), 5u);
    for (const auto& l : b.capture.lines) EXPECT_EQ(l.text.substr(26, 13), "Waterproofing");
    ASSERT_EQ(b.notes.size(), 1u);
    EXPECT_EQ(b.notes[0], "   NOTE: section title does not fit in header, truncated.");
}

TEST(SectionTitleBlock, ShortNumbersTakeAWiderLabel)
{
    Block b;
    b.write(1, "Titre", "", false, 1, "A1234");
    EXPECT_EQ(b.capture.lines[0].text.substr(0, 15), familyTitleLine(1, 1));
    EXPECT_EQ(b.capture.lines[0].text.substr(56), "Section   A1234");
    Block s;
    s.write(0, "T", "", false, 2, "011100"); // the formatter turns option 2 into 1 here
    EXPECT_EQ(s.capture.lines[0].text.substr(56), "Section 01 11 00");
    Block t;
    // Option 2 survives for eight digits and the spaced number takes eleven characters, so the
    // label shortens to Sect and the field still takes 16.
    t.write(0, "T", "", false, 2, "01110002");
    EXPECT_EQ(t.capture.lines[0].text.substr(56), "Sect 01 11 00.02");
}

TEST(SectionTitleBlock, MarkerLineNamesLanguageAndNumber)
{
    for (int language : {0, 1}) {
        testing::LineCapture cap;
        writeSectionMarker(language, "011100", cap.callback());
        ASSERT_EQ(cap.lines.size(), 2u);
        // The 46 characters include the closing NUL, which the string stores like any other
        // character. Index 44 tells the languages apart.
        EXPECT_EQ(cap.lines[0].text.size(), 46u);
        EXPECT_EQ(cap.lines[0].text[0], '\x03');
        EXPECT_EQ(cap.lines[0].text[44], language ? '!' : ' ');
        EXPECT_EQ(cap.lines[0].text[45], '\0');
        const std::string expect = language ? "A-LUM011100++" : "A-RIX011100++";
        EXPECT_EQ(cap.lines[1].text.substr(0, expect.size()), expect);
        EXPECT_EQ(cap.lines[1].text.size(), 72u);
    }
}

} // namespace
} // namespace tamrin
