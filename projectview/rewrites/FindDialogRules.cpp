/*
 * Turns the find settings into what the dialog shows: which scope button is checked and usable on
 * opening, how some boxes follow others, the wording of the information lines and the scope kept
 * on closing.
 */
#include "projectview/rewrites/FindDialogRules.h"

namespace tamrin {

namespace {
constexpr int kStructured = 3;
} // namespace

FindDialogOpening findDialogOpening(const FindTextSettings& display, bool replace, bool radiosEnabled)
{
    FindDialogOpening o;
    const bool forced = display.scope == kStructured;
    o.checkedScope = display.scope == 2 ? 1 : forced ? 2 : 0;
    o.replaceControls = replace;
    // Find in both languages over a free choice keeps the buttons as they are.
    const bool keepButtons = !replace && display.languageSelector == 3 && radiosEnabled;
    if (!keepButtons) {
        if (!radiosEnabled) {
            o.scopeEnabled[0] = o.scopeEnabled[1] = false;
            if (forced)
                o.checkedScope = 2;
        }
        // Only scope 3 gets here with button 2 checked. If the user may choose, the check falls
        // back to button 0, because button 2 is disabled next; if not, it stays, which also turns
        // the information lines on.
        if (o.checkedScope == 2 && (radiosEnabled || !forced))
            o.checkedScope = 0;
        o.scopeEnabled[2] = false;
    }
    o.infoLines = o.checkedScope == 2;
    return o;
}

FindDialogDependents findDialogDependents(bool inBrackets, bool matchCase, bool headerPart)
{
    return {inBrackets, !matchCase, headerPart};
}

std::string findDialogLanguageLine(bool frenchProject, bool frenchInterface)
{
    // The literal is split because \x takes in every hex digit that follows, and the a of "ais" is
    // one.
    if (frenchInterface)
        return std::string("Langue : ") + (frenchProject ? "fran\xE7" "ais" : "anglais");
    return std::string("Language: ") + (frenchProject ? "French" : "English");
}

std::string findDialogFilterLine(int filter, bool frenchInterface)
{
    if (frenchInterface)
        return std::string("Filtrage : ") + (filter == 1 ? "priv\xE9" : filter != 0 ? "public" : "les deux");
    return std::string("Filter to: ") + (filter == 1 ? "Private" : filter != 0 ? "Public" : "Both");
}

int findDialogScope(int given, int checkedButton, bool radiosEnabled, bool forced)
{
    if (radiosEnabled || !forced)
        return checkedButton + 1;
    return given;
}

} // namespace tamrin
