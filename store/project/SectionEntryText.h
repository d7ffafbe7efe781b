#pragma once
// The number, title, language and attribute helpers of a section entry.
#include "store/file/SectionEntry.h"

#include <string>
#include <string_view>

namespace tamrin {

// Stores a number text: five characters, six without a blank, or three pairs
// separated by blanks optionally followed by a separator and a two-digit
// sub-number, which becomes the first suffix. Empty text changes nothing.
// True when a suffix was found.
bool setShortNumber(SectionEntry& entry, std::string_view text);
// Six characters as three pairs with their suffixes, five as they are.
std::string numberText(const SectionEntry& entry);
// The number as a file-name key: the number characters, then the suffixes as
// two digits each, joined by '_' when join is set.
std::string sectionFileKey(const SectionEntry& entry, bool join);

std::string_view title(const SectionEntry& entry);
// A title of 79 characters or more keeps its first 79 without terminator.
void setTitle(SectionEntry& entry, std::string_view text);
// 0 English, 1 French, 2 both; other values clear the language bits.
void setLanguage(SectionEntry& entry, int language);
// -1 when none of mask's bits is in the attribute-set byte, else 0 or 1.
int attributeBit(const SectionEntry& entry, std::uint8_t mask);

} // namespace tamrin
