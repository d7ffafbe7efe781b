#pragma once
// What the section list asks of the editing side: opening a section for
// editing and editing an external entry. The editing bridge implements it.
#include "store/project/Codenum.h"

namespace tamrin {

class SectionEditing {
public:
    static constexpr int kRunEditor = 0;   // run mode EDITOR
    static constexpr int kFromDoubleClick = 2;

    virtual ~SectionEditing() = default;
    virtual void editSection(codenum code, int runMode, int source) = 0;
    virtual void editExternalSection(codenum code) = 0;
    // The edit, editor-function and print commands (32797-32836) by id:
    // whether one is enabled on the current row, and running it.
    virtual bool editCommandEnabled(int /*commandId*/, bool /*multipleSelected*/) { return false; }
    virtual void runEditCommand(int /*commandId*/) {}
};

} // namespace tamrin
