#pragma once
// One section's 512-byte record in a group block: its entry, format settings,
// header layout, version link, retired stamp and the offset of its text.
#include "sectiontext/lineformat/FormatSettings.h"
#include "sectiontext/headers/HdrLayout.h"
#include "store/file/DateStamp.h"
#include "store/file/SectionEntry.h"

#include <array>
#include <cstdint>

namespace tamrin {

struct SectionRecord {
    static constexpr std::size_t kSize = 512;
    static constexpr std::uint16_t kReplacedFlag = 0x8000;

    SectionEntry entry;
    FormatSettings format;
    HdrLayout layout;
    std::uint16_t replacedCode = 0; // 0x8000 + 12-bit code of the record replaced, 0 none
    std::array<std::uint8_t, 2> kept450{};
    std::uint16_t copyBatch = 0;
    std::uint16_t word454 = 0;
    DateStamp isRetired;
    std::uint32_t textOffset = 0;   // from the start of the group's block; 0 = no text
    std::array<std::uint8_t, 32> tail{};

    // A record beyond a block's count: zero but for the default layout.
    static SectionRecord makeUnused();

    void read(ByteReader& in);
    void write(ByteWriter& out) const;
    bool operator==(const SectionRecord&) const = default;
};

} // namespace tamrin
