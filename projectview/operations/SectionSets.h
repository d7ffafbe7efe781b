#pragma once
// The sets of sections the project-wide commands work on: marking sections by
// scope and language, or from the list's selected rows, and narrowing a
// collected set by attribute. Marks are the store's per-section selection marks.
#include "store/undo/CodenumArray.h"
#include "store/project/Codenum.h"

#include <vector>

namespace tamrin {

class RixPIO;

// Scopes of the find dialog and the section walks.
inline constexpr int kEditedScope = 1;
inline constexpr int kPlainScope = 2;
inline constexpr int kStructuredScope = 3;

// Languages 1 English, 2 French; any other value means both.
int languageOrBoth(int language);

// Scopes: 1 edited sections only, 2 every plain section, 3 structured masters.
// external: 0 no external entries, 32 (a blank) the entries for the report of
// that kind, else the entries marked for export. With a list, only the listed
// sections are marked (the scope's filter is not applied to them). Clears the
// slot's marks first; returns the marks made.
int collectSections(RixPIO& store, int slot, int markMode, int scopeA, int scopeB, int external,
                    const std::vector<codenum>* list, int language);

// Marks the selected section rows' sections (selected: their codenums, in row
// order) that are not required entries, leaving out source type 5 unless
// asked. Clears the slot's marks first; returns the marks made.
int markSelectedSections(RixPIO& store, int slot, const std::vector<codenum>& selected, int markMode,
                         bool allowStructured, bool includeType5);

// Keeps of the selected sections those usable (no editing document open, not
// INVALID) and/or Edited without an open editing document; returns how many
// and, with out, lists them.
int collectSelectedSections(RixPIO& store, const std::vector<codenum>& selected, bool usableOnly, bool editedOnly,
                            std::vector<codenum>* out);

// Removes from sections (low 16 bits codenums) every section whose attribute
// byte has a bit of mask and none of exclude; returns how many went.
int dropMarkedByAttribute(RixPIO& store, std::uint8_t mask, std::uint8_t exclude, CodenumArray& sections);
// How many sections of the array have a bit of mask in their attribute byte.
int countByAttribute(RixPIO& store, std::uint8_t mask, const CodenumArray& sections);
// The first marked section of the slot, in group and item order, with a bit
// of mask in its attribute byte; kNoSection when none.
codenum firstMarkedWithAttribute(RixPIO& store, int slot, std::uint8_t mask);

} // namespace tamrin
