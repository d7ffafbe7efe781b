/*
 * Checks prefix matching at an offset and whole-string equality under a folding limited to the
 * ASCII letters, through a table of cases and then direct calls.
 */
#include "platform/AsciiNoCase.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

TEST(StartsWithNoCase, AsciiLettersFoldAndNothingElse)
{
    struct Case {
        std::string_view text;
        std::size_t pos;
        std::string_view word;
        bool starts;
    };
    // An empty word matches at position 3 of "abc", just past its last byte, but not at 4. '@'
    // (0x40) and '`' (0x60) differ by 0x20 as 'A' and 'a' do, yet must stay distinct.
    const Case cases[] = {
        {"Section 01", 0, "SECT", true},
        {"sect", 0, "Sect", true},
        {"Sec", 0, "Sect", false},
        {"xx{\\RTF1", 2, "{\\rtf", true},
        {"abc", 3, "", true},
        {"abc", 4, "", false},
        {"abc", 9, "a", false},
        {"\x82t\x82", 0, "\x90T\x90", false},  // OEM e-acute and E-acute are not ASCII letters
        {"[tag", 0, "{TAG", false},              // '[' and '{' differ by the case bit but are not letters
        {"@", 0, "`", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startsWithNoCase(c.text, c.pos, c.word), c.starts) << c.text << " @" << c.pos << " " << c.word;
    EXPECT_TRUE(startsWithNoCase("PARTIE 2", "partie "));
    EXPECT_FALSE(startsWithNoCase("PAR", "partie "));
    EXPECT_TRUE(equalsNoCase("NewSectn.SGM", "newsectn.sgm"));
    // The trailing blank must count: equality is not a prefix match.
    EXPECT_FALSE(equalsNoCase("NewSectn.sgm ", "NewSectn.sgm"));
    EXPECT_FALSE(equalsNoCase("\x82", "\x90"));
}

} // namespace
} // namespace tamrin
