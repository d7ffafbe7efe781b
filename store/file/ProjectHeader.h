#pragma once
// The 672-byte header at the start of a project file: format version, kind,
// name, header style, the project's header layout and format settings, and an
// end mark. Fields the store does not interpret are kept as found.
#include "platform/StoreError.h"
#include "sectiontext/lineformat/FormatSettings.h"
#include "sectiontext/headers/HdrLayout.h"

#include <array>
#include <cstdint>
#include <span>

namespace tamrin {

struct ProjectHeader {
    static constexpr std::size_t kSize = 672;
    static constexpr std::size_t kEndMarkOffset = 668;
    static constexpr std::uint8_t kCurrentVersion = 2;
    static constexpr std::uint8_t kVersionUpTo16Groups = 1;
    static constexpr std::array<std::uint8_t, 4> kMagic{'O', 'R', 'V', 0x11};
    static constexpr std::array<std::uint8_t, 4> kEndMark{0x11, 'M', 'E', 'T'};
    // kind
    static constexpr std::int32_t kLegacyImport = 3;
    static constexpr std::int32_t kInstallerPackage = 6;

    std::array<std::uint8_t, 4> magic = kMagic;
    std::uint8_t version = kCurrentVersion;
    std::uint8_t byte5 = 1;
    std::uint16_t length = kSize;
    std::int32_t kind = 0;
    std::uint8_t language = 0; // 1 French
    std::array<char, 81> name{};
    std::uint16_t word94 = 0;
    std::uint8_t readOnly = 0;
    std::uint8_t headerStyle = 0; // bits 0-2 style, bit 7 number-width adjust
    std::uint8_t customLayout = 0;
    std::uint8_t kept99 = 0;
    HdrLayout layout;
    std::array<std::uint8_t, 160> kept260{};
    std::int32_t word420 = 0;
    std::array<std::uint8_t, 8> kept424{};
    std::uint16_t word432 = 0;
    std::uint16_t flagsSet = 0;
    std::uint16_t flagValues = 0;
    std::uint16_t copyBatchCounter = 0;
    std::uint32_t word440 = 0;
    std::array<std::uint8_t, 28> kept444{};
    std::array<std::uint16_t, 4> margins{};
    std::uint8_t locFlags = 0;
    std::uint8_t byte481 = 0;
    std::array<std::uint8_t, 2> kept482{};
    std::uint32_t word484 = 0;
    std::array<char, 4> locSuffix{};
    std::array<std::uint8_t, 24> kept492{};
    FormatSettings format;
    std::uint16_t word580 = 0;
    std::uint16_t word582 = 0;
    std::int32_t word584 = 0;
    std::array<std::uint8_t, 80> kept588{};
    std::array<std::uint8_t, 4> endMark = kEndMark;

    // The header a new slot starts with (version 2, default layout and
    // settings, margins 25, List of Contents flags 7, words 0, 10, 2).
    static ProjectHeader makeDefault(std::int32_t kind = 0, std::uint8_t language = 0);

    int headerStyleBits() const { return headerStyle & 0x07; }

    // Checks a header image: 0 when it is a project header this version can
    // read, -32 when it comes from a newer version, else -31.
    static StoreError check(std::span<const std::uint8_t, kSize> bytes);

    void read(ByteReader& in);
    void write(ByteWriter& out) const;
    bool operator==(const ProjectHeader&) const = default;
};

// The header layout the project's sections follow: its own when it has one,
// else the standard layout of its header style (type 2 for a style above 1)
// carrying the packed words of the stored layout.
HdrLayout effectiveProjectLayout(const ProjectHeader& header);

} // namespace tamrin
