/*
 * Checks how RtfCharTable turns text bytes into RTF and how rtfWord and appendRtfWord write
 * numbered control words. The tests hand the data of a 256-entry code table to RtfCharTable and
 * compare the results, first for single bytes, then for whole texts. The last test repeats this
 * under an odd global locale, since grouped digits would break a control word.
 */
#include "sectiontext/export/RtfCharTable.h"

#include "sectiontext/tests/RtfTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <locale>
#include <sstream>
#include <string>

namespace tamrin {
namespace {

// A code-page table with a few accented letters and one byte left unmapped.
std::array<unsigned char, 256> smallTable()
{
    std::array<unsigned char, 256> t{};
    for (int c = 32; c < 256; ++c)
        t[c] = static_cast<unsigned char>(c);
    t[0x80] = 0xC7;
    t[0x82] = 0xE9;
    t[0x8A] = 0xE8;
    t[0x9B] = 0;
    t[0xF8] = 0xB0;
    t[0xE6] = 0x05; // an ANSI code below 16 still gets two hex digits
    return t;
}

TEST(RtfCharTable, TranslatesEachByteClass)
{
    const auto table = smallTable();
    const RtfCharTable chars(table.data());
    struct Case {
        unsigned char byte;
        const char* rtf;
    };
    // The table entry alone does not settle the result: 0x00 and 0x9B both have entry 0 but give a
    // blank and "?", and 0xB0 gives the hard space \~ while 0xF8, whose entry is 0xB0, gives \'b0.
    const Case cases[] = {
        {'\t', " "},        {0x00, " "},     {' ', " "},          {'A', "A"},
        {'~', "~"},         {'\\', "\\\\"},  {'{', "\\{"},        {'}', "\\}"},
        {0x80, "\\'c7"},    {0x82, "\\'e9"}, {0x8A, "\\'e8"},     {0xB0, "\\~"},
        {0xF8, "\\'b0"},    {0x9B, "?"},     {0xE6, "\\'05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chars.text(c.byte), c.rtf) << "byte " << int(c.byte);
}

TEST(RtfCharTable, TranslatesWholeTextsWithEscapes)
{
    const auto table = smallTable();
    const RtfCharTable chars(table.data());
    EXPECT_EQ(chars.translate("a\\b{c}d caf\x82"), "a\\\\b\\{c\\}d caf\\'e9");
    EXPECT_EQ(chars.translate(""), "");
}

TEST(RtfCharTable, WritesTheSameUnderAnyGlobalLocale)
{
    const auto table = smallTable();
    const std::string text = "fix caf\x82 {i}";
    const std::string classicText = RtfCharTable(table.data()).translate(text);
    const rtftest::OddGlobalLocale odd;
    // A stream takes the global locale when it is constructed, so the probe must come after odd.
    std::ostringstream probe;
    probe << -1440;
    ASSERT_EQ(probe.str(), "-1.4.4.0") << "the odd locale is not in force";
    ASSERT_EQ(std::toupper('i', std::locale()), '\xDD');

    EXPECT_EQ(rtfWord("\\fi", -1440), "\\fi-1440");
    EXPECT_EQ(rtfWord("\\tx", 10080), "\\tx10080");
    std::string out = "\\li";
    appendRtfWord(out, "", 720);
    EXPECT_EQ(out, "\\li720");
    const RtfCharTable chars(table.data());
    EXPECT_EQ(chars.translate(text), classicText);
    EXPECT_EQ(chars.translate(text), "fix caf\\'e9 \\{i\\}");
}

} // namespace
} // namespace tamrin
