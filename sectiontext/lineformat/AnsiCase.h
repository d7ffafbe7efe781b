#pragma once
// Letter case of ANSI (Windows-1252) text: item keys, search texts and
// titles converted for display. Fixed tables, as for the OEM text.
#include <string>
#include <string_view>

namespace tamrin {

char ansiUpper(char c);
char ansiLower(char c);
std::string toAnsiUpper(std::string_view text);
std::string toAnsiLower(std::string_view text);

// The code page a text is held in, for routines that fold case.
enum class CodePage { Oem, Ansi };

std::string toLowerIn(CodePage page, std::string_view text);

} // namespace tamrin
