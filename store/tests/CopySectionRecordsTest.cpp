/*
 * Runs a table of texts through copySectionRecords and checks both the cleaned output and the
 * returned record count, covering overlong lines, a missing line feed and empty input.
 */
#include "store/CopySectionRecords.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

TEST(CopySectionRecords, CleansRecords)
{
    const std::string longLine(170, 'x');
    // 160 letters, 10 blanks and "tail" pass the 163-character limit; cutting there leaves three
    // trailing blanks, which must go too.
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

} // namespace
} // namespace tamrin
