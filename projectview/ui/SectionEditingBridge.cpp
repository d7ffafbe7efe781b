/*
 * Passes the section list's editing requests on to the edit operations and the editing host. It
 * holds only references to the two, so the enabling and menu text of a command are worked out
 * afresh from the current target on each call.
 */
#include "projectview/ui/SectionEditingBridge.h"

#include "platform/CommandIds.h"
#include "projectview/editing/EditingHost.h"
#include "projectview/editing/SectionEditRules.h"

namespace tamrin {

void SectionEditingBridge::editSection(codenum code, int runMode, int language)
{
    // The mode arrives as a plain int, so it is range-checked before the cast; anything outside 0
    // to kRunModeCount - 1 opens the editor.
    const bool known = runMode >= 0 && runMode < kRunModeCount;
    ops_.editSection(code, known ? static_cast<RunMode>(runMode) : RunMode::Editor, language);
}

void SectionEditingBridge::editExternalSection(codenum code) { host_.editExternalSection(code); }

bool SectionEditingBridge::editCommandEnabled(int commandId, bool multipleSelected)
{
    return sectionEditCommandEnabled(commandId, ops_.currentTarget(multipleSelected));
}

std::string SectionEditingBridge::editCommandText(int commandId, bool multipleSelected, bool frenchInterface)
{
    // The id is tested first, so the current target is worked out for Print Sections only.
    if (commandId != cmdid::PrintSections || !printSectionsEnabled(ops_.currentTarget(multipleSelected)).entireDivision)
        return {};
    return frenchInterface ? "Division total" : "Entire Division";
}

} // namespace tamrin
