#pragma once
// What the section list asks of the editing side: opening a section for
// editing and editing an external entry. The editing bridge implements it.
#include "store/project/Codenum.h"

#include <string>

namespace tamrin {

class SectionEditOps;

class SectionEditing {
public:
    static constexpr int kRunEditor = 0;   // run mode EDITOR
    static constexpr int kFromDoubleClick = 2;

    virtual ~SectionEditing() = default;
    virtual void editSection(codenum code, int runMode, int source) = 0;
    virtual void editExternalSection(codenum code) = 0;
    // The edit operations behind, for the print runs that hand sections over; none in tests without them.
    virtual SectionEditOps* operations() { return nullptr; }
    // The edit, editor-function and print commands by id:
    // whether one is enabled on the current row, and running it.
    virtual bool editCommandEnabled(int /*commandId*/, bool /*multipleSelected*/) { return false; }
    virtual void runEditCommand(int /*commandId*/) {}
    // The menu text a command shows on the current row (ANSI), or empty for
    // its own text: Print Sections over a division reads "Entire Division".
    virtual std::string editCommandText(int /*commandId*/, bool /*multipleSelected*/, bool /*frenchInterface*/)
    {
        return {};
    }
};

} // namespace tamrin
