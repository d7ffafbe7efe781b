#pragma once
// The commands that give one of the current section's own format values, or
// a part of its own header layout, back to the project: their menu states
// (text, check, enabling) as plain functions of the section's and the
// project's records, and the change each makes as one store transaction.
#include "platform/StoreError.h"
#include "store/project/Codenum.h"

#include <string>
#include <vector>

namespace tamrin {

class RixPIO;
struct FormatSettings;
struct HdrLayout;

// The seventeen command ids (cmdid::ResetAllOverrides ... cmdid::ResetHeaderLayout).
const std::vector<int>& overrideCommandIds();

struct OverrideCommandState {
    bool enabled = false;
    bool checked = false;
    std::string text; // ANSI; empty leaves the menu's own
};

// usable: one section is current, it is not retired and one row is selected.
OverrideCommandState overrideCommandState(int id, bool usable, const FormatSettings& section,
                                          const HdrLayout& sectionLayout, const HdrLayout& projectLayout,
                                          bool french);

// The name of a layout's rule style (byte 0 bits 1-2) in the menus.
std::string underlineName(const HdrLayout& layout, bool french);

// Runs one command on a section: -34 (nothing changed) when another command
// holds the project's lock, else the result of closing the transaction.
StoreError applyOverrideCommand(RixPIO& store, codenum code, int id);

} // namespace tamrin
