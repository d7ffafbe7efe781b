/*
 * Maps a section number's text to the key its division sorts under; text of neither accepted form
 * shares one fallback key.
 */
#include "store/project/SectionNumber.h"

#include "sectiontext/util/AsciiDigit.h"

namespace tamrin {

namespace {

constexpr std::string_view kDivisionLetters = "ABCDEFGZ";

int twoDigits(std::string_view s) { return (s[0] - '0') * 10 + (s[1] - '0'); }

} // namespace

int divisionKey(std::string_view n)
{
    if (n.size() == 5 && allDigits(n.substr(1))) {
        if (isDigit(n[0]))
            return twoDigits(n);
        const auto letter = kDivisionLetters.find(n[0]);
        if (letter != std::string_view::npos)
            return 49 + static_cast<int>(letter);
    }
    // Six digits need a leading 0 to 4: "033000" gives 3, but "500000" falls through to 58.
    if (n.size() == 6 && allDigits(n) && n[0] <= '4')
        return twoDigits(n);
    return 58;
}

} // namespace tamrin
