#pragma once
// Adding sections to the project of a window for one command: the section-
// entry dialogs over the window, the program's file prompts, and the
// window's edit operations for a section opened right away. Made afresh for
// each command, as the window's project may have moved to another slot.
#include "projectview/adding/EditOpsLauncher.h"
#include "projectview/adding/SectionAdding.h"
#include "projectview/ui/EntryFilePrompts.h"
#include "projectview/ui/SectionEntryDialogsUi.h"

#include <functional>
#include <memory>

namespace tamrin {

class ProjectChildWindow;

// The program's open prompts as the section-entry dialogs ask for them.
class AppEntryPrompts final : public EntryFilePrompts {
public:
    // Each prompt takes the starting name and leaves the chosen one in it; false on cancel.
    using Prompt = std::function<bool(std::string& name)>;
    using MultiPrompt = std::function<bool(std::vector<std::string>& names)>;
    AppEntryPrompts(Prompt text, Prompt any, Prompt project, MultiPrompt many);

    std::optional<std::string> promptTextFileName(const std::string& start) override { return ask(text_, start); }
    std::optional<std::string> promptAnyFileName(const std::string& start) override { return ask(any_, start); }
    std::optional<std::string> promptProjectFileName(const std::string& start) override
    {
        return ask(project_, start);
    }
    std::vector<std::string> promptFileNames(const std::string& start) override;

private:
    static std::optional<std::string> ask(const Prompt& prompt, const std::string& start);

    Prompt text_, any_, project_;
    MultiPrompt many_;
};

class ProjectAdding {
public:
    ProjectAdding(ProjectChildWindow& window, RixPIO& store, EntryFilePrompts& prompts);
    SectionAdding& adding() { return *adding_; }

private:
    SectionEntryDialogsUi dialogs_;
    std::unique_ptr<EditOpsLauncher> launcher_;
    std::unique_ptr<SectionAdding> adding_;
};

} // namespace tamrin
