#include "projectview/list/FrameWidthRules.h"

#include <algorithm>

namespace tamrin {

namespace {
constexpr int kMinimum = 5;
constexpr int kWidestList = 581;
constexpr int kViewerWidth = 588;
constexpr int kNarrowTree = 190;
constexpr int kLargestProject = 64 * 64;
} // namespace

FrameColumns fitListColumn(int w, int listIdeal, int)
{
    FrameColumns c;
    c.list = std::max(kMinimum, std::min(w - 5, kWidestList));
    if (c.list != listIdeal)
        c.listLayout = c.list;
    c.tree = std::max(kMinimum, (w - c.list) / 5);
    return c;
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
        c.tree = std::max(treeIdeal, kNarrowTree);
        c.list = std::max(kMinimum, w - c.tree - kViewerWidth);
        c.listLayout = c.list;
    }
    return c;
}

int capacityPercent(int sections) { return sections * 100 / kLargestProject; }

std::string capacityText(int sections, bool french)
{
    const int p = capacityPercent(sections);
    if (p < 1)
        return {};
    return french ? "capacit\xe9 % " + std::to_string(p) : std::to_string(p) + "% capacity";
}

} // namespace tamrin
