#pragma once
// The edit operations as the editing bridge that adding sections opens a
// new section through (the outside master of a temporary project).
#include "projectview/adding/SectionAdding.h"
#include "projectview/editing/SectionEditOps.h"

namespace tamrin {

class EditOpsLauncher final : public SectionEditLauncher {
public:
    explicit EditOpsLauncher(SectionEditOps& ops) : ops_(ops) {}
    int editSection(codenum code, int runMode, int language) override
    {
        return ops_.editSection(code, static_cast<RunMode>(runMode), language);
    }

private:
    SectionEditOps& ops_;
};

} // namespace tamrin
