// The engine's layout state: the item cells in use and the letter grid that
// says which item owns each cell of the header.
#include "store/headers/HDRUtils.h"

#include "store/headers/HeaderItems.h"

#include <algorithm>

namespace tamrin {

// Assigning a fresh object returns each member to its initial value, so members added later are
// covered as well.
void HeaderLines::clear() { *this = HeaderLines{}; }

HDRUtils::HDRUtils()
{
    workLayout.init();
    markItemGrid();
}

// The layout type, the layout kind and the language survive a reset.
void HDRUtils::reset()
{
    headerLoaded = 0;
    format = sectionformat::Unknown;
    headerLines.clear();
    extent = HeaderExtent{};
    texts = HdrTexts{};
    texts.words.fill(0);
    textsGiven = false;
    givenWords.fill(0);
    headerLineCount = 0;
    headerWidth = 0;
    topRuleRecord_ = 0;
    headerEndRecord_ = 0;
    items.fill(HdrLayoutItem{});
    // Once a layout type is known its built-in items are put back, so the engine is ready for
    // another header without loading a layout; with type 0 the items stay at their defaults.
    if (layoutType != 0) {
        HdrLayout builtIn = HdrLayout::makeDefault();
        builtIn.setLayoutType(layoutType, layoutType == 1 && layoutKind == 2);
        std::copy_n(builtIn.items.begin(), itemCount(), items.begin());
    }
    markItemGrid();
}

void HDRUtils::classifyLayout(const HdrLayout& layout)
{
    // A stored type other than 2 is treated as 1, so 0 and 7 both become 1.
    layoutType = layout.layoutType == 2 ? 2 : 1;
    layoutKind = layout.layoutKind();
    loadLayoutGrid(&layout);
}

// A null layout selects the built-in one for the current type and kind. A given layout is clamped
// on a copy, so the caller's object is unchanged.
void HDRUtils::loadLayoutGrid(const HdrLayout* layout)
{
    // Clearing first keeps cells of an earlier layout from surviving beyond the number of items
    // copied.
    items.fill(HdrLayoutItem{});
    HdrLayout source = HdrLayout::makeDefault();
    if (layout) {
        source = *layout;
        // Stored layouts are outside input: nothing may reach past the grid.
        source.clampToGrid();
    } else {
        source.setLayoutType(layoutType, layoutType <= 1 && layoutKind == 2);
    }
    std::copy_n(source.items.begin(), itemCount(), items.begin());
    markItemGrid();
}

// Must run again after items change, since the grid is a separate copy of their areas.
void HDRUtils::markItemGrid()
{
    for (auto& row : letterGrid) {
        std::fill(row.begin(), row.end() - 1, ' ');
        row.back() = '\0';
    }
    for (int n = 1; n <= itemCount(); ++n) {
        const HdrLayoutItem& cell = items[static_cast<std::size_t>(n - 1)];
        if (!headeritems::usable(cell))
            continue;
        // Item 1 is 'A', item 3 is 'C'; refitBlanks and extractTexts rely on the same numbering.
        const char letter = static_cast<char>('A' + n - 1);
        for (int r = cell.firstRow; r <= cell.lastRow; ++r)
            for (int c = cell.firstColumn; c <= cell.lastColumn; ++c) {
                // Where items overlap, the lower-numbered one keeps the cell because it is marked
                // first.
                char& slot = letterGrid[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
                if (slot == ' ')
                    slot = letter;
            }
    }
}

// Gives the lowest row reached by a usable item, or 0 when there is none.
int HDRUtils::layoutRows() const
{
    int rows = 0;
    for (int n = 1; n <= itemCount(); ++n)
        if (headeritems::usable(items[static_cast<std::size_t>(n - 1)]))
            rows = std::max<int>(rows, items[static_cast<std::size_t>(n - 1)].lastRow);
    return rows;
}

// Items count from 1, and callers read 0 as having no neighbour on that side.
int HDRUtils::leftNeighbour(int item) const { return headeritems::leftNeighbour(layoutType, item); }

int HDRUtils::rightNeighbour(int item) const { return headeritems::rightNeighbour(layoutType, item); }

} // namespace tamrin
