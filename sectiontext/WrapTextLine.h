#pragma once
// One line of a text word-wrapped to a width, as the header rewrite and the
// reports place a title in a fixed run of columns.
#include <string>
#include <string_view>

namespace tamrin {

// Wraps text to width columns (a word wider than that is cut), blanks at the
// start of a continuation line skipped, and puts line n (from 1) into
// destination without trailing blanks. Returns its length, 0 when the text
// has fewer than n lines.
int wrapTextLine(std::string& destination, int width, std::string_view text, int n);

} // namespace tamrin
