/*
 * Tells from environment variables whether windows can be opened, and supplies the text for when
 * they can't.
 */
#include "shell/application/DisplayCheck.h"

#include <cstdlib>

namespace tamrin {
namespace {

bool isSet(const char* name)
{
    const char* v = std::getenv(name);
    // A variable set to an empty string counts as unset.
    return v && *v;
}

} // namespace

bool hasDisplay() { return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM"); }

const char* noDisplayMessage()
{
    return "tamrin needs a graphical display (DISPLAY or WAYLAND_DISPLAY is not set).\n"
           "To run it without one, set QT_QPA_PLATFORM=offscreen.\n";
}

} // namespace tamrin
