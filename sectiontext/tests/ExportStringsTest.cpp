/*
 * Pins the helpers that take a part number or first word from a line, flatten HTML and escape
 * bytes; the extractors fill the caller's string and return an offset into the line.
 */
#include "sectiontext/util/ExportStrings.h"

#include "sectiontext/util/EscapeBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace tamrin {
namespace {

TEST(ExportStrings, ExtractPartNumber)
{
    // The offset is just past the number, or at the next word with skipDash: in PART 2 - PRODUCTS
    // the 2 is at index 5, giving 6 or 9.
    struct Case {
        const char* line;
        bool french, skipDash, anyWord;
        std::size_t offset;
        const char* number;
    } cases[] = {
        {"PART 2 - PRODUCTS", false, false, false, 6, "2"},
        {"PART 2 - PRODUCTS", false, true, false, 9, "2"},
        {"PART   3   EXECUTION", false, true, false, 11, "3"},
        {"PARTIE 1 - G\x90N\x90RALIT\x90S", true, true, false, 11, "1"},
        {"1 GENERAL", false, false, true, 1, "1"},
        {"1 GENERAL", false, false, false, 0, "unchanged"},
    };
    for (const auto& c : cases) {
        // Preset so that a line without a match shows it is left alone while 0 is returned.
        std::string number = "unchanged";
        EXPECT_EQ(extractPartNumber(number, c.line, c.french, c.skipDash, c.anyWord), c.offset) << c.line;
        EXPECT_EQ(number, c.number) << c.line;
    }
}

TEST(ExportStrings, FirstWords)
{
    std::string word;
    EXPECT_EQ(firstWord(word, "  .12   Text"), 5u);
    EXPECT_EQ(word, ".12");
    EXPECT_EQ(firstWordSkipBlanks(word, "  .12   Text"), 8u);
    // Empty input returns 0 but still clears the word left by the call before.
    EXPECT_EQ(firstWordSkipBlanks(word, ""), 0u);
    EXPECT_EQ(word, "");
}

TEST(ExportStrings, HtmlToPlainText)
{
    // The nbsp entity vanishes without leaving a blank, while a break becomes one blank, merged
    // with a blank beside it and trimmed at the end.
    EXPECT_EQ(htmlToPlainText("  SUMMARY&nbsp;OF<br> WORK<br>AND<br>  "), "SUMMARYOF WORK AND");
    EXPECT_EQ(htmlToPlainText(""), "");
}

TEST(ExportStrings, EscapeBytes)
{
    EXPECT_EQ(escapeBytes("a\"b\\c\x90\x03"), "a\\x22b\\x5Cc\\x90\\x03");
}

} // namespace
} // namespace tamrin
