#pragma once
// The change marks a save clears as it writes (header, event records, group
// and section flags, and the link and count words it settles), kept so that
// a save that did not complete leaves the project as changed as it was.
#include "store/project/ProjectSlot.h"

#include <vector>

namespace tamrin {

class ChangeMarks {
public:
    static ChangeMarks capture(const ProjectSlot& slot);
    void restore(ProjectSlot& slot) const;

private:
    struct Group {
        std::uint32_t groupChanged = 0;
        std::uint32_t linkChanged = 0;
        std::uint32_t countChanged = 0;
        GroupRuntimeTable::PerSection<std::uint32_t> sectionChanged{};
        std::uint32_t distance = 0;
        std::uint16_t count = 0;
    };
    struct Event {
        bool changed = false;
        std::uint32_t distance = 0;
    };

    std::uint8_t headerChanged_ = 0;
    std::vector<Event> events_;
    std::vector<Group> groups_; // by loaded group, 1 first
};

} // namespace tamrin
