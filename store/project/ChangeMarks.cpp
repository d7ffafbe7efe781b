/*
 * Takes a snapshot of a slot's change flags with the distances and counts beside them, and writes
 * it back by position. capture walks the events and groups in order; restore walks the same order
 * and stops at the shorter of snapshot and slot. Section records are not copied, so their contents
 * stay as they are.
 */
#include "store/project/ChangeMarks.h"

namespace tamrin {

ChangeMarks ChangeMarks::capture(const ProjectSlot& slot)
{
    ChangeMarks m;
    m.headerChanged_ = slot.headerChanged;
    for (const StoredEventRecord& e : *slot.events)
        m.events_.push_back({e.changed, e.record.distance});
    SectionTable& t = *slot.sections;
    for (int g = 1; g <= t.loadedGroups; ++g) {
        Group group;
        if (t.isLoaded(g)) {
            const GroupRuntimeTable& rt = t.table(g);
            group = {rt.groupChanged, rt.linkChanged, rt.countChanged, rt.sectionChanged, t.block(g).distance,
                     t.block(g).count};
        }
        // A group that is not loaded still gets an entry, of zeros, so that group g stays at index
        // g - 1.
        m.groups_.push_back(group);
    }
    return m;
}

void ChangeMarks::restore(ProjectSlot& slot) const
{
    slot.headerChanged = headerChanged_;
    auto& events = *slot.events;
    for (std::size_t i = 0; i < events.size() && i < events_.size(); ++i) {
        events[i].changed = events_[i].changed;
        events[i].record.distance = events_[i].distance;
    }
    SectionTable& t = *slot.sections;
    for (int g = 1; g <= t.loadedGroups && g <= static_cast<int>(groups_.size()); ++g) {
        if (!t.isLoaded(g))
            continue;
        const Group& group = groups_[static_cast<std::size_t>(g - 1)];
        GroupRuntimeTable& rt = t.table(g);
        rt.groupChanged = group.groupChanged;
        rt.linkChanged = group.linkChanged;
        rt.countChanged = group.countChanged;
        rt.sectionChanged = group.sectionChanged;
        t.block(g).distance = group.distance;
        t.block(g).count = group.count;
    }
}

} // namespace tamrin
