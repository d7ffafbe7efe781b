#pragma once
// Wrapping a run of cells into lines of a fixed width. Break characters are
// the blank and 0xFA; a piece that ends at a break keeps it as its last
// character, and the next piece starts right after it (callers skip leading
// blanks themselves).
#include "sectiontext/lineformat/AttrCell.h"

namespace tamrin {

inline constexpr char kBreakDot = static_cast<char>(0xFA);

// Takes the next piece of cells[position..last] that fits the line and writes
// its characters to line[0..]. lineEnd: on entry the index of the last usable
// character of line (width = lineEnd + 1); on return the index of the last
// character written, -1 when nothing was written. A word wider than the line
// is cut at the width (and *overlong set) with hardBreak, otherwise nothing is
// taken and position stays. overlong may be null; it is cleared on entry.
// Returns 1 when the piece reached last (the input is used up), else 0; a
// non-empty piece advances position to the cell after it.
int wrapCellsToLine(const AttrCell* cells, int& position, int last, char* line, int& lineEnd,
                    bool hardBreak, bool* overlong);

// The same rule, copying whole cells into lineCells from startIndex. lineEnd:
// on entry the last usable index, on return startIndex + count - 1.
int fitCellsToLine(const AttrCell* cells, int& position, int last, AttrCell* lineCells, int startIndex,
                   int& lineEnd, bool hardBreak, bool* overlong);

} // namespace tamrin
