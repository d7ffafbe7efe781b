#pragma once
// What the find dialog enables and checks, as pure functions of its state:
// on opening, and while the user ticks its boxes.
#include "sectiontext/meta/FindTextSettings.h"

#include <string>

namespace tamrin {

// The three scope buttons: 0 edited sections, 1 all plain sections, 2 structured masters.
struct FindDialogOpening {
    int checkedScope = 0;
    bool scopeEnabled[3] = {true, true, true};
    bool replaceControls = true; // the replace text, its label and keep case
    bool infoLines = false;      // the project's language and filter lines
};

// replace: the replace variant; radiosEnabled: the user may choose the scope;
// forced: the view forced the structured scope; languageSelector as given.
FindDialogOpening findDialogOpening(const FindTextSettings& display, bool replace, bool radiosEnabled);

// Boxes that follow others while the dialog is open.
struct FindDialogDependents {
    bool aloneEnabled;     // alone in brackets: only inside brackets
    bool caseApartEnabled; // case forms apart: not while match case is on
    bool titleEnabled;     // the section title: only while the header part is searched
};
FindDialogDependents findDialogDependents(bool inBrackets, bool matchCase, bool headerPart);

// The two information lines: "Language: English", "Filter to: Both" (French
// interface "Langue : anglais", "Filtrage : les deux"); filter 1 private,
// other nonzero public, 0 both.
std::string findDialogLanguageLine(bool frenchProject, bool frenchInterface);
std::string findDialogFilterLine(int filter, bool frenchInterface);

// The scope kept on OK: the checked button's (1-3) when the buttons could be
// used or the scope was not forced, else the one given.
int findDialogScope(int given, int checkedButton, bool radiosEnabled, bool forced);

} // namespace tamrin
