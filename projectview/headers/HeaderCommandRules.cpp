#include "projectview/headers/HeaderCommandRules.h"

#include "platform/CodePage1252.h"
#include "platform/StringCatalog.h"

namespace tamrin {

namespace {
constexpr int kInstallerPackage = 6;
}

HeaderCommandState headerCommandState(int id, const HeaderCommandInputs& in)
{
    HeaderCommandState s;
    if (id == kCmdHeaderWindow) {
        s.enabled = in.projectKind != kInstallerPackage;
        s.text = loadString(in.windowOpen ? 32833 : 32832);
        return s;
    }
    s.enabled = in.hasSections && in.windowOpen && !in.perSectionLayouts;
    const bool change = id == kCmdHeaderChange;
    if (in.windowOpen && in.mode != 0)
        s.text = "   " + loadString(in.mode == 2 ? 239 : 240) + ": " + loadString(change ? 241 : 242);
    else
        s.text = loadString(change ? 239 : 240);
    return s;
}

std::string projectBusyText()
{
    return utf8ToAnsi(interfaceLanguage() == French
                          ? "Le projet est occupé par une autre commande. Réessayez quand elle sera terminée."
                          : "The project is busy with another command. Try again when it has finished.");
}

} // namespace tamrin
