#pragma once
// Re-wraps a rewritten paragraph, spec note or table record to the line widths
// of its level, its attribute characters following their words. Texts hold
// their display lines joined by "<br>".
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

struct RecordRewrap {
    std::string text;
    std::string attributes;
    // For each index of the text given, its index in the re-wrapped text.
    std::vector<std::size_t> moved;
};

// The attribute text made to stand column for column under text: each
// display line cut or padded with blanks to its text line.
std::string alignedAttributes(std::string_view text, std::string_view attributes);

// Wraps text (whose attributes are aligned with it) for elementCode (a
// paragraph level, -1 spec note, -8 table line) in the format row. A text too
// long for the wrapper is left as it is.
RecordRewrap rewrapRecordText(std::string_view text, std::string_view alignedAttributes, int elementCode,
                              int formatRow);

// Trailing blanks of every display line dropped.
std::string trimDisplayLines(std::string_view text);

} // namespace tamrin
