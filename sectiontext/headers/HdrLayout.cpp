/*
 * Keeps the page header as a grid of cells with inclusive columns and rows counted from 1. A
 * built-in table gives each layout type its cells, and the other methods resize, check, store or
 * pack them. Cells are found by their place in the table, so table order, neighbour lists and
 * place enums must agree. The packed words hold widths, heights and a rule style but no positions:
 * unpacking starts from the built-in cells, works out new bounds beside them and stores these only
 * if all fit.
 */
#include "sectiontext/headers/HdrLayout.h"

#include <algorithm>

namespace tamrin {

namespace {

// gap is the number of blank columns between a cell and its left neighbour: project title up to
// column 25, gap 1, section title from 27.
struct BuiltInCell {
    HdrItemKind kind;
    std::uint8_t firstColumn, lastColumn, firstRow, lastRow, gap, justification;
};

constexpr auto L = HdrLayoutItem::kLeft;
constexpr auto R = HdrLayoutItem::kRight;

constexpr BuiltInCell kType1[5] = {
    {HdrItemKind::ProjectTitle, 1, 25, 1, 3, 0, L},
    {HdrItemKind::SectionTitle, 27, 55, 1, 3, 1, L},
    {HdrItemKind::SectionNumber, 57, 72, 1, 1, 1, L},
    {HdrItemKind::Page, 57, 72, 2, 2, 1, L},
    {HdrItemKind::Date, 57, 72, 3, 3, 1, L},
};

constexpr BuiltInCell kType1Alternative[5] = {
    {HdrItemKind::ProjectTitle, 1, 25, 1, 3, 0, L},
    {HdrItemKind::SectionTitle, 27, 52, 1, 3, 1, L},
    {HdrItemKind::SectionNumber, 54, 72, 1, 1, 1, L},
    {HdrItemKind::Page, 54, 72, 2, 2, 1, L},
    {HdrItemKind::Date, 54, 72, 3, 3, 1, L},
};

// Table order is not reading order: row 1 is date and section number, row 2 project and section
// title, row 3 second project and page.
constexpr BuiltInCell kType2[6] = {
    {HdrItemKind::ProjectTitle, 1, 20, 2, 2, 0, L},
    {HdrItemKind::SectionTitle, 22, 72, 2, 2, 1, R},
    {HdrItemKind::SectionNumber, 51, 72, 1, 1, 1, R},
    {HdrItemKind::Page, 66, 72, 3, 3, 1, R},
    {HdrItemKind::Date, 1, 49, 1, 1, 0, L},
    {HdrItemKind::SecondProject, 1, 64, 3, 3, 0, L},
};

// Left neighbour of each cell (0 = the cell starts a row).
constexpr int kNeighboursType1[6] = {0, 1, 2, 2, 2, 0};
// The section number (3) has the date (5) to its left, and the page (4) has the second project
// (6).
constexpr int kNeighboursType2[6] = {0, 1, 5, 6, 0, 0};

// Cell positions of the items in the built-in layouts.
enum Cell1 { P1 = 1, S1, SN1, PG1, DT1 };
enum Cell2 { P2c = 1, S2, SN2, PG2, DT2, PP2 };

// Clamps while the value is still signed, so -1 becomes 0 and not a huge unsigned number.
std::uint32_t field(int value, int lowest, int highest)
{
    return static_cast<std::uint32_t>(std::clamp(value, lowest, highest));
}

std::uint8_t toByte(int v) { return static_cast<std::uint8_t>(v); }

constexpr std::size_t kFixedBytes = 8;
constexpr std::size_t kReservedBytes = 16;
static_assert(kFixedBytes + HdrLayout::kCells * HdrLayoutItem::kSize + kReservedBytes + 4 + 4 == HdrLayout::kSize);
static_assert(8 + 4 + 4 == HdrLayoutItem::kSize);

} // namespace

int HdrLayoutItem::moveToRow(int row)
{
    // Taken before firstRow changes, because lastRow moves by the same distance to keep the
    // height: rows 2 to 3 moved to 3 become 3 to 4, and 1 is returned.
    const int shift = row - firstRow;
    firstRow = toByte(row);
    lastRow = toByte(lastRow + shift);
    return shift;
}

int HdrLayoutItem::moveToColumn(int column)
{
    const int shift = column - firstColumn;
    firstColumn = toByte(column);
    lastColumn = toByte(lastColumn + shift);
    return shift;
}

void HdrLayoutItem::read(ByteReader& in)
{
    // The stored order pairs column and row of each corner, unlike BuiltInCell, and has to match
    // write.
    kind = static_cast<HdrItemKind>(in.u8());
    reserved1 = in.u8();
    gap = in.u8();
    justification = in.u8();
    firstColumn = in.u8();
    firstRow = in.u8();
    lastColumn = in.u8();
    lastRow = in.u8();
    reserved8 = in.u32();
    reserved12 = in.u32();
}

void HdrLayoutItem::write(ByteWriter& out) const
{
    out.u8(static_cast<std::uint8_t>(kind));
    out.u8(reserved1);
    out.u8(gap);
    out.u8(justification);
    out.u8(firstColumn);
    out.u8(firstRow);
    out.u8(lastColumn);
    out.u8(lastRow);
    out.u32(reserved8);
    out.u32(reserved12);
}

HdrLayout HdrLayout::makeDefault()
{
    HdrLayout layout;
    layout.init();
    return layout;
}

void HdrLayout::init()
{
    lineStyle = 6;
    layoutType = 0;
    reserved2 = reserved3 = 0;
    rows = 3;
    width = 72;
    itemCount = 5;
    flag = 1;
    packedType1 = packedType2 = 0;
    clearItems();
    setLayoutType(0, false);
    reserved136.fill(0);
}

// Any type but 2 gets a five-cell table, and alternative counts only there. rows, width and cells
// beyond the table stay as they were, which is why init and the unpack methods clear the items
// first.
void HdrLayout::setLayoutType(int type, bool alternative)
{
    layoutType = toByte(type);
    std::span<const BuiltInCell> table;
    if (type == 2)
        table = kType2;
    else
        table = alternative ? std::span<const BuiltInCell>(kType1Alternative) : std::span<const BuiltInCell>(kType1);
    itemCount = toByte(static_cast<int>(table.size()));
    for (std::size_t i = 0; i < table.size(); ++i) {
        HdrLayoutItem& cell = items[i];
        cell.kind = table[i].kind;
        cell.gap = table[i].gap;
        cell.justification = table[i].justification;
        cell.firstColumn = table[i].firstColumn;
        cell.lastColumn = table[i].lastColumn;
        cell.firstRow = table[i].firstRow;
        cell.lastRow = table[i].lastRow;
    }
}

void HdrLayout::changeLayoutType(int type, int kind)
{
    // An unchanged type keeps its cells, even if they differ from the built-in ones. Kind 2 means
    // the same here as in layoutKind.
    if (type == layoutType)
        return;
    layoutType = toByte(type);
    setLayoutType(type, type == 1 && kind == 2);
}

void HdrLayout::resizeRows(int newRows, int growRow)
{
    if (newRows <= rows || newRows > 9)
        return;
    if (layoutType != 2) {
        const int extra = newRows - rows;
        item(P1).lastRow = toByte(item(P1).firstRow + newRows - 1);
        item(S1).lastRow = toByte(item(S1).firstRow + newRows - 1);
        auto moveDown = [extra](HdrLayoutItem& cell) { cell.moveToRow(cell.firstRow + extra); };
        // One of the three stacked right-hand cells takes the extra rows and those below it move
        // down. From 3 to 5 rows, growRow 1 gives number 1-3, page 4, date 5; growRow 3 gives page
        // 2-4, date 5; growRow 5 gives date 3-5.
        if (growRow == 1 || growRow == 2) {
            item(SN1).lastRow = toByte(item(SN1).lastRow + extra);
            moveDown(item(PG1));
            moveDown(item(DT1));
        } else if (growRow == newRows) {
            item(DT1).lastRow = toByte(item(DT1).lastRow + extra);
        } else {
            item(PG1).lastRow = toByte(item(PG1).lastRow + extra);
            moveDown(item(DT1));
        }
    }
    rows = toByte(newRows);
}

void HdrLayout::clearItems() { items.fill(HdrLayoutItem{}); }

int HdrLayout::leftNeighbour(int n) const
{
    if (n < 1 || n > 6)
        return 0;
    return (layoutType <= 1 ? kNeighboursType1 : kNeighboursType2)[n - 1];
}

bool HdrLayout::checkItemGap(int n, bool lenient) const
{
    const int neighbour = leftNeighbour(n);
    if (neighbour == 0)
        return true;
    // The column where the neighbour has to end: first column 27 with gap 1 gives 25. lenient also
    // accepts an earlier end, which is a wider space, but not an overlap.
    const int expected = item(n).firstColumn - item(n).gap - 1;
    const int last = item(neighbour).lastColumn;
    return last == expected || (lenient && last < expected);
}

bool HdrLayout::fixItemGap(int n)
{
    const int neighbour = leftNeighbour(n);
    item(n).gap = neighbour == 0 ? 0 : toByte(item(n).firstColumn - item(neighbour).lastColumn - 1);
    return true;
}

int HdrLayout::lineSpan() const
{
    // Type 2 stacks three rows of cells, from the date (5) at the top to the second project (6) at
    // the bottom; otherwise the project title spans the full height.
    if (layoutType == 2)
        return item(6).lastRow - item(5).firstRow + 1;
    return item(1).lastRow - item(1).firstRow + 1;
}

int HdrLayout::layoutKind() const
{
    if (layoutType == 2)
        return 0;
    // Kinds 1 and 2 are the two unchanged five-cell layouts, 3 is anything else. One reference
    // serves both tests, as setLayoutType overwrites the same five cells.
    HdrLayout reference = makeDefault();
    reference.setLayoutType(1, false);
    if (*this == reference)
        return 1;
    reference.setLayoutType(1, true);
    if (*this == reference)
        return 2;
    return 3;
}

// Bit 2 of lineStyle becomes bit 0 and bit 1 stays in place: the default 6 gives 3, and 4 gives 1.
int HdrLayout::ruleStyle() const { return ((lineStyle >> 2) & 1) | (((lineStyle >> 1) & 1) << 1); }

// The packed fields are narrow, so every value is clamped to its field: an
// unclamped width or height would spill into the neighbouring field.
void HdrLayout::packType1()
{
    // Widths are stored less one, heights as they are: the built-in widths 25, 29 and 16 become
    // 24, 28 and 15. Gaps are not stored; unpackType1 takes them from the built-in cells.
    std::uint32_t w = field(itemWidth(P1) - 1, 0, 63);
    w |= field(itemWidth(S1) - 1, 0, 63) << 6;
    w |= field(itemWidth(SN1) - 1, 0, 63) << 12;
    w |= field(itemHeight(SN1), 0, 7) << 18;
    w |= field(itemHeight(PG1), 0, 7) << 21;
    w |= field(itemHeight(DT1), 0, 7) << 24;
    w |= static_cast<std::uint32_t>(ruleStyle()) << 30;
    packedType1 = w;
}

void HdrLayout::packType2()
{
    // Number and page widths over 15 count as 15: the built-in number cell of 22 columns is stored
    // as 14 and unpacks to 15, with the date cell taking up the difference.
    std::uint32_t w = field(std::min<int>(itemWidth(SN2), 15) - 1, 0, 15);
    w |= field(std::min<int>(itemWidth(P2c), 63) - 1, 0, 63) << 4;
    w |= field(itemWidth(S2) - 1, 0, 127) << 10;
    w |= field(std::min<int>(itemWidth(PG2), 15) - 1, 0, 15) << 17;
    w |= field(itemHeight(DT2), 0, 7) << 21;
    w |= field(itemHeight(P2c), 0, 7) << 24;
    w |= field(itemHeight(PP2), 0, 7) << 27;
    w |= static_cast<std::uint32_t>(ruleStyle()) << 30;
    packedType2 = w;
}

namespace {

// Cell bounds worked out in int before they are stored, so a stored word
// that does not describe a layout is caught instead of wrapping in a byte.
struct Bounds {
    int firstColumn, lastColumn, firstRow, lastRow;
};

Bounds boundsOf(const HdrLayoutItem& cell)
{
    return {cell.firstColumn, cell.lastColumn, cell.firstRow, cell.lastRow};
}

void moveColumns(Bounds& b, int first, int width)
{
    b.firstColumn = first;
    b.lastColumn = first + width - 1;
}

void spanRows(Bounds& b, int first, int height)
{
    b.firstRow = first;
    // A height of 0 puts lastRow before firstRow, which fits rejects.
    b.lastRow = first + height - 1;
}

bool fits(const Bounds& b, int width, int rows)
{
    return b.firstColumn >= 1 && b.firstColumn <= b.lastColumn && b.lastColumn <= width && b.firstRow >= 1 &&
           b.firstRow <= b.lastRow && b.lastRow <= rows;
}

template <std::size_t N>
bool applyIfValid(HdrLayout& layout, const std::array<Bounds, N>& cells, int width, int rows)
{
    if (width < 1 || width > HdrLayout::kMaxWidth || rows < 1 || rows > HdrLayout::kMaxRows)
        return false;
    // All cells are checked before the first is changed, so a rejected word leaves the layout as
    // it was.
    for (const Bounds& b : cells)
        if (!fits(b, width, rows))
            return false;
    for (std::size_t i = 0; i < N; ++i) {
        HdrLayoutItem& cell = layout.items[i];
        cell.firstColumn = toByte(cells[i].firstColumn);
        cell.lastColumn = toByte(cells[i].lastColumn);
        cell.firstRow = toByte(cells[i].firstRow);
        cell.lastRow = toByte(cells[i].lastRow);
    }
    layout.width = toByte(width);
    layout.rows = toByte(rows);
    return true;
}

int bits(std::uint32_t word, int lowest, int count) { return static_cast<int>((word >> lowest) & ((1u << count) - 1)); }

} // namespace

// A word that unpacks to cells outside the header (or outside the grid the
// header engine renders) leaves the built-in cells in place instead.
bool HdrLayout::unpackType1(bool alternative)
{
    clearItems();
    setLayoutType(1, alternative);
    const std::uint32_t w = packedType1;
    if (w == 0)
        return false;
    std::array<Bounds, 5> c{};
    for (int i = 0; i < 5; ++i)
        c[static_cast<std::size_t>(i)] = boundsOf(items[static_cast<std::size_t>(i)]);
    Bounds& p = c[0];
    Bounds& s = c[1];
    // Columns follow from left to right. With 24, 28 and 15 stored, the project ends at 1 + 24 =
    // 25, the title runs from 25 + 1 + 1 = 27 to 55, and the other three from 57 to 72.
    p.lastColumn = p.firstColumn + bits(w, 0, 6);
    moveColumns(s, p.lastColumn + item(S1).gap + 1, bits(w, 6, 6) + 1);
    for (int i = 2; i < 5; ++i)
        moveColumns(c[static_cast<std::size_t>(i)], s.lastColumn + items[static_cast<std::size_t>(i)].gap + 1,
                    bits(w, 12, 6) + 1);
    const int newWidth = c[2].lastColumn;
    // Each stacked cell starts below the one before; the bottom of the last gives the row count
    // that the two tall cells then span.
    spanRows(c[2], c[2].firstRow, bits(w, 18, 3));
    spanRows(c[3], c[2].lastRow + 1, bits(w, 21, 3));
    spanRows(c[4], c[3].lastRow + 1, bits(w, 24, 3));
    const int newRows = c[4].lastRow;
    spanRows(p, p.firstRow, newRows);
    spanRows(s, s.firstRow, newRows);
    return applyIfValid(*this, c, newWidth, newRows);
}

bool HdrLayout::unpackType2()
{
    clearItems();
    setLayoutType(2, false);
    const std::uint32_t w = packedType2;
    if (w == 0)
        return false;
    std::array<Bounds, 6> c{};
    for (int i = 0; i < 6; ++i)
        c[static_cast<std::size_t>(i)] = boundsOf(items[static_cast<std::size_t>(i)]);
    Bounds& p = c[P2c - 1];
    Bounds& s = c[S2 - 1];
    Bounds& sn = c[SN2 - 1];
    Bounds& pg = c[PG2 - 1];
    Bounds& dt = c[DT2 - 1];
    Bounds& p2 = c[PP2 - 1];
    p.lastColumn = p.firstColumn + bits(w, 4, 6);
    moveColumns(s, p.lastColumn + item(S2).gap + 1, bits(w, 10, 7) + 1);
    // The middle row fixes the header width. The right-hand cells of the other rows end there, and
    // date and second project take what is left: a number cell 15 wide in 72 columns starts at 58,
    // so the date ends at 56.
    const int newWidth = s.lastColumn;
    moveColumns(sn, newWidth - bits(w, 0, 4), bits(w, 0, 4) + 1);
    dt.lastColumn = dt.firstColumn - item(DT2).gap + sn.firstColumn - item(SN2).gap - 2;
    const int pageWidth = bits(w, 17, 4) + 1;
    p2.lastColumn = p2.firstColumn + newWidth - (pageWidth - 1) - item(PG2).gap - 2;
    moveColumns(pg, p2.lastColumn + item(PG2).gap + 1, pageWidth);
    spanRows(dt, dt.firstRow, bits(w, 21, 3));
    spanRows(sn, sn.firstRow, bits(w, 21, 3));
    spanRows(p, dt.lastRow + 1, bits(w, 24, 3));
    spanRows(s, dt.lastRow + 1, bits(w, 24, 3));
    spanRows(p2, p.lastRow + 1, bits(w, 27, 3));
    spanRows(pg, p.lastRow + 1, bits(w, 27, 3));
    return applyIfValid(*this, c, newWidth, pg.lastRow);
}

int HdrLayout::recountRows()
{
    int newRows = 0;
    // Heights that disagree leave rows alone. The result 1 means rows was changed; 0 covers both
    // disagreement and no change.
    if (layoutType == 2) {
        if (itemHeight(DT2) != itemHeight(SN2) || itemHeight(P2c) != itemHeight(S2) ||
            itemHeight(PP2) != itemHeight(PG2))
            return 0;
        newRows = itemHeight(DT2) + itemHeight(P2c) + itemHeight(PP2);
    } else {
        if (itemHeight(P1) != itemHeight(S1) ||
            itemHeight(P1) != itemHeight(SN1) + itemHeight(PG1) + itemHeight(DT1))
            return 0;
        newRows = itemHeight(P1);
    }
    if (newRows == rows)
        return 0;
    rows = toByte(newRows);
    return 1;
}

bool HdrLayout::cellsInsideGrid() const
{
    // Only upper limits are tested, over all cells, used or not, so a cell of zeros passes.
    for (const HdrLayoutItem& cell : items)
        if (cell.firstColumn > kMaxWidth || cell.lastColumn > kMaxWidth || cell.firstRow > kMaxRows ||
            cell.lastRow > kMaxRows)
            return false;
    return rows <= kMaxRows && width <= kMaxWidth && itemCount <= kCells;
}

bool HdrLayout::clampToGrid()
{
    if (cellsInsideGrid())
        return false;
    auto clampTo = [](std::uint8_t& v, int limit) { v = toByte(std::min<int>(v, limit)); };
    // Each edge is clamped by itself, so a cell wholly past a limit ends as a single column or row
    // at the edge.
    for (HdrLayoutItem& cell : items) {
        clampTo(cell.firstColumn, kMaxWidth);
        clampTo(cell.lastColumn, kMaxWidth);
        clampTo(cell.firstRow, kMaxRows);
        clampTo(cell.lastRow, kMaxRows);
    }
    clampTo(rows, kMaxRows);
    clampTo(width, kMaxWidth);
    clampTo(itemCount, static_cast<int>(kCells));
    return true;
}

void HdrLayout::read(ByteReader& in)
{
    // The field order is the stored format and has to match write, field by field.
    lineStyle = in.u8();
    layoutType = in.u8();
    reserved2 = in.u8();
    reserved3 = in.u8();
    rows = in.u8();
    width = in.u8();
    itemCount = in.u8();
    flag = in.u8();
    for (HdrLayoutItem& cell : items)
        cell.read(in);
    in.bytes(reserved136);
    packedType1 = in.u32();
    packedType2 = in.u32();
}

void HdrLayout::write(ByteWriter& out) const
{
    out.u8(lineStyle);
    out.u8(layoutType);
    out.u8(reserved2);
    out.u8(reserved3);
    out.u8(rows);
    out.u8(width);
    out.u8(itemCount);
    out.u8(flag);
    for (const HdrLayoutItem& cell : items)
        cell.write(out);
    out.bytes(reserved136);
    out.u32(packedType1);
    out.u32(packedType2);
}

} // namespace tamrin
