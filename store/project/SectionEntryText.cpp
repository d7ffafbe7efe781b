/*
 * Converts between the packed fields of a section entry and readable text. A number is stored as
 * bare characters, with up to two sub-numbers kept apart in suffix bytes whose bit 0x80 means
 * present and whose low seven bits hold the value. The display text and the file key are both
 * rebuilt from those same fields, so a change to the packing must be made in the writer and in
 * both readers.
 */
#include "store/project/SectionEntryText.h"

#include "master/layout/SectionNumbers.h"
#include "platform/FixedField.h"
#include "sectiontext/util/AsciiDigit.h"

#include <algorithm>

namespace tamrin {

namespace {

std::string twoDigits(unsigned value)
{
    std::string s;
    // A suffix holds seven bits, so values up to 127 occur and need a third digit.
    if (value >= 100)
        s.push_back(static_cast<char>('0' + value / 100));
    s.push_back(static_cast<char>('0' + value / 10 % 10));
    s.push_back(static_cast<char>('0' + value % 10));
    return s;
}

// Up to N bytes, no terminator needed when full; the rest NUL-filled.
template <std::size_t N>
void copyFull(std::array<char, N>& field, std::string_view text)
{
    const std::size_t n = std::min(text.size(), N);
    std::copy_n(text.begin(), n, field.begin());
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(n), field.end(), '\0');
}

// Three pairs separated by blanks ("dd dd dd"), possibly followed by sub-numbers.
bool isSpacedPairs(std::string_view text)
{
    if (text.size() < 8 || text[2] != ' ' || text[5] != ' ')
        return false;
    for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u})
        if (text[i] == ' ' || text[i] == '\0')
            return false;
    return true;
}

} // namespace

bool setShortNumber(SectionEntry& e, std::string_view text)
{
    // Only the three forms below are numbers; anything else (a shorter text
    // read by position would store its terminator and beyond) changes nothing.
    const bool compact = text.size() == 5 || (text.size() == 6 && text.find(' ') == std::string_view::npos);
    if (!compact && !isSpacedPairs(text))
        return false;
    e.numberSuffix1 = 0;
    e.numberSuffix2 = 0;
    // This form leaves byte63 as it was, while the two six-character forms clear it.
    if (text.size() == 5) {
        copyFull(e.number, text);
        return false;
    }
    if (text.size() == 6 && text.find(' ') == std::string_view::npos) {
        copyFull(e.number, text);
        e.byte63 = 0;
        return false;
    }
    const char pairs[6] = {text[0], text[1], text[3], text[4], text[6], text[7]};
    std::copy(pairs, pairs + 6, e.number.begin());
    e.byte63 = 0;
    if (text.size() >= 11 && isDigit(text[9]) && isDigit(text[10])) {
        // For "09 21 16.13" the digits at positions 9 and 10 give 13, stored as 0x8D. The
        // separator at position 8 is not checked.
        e.numberSuffix1 = static_cast<std::uint8_t>(0x80 + (text[9] - '0') * 10 + (text[10] - '0'));
        return true;
    }
    return false;
}

std::string numberText(const SectionEntry& e)
{
    const std::string_view n = fieldText(e.number);
    if (n.size() != 6)
        return std::string(n);
    std::string s = spacedSectionNumber(n);
    // The second suffix is written behind the first, so it shows only with it.
    if (e.numberSuffix1 & 0x80) {
        s.append(".").append(twoDigits(e.numberSuffix1 & 0x7F));
        if (e.numberSuffix2 & 0x80) {
            // Eleven characters are the three spaced pairs (8) plus a dot and two digits.
            s.resize(11);
            s.append(".").append(twoDigits(e.numberSuffix2 & 0x7F));
        }
    }
    return s;
}

// With join set, number 092116 with suffixes 13 and 5 gives "092116_13_05"; a five-character
// number returns early, without suffixes.
std::string sectionFileKey(const SectionEntry& e, bool join)
{
    const std::string_view n = fieldText(e.number);
    std::string key{n.substr(0, 5)};
    if (n.size() < 6)
        return key;
    key.push_back(n[5]);
    for (std::uint8_t suffix : {e.numberSuffix1, e.numberSuffix2}) {
        if (!(suffix & 0x80))
            continue;
        if (join)
            key.push_back('_');
        key += twoDigits(suffix & 0x7F);
    }
    return key;
}

std::string_view title(const SectionEntry& e) { return fieldText(e.title); }

void setTitle(SectionEntry& e, std::string_view text) { copyFull(e.title, text); }

void setLanguage(SectionEntry& e, int language)
{
    static constexpr std::uint8_t bits[] = {0x40, 0x80, 0xC0};
    // The old language bits must go first, since the new ones are only ORed in.
    e.languageBits &= 0x3F;
    if (language >= 0 && language <= 2)
        e.languageBits |= bits[language];
}

// With several bits in mask, one bit is enough for each of the two tests.
int attributeBit(const SectionEntry& e, std::uint8_t mask)
{
    if ((e.attributeSet & mask) == 0)
        return -1;
    return (e.attributeValues & mask) ? 1 : 0;
}

} // namespace tamrin
