#pragma once
// The 8-byte head every project-file record begins with: three letters, 0x11,
// a byte 0 (the header's format version), a byte 1 and the record length.
#include "sectiontext/util/ByteCodec.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace tamrin {

inline constexpr std::size_t kRecordHeadSize = 8;

struct RecordHeadKind {
    std::string_view letters; // three letters
    std::uint16_t length;
};

inline constexpr RecordHeadKind kEventHead{"EVT", 976};
inline constexpr RecordHeadKind kGroupHead{"PXZ", 33152};
inline constexpr RecordHeadKind kTextHead{"RIX", 160};

inline void writeRecordHead(ByteWriter& out, RecordHeadKind kind, std::uint8_t version = 0)
{
    for (char c : kind.letters)
        out.u8(static_cast<std::uint8_t>(c));
    out.u8(0x11);
    out.u8(version);
    out.u8(1);
    out.u16(kind.length);
}

// True when bytes begin with exactly the head of kind (version byte 0).
inline bool matchesRecordHead(std::span<const std::uint8_t> bytes, RecordHeadKind kind)
{
    if (bytes.size() < kRecordHeadSize)
        return false;
    for (std::size_t i = 0; i < 3; ++i)
        if (bytes[i] != static_cast<std::uint8_t>(kind.letters[i]))
            return false;
    return bytes[3] == 0x11 && bytes[4] == 0 && bytes[5] == 1 && bytes[6] == (kind.length & 0xFF) &&
           bytes[7] == (kind.length >> 8);
}

} // namespace tamrin
