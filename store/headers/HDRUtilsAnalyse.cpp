// The header of an imported word-processor document: its columns come as
// "\tab" marks, which are spread over the layout's items before the texts
// are taken as in a line-format read.
#include "store/headers/HDRUtils.h"

#include "platform/FixedField.h"
#include "sectiontext/util/BlankTrim.h"
#include "store/headers/HeaderItems.h"

#include <algorithm>
#include <vector>

namespace tamrin {

namespace {

constexpr std::string_view kTab = "\\tab";

// The pieces between "\tab" marks, the first one included.
std::vector<std::string_view> tabPieces(std::string_view text)
{
    // The pieces are views into the caller's text, so they must be used before that text is
    // rewritten. At least one piece comes back: "1\tabTitle\tab" gives "1", "Title" and an empty
    // piece, and a text without a mark gives itself.
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t tab = text.find(kTab);
        pieces.push_back(trimBlanks(text.substr(0, tab)));
        if (tab == std::string_view::npos)
            return pieces;
        text.remove_prefix(tab + kTab.size());
    }
}

} // namespace

// The items must already hold a layout, since the header width is read from them before the lines
// are stored. Lines beyond HeaderLines::kSlots are dropped.
void HDRUtils::analyseHeaderLines(std::span<const std::string> lines)
{
    headerLines.clear();
    extent = HeaderExtent{};
    markItemGrid();
    // Indexes 1 and 2 are items 2 and 3, as item numbers start at 1 elsewhere.
    const int width = std::max<int>(items[1].lastColumn, items[2].lastColumn);
    headerLines.width = static_cast<std::uint16_t>(width);
    headerWidth = width;
    headerLineCount = static_cast<int>(std::min<std::size_t>(lines.size(), HeaderLines::kSlots));
    // Counts lines that hold a mark, not marks: one line with two marks leaves this at 1, and
    // columns are split from 2 upwards.
    int tabbed = 0;
    for (int i = 0; i < headerLineCount; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        copyToField(headerLines.lineTexts[static_cast<std::size_t>(i)], line);
        tabbed += line.find(kTab) != std::string::npos;
    }
    if (tabbed > 1)
        splitTabColumns();
    fitItemsToText(true, false);
}

// Item n counts from 1. The item's whole width is blanked before the text goes in, so nothing of
// an earlier text stays beside a shorter one. An unusable item leaves the line as it was.
void HDRUtils::placeInItem(std::string& line, int n, std::string_view text) const
{
    const HdrLayoutItem& cell = items[static_cast<std::size_t>(n - 1)];
    if (!headeritems::usable(cell))
        return;
    const auto first = static_cast<std::size_t>(cell.firstColumn - 1);
    const auto itemWidth = static_cast<std::size_t>(cell.lastColumn - cell.firstColumn + 1);
    text = text.substr(0, itemWidth);
    if (line.size() < first + itemWidth)
        line.resize(first + itemWidth, ' ');
    std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(first), itemWidth, ' ');
    // A right-justified text ends on the item's last column: six characters in columns 61 to 80
    // get offset 14 and start at column 75.
    const std::size_t offset = cell.justification == HdrLayoutItem::kRight ? itemWidth - text.size() : 0;
    line.replace(first + offset, text.size(), text);
}

void HDRUtils::splitTabColumns()
{
    workLayout = HdrLayout::makeDefault();
    workLayout.layoutType = static_cast<std::uint8_t>(layoutType);
    workLayout.rows = static_cast<std::uint8_t>(headerLineCount);
    workLayout.width = static_cast<std::uint8_t>(headerWidth);
    workLayout.itemCount = static_cast<std::uint8_t>(itemCount());
    workLayout.items = items;
    auto setLine = [this](int row, const std::string& text) {
        copyToField(headerLines.lineTexts[static_cast<std::size_t>(row - 1)], text);
    };
    if (layoutType == 2) {
        // The pair row of a two-column document: what stands beyond the
        // project's columns is also the second project line's text.
        const HdrLayoutItem& project = items[0];
        const HdrLayoutItem& second = items[5];
        const int row = items[1].firstRow;
        const std::string_view text = lineText(row);
        if (headeritems::usable(project) && headeritems::usable(second) && second.firstRow <= headerLineCount &&
            text.size() > project.lastColumn) {
            // A copy is needed because lineText gives a view into the stored line that setLine
            // then overwrites. The 1-based last column doubles as the 0-based index of the column
            // after it.
            std::string target(lineText(second.firstRow));
            placeInItem(target, 6, trimBlanks(text.substr(project.lastColumn)));
            setLine(second.firstRow, target);
        }
    }
    for (int n = 1; n <= itemCount(); ++n) {
        const HdrLayoutItem& cell = items[static_cast<std::size_t>(n - 1)];
        if (!headeritems::usable(cell))
            continue;
        for (int r = cell.firstRow; r <= std::min<int>(cell.lastRow, headerLineCount); ++r) {
            const std::string_view text = lineText(r);
            const auto from = static_cast<std::size_t>(cell.firstColumn - 1);
            // The size test comes first because substr throws when its start lies past the end.
            if (from > text.size() || text.find(kTab, from) == std::string_view::npos)
                continue;
            const std::vector<std::string_view> pieces = tabPieces(text.substr(from));
            // The row is rebuilt from what stands left of the item, then the first piece goes into
            // the item itself and the next two into the neighbours to its right, where they exist.
            std::string line(text.substr(0, from));
            placeInItem(line, n, pieces[0]);
            const int right = rightNeighbour(n);
            if (right && pieces.size() > 1)
                placeInItem(line, right, pieces[1]);
            const int further = right ? rightNeighbour(right) : 0;
            if (further && pieces.size() > 2)
                placeInItem(line, further, pieces[2]);
            // Padding from placeInItem must go, because the edge tests take a line's size as the
            // end of its text.
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            setLine(r, line);
        }
    }
}

} // namespace tamrin
