#pragma once
// The texts of the section-header window: what each cell shows (wrapped to
// its item, with its width ruler), the line ruler beside the cells, the
// section-number forms and the status line of a layout.
#include "sectiontext/headers/HdrLayout.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tamrin {

class RixPIO;
class SYSIO;
struct SectionEntry;

// The ruler line under a cell w columns wide: exactly w characters; none
// below 3 columns.
std::string widthRuler(int w);
// A cell's window text: its text, right-justified items padded to w, empty
// lines so that the ruler stays on the last of the rows, then the ruler.
std::string cellWindowText(std::string_view text, int rows, int w, int justification, bool withRuler);
// The ruler beside the cells: "^", the count, "|" lines and "v", n lines in all.
std::string lineRulerText(int n);

// The section number as an item of w columns shows it.
std::string sectionNumberCellText(const SectionEntry& entry, int w, bool expanded);

// The header's texts in the section's order of items (OEM bytes; 0x0E marks a line).
struct HeaderFields {
    std::string projectName;   // P
    std::string sectionTitle;  // S
    std::string number;        // S#, already formed for its width
    std::string page;          // Pg
    std::string date;          // Dt
    std::string secondLine;    // P2
};
// The cell texts of items 1-6 for a layout (item 6 empty for type 1); P of
// type 1 already holds the second line.
std::array<std::string, 6> headerCellTexts(const HdrLayout& layout, const HeaderFields& fields);

// The status text of a layout: a custom one in full, a standard one by its columns.
std::string headerLayoutStatusText(const char* prefix, const HdrLayout& layout, bool custom);
// The status-pane text of the layout shown for a section (nothing for none).
std::string headerLayoutStatus(RixPIO& store, const SYSIO& settings, std::uint16_t code);

} // namespace tamrin
