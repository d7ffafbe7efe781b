/*
 * Checks the blank trimming functions against tables of texts and expected results; a blank is the
 * space 0x20 alone, so a tab, a line end or 0xA0 stops a trim.
 */
#include "sectiontext/util/BlankTrim.h"

#include <gtest/gtest.h>

#include <string>

namespace tamrin {
namespace {

TEST(BlankTrim, SpacesAloneAreTrimmedFromTheirEnd)
{
    struct Case {
        std::string_view text, leading, trailing, both;
    };
    const Case cases[] = {
        {"", "", "", ""},
        {"   ", "", "", ""},
        {"  a b  ", "a b  ", "  a b", "a b"},
        {"\ta\t", "\ta\t", "\ta\t", "\ta\t"},
        {" \r\n", "\r\n", " \r\n", "\r\n"},
        {"\xA0x\xFF ", "\xA0x\xFF ", "\xA0x\xFF", "\xA0x\xFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trimLeadingBlanks(c.text), c.leading) << '"' << c.text << '"';
        EXPECT_EQ(trimTrailingBlanks(c.text), c.trailing) << '"' << c.text << '"';
        EXPECT_EQ(trimBlanks(c.text), c.both) << '"' << c.text << '"';
        // The erase functions work in place and must leave the same text as their trim
        // counterparts.
        std::string leading(c.text), trailing(c.text);
        eraseLeadingBlanks(leading);
        eraseTrailingBlanks(trailing);
        EXPECT_EQ(leading, c.leading) << '"' << c.text << '"';
        EXPECT_EQ(trailing, c.trailing) << '"' << c.text << '"';
    }
}

TEST(BlankTrim, DownToALengthKeepsThePaddingOfShortTexts)
{
    struct Case {
        std::string_view text;
        std::size_t length;
        std::string_view trimmed;
    };
    // Leading blanks go first, and trimming stops once the length is reached: the seven characters
    // "   12  " lose two in front and keep both behind. A text that runs out of blanks stays
    // longer, as "01 23 45" does with eight.
    const Case cases[] = {
        {"  12 ", 5, "  12 "},
        {"   12  ", 5, " 12  "},
        {"      ", 5, "     "},
        {" 01 23 45 ", 5, "01 23 45"},
        {"  ab", 0, "ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(trimBlanksDownTo(c.text, c.length), c.trimmed) << '"' << c.text << '"';
}

} // namespace
} // namespace tamrin
