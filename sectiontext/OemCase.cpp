/*
 * Changes case in code page 437 text through two tables built at compile time, one byte in and one
 * byte out. The make functions work in place and the to functions run them on a copy.
 */
#include "sectiontext/OemCase.h"

#include <array>
#include <cstdint>

namespace tamrin {
namespace {

struct CasePair {
    std::uint8_t small;
    std::uint8_t capital;
};

// The letters of code page 437 that exist in both cases outside ASCII.
constexpr CasePair kOemPairs[] = {
    {0x87, 0x80}, // ç Ç
    {0x81, 0x9A}, // ü Ü
    {0x82, 0x90}, // é É
    {0x84, 0x8E}, // ä Ä
    {0x86, 0x8F}, // å Å
    {0x91, 0x92}, // æ Æ
    {0x94, 0x99}, // ö Ö
    {0xA4, 0xA5}, // ñ Ñ
};

struct CaseTables {
    std::array<std::uint8_t, 256> upper{};
    std::array<std::uint8_t, 256> lower{};
};

constexpr CaseTables buildTables()
{
    CaseTables t;
    // Each byte starts as its own partner, so a letter with no capital in the code page, such as à
    // (0x85), passes through both tables unchanged.
    for (int i = 0; i < 256; ++i) {
        t.upper[i] = static_cast<std::uint8_t>(i);
        t.lower[i] = static_cast<std::uint8_t>(i);
    }
    for (int c = 'a'; c <= 'z'; ++c) {
        t.upper[c] = static_cast<std::uint8_t>(c - 'a' + 'A');
        t.lower[c - 'a' + 'A'] = static_cast<std::uint8_t>(c);
    }
    for (const CasePair& p : kOemPairs) {
        t.upper[p.small] = p.capital;
        t.lower[p.capital] = p.small;
    }
    return t;
}

constexpr CaseTables kTables = buildTables();

} // namespace

char oemUpper(char c)
{
    // The cast keeps the index between 0 and 255; as a signed char, é (0x82) would be -126.
    return static_cast<char>(kTables.upper[static_cast<std::uint8_t>(c)]);
}

char oemLower(char c)
{
    return static_cast<char>(kTables.lower[static_cast<std::uint8_t>(c)]);
}

void makeOemUpper(std::string& text)
{
    for (char& c : text) c = oemUpper(c);
}

void makeOemLower(std::string& text)
{
    for (char& c : text) c = oemLower(c);
}

std::string toOemUpper(std::string_view text)
{
    std::string out(text);
    makeOemUpper(out);
    return out;
}

std::string toOemLower(std::string_view text)
{
    std::string out(text);
    makeOemLower(out);
    return out;
}

} // namespace tamrin
