#pragma once
// Find, or find and replace, over a list of a project's sections: the search
// report as HTML for the section viewer, an optional log in the message
// window, and in replace mode each changed section stored as a new version
// under one undoable checkpoint.
#include "platform/StoreError.h"
#include "sectiontext/meta/FindTextSettings.h"
#include "sectiontext/util/LineList.h"

#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class ChkPoint;
class CodenumArray;
class RixPIO;
class ViewRefresher;

// The message window as the run writes its log into it.
class FindRunLog {
public:
    virtual ~FindRunLog() = default;
    // Opens the window when it is not open; false when it cannot be.
    virtual bool open() = 0;
    virtual int lineCount() = 0;
    virtual void newLine() = 0;
    // Text at the end of the log, in bold and centred as asked.
    virtual void write(std::string_view text, bool bold, bool centred) = 0;
    virtual void repaint() {}
    virtual void bringToFront() {}
};

inline constexpr StoreError kNothingSearched = -93;
inline constexpr StoreError kNothingFound = -94;

struct FindRunResult {
    // 0, kNothingSearched, kNothingFound, or the error that ended the run.
    StoreError result = err::Ok;
    int sectionsWithHits = 0;
    int sectionsStored = 0; // replace mode: new versions stored
    // The report's HTML lines (as the report wrote them, not copied line by
    // line); shown unless the run ended on an error.
    LineList report;
    bool showReport() const { return result == err::Ok || result == kNothingSearched || result == kNothingFound; }
};

struct FindRunContext {
    RixPIO& store;
    ChkPoint* checkpoints = nullptr; // replace mode: the checkpoint and the command lock
    ViewRefresher* views = nullptr;  // refreshed after each stored section
    FindRunLog* log = nullptr;       // used when the settings ask for the log
};

// Searches the first count sections of codes in their order (language 1
// English, 2 French, 3 both; forcedScope: the sections are structured masters
// read as converted text). Lists of Contents are passed over.
FindRunResult findTextInProject(const FindRunContext& context, int slot, const CodenumArray& codes, int count,
                                const FindTextSettings& settings, int language, bool forcedScope);

} // namespace tamrin
