#pragma once
// Record-by-record copies of a line-format section text. A record is a kind
// byte, its text and a line feed; an editor can leave a record longer than
// the 163 bytes a line may take, and every copy cuts such a record by the one
// rule of nextLineEnd.
#include <cstddef>
#include <string>
#include <string_view>

namespace tamrin {

inline constexpr std::size_t kRecordSearchBytes = 163;

// The position of the next line feed at or after start (npos when none).
// cut is the last byte a copy of the record keeps: its line feed when that lies
// within 163 bytes of start (or the line ends there in CR LF), otherwise
// start + 162 moved back over blanks. A last record without a line feed is
// kept to the end of the text when it fits, else cut the same way; cut is
// npos only when start is past the text.
std::size_t nextLineEnd(std::string_view text, std::size_t start, std::size_t& cut);

// Appends the records of text to out, each without its first 0xB8; a cut
// record is ended with CR LF and what stood between the cut and its line end
// is dropped. A last record without a line feed is kept (cut like the others).
// Returns the number of records.
std::size_t copySectionRecords(std::string& out, std::string_view text);

// out := the records of text copied like copySectionRecords (0xB8 kept), the
// text of every record of a kind below 0x40 that is not the format line
// converted ANSI to OEM (toOem) or OEM to ANSI. changed counts the records
// whose text changed. Returns the number of records.
int convertLineTextCodePage(std::string& out, int& changed, std::string_view text, bool toOem);

} // namespace tamrin
