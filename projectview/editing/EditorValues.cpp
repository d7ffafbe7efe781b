/*
 * Packs an editor's page width, page count and character size into one 32-bit word and takes them
 * out again, clamping the count on the way in.
 */
#include "projectview/editing/EditorValues.h"

#include <algorithm>

namespace tamrin {

int clampPageCount(int count) { return std::clamp(count, 0, EditorValues::kMaxPageCount); }

std::uint32_t packEditorValues(int pageWidth, int pageCount, int characterSize)
{
    // Width 80, count 300 and size 10 give 0x0AFE0050, the count having become 254.
    return (static_cast<std::uint32_t>(pageWidth) & 0xFFFFu) |
           static_cast<std::uint32_t>(clampPageCount(pageCount)) << 16 |
           (static_cast<std::uint32_t>(characterSize) & 0xFFu) << 24;
}

EditorValues unpackEditorValues(std::uint32_t word)
{
    // A count byte of 255 comes out as 255, so callers clamp it before storing.
    return {static_cast<int>(word & 0xFFFFu), static_cast<int>(word >> 16 & 0xFFu), static_cast<int>(word >> 24)};
}

} // namespace tamrin
