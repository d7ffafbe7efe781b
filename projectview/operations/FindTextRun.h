#pragma once
// Find, or find and replace, over a set of a project's sections: the
// selected rows' sections, or every section of the scope and language the
// dialog chose. The dialog and the search itself are given by the caller
// (they live with the find window).
#include "sectiontext/meta/FindTextSettings.h"
#include "store/project/Codenum.h"

#include <vector>

namespace tamrin {

class CodenumArray;
class RixPIO;
class SYSIO;

class FindTextWork {
public:
    virtual ~FindTextWork() = default;
    // The find dialog, started from prepared; false when cancelled, else the
    // dialog's settings in chosen. chooseScope lets the user pick the scope.
    virtual bool runDialog(const FindTextSettings& prepared, bool replace, bool chooseScope,
                           FindTextSettings& chosen) = 0;
    // Searches the sections (sorted by division, then codenum); returns the
    // number of sections with hits.
    virtual int findTextInProject(int slot, const CodenumArray& sections, int count, const FindTextSettings& settings,
                                  int language, bool structured) = 0;
};

struct FindTextRequest {
    int slot = 0;
    bool replace = false;
    bool useSelection = false;
    int language = 3;        // 1 English, 2 French, 3 both
    bool structuredOnly = false;
    int languageSelector = 3; // as the dialog shows it: 1 the view's language, 2 the other, 3 both
};

// Runs the command; selected: the codenums of the list's selected section
// rows. Returns the number of sections searched (0 when cancelled or none).
int runFindText(RixPIO& store, SYSIO& settings, const FindTextRequest& request, const std::vector<codenum>& selected,
                FindTextWork& work);

} // namespace tamrin
