/*
 * Computes a project window's column widths by integer arithmetic on the window width, keeping no
 * state between calls. Computed list and tree widths never fall below kMinimum. Dragged widths
 * pass two separate tests: readKeptColumns checks the text and fixed bounds, and keptColumns
 * checks the room in the window at hand.
 */
#include "projectview/list/FrameWidthRules.h"

#include <algorithm>
#include <charconv>

namespace tamrin {

namespace {
constexpr int kMinimum = 5;
constexpr int kWidestList = 581;
constexpr int kViewerWidth = 588;
constexpr int kNarrowTree = 190;
constexpr int kWidestTree = 320;
constexpr int kNarrowestViewer = 200;
constexpr int kWidestKept = 10000;
constexpr int kLargestProject = 64 * 64;
} // namespace

FrameColumns fitListColumn(int w, int listIdeal, int)
{
    FrameColumns c;
    c.list = std::max(kMinimum, std::min(w - 5, kWidestList));
    if (c.list != listIdeal)
        c.listLayout = c.list;
    // The tree shows a section's number and the start of its title: a fifth
    // of the rest, but never so narrow that only the number shows while the
    // viewer has room to give.
    const int rest = w - c.list;
    // At w = 900 the list takes 581 and leaves 319, so the tree gets 159, half the rest. At w =
    // 1400 the rest is 819 and the tree gets the full 190.
    c.tree = std::max(kMinimum, std::min(kWidestTree, std::max(rest / 5, std::min(kNarrowTree, rest / 2))));
    return c;
}

std::optional<FrameColumns> keptColumns(int w, int list, int tree)
{
    if (list < kMinimum || tree < kMinimum || list + tree + kNarrowestViewer > w)
        return std::nullopt;
    FrameColumns c;
    c.list = list;
    c.tree = tree;
    c.listLayout = list;
    return c;
}

std::string keptColumnsText(int list, int tree) { return std::to_string(list) + "," + std::to_string(tree); }

std::optional<std::pair<int, int>> readKeptColumns(std::string_view text)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    int list = 0, tree = 0;
    const char* end = text.data() + text.size();
    const auto a = std::from_chars(text.data(), text.data() + comma, list);
    const auto b = std::from_chars(text.data() + comma + 1, end, tree);
    // Both numbers must use up their part of the text, so "581,190x" or "581, 190" is refused.
    if (a.ec != std::errc() || a.ptr != text.data() + comma || b.ec != std::errc() || b.ptr != end)
        return std::nullopt;
    if (list < kMinimum || tree < kMinimum || list > kWidestKept || tree > kWidestKept)
        return std::nullopt;
    return std::pair{list, tree};
}

FrameColumns resizeColumns(int w, int listIdeal, int treeIdeal)
{
    if (w >= 597)
        return fitListColumn(w, listIdeal, treeIdeal);
    FrameColumns c;
    c.list = std::max(kMinimum, 2 * w / 5);
    c.listLayout = c.list;
    c.tree = std::max(kMinimum, w / 5);
    return c;
}

FrameColumns fitViewerColumn(int w, int, int treeIdeal)
{
    FrameColumns c;
    if (w < kViewerWidth) {
        c.tree = std::max(kMinimum, 2 * w / 5);
        c.list = kMinimum;
    } else if (w < 778) {
        c.viewer = kViewerWidth;
        c.tree = std::max(kMinimum, w - kViewerWidth);
        c.list = kMinimum;
    } else {
        c.viewer = kViewerWidth;
        // The branch starts at 778, which is kViewerWidth plus kNarrowTree; a wider treeIdeal
        // takes its extra width from the list until that is down to kMinimum.
        c.tree = std::max(treeIdeal, kNarrowTree);
        c.list = std::max(kMinimum, w - c.tree - kViewerWidth);
        c.listLayout = c.list;
    }
    return c;
}

// The division rounds down: 40 sections give 0 and 41 give 1, the first value capacityText shows.
int capacityPercent(int sections) { return sections * 100 / kLargestProject; }

std::string capacityText(int sections, bool french)
{
    const int p = capacityPercent(sections);
    if (p < 1)
        return {};
    return french ? "capacit\xe9 % " + std::to_string(p) : std::to_string(p) + "% capacity";
}

} // namespace tamrin
