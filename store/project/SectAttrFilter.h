#pragma once
// Up to four criteria on a section's entry attributes for the store's section
// walks. A section matches when it matches any one criterion in use.
#include <array>
#include <cstdint>

namespace tamrin {

struct SectAttrCriterion {
    static constexpr std::int32_t kAnyType = 10;
    static constexpr std::int32_t kAnyLevel = 13;
    static constexpr std::uint8_t kAnyMask = 255;

    std::int32_t kind = 0;
    std::int32_t type = kAnyType;
    std::int32_t level = kAnyLevel;
    std::uint8_t mask = kAnyMask;
    std::uint8_t flagMask = 0;
    std::uint8_t flagValue = 0;
    std::uint8_t require = 0;
    std::uint8_t followLinks = 0;
};

// The entry fields a criterion tests.
struct SectAttrValues {
    std::int32_t kind = 0;
    std::int32_t type = 0;
    std::int32_t level = 0;
    std::uint8_t mask = 0;      // attribute mask byte (entry byte 32)
    std::uint8_t required = 0;  // entry byte 46
    std::uint8_t setBits = 0;   // attribute-set bits (entry byte 48)
    std::uint8_t values = 0;    // attribute values (entry byte 49)
};

struct SectAttrFilter {
    static constexpr std::uint32_t kMaxCriteria = 4;

    std::uint32_t count = 0;
    std::array<SectAttrCriterion, kMaxCriteria> criteria{};

    // One cleared criterion: every ordinary section (kind 0) of any type and level.
    static SectAttrFilter all()
    {
        SectAttrFilter f;
        f.count = 1;
        return f;
    }

    // Appends a criterion; one for type 1 is followed by the same for type 6
    // (master-derived sections are never filtered apart). Refuses, changing
    // nothing, when the criteria would not fit.
    bool addCriterion(std::int32_t type, std::int32_t level, std::uint8_t mask, bool require);
    bool followsLinks() const;
    bool matches(const SectAttrValues& entry) const;
    static bool matches(const SectAttrCriterion& c, const SectAttrValues& entry);
};

} // namespace tamrin
