#pragma once
// Letter case of section text, which is held in the OEM code page (PC code
// page 437). Folding comes from fixed tables, never from the C locale, so the
// result is the same on every machine and never depends on the environment.
#include <string>
#include <string_view>

namespace tamrin {

// The capital of c, or c itself when it has none in code page 437. Accented
// small letters without a capital in that code page (è, à, ô, ...) stay as
// they are: changing them to a bare letter would lose text.
char oemUpper(char c);
// The small letter of c, or c itself when it has none.
char oemLower(char c);

std::string toOemUpper(std::string_view text);
std::string toOemLower(std::string_view text);

void makeOemUpper(std::string& text);
void makeOemLower(std::string& text);

} // namespace tamrin
