#pragma once
// The link dialog (template 335): another project file, its title and issue
// shown once it has been read, and how its path is stored.
#include "projectview/ui/SectionEntryWidgets.h"

namespace tamrin {

class EntryFilePrompts;
class RixPIO;

class AddLinkToProjectDialog : public SectionEntryDialogBase {
    Q_OBJECT
public:
    // projectPath: the linking project's file.
    AddLinkToProjectDialog(ProjectLinkSpec& spec, RixPIO& store, std::string projectPath, EntryFilePrompts* prompts,
                           QWidget* parent = nullptr);
    void accept() override;
    LinkFields fields() const;
    // What LinkChooseFile does once a file is chosen.
    void takeChosenProject(const std::string& path);

private:
    ProjectLinkSpec& spec_;
    RixPIO& store_;
    std::string projectPath_;
    EntryFilePrompts* prompts_;
    QButtonGroup* kind_ = nullptr;
    QButtonGroup* pathKind_ = nullptr;
    std::string chosen_;
    std::string issue_;
};

} // namespace tamrin
