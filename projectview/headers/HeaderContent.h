#pragma once
// What the section-header window shows for a section: the layout chosen for
// it and its cells filled with the section's own header texts.
#include "projectview/headers/HeaderCellText.h"
#include "store/project/Codenum.h"

#include <array>
#include <string>

namespace tamrin {

class RixPIO;
class SYSIO;

struct HeaderContent {
    HdrLayout layout;
    std::array<std::string, 6> cells; // ANSI, items 1-6
};

// The layout the window shows: the project's (its custom one, else the
// standard layout of its header style), or with per-section layouts shown the
// section's own.
HdrLayout shownHeaderLayout(RixPIO& store, const SYSIO& settings, int slot, codenum code);

// Fills content for code; false when code names no section or its text
// cannot be read. A section open for editing shows empty texts.
bool readHeaderContent(RixPIO& store, const SYSIO& settings, codenum code, HeaderContent& content);

} // namespace tamrin
