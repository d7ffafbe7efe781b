/*
 * Works out whether each header command is enabled and which catalog string its menu item shows,
 * from the inputs alone, and supplies the message for a busy project.
 */
#include "projectview/headers/HeaderCommandRules.h"

#include "platform/CodePage1252.h"
#include "platform/CommandIds.h"
#include "platform/StringCatalog.h"

namespace tamrin {

namespace {
constexpr int kInstallerPackage = 6;
}

// An id without a command entry gets the default state, enabled with an empty text.
HeaderCommandState headerCommandState(int id, const HeaderCommandInputs& in)
{
    HeaderCommandState s;
    const CommandEntry* entry = commandEntry(id);
    if (!entry)
        return s;
    if (id == cmdid::ProjectHeaderWindow) {
        s.enabled = in.projectKind != kInstallerPackage;
        s.text = loadString(in.windowOpen ? entry->otherMenuText : entry->menuText);
        return s;
    }
    s.enabled = in.hasSections && in.windowOpen && !in.perSectionLayouts;
    // While the window edits, both items name the mode and what they do in it.
    if (in.windowOpen && in.mode != 0) {
        // Mode 2 names ChangeHeaders; any other nonzero mode names ResizeHeaders.
        const int modeText = commandEntry(in.mode == 2 ? cmdid::ChangeHeaders : cmdid::ResizeHeaders)->menuText;
        s.text = "   " + loadString(modeText) + ": " + loadString(entry->otherMenuText);
    } else {
        s.text = loadString(entry->menuText);
    }
    return s;
}

std::string projectBusyText()
{
    // The literals are UTF-8, so the accented French letters must be converted for callers that
    // expect ANSI.
    return utf8ToAnsi(interfaceLanguage() == French
                          ? "Le projet est occupé par une autre commande. Réessayez quand elle sera terminée."
                          : "The project is busy with another command. Try again when it has finished.");
}

} // namespace tamrin
