#pragma once
// Windows-1252 ("ANSI") <-> Unicode, by a fixed table, for output formats
// that need Unicode (QString's side is in CodePage1252Qt.h, so the core needs
// no Qt). The core keeps ANSI/OEM bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tamrin {

// Every byte has a code point: 0x80-0x9F through the Windows table; the five
// bytes Windows leaves undefined there map to the C1 control of the same value,
// so every byte string survives a round trip.
char16_t ansiToUnicode(unsigned char byte);
// The byte for a code point, or nothing when 1252 has none.
std::optional<unsigned char> unicodeToAnsi(char32_t codePoint);

std::string ansiToUtf8(std::string_view ansi);
// Invalid UTF-8 and characters without a 1252 byte become replacement.
std::string utf8ToAnsi(std::string_view utf8, char replacement = '?');

} // namespace tamrin
