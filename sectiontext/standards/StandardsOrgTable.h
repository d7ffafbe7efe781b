#pragma once
// The standards organisations whose document numbers section text cites, with
// the prefix forms by which a designation is recognised in running text. The
// order of rows, members and forms matters: the first match wins.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tamrin {

// Names a row (bits 0-5), a member of that row (bits 6-7) and one of the
// member's prefix forms (bits 8-9). The low byte names the organisation.
// Callers may pass codes with higher bits set or the value 255 ("unknown");
// only the table lookups below decide whether a code names a real entry.
struct StandardOrgCode {
    std::uint32_t value = 0;

    constexpr int row() const { return static_cast<int>(value & 0x3F); }
    constexpr int member() const { return static_cast<int>((value >> 6) & 0x3); }
    constexpr int form() const { return static_cast<int>((value >> 8) & 0x3); }
    constexpr int lowByte() const { return static_cast<int>(value & 0xFF); }

    static constexpr StandardOrgCode make(int row, int member, int form)
    {
        return {static_cast<std::uint32_t>((row & 0x3F) | ((member & 0x3) << 6) | ((form & 0x3) << 8))};
    }
    friend constexpr bool operator==(StandardOrgCode a, StandardOrgCode b) { return a.value == b.value; }
};

inline constexpr StandardOrgCode kUnknownStandardOrg{255};

struct StandardsOrgMember {
    int orgClass = -1;                      // -1: no member in this slot
    std::string_view name;                  // canonical name, e.g. "CAN/CSA"
    std::array<std::string_view, 4> forms;  // as written in text; an empty form ends the list
};

struct StandardsOrgRow {
    int kind = 0;  // designation format kind
    std::array<StandardsOrgMember, 4> members;
};

class StandardsOrgTable {
public:
    static constexpr int kRowCount = 21;

    static const StandardsOrgRow& row(int index);  // index must be 0..20
    // Null when the code's row lies outside the table or its member slot is empty.
    static const StandardsOrgMember* member(StandardOrgCode code);
    // Empty when the code names no entry.
    static std::string_view prefixForm(StandardOrgCode code);
    // The row's format kind, or -1 when the code's row lies outside the table.
    static int kind(StandardOrgCode code);
    static bool isValid(StandardOrgCode code) { return !prefixForm(code).empty(); }
};

// The organisation key of database records and types: "%3.3d" of the low byte.
std::string standardOrgKey(StandardOrgCode code);

} // namespace tamrin
