#pragma once
// The OEM/ANSI code-page tables of the exporters and importers. Section text is
// stored in the OEM code page; the screen, RTF and HTML use ANSI (Windows-1252).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tamrin {

class ANSI_OEM_Cnvrt {
public:
    using Table = std::array<std::uint8_t, 256>;

    // A copy of the shared tables: an exporter made per section (which
    // holds its own tables) copies 1 KB instead of building them anew.
    ANSI_OEM_Cnvrt();

    // Fills the four tables after zeroing them; the shared instance is built so.
    void buildTables();

    std::uint8_t toOem(std::uint8_t ansi) const { return ansiToOem[ansi]; }
    std::uint8_t toAnsi(std::uint8_t oem) const { return oemToAnsi[oem]; }
    // Control characters (0..31) have no conversion and pass through unchanged.
    std::string ansiToOemText(std::string_view ansi) const;
    std::string oemToAnsiText(std::string_view oem) const;

    // In the stored order: ANSI to OEM, its identity-default marks, the OEM to
    // ANSI identity-default marks, OEM to ANSI.
    Table ansiToOem{};
    Table ansiToOemDefault{};
    Table oemToAnsiDefault{};
    Table oemToAnsi{};

private:
    struct Build {};
    explicit ANSI_OEM_Cnvrt(Build) { buildTables(); }
    friend const ANSI_OEM_Cnvrt& codePages();
    void addPair(int oem, int ansi, bool identityDefault);
    void fillAnsiFallbacks();
};

// The shared instance (the tables never change once built).
const ANSI_OEM_Cnvrt& codePages();

} // namespace tamrin
