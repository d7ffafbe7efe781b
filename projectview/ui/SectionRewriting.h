#pragma once
// The section list's way to the commands that rewrite the current section or
// the project (upper-cased titles, renumbering) and convert a text file's
// section numbers; the program provides it with its dialogs and prompts.
#include "store/project/Codenum.h"

namespace tamrin {

class SectionRewriting {
public:
    virtual ~SectionRewriting() = default;
    virtual void uppercaseSectionTitles(codenum code) = 0;
    virtual void renumberSection(codenum code) = 0;
    virtual void renumberProject(int slot) = 0;
    virtual void convertNumbersInFile() = 0;
};

} // namespace tamrin
