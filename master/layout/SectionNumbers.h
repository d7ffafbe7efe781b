#pragma once
// Forms of a section number: the spaced form and the printed form with its
// column width (title blocks), and the compact and display forms by which
// section references are compared and shown.
#include <string>
#include <string_view>

namespace tamrin {

// Which third byte marks an 8-character number as spaced already: master
// text separates its pairs by blanks or hard spaces (0xB0); the store's keys
// are read from the project file, where only a blank counts.
enum class SpacedBy { BlankOrHardSpace, Blank };

// "051200" -> "05 12 00"; 8 and 9 characters carry one sub-number
// ("05120002" -> "05 12 00.02"), 10 two; an 8-character text that is already
// spaced, and any other length, come back unchanged.
std::string spacedSectionNumber(std::string_view number, SpacedBy spacedBy = SpacedBy::BlankOrHardSpace);

struct SectionNumberDisplay {
    std::string text; // empty for a number of no known form
    int width = 8;    // 8 to 14
};

// The number as a title block or a section header prints it. option: 1
// compact, 2 expanded when it fits the standard width, 3 expanded; below 1
// acts as 1, above 3 expands in the standard width. The option may change
// (2 becomes 1 where the expanded form is the compact one).
SectionNumberDisplay sectionNumberDisplay(std::string_view number, int& option,
                                          SpacedBy spacedBy = SpacedBy::BlankOrHardSpace);

// Compact form for comparing references (blanks and hard spaces as separators).
std::string compactSectionNumber(std::string_view number);
// Display form of a compact number; with hardSpaces each blank becomes "&nbsp;".
std::string displaySectionNumber(std::string_view compact, bool hardSpaces);

} // namespace tamrin
