#include "sectiontext/headers/HdrLayout.h"

#include <algorithm>

namespace tamrin {

namespace {

// Columns and gaps worked out in plain ints, so that a value the stored bytes
// cannot hold is seen before anything is written back.
struct Cell {
    int gap;
    int first;
    int last;
    int width() const { return last - first + 1; }
};

struct Cells {
    std::array<Cell, HdrLayout::kCells> c{};

    explicit Cells(const HdrLayout& layout)
    {
        for (std::size_t i = 0; i < c.size(); ++i)
            c[i] = {layout.items[i].gap, layout.items[i].firstColumn, layout.items[i].lastColumn};
    }
    Cell& operator[](int n) { return c[static_cast<std::size_t>(n)]; }
    // Every item used keeps a column inside the grid and a gap a byte holds.
    bool fits(int used) const
    {
        for (int i = 0; i < used; ++i) {
            const Cell& x = c[static_cast<std::size_t>(i)];
            if (x.first < 1 || x.last < x.first || x.last > HdrLayout::kMaxWidth || x.gap < 0 || x.gap > 255)
                return false;
        }
        return true;
    }
    void store(HdrLayout& layout, int used) const
    {
        for (int i = 0; i < used; ++i) {
            HdrLayoutItem& item = layout.items[static_cast<std::size_t>(i)];
            const Cell& x = c[static_cast<std::size_t>(i)];
            item.gap = static_cast<std::uint8_t>(x.gap);
            item.firstColumn = static_cast<std::uint8_t>(x.first);
            item.lastColumn = static_cast<std::uint8_t>(x.last);
        }
    }
};

// Items by position: project title, section title, number, page, date, second project line.
enum { P, S, SN, PG, DT, P2 };

void moveBy(Cell& cell, int d)
{
    cell.first += d;
    cell.last += d;
}

// Project and section titles side by side, number, page and date stacked at the right.
void fitType1(Cells& x, int width)
{
    auto total = [&] { return x[S].width() + x[P].width() + x[SN].width() + x[SN].gap + x[P].gap + x[S].gap; };
    int sum = total();
    if (sum != x[SN].last) {
        x[P].gap = 0;
        x[S].gap = x[S].first - x[P].last - 1;
        const int g = x[SN].first - x[S].last - 1;
        if (g != x[SN].gap)
            x[SN].gap = x[PG].gap = x[DT].gap = g;
        sum = total();
    }
    if (sum != width) {
        const int d = width - sum;
        x[S].last += d;
        moveBy(x[SN], d);
        moveBy(x[PG], d);
        moveBy(x[DT], d);
    }
}

// Rows of pairs: date and number, project and section titles, second project line and page.
void fitType2(Cells& x, int width)
{
    auto total = [&] { return std::min(x[P].width(), 63) + x[P].gap + x[S].width() + x[S].gap; };
    int sum = total();
    if (sum != x[SN].last) {
        x[P].gap = x[DT].gap = x[P2].gap = 0;
        x[SN].gap = x[SN].first - x[DT].last - 1;
        x[S].gap = x[S].first - x[P].last - 1;
        x[PG].gap = x[PG].first - x[P2].last - 1;
        sum = total();
    }
    if (sum != width) {
        const int d = width - sum;
        x[DT].last += d;
        x[S].last += d;
        x[P2].last += d;
        moveBy(x[SN], d);
        moveBy(x[PG], d);
    }
}

} // namespace

bool HdrLayout::fitToWidth()
{
    if (width < 1 || width > kMaxWidth)
        return false;
    const bool type2 = layoutType > 1;
    const int used = type2 ? 6 : 5;
    Cells x(*this);
    if (type2)
        fitType2(x, width);
    else
        fitType1(x, width);
    if (!x.fits(used))
        return false;
    x.store(*this, used);
    return true;
}

} // namespace tamrin
