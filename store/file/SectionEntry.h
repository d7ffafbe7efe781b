#pragma once
// The 224-byte attributes of one section (number, title, name, kind, dates,
// flags). Bytes whose meaning the store does not know are kept as found.
#include "store/file/DateStamp.h"

#include <array>
#include <cstdint>
#include <string>

namespace tamrin {

struct SectionEntry {
    static constexpr std::size_t kSize = 224;

    // kind
    static constexpr std::int32_t kLocTop = 1;
    static constexpr std::int32_t kLocBottom = 2;
    static constexpr std::int32_t kLink = 4;
    // flags47
    static constexpr std::uint8_t kKeepsDrive = 0x01;

    std::int32_t kind = 0;
    std::int32_t sourceType = 0;
    std::int32_t level = 0;
    DateStamp date;
    std::uint8_t attributeMask = 0;  // 32
    std::uint8_t legacyByte = 0;     // 33
    std::uint8_t numberSuffix1 = 0;  // 34: 0x80 + nn, or 0
    std::uint8_t numberSuffix2 = 0;  // 35
    std::int32_t word36 = 0;
    std::array<std::uint8_t, 6> kept40{};
    std::uint8_t requiredFlag = 0;   // 46
    std::uint8_t flags47 = 0;
    std::uint8_t attributeSet = 0;   // 48
    std::uint8_t attributeValues = 0; // 49: bit 0 French
    std::uint16_t word50 = 0;
    std::int32_t word52 = 0;
    std::uint8_t byte56 = 0;
    std::array<char, 6> number{};    // 57: five or six digits
    std::uint8_t byte63 = 0;         // the number's NUL
    std::array<char, 16> approvalDate{};
    std::array<char, 79> title{};    // full title has no terminator
    std::uint8_t languageBits = 0;   // 159: 0x40 English, 0x80 French
    std::array<char, 47> name{};     // full name has no terminator
    std::array<std::uint8_t, 17> kept207{};

    bool isMasterDerived() const { return sourceType == 1 || sourceType == 6; }
    // The number as the reports key a section: six digits as three blank-separated
    // pairs, with ".nn" for a first sub-number; five digits as stored, never with one.
    std::string reportNumberText() const;

    void read(ByteReader& in);
    void write(ByteWriter& out) const;
    bool operator==(const SectionEntry&) const = default;
};

} // namespace tamrin
