// Edits of the current display line for the header rewrite: upper-casing a
// run of columns, putting a wrapped title into a run of columns, and writing a
// new section number over the one after "SECTION".
#include "sectiontext/meta/MetaData.h"

#include "sectiontext/lineformat/OemCase.h"
#include "sectiontext/lineformat/WrapTextLine.h"
#include "sectiontext/util/AsciiDigit.h"

#include <algorithm>
#include <array>

namespace tamrin {
namespace {

// Capitals of the small letters of the OEM code page as headers write them:
// accents dropped, except that é and ç keep theirs.
constexpr std::array<unsigned char, 256> kHeaderUpper = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c) t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c - 'a' + 'A');
    const unsigned char from[] = {0x82, 0x84, 0x85, 0x87, 0x88, 0x89, 0x8A, 0x8C, 0x8D, 0x93, 0x95,
                                  0x96, 0x97, 0xA0, 0xA1, 0xA2, 0xA3, 0x83, 0x8B, 0x81, 0x94, 0x98};
    const unsigned char to[] = {0x90, 'A', 'A', 0x80, 'E', 'E', 'E', 'I', 'I', 'O', 'O',
                                'U', 'U', 'A', 'I', 'O', 'U', 'A', 'I', 'U', 'O', 'Y'};
    for (std::size_t k = 0; k < sizeof from; ++k) t[from[k]] = to[k];
    return t;
}();

} // namespace

int MetaData::upperCaseColumns(int from, int to)
{
    const int end = std::min(to, static_cast<int>(lineText.size()));
    int changed = 0;
    for (int column = std::max(from, 1); column <= end; ++column) {
        char& c = lineText[static_cast<std::size_t>(column - 1)];
        const auto upper = static_cast<char>(kHeaderUpper[static_cast<unsigned char>(c)]);
        if (upper != c) {
            c = upper;
            changed = 1;
        }
    }
    return changed;
}

int MetaData::replaceColumns(std::string_view text, int n, int from, int to)
{
    if (from < 1 || to < from) return 1;
    const auto first = static_cast<std::size_t>(from - 1);
    const auto width = static_cast<std::size_t>(to - from + 1);
    if (lineText.size() < first + width) lineText.resize(first + width, ' ');
    std::fill_n(lineText.begin() + static_cast<std::ptrdiff_t>(first), width, ' ');
    std::string piece;
    wrapTextLine(piece, static_cast<int>(width), text, n);
    lineText.replace(first, piece.size(), piece);
    return 1;
}

int MetaData::renumberSection(std::string_view number, int first, int last)
{
    const std::size_t lastEnd = std::min(lineText.size(), static_cast<std::size_t>(std::max(last, 0)));
    const std::string upper = toOemUpper(std::string_view(lineText).substr(0, lastEnd));
    const std::size_t word = upper.find("SECTION", static_cast<std::size_t>(std::max(first, 1) - 1));
    if (word == std::string::npos) return 0;
    const std::size_t afterWord = word + 7;
    std::size_t digits = afterWord;
    while (digits < lastEnd && lineText[digits] == ' ') ++digits;
    const std::size_t blanks = digits - afterWord;
    const std::size_t digitsEnd = digits + 5;
    bool five = digitsEnd <= lastEnd;
    for (std::size_t k = digits; five && k < digitsEnd; ++k) five = isDigit(lineText[k]);
    if (five && digitsEnd < lastEnd && isDigit(lineText[digitsEnd])) five = false;
    if (!five || number.size() < 5) return 1; // nothing to write over, or too short to stand for one
    std::size_t start = digits;
    std::size_t end = digitsEnd;
    if (number.size() > 5) {
        // Room after the digits up to column last first (a line cut short
        // before it counts as blanks), then the blanks before them, always
        // keeping one blank after the word.
        end = std::max(digitsEnd, static_cast<std::size_t>(std::max(last, 0)));
        if (end - digits > number.size()) return 2;
        const std::size_t before = number.size() - (end - digits);
        if (blanks == 0 || before > blanks - 1) return 3;
        start = digits - before;
    }
    const std::string old = lineText;
    if (number.size() > 5 && lineText.size() < end) lineText.resize(end, ' ');
    lineText.replace(start, number.size(), number);
    return lineText == old ? 1 : -1;
}

} // namespace tamrin
