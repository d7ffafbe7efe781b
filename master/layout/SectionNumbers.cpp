/*
 * Converts section numbers between compact, spaced and printed forms, picking the rule by the
 * text's length first. spacedSectionNumber builds the spaced text, and sectionNumberDisplay adds a
 * column width to it and may change the caller's option. For references, compactSectionNumber
 * takes separators out and displaySectionNumber puts them in. The functions share no state, and a
 * length they do not know gives either the input or an empty text, depending on the function.
 */
#include "master/layout/SectionNumbers.h"

#include "sectiontext/util/AsciiDigit.h"

#include <algorithm>

namespace tamrin {

namespace {

constexpr char kHardSpace = static_cast<char>(0xB0);

bool isSeparator(char c) { return c == ' ' || c == kHardSpace; }

// The caller must have checked the length: substr throws when an offset lies past the end of the
// text.
std::string pairs(std::string_view s, std::size_t a, std::size_t b, std::size_t c)
{
    std::string out;
    out.append(s.substr(a, 2)).push_back(' ');
    out.append(s.substr(b, 2)).push_back(' ');
    out.append(s.substr(c, 2));
    return out;
}

// An index past the end counts as no digit, so the test cannot read outside the text.
bool digitsAt(std::string_view s, std::initializer_list<std::size_t> at)
{
    return std::all_of(at.begin(), at.end(), [&](std::size_t i) { return i < s.size() && isDigit(s[i]); });
}

} // namespace

std::string spacedSectionNumber(std::string_view n, SpacedBy spacedBy)
{
    switch (n.size()) {
    case 6: return pairs(n, 0, 2, 4);
    case 8:
        if (n[2] == ' ' || (spacedBy == SpacedBy::BlankOrHardSpace && n[2] == kHardSpace)) return std::string(n);
        return pairs(n, 0, 2, 4) + "." + std::string(n.substr(6, 2));
    // Index 6 holds the number's own separator and is skipped: "051200.02" becomes "05 12 00.02".
    case 9: return pairs(n, 0, 2, 4) + "." + std::string(n.substr(7, 2));
    case 10: return pairs(n, 0, 2, 4) + "." + std::string(n.substr(6, 2)) + "." + std::string(n.substr(8, 2));
    default: return std::string(n);
    }
}

SectionNumberDisplay sectionNumberDisplay(std::string_view n, int& option, SpacedBy spacedBy)
{
    SectionNumberDisplay d;
    const bool compact = option <= 1;
    switch (n.size()) {
    case 5:
        d.text = n;
        // The caller reads the option again after the call. Going back to 1 makes writeTitleBlock
        // print the full "Section" label, as nothing had to be squeezed in.
        if (option == 2) option = 1;
        break;
    case 6:
        d.text = spacedSectionNumber(n, spacedBy);
        if (option == 2) option = 1;
        break;
    case 8:
        if (compact) {
            d.text = n;
        } else {
            d.text = spacedSectionNumber(n, spacedBy);
            // "05120002" grows to 11 characters but keeps width 8; the label writeTitleBlock uses
            // for option 2 is three characters shorter and makes up the difference. A text that
            // came in already spaced has 8 characters and needs no short label.
            if (option == 2) {
                d.width = 8;
                if (d.text.size() <= 8) option = 1;
            } else if (option == 3) {
                d.width = static_cast<int>(d.text.size());
            }
        }
        break;
    case 10:
        if (compact) {
            d.text = n;
            d.width = 10;
        } else {
            d.text = spacedSectionNumber(n, spacedBy);
            // The spaced text has 14 characters, as in "05 12 00.02.03". Option 3 reserves them
            // all, while the other expanded options reserve 11.
            d.width = option == 3 ? 14 : 11;
        }
        break;
    case 11:
    case 14:
        d.text = n;
        d.width = static_cast<int>(n.size());
        break;
    default:
        break;
    }
    d.width = std::clamp(d.width, 8, 14);
    return d;
}

std::string compactSectionNumber(std::string_view n)
{
    const auto sep = [&](std::size_t i) { return isSeparator(n[i]); };
    switch (n.size()) {
    case 5:
    case 6:
    case 10: return std::string(n);
    case 8:
        // Two forms have 8 characters, so the pattern decides: "05 12 00" becomes "051200", while
        // "05120002" is compact already and stays.
        if (digitsAt(n, {0, 1, 3, 4, 6, 7}) && sep(2) && sep(5))
            return std::string(n.substr(0, 2)) + std::string(n.substr(3, 2)) + std::string(n.substr(6, 2));
        return std::string(n);
    case 9:
        if (n[6] == '.') return std::string(n.substr(0, 6)) + std::string(n.substr(7, 2));
        {
            std::string out;
            for (char c : n)
                if (!isSeparator(c) && c != '.') out.push_back(c);
            return out.substr(0, 14);
        }
    case 11:
        // "05 12 00.02" becomes "05120002". Any other text of this length gives an empty result,
        // not the input.
        if (digitsAt(n, {0, 1, 3, 4, 6, 7, 9, 10}) && sep(2) && sep(5) && n[8] == '.')
            return std::string(n.substr(0, 2)) + std::string(n.substr(3, 2)) + std::string(n.substr(6, 2)) +
                   std::string(n.substr(9, 2));
        return {};
    case 14:
        if (digitsAt(n, {0, 1, 3, 4, 6, 7, 9, 10, 12, 13}) && sep(2) && sep(5) && n[8] == '.' && n[11] == '.')
            return std::string(n.substr(0, 2)) + std::string(n.substr(3, 2)) + std::string(n.substr(6, 2)) +
                   std::string(n.substr(9, 2)) + std::string(n.substr(12, 2));
        return {};
    default: return {};
    }
}

std::string displaySectionNumber(std::string_view c, bool hardSpaces)
{
    std::string out;
    switch (c.size()) {
    case 5:
    case 11:
    case 14: out = c; break;
    case 6:
    case 9:
    case 12:
        out = pairs(c, 0, 2, 4);
        if (c.size() >= 9) out += "." + std::string(c.substr(6, 2));
        if (c.size() == 12) out += "." + std::string(c.substr(9, 2));
        break;
    case 8:
        if (std::any_of(c.begin(), c.end(), isSeparator)) return std::string(c);
        out = pairs(c, 0, 2, 4) + "." + std::string(c.substr(6, 2));
        break;
    case 10:
        // Ten compact characters hold five pairs, so a blank among them means another form, and
        // the result is empty.
        if (c.find(' ') != std::string_view::npos) return {};
        out = pairs(c, 0, 2, 4) + "." + std::string(c.substr(6, 2)) + "." + std::string(c.substr(8, 2));
        break;
    default: return {};
    }
    // Done last because each blank grows to six characters, which would upset the choice by length
    // above: "05 12 00" ends up with 18.
    if (!hardSpaces) return out;
    std::string spaced;
    for (char ch : out) {
        if (ch == ' ')
            spaced += "&nbsp;";
        else
            spaced.push_back(ch);
    }
    return spaced;
}

} // namespace tamrin
