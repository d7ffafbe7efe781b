#pragma once
// Re-wraps a rewritten paragraph, spec note or table record to the line widths
// of its level, its attribute characters following their words. Texts hold
// their display lines joined by "<br>".
#include <optional>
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

// Wraps text (whose attributes are aligned with it) to firstWidth columns on
// its first line and nextWidth on the others. A text too long for the wrapper
// is left as it is.
RecordRewrap rewrapToWidths(std::string_view text, std::string_view alignedAttributes, int firstWidth, int nextWidth);

// Wraps text for elementCode (a paragraph level, -1 spec note, -8 table line)
// in the format row. A numbered paragraph's first line leaves room for its
// number; an unnumbered one (an article's lead text) has the whole width.
RecordRewrap rewrapRecordText(std::string_view text, std::string_view alignedAttributes, int elementCode,
                              int formatRow, bool numbered = true);

// An article title wrapped again when one of its lines no longer fits the
// room columns of its layout, the first line sharing them with the number
// (numberWidth columns with the blanks after it). A first word too long to
// stand beside the number starts on the second line, as the master lays such
// titles out. Nothing when every line fits.
std::optional<RecordRewrap> rewrapTitleText(std::string_view text, std::string_view alignedAttributes,
                                            std::size_t numberWidth, int room);

// Trailing blanks of every display line dropped.
std::string trimDisplayLines(std::string_view text);

} // namespace tamrin
