/*
 * Checks how fitColumnWidths turns declared column widths into character columns on a line of 72.
 * Each test builds records with columnsOf, sets a TablePlacement where the starting offsets
 * matter, and passes both in with the widths the entries need. The call rewrites the records and
 * the placement in place and returns the total width, the space between columns and whether the
 * table fits. Logged catches the log lines, which tell which strategy was taken when the numbers
 * alone would not.
 */
#include "master/layout/ColumnFit.h"
#include "master/layout/ParserLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamrin {
namespace {

// Column numbers start at 1, and all records share one unit, so a test exercises a single kind of
// width at a time.
std::vector<ColumnRecord> columnsOf(std::vector<int> widths, int unit)
{
    std::vector<ColumnRecord> cols;
    for (std::size_t k = 0; k < widths.size(); ++k) {
        ColumnRecord c;
        c.colnum = static_cast<int>(k + 1);
        c.colwidth = widths[k];
        c.unit = unit;
        cols.push_back(c);
    }
    return cols;
}

struct Logged {
    ParserLog log;
    std::vector<std::string> lines;
    Logged()
    {
        // The sink keeps a pointer to this object, so a Logged has to stay where it was built for
        // as long as its log is used. Lines are copied into strings because a view need not
        // outlive the call.
        log.setSink([this](std::string_view l) { lines.emplace_back(l); });
    }
    bool has(std::string_view part) const
    {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST(ColumnFit, PointWidthsAreDividedByTwelve)
{
    Logged lg;
    auto cols = columnsOf({120, 240}, ColumnRecord::Points);
    TablePlacement p;
    p.firstTextOffset = 4;
    p.nextTextOffset = 4;
    const auto r = fitColumnWidths(cols, {5, 5}, 2, p, "1.1", lg.log);
    EXPECT_EQ(cols[0].colwidth, 10);
    EXPECT_EQ(cols[1].colwidth, 20);
    // 10 + 20 and one gap of two.
    EXPECT_EQ(r.width, 32);
    EXPECT_TRUE(r.fits);
    // Narrower than the 68 columns available: centred by half the spare 36.
    EXPECT_EQ(p.firstTextOffset, 4 + 18);
    EXPECT_EQ(p.nextTextOffset, 4 + 18);
    EXPECT_TRUE(lg.has("Table number 1.1: cols=2 width=32"));
}

TEST(ColumnFit, ProportionalWidthsTooWideTakeTheNaturalWidthsWhenThoseFit)
{
    Logged lg;
    auto cols = columnsOf({30, 30, 30}, ColumnRecord::Proportional);
    TablePlacement p;
    const auto r = fitColumnWidths(cols, {20, 15, 25}, 3, p, "2.3", lg.log);
    // As columns the declared widths would take 3 x 30 + 4 = 94, over 72. The entries need only 64
    // with their two gaps, so their widths replace the declared ones.
    EXPECT_EQ(r.width, 20 + 15 + 25 + 4);
    EXPECT_EQ(cols[0].colwidth, 20);
    EXPECT_EQ(cols[2].colwidth, 25);
    EXPECT_EQ(cols[1].unit, ColumnRecord::Proportional);
    EXPECT_TRUE(lg.has("by summing actual widths"));
}

// Here neither set fits: 94 declared, 3 x 40 + 4 = 124 natural. The checks are bounds rather than
// exact widths, apart from equal entries having to end equally wide.
TEST(ColumnFit, WideNaturalWidthsAreReducedProportionally)
{
    Logged lg;
    auto cols = columnsOf({30, 30, 30}, ColumnRecord::Proportional);
    TablePlacement p;
    const auto r = fitColumnWidths(cols, {40, 40, 40}, 3, p, "", lg.log);
    EXPECT_TRUE(r.fits);
    EXPECT_LE(r.width, 72);
    EXPECT_EQ(cols[0].colwidth, cols[1].colwidth);
    EXPECT_GE(cols[0].colwidth, 8);
    EXPECT_TRUE(lg.has("by reducing actual widths"));
}

TEST(ColumnFit, ManyNarrowColumnsAreFlattenedOrShaved)
{
    Logged lg;
    // 20 columns of 9: reductions keep 8 at space 1 (179), flattening to 5
    // gives 119, shaving to 2 gives 59.
    std::vector<int> natural(20, 9);
    auto cols = columnsOf(std::vector<int>(20, 50), ColumnRecord::Proportional);
    TablePlacement p;
    const auto r = fitColumnWidths(cols, natural, 20, p, "", lg.log);
    EXPECT_TRUE(r.fits);
    EXPECT_EQ(r.space, 1);
    EXPECT_LE(r.width, 72);
    EXPECT_TRUE(lg.has("to 2 disproportionately"));
}

// Even one character a column with single spaces would take 40 + 39 = 79, so no reduction can
// succeed and the width returned stays above 72.
TEST(ColumnFit, ATableThatFitsNoStrategyIsReportedAsTooWide)
{
    Logged lg;
    std::vector<int> natural(40, 12);
    auto cols = columnsOf(std::vector<int>(40, 50), ColumnRecord::Proportional);
    TablePlacement p;
    const auto r = fitColumnWidths(cols, natural, 40, p, "", lg.log);
    EXPECT_FALSE(r.fits);
    EXPECT_GT(r.width, 72);
}

TEST(ColumnFit, NoDeclaredWidthsGiveEqualColumns)
{
    Logged lg;
    auto cols = columnsOf({0, 0, 0}, ColumnRecord::NoUnit);
    TablePlacement p;
    p.firstTextOffset = 30; // cut to 26 with more than two columns
    const auto r = fitColumnWidths(cols, {3, 3, 3}, 3, p, "", lg.log);
    EXPECT_EQ(p.firstTextOffset, 26);
    // available 72 - 26 = 46: e = 48 / 3 = 16; width 3 x 16 - 2.
    EXPECT_EQ(r.width, 46);
    // The entries' width of 3 plays no part: 14 is the share of 16 less the gap of two.
    for (const auto& c : cols) EXPECT_EQ(c.colwidth, 14);
    EXPECT_TRUE(lg.has("equal widths: full_colwidth=16 colwidth=14"));
}

TEST(ColumnFit, FullWidthEqualColumnsUseTheWholeLine)
{
    Logged lg;
    auto cols = columnsOf({0, 0}, ColumnRecord::NoUnit);
    TablePlacement p;
    p.fullWidth = true;
    p.firstTextOffset = 10;
    const auto r = fitColumnWidths(cols, {3, 3}, 2, p, "", lg.log);
    // (72 + 2) / 2 = 37 with the gap counted in, so two columns of 35 and one gap fill all 72.
    EXPECT_EQ(r.width, 2 * 37 - 2);
    // The whole line leaves no room for the text offset: the table moves to the margin.
    EXPECT_EQ(p.firstTextOffset, 0);
    EXPECT_EQ(p.nextTextOffset, 0);
}

TEST(ColumnFit, ProportionalWidthsAreSharesOfTheTablesRoom)
{
    struct Case {
        const char* name;
        std::vector<int> shares;
        bool fullWidth;
        int leftIndent;
        // Its size is also passed as the count of filled positions.
        std::vector<int> natural;
        std::vector<int> expected;
        int width;
        int offset; // the first-line text offset afterwards (26 before)
    };
    // In the second row 68 columns are shared by three: 22 each, and the two left over go to the
    // first columns on a tie. In the third, the indent leaves 62, less a gap makes 60, halved
    // because the 0 counts as 1. In the fourth, 1 of 1001 shares of 70 rounds to nothing, so the
    // column is raised to 1 and the other gets 69.
    const Case cases[] = {
        // 66 columns between three spaces: 6.6, 19.8, 26.4, 13.2; the two
        // largest remainders take the two columns left over.
        {"full width", {1, 3, 4, 2}, true, 0, {4, 4, 4, 4}, {7, 20, 26, 13}, 72, 0},
        {"too wide as columns, fine as shares", {30, 30, 30}, true, 0, {4, 4, 4}, {23, 23, 22}, 72, 0},
        {"a column without a width is one share", {1, 0}, true, 10, {4, 4}, {30, 30}, 62, 0},
        {"every column keeps a character", {1000, 1}, true, 0, {4, 4}, {69, 1}, 72, 0},
        // Not full width: the text column's 46 columns, as the shares as
        // columns (16) leave the entries (62) no room.
        {"shares narrower than the entries", {1, 3, 4, 2}, false, 0, {3, 13, 28, 12}, {4, 12, 16, 8}, 46, 26},
        {"shares that hold the entries stay columns", {20, 30}, false, 0, {8, 12}, {20, 30}, 52, 20}, // 6 too wide: moves left
    };
    for (const Case& c : cases) {
        Logged lg;
        auto cols = columnsOf(c.shares, ColumnRecord::Proportional);
        TablePlacement p;
        p.fullWidth = c.fullWidth;
        p.leftIndent = c.leftIndent;
        // Starting at 26 leaves 72 - 26 = 46 columns when the table is not full width.
        p.firstTextOffset = p.nextTextOffset = 26;
        const auto r = fitColumnWidths(cols, c.natural, static_cast<int>(c.natural.size()), p, "", lg.log);
        std::vector<int> got;
        for (const auto& col : cols) got.push_back(col.colwidth);
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_TRUE(r.fits) << c.name;
        EXPECT_EQ(r.width, c.width) << c.name;
        EXPECT_EQ(p.firstTextOffset, c.offset) << c.name;
    }
}

TEST(ColumnFit, TooWideWithoutARowOfEntriesDoesNotFit)
{
    // Nothing tells what the columns need: reported as too wide rather than
    // a table of negative width.
    Logged lg;
    // 1000 / 12 gives 83, too wide for the line, which forces the search for another width with no
    // entries to go by.
    auto cols = columnsOf({1000}, ColumnRecord::Points);
    TablePlacement p;
    const auto r = fitColumnWidths(cols, {}, 0, p, "", lg.log);
    EXPECT_FALSE(r.fits);
}

TEST(ColumnFit, ATableWiderThanTheRoomMovesLeft)
{
    Logged lg;
    auto cols = columnsOf({400, 400}, ColumnRecord::Points); // 33 + 33 + 2 = 68
    TablePlacement p;
    p.firstTextOffset = 10;
    p.nextTextOffset = 12;
    const auto r = fitColumnWidths(cols, {1, 1}, 2, p, "", lg.log);
    EXPECT_EQ(r.width, 68);
    EXPECT_EQ(p.firstTextOffset, 4); // 62 available, 6 too wide
    // The later lines take the first line's new offset; moving 12 left by the same 6 would have
    // given 6.
    EXPECT_EQ(p.nextTextOffset, 4);
}

TEST(ColumnFit, DegenerateGroupsDoNotFail)
{
    Logged lg;
    std::vector<ColumnRecord> none;
    TablePlacement p;
    EXPECT_EQ(fitColumnWidths(none, {}, 0, p, "", lg.log).width, 0);
    // More filled positions claimed than columns or widths exist.
    auto cols = columnsOf({30, 30}, ColumnRecord::Proportional);
    // 100 + 30 + 2 is too wide, so the entries' widths are consulted, with one width given for two
    // columns and a count of 50. The count must not be trusted as an index limit.
    cols[0].colwidth = 100;
    const auto r = fitColumnWidths(cols, {10}, 50, p, "", lg.log);
    EXPECT_TRUE(r.fits);
}

} // namespace
} // namespace tamrin
