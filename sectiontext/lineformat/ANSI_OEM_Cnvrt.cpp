/*
 * Converts text between the OEM and ANSI code pages byte by byte through lookup tables.
 * buildTables fills them once for the shared instance in codePages(), and a default-constructed
 * converter copies that result. Each OEM code from 32 up is entered with its explicit pair or,
 * failing that, as itself; ANSI codes still unclaimed then get a fallback.
 */
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"

#include <utility>

namespace tamrin {
namespace {

struct Pair {
    std::uint8_t oem, ansi;
};

// The OEM characters whose ANSI form differs from their code, plus the three
// RTF-significant characters, which must never be taken by another pair.
constexpr Pair explicitPairs[] = {
    {0x80, 0xC7}, {0x81, 0xFC}, {0x82, 0xE9}, {0x83, 0xE2}, {0x84, 0xE4}, {0x85, 0xE0},
    {0x86, 0xE5}, {0x87, 0xE7}, {0x88, 0xEA}, {0x89, 0xEB}, {0x8A, 0xE8}, {0x8B, 0xEF},
    {0x8C, 0xEE}, {0x8D, 0xEC}, {0x8E, 0xC4}, {0x8F, 0xC5}, {0x90, 0xC9}, {0x91, 0xE6},
    {0x92, 0xC6}, {0x93, 0xF4}, {0x94, 0xF6}, {0x95, 0xF2}, {0x96, 0xFB}, {0x97, 0xF9},
    {0x98, 0xFF}, {0x99, 0xD6}, {0x9A, 0xDC}, {0xA0, 0xE1}, {0xA1, 0xED}, {0xA2, 0xF3},
    {0xA3, 0xFA}, {0xAB, 0xBD}, {0xAC, 0xBC}, {0xAE, 0xAB}, {0xAF, 0xBB}, {0xB0, 0x7E},
    {0xE0, 0xB0}, {0xE6, 0xB5}, {0xED, 0xD8}, {0xF1, 0xB1}, {0xF8, 0xB0}, {0xFC, 0xB3},
    {0xFD, 0xB2}, {'\\', '\\'}, {'{', '{'}, {'}', '}'},
};

// ANSI characters that no OEM code claims. Without an entry they would turn
// into NUL bytes inside the stored text; each gets the nearest plain character
// instead (the no-break space becomes the stored text's hard space).
constexpr Pair ansiFallbacks[] = {
    {'E', 0x80},  {'?', 0x81}, {',', 0x82}, {'f', 0x83}, {'"', 0x84}, {'.', 0x85},
    {'+', 0x86},  {'+', 0x87}, {'^', 0x88}, {'%', 0x89}, {'S', 0x8A}, {'<', 0x8B},
    {'O', 0x8C},  {'?', 0x8D}, {'Z', 0x8E}, {'?', 0x8F}, {'?', 0x90}, {'\'', 0x91},
    {'\'', 0x92}, {'"', 0x93}, {'"', 0x94}, {'*', 0x95}, {'-', 0x96}, {'-', 0x97},
    {'~', 0x98},  {'T', 0x99}, {'s', 0x9A}, {0xB0, 0xA0}, {'!', 0xA1}, {'c', 0xA2},
    {'L', 0xA3},  {'-', 0xAC}, {'R', 0xAE}, {'-', 0xAF}, {'n', 0xF1}, {'o', 0xF8},
    {'y', 0xFD},
};

const Pair* findExplicit(int oem)
{
    for (const Pair& p : explicitPairs)
        if (p.oem == oem) return &p;
    return nullptr;
}

} // namespace

ANSI_OEM_Cnvrt::ANSI_OEM_Cnvrt() : ANSI_OEM_Cnvrt(codePages()) {}

// A zero in ansiToOem means unclaimed, which works because the OEM codes entered start at 32. An
// explicit pair displaces an identity default but not another explicit pair: ANSI 0xE9 first goes
// to OEM 0xE9 by default, then 0x82 takes it over.
void ANSI_OEM_Cnvrt::addPair(int oem, int ansi, bool identityDefault)
{
    oemToAnsi[oem] = static_cast<std::uint8_t>(ansi);
    oemToAnsiDefault[oem] = identityDefault ? 1 : 0;
    if (ansiToOem[ansi] == 0) {
        ansiToOem[ansi] = static_cast<std::uint8_t>(oem);
        ansiToOemDefault[ansi] = identityDefault ? 1 : 0;
    } else if (ansiToOemDefault[ansi] && !identityDefault) {
        ansiToOem[ansi] = static_cast<std::uint8_t>(oem);
        ansiToOemDefault[ansi] = 0;
    }
}

void ANSI_OEM_Cnvrt::fillAnsiFallbacks()
{
    for (const Pair& f : ansiFallbacks)
        if (ansiToOem[f.ansi] == 0) ansiToOem[f.ansi] = f.oem;
}

void ANSI_OEM_Cnvrt::buildTables()
{
    ansiToOem.fill(0);
    ansiToOemDefault.fill(0);
    oemToAnsiDefault.fill(0);
    oemToAnsi.fill(0);
    // Counting down lets the higher code win where two explicit pairs share an ANSI character:
    // 0xF8 claims ANSI 0xB0 before 0xE0 is reached, though both convert to 0xB0 in the other
    // direction.
    for (int oem = 255; oem >= 32; --oem) {
        if (const Pair* p = findExplicit(oem))
            addPair(oem, p->ansi, false);
        else
            addPair(oem, oem, true);
    }
    // Must come last: fallback entries carry no default mark, so addPair could not replace them.
    fillAnsiFallbacks();
}

namespace {

std::string convertText(std::string_view text, const ANSI_OEM_Cnvrt::Table& table)
{
    std::string out(text);
    for (char& c : out) {
        const auto b = static_cast<std::uint8_t>(c);
        // Table entries below 32 stay zero, so looking them up would turn tabs and line ends into
        // NUL bytes.
        if (b >= 32) c = static_cast<char>(table[b]);
    }
    return out;
}

} // namespace

std::string ANSI_OEM_Cnvrt::ansiToOemText(std::string_view ansi) const { return convertText(ansi, ansiToOem); }

std::string ANSI_OEM_Cnvrt::oemToAnsiText(std::string_view oem) const { return convertText(oem, oemToAnsi); }

const ANSI_OEM_Cnvrt& codePages()
{
    // The Build constructor is needed here because the default one calls codePages() and would
    // re-enter this initialisation.
    static const ANSI_OEM_Cnvrt tables{ANSI_OEM_Cnvrt::Build{}};
    return tables;
}

} // namespace tamrin
