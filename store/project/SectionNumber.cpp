#include "store/project/SectionNumber.h"

namespace tamrin {

namespace {

constexpr std::string_view kDivisionLetters = "ABCDEFGZ";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view s)
{
    for (char c : s)
        if (!isDigit(c))
            return false;
    return true;
}

int twoDigits(std::string_view s) { return (s[0] - '0') * 10 + (s[1] - '0'); }

std::string threePairs(std::string_view n)
{
    std::string out;
    out.reserve(16);
    out.append(n.substr(0, 2)).push_back(' ');
    out.append(n.substr(2, 2)).push_back(' ');
    out.append(n.substr(4, 2));
    return out;
}

} // namespace

std::string formatSectionNumber(std::string_view n)
{
    switch (n.size()) {
    case 6:
        return threePairs(n);
    case 8:
        if (n[2] == ' ')
            break;
        return threePairs(n) + "." + std::string(n.substr(6, 2));
    case 9:
        // The text's own separator at position 6 is skipped.
        return threePairs(n) + "." + std::string(n.substr(7, 2));
    case 10:
        return threePairs(n) + "." + std::string(n.substr(6, 2)) + "." + std::string(n.substr(8, 2));
    default:
        break;
    }
    return std::string(n);
}

int divisionKey(std::string_view n)
{
    if (n.size() == 5 && allDigits(n.substr(1))) {
        if (isDigit(n[0]))
            return twoDigits(n);
        const auto letter = kDivisionLetters.find(n[0]);
        if (letter != std::string_view::npos)
            return 49 + static_cast<int>(letter);
    }
    if (n.size() == 6 && allDigits(n) && n[0] <= '4')
        return twoDigits(n);
    return 58;
}

} // namespace tamrin
