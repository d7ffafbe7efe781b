#pragma once
// The column rules of a project window: how wide the section list, the tree
// and the viewer are for a window width, and the list form's capacity text.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tamrin {

struct FrameColumns {
    int list = 0;
    int tree = 0;
    int viewer = -1;     // -1: the viewer takes what is left
    int listLayout = -1; // the width the list's columns are laid out for; -1 unchanged
};

// On a resize: narrow windows share the width 2:1 between list and tree; wider
// ones fit the list column (listIdeal: the list column's current width).
FrameColumns resizeColumns(int frameWidth, int listIdeal, int treeIdeal);
FrameColumns fitListColumn(int frameWidth, int listIdeal, int treeIdeal);
FrameColumns fitViewerColumn(int frameWidth, int listIdeal, int treeIdeal);

// The list and tree widths the user last dragged to, while they leave the
// viewer room in a window this wide; none when they do not.
std::optional<FrameColumns> keptColumns(int frameWidth, int list, int tree);
// The kept widths as the profile holds them ("581,190"); a bad text is none.
std::string keptColumnsText(int list, int tree);
std::optional<std::pair<int, int>> readKeptColumns(std::string_view text);

// Percentage of the largest project (64 groups of 64) that n sections fill.
int capacityPercent(int sections);
// "48% capacity"; empty when the percentage is below 1 (the text stays as it was).
std::string capacityText(int sections, bool french);

} // namespace tamrin
