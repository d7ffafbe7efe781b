#pragma once
// One line of a text word-wrapped to a width, as the header rewrite and the
// reports place a title in a fixed run of columns.
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

// Wraps text to width columns (a word wider than that is cut), blanks at the
// start of a continuation line skipped, and puts line n (from 1) into
// destination without trailing blanks. Returns its length, 0 when the text
// has fewer than n lines.
int wrapTextLine(std::string& destination, int width, std::string_view text, int n);

// Fills lines with text (at most 4096 characters) wrapped: the first line to
// firstWidth columns, the others to nextWidth (255: the same as the first),
// neither beyond column 120 counted from startColumn. Only lines firstLine to
// lastLine are kept; text left after lastLine goes into one last line.
// Returns 1.
int wrapTextIntoLineList(std::vector<std::string>& lines, std::string_view text, int firstWidth, int nextWidth,
                         int startColumn, int lastLine, int firstLine);

} // namespace tamrin
