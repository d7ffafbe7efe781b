/*
 * Adds and removes groups at the end of the table, keeping each slot's block, runtime table,
 * offset and item count in step with both counters.
 */
#include "store/project/SectionTable.h"

#include <algorithm>

namespace tamrin {

int SectionTable::addGroup(std::uint32_t fileOffset)
{
    // A group left loaded beyond the count by undo is replaced by the new one.
    const int group = groupCount + 1;
    const auto i = static_cast<std::size_t>(group - 1);
    blocks[i] = std::make_unique<GroupBlock>();
    GroupBlock::makeFresh(*blocks[i]);
    runtime[i] = std::make_unique<GroupRuntimeTable>();
    groupOffsets[i] = fileOffset;
    itemCounts[i] = 0;
    // With 2 in use and 3 loaded, the new group takes slot 3 and loadedGroups stays 3.
    loadedGroups = std::max(loadedGroups, static_cast<std::uint16_t>(group));
    groupCount = static_cast<std::uint16_t>(group);
    return group;
}

void SectionTable::dropLastGroup()
{
    if (loadedGroups == 0)
        return;
    const auto i = static_cast<std::size_t>(loadedGroups - 1);
    blocks[i].reset();
    runtime[i].reset();
    groupOffsets[i] = 0;
    itemCounts[i] = 0;
    --loadedGroups;
    // From 3 loaded and 2 in use, dropping one leaves both at 2.
    if (groupCount > loadedGroups)
        groupCount = loadedGroups;
}

} // namespace tamrin
