#pragma once
// One cell of a laid-out line: the character byte (OEM code page) and its
// attribute byte. Cell buffers are plain arrays; the caller owns the sizes,
// so these routines take a count and trust it, like the layout code expects.
#include <cstdint>

namespace tamrin {

struct AttrCell {
    char ch = ' ';
    std::uint8_t attr = 0;
};
static_assert(sizeof(AttrCell) == 2, "a cell is two bytes: character, then attribute");

// Attribute values the layout engine writes; the bytes are otherwise opaque here.
namespace cellattr {
inline constexpr std::uint8_t Text = 16;       // ordinary text, bottom of the attribute stack
inline constexpr std::uint8_t Emphasis = 0x20; // emphasised run
inline constexpr std::uint8_t Label = 96;      // label and marker cells
inline constexpr std::uint8_t Blank = 112;     // blank and fill cells
inline constexpr std::uint8_t Underline = 0x80;
} // namespace cellattr

// A blank that must not break a line: callers wrap with it and then turn it
// into a real blank with replaceCellChar.
inline constexpr char kNoBreakBlank = 0x0E;

// Counts of 0 or below touch nothing.
// Writes count cells of one character and attribute; returns the cell after the last.
AttrCell* fillCells(AttrCell* cells, char ch, std::uint8_t attr, int count);
// Every cell whose character is oldCh gets newCh; attributes are kept.
void replaceCellChar(AttrCell* cells, char oldCh, char newCh, int count);
void copyCells(AttrCell* dst, const AttrCell* src, int count);
// Cell i gets text[i] and attr; returns the cell after the last.
AttrCell* setCellsFromText(AttrCell* cells, const char* text, std::uint8_t attr, int count);
// Writes the count characters and a terminating zero (text holds count + 1).
void cellsToText(char* text, const AttrCell* cells, int count);
// Characters into text, attribute bytes into attrs, each terminated by a zero.
void cellsToTextAndAttrs(char* text, char* attrs, const AttrCell* cells, int count);
// Writes the count characters with no terminator; returns the byte after the last.
char* copyCellChars(char* chars, const AttrCell* cells, int count);

} // namespace tamrin
