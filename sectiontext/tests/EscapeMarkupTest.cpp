/*
 * Runs one table through two escapers: both rewrite ampersands and angle brackets, only escapeHtml
 * rewrites quotes too, and bytes above 0x7F pass unchanged.
 */
#include "sectiontext/util/EscapeMarkup.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

TEST(EscapeMarkup, ContentKeepsQuotesHtmlDoesNot)
{
    struct Case {
        std::string_view text, markup, html;
    };
    // Text that already looks like an entity has its ampersand escaped again, so escaping twice
    // changes the result.
    const Case cases[] = {
        {"", "", ""},
        {"a & b <c> d", "a &amp; b &lt;c&gt; d", "a &amp; b &lt;c&gt; d"},
        {"\"l'eau\"", "\"l'eau\"", "&quot;l&#39;eau&quot;"},
        {"&amp;", "&amp;amp;", "&amp;amp;"},
        {"\x82t\xE9", "\x82t\xE9", "\x82t\xE9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(escapeMarkup(c.text), c.markup) << c.text;
        EXPECT_EQ(escapeHtml(c.text), c.html) << c.text;
    }
}

} // namespace
} // namespace tamrin
