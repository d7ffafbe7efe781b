/*
 * Changes case byte by byte through two 256-entry tables built at compile time for the Windows
 * ANSI code page. Bytes without a partner map to themselves, so ß, × and ÷ come back unchanged and
 * the length never changes. toLowerIn picks between these tables and the OEM ones by the caller's
 * code page.
 */
#include "sectiontext/AnsiCase.h"

#include "sectiontext/OemCase.h"

#include <array>
#include <cstdint>

namespace tamrin {
namespace {

struct CaseTables {
    std::array<std::uint8_t, 256> upper{};
    std::array<std::uint8_t, 256> lower{};
};

constexpr void pair(CaseTables& t, int small, int capital)
{
    t.upper[small] = static_cast<std::uint8_t>(capital);
    t.lower[capital] = static_cast<std::uint8_t>(small);
}

constexpr CaseTables buildTables()
{
    CaseTables t;
    for (int i = 0; i < 256; ++i) t.upper[i] = t.lower[i] = static_cast<std::uint8_t>(i);
    for (int c = 'a'; c <= 'z'; ++c) pair(t, c, c - 'a' + 'A');
    // à..þ and À..Þ, except ÷ (0xF7) and × (0xD7); ß and ÿ differ below.
    for (int c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7) pair(t, c, c - 0x20);
    pair(t, 0x9A, 0x8A); // š Š
    pair(t, 0x9C, 0x8C); // œ Œ
    pair(t, 0x9E, 0x8E); // ž Ž
    pair(t, 0xFF, 0x9F); // ÿ Ÿ
    return t;
}

constexpr CaseTables kTables = buildTables();

std::string mapped(std::string_view text, const std::array<std::uint8_t, 256>& table)
{
    std::string out(text);
    // Where char is signed, é (0xE9) would index as -23; the cast makes it 233, which maps to 0xC9
    // in the upper table.
    for (char& c : out) c = static_cast<char>(table[static_cast<std::uint8_t>(c)]);
    return out;
}

} // namespace

char ansiUpper(char c) { return static_cast<char>(kTables.upper[static_cast<std::uint8_t>(c)]); }
char ansiLower(char c) { return static_cast<char>(kTables.lower[static_cast<std::uint8_t>(c)]); }
std::string toAnsiUpper(std::string_view text) { return mapped(text, kTables.upper); }
std::string toAnsiLower(std::string_view text) { return mapped(text, kTables.lower); }

std::string toLowerIn(CodePage page, std::string_view text)
{
    return page == CodePage::Ansi ? toAnsiLower(text) : toOemLower(text);
}

} // namespace tamrin
