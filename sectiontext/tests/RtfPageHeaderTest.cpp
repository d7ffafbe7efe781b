/*
 * Checks the two ways RtfPageHeader writes a page header: formattedLine builds numbered lines from
 * separate texts, and alignPlainLine turns lines laid out in fixed columns into tabbed or shifted
 * ones. The fixture supplies the code table, settings and options, which a test adjusts before it
 * constructs the header. Tests that pass lines set the column grid first and then feed the lines
 * in page order, because the header keeps a column shift and an offset between calls. The page
 * setup, trailer and page field are compared as literal RTF.
 */
#include "sectiontext/export/RtfPageHeader.h"

#include "sectiontext/export/RtfCharTable.h"
#include "sectiontext/export/SectionExportOptions.h"
#include "sectiontext/export/WordExportRTFSettings.h"

#include <gtest/gtest.h>

#include <array>

namespace tamrin {
namespace {

std::string pad(std::string s, std::size_t n)
{
    // resize would also cut a text longer than n, so callers pass shorter ones. pad("Project", 26)
    // fills columns 1-26, and the next text starts at column 27.
    s.resize(n, ' ');
    return s;
}

std::string shown(std::string s)
{
    std::string out;
    for (char c : s) {
        if (c == kHeaderTabMark)
            out += "<tab>";
        else if (c == kPageNumberMark)
            out += "<page>";
        else
            out += c;
    }
    return out;
}

// The standard three-column layout: P 1-25, S 27-55, S#/Pg/Dt 57-72.
RtfHeaderGrid standardGrid() { return RtfHeaderGrid::fromLayout(nullptr); }

struct HeaderFixture : ::testing::Test {
    std::array<unsigned char, 256> table{};
    WordExportRTFSettings settings;
    SectionExportOptions options;

    HeaderFixture()
    {
        for (int c = 32; c < 256; ++c)
            table[c] = static_cast<unsigned char>(c);
        table[0x82] = 0xE9;
        table[0x90] = 0xC9;
        settings.chooseFonts();
    }
    // Tests keep the result in a local declared before the header, so the table object outlives
    // the header that was given it.
    RtfCharTable chars() const { return RtfCharTable(table.data()); }
};

TEST_F(HeaderFixture, FormattedHeaderWithRulesAndTwoLineMarks)
{
    const auto ch = chars();
    options.headerLines = 3;
    RtfPageHeader header(settings, options, ch, false);
    header.setGrid(standardGrid());
    // 0x0E marks a line break inside a text. The literals are split after it because a hex escape
    // takes the hex digits that follow: "\x0EAnnex" would start with the escape \x0EA.
    RtfHeaderTexts t{"City Hall\x0E" "Annex\x0E" "Phase {2}", "", "Doors\x0E" "and Frames", "Section 08 11 00",
                     "Page  1", "2026-12-16"};
    std::string lines[5];
    for (int n = 0; n < 5; ++n)
        EXPECT_TRUE(header.formattedLine(n, t, lines[n])) << n;
    EXPECT_EQ(lines[0], "{\\ul \\tab}");
    EXPECT_EQ(lines[1], "2026-12-16\\tab Section 08 11 00");
    EXPECT_EQ(t.secondProjectLine, "Phase {2}");
    EXPECT_EQ(t.projectName, "City Hall\x0E" "Annex");
    EXPECT_EQ(lines[2], "City Hall\\tab Doors");
    EXPECT_EQ(shown(lines[3]), "\\ul Phase \\{2\\}\\tab Page <page>");
    // A line past the layout's rows shows the second halves of the texts.
    EXPECT_EQ(lines[4], "Annex\\tab and Frames");
}

TEST_F(HeaderFixture, FormattedHeaderWithoutRuleAboveAndUpperCase)
{
    const auto ch = chars();
    options.headerLines = 0;
    options.headerUppercase = 1;
    RtfPageHeader header(settings, options, ch, false);
    header.setGrid(standardGrid());
    RtfHeaderTexts t{"Caf\x82 Centre\x0E" "Wing", "", "B\x82ton", "Section 03 30 00", "Page 12", "d\x82" "c 2026"};
    std::string out;
    EXPECT_FALSE(header.formattedLine(0, t, out));
    EXPECT_EQ(out, "");
    ASSERT_TRUE(header.formattedLine(1, t, out));
    // Upper-casing must reach the text but not the RTF around it: control words are
    // case-sensitive, so \tab stays in small letters.
    EXPECT_EQ(out, "D\\'c9C 2026\\tab SECTION 03 30 00");
    EXPECT_EQ(t.secondProjectLine, "Wing");
    out.clear();
    header.formattedLine(2, t, out);
    EXPECT_EQ(out, "CAF\\'c9 CENTRE\\tab B\\'c9TON");
    out.clear();
    header.formattedLine(3, t, out);
    EXPECT_EQ(shown(out), "WING\\tab PAGE <page>2");
}

TEST_F(HeaderFixture, PageSetupTrailerAndField)
{
    const auto ch = chars();
    options.doubleSidedMargins = 1;
    options.headerBold = 1;
    RtfPageHeader header(settings, options, ch, false);
    const auto setup = header.pageSetup();
    ASSERT_EQ(setup.size(), 4u);
    EXPECT_EQ(setup[0], "\\margl1440\\margr504\\margt864\\margb864 \\widowctrl\\ftnbj\\aenddoc\\margmirror");
    EXPECT_EQ(setup[3], "{\\header \\pard\\plain \\s31 \\ri0\\nowidctlpar\\tx3744\\tx7920\\tx10080 \\f11\\fs24\\b");
    // The last page setup string leaves its {\header group open. Of the two closing braces here,
    // the first ends the font group and the second ends that header group, so the two strings must
    // change together.
    EXPECT_EQ(header.trailer(), "\\pard \\sl-240\\slmult0\\nowidctlpar {\\f11\\fs20 \\par }}");
    EXPECT_EQ(header.pageField(1), "{\\field {\\*\\fldinst {\\f11 PAGE }}{\\fldrslt {\\f11\\lang1024 1}}}");

    settings.headerFormat = 1;
    settings.layoutChoice = 2;
    options.doubleSidedMargins = 0;
    RtfPageHeader second(settings, options, ch, true);
    EXPECT_EQ(second.pageSetup()[0], "\\margl1440\\margr720\\margt864\\margb864 \\widowctrl\\ftnbj\\aenddoc");
    EXPECT_EQ(second.pageSetup()[3], "{\\header \\pard\\plain \\s31 \\ri0\\nowidctlpar\\tqr\\tx10080 \\f11\\fs24\\b");
}

TEST_F(HeaderFixture, PlainHeaderLinesAlignToTheLayoutItems)
{
    const auto ch = chars();
    RtfPageHeader header(settings, options, ch, false);
    header.setGrid(standardGrid());
    // The widths 26 and 30 put the number at offset 56, which is column 57, where the third item
    // of the standard layout starts.
    std::string l1 = pad("Project", 26) + pad("Doors", 30) + "08 11 00";
    std::string l2 = pad("Name", 26) + pad("Title", 30) + "Section 08 11 00";
    std::string l3 = pad("", 56) + "Page 1";
    std::string l4 = pad("", 56) + "2026-12-16";
    header.alignPlainLine(l1, false);
    header.alignPlainLine(l2, false);
    header.alignPlainLine(l3, false);
    header.alignPlainLine(l4, false);
    EXPECT_EQ(shown(l1), "Project<tab>Doors<tab>08 11 00<tab>");
    // "Section" stands one blank before the number and the line is full: the
    // number column moves left by one.
    EXPECT_EQ(header.columnShift(), 1);
    EXPECT_EQ(header.sectOffset(), 56);
    EXPECT_EQ(shown(l2), "Name<tab>Title<tab>Section 08 11 00");
    EXPECT_EQ(shown(l3), "<tab><tab>Page 1");
    EXPECT_EQ(shown(l4), "<tab><tab>2026-12-16<tab>");
}

TEST_F(HeaderFixture, FirstLineBlankedWhenNotKept)
{
    const auto ch = chars();
    RtfPageHeader header(settings, options, ch, false);
    header.setGrid(standardGrid());
    header.setKeepFirstLine(false);
    std::string l1 = pad("Project", 26) + pad("Doors", 30) + "08 11 00";
    header.alignPlainLine(l1, false);
    // The texts go but the three tab marks stay, as many as the same line has when it is kept.
    EXPECT_EQ(shown(l1), "<tab><tab><tab>");
}

TEST_F(HeaderFixture, FullWidthLinesLoseTheirWrappingColumn)
{
    const auto ch = chars();
    settings.useTabStops = 0;
    RtfPageHeader header(settings, options, ch, false);
    header.setGrid(standardGrid());
    std::string seventyThree = pad("Spec", 70) + "   ";
    header.alignPlainLine(seventyThree, false);
    EXPECT_EQ(seventyThree, "Spec");
    // 71 columns and "XY" make 73 characters. With the second argument true, the X in column 72 is
    // dropped and the last character moves into its place, which leaves 72.
    std::string attributed = pad("Spec", 71) + "XY";
    header.alignPlainLine(attributed, true);
    EXPECT_EQ(attributed, pad("Spec", 71) + "Y");
    std::string seventyTwo = pad("Spec", 71) + "Z";
    header.alignPlainLine(seventyTwo, false);
    EXPECT_EQ(seventyTwo.size(), 72u);
}

// The column shift comes from the number item's last column; a wide item can
// make it larger than the "Sect" word's offset, which must not reach before
// the start of the line.
TEST_F(HeaderFixture, SectShiftIsClampedAtTheLineStart)
{
    const auto ch = chars();
    settings.useTabStops = 0;
    RtfPageHeader header(settings, options, ch, false);
    RtfHeaderGrid grid = standardGrid();
    // Starts the number item at column 5 and ends it at 120. The shifts expected in these tests
    // fit the last column less 71: 72 gives 1 and 120 gives 49.
    grid.first[3] = 5;
    grid.last[3] = 120;
    header.setGrid(grid);
    std::string l1 = "x";
    std::string l2 = "ab  Sect 12";
    header.alignPlainLine(l1, false);
    header.alignPlainLine(l2, false);
    EXPECT_EQ(header.sectOffset(), 4);
    EXPECT_EQ(header.columnShift(), 49);
    // "Sect" stands at offset 4, and 4 - 49 would fall before the line, so it stops at 0 and four
    // characters are lost, not 49.
    EXPECT_EQ(l2, "Sect 12");
    // A line without "Sect" also loses its first four characters, so that its column 5 lands at
    // the line start like that of the line before.
    std::string l3 = "abcdefghij";
    header.alignPlainLine(l3, false);
    EXPECT_EQ(l3, "efghij");
}

} // namespace
} // namespace tamrin
