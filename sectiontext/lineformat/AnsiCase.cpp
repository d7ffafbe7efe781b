#include "sectiontext/lineformat/AnsiCase.h"

#include "sectiontext/lineformat/CaseTable.h"
#include "sectiontext/lineformat/OemCase.h"

namespace tamrin {
namespace {

constexpr CaseTable buildTables()
{
    CaseTable t = CaseTable::ascii();
    // à..þ and À..Þ, except ÷ (0xF7) and × (0xD7); ß has no single capital.
    for (int c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7) t.pair(c, c - 0x20);
    t.pair(0x9A, 0x8A); // š Š
    t.pair(0x9C, 0x8C); // œ Œ
    t.pair(0x9E, 0x8E); // ž Ž
    t.pair(0xFF, 0x9F); // ÿ Ÿ
    return t;
}

constexpr CaseTable kTables = buildTables();

std::string mapped(std::string_view text, const std::array<std::uint8_t, 256>& table)
{
    std::string out(text);
    CaseTable::applyInPlace(table, out);
    return out;
}

} // namespace

char ansiUpper(char c) { return CaseTable::apply(kTables.upper, c); }
char ansiLower(char c) { return CaseTable::apply(kTables.lower, c); }
std::string toAnsiUpper(std::string_view text) { return mapped(text, kTables.upper); }
std::string toAnsiLower(std::string_view text) { return mapped(text, kTables.lower); }

std::string toLowerIn(CodePage page, std::string_view text)
{
    return page == CodePage::Ansi ? toAnsiLower(text) : toOemLower(text);
}

} // namespace tamrin
