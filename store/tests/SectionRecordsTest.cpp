#include "store/file/SectionRecords.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

TEST(CopySectionRecords, CleansRecords)
{
    const std::string longLine(170, 'x');
    std::string longWithBlanks(160, 'y');
    longWithBlanks += std::string(10, ' ') + "tail";
    const struct {
        std::string in;
        std::string out;
        std::size_t records;
    } cases[] = {
        {"ab\r\ncd\r\n", "ab\r\ncd\r\n", 2},
        {"a\xB8" "b\xB8" "c\r\n", "ab\xB8" "c\r\n", 1},  // only the first 0xB8 goes
        {longLine + "\r\nnext\r\n", std::string(163, 'x') + "\r\nnext\r\n", 2},
        {longWithBlanks + "\r\n", std::string(160, 'y') + "\r\n", 1}, // cut before the blanks
        {"no line feed", "no line feed", 1},                          // kept, not dropped
        {"", "", 0},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(copySectionRecords(out, c.in), c.records) << c.in;
        EXPECT_EQ(out, c.out) << c.in;
    }
}

// The cleaning copy and the code-page copy cut every record by the same rule:
// on text with nothing to convert and no 0xB8 they give the same bytes.
TEST(SectionRecords, BothCopiesCutARecordAlike)
{
    const std::string k(1, '\x01'); // a kind byte below 0x40: converted by the code-page copy
    const struct {
        const char* what;
        std::string in;
        std::string out;
        std::size_t records;
    } cases[] = {
        {"short", k + "ab\nnext\n", k + "ab\nnext\n", 2},
        {"CR LF", k + "ab\r\n" + k + "cd\r\n", k + "ab\r\n" + k + "cd\r\n", 2},
        {"line feed the 163rd byte", k + std::string(161, 'x') + "\n", k + std::string(161, 'x') + "\n", 1},
        {"line feed the 164th byte", k + std::string(162, 'x') + "\n", k + std::string(162, 'x') + "\r\n", 1},
        {"CR LF ending on the 164th byte", k + std::string(161, 'x') + "\r\n", k + std::string(161, 'x') + "\r\n", 1},
        {"300 bytes then a line feed", k + std::string(299, 'x') + "\n" + k + "b\n",
         k + std::string(162, 'x') + "\r\n" + k + "b\n", 2},
        {"300 bytes without a line feed", k + std::string(299, 'x'), k + std::string(162, 'x') + "\r\n", 1},
        {"blanks at the cut", k + std::string(150, 'x') + std::string(20, ' ') + "tail",
         k + std::string(150, 'x') + "\r\n", 1},
        {"final line without end", k + "ab\r\n" + k + "last", k + "ab\r\n" + k + "last", 2},
        {"163 bytes without end", k + std::string(162, 'x'), k + std::string(162, 'x'), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string cleaned;
        EXPECT_EQ(copySectionRecords(cleaned, c.in), c.records);
        EXPECT_EQ(cleaned, c.out);
        std::string converted;
        int changed = -1;
        EXPECT_EQ(convertLineTextCodePage(converted, changed, c.in, true), static_cast<int>(c.records));
        EXPECT_EQ(changed, 0);
        EXPECT_EQ(converted, c.out);
    }
}

} // namespace
} // namespace tamrin
