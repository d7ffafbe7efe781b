#pragma once
// The text of a List of Contents, built from what the project gives it (its
// header rows, number, flags, top and bottom files, sections): the lines of
// the line format with their underlines, and the stored text they make.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

// Flags of the project's List of Contents settings.
inline constexpr std::uint8_t kLocDivisionTitles = 0x01;
inline constexpr std::uint8_t kLocDivisionNumbers = 0x02;
inline constexpr std::uint8_t kLocUnderlineDivisions = 0x04;
inline constexpr std::uint8_t kLocTopFile = 0x08;
inline constexpr std::uint8_t kLocBottomFile = 0x10;

// At most this many lines of the top file and of the bottom file are taken.
inline constexpr std::size_t kLocTopLines = 81;
inline constexpr std::size_t kLocBottomLines = 2001;
// The narrowest title column a List of Contents is built with.
inline constexpr int kLocMinTitleWidth = 10;

struct LocLine {
    std::string text;
    std::optional<std::string> attributes; // '_' under the characters underlined
};

struct LocSection {
    std::string number; // as its entry writes it ("05 12 00", "05120")
    std::string title;  // ANSI
    int pages = 0;
};

struct LocInput {
    int width = 72;       // W, the header layout's width
    int numberWidth = 12; // N, the widest number plus 4
    std::uint8_t flags = 0;
    bool french = false;
    bool sixDigitNumbers = true; // the widest number form is 3 or more
    std::string number;          // the List of Contents' own number
    std::vector<std::string> headerRows;              // rendered, OEM
    std::optional<std::vector<std::string>> topFile;  // its lines, when included
    std::optional<std::vector<std::string>> bottomFile;
    std::vector<LocSection> sections; // sorted by number
    // The title of a division ("05") in the build's language (ANSI).
    std::function<std::string(const std::string&)> divisionTitle;
};

struct LocBuild {
    std::vector<LocLine> lines;
    std::size_t topTaken = 0;
    bool topCut = false;
    std::size_t bottomTaken = 0;
    bool bottomCut = false;
};

// W - N - 11: the columns a title has.
inline int locTitleWidth(const LocInput& in) { return in.width - in.numberWidth - 11; }

// The lines of the List of Contents; none when the title column is narrower
// than kLocMinTitleWidth.
std::optional<LocBuild> buildLocLines(const LocInput& in);

// The stored text: each line's kind byte 0, its text cut to width, CR LF,
// then its underline (kind 0x40) cut to width as well.
std::string locStoredText(const std::vector<LocLine>& lines, int width);

// The lines of a top or bottom file: split at line feeds, a carriage return
// before a line feed dropped.
std::vector<std::string> splitLocFile(std::string_view text);

// The number of a List of Contents from the project's suffix (empty or 0:
// none): the suffix, plus one for the secondary build, as "00 0d dd". Without
// a suffix the existing List of Contents keeps its number, else the standard
// one of the numbering. Empty when the suffix would pass 999.
std::string locNumber(std::string_view suffix, bool secondary, const std::string& existing, bool sixDigitNumbers);

} // namespace tamrin
