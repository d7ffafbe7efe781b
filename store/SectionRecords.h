#pragma once
// Record-by-record copies of a line-format section text. A record is a kind
// byte, its text and a line feed; an editor can leave a record longer than
// the 163 bytes a line may take, and the copies cut such a record.
#include <cstddef>
#include <string>
#include <string_view>

namespace tamrin {

inline constexpr std::size_t kRecordSearchBytes = 163;

// The position of the next line feed at or after start (npos when none).
// cut is the last byte a copy of the record keeps: the line feed when it lies
// within 163 bytes of start, otherwise start + 162 moved back over blanks.
std::size_t nextLineEnd(std::string_view text, std::size_t start, std::size_t& cut);

// Copies record by record like copySectionRecords (0xB8 kept) and converts the text of every
// record of a kind below 0x40 that is not the format line, ANSI to OEM (toOem)
// or OEM to ANSI. changed counts the records whose text changed. Returns the
// number of records.
int convertLineTextCodePage(std::string& out, int& changed, std::string_view text, bool toOem);

} // namespace tamrin
