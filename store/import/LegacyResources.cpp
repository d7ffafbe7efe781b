/*
 * Splits a resource file's bytes into typed entries and turns sixteen header words into a
 * page-header layout. The two steps share no state: the layout step takes words already decoded,
 * so choosing the entry and splitting its bytes is left to the caller. Entries only view the
 * input, which must outlive the table.
 */
#include "store/import/LegacyResources.h"

#include <algorithm>

namespace tamrin {
namespace {

constexpr std::size_t kEntryHead = 10; // type, id, length

std::uint16_t u16(std::string_view s, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

std::uint32_t u32(std::string_view s, std::size_t at)
{
    return std::uint32_t{u16(s, at)} | std::uint32_t{u16(s, at + 2)} << 16;
}

int typeOf(std::string_view tag)
{
    if (tag == "HEDR")
        return LegacyResourceEntry::kHeader;
    if (tag == "STR#")
        return LegacyResourceEntry::kStringList;
    if (tag == "STR ")
        return LegacyResourceEntry::kString;
    return -1;
}

std::uint8_t low(int v)
{
    return static_cast<std::uint8_t>(v & 0xFF);
}

} // namespace

bool parseResourceFile(std::string_view data, std::vector<LegacyResourceEntry>& table)
{
    // On false the table still holds the entries read before the bad one. Empty data gives true
    // and an empty table.
    table.clear();
    std::size_t at = 0;
    while (at < data.size()) {
        if (data.size() - at < kEntryHead || table.size() == kMaxLegacyResources)
            return false;
        LegacyResourceEntry e;
        e.type = typeOf(data.substr(at, 4));
        if (e.type < 0)
            return false;
        e.id = u16(data, at + 4);
        e.length = u32(data, at + 6);
        at += kEntryHead;
        // Since at never passes the end, this subtraction cannot wrap, as adding e.length to at
        // could with a 32-bit size_t.
        if (e.length > data.size() - at)
            return false;
        e.data = data.substr(at, e.length);
        at += e.length;
        table.push_back(e);
    }
    return true;
}

HdrLayout layoutFromLegacyHeader(const std::array<std::uint16_t, 16>& w)
{
    HdrLayout layout = HdrLayout::makeDefault();
    // The taller of the two titles sets the height; later rows count from w[0], which becomes row
    // 1.
    const int rows = std::max(w[1] - w[0] + 1, w[5] - w[4] + 1);
    layout.rows = low(rows);
    layout.width = low(w[15]);
    layout.itemCount = 5;
    auto place = [](HdrLayoutItem& cell, int firstColumn, int lastColumn, int firstRow, int lastRow) {
        cell.firstColumn = low(firstColumn);
        cell.lastColumn = low(lastColumn);
        cell.firstRow = low(firstRow);
        cell.lastRow = low(lastRow);
    };
    // Each title stops at least two columns before its right neighbour starts, leaving one blank:
    // with w[2] at 20, item 1 ends at 18 or earlier.
    place(layout.item(1), w[6], std::min<int>(w[7], w[2] - 2), 1, rows);
    place(layout.item(2), w[2], std::min<int>(w[3], w[10] - 2), 1, rows);
    place(layout.item(3), w[10], w[11], w[8] - w[0] + 1, w[9] - w[0] + 1);
    place(layout.item(4), w[10], w[11], w[8] - w[0] + 2, w[9] - w[0] + 2);
    place(layout.item(5), w[14], w[15], w[12] - w[0] + 1, w[13] - w[0] + 1);

    // Rows beyond the built-in three are handed out: first the number moves
    // down (and grows), then the date and the page take what is left below.
    int extra = rows - 3;
    if (extra > 0) {
        HdrLayoutItem& number = layout.item(3);
        const int d = std::max(0, std::min(extra, number.firstRow - 1));
        number.firstRow = low(number.firstRow + d);
        number.lastRow = low(number.lastRow + 2 * d);
        extra -= d;
        HdrLayoutItem& date = layout.item(5);
        // With 6 rows, the number in row 1, the page in 2 and the date in 4, extra is 3: the
        // number stays, the date grows by 2 to row 6 and the page by 1 to row 3.
        const int dateGrow = std::max(0, std::min(extra, rows - date.lastRow));
        date.lastRow = low(date.lastRow + dateGrow);
        extra -= dateGrow;
        HdrLayoutItem& page = layout.item(4);
        const int pageGrow = std::max(0, std::min(extra, date.firstRow - 1 - page.lastRow));
        page.lastRow = low(page.lastRow + pageGrow);
    }
    return layout;
}

} // namespace tamrin
