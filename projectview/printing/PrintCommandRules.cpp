/*
 * Maps a print command to the language it passes on and decides from the project's per-language
 * section counts whether it is enabled.
 */
#include "projectview/printing/PrintCommandRules.h"

namespace tamrin {

int printCommandLanguage(int id, bool viewFrench)
{
    if (id == cmdid::PrintCurrent)
        return currentLanguage(viewFrench);
    if (id == cmdid::PrintOther)
        return otherLanguage(viewFrench);
    // PrintBoth and PrintInterleaved land here, as does any other id.
    return kBothLanguages;
}

bool printCommandEnabled(int id, const ProjectLanguages& project)
{
    if (id == cmdid::PrintCurrent || id == cmdid::PrintOther)
        return project.english > 0 && project.french > 0;
    return project.english > 0 || project.french > 0 || project.structured > 0;
}

} // namespace tamrin
