/*
 * Checks the handling of standard designations in three steps: looking up an organisation by its
 * packed code, formatting a designation with hard spaces, and parsing the number that follows a
 * prefix into its parts. The code passed in selects the organisation and the spelling of its
 * prefix, and the same text can parse differently under another code. Most checks are rows of a
 * case table run through one loop, so a new rule usually needs just a new row; limits and refusals
 * have tests of their own.
 */
#include "sectiontext/standards/StandardDesignation.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

// The values in these tests fit row + 64 * member + 256 * form: row 3, member 1, form 0 is 67, the
// code of CGSB, and row 0, member 3 is 192, the code of CSA.
constexpr StandardOrgCode code(int row, int member, int form) { return StandardOrgCode::make(row, member, form); }

TEST(StandardsOrgTable, CodesNameTheDocumentedOrganisations)
{
    struct Case { std::uint32_t low; std::string_view name; };
    for (const Case& c : {Case{0, "CAN/CSA"}, {192, "CSA"}, {128, "CAN3"}, {67, "CGSB"}, {3, "CAN/CGSB"}, {5, "ASTM"},
                          {80, "SSPC"}, {83, "UL"}}) {
        const StandardsOrgMember* m = StandardsOrgTable::member(StandardOrgCode{c.low});
        ASSERT_NE(m, nullptr) << c.low;
        EXPECT_EQ(m->name, c.name);
    }
    EXPECT_EQ(standardOrgKey(StandardOrgCode{67}), "067");
    // The key is made from the low eight bits, row and member: the form (256) and the higher bit
    // (0x10000) drop out and 192 remains. The key above shows the padding to three digits.
    EXPECT_EQ(standardOrgKey(StandardOrgCode{0x10000 + 256 + 192}), "192");
}

TEST(StandardsOrgTable, CodesOutsideTheTableNameNothing)
{
    EXPECT_EQ(StandardsOrgTable::member(kUnknownStandardOrg), nullptr);  // row 63
    // A row inside the table is not enough: its member slot can be empty, so callers must test the
    // pointer before they read a name.
    EXPECT_EQ(StandardsOrgTable::member(code(2, 1, 0)), nullptr);         // empty member slot
    EXPECT_TRUE(StandardsOrgTable::prefixForm(code(2, 0, 1)).empty());    // CAN2 has one form
    EXPECT_EQ(StandardsOrgTable::kind(kUnknownStandardOrg), -1);
    EXPECT_EQ(StandardsOrgTable::prefixForm(code(3, 0, 2)), "CAN/\xB0" "CGSB");
}

struct FormatCase {
    std::string_view text;
    StandardOrgCode code;
    int result;
    std::string_view formatted;
};

TEST(FormatStandardNumber, Cases)
{
    // 84 characters is the longest text accepted; the next test shows 85 refused. This text has no
    // "CSA-" in it, yet its row expects 5, one past the length of that prefix, so the position
    // does not depend on finding the prefix in the text.
    const std::string longest(84, 'A');
    const FormatCase cases[] = {
        // prefix form without '-' and no separator: one hard space, result p + 1
        {"CAN/CSAA23.1", code(0, 0, 1), 8, "CAN/CSA\xB0" "A23.1"},
        // form ending in '-': the number's first character, counted from 1
        {"CAN/CSA-A23.1", code(0, 0, 0), 9, "CAN/CSA-A23.1"},
        // ASTM: hard spaces after the prefix and between series letter and digits
        {"ASTM A36/A36M", code(5, 0, 1), 6, "ASTM\xB0" "A\xB0" "36/A\xB0" "36M"},
        // the same with the form "ASTM-": the series letter follows the '-'
        {"ASTM-A36", code(5, 0, 0), 6, "ASTM-A\xB0" "36"},
        // kind 1 keeps "No" apart from the number before it
        {"CSA C22.2No.141", code(0, 3, 1), 5, "CSA C22.2\xB0" "No.141"},
        {"CSAB44", code(0, 3, 1), 4, "CSA\xB0" "B44"},
        {"CSA C22.2 No. 141", code(0, 3, 1), 5, "CSA C22.2 No. 141"},
        // a blank between '-' and '[' goes
        {"CSA-A23.1- [R2004]", code(0, 3, 0), 5, "CSA-A23.1-[R2004]"},
        // kind 0 leaves the text as it is
        {"CAN2-1.2", code(2, 0, 0), 7, "CAN2-1.2"},
        {longest, code(0, 3, 0), 5, longest},
        {"", code(0, 3, 0), -1, ""},
    };
    for (const FormatCase& c : cases) {
        std::string out;
        EXPECT_EQ(formatStandardNumber(out, c.text, c.code), c.result) << c.text;
        EXPECT_EQ(out, c.formatted) << c.text;
    }
}

TEST(FormatStandardNumber, RefusesTooLongAndUnknown)
{
    // Starts with old content to show that a refused call empties the output instead of leaving
    // the last result in it.
    std::string out = "stale";
    EXPECT_EQ(formatStandardNumber(out, std::string(85, 'A'), code(0, 3, 0)), -1);
    EXPECT_TRUE(out.empty());
    // 255 ("unknown") and rows past the table were read outside it.
    EXPECT_EQ(formatStandardNumber(out, "XYZ 123", kUnknownStandardOrg), -1);
    EXPECT_EQ(formatStandardNumber(out, "XYZ 123", StandardOrgCode{21}), -1);
    // Bits above the code are ignored.
    EXPECT_EQ(formatStandardNumber(out, "CSA-B44", StandardOrgCode{0x10000 + 192}), 5);
}

TEST(FormatStandardNumber, NeverGrowsPast85)
{
    // 8 characters and 19 times "/A36" make exactly 84. A hard space between letter and digits in
    // all 20 numbers would give 104, so the expected 85 shows that the output is capped.
    std::string text = "ASTM A36";
    while (text.size() < 84) text += "/A36";
    text.resize(84);
    std::string out;
    formatStandardNumber(out, text, code(5, 0, 1));
    EXPECT_EQ(out.size(), 85u);
}

struct ParseCase {
    std::string_view text;
    StandardOrgCode code;
    std::string_view number;
    std::string_view year;
    std::string_view suffix = {};
    std::string_view edition = {};
    char language = 0;
    std::string_view first = {};   // alternatives, when split
    std::string_view second = {};
    std::string_view textAfter = {};  // the text when the parser changed it
};

TEST(ParseStandardDesignation, Cases)
{
    const StandardOrgCode canCsa = code(0, 0, 0), csa = code(0, 3, 0), astm = code(5, 0, 0), ul = code(19, 1, 0),
                          cgsb = code(3, 1, 0), sspc = code(16, 1, 0);
    // The code decides how the same shape is read: "-12" stays in the number under ul, while under
    // sspc the year of "85-01" comes from the digits in front.
    const ParseCase cases[] = {
        {"A23.1-94", canCsa, "A23.1", "1994"},
        {"A23.1-04", canCsa, "A23.1", "2004"},
        {"C150-45", astm, "C150", "1945"},
        // two-digit years 10-69 are not years outside ASTM: the digits become the suffix
        {"A23.1-45", canCsa, "A23.1", "", "45"},
        {"A23.1-14", canCsa, "A23.1", "", "14"},
        {"A23.1-2014", canCsa, "A23.1", "2014"},
        {"A23.1-94/A23.2-94", canCsa, "A23.1/A23.2", "1994", "", "", 0, "A23.1", "A23.2", "A23.1/A23.2-94"},
        {"A36/A36M-08", astm, "A36/A36M", "2008", "", "", 0, "A36", "A36M"},
        {"B51-M89", csa, "B51", "1989"},
        {"B51-FM89", csa, "B51", "1989", "", "", 'F'},
        {"B51-M89 (R2004)", csa, "B51", "1989", "", "R2004"},
        {"A23.1-04 (R2009) Amd 1", csa, "A23.1", "2004", "Amd 1", "2009"},
        {"(F)1.40-M89", cgsb, "1.40", "1989", "", "", 'F', {}, {}, "1.40-M89"},
        {"C22.2 No. 141:2010", csa, "C22.2 No. 141", "2010"},
        {"A23.1 Series-94", csa, "A23.1", "1994", "Series"},
        {"1581-12", ul, "1581-12", ""},
        {"94-1996", ul, "94", "1996"},
        {"1-GP-12c", cgsb, "1-GP-12", ""},
        {"1-GP-12M-78", cgsb, "1-GP-12M", "1978"},
        {"85-01", sspc, "85-01", "1985"},
        {"current publication", csa, "", ""},
        {"B44-xyz", csa, "", ""},
    };
    for (const ParseCase& c : cases) {
        std::string text(c.text);
        StandardDesignationParts parts;
        // A result of 1 does not mean that a number was found: "current publication" also returns
        // 1, with numberLength 0. Callers have to look at the length too.
        ASSERT_EQ(parseStandardDesignation(text, c.code, parts), 1) << c.text;
        // numberLength counts in the text as the parser left it, so the changed copy is used here,
        // not c.text. "A23.1-94/A23.2-94" loses its first year, and the length 11 then covers
        // "A23.1/A23.2".
        EXPECT_EQ(text.substr(0, static_cast<std::size_t>(parts.numberLength)), c.number) << c.text;
        EXPECT_EQ(parts.year, c.year) << c.text;
        EXPECT_EQ(parts.suffix, c.suffix) << c.text;
        EXPECT_EQ(parts.edition, c.edition) << c.text;
        EXPECT_EQ(parts.language, c.language) << c.text;
        // slashPosition 0 stands for no alternatives. For "A36/A36M", the expected distance of 2
        // fits a slash at index 3 and a second number at 5, counted from 1.
        EXPECT_EQ(parts.slashPosition != 0, !c.first.empty()) << c.text;
        if (!c.first.empty()) {
            EXPECT_EQ(parts.firstAlternative(text), c.first) << c.text;
            EXPECT_EQ(parts.secondAlternative(text), c.second) << c.text;
            EXPECT_EQ(parts.secondPosition, parts.slashPosition + 2) << c.text;
        }
        // An empty textAfter skips the comparison, so a row whose text the parser changes must
        // fill it in or the change goes unchecked.
        if (!c.textAfter.empty()) {
            EXPECT_EQ(text, c.textAfter);
        }
    }
}

TEST(ParseStandardDesignation, EmptyTextAndCappedOutputs)
{
    std::string empty;
    StandardDesignationParts parts;
    EXPECT_EQ(parseStandardDesignation(empty, code(0, 3, 0), parts), 0);

    std::string text = "A23.1-94 " + std::string(40, 'x');
    ASSERT_EQ(parseStandardDesignation(text, code(0, 3, 0), parts, 10), 1);
    EXPECT_EQ(parts.suffix.size(), 10u);
    // The suffix limit is the caller's argument, 10 above, but the edition has a fixed capacity.
    // The 30 letters must be at least that many for this check to hold.
    std::string edition = "B51-M89 (" + std::string(30, 'e') + ")";
    ASSERT_EQ(parseStandardDesignation(edition, code(0, 3, 0), parts), 1);
    EXPECT_EQ(parts.edition.size(), StandardDesignationParts::kEditionCapacity);
}

} // namespace
} // namespace tamrin
