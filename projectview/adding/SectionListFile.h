#pragma once
// The list file of external sections: a plain text file, one entry a line,
// "number, title, pages" separated by a Tab, else a comma, else a blank.
// The file may be UTF-8 (with or without a byte-order mark) or Windows-1252;
// its lines come out as ANSI (Windows-1252) bytes, as entry titles are.
#include "platform/StoreError.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

// A list of numbers and titles is small; anything larger is not one.
inline constexpr std::size_t kMaxListFileBytes = std::size_t{4} << 20;

// True when text is well-formed UTF-8 (no overlong forms, surrogates or
// code points above U+10FFFF).
bool isValidUtf8(std::string_view text);

// The file's bytes as ANSI: decoded from UTF-8 when they are valid UTF-8
// (a leading byte-order mark dropped), else taken as they are.
std::string listTextToAnsi(std::string_view bytes);

// The lines of a list file's bytes (decoded as listTextToAnsi does).
std::vector<std::string> splitSectionListText(std::string_view bytes);

// Reads the list file into lines (without their ends; LF, CR LF or CR).
// -40 missing, -48 not a regular file, -53 unreadable or too large.
StoreError readSectionListFile(const std::string& path, std::vector<std::string>& lines);

// One line of the list file.
struct SectionListLine {
    enum Status { Blank, NoSeparator, TwoFields, ThreeFields };
    Status status = Blank;
    std::string number, title, pages;
};
SectionListLine parseSectionListLine(std::string_view line);

} // namespace tamrin
