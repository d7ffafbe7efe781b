/*
 * Checks the conversion between the OEM and ANSI code pages, first over whole tables and then by
 * single bytes and short texts. The expected tables come from golden files loaded by readGolden,
 * so a change to the mapping has to be made there too. In the flag tables, 1 marks an identity
 * default and 0 an explicit pair.
 */
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace tamrin {
namespace {

ANSI_OEM_Cnvrt::Table readGolden(const std::string& name)
{
    std::ifstream in(std::string(TAMRIN_TEST_DATA) + "/" + name);
    EXPECT_TRUE(in) << name;
    ANSI_OEM_Cnvrt::Table table{};
    std::string row;
    std::size_t n = 0;
    while (std::getline(in, row)) {
        if (row.empty() || row[0] == '#') continue;
        std::istringstream fields(row);
        std::string hex;
        while (fields >> hex && n < table.size()) table[n++] = static_cast<std::uint8_t>(std::stoi(hex, nullptr, 16));
    }
    // A golden file with fewer than 256 values fails here; the entries it lacks are still the
    // zeros the table started with.
    EXPECT_EQ(n, 256u) << name;
    return table;
}

TEST(AnsiOemCnvrt, TablesEqualTheGoldenVectors)
{
    const ANSI_OEM_Cnvrt c;
    const auto oemToAnsi = readGolden("oem_to_ansi.golden");
    const auto ansiToOem = readGolden("ansi_to_oem.golden");
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(c.oemToAnsi[i], oemToAnsi[i]) << "OEM " << i;
        EXPECT_EQ(c.ansiToOem[i], ansiToOem[i]) << "ANSI " << i;
    }
    // A converter copies the shared tables; building them anew gives the same.
    ANSI_OEM_Cnvrt built;
    built.buildTables();
    EXPECT_EQ(built.oemToAnsi, c.oemToAnsi);
    EXPECT_EQ(built.ansiToOem, c.ansiToOem);
    EXPECT_EQ(built.oemToAnsiDefault, c.oemToAnsiDefault);
    EXPECT_EQ(built.ansiToOemDefault, c.ansiToOemDefault);
}

TEST(AnsiOemCnvrt, ExplicitPairsWinOverIdentityDefaults)
{
    const ANSI_OEM_Cnvrt c;
    EXPECT_EQ(c.toOem(0xB0), 0xF8); // OEM 0xF8 is met before 0xE0 in the descending walk
    EXPECT_EQ(c.toOem(0xC9), 0x90); // explicit, not the identity default of OEM 0xC9
    EXPECT_EQ(c.ansiToOemDefault[0xC9], 0);
    EXPECT_EQ(c.toAnsi(0xB0), '~');
    EXPECT_EQ(c.toOem('~'), 0xB0);
    // OEM 0xC9 keeps its value by default while ANSI 0xC9 goes to 0x90, so the two tables are not
    // inverses: OEM 0xC9 converted to ANSI and back ends as 0x90.
    EXPECT_EQ(c.toAnsi(0xC9), 0xC9);
    EXPECT_EQ(c.oemToAnsiDefault[0xC9], 1);
    EXPECT_EQ(c.oemToAnsiDefault[0x90], 0);
    // These three map to themselves through explicit pairs, so only the flag tells them from
    // identity defaults.
    for (char ch : {'\\', '{', '}'}) {
        EXPECT_EQ(c.toAnsi(static_cast<std::uint8_t>(ch)), ch);
        EXPECT_EQ(c.oemToAnsiDefault[static_cast<std::uint8_t>(ch)], 0);
    }
}

TEST(AnsiOemCnvrt, NoPrintableAnsiCodeConvertsToNul)
{
    const ANSI_OEM_Cnvrt c;
    // A caller that indexes the tables directly turns a tab or a line end into NUL, which is why
    // the text functions must pass control codes by.
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(c.ansiToOem[i], 0);
        EXPECT_EQ(c.oemToAnsi[i], 0);
    }
    for (int i = 32; i < 256; ++i) {
        EXPECT_NE(c.ansiToOem[i], 0) << "ANSI " << i;
        EXPECT_NE(c.oemToAnsi[i], 0) << "OEM " << i;
    }
    EXPECT_EQ(c.toOem(0x93), '"');        // left double quote
    EXPECT_EQ(c.toOem(0x96), '-');        // en dash
    EXPECT_EQ(c.toOem(0xA0), 0xB0);       // no-break space: the stored hard space
    EXPECT_EQ(c.toOem(0xF1), 'n');
}

TEST(AnsiOemCnvrt, TextConversionLeavesControlCharactersAlone)
{
    const ANSI_OEM_Cnvrt& c = codePages();
    // The literals are split after the hex escape because D, A and C are hex digits too and would
    // be read as part of it.
    EXPECT_EQ(c.oemToAnsiText("R\x90" "DACTEUR\x03\t"), "R\xC9" "DACTEUR\x03\t");
    EXPECT_EQ(c.ansiToOemText("\x93" "caf\xE9\x94"), "\"caf\x82\"");
}

} // namespace
} // namespace tamrin
