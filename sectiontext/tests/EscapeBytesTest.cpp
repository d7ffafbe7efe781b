/*
 * Runs one table of byte strings through three escapers and pins where they differ: a quote stays
 * bare only in printable, and a backslash becomes \x5C except in escapeTokenText, which doubles
 * it.
 */
#include "sectiontext/util/EscapeBytes.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

TEST(EscapeBytes, ThreeFormsDifferOnlyInBackslashAndQuote)
{
    struct Case {
        std::string_view bytes, allHex, tokenText, listing;
    };
    // The last row passes its length, because a view made from the literal alone would end at the
    // zero byte.
    const Case cases[] = {
        {"plain text", "plain text", "plain text", "plain text"},
        {"a\"b", "a\\x22b", "a\\\"b", "a\"b"},
        {"a\\b", "a\\x5Cb", "a\\\\b", "a\\x5Cb"},
        {"\r\n\x1F", "\\x0D\\x0A\\x1F", "\\x0D\\x0A\\x1F", "\\x0D\\x0A\\x1F"},
        {"\x7F\x82\xFF", "\\x7F\\x82\\xFF", "\\x7F\\x82\\xFF", "\\x7F\\x82\\xFF"},
        {std::string_view("\0~", 2), "\\x00~", "\\x00~", "\\x00~"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(escapeBytes(c.bytes), c.allHex);
        EXPECT_EQ(escapeTokenText(c.bytes), c.tokenText);
        EXPECT_EQ(printable(c.bytes), c.listing);
    }
}

} // namespace
} // namespace tamrin
