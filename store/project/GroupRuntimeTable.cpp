#include "store/project/GroupRuntimeTable.h"

namespace tamrin {

GroupRuntimeTable::GroupRuntimeTable()
{
    for (int item = 1; item <= static_cast<int>(kItems); ++item)
        resetChain(item);
    savedState.fill(kUnassignedCode);
    linkedSlot.fill(kNoLinkedSlot);
    pageCount.fill(kUnknownPages);
}

// An edit still open when its project is let go holds work the user has not
// taken back: its working file is kept, never deleted.
GroupRuntimeTable::~GroupRuntimeTable()
{
    for (const OpenSection& section : open)
        if (section.textIsWorkingFile && section.text && !section.text->empty())
            keepWorkingFileOfOpenEdit(*section.text);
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
    for (int i = 0; i < itemsInUse && i < static_cast<int>(kItems); ++i)
        if (sectionChanged[static_cast<std::size_t>(i)])
            return true;
    return false;
}

} // namespace tamrin
