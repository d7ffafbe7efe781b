#pragma once
// What adding one section changes in a slot (the write end, a first event
// record, a new group, the next record and its group's counts and flags),
// kept so that an add that fails part-way (a full disk) is taken back whole:
// no empty section stays behind and the counts are as before.
#include "store/project/ProjectSlot.h"

#include <vector>

namespace tamrin {

class AddRollback {
public:
    // Taken right before the add, once any undone records have been dropped.
    explicit AddRollback(const ProjectSlot& slot);
    void restore(ProjectSlot& slot) const;

private:
    std::uint32_t writeEnd_ = 0;
    std::uint32_t rewritePosition_ = 0;
    std::uint8_t headerChanged_ = 0;
    std::vector<StoredEventRecord> events_;
    std::uint16_t loadedGroups_ = 0;
    std::uint16_t groupCount_ = 0;
    // The last group in use before the add (0 when none) and what the add
    // may change of it: counts, link, flags and the record after its last.
    int group_ = 0;
    std::uint16_t items_ = 0;
    std::uint16_t blockCount_ = 0;
    std::uint32_t distance_ = 0;
    std::uint32_t groupChanged_ = 0;
    std::uint32_t linkChanged_ = 0;
    std::uint32_t countChanged_ = 0;
    bool nextKept_ = false;
    SectionRecord next_{};
    std::uint32_t nextChanged_ = 0;
};

} // namespace tamrin
