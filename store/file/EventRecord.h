#pragma once
// A 976-byte event record. The store chains and rewrites these but never
// fills an entry; the entries are kept exactly as found.
#include "store/file/RecordHead.h"

#include <array>
#include <cstdint>

namespace tamrin {

struct EventRecord {
    static constexpr std::size_t kSize = 976;
    static constexpr std::size_t kEntries = 24;
    static constexpr std::size_t kEntrySize = 40;

    std::array<std::uint8_t, kRecordHeadSize> head{};
    std::uint32_t distance = 0; // to the next event record; 0 = last
    std::uint8_t entryCount = 0;
    std::uint8_t full = 0;
    std::uint16_t word14 = 0;
    std::array<std::uint8_t, kEntries * kEntrySize> entries{};

    static EventRecord makeFresh();
    bool headMatches() const { return matchesRecordHead(head, kEventHead); }

    void read(ByteReader& in);
    void write(ByteWriter& out) const;
    bool operator==(const EventRecord&) const = default;
};

} // namespace tamrin
