#pragma once
// Item cells as the header engine sees them: which cells can be used, and the
// neighbour tables of the two layout types.
#include "sectiontext/headers/HdrLayout.h"

namespace tamrin::headeritems {

// A cell with its bounds inside the header grid; any other is empty.
inline bool usable(const HdrLayoutItem& cell)
{
    return cell.firstColumn >= 1 && cell.firstColumn <= cell.lastColumn && cell.lastColumn <= HdrLayout::kMaxWidth &&
           cell.firstRow >= 1 && cell.firstRow <= cell.lastRow && cell.lastRow <= HdrLayout::kMaxRows;
}

// Items numbered from 1; 0 means none.
inline int leftNeighbour(int layoutType, int item)
{
    static constexpr int type1[6] = {0, 1, 2, 2, 2, 0};
    static constexpr int type2[6] = {0, 1, 5, 6, 0, 0};
    if (item < 1 || item > 6)
        return 0;
    return (layoutType == 2 ? type2 : type1)[item - 1];
}

inline int rightNeighbour(int layoutType, int item)
{
    static constexpr int type1[6] = {2, 3, 0, 0, 0, 0};
    static constexpr int type2[6] = {2, 0, 0, 0, 3, 4};
    if (item < 1 || item > 6)
        return 0;
    return (layoutType == 2 ? type2 : type1)[item - 1];
}

} // namespace tamrin::headeritems
