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

// The copy the header rebuild makes of the records after a header.
// Appends the records of text to out (out is cleared first): each record up
// to its cut, without the first 0xB8 byte in it; a cut record ends with CR LF.
// A last record without a line feed is carried over as it stands. Returns the
// number of records copied. out grows as needed: a 164-byte record comes out
// one byte longer.
int copyCleanedRecords(std::string& out, std::string_view text);

// Copies like copyCleanedRecords (0xB8 kept) and converts the text of every
// record of a kind below 0x40 that is not the format line, ANSI to OEM (toOem)
// or OEM to ANSI. changed counts the records whose text changed. Returns the
// number of records.
int convertLineTextCodePage(std::string& out, int& changed, std::string_view text, bool toOem);

} // namespace tamrin
