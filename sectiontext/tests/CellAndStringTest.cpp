/*
 * Checks the character-level helpers under the line format: cells that pair a character with an
 * attribute, insertion into fixed buffers, case folding in both code pages, and searching,
 * replacing and splitting of strings. The case tables are tested by themselves and again through
 * the searches that fold with them, where the code page decides what matches. Buffers are filled
 * with '#' beforehand so that a write past the expected end shows up.
 */
#include "sectiontext/lineformat/AnsiCase.h"
#include "sectiontext/lineformat/AttrCell.h"
#include "sectiontext/lineformat/OemCase.h"
#include "sectiontext/lineformat/StringOps.h"
#include "sectiontext/lineformat/TextBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tamrin {
namespace {

TEST(AttrCell, BuffersRoundTripCharactersAndAttributes)
{
    std::vector<AttrCell> cells(8, AttrCell{'#', 1});
    // The literal is split because b is a hex digit and would otherwise join the escape. The byte
    // 0x0E is the no-break blank that replaceCellChar turns into a space below.
    AttrCell* end = setCellsFromText(cells.data(), "a\x0e" "b", 32, 3);
    EXPECT_EQ(end, cells.data() + 3);
    end = fillCells(end, ' ', cellattr::Blank, 2);
    EXPECT_EQ(end, cells.data() + 5);
    replaceCellChar(cells.data(), kNoBreakBlank, ' ', 5);

    char text[8];
    char attrs[8];
    cellsToTextAndAttrs(text, attrs, cells.data(), 5);
    EXPECT_STREQ(text, "a b  ");
    // Six bytes are compared so that the terminator after the five attributes is checked too; the
    // three text cells carry 0x20 and the two filled ones 0x70.
    EXPECT_EQ(std::string(attrs, 6), std::string("\x20\x20\x20\x70\x70\0", 6));
    EXPECT_EQ(cells[5].ch, '#') << "nothing past the count";

    char chars[8];
    std::memset(chars, '#', sizeof chars);
    EXPECT_EQ(copyCellChars(chars, cells.data(), 3), chars + 3);
    EXPECT_EQ(std::string(chars, 4), "a b#") << "no terminator";

    std::vector<AttrCell> copy(5);
    copyCells(copy.data(), cells.data(), 5);
    cellsToText(text, copy.data(), 5);
    EXPECT_STREQ(text, "a b  ");
    EXPECT_EQ(copy[4].attr, cellattr::Blank);
}

TEST(AttrCell, WideCellFillGivesWhatACellByCellFillGives)
{
    // Every length up to and past the 16- and 4-character steps, with high
    // bytes and NULs, at unaligned starts: each cell is its character and
    // the attribute, and nothing past the count is touched.
    std::string text;
    // The step 37 is odd, so the 100 bytes are all different and a cell filled from the wrong
    // place is noticed. The furthest read is offset 2 plus 80 characters, within the text.
    for (int k = 0; k < 100; ++k) text.push_back(static_cast<char>((k * 37 + 11) % 256));
    for (const std::uint8_t attr : {std::uint8_t{0}, cellattr::Text, cellattr::Blank, std::uint8_t{0xFF}}) {
        for (int offset = 0; offset < 3; ++offset) {
            for (int count = 0; count <= 80; ++count) {
                // One guard cell lies before the filled range and three after it, and the
                // comparison below covers them as well.
                std::vector<AttrCell> cells(static_cast<std::size_t>(count + 4), AttrCell{'#', 7});
                const char* from = text.data() + offset;
                EXPECT_EQ(setCellsFromText(cells.data() + 1, from, attr, count), cells.data() + 1 + count);
                std::vector<AttrCell> expected(cells.size(), AttrCell{'#', 7});
                for (int i = 0; i < count; ++i) expected[static_cast<std::size_t>(i + 1)] = AttrCell{from[i], attr};
                for (std::size_t i = 0; i < cells.size(); ++i) {
                    ASSERT_EQ(cells[i].ch, expected[i].ch) << "count " << count << " cell " << i;
                    ASSERT_EQ(cells[i].attr, expected[i].attr) << "count " << count << " cell " << i;
                }
            }
        }
    }
}

// A result of 1 means the text was inserted and 0 that the buffer was left as it was; bufferSize
// counts the terminator.
struct InsertCase {
    const char* initial;
    const char* text;
    int position;
    std::size_t bufferSize;
    int result;
    const char* expected;
};

TEST(TextBuffer, InsertAtPositionTable)
{
    const InsertCase cases[] = {
        {"abcd", "XY", 2, 16, 1, "abXYcd"},
        {"abcd", "XY", 0, 16, 1, "XYabcd"},
        {"abcd", "XY", 4, 16, 1, "abcdXY"},
        {"abcd", "XY", 10, 16, 1, "abcdXY"},  // past the end appends, no padding
        {"abcd", "XY", 2, 7, 1, "abXYcd"},    // exactly fits with its terminator
        {"abcd", "XYZ", 2, 7, 0, "abcd"},     // one byte short: untouched
        {"abcd", "XY", -1, 16, 0, "abcd"},
        {"abcd", "XY", 15, 16, 0, "abcd"},    // at buffer size - 1
        {"", "", 0, 1, 0, ""},
        {"", "Q", 0, 2, 1, "Q"},
    };
    for (const auto& c : cases) {
        // Four extra bytes lie behind the size passed on, so an overrun hits a '#' that the test
        // owns and can inspect.
        std::vector<char> buffer(c.bufferSize + 4, '#');
        std::strcpy(buffer.data(), c.initial);
        // The position is tested against the buffer size before the text length matters: 10 in a
        // buffer of 16 appends to "abcd", but 15 is refused. By the same rule a buffer of one byte
        // takes nothing, not even an empty text at position 0.
        EXPECT_EQ(insertAtPosition(buffer.data(), c.text, c.position, c.bufferSize), c.result)
            << c.initial << " + " << c.text << " @" << c.position;
        EXPECT_STREQ(buffer.data(), c.expected);
        EXPECT_EQ(buffer[c.bufferSize], '#') << "wrote past the buffer";
    }
}

TEST(TextBuffer, InsertRefusesAnUnterminatedBuffer)
{
    char buffer[4] = {'a', 'b', 'c', 'd'};
    // The search for the terminator has to stop at the buffer size. With none in the four bytes,
    // even an empty insertion is refused.
    EXPECT_EQ(insertAtPosition(buffer, "", 0, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
}

TEST(OemCase, FoldsAsciiAndCodePage437LettersOnly)
{
    char text[] = "section 09 91 23 \x82t\x82 \x87" "a \x81 \x84 \x86 \x91 \x94 \xa4 \x8a \x85 [z]";
    strUpper(text);
    // The bytes 0x8A and 0x85 (è and à) stay as they are because code page 437 has no capitals for
    // them.
    EXPECT_STREQ(text, "SECTION 09 91 23 \x90T\x90 \x80" "A \x9a \x8e \x8f \x92 \x99 \xa5 \x8a \x85 [Z]");
    strLower(text);
    EXPECT_STREQ(text, "section 09 91 23 \x82t\x82 \x87" "a \x81 \x84 \x86 \x91 \x94 \xa4 \x8a \x85 [z]");
}

TEST(OemCase, TablesAreInversePairs)
{
    for (int i = 0; i < 256; ++i) {
        const char c = static_cast<char>(i);
        const char up = oemUpper(c);
        // Characters without a partner map to themselves and are skipped. For the others, two
        // letters sharing one capital would fail here, since the way back can give only one of
        // them.
        if (up != c) {
            EXPECT_EQ(oemLower(up), c) << i;
        }
        const char low = oemLower(c);
        if (low != c) {
            EXPECT_EQ(oemUpper(low), c) << i;
        }
    }
    // Windows-1252 É (0xC9) is a box-drawing character in the OEM code page.
    EXPECT_EQ(oemLower('\xc9'), '\xc9');
}

TEST(StringOps, InsertDeleteReplace)
{
    std::string s = "abc";
    insertText(s, 1, "XY");
    EXPECT_EQ(s, "aXYbc");
    // The text has five characters, so position 8 adds three blanks before the Z.
    insertText(s, 8, "Z");
    EXPECT_EQ(s, "aXYbc   Z") << "pads with blanks up to the position";
    insertText(s, 0, "");
    EXPECT_EQ(s, "aXYbc   Z");

    s = "abcdef";
    // A start equal to the length deletes nothing.
    deleteRange(s, 6, 2);
    EXPECT_EQ(s, "abcdef");
    deleteRange(s, 1, 2);
    EXPECT_EQ(s, "adef");
    // A count of -1 deletes up to the end; a count that is too large, as below, is cut to what is
    // left.
    deleteRange(s, 2, -1);
    EXPECT_EQ(s, "ad");
    s = "abcdef";
    deleteRange(s, 4, 99);
    EXPECT_EQ(s, "abcd");

    replaceRange(s, 1, 2, "XYZ");
    EXPECT_EQ(s, "aXYZd");
}

TEST(StringOps, Searches)
{
    const std::string s = "Steel \x90tanch\x82it\x82 steel";
    EXPECT_EQ(findCharFrom(s, 'e', 0), 2);
    EXPECT_EQ(findCharFrom(s, 'e', 4), 19);
    // A negative start counts as 0, while a start past the end, as 99 below, finds nothing.
    EXPECT_EQ(findCharFrom(s, 'e', -5), 2);
    EXPECT_EQ(findCharFrom(s, 'q', 0), -1);
    EXPECT_EQ(findTextFrom(s, "steel", 0), 17);
    EXPECT_EQ(findTextFrom(s, "Steel", 1), -1);
    EXPECT_EQ(findTextFrom(s, "steel", 99), -1);
    EXPECT_EQ(findTextNoCase(s, "STEEL", 1), 17);
    // Without a code page argument the search folds by the OEM tables.
    EXPECT_EQ(findTextNoCase(s, "\x82TANCH", 0), 6) << "OEM É and é fold together";
}

TEST(AnsiCase, TablesAreInversePairsAndSkipTheSigns)
{
    for (int i = 0; i < 256; ++i) {
        const char c = static_cast<char>(i);
        const char up = ansiUpper(c);
        if (up != c) {
            EXPECT_EQ(ansiLower(up), c) << i;
        }
    }
    EXPECT_EQ(toAnsiUpper("\xe9t\xe9 \xe7" "a \xff \x9c"), "\xc9T\xc9 \xc7" "A \x9f \x8c");
    // Many accented capitals lie 0x20 below their small letters, as 0xC9 does below 0xE9. That
    // offset applied to every byte would pair the division sign 0xF7 with the multiplication sign
    // 0xD7, and 0xFF with the sharp s 0xDF instead of 0x9F.
    EXPECT_EQ(ansiUpper('\xf7'), '\xf7') << "division sign";
    EXPECT_EQ(ansiLower('\xd7'), '\xd7') << "multiplication sign";
    EXPECT_EQ(ansiUpper('\xdf'), '\xdf') << "sharp s has no single capital";
}

TEST(StringOps, NoCaseSearchFoldsByTheTextsCodePage)
{
    // ANSI search text: É (0xC9) and é (0xE9) fold together; the curly
    // quotes 0x91/0x92, which OEM tables would fold as æ/Æ, stay apart.
    const std::string ansi = "Membrane d'\xc9tanch\xe9it\xe9 \x91x\x92";
    EXPECT_EQ(findTextNoCase(ansi, "\xe9TANCH\xc9IT\xc9", 0, CodePage::Ansi), 11);
    EXPECT_EQ(findTextNoCase(ansi, "\x92x\x92", 0, CodePage::Ansi), -1);
    EXPECT_EQ(findTextNoCase(ansi, "\x92x\x92", 0, CodePage::Oem), 22) << "why the code page matters";
    std::string s = ansi;
    // The old text is matched without regard to case but the new text goes in exactly as given.
    EXPECT_EQ(replaceAllTextNoCase(s, "\xc9TANCH\xc9IT\xc9", "X", true, CodePage::Ansi), 1);
    EXPECT_EQ(s, "Membrane d'X \x91x\x92");
}

TEST(StringOps, ReplaceAllTerminatesWhenTheNewTextHoldsTheOld)
{
    std::string s = "a-a-a";
    // The search goes on behind the inserted text; if it looked at it again, each "aa" would offer
    // a new "a" without end.
    EXPECT_EQ(replaceAllText(s, "a", "aa", true), 3);
    EXPECT_EQ(s, "aa-aa-aa");
    EXPECT_EQ(replaceAllText(s, "aa", "b", false), 1);
    EXPECT_EQ(s, "b-aa-aa");
    // An empty old text would match everywhere, so it replaces nothing and returns 0.
    EXPECT_EQ(replaceAllText(s, "", "x", true), 0);
    EXPECT_EQ(s, "b-aa-aa");
}

TEST(StringOps, ReplaceAllNoCaseShiftsPositions)
{
    std::string s = "Steel and STEEL and steel";
    // Each replacement shortens the string by three, so the matches found at 0, 10 and 20 have to
    // be replaced at 0, 7 and 14.
    EXPECT_EQ(replaceAllTextNoCase(s, "steel", "Fe", true), 3);
    EXPECT_EQ(s, "Fe and Fe and Fe");
    s = "AbAb";
    EXPECT_EQ(replaceAllTextNoCase(s, "ab", "xyz", true), 2);
    EXPECT_EQ(s, "xyzxyz");
    s = "AbAb";
    EXPECT_EQ(replaceAllTextNoCase(s, "ab", "a", false), 1);
    EXPECT_EQ(s, "aAb");
    s = "aa";
    EXPECT_EQ(replaceAllTextNoCase(s, "A", "aa", true), 2) << "occurrences come from the copy before replacing";
    EXPECT_EQ(s, "aaaa");
}

TEST(StringOps, FieldsTable)
{
    struct FieldCase {
        const char* s;
        int index;
        const char* field;
    };
    // Indexes start at 0. An index out of range gives the same empty string as an empty field, so
    // a caller that must tell them apart needs countFields.
    const FieldCase cases[] = {
        {"a,b", 0, "a"}, {"a,b", 1, "b"}, {"a,b", 2, ""}, {"a,b", -1, ""},
        {",x,", 0, ""},  {",x,", 1, "x"}, {",x,", 2, ""}, {"", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(getField(c.s, ',', c.index), c.field) << c.s << " #" << c.index;

    // The count is one more than the number of separators, so an empty string has one field.
    // "aaaa" holds "aa" twice without overlap and gives 3, and an empty separator never splits.
    EXPECT_EQ(countFields("", ','), 1);
    EXPECT_EQ(countFields("a,b", ','), 2);
    EXPECT_EQ(countFields(",,", ','), 3);
    EXPECT_EQ(countFields("", "::"), 1);
    EXPECT_EQ(countFields("a::b::c", "::"), 3);
    EXPECT_EQ(countFields("a:::b", "::"), 2) << "non-overlapping";
    EXPECT_EQ(countFields("aaaa", "aa"), 3);
    EXPECT_EQ(countFields("abc", ""), 1);
}

} // namespace
} // namespace tamrin
