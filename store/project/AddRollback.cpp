/*
 * Copies out of a slot what adding a section can alter, and writes it back on request. The
 * constructor has to run before the add, because it reads the last group and its item count at
 * that moment. restore first puts back the slot's own fields and events, then drops newer groups,
 * then resets the remembered group.
 */
#include "store/project/AddRollback.h"

namespace tamrin {

AddRollback::AddRollback(const ProjectSlot& slot)
    : writeEnd_(slot.writeEnd), rewritePosition_(slot.rewritePosition), headerChanged_(slot.headerChanged),
      events_(*slot.events)
{
    SectionTable& t = *slot.sections;
    loadedGroups_ = t.loadedGroups;
    groupCount_ = t.groupCount;
    group_ = t.groupCount;
    if (group_ < 1 || !t.isLoaded(group_))
        return;
    const GroupBlock& block = t.block(group_);
    const GroupRuntimeTable& rt = t.table(group_);
    items_ = t.itemCount(group_);
    blockCount_ = block.count;
    distance_ = block.distance;
    groupChanged_ = rt.groupChanged;
    linkChanged_ = rt.linkChanged;
    countChanged_ = rt.countChanged;
    // A full group has no record after its last, so there is none to keep.
    if (items_ < GroupBlock::kItems) {
        nextKept_ = true;
        next_ = block.records[items_];
        nextChanged_ = rt.sectionChanged[items_];
    }
}

void AddRollback::restore(ProjectSlot& slot) const
{
    slot.writeEnd = writeEnd_;
    slot.rewritePosition = rewritePosition_;
    slot.headerChanged = headerChanged_;
    *slot.events = events_;
    SectionTable& t = *slot.sections;
    while (t.loadedGroups > loadedGroups_)
        t.dropLastGroup();
    t.groupCount = groupCount_;
    if (group_ < 1 || !t.isLoaded(group_))
        return;
    GroupBlock& block = t.block(group_);
    GroupRuntimeTable& rt = t.table(group_);
    t.itemCount(group_) = items_;
    block.count = blockCount_;
    block.distance = distance_;
    rt.groupChanged = groupChanged_;
    rt.linkChanged = linkChanged_;
    rt.countChanged = countChanged_;
    if (nextKept_) {
        block.records[items_] = next_;
        rt.sectionChanged[items_] = nextChanged_;
        rt.resetChain(items_ + 1);
        // With 5 items the kept record is index 5, the sixth: bit 5 is cleared here, while
        // resetChain is passed 6.
        rt.preChangeMask &= ~(std::uint64_t{1} << items_);
        rt.open[items_] = OpenSection{};
        rt.editRequest[items_].reset();
    }
}

} // namespace tamrin
