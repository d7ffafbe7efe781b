#pragma once
// The header block of a section as the line-format writer rewrites it: the
// columns and lines an item of the section's layout covers.
#include "sectiontext/headers/HdrLayout.h"
#include "sectiontext/headers/HeaderRewriteArea.h"

namespace tamrin {

class HDRUtils;

// The area of the first item of kind in layout, counted over the header's
// lines as read by engine: an item above the header's first text line (a
// plain identification line may stand first) starts on that line. An
// all-zero area when the layout has no such item.
HeaderRewriteArea headerItemArea(const HdrLayout& layout, const HDRUtils& engine, HdrItemKind kind);

} // namespace tamrin
