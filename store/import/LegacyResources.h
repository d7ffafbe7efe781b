#pragma once
// The resource file (".res") beside a legacy project list: typed entries, of
// which only the page-header description ("HEDR" 1000) is used, to build the
// imported project's header layout.
#include "sectiontext/headers/HdrLayout.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tamrin {

struct LegacyResourceEntry {
    static constexpr int kHeader = 0;      // "HEDR"
    static constexpr int kStringList = 1;  // "STR#"
    static constexpr int kString = 2;      // "STR "

    int type = 0;
    std::uint16_t id = 0;
    std::uint32_t length = 0;
    std::string_view data; // inside the parsed file's bytes
};

// The table a resource file may hold; a file with more entries is refused.
inline constexpr std::size_t kMaxLegacyResources = 20;
inline constexpr std::uint16_t kLegacyHeaderId = 1000;
inline constexpr std::size_t kLegacyHeaderBytes = 32;

// Walks the entries (type, uint16 id, uint32 length, data, little-endian) to
// the end of data. False at an unknown type, a length that runs past the
// data, a cut entry head, or more than kMaxLegacyResources entries.
bool parseResourceFile(std::string_view data, std::vector<LegacyResourceEntry>& table);

// The header layout a "HEDR" 1000 description gives: sixteen words forming
// the rectangles (first row, last row, first column, last column) of the
// section title, project title, section number and date. Kinds, gaps and
// justification stay those of the built-in three-column layout.
HdrLayout layoutFromLegacyHeader(const std::array<std::uint16_t, 16>& w);

} // namespace tamrin
