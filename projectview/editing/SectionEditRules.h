#pragma once
// The enabling rules of the edit, open and print commands of the project
// view, as pure functions over what the list and the store say of the
// current row, so tests call them without a window.
#include "projectview/list/SectionListRules.h"
#include "platform/CommandIds.h"
#include "store/project/Codenum.h"

#include <cstdint>

namespace tamrin {

enum class RunMode : int;

class RixPIO;
struct CurrentRow;
struct SectionEntry;

inline constexpr int kOutsideDocumentSource = 5;
inline constexpr std::int32_t kSeriesEntryKind = 6;

// An external section may be edited only when the project lets it.
bool externalSectionEditable(const SectionEntry& entry);

struct EditTarget {
    bool hasSection = false;     // a section row is current
    bool multipleSelected = false;
    bool notRetired = false;
    bool actionable = false;     // no editing session open, not INVALID
    int level = 0;               // the entry's type
    int sourceType = 0;
    bool externalEditable = false;
    bool installerProject = false;
    bool projectFrench = false;
    int division = -1;           // the current division, -1 for a section row
    // Related sections: base and master codes kept by the store (none when 0
    // or unassigned), and whether the one set is a French text.
    bool hasBase = false;
    bool hasMaster = false;
    bool relatedFrench = false;

    bool structured() const { return sourceType == 1 || sourceType == 6; }
};

// Reads the target of the commands from the store and the list's current row.
EditTarget editTargetOf(RixPIO& store, const CurrentRow& row, bool multipleSelected);

struct EditOpenState {
    bool edit = false; // cmdid::SectionEdit
    bool open = false; // cmdid::SectionOpen
};
EditOpenState editOpenEnabled(const EditTarget& t);

struct PrintSectionsState {
    bool enabled = false;
    bool entireDivision = false; // the menu text becomes "Entire Division"
};
PrintSectionsState printSectionsEnabled(const EditTarget& t); // cmdid::PrintSections
bool printCurrentEnabled(const EditTarget& t);                 // and its Options

// The run mode of an editor-function command (UpdateStandards to OpenWithProgram), or none.
bool editorFunctionMode(int commandId, RunMode& mode);
// Whether a command of this set is enabled; false for ids outside it. The
// editor functions DropSpecNotes to OpenWithProgram are always enabled,
// UpdateStandards, SpellCheck and GlobalReplace never.
bool sectionEditCommandEnabled(int commandId, const EditTarget& t);

} // namespace tamrin
