/*
 * Assembles the objects that add a section to a window's project, and adapts the program's prompt
 * functions to the interface the entry dialogs ask through.
 */
#include "shell/frame/ProjectAdding.h"

#include "projectview/documents/CTamrinPrj.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/ui/CChildPFrm.h"
#include "shell/frame/ProjectChildWindow.h"
#include "shell/frame/ProjectEditing.h"

namespace tamrin {

AppEntryPrompts::AppEntryPrompts(Prompt text, Prompt any, Prompt project, MultiPrompt many)
    : text_(std::move(text)), any_(std::move(any)), project_(std::move(project)), many_(std::move(many))
{
}

std::optional<std::string> AppEntryPrompts::ask(const Prompt& prompt, const std::string& start)
{
    std::string name = start;
    // The prompt edits a copy, so the caller's starting name survives a cancel. A prompt that was
    // not supplied counts as cancelled.
    if (!prompt || !prompt(name))
        return std::nullopt;
    return name;
}

std::vector<std::string> AppEntryPrompts::promptFileNames(const std::string&)
{
    std::vector<std::string> names;
    if (!many_ || !many_(names))
        names.clear();
    return names;
}

ProjectAdding::ProjectAdding(ProjectChildWindow& window, RixPIO& store, EntryFilePrompts& prompts)
    : dialogs_(&window, store, window.document().slot, &prompts)
{
    // A window without edit operations leaves the launcher null, and adding_ is given that null.
    if (SectionEditOps* ops = ProjectEditing::of(&window))
        launcher_ = std::make_unique<EditOpsLauncher>(*ops);
    // It receives pointers to dialogs_ and launcher_, so it is declared after them and destroyed
    // before them.
    adding_ = std::make_unique<SectionAdding>(store, window.document().slot, &dialogs_, &window.frame().listModel(),
                                              launcher_.get(), &window.document());
}

} // namespace tamrin
