#pragma once
// The in-memory mirror of a project's group chain (never stored): counts,
// block offsets, the decoded blocks and their runtime tables.
#include "store/file/GroupBlock.h"
#include "store/project/GroupRuntimeTable.h"

#include <array>
#include <cstdint>
#include <memory>

namespace tamrin {

struct SectionTable {
    static constexpr int kMaxGroups = 64;

    std::uint16_t loadedGroups = 0; // may exceed groupCount after undo
    std::uint16_t groupCount = 0;
    std::array<std::uint16_t, kMaxGroups> itemCounts{};
    std::array<std::uint32_t, kMaxGroups> groupOffsets{};
    std::array<std::unique_ptr<GroupBlock>, kMaxGroups> blocks;
    std::unique_ptr<GroupBlock> spare; // shrunk-block writes and record compares
    std::array<std::unique_ptr<GroupRuntimeTable>, kMaxGroups> runtime;

    SectionTable() : spare(std::make_unique<GroupBlock>()) {}

    // group is 1-based throughout.
    GroupBlock& block(int group) { return *blocks[static_cast<std::size_t>(group - 1)]; }
    GroupRuntimeTable& table(int group) { return *runtime[static_cast<std::size_t>(group - 1)]; }
    std::uint16_t& itemCount(int group) { return itemCounts[static_cast<std::size_t>(group - 1)]; }
    std::uint32_t& offset(int group) { return groupOffsets[static_cast<std::size_t>(group - 1)]; }
    bool isLoaded(int group) const
    {
        return group >= 1 && group <= loadedGroups && blocks[static_cast<std::size_t>(group - 1)] != nullptr;
    }

    // Adds a group behind the ones in use with a fresh block and runtime
    // table; returns its number.
    int addGroup(std::uint32_t fileOffset);
    // Takes the last loaded group back.
    void dropLastGroup();
};

} // namespace tamrin
