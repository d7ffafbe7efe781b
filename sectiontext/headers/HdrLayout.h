#pragma once
// The layout of the header block printed at the top of every page of a
// section: a fixed 160-byte record kept in every project header and section
// record, plus its two packed 32-bit forms used by older project defaults.
#include "sectiontext/util/ByteCodec.h"

#include <array>
#include <cstdint>

namespace tamrin {

enum class HdrItemKind : std::uint8_t {
    ProjectTitle = 17,  // P
    SectionTitle = 18,  // S
    SectionNumber = 19, // S#
    Page = 20,          // Pg
    Date = 21,          // Dt
    SecondProject = 22, // P2 (type 2 only)
};

struct HdrLayoutItem {
    static constexpr std::size_t kSize = 16;
    static constexpr std::uint8_t kLeft = 1;
    static constexpr std::uint8_t kRight = 3;

    HdrItemKind kind{};
    std::uint8_t reserved1 = 0;
    std::uint8_t gap = 0;
    std::uint8_t justification = 0;
    std::uint8_t firstColumn = 0;
    std::uint8_t firstRow = 0;
    std::uint8_t lastColumn = 0;
    std::uint8_t lastRow = 0;
    std::uint32_t reserved8 = 0;
    std::uint32_t reserved12 = 0;

    // 8-bit arithmetic, as the stored bytes are.
    std::uint8_t width() const { return static_cast<std::uint8_t>(lastColumn - firstColumn + 1); }
    std::uint8_t height() const { return static_cast<std::uint8_t>(lastRow - firstRow + 1); }
    void setHeight(int height) { lastRow = static_cast<std::uint8_t>(firstRow + height - 1); }
    void setWidth(int width) { lastColumn = static_cast<std::uint8_t>(firstColumn + width - 1); }
    int moveToRow(int row);
    int moveToColumn(int column);

    void read(ByteReader& in);
    void write(ByteWriter& out) const;
    bool operator==(const HdrLayoutItem&) const = default;
};

struct HdrLayout {
    static constexpr std::size_t kSize = 160;
    static constexpr std::size_t kCells = 8;
    // The header engine lays headers out on a grid of this size.
    static constexpr int kMaxRows = 10;
    static constexpr int kMaxWidth = 160;

    std::uint8_t lineStyle = 0;  // bit 1 rule below, bit 2 rule above
    std::uint8_t layoutType = 0; // 1 three columns, 2 three rows; 0 counts as 1
    std::uint8_t reserved2 = 0;
    std::uint8_t reserved3 = 0;
    std::uint8_t rows = 0;
    std::uint8_t width = 0;
    std::uint8_t itemCount = 0;
    std::uint8_t flag = 0;
    std::array<HdrLayoutItem, kCells> items{};
    std::array<std::uint8_t, 16> reserved136{};
    std::uint32_t packedType1 = 0;
    std::uint32_t packedType2 = 0;

    // A fresh layout as every creator makes it (init()).
    static HdrLayout makeDefault();

    // Cells are numbered from 1.
    HdrLayoutItem& item(int n) { return items[static_cast<std::size_t>(n - 1)]; }
    const HdrLayoutItem& item(int n) const { return items[static_cast<std::size_t>(n - 1)]; }

    void init();
    void setLayoutType(int type, bool alternative);
    void changeLayoutType(int type, int kind);
    void resizeRows(int newRows, int growRow);
    void clearItems();
    std::uint8_t itemWidth(int n) const { return item(n).width(); }
    std::uint8_t itemHeight(int n) const { return item(n).height(); }
    bool checkItemGap(int n, bool lenient) const;
    bool fixItemGap(int n);
    int layoutKind() const; // 0 type 2, 1 standard, 2 alternative, 3 custom
    // The header lines the items cover: type 1 (or 0) from the first row to
    // the last row of item 1, type 2 from the first row of item 5 to the last
    // row of item 6.
    int lineSpan() const;
    int ruleStyle() const;  // 0 none, 1 top, 2 bottom, 3 both
    void packType1();
    void packType2();
    bool unpackType1(bool alternative);
    bool unpackType2();
    int recountRows();
    // Brings a layout taken from stored data inside the header grid; true when
    // anything had to change.
    bool clampToGrid();
    // Moves the columns so that the right edge falls on `width`: the left item
    // of each row keeps its start, the item beside it takes the free width and
    // the items at the right edge move. False, the layout unchanged, when the
    // width is outside the grid or an item would be left without a column.
    bool fitToWidth();

    void read(ByteReader& in);
    void write(ByteWriter& out) const;
    bool operator==(const HdrLayout&) const = default;

private:
    int leftNeighbour(int n) const;
    bool cellsInsideGrid() const;
};

} // namespace tamrin
