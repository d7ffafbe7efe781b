#pragma once
// The List of Contents number suffix of a project (header bytes 488-491).
#include <string_view>

namespace tamrin {

class RixPIO;

// Stores up to three characters of text; the project is marked changed only
// when the number it reads as differs from the stored one.
void setLOCNumberSuffix(RixPIO& store, int slot, std::string_view text);
// The leading whole number of a suffix text (blanks before it skipped), 0 for none.
int locSuffixNumber(std::string_view text);

} // namespace tamrin
