#pragma once
// When the current-section rewrites are offered: one section current (no
// more than one row selected) of a kind whose text can be rewritten.
#include "store/file/SectionEntry.h"

namespace tamrin {

// Upper-case titles: not a structured master (kinds 1, 6) nor an external document (5).
bool uppercaseSectionEnabled(const SectionEntry* current, bool multiple);
// Renumbering: the same, and not a List of Contents.
bool renumberSectionEnabled(const SectionEntry* current, bool multiple);

} // namespace tamrin
