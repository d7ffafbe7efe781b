#include "sectiontext/lineformat/LineWrap.h"

namespace tamrin {
namespace {

bool isBreak(char c)
{
    return c == ' ' || c == kBreakDot;
}

// The index of the last cell of the next piece; position - 1 when nothing fits.
int pieceEnd(const AttrCell* cells, int position, int last, int width, bool hardBreak, bool* overlong)
{
    if (width <= 0) return position - 1; // no room: nothing can be taken
    const int available = width - 1;
    if (last - position <= available) return last;
    const int candidate = position + available;
    if (isBreak(cells[candidate + 1].ch) || isBreak(cells[candidate].ch)) return candidate;
    for (int i = candidate - 1; i > position; --i)
        if (isBreak(cells[i].ch)) return i;
    if (!hardBreak) return position - 1;
    if (overlong) *overlong = true;
    return candidate;
}

// Shared tail of both forms: advance the position and report whether the input is used up.
int finishPiece(int& position, int last, int end)
{
    const bool usedUp = end == last;
    if (end >= position) position = end + 1;
    return usedUp ? 1 : 0;
}

} // namespace

int wrapCellsToLine(const AttrCell* cells, int& position, int last, char* line, int& lineEnd,
                    bool hardBreak, bool* overlong)
{
    if (overlong) *overlong = false;
    const int end = pieceEnd(cells, position, last, lineEnd + 1, hardBreak, overlong);
    const int count = end - position + 1;
    copyCellChars(line, cells + position, count);
    lineEnd = (count > 0 ? count : 0) - 1;
    return finishPiece(position, last, end);
}

int fitCellsToLine(const AttrCell* cells, int& position, int last, AttrCell* lineCells, int startIndex,
                   int& lineEnd, bool hardBreak, bool* overlong)
{
    if (overlong) *overlong = false;
    const int end = pieceEnd(cells, position, last, lineEnd - startIndex + 1, hardBreak, overlong);
    const int count = end - position + 1;
    copyCells(lineCells + startIndex, cells + position, count);
    lineEnd = startIndex + (count > 0 ? count : 0) - 1;
    return finishPiece(position, last, end);
}

} // namespace tamrin
