#include "sectiontext/lineformat/OemCase.h"

#include "sectiontext/lineformat/CaseTable.h"

namespace tamrin {
namespace {

constexpr CaseTable buildTables()
{
    CaseTable t = CaseTable::ascii();
    // The letters of code page 437 that exist in both cases outside ASCII.
    t.pair(0x87, 0x80); // ç Ç
    t.pair(0x81, 0x9A); // ü Ü
    t.pair(0x82, 0x90); // é É
    t.pair(0x84, 0x8E); // ä Ä
    t.pair(0x86, 0x8F); // å Å
    t.pair(0x91, 0x92); // æ Æ
    t.pair(0x94, 0x99); // ö Ö
    t.pair(0xA4, 0xA5); // ñ Ñ
    return t;
}

constexpr CaseTable kTables = buildTables();

} // namespace

char oemUpper(char c) { return CaseTable::apply(kTables.upper, c); }
char oemLower(char c) { return CaseTable::apply(kTables.lower, c); }
void makeOemUpper(std::string& text) { CaseTable::applyInPlace(kTables.upper, text); }
void makeOemLower(std::string& text) { CaseTable::applyInPlace(kTables.lower, text); }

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
