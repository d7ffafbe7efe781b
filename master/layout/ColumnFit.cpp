#include "master/layout/ColumnFit.h"

#include "master/layout/ParserLog.h"

#include <algorithm>
#include <cstdio>

namespace tamrin {

namespace {

constexpr int W = kTableLineWidth;

template <class... A>
void note(const ParserLog& log, const char* format, A... args)
{
    if (!log.active()) return;
    char buf[256];
    std::snprintf(buf, sizeof buf, format, args...);
    log.traceLine(buf);
}

int totalOf(const std::vector<int>& widths, int space)
{
    int total = -space;
    for (int w : widths) total += w + space;
    return total;
}

// The share of width w in steps of u, rounded up past half a step.
int shareOf(int w, int u)
{
    int q = w / u;
    if (w % u > u / 2) ++q;
    return q;
}

// Proportional reduction; true (and widths reduced) when some step fits.
bool reduceProportionally(std::vector<int>& widths, int& space, int& minimum, const ParserLog& log)
{
    for (int s = space; s >= 1; --s) {
        for (int m = 8; m >= 5; --m) {
            int u = 9999;
            for (int w : widths)
                if (w > m) u = std::min(u, w);
            if (u == 9999) continue; // nothing above the minimum: no step changes anything
            std::vector<int> q(widths.size());
            for (std::size_t k = 0; k < widths.size(); ++k) q[k] = shareOf(widths[k], u);
            for (int r = 1; r - 1 < u - m; ++r) {
                std::vector<int> reduced(widths);
                for (std::size_t k = 0; k < reduced.size(); ++k)
                    if (reduced[k] - q[k] * r >= m) reduced[k] -= q[k] * r;
                const int total = totalOf(reduced, s);
                if (total > W) continue;
                widths = std::move(reduced);
                space = s;
                minimum = m;
                if (s == 2 && m == 8)
                    note(log, "      NOTE: set width to %d by reducing actual widths.", total);
                else
                    note(log, "      NOTE: set width to %d by reducing actual widths, min=%d col_space=%d.", total, m, s);
                return true;
            }
        }
    }
    space = 1;
    return false;
}

bool flatten(std::vector<int>& widths, int& minimum, const ParserLog& log)
{
    for (int m = 8; m >= 5; --m) {
        for (int& w : widths)
            if (w >= m) w = m;
        const int total = totalOf(widths, 1);
        if (total <= W) {
            minimum = m;
            note(log, "      NOTE: set width to %d by reducing actual widths to 5 disproportionately, min=%d col_space=%d.",
                 total, m, 1);
            return true;
        }
    }
    return false;
}

bool shave(std::vector<int>& widths, int& minimum, const ParserLog& log)
{
    for (int m = 5; m >= 2; --m) {
        for (int& w : widths)
            if (w >= m) --w;
        const int total = totalOf(widths, 1);
        if (total <= W) {
            minimum = m;
            note(log, "      NOTE: set width to %d by reducing actual widths to 2 disproportionately, min=%d col_space=%d.",
                 total, m, 1);
            return true;
        }
    }
    return false;
}

// A table wider than the space left of its text column moves left, at
// most to the paragraph's left indent.
void moveLeftToFit(int width, int available, TablePlacement& p)
{
    if (width <= available) return;
    p.firstTextOffset -= std::min(p.firstTextOffset, width - available);
    p.nextTextOffset = p.firstTextOffset;
}

// The floor of column k: its longest word, 0 when not known.
int floorOf(const std::vector<int>& words, std::size_t k) { return k < words.size() ? words[k] : 0; }

// Proportional widths as shares of a table `target` columns wide, each
// column its share (largest remainders first); a column without a width
// counts as one share. A column whose share is narrower than its longest
// word gets that word's width, and the others share what is left, as long
// as the words fit at all. Nothing changes when the target cannot give
// every column a character.
void spreadByProportion(std::vector<ColumnRecord>& columns, int space, int target, const std::vector<int>& words,
                        const ParserLog& log)
{
    const int n = static_cast<int>(columns.size());
    const int area = target - space * (n - 1);
    if (area < n) return;
    std::vector<long long> share(static_cast<std::size_t>(n));
    long long floors = 0;
    for (int k = 0; k < n; ++k) {
        const ColumnRecord& c = columns[static_cast<std::size_t>(k)];
        share[static_cast<std::size_t>(k)] = c.colwidth > 0 ? c.colwidth : 1;
        floors += floorOf(words, static_cast<std::size_t>(k));
    }
    // The columns held at their word's width, found until none more falls short.
    std::vector<bool> held(static_cast<std::size_t>(n), false);
    int heldArea = 0;
    for (bool more = floors <= area; more;) {
        more = false;
        long long freeShares = 0;
        for (int k = 0; k < n; ++k)
            if (!held[static_cast<std::size_t>(k)]) freeShares += share[static_cast<std::size_t>(k)];
        for (int k = 0; k < n && freeShares > 0; ++k) {
            const auto i = static_cast<std::size_t>(k);
            if (held[i] || (area - heldArea) * share[i] / freeShares >= floorOf(words, i)) continue;
            held[i] = true;
            heldArea += floorOf(words, i);
            more = true;
        }
    }
    long long freeShares = 0;
    for (int k = 0; k < n; ++k)
        if (!held[static_cast<std::size_t>(k)]) freeShares += share[static_cast<std::size_t>(k)];
    std::vector<std::pair<long long, int>> remainders;
    int given = heldArea;
    for (int k = 0; k < n; ++k) {
        const auto i = static_cast<std::size_t>(k);
        ColumnRecord& c = columns[i];
        if (held[i]) {
            c.colwidth = floorOf(words, i);
            continue;
        }
        const long long part = static_cast<long long>(area - heldArea) * share[i];
        c.colwidth = static_cast<int>(part / freeShares);
        given += c.colwidth;
        remainders.emplace_back(part % freeShares, k);
    }
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // The floors leave fewer than n columns over: one each to the largest remainders.
    for (std::size_t k = 0; given < area && k < remainders.size(); ++k, ++given)
        ++columns[static_cast<std::size_t>(remainders[k].second)].colwidth;
    // A share too small for one character borrows it from the widest column.
    for (ColumnRecord& c : columns) {
        if (c.colwidth >= 1) continue;
        auto widest = std::max_element(columns.begin(), columns.end(),
                                       [](const ColumnRecord& a, const ColumnRecord& b) { return a.colwidth < b.colwidth; });
        --widest->colwidth;
        c.colwidth = 1;
    }
    note(log, "     Note - proportional widths: %d columns shared by proportion", target);
}

// The columns a table that is not full width has beside its text column.
int textColumnRoom(int columnCount, const TablePlacement& p)
{
    const int offset = columnCount > 2 ? std::min(p.firstTextOffset, 26) : p.firstTextOffset;
    return W - p.rightIndent - p.leftIndent - offset;
}

// A full-width table shares the whole line between the indents. Any other
// table keeps its shares as columns, unless they leave it narrower than its
// entries need ("1*" as one column splits every word): then it shares the
// room of its text column.
void spreadProportionalWidths(std::vector<ColumnRecord>& columns, int space, const std::vector<int>& natural,
                              int filled, const TablePlacement& p, const std::vector<int>& words, const ParserLog& log)
{
    const int n = static_cast<int>(columns.size());
    if (p.fullWidth) {
        spreadByProportion(columns, space, W - p.leftIndent - p.rightIndent, words, log);
        return;
    }
    int declared = -space;
    for (const ColumnRecord& c : columns) declared += std::max(c.colwidth, 0) + space;
    const int needed = totalOf(std::vector<int>(natural.begin(), natural.begin() + filled), space);
    if (filled == 0 || declared > W || needed <= declared) return;
    spreadByProportion(columns, space, textColumnRoom(n, p), words, log);
}

// Declared widths that would cut a column's longest word are widened to it,
// the table growing by what the words need (within the room beside its text
// column) and the other columns keeping their proportions. Nothing changes
// when the words do not fit the room.
void giveWordsRoom(std::vector<ColumnRecord>& columns, int space, const std::vector<int>& words,
                   const TablePlacement& p, const ParserLog& log)
{
    const int n = static_cast<int>(columns.size());
    int total = -space, deficit = 0, floors = -space;
    for (int k = 0; k < n; ++k) {
        const auto i = static_cast<std::size_t>(k);
        total += std::max(columns[i].colwidth, 0) + space;
        deficit += std::max(0, floorOf(words, i) - columns[i].colwidth);
        floors += floorOf(words, i) + space;
    }
    const int room = textColumnRoom(n, p);
    const int target = std::min(room, total + deficit);
    if (deficit == 0 || total > room || floors > target) return;
    spreadByProportion(columns, space, target, words, log);
}

void place(std::vector<ColumnRecord>& columns, int space, int minimum, bool anyDeclared, int& width,
           TablePlacement& p, const ParserLog& log)
{
    const int n = static_cast<int>(columns.size());
    if (n > 2 && p.firstTextOffset > 26) p.firstTextOffset = 26;
    const int available = W - p.rightIndent - p.leftIndent - p.firstTextOffset;
    if (!anyDeclared) {
        int e = (space + (p.fullWidth ? W : available)) / n;
        e = std::max(e, space + minimum);
        while (e > 1 && n * e - space > W) --e;
        width = n * e - space;
        for (ColumnRecord& c : columns) c.colwidth = e - space;
        note(log, "     Note - equal widths: full_colwidth=%d colwidth=%d", e, e - space);
        moveLeftToFit(width, available, p);
        return;
    }
    if (width < available) {
        const int half = (available - width) / 2;
        p.firstTextOffset += half;
        p.nextTextOffset += half;
        note(log, "     Note - centre widths: fmt_firstline=%d fmt_otherline=%d", p.firstTextOffset, p.nextTextOffset);
    } else {
        moveLeftToFit(width, available, p);
    }
}

} // namespace

ColumnFitResult fitColumnWidths(std::vector<ColumnRecord>& columns, const std::vector<int>& natural, int filled,
                                TablePlacement& p, std::string_view tableNumber, const ParserLog& log,
                                const std::vector<int>& words)
{
    ColumnFitResult result;
    int space = 2;
    int minimum = 8;
    const int n = static_cast<int>(columns.size());
    // Without columns there is nothing to place (and nothing to divide by).
    if (n == 0) {
        result.width = 0;
        return result;
    }
    filled = std::clamp(filled, 0, std::min(n, static_cast<int>(natural.size())));

    // 1. The declared width.
    const bool proportional = columns[0].unit == ColumnRecord::Proportional;
    if (proportional) spreadProportionalWidths(columns, space, natural, filled, p, words, log);
    bool anyDeclared = false;
    for (ColumnRecord& c : columns) {
        if (c.colwidth > 0) anyDeclared = true;
        if (!proportional && c.colwidth > 0) c.colwidth /= 12;
    }
    if (anyDeclared && !p.fullWidth) giveWordsRoom(columns, space, words, p, log);
    int declared = -space;
    for (int k = 0; k < n; ++k) {
        ColumnRecord& c = columns[static_cast<std::size_t>(k)];
        declared += c.colwidth + space;
        if (proportional)
            note(log, "     Note - col_cnt=%d - increment full_colwidth by: colwidth (%d) + inter_col_space (%d) = %d",
                 k + 1, c.colwidth, space, declared);
        else
            note(log, "     Note - col_cnt=%d - practical full_colwidth: colwidth (%d) + inter_col_space (%d) = %d",
                 k + 1, c.colwidth, space, declared);
    }
    const std::string number(tableNumber);
    note(log, "   Table number %s: cols=%d width=%d", number.c_str(), n, declared);
    result.width = declared;
    if (declared <= W) {
        place(columns, space, minimum, anyDeclared, result.width, p, log);
        result.space = space;
        return result;
    }

    // 2.-5. The widths the entries need, reduced until they fit. Without a
    // row of entries nothing tells what the columns need: it does not fit.
    if (filled == 0) {
        result.fits = false;
        return result;
    }
    // A column whose entries are all empty still takes one column.
    std::vector<int> widths(natural.begin(), natural.begin() + filled);
    for (int& w : widths) w = std::max(w, 1);
    bool fitted = false;
    const int needed = totalOf(widths, space);
    if (needed <= W) {
        note(log, "      NOTE: set width to %d by summing actual widths.", needed);
        fitted = true;
    }
    if (!fitted) fitted = reduceProportionally(widths, space, minimum, log);
    if (!fitted) fitted = flatten(widths, minimum, log);
    if (!fitted) fitted = shave(widths, minimum, log);
    if (!fitted) {
        result.space = space;
        result.fits = false;
        return result;
    }

    // 6. The fitted widths become the columns' widths.
    for (int k = 0; k < filled; ++k) {
        ColumnRecord& c = columns[static_cast<std::size_t>(k)];
        c.colwidth = widths[static_cast<std::size_t>(k)];
        c.unit = ColumnRecord::Proportional;
    }
    result.width = totalOf(widths, space);
    result.space = space;
    place(columns, space, minimum, anyDeclared, result.width, p, log);
    return result;
}

} // namespace tamrin
