#pragma once
// A group's 33,152-byte block: head, distance to the next group's block, the
// count of records in use and 64 section records.
#include "store/file/RecordHead.h"
#include "store/file/SectionRecord.h"

#include <array>
#include <cstdint>

namespace tamrin {

struct GroupBlock {
    static constexpr std::size_t kSize = 33152;
    static constexpr std::size_t kItems = 64;
    static constexpr std::size_t kRecordsOffset = 384;
    static constexpr std::size_t kDistanceOffset = 8;
    static constexpr std::size_t kCountOffset = 22;

    std::array<std::uint8_t, kRecordHeadSize> head{};
    std::uint32_t distance = 0; // to the next group's block; 0 = last
    std::array<std::uint8_t, 10> reserved12{};
    std::uint16_t count = 0;    // records in the block, 0-64
    std::array<std::uint8_t, 360> reserved24{};
    std::array<SectionRecord, kItems> records{};

    // A new block: head, no successor, no records, default layouts.
    static void makeFresh(GroupBlock& block);
    bool headMatches() const { return matchesRecordHead(head, kGroupHead); }
    // Position of item (1-64)'s record inside the block.
    static constexpr std::size_t recordOffset(int item) { return kRecordsOffset + SectionRecord::kSize * (item - 1); }

    void read(ByteReader& in);
    void write(ByteWriter& out) const;
    bool operator==(const GroupBlock&) const = default;
};

} // namespace tamrin
