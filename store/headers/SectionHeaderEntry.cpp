/*
 * Fills a section entry from header text and makes room for the number in the header layout.
 * setNumber checks the whole text before it touches the entry, so a rejected text leaves the old
 * number in place. The two entry functions write fixed-size character fields without a terminator
 * of their own, so a reader has to stop at the field's size.
 */
#include "store/headers/SectionHeaderEntry.h"

#include "sectiontext/util/AsciiDigit.h"

#include <algorithm>

namespace tamrin {

namespace {

bool isPair(std::string_view text, std::size_t at) { return isDigit(text[at]) && isDigit(text[at + 1]); }

// A sub-number: a point and two digits at position at.
std::uint8_t subNumber(std::string_view text, std::size_t at)
{
    // The high bit marks a sub-number as present, so ".00" is stored as 0x80 and stays distinct
    // from 0, which means none. ".07" gives 0x87, and the highest, ".99", gives 0xE3, which still
    // fits the byte.
    return static_cast<std::uint8_t>(0x80 + (text[at + 1] - '0') * 10 + (text[at + 2] - '0'));
}

// Three pairs with blanks between them, then ".nn" or ".nn.nn".
bool isSpacedForm(std::string_view text)
{
    if (text.size() != 8 && text.size() != 11 && text.size() != 14)
        return false;
    if (text[2] != ' ' || text[5] != ' ' || !isPair(text, 0) || !isPair(text, 3) || !isPair(text, 6))
        return false;
    for (std::size_t at = 8; at < text.size(); at += 3)
        if (text[at] != '.' || !isPair(text, at + 1))
            return false;
    return true;
}

} // namespace

int setNumber(SectionEntry& entry, std::string_view text)
{
    const bool compact = text.size() == 5 || (text.size() == 6 && text.find(' ') == std::string_view::npos);
    if (text.empty() || (!compact && !isSpacedForm(text)))
        return 0;
    entry.number.fill('\0');
    entry.numberSuffix1 = entry.numberSuffix2 = 0;
    if (compact) {
        std::copy(text.begin(), text.end(), entry.number.begin());
        if (text.size() == 6)
            entry.byte63 = 0;
        return 0;
    }
    // Positions of the six digits, skipping the blanks at 2 and 5: "03 30 00" is stored as
    // "033000".
    const std::size_t pairs[6] = {0, 1, 3, 4, 6, 7};
    for (std::size_t i = 0; i < 6; ++i)
        entry.number[i] = text[pairs[i]];
    entry.byte63 = 0;
    if (text.size() >= 11)
        entry.numberSuffix1 = subNumber(text, 8);
    if (text.size() == 14) {
        entry.numberSuffix2 = subNumber(text, 11);
        return 1;
    }
    return 0;
}

void setHeaderNumberText(SectionEntry& entry, std::string_view text)
{
    const std::size_t n = std::min(text.size(), entry.name.size());
    std::copy_n(text.begin(), n, entry.name.begin());
    std::fill(entry.name.begin() + static_cast<std::ptrdiff_t>(n), entry.name.end(), '\0');
}

void widenNumberItem(HdrLayout& layout, int displayWidth)
{
    if (layout.layoutType == 2)
        return;
    HdrLayoutItem& title = layout.item(2);
    const int room = layout.itemWidth(3);
    // Eight columns are kept beyond the display width. With room 20 and width 15, 12 is less than
    // 15, so the shortfall is 15 + 8 - 20 = 3 columns; with width 12 it is 0.
    const int shortfall = room - 8 < displayWidth ? displayWidth + 8 - room : 0;
    if (shortfall == 0)
        return;
    if (layout.itemWidth(2) >= shortfall)
        title.lastColumn = static_cast<std::uint8_t>(title.lastColumn - shortfall);
    for (int n : {3, 4, 5}) {
        HdrLayoutItem& cell = layout.item(n);
        cell.firstColumn = static_cast<std::uint8_t>(std::max(1, cell.firstColumn - shortfall));
    }
}

} // namespace tamrin
