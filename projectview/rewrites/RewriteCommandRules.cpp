/*
 * Decides from the current entry's kind and attributes whether each rewrite is offered.
 */
#include "projectview/rewrites/RewriteCommandRules.h"

#include "store/file/EntryAttributes.h"

namespace tamrin {

bool uppercaseSectionEnabled(const SectionEntry* current, bool multiple)
{
    if (!current || multiple)
        return false;
    const int kind = current->sourceType;
    return kind != 1 && kind != 5 && kind != 6;
}

bool renumberSectionEnabled(const SectionEntry* current, bool multiple)
{
    // The call must come first: it rejects a null current before attributeMask is read.
    return uppercaseSectionEnabled(current, multiple) && !(current->attributeMask & sectionattr::kMarkContents);
}

} // namespace tamrin
