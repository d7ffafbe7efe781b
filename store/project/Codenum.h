#pragma once
// A codenum names one section of one open project: bits 12-14 the slot - 1,
// bits 6-11 the group - 1, bits 0-5 the item - 1; bit 15 set means none.
#include <cstdint>

namespace tamrin {

using codenum = std::uint16_t;

inline constexpr codenum kNoSection = 0x8000;
// A 12-bit code (group and item) kept in memory that names nothing yet.
inline constexpr std::uint16_t kUnassignedCode = 4095;

constexpr codenum makeCodenum(int slot, int group, int item)
{
    return static_cast<codenum>(((slot - 1) & 7) << 12 | ((group - 1) & 63) << 6 | ((item - 1) & 63));
}
constexpr bool isNoSection(codenum code) { return (code & 0x8000) != 0; }
constexpr int codeSlot(codenum code) { return ((code >> 12) & 7) + 1; }
constexpr int codeGroup(codenum code) { return ((code >> 6) & 63) + 1; }
constexpr int codeItem(codenum code) { return (code & 63) + 1; }
// The section's code within its project (group and item).
constexpr std::uint16_t localCode(codenum code) { return code & 0x0FFF; }
constexpr codenum codeInSlot(int slot, std::uint16_t local)
{
    return static_cast<codenum>(((slot - 1) & 7) << 12 | (local & 0x0FFF));
}

} // namespace tamrin
