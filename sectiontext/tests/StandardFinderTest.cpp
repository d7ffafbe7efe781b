#include "sectiontext/standards/StandardFinder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tamrin {
namespace {

constexpr auto kPlain = DesignationMode::PlainText;
constexpr auto kLine = DesignationMode::LineFormat;

struct FindCase {
    std::string_view text;
    bool lineStart;
    DesignationMode mode;
    std::size_t expected;   // text.size() when none
    char delimiter;
};

TEST(FindStandardPrefix, Cases)
{
    const FindCase cases[] = {
        {"see (CSA A23.1) for", false, kPlain, 5, '('},
        {"see BCSA A23.1", false, kPlain, 14, 0},        // the end of a longer word
        {"CSA A23.1", true, kPlain, 0, 0},                // at the line start, no delimiter needed
        {"CSA A23.1", false, kPlain, 9, 0},
        {"FULL text and UL 94", false, kPlain, 14, ' '},  // "UL" inside "FULL" does not hide the later one
        {"FULLUL, UL 94", false, kPlain, 8, ' '},
        {"[CSA A23.1]", false, kLine, 1, '['},            // '[' delimits only in stored text
        {"[CSA A23.1]", false, kPlain, 11, 0},
        {"x\xB0" "ASTM A36", false, kPlain, 2, '\xB0'},
        {"lower csa a23.1", false, kPlain, 15, 0},         // the search is by capitals
    };
    for (const FindCase& c : cases) {
        char delimiter = 'x';
        const std::size_t at = findStandardPrefix(c.text, 0, c.text.size(), c.lineStart, &delimiter, c.mode);
        EXPECT_EQ(at, c.expected) << c.text;
        if (at < c.text.size()) {
            EXPECT_EQ(delimiter, c.delimiter) << c.text;
        }
    }
}

// The scan by pairs of capitals against the scan by every capital: running
// text of words, prefixes and delimiters, from every offset, with limits
// inside the text and at its end, in both modes.
TEST(FindStandardPrefix, PairScanFindsWhatTheCapitalScanFinds)
{
    const std::vector<std::string> words = {
        "Submit", "the", "CSA", "A23.1-09", "ASTM", "C150/C150M", "UL", "94", "CAN/CSA-G40.21", "CAN", "CGSB",
        "PART", "NFPA", "ANSI/ASME", "AA", "AASHTO", "CISC/CPMA", "Consultant", "A", "ULC", "AWS", "ACI",
        "(", ")", ";", ":", ",", "\xB0", "&nbsp;", "<br>", "[", "]", "\n", "\xC9TAT", "XY", "csa"};
    const std::vector<std::string> gaps = {" ", "", "(", ",", "\n", "-", "&nbsp;", "[", "\xB0"};
    std::mt19937 rng(50);
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const int count = static_cast<int>(rng() % 24);
        for (int k = 0; k < count; ++k) text += words[rng() % words.size()] + gaps[rng() % gaps.size()];
        for (DesignationMode mode : {kPlain, kLine})
            for (std::size_t from = 0; from <= text.size(); ++from)
                for (const std::size_t limit : {text.size(), from + rng() % 20, from + 1}) {
                    const bool lineStart = (from + round) % 2 == 0;
                    char byPair = 'x', byCapital = 'x';
                    const std::size_t a = findStandardPrefix(text, from, limit, lineStart, &byPair, mode);
                    const std::size_t b = findStandardPrefixByCapital(text, from, limit, lineStart, &byCapital, mode);
                    ASSERT_EQ(a, b) << round << " " << from << " " << limit << " '" << text << "'";
                    ASSERT_EQ(byPair, byCapital) << round << " " << from << " '" << text << "'";
                }
    }
}

TEST(FindStandardPrefix, DelimiterIsTheWinners)
{
    // "UL" is tried before "ASTM"; the winner is the earlier text position.
    const std::string_view text = "(UL 94 and ASTM C150";
    char delimiter = 0;
    EXPECT_EQ(findStandardPrefix(text, 0, text.size(), false, &delimiter, kPlain), 1u);
    EXPECT_EQ(delimiter, '(');
}

TEST(FindStandardPrefix, LimitAndStartOffset)
{
    const std::string_view text = "one CSA A1 two ASTM C1";
    EXPECT_EQ(findStandardPrefix(text, 0, 4, false, nullptr, kPlain), text.size());
    EXPECT_EQ(findStandardPrefix(text, 0, 5, false, nullptr, kPlain), 4u);
    // From offset 5 the character before is still looked at.
    EXPECT_EQ(findStandardPrefix(text, 5, text.size(), false, nullptr, kPlain), 15u);
}

struct MatchCase {
    std::string_view text;
    DesignationMode mode;
    bool matches;
    std::uint32_t code;
};

TEST(MatchStandardPrefix, Cases)
{
    const MatchCase cases[] = {
        {"CSA A23.1", kPlain, true, 192 + 256},
        {"CSA-A23.1", kPlain, true, 192},
        {"CSA B", kPlain, false, 192 + 256},          // class 3 wants a capital and a digit
        {"CAN/CSA-0123", kPlain, true, 0},             // ... or "0" and a digit in kind 1
        {"UL 94", kPlain, true, 83},
        {"UL&nbsp;94", kPlain, true, 83},
        {"UL\xB0" "94", kPlain, false, 83},
        {"UL\xB0" "94", kLine, true, 83},
        {"ASTM A 36", kPlain, true, 5 + 256},        // class 4: letter, separator, digit
        {"ASTM 36", kPlain, false, 5 + 256},
        {"ANSI/ASME B31.1", kPlain, true, 8 + 128 + 256},
        {"astm a36", kPlain, false, 5 + 256},         // forms match in any case; shapes want capitals
        {"XYZ 1", kPlain, false, 999},
    };
    for (const MatchCase& c : cases) {
        StandardOrgCode code{999};
        EXPECT_EQ(matchStandardPrefix(code, c.text, 0, c.mode), c.matches) << c.text;
        EXPECT_EQ(code.value, c.code) << c.text;
    }
}

struct MeasureCase {
    std::string_view text;
    DesignationMode mode;
    std::string_view designation;  // after trimDesignationEnd
};

TEST(MeasureStandardDesignation, Cases)
{
    const MeasureCase cases[] = {
        {"CSA A23.1-04 and more", kPlain, "CSA A23.1-04"},
        {"CSA B44.", kPlain, "CSA B44"},                          // the final full stop is not part of it
        {"CSA B44-", kPlain, "CSA B44"},
        {"ASTM A36/A36M, steel", kPlain, "ASTM A36/A36M"},        // '/' without a repeated prefix
        {"ASTM A36/ASTM A36M.", kPlain, "ASTM A36/ASTM A36M"},    // ... and with one
        {"CSA A23.1/CAN/CSA-A23.2 next", kPlain, "CSA A23.1/CAN/CSA-A23.2"},
        {"CSA A23.1(R 2009), x", kPlain, "CSA A23.1(R 2009)"},  // blanks inside the parenthesis stay
        {"ASTM\xB0" "A\xB0" "36 x", kLine, "ASTM\xB0" "A\xB0" "36"},  // hard spaces inside stay one designation
        {"CSA C22.2 No.141 x", kPlain, "CSA C22.2 No.141"},
        {"CSA A23.1&nbsp;x", kPlain, "CSA A23.1&nbsp;x"},
        {"CSA A23.1<br>next", kLine, "CSA A23.1"},
        {"CSA A23.1 <action>x</action>, y", kPlain, "CSA A23.1"},
    };
    for (const MeasureCase& c : cases) {
        StandardOrgCode code;
        ASSERT_TRUE(matchStandardPrefix(code, c.text, 0, c.mode)) << c.text;
        int length = measureStandardDesignation(code, c.text, 0, c.text.size(), c.mode);
        trimDesignationEnd(c.text, 0, length);
        EXPECT_EQ(c.text.substr(0, static_cast<std::size_t>(length)), c.designation) << c.text;
    }
}

TEST(MeasureStandardDesignation, CappedAt84)
{
    StandardOrgCode code;
    for (std::size_t total : {84u, 85u, 86u, 200u}) {
        const std::string text = "CSA A" + std::string(total - 5, '1');
        ASSERT_TRUE(matchStandardPrefix(code, text, 0, kPlain));
        const int length = measureStandardDesignation(code, text, 0, text.size(), kPlain);
        // 85 remaining characters used to give 85, which the formatter refuses.
        EXPECT_EQ(length, std::min<int>(84, static_cast<int>(total))) << total;
    }
}

} // namespace
} // namespace tamrin
