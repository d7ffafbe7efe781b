#pragma once
// The Paragraph Format page of the project sheet as values: justification
// and the indent table (spec note and title columns, the indents and the
// two spacing halves of paragraph levels 1-9), shown as 29 number texts.
#include <array>
#include <cstdint>
#include <string>

namespace tamrin {

class RixPIO;
struct FormatSettings;
struct SheetContext;

// FormatSettings bytes 36-63: byte 0 spec note column, 1 title column,
// 2-14 indents of levels 1-13, 15-23 spacing of levels 1-9 (high and low
// four bits), 24-27 zero.
using IndentTable = std::array<std::uint8_t, 28>;

enum class IndentFormat { Custom, Rix, Csc };

IndentTable indentTableOf(const FormatSettings& format);
void setIndentTable(FormatSettings& format, const IndentTable& table);
IndentTable standardIndentTable(IndentFormat format); // Rix or Csc
// Level 9, the hidden stops and the last spacing byte are not looked at.
IndentFormat recognizeIndentTable(const IndentTable& table);

struct ProjectPPParaFormat {
    static constexpr int kNumbers = 29;
    // Text indexes: 0 spec note, 1 title, 2-10 level indents, 11-19 the high
    // and 20-28 the low spacing halves of levels 1-9.
    static constexpr int kLevels = 2;
    static constexpr int kHighSpacing = 11;
    static constexpr int kLowSpacing = 20;

    int justify = 0;
    std::array<std::string, kNumbers> numbers;

    void load(RixPIO& store, int slot);
    // The row labels beside the numbers, in the interface language (ANSI).
    static std::string rowLabels();
    IndentTable readTable(const IndentTable& start) const;
    void showTable(const IndentTable& table);
    // 1 when something was stored, else 0.
    int apply(SheetContext& context);
};

} // namespace tamrin
