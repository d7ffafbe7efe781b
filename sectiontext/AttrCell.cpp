/*
 * Fills, copies and converts runs of character cells, each a char with an attribute byte. A count
 * of zero or less changes no cell, and the functions that return a pointer give the position after
 * the run, so calls can be chained.
 */
#include "sectiontext/AttrCell.h"

#include <algorithm>

namespace tamrin {

AttrCell* fillCells(AttrCell* cells, char ch, std::uint8_t attr, int count)
{
    if (count <= 0) return cells;
    std::fill_n(cells, count, AttrCell{ch, attr});
    return cells + count;
}

void replaceCellChar(AttrCell* cells, char oldCh, char newCh, int count)
{
    for (int i = 0; i < count; ++i)
        if (cells[i].ch == oldCh) cells[i].ch = newCh;
}

void copyCells(AttrCell* dst, const AttrCell* src, int count)
{
    if (count > 0) std::copy_n(src, count, dst);
}

AttrCell* setCellsFromText(AttrCell* cells, const char* text, std::uint8_t attr, int count)
{
    if (count <= 0) return cells;
    for (int i = 0; i < count; ++i) cells[i] = AttrCell{text[i], attr};
    return cells + count;
}

char* copyCellChars(char* chars, const AttrCell* cells, int count)
{
    for (int i = 0; i < count; ++i) *chars++ = cells[i].ch;
    return chars;
}

void cellsToText(char* text, const AttrCell* cells, int count)
{
    *copyCellChars(text, cells, count) = '\0';
}

// Both buffers need room for count + 1 characters, since each gets a closing zero; a negative
// count still writes the zeros at index 0.
void cellsToTextAndAttrs(char* text, char* attrs, const AttrCell* cells, int count)
{
    cellsToText(text, cells, count);
    const int n = std::max(count, 0);
    for (int i = 0; i < n; ++i) attrs[i] = static_cast<char>(cells[i].attr);
    attrs[n] = '\0';
}

} // namespace tamrin
