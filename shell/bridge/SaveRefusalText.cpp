/*
 * Maps a store error to a reason in plain words and appends its number, so that errors sharing the
 * general wording can still be told apart.
 */
#include "shell/bridge/SaveRefusalText.h"

#include "store/undo/CommandLock.h"

namespace tamrin {

std::string saveRefusalText(StoreError rc)
{
    std::string why;
    switch (rc) {
    // The one reason that passes by itself, so it also tells the writer to try again.
    case err::LockNotHeld: why = std::string(kCommandBusyText) + "; save again in a moment"; break;
    case err::TooManyGroups: why = "the project is full"; break;
    case err::ShortRead: why = "an empty section is not stored"; break;
    case err::SectionNotOpen: why = "the section is no longer open for editing"; break;
    case err::Cancelled: why = "the program is ending"; break;
    default: why = "the project could not store it"; break;
    }
    return why + " (error " + std::to_string(rc) + ")";
}

} // namespace tamrin
