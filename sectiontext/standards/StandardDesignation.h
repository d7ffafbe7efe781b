#pragma once
// The printed form of a standard designation and its split into number, year,
// edition and suffix. Designations are OEM text; 0xB0 is the hard space, shown
// as a blank but never broken at the end of a line.
#include "sectiontext/standards/StandardsOrgTable.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tamrin {

inline constexpr char kHardSpace = '\xB0';
// Longest designation the formatter accepts, and the most it grows to.
inline constexpr int kMaxDesignationLength = 84;
inline constexpr int kMaxFormattedLength = 85;

// Writes the designation (prefix included) with its hard spaces into out and
// returns the 1-based position of the number's first character (see the .cpp),
// 0 for a format kind above 9, or -1 when the text is empty, longer than 84
// characters or the code names no table entry. out is cleared on -1.
int formatStandardNumber(std::string& out, std::string_view designation, StandardOrgCode code);

struct StandardDesignationParts {
    int numberLength = 0;     // leading characters of the (possibly changed) text that form the number
    int slashPosition = 0;    // the '/' between two alternative numbers; 0 when not split
    int secondPosition = 0;   // slashPosition + 2 when split, else 0
    char language = 0;        // 'F' for a French edition, else 0
    std::string year;         // four digits, or empty
    std::string edition;      // at most kEditionCapacity characters
    std::string suffix;       // at most the caller's capacity

    static constexpr std::size_t kEditionCapacity = 15;

    std::string_view firstAlternative(std::string_view text) const;
    std::string_view secondAlternative(std::string_view text) const;
};

// Splits the designation text that follows its prefix. The text may be
// changed (a leading "(F)" or a repeated year between alternatives is
// removed). Returns 1 when the text is not empty (numberLength may still be
// 0), 0 for an empty text.
int parseStandardDesignation(std::string& text, StandardOrgCode code, StandardDesignationParts& parts,
                             std::size_t suffixCapacity = 24);

} // namespace tamrin
