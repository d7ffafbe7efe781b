#include "shell/bridge/SaveRefusalText.h"

namespace tamrin {

std::string saveRefusalText(StoreError rc)
{
    std::string why;
    switch (rc) {
    case err::LockNotHeld: why = "another command is at work on the project; save again in a moment"; break;
    case err::TooManyGroups: why = "the project is full"; break;
    case err::ShortRead: why = "an empty section is not stored"; break;
    case err::SectionNotOpen: why = "the section is no longer open for editing"; break;
    case err::Cancelled: why = "the program is ending"; break;
    default: why = "the project could not store it"; break;
    }
    return why + " (error " + std::to_string(rc) + ")";
}

} // namespace tamrin
