#pragma once
// A line of the layout engine: its cells and the character lines printed
// above and below it. The current line has 72 cells, the label (header)
// buffer 568, and a record that lays a label out in advance 640.
#include "sectiontext/lineformat/AttrCell.h"

#include <string>
#include <vector>

namespace tamrin {

struct SideBlock {
    static constexpr int kMaxLines = 32;
    static constexpr int kLineWidth = 72;
    // Stored bottom-up: the last `above` entries are printed above the line
    // (the last one on top), the others below it (entry 0 lowest).
    std::vector<std::string> lines;
    int above = 0;

    void clear()
    {
        lines.clear();
        above = 0;
    }
    int below() const { return static_cast<int>(lines.size()) - above; }
};

struct LineRecord {
    explicit LineRecord(int capacity) : cells(static_cast<std::size_t>(capacity), AttrCell{' ', 112}) {}

    int capacity() const { return static_cast<int>(cells.size()); }
    void clear()
    {
        count = 0;
        side.clear();
    }
    void blank(int n)
    {
        for (int i = 0; i < n && i < capacity(); ++i) cells[static_cast<std::size_t>(i)] = AttrCell{' ', 112};
    }
    std::string text() const
    {
        std::string s;
        for (int i = 0; i < count; ++i) s.push_back(cells[static_cast<std::size_t>(i)].ch);
        return s;
    }

    int count = 0;
    SideBlock side;
    std::vector<AttrCell> cells;
};

} // namespace tamrin
