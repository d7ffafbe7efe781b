#pragma once
// The section list's editing side over the edit operations: double clicks,
// external entries and the edit, editor-function and print commands.
#include "projectview/editing/SectionEditOps.h"
#include "projectview/ui/SectionEditing.h"

namespace tamrin {

class SectionEditingBridge : public SectionEditing {
public:
    explicit SectionEditingBridge(SectionEditOps& operations, EditingHost& host) : ops_(operations), host_(host) {}

    // language: 0 English, 1 French, 2 the project's (a double click edits in the project's).
    void editSection(codenum code, int runMode, int language) override;
    void editExternalSection(codenum code) override;
    SectionEditOps* operations() override { return &ops_; }
    bool editCommandEnabled(int commandId, bool multipleSelected) override;
    void runEditCommand(int commandId) override { ops_.runCommand(commandId); }
    std::string editCommandText(int commandId, bool multipleSelected, bool frenchInterface) override;

private:
    SectionEditOps& ops_;
    EditingHost& host_;
};

} // namespace tamrin
