// The List of Contents text, built without a store.
#include "ReportTestSupport.h"
#include "projectview/reports/LocText.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

// Two sections in division 05 and one in 09, so the list has one division with several entries and
// one change of division. The tests alter the returned copy for their own case.
LocInput twoDivisions(std::uint8_t flags)
{
    LocInput in;
    in.flags = flags;
    in.number = "00 01 11";
    in.headerRows = {"Harbour Library           List of Contents              Section 00 01 11   ",
                     "Renovation                                              Page  1", "   2026/12/17"};
    in.sections = {{"05 12 00", "Structural Steel Framing", 12},
                   {"05 50 00", "Metal Fabrications", 7},
                   {"09 91 00", "Painting", 3}};
    // Gets the two digits of the division. Anything but 05 is called Finishes, also for divisions
    // a test adds later.
    in.divisionTitle = [](const std::string& d) { return d == "05" ? "Metals" : "Finishes"; };
    return in;
}

// Puts attributes on a line of their own after the text they belong to, so a line with empty text
// and attributes shows as a blank line followed by the attributes. The searches in the tests count
// on that.
std::string shown(const std::vector<LocLine>& lines)
{
    std::string s;
    for (const LocLine& l : lines) {
        s += l.text + "\n";
        if (l.attributes)
            s += *l.attributes + "\n";
    }
    return s;
}

TEST(LocBuilder, GoldenTextsWithDivisionFlags)
{
    const struct {
        std::uint8_t flags;
        const char* golden;
    } cases[] = {{kLocDivisionTitles | kLocDivisionNumbers | kLocUnderlineDivisions, "loc_divisions.golden"},
                 {0, "loc_no_division_flags.golden"}};
    for (const auto& c : cases) {
        const std::optional<LocBuild> build = buildLocLines(twoDivisions(c.flags));
        // ASSERT, because a refused layout gives an empty optional that the next line would
        // dereference.
        ASSERT_TRUE(build);
        testing::expectReportGolden(c.golden, shown(build->lines));
    }
    // Without either flag a division change still writes its four lines.
    const std::string plain = shown(buildLocLines(twoDivisions(0))->lines);
    EXPECT_NE(plain.find("\n$COLS\n\n$COLS 12 R69\n"), std::string::npos);
    EXPECT_NE(plain.find("$TABLE\n$COLS 12 R68\n"), std::string::npos);
}

// Checks both sides of the wrapping limit: a title of exactly 49 characters takes one line and one
// of 50 takes two.
TEST(LocBuilder, TitleOfTheColumnWidthStaysOnOneLine)
{
    LocInput in = twoDivisions(0);
    const int a = locTitleWidth(in);
    ASSERT_EQ(a, 49);
    std::string words;
    // Ends with ten words, 50 characters, which is enough for both cuts below.
    while (static_cast<int>(words.size()) < a)
        words += "Word ";
    for (int length : {a, a + 1}) {
        // The title is cut one short and closed with X, so it does not end in a space that could
        // be trimmed. For 49 the last word is WorX, for 50 it is WordX.
        in.sections = {{"05 12 00", words.substr(0, static_cast<std::size_t>(length - 1)) + "X", 4}};
        const auto build = buildLocLines(in);
        ASSERT_TRUE(build);
        // The entry: from its number to the empty line after it.
        std::vector<std::string> entry;
        for (const LocLine& l : build->lines) {
            // Starts at the line with the number and goes on until an empty line has been added;
            // that one is checked and removed below.
            if (l.text.rfind("05 12 00", 0) == 0 || (!entry.empty() && !entry.back().empty()))
                entry.push_back(l.text);
        }
        ASSERT_FALSE(entry.empty());
        ASSERT_TRUE(entry.back().empty());
        entry.pop_back();
        const std::size_t expectedLines = length == a ? 1 : 2;
        ASSERT_EQ(entry.size(), expectedLines) << length;
        for (std::size_t i = 0; i < entry.size(); ++i) {
            const bool last = i + 1 == entry.size();
            // The section has 4 pages, and the count stands at the right edge of the last line.
            EXPECT_EQ(entry[i].substr(entry[i].size() - 2) == " 4", last) << "only the last line has the count";
            if (last) {
                EXPECT_EQ(entry[i].size(), 71u) << "W - 1 columns";
            }
        }
        if (expectedLines == 2) {
            // The number takes 8 columns and the gap 3, so a continued title starts after 11
            // spaces.
            EXPECT_EQ(entry[1].substr(0, 11), std::string(11, ' ')) << "under the title, not the number";
        }
    }
}

TEST(LocBuilder, TopAndBottomFilesKeepTheirLimitsAndLastCharacters)
{
    auto file = [](int lines, const char* end) {
        std::string t;
        for (int i = 0; i < lines; ++i)
            t += "line " + std::to_string(i) + end;
        return t;
    };
    // The top file is held to 81 lines and the bottom file to 2001. A file of exactly that length
    // is not cut; one line more, 82 or 2002, sets the flag.
    const struct {
        int topLines, bottomLines;
        const char* end;
        std::size_t topTaken, bottomTaken;
        bool topCut, bottomCut;
    } cases[] = {{81, 81, "\r\n", 81, 81, false, false},   {82, 3000, "\r\n", 81, 2001, true, true},
                 {81, 2001, "\n", 81, 2001, false, false}, {100, 2002, "\n", 81, 2001, true, true}};
    for (const auto& c : cases) {
        LocInput in = twoDivisions(0);
        in.topFile = splitLocFile(file(c.topLines, c.end));
        in.bottomFile = splitLocFile(file(c.bottomLines, c.end));
        const auto build = buildLocLines(in);
        ASSERT_TRUE(build);
        EXPECT_EQ(build->topTaken, c.topTaken);
        EXPECT_EQ(build->bottomTaken, c.bottomTaken);
        EXPECT_EQ(build->topCut, c.topCut) << c.topLines << " lines: warn only when some were left out";
        EXPECT_EQ(build->bottomCut, c.bottomCut) << c.bottomLines;
        // An LF-only file keeps the last character of each line.
        const std::string text = shown(build->lines);
        EXPECT_NE(text.find("\nline 80\n"), std::string::npos) << c.end;
        EXPECT_EQ(text.find("\nline 81\n$TABLE"), std::string::npos);
    }
}

// With six digits 00 01 11 opens Division 00. With five digits 00010 is listed under Division 01,
// together with 01010, and no Division 00 appears.
TEST(LocBuilder, DivisionZeroGoesUnderOneWithFiveDigitNumbers)
{
    for (bool sixDigits : {true, false}) {
        LocInput in = twoDivisions(kLocDivisionNumbers);
        in.sixDigitNumbers = sixDigits;
        in.sections = {{sixDigits ? "00 01 11" : "00010", "Project Manual", 1}, {sixDigits ? "01 11 00" : "01010", "Summary", 2}};
        const std::string text = shown(buildLocLines(in)->lines);
        const bool zero = text.find("Division 00") != std::string::npos;
        EXPECT_EQ(zero, sixDigits);
        EXPECT_NE(text.find("Division 01"), std::string::npos);
    }
}

TEST(LocBuilder, NumbersFromTheSuffix)
{
    // The secondary list takes the next number, so suffix 111 gives 00 01 12, unless a number
    // already exists, which is kept. An empty suffix falls back to 00 01 11 or 00000, and 0 counts
    // as empty with six digits. 999 has no next number within three digits and -5 is not a suffix,
    // so both give an empty string.
    const struct {
        const char* suffix;
        bool secondary;
        const char* existing;
        bool six;
        const char* number;
    } cases[] = {{"111", false, "", true, "00 01 11"}, {"111", true, "", true, "00 01 12"},
                 {"5", false, "", true, "00 00 05"},   {"5", true, "", false, "00 00 06"},
                 {"", false, "", true, "00 01 11"},    {"0", true, "", true, "00 01 12"},
                 {"", false, "", false, "00000"},      {"", true, "", false, "00001"},
                 {"", true, "00 02 00", true, "00 02 00"}, {"999", false, "", true, "00 09 99"},
                 {"999", true, "", true, ""},             {"-5", false, "", true, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(locNumber(c.suffix, c.secondary, c.existing, c.six), c.number)
            << c.suffix << (c.secondary ? " secondary" : "");
}

TEST(LocBuilder, NarrowLayoutIsRefusedAndLongHeadingsStayInTheRecord)
{
    LocInput in = twoDivisions(kLocDivisionTitles | kLocDivisionNumbers | kLocUnderlineDivisions);
    // One column short of the narrowest title allowed; the next step adds that column and the same
    // input is accepted.
    in.width = in.numberWidth + 11 + kLocMinTitleWidth - 1;
    EXPECT_FALSE(buildLocLines(in)) << "a title column below 10 never ends wrapping";
    in.width += 1;
    EXPECT_TRUE(buildLocLines(in));

    in = twoDivisions(kLocDivisionTitles | kLocDivisionNumbers | kLocUnderlineDivisions);
    // 200 characters are far more than a record holds, so both the heading and its underline have
    // to be cut.
    in.divisionTitle = [](const std::string&) { return std::string(200, 'T'); };
    const auto build = buildLocLines(in);
    const std::string stored = locStoredText(build->lines, in.width);
    std::size_t start = 0;
    // Walks the stored text record by record; start moves past the two bytes of the line end so
    // they are not counted in the next length.
    for (std::size_t at = stored.find("\r\n"); at != std::string::npos; at = stored.find("\r\n", start)) {
        EXPECT_LE(at - start, 1u + 72u) << "kind byte and at most W characters";
        start = at + 2;
    }
    // The underline is cut to exactly 72 characters behind its kind byte, and the search below
    // makes sure no 73rd follows.
    EXPECT_NE(stored.find('\x40' + std::string(72, '_') + "\r\n"), std::string::npos);
    EXPECT_EQ(stored.find(std::string(73, '_')), std::string::npos);
}

} // namespace
} // namespace tamrin
