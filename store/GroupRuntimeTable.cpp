/*
 * Gives a group's per-item tables their unassigned values, tells whether an item in use has
 * changed, and deletes leftover working files when the table is destroyed. Callers number items
 * from 1, while the arrays start at 0.
 */
#include "store/GroupRuntimeTable.h"

#include <filesystem>

namespace tamrin {

GroupRuntimeTable::GroupRuntimeTable()
{
    for (int item = 1; item <= static_cast<int>(kItems); ++item)
        resetChain(item);
    savedState.fill(kUnassignedCode);
    linkedSlot.fill(kNoLinkedSlot);
    pageCount.fill(kUnknownPages);
}

// Working files of sections still handed to an editor go with the project.
GroupRuntimeTable::~GroupRuntimeTable()
{
    for (const OpenSection& section : open) {
        if (section.textIsWorkingFile && section.text && !section.text->empty()) {
            // With an error_code, a file that can't be deleted doesn't throw out of the
            // destructor.
            std::error_code ignored;
            std::filesystem::remove(*section.text, ignored);
        }
    }
}

void GroupRuntimeTable::resetChain(int item)
{
    const auto i = static_cast<std::size_t>(item - 1);
    masterCode[i] = kUnassignedCode;
    baseCode[i] = kUnassignedCode;
    firstSuccessor[i] = 0;
    secondSuccessor[i] = 0;
    chainMark[i] = kUnassignedCode;
}

bool GroupRuntimeTable::anySectionChanged(int itemsInUse) const
{
    // The second bound keeps the scan inside the array when itemsInUse is above kItems.
    for (int i = 0; i < itemsInUse && i < static_cast<int>(kItems); ++i)
        if (sectionChanged[static_cast<std::size_t>(i)])
            return true;
    return false;
}

} // namespace tamrin
