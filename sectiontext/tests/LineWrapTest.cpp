/*
 * Checks how a run of character cells is cut into display lines. Two functions are driven by one
 * table: wrapCellsToLine writes plain characters from index 0, fitCellsToLine copies whole cells
 * from a given start. Both take position and lineEnd by reference, move position to the first cell
 * not yet used and lower lineEnd to the last index written. A caller therefore repeats the call
 * with the new position and a fresh lineEnd until it returns 1.
 */
#include "sectiontext/lineformat/LineWrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamrin {
namespace {

std::vector<AttrCell> cellsOf(const std::string& text, std::uint8_t attr = cellattr::Text)
{
    std::vector<AttrCell> cells(text.size());
    setCellsFromText(cells.data(), text.data(), attr, static_cast<int>(text.size()));
    return cells;
}

// One row of the shared table. A result of 1 means the text is used up, 0 that cells remain; hard
// allows a word wider than the line to be cut, which is then reported through overlong.
struct WrapCase {
    const char* name;
    std::string text;
    int position;
    int width;
    bool hard;
    std::string piece; // characters written
    int result;
    int nextPosition;
    bool overlong;
};

class WrapTable : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTable, WrapCellsToLine)
{
    const WrapCase& c = GetParam();
    const auto cells = cellsOf(c.text);
    // The line is filled with marks and is four characters longer than the width, so the character
    // after the piece can be read and must still be a mark.
    std::string line(static_cast<std::size_t>(c.width) + 4, '#');
    int position = c.position;
    int lineEnd = c.width - 1;
    bool overlong = !c.overlong; // must be overwritten
    const int r = wrapCellsToLine(cells.data(), position, static_cast<int>(c.text.size()) - 1, line.data(), lineEnd,
                                  c.hard, &overlong);
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(position, c.nextPosition);
    EXPECT_EQ(overlong, c.overlong);
    EXPECT_EQ(lineEnd, static_cast<int>(c.piece.size()) - 1);
    EXPECT_EQ(line.substr(0, c.piece.size()), c.piece);
    EXPECT_EQ(line[c.piece.size()], '#') << "wrote past the piece";
}

TEST_P(WrapTable, FitCellsToLineFollowsTheSameRule)
{
    const WrapCase& c = GetParam();
    const auto cells = cellsOf(c.text, 0x20);
    const int start = 3;
    // The piece starts at index 3, which leaves marked cells on both sides; the checks at the end
    // read one on each side to show that neither was touched.
    std::vector<AttrCell> line(static_cast<std::size_t>(start + c.width + 2), AttrCell{'#', 0});
    int position = c.position;
    int lineEnd = start + c.width - 1;
    bool overlong = !c.overlong;
    const int r = fitCellsToLine(cells.data(), position, static_cast<int>(c.text.size()) - 1, line.data(), start,
                                 lineEnd, c.hard, &overlong);
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(position, c.nextPosition);
    EXPECT_EQ(overlong, c.overlong);
    EXPECT_EQ(lineEnd, start + static_cast<int>(c.piece.size()) - 1);
    for (std::size_t i = 0; i < c.piece.size(); ++i) {
        EXPECT_EQ(line[start + i].ch, c.piece[i]);
        EXPECT_EQ(line[start + i].attr, 0x20) << "whole cells are copied";
    }
    EXPECT_EQ(line[start + c.piece.size()].ch, '#');
    EXPECT_EQ(line[start - 1].ch, '#');
}

const std::string kDot(1, kBreakDot);

// A soft wrap that finds no usable break returns 0 with an empty piece and an unmoved position, so
// a caller that merely repeats the call would never finish. In "abc defgh" with width 5 the fifth
// cell is d, so the piece goes back to the blank, "abc ", and the next one starts at 4.
INSTANTIATE_TEST_SUITE_P(
    Rule, WrapTable,
    ::testing::Values(
        // last - position == available: taken whole, input used up.
        WrapCase{"ExactFit", "abcde", 0, 5, false, "abcde", 1, 5, false},
        WrapCase{"ShorterRest", "ab", 0, 5, false, "ab", 1, 2, false},
        WrapCase{"ExactFitFromMiddle", "xx abcde", 3, 5, false, "abcde", 1, 8, false},
        // One over: break at the last blank, which stays at the end of the piece.
        WrapCase{"BlankKeptAtEnd", "abc defgh", 0, 5, false, "abc ", 0, 4, false},
        WrapCase{"NextPieceStartsAfterBlank", "abc defgh", 4, 5, false, "defgh", 1, 9, false},
        // The cell after the candidate is a break: the piece ends at the candidate.
        WrapCase{"BreakRightAfterCandidate", "abcde fg", 0, 5, false, "abcde", 0, 5, false},
        // The candidate itself is a break.
        WrapCase{"CandidateIsBreak", "abcd efgh", 0, 5, false, "abcd ", 0, 5, false},
        // 0xFA breaks like a blank.
        WrapCase{"DotBreaks", "abc" + kDot + "defgh", 0, 5, false, "abc" + kDot, 0, 4, false},
        WrapCase{"DotAfterCandidate", "abcde" + kDot + "fg", 0, 5, false, "abcde", 0, 5, false},
        // A word longer than the line.
        WrapCase{"LongWordSoft", "abcdefghij", 0, 5, false, "", 0, 0, false},
        WrapCase{"LongWordHard", "abcdefghij", 0, 5, true, "abcde", 0, 5, true},
        WrapCase{"LongWordAfterBlankSoft", "ab cdefghijk", 3, 5, false, "", 0, 3, false},
        // A break at the first cell of the piece does not count.
        WrapCase{"OnlyBreakIsFirstCellSoft", " abcdefgh", 0, 5, false, "", 0, 0, false},
        WrapCase{"OnlyBreakIsFirstCellHard", " abcdefgh", 0, 5, true, " abcd", 0, 5, true},
        // The no-break blank 0x0E does not break.
        WrapCase{"NoBreakBlankHolds", "ab\x0e" "cdefg", 0, 5, false, "", 0, 0, false},
        // Width one, and a rest that is already used up.
        WrapCase{"WidthOneHard", "abc", 0, 1, true, "a", 0, 1, true},
        WrapCase{"NothingLeft", "abc", 3, 5, false, "", 1, 3, false},
        // No usable width: nothing is read or written.
        WrapCase{"ZeroWidth", "abc", 0, 0, true, "", 0, 0, false}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(LineWrap, WrapsAParagraphIntoLinesWithoutLosingText)
{
    const std::string text = "The quick brown fox jumps over the lazy dog and keeps running far away";
    const auto cells = cellsOf(text);
    const int last = static_cast<int>(text.size()) - 1;
    std::string joined;
    int position = 0;
    int lines = 0;
    // The pieces are 16, 15, 16, 15 and 8 characters long, 70 in total. The third, "the lazy dog
    // and", fills the line exactly, so the blank behind it opens the fourth piece; dropping it
    // would lose text. The limit of 50 ends the loop if a call stops making progress.
    for (int done = 0; !done && lines < 50; ++lines) {
        char line[16];
        int lineEnd = 15;
        done = wrapCellsToLine(cells.data(), position, last, line, lineEnd, false, nullptr);
        ASSERT_GE(lineEnd, 0) << "an empty piece would loop forever here";
        ASSERT_LE(lineEnd, 15);
        joined.append(line, static_cast<std::size_t>(lineEnd + 1));
    }
    EXPECT_EQ(joined, text);
    EXPECT_EQ(lines, 5);
}

TEST(LineWrap, OverlongIsClearedOnEntry)
{
    const auto cells = cellsOf("abc def");
    char line[8];
    int position = 0;
    int lineEnd = 7;
    // Starts as true so that a call which cuts no word has to reset it; the seven characters fit
    // the eight available.
    bool overlong = true;
    EXPECT_EQ(wrapCellsToLine(cells.data(), position, 6, line, lineEnd, true, &overlong), 1);
    EXPECT_FALSE(overlong);
}

} // namespace
} // namespace tamrin
