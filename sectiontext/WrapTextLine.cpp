/*
 * Finds line n of a wrapped text by wrapping the lines before it too, since where a line starts
 * depends on the breaks above. The text is turned into cells once, and one line buffer is reused
 * for each pass.
 */
#include "sectiontext/WrapTextLine.h"

#include "sectiontext/AttrCell.h"
#include "sectiontext/LineWrap.h"

#include <vector>

namespace tamrin {

int wrapTextLine(std::string& destination, int width, std::string_view text, int n)
{
    destination.clear();
    if (width <= 0 || n <= 0 || text.empty()) return 0;
    const int count = static_cast<int>(text.size());
    std::vector<AttrCell> cells(text.size());
    setCellsFromText(cells.data(), text.data(), 0, count);
    std::string line(static_cast<std::size_t>(width) + 1, ' ');
    int position = 0;
    const int last = count - 1;
    for (int k = 1; position <= last; ++k) {
        if (k > 1)
            while (position <= last && cells[static_cast<std::size_t>(position)].ch == ' ') ++position;
        if (position > last) break;
        int lineEnd = width - 1;
        const int before = position;
        const int done = wrapCellsToLine(cells.data(), position, last, line.data(), lineEnd, true, nullptr);
        if (k == n) {
            // lineEnd is the last column used: 9 gives ten characters, a negative one an empty
            // line.
            std::size_t size = lineEnd < 0 ? 0 : static_cast<std::size_t>(lineEnd) + 1;
            while (size > 0 && line[size - 1] == ' ') --size;
            destination.assign(line.data(), size);
            return static_cast<int>(size);
        }
        // A pass that takes no cell would repeat forever, so it ends the search.
        if (done || position == before) break;
    }
    return 0;
}

} // namespace tamrin
