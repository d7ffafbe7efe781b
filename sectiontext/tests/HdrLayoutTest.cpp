/*
 * Checks a header layout record, and the header texts that go with it, through direct calls
 * without a fixture. A layout is a grid of numbered cells that has to survive a byte round trip,
 * and it carries two 32-bit words with a compressed form of the type 1 and type 2 geometry. Tests
 * start from a default or helper-built layout, apply a change and compare cells or the whole
 * record; the latter also catches fields a call should have left alone.
 */
#include "sectiontext/headers/HdrLayout.h"
#include "sectiontext/headers/HdrTexts.h"
#include "sectiontext/tests/HexBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace tamrin {
namespace {

using testing::hexBytes;
using testing::toVector;

// Bounds are inclusive and count from 1. Both columns come first here, while an encoded item
// stores first column, first row, last column, last row.
struct Cell {
    int firstColumn, lastColumn, firstRow, lastRow;
};

void expectCells(const HdrLayout& layout, std::initializer_list<Cell> cells)
{
    // Item numbers start at 1. Cells beyond the given list are not looked at, and itemCount is not
    // checked here.
    int n = 1;
    for (const Cell& c : cells) {
        SCOPED_TRACE("cell " + std::to_string(n));
        const HdrLayoutItem& item = layout.item(n++);
        EXPECT_EQ(item.firstColumn, c.firstColumn);
        EXPECT_EQ(item.lastColumn, c.lastColumn);
        EXPECT_EQ(item.firstRow, c.firstRow);
        EXPECT_EQ(item.lastRow, c.lastRow);
    }
}

HdrLayout standardType1()
{
    HdrLayout layout = HdrLayout::makeDefault();
    layout.setLayoutType(1, false);
    return layout;
}

HdrLayout builtInType2()
{
    HdrLayout layout = HdrLayout::makeDefault();
    layout.clearItems();
    layout.setLayoutType(2, false);
    return layout;
}

TEST(HdrLayout, DefaultRecordEncodesByteForByte)
{
    // Eight header bytes, then 16 bytes for each of five cells. In the second cell, 1B 01 37 03
    // means columns 27 to 55 and rows 1 to 3.
    const auto expected = hexBytes(
        "06 00 00 00 03 48 05 01"
        "11 00 00 01 01 01 19 03  00 00 00 00 00 00 00 00"
        "12 00 01 01 1B 01 37 03  00 00 00 00 00 00 00 00"
        "13 00 01 01 39 01 48 01  00 00 00 00 00 00 00 00"
        "14 00 01 01 39 02 48 02  00 00 00 00 00 00 00 00"
        "15 00 01 01 39 03 48 03  00 00 00 00 00 00 00 00");
    auto bytes = toVector(encodeRecord(HdrLayout::makeDefault()));
    ASSERT_EQ(bytes.size(), HdrLayout::kSize);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_TRUE(std::all_of(bytes.begin() + static_cast<long>(expected.size()), bytes.end(),
                            [](std::uint8_t b) { return b == 0; }));
}

TEST(HdrLayout, DecodeKeepsEveryByte)
{
    std::array<std::uint8_t, HdrLayout::kSize> raw{};
    // The factor 7 is odd, so no value repeats within 256 bytes and a swapped or dropped byte
    // shows up.
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<std::uint8_t>(i * 7 + 3);
    const HdrLayout layout = decodeRecord<HdrLayout>(raw);
    EXPECT_EQ(encodeRecord(layout), raw);
    EXPECT_EQ(layout.packedType1, raw[152] | (raw[153] << 8) | (raw[154] << 16) | (std::uint32_t{raw[155]} << 24));
    EXPECT_EQ(decodeRecord<HdrLayout>(encodeRecord(standardType1())), standardType1());
}

TEST(HdrLayout, LayoutKindComparesWholeRecord)
{
    HdrLayout layout = HdrLayout::makeDefault();
    EXPECT_EQ(layout.layoutType, 0);
    EXPECT_EQ(layout.layoutKind(), 3);
    layout.setLayoutType(1, false);
    EXPECT_EQ(layout.layoutKind(), 1);
    layout.setLayoutType(1, true);
    EXPECT_EQ(layout.layoutKind(), 2);
    // No cell moves here, yet the kind turns from 2 into 3, the value the default layout also has.
    layout.packedType2 = 1;
    EXPECT_EQ(layout.layoutKind(), 3);
    EXPECT_EQ(builtInType2().layoutKind(), 0);
}

TEST(HdrLayout, ChangeLayoutType)
{
    HdrLayout layout = builtInType2();
    const HdrLayout before = layout;
    layout.changeLayoutType(2, 2);
    EXPECT_EQ(layout, before);
    layout.changeLayoutType(1, 2);
    EXPECT_EQ(layout.layoutType, 1);
    EXPECT_EQ(layout.itemCount, 5);
    // S ends at column 52 and the right-hand cells start at 54, three columns further left than
    // the 55 and 57 of standardType1.
    expectCells(layout, {{1, 25, 1, 3}, {27, 52, 1, 3}, {54, 72, 1, 1}, {54, 72, 2, 2}, {54, 72, 3, 3}});
}

TEST(HdrLayout, ResizeRows)
{
    struct Case {
        int rows, growRow;
        std::initializer_list<Cell> cells;
    };
    // One right-hand cell takes both added rows, and growRow lies inside that cell after it has
    // grown. With growRow 3 the middle cell covers rows 2 to 4 and the last one moves to row 5.
    const Case cases[] = {
        {5, 1, {{1, 25, 1, 5}, {27, 55, 1, 5}, {57, 72, 1, 3}, {57, 72, 4, 4}, {57, 72, 5, 5}}},
        {5, 5, {{1, 25, 1, 5}, {27, 55, 1, 5}, {57, 72, 1, 1}, {57, 72, 2, 2}, {57, 72, 3, 5}}},
        {5, 3, {{1, 25, 1, 5}, {27, 55, 1, 5}, {57, 72, 1, 1}, {57, 72, 2, 4}, {57, 72, 5, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("grow row " + std::to_string(c.growRow));
        HdrLayout layout = standardType1();
        layout.resizeRows(c.rows, c.growRow);
        EXPECT_EQ(layout.rows, c.rows);
        expectCells(layout, c.cells);
    }
    // Three is the current height, and ten is not applied; the complete record must stay equal in
    // both cases.
    for (int rows : {3, 10}) {
        HdrLayout layout = standardType1();
        layout.resizeRows(rows, 1);
        EXPECT_EQ(layout, standardType1());
    }
    HdrLayout type2 = builtInType2();
    type2.resizeRows(4, 1);
    HdrLayout expected = builtInType2();
    expected.rows = 4;
    EXPECT_EQ(type2, expected);
}

TEST(HdrLayout, PackAndUnpackBuiltInLayouts)
{
    HdrLayout type1 = standardType1();
    type1.packType1();
    // From the low bits up: three 6-bit widths stored as columns minus one (24, 28 and 15 for 25,
    // 29 and 16 columns), then three 3-bit heights stored as they are (1, 1, 1).
    EXPECT_EQ(type1.packedType1, 0xC124F718u);

    HdrLayout rebuilt = HdrLayout::makeDefault();
    rebuilt.rows = 7;
    rebuilt.width = 99;
    rebuilt.packedType1 = 0xC124F718u;
    EXPECT_TRUE(rebuilt.unpackType1(false));
    EXPECT_EQ(rebuilt.width, 72);
    EXPECT_EQ(rebuilt.rows, 3);
    expectCells(rebuilt, {{1, 25, 1, 3}, {27, 55, 1, 3}, {57, 72, 1, 1}, {57, 72, 2, 2}, {57, 72, 3, 3}});

    HdrLayout type2 = builtInType2();
    type2.packType2();
    // Here the low bits hold the columns minus one of S# (14), P (19), S (50) and Pg (6), in
    // fields of 4, 6, 7 and 4 bits, followed by three heights of 1.
    EXPECT_EQ(type2.packedType2, 0xC92CC93Eu);

    HdrLayout rebuilt2 = HdrLayout::makeDefault();
    rebuilt2.packedType2 = 0xC92CC93Eu;
    EXPECT_TRUE(rebuilt2.unpackType2());
    EXPECT_EQ(rebuilt2.width, 72);
    EXPECT_EQ(rebuilt2.rows, 3);
    // P, S, S#, Pg, Dt, P2
    expectCells(rebuilt2, {{1, 20, 2, 2}, {22, 72, 2, 2}, {58, 72, 1, 1}, {66, 72, 3, 3}, {1, 56, 1, 1}, {1, 64, 3, 3}});
}

TEST(HdrLayout, PackClampsEachValueToItsField)
{
    // A P cell 100 columns wide and an S# cell 9 rows high must not spill into
    // the S width or the Pg height.
    HdrLayout layout = standardType1();
    layout.item(1).lastColumn = 100;
    layout.item(3).lastRow = 9;
    layout.packType1();
    // 100 columns would be stored as 99, which six bits cannot hold, so the field stops at 63 and
    // the S field above it keeps its 28.
    EXPECT_EQ(layout.packedType1 & 0x3F, 63u);
    EXPECT_EQ((layout.packedType1 >> 6) & 0x3F, 28u);
    EXPECT_EQ((layout.packedType1 >> 18) & 0x7, 7u);
    EXPECT_EQ((layout.packedType1 >> 21) & 0x7, 1u);
    EXPECT_EQ((layout.packedType1 >> 27) & 0x7, 0u);

    HdrLayout type2 = builtInType2();
    type2.item(2).firstColumn = 1;
    type2.item(2).lastColumn = 160; // S: 160 columns, field holds 128
    type2.item(6).lastRow = 12;      // P2: 10 rows, field holds 7
    type2.packType2();
    EXPECT_EQ((type2.packedType2 >> 10) & 0x7F, 127u);
    EXPECT_EQ((type2.packedType2 >> 17) & 0xF, 6u);
    EXPECT_EQ((type2.packedType2 >> 27) & 0x7, 7u);
    EXPECT_EQ(type2.packedType2 >> 30, 3u);
}

TEST(HdrLayout, UnpackRejectsWordsThatDoNotDescribeALayout)
{
    struct Case {
        const char* what;
        std::uint32_t word;
        bool type2;
    };
    // The second word asks for 64 + 1 + 64 + 1 + 64 = 194 columns where 160 exist, the third for
    // 21 rows where 10 exist. The last one clears the low 17 bits, leaving S#, P and S one column
    // each.
    const Case cases[] = {
        {"zero heights", 0xC000F718u, false},
        {"wider than the grid", 0x0027FFFFu | (1u << 18) | (1u << 21) | (1u << 24), false},
        {"taller than the grid", 0x0024F718u | (7u << 18) | (7u << 21) | (7u << 24), false},
        {"type 2 zero heights", 0xC000C93Eu, true},
        {"type 2 date overlapping", 0xC92CC93Eu & ~0x1FFFFu, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HdrLayout layout = HdrLayout::makeDefault();
        // Values unlike the built-in 3 and 72 show that a refused word leaves rows and width
        // alone, although the cells become the built-in ones.
        layout.rows = 4;
        layout.width = 80;
        bool ok;
        if (c.type2) {
            layout.packedType2 = c.word;
            ok = layout.unpackType2();
        } else {
            layout.packedType1 = c.word;
            ok = layout.unpackType1(false);
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(layout.rows, 4);
        EXPECT_EQ(layout.width, 80);
        HdrLayout builtIn = HdrLayout::makeDefault();
        builtIn.clearItems();
        builtIn.setLayoutType(c.type2 ? 2 : 1, false);
        EXPECT_EQ(layout.items, builtIn.items);
    }
}

TEST(HdrLayout, ItemGaps)
{
    HdrLayout layout = standardType1();
    EXPECT_TRUE(layout.checkItemGap(3, false));
    // S ends at 55, so a start at 58 leaves two blank columns where the item records one. Passing
    // true accepts that, and fixItemGap stores the 2.
    layout.item(3).moveToColumn(58);
    EXPECT_FALSE(layout.checkItemGap(3, false));
    EXPECT_TRUE(layout.checkItemGap(3, true));
    EXPECT_TRUE(layout.fixItemGap(3));
    EXPECT_EQ(layout.item(3).gap, 2);
    EXPECT_TRUE(layout.checkItemGap(3, false));
    EXPECT_TRUE(layout.checkItemGap(1, false));
}

TEST(HdrLayout, RecountRows)
{
    HdrLayout layout = standardType1();
    EXPECT_EQ(layout.recountRows(), 0);
    layout.rows = 5;
    EXPECT_EQ(layout.recountRows(), 1);
    EXPECT_EQ(layout.rows, 3);
    layout.item(1).lastRow = 4; // P and S disagree: nothing changes
    layout.rows = 9;
    EXPECT_EQ(layout.recountRows(), 0);
    EXPECT_EQ(layout.rows, 9);

    HdrLayout type2 = builtInType2();
    type2.rows = 1;
    EXPECT_EQ(type2.recountRows(), 1);
    EXPECT_EQ(type2.rows, 3);
}

TEST(HdrLayout, ClampToGrid)
{
    HdrLayout layout = standardType1();
    EXPECT_FALSE(layout.clampToGrid());
    layout.rows = 200;
    layout.width = 255;
    layout.itemCount = 255;
    // Cell 8 is not among the five that type 1 uses, but its bounds are clamped like the others.
    layout.item(8).lastColumn = 250;
    layout.item(2).lastRow = 30;
    EXPECT_TRUE(layout.clampToGrid());
    EXPECT_EQ(layout.rows, 10);
    EXPECT_EQ(layout.width, 160);
    EXPECT_EQ(layout.itemCount, 8);
    EXPECT_EQ(layout.item(8).lastColumn, 160);
    EXPECT_EQ(layout.item(2).lastRow, 10);
}

TEST(HdrTexts, SettersCutAtTheFieldAndMarkWhatWasSet)
{
    HdrTexts texts;
    texts.setSectionNumber(std::string(40, '7'));
    EXPECT_EQ(std::string(texts.sectionNumber.data()), std::string(28, '7'));
    EXPECT_EQ(texts.setBits, HdrTexts::SectionNumberSet);
    texts.language = 1;
    texts.setSectionTitle("Titre");
    EXPECT_STREQ(texts.sectionTitleFrench.data(), "Titre");
    EXPECT_STREQ(texts.sectionTitleEnglish.data(), "");
    texts.words[0] = 9;
    texts.clear();
    EXPECT_EQ(texts.setBits, 0);
    EXPECT_EQ(texts.language, 1);
    // Clearing does not zero everything: the language stays, and the third word goes back to 1.
    EXPECT_EQ(texts.words, (std::array<std::int32_t, 5>{0, 0, 1, 0, 0}));
    EXPECT_STREQ(texts.sectionTitleFrench.data(), "");
}

} // namespace
} // namespace tamrin
