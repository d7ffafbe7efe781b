/*
 * Finds the columns and lines of a layout item, moved down where it would start above the header
 * text.
 */
#include "projectview/rewrites/HeaderItemArea.h"

#include "store/headers/HDRUtils.h"

namespace tamrin {

HeaderRewriteArea headerItemArea(const HdrLayout& layout, const HDRUtils& engine, HdrItemKind kind)
{
    HeaderRewriteArea area;
    for (const HdrLayoutItem& item : layout.items) {
        if (item.kind != kind || item.lastColumn < item.firstColumn || item.lastRow < item.firstRow)
            continue;
        const int firstText = engine.extent.plainFirstLine ? 2 : 1;
        const int shift = item.firstRow < firstText ? firstText - item.firstRow : 0;
        area.leftColumn = item.firstColumn;
        area.rightColumn = item.lastColumn;
        area.firstLine = item.firstRow + shift;
        area.lastLine = item.lastRow + shift;
        break;
    }
    return area;
}

} // namespace tamrin
