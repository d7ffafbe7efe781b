#pragma once
// A block of header columns and lines that a header change rewrites: upper-cased,
// filled with a replacement text, or given a new section number.
#include <optional>
#include <string>

namespace tamrin {

struct HeaderRewriteArea {
    int changed = 0;     // set by the writer when a line changed through this area
    int leftColumn = 0;  // 1-based
    int firstLine = 0;   // 1-based, counted over header lines
    int rightColumn = 0;
    int lastLine = 0;
    int upperCase = 0;
    std::optional<std::string> replacement;

    void clear() { *this = HeaderRewriteArea(); }
    bool coversLine(int line) const { return line >= firstLine && line <= lastLine; }
};

} // namespace tamrin
