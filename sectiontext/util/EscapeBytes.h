#pragma once
// Printable forms of OEM or ANSI bytes for dumps, listings and traces: one
// line a record, ASCII only. Control bytes and bytes from 0x7F up are written
// \xHH (capital hex digits); the forms differ in backslash and double quote,
// and each is kept as the files and fixtures that hold it were written.
#include <string>
#include <string_view>

namespace tamrin {

// Backslash and double quote as \x5C and \x22 (export traces).
std::string escapeBytes(std::string_view bytes);
// Backslash and double quote as \\ and \" (tag token dumps).
std::string escapeTokenText(std::string_view bytes);
// Backslash as \x5C, double quote as it is (parser and project listings).
std::string printable(std::string_view bytes);

} // namespace tamrin
