#pragma once
// Moving header data into a section entry: the number with its sub-numbers,
// the number text as the header shows it, and the width of the number item.
#include "sectiontext/headers/HdrLayout.h"
#include "store/file/SectionEntry.h"

#include <string>
#include <string_view>

namespace tamrin {

// Stores a number text given as five characters, six without a blank, or
// three two-digit pairs separated by blanks followed by up to two sub-numbers
// ".nn" (8, 11 or 14 characters). Any other text stores nothing. Returns 1
// when a second sub-number was stored, else 0.
int setNumber(SectionEntry& entry, std::string_view text);

// The header's number text (at most 47 characters) into the entry's field
// at +160; a shorter text is NUL-filled, a full one has no terminator.
void setHeaderNumberText(SectionEntry& entry, std::string_view text);

// Widens the number item of a type-1 layout to a display width: the title
// gives up the shortfall when it is wide enough, and the right column starts
// that much further left.
void widenNumberItem(HdrLayout& layout, int displayWidth);

} // namespace tamrin
