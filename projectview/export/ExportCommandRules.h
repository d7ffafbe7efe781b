#pragma once
// The update rules of the export commands over the list's current row.
#include "platform/CommandIds.h"
#include "projectview/list/SectionListRules.h"
#include "projectview/operations/CommandScopes.h"

#include <cstdint>

namespace tamrin {

struct ExportRowState {
    bool section = false;  // a section row is current
    int division = -1;     // else the current separator's division index (-1 none)
    bool multiple = false; // several rows are selected
    int sourceType = 0;
    std::uint8_t attributeMask = 0;
    std::uint8_t attributeSet = 0;
    std::uint8_t attributeValues = 0;
};

inline constexpr int kExportCommands[] = {cmdid::ExportSectionToWord, cmdid::ExportSectionAsMaster,
                                          cmdid::ExportSectionsToWord, cmdid::ExportSectionsAsMasters};

// For 32824, 32847, 32837 and 32838 (the last two always enabled); the texts
// are ANSI, and empty keeps the menu's own.
CommandState exportCommandState(int id, const ExportRowState& row, bool frenchInterface);

} // namespace tamrin
