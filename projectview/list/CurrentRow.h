#pragma once
// The row single-section commands act on, and the enabling rules of the
// project view's own commands over it.
#include "store/project/Codenum.h"

namespace tamrin {

class RixPIO;

struct CurrentRow {
    codenum code = kNoSection;
    int icon = 0;
    int actionable = 0;   // no editing document open and not INVALID
    int notRetired = 0;
    int successors = 0;   // newer versions recorded (0-2)
    // A separator's division index, -1 for a section, kNoRow when no row is current.
    static constexpr int kNoRow = -2;
    int division = kNoRow;
    bool hasChainCurrent = true; // the chain has a version that is not retired

    void clear() { *this = CurrentRow{}; }
};

// Reads the state of code from the store; a code that names no section any
// more (undo dropped it) leaves the record cleared.
CurrentRow currentRowOf(RixPIO& store, codenum code, int icon);

bool removeEnabled(const CurrentRow& row, bool multipleSelected);
bool restoreEnabled(const CurrentRow& row, bool multipleSelected);
bool toggleEnabled(const CurrentRow& row, bool multipleSelected);

} // namespace tamrin
