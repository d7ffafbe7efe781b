#pragma once
// The cleaning pass over a line-format text stored from an outside file: every
// record loses its first 0xB8 byte, and a record longer than 163 bytes is cut
// there (before a trailing blank run), ended with CR LF, its tail dropped.
#include <string>
#include <string_view>

namespace tamrin {

inline constexpr std::size_t kMaxRecordBytes = 163;

// Appends the cleaned records of text to out; returns the number of records.
// A last record without a line feed is kept (cleaned like the others).
std::size_t copySectionRecords(std::string& out, std::string_view text);

} // namespace tamrin
