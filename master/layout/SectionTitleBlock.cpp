/*
 * Composes the opening lines of a section as attributed cells and hands them one by one to the
 * output callback. writeSectionMarker sends a format line and a marker line. writeTitleBlock fills
 * up to five work lines with three columns: family title, wrapped section title, and number, page
 * and date. It then sends them top down, the last one in the rule attribute. The number's width is
 * settled first, because both the title's wrap width and the right column's position follow from
 * it.
 */
#include "master/layout/SectionTitleBlock.h"

#include "master/layout/MasterFamilyTitle.h"
#include "master/layout/ParserLog.h"
#include "master/layout/SectionNumbers.h"
#include "sectiontext/lineformat/LineWrap.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace tamrin {

namespace {

constexpr int kWidth = 72;
constexpr std::uint8_t kTextAttr = 16;
constexpr std::uint8_t kRuleAttr = 128;
constexpr char kSoftFiller = static_cast<char>(0xB6);
constexpr std::string_view kLastIssue = "2010-06-30";


std::vector<AttrCell> cellsOf(std::string_view text, std::uint8_t attr)
{
    std::vector<AttrCell> cells;
    cells.reserve(text.size());
    for (char c : text) cells.push_back(AttrCell{c, attr});
    return cells;
}

// A work line of 72 blanks whose text ends at its first terminator.
struct WorkLine {
    std::string text = std::string(kWidth, ' ');
    // A column outside the line is ignored and text past column 72 is cut. An ending put shortens
    // the line, so it has to be the last put on that line; replace throws if a later one starts
    // beyond the new end.
    void put(int column, std::string_view s, bool ends)
    {
        if (column < 0 || column >= kWidth) return;
        const auto n = std::min<std::size_t>(s.size(), static_cast<std::size_t>(kWidth - column));
        text.replace(static_cast<std::size_t>(column), n, s.substr(0, n));
        if (ends) text.resize(static_cast<std::size_t>(column) + n);
    }
};

// Yields at most five pieces, one for each work line of the title block. Blanks at the start of a
// piece are skipped, up to 26 of them.
std::vector<std::string> wrapTitle(std::string_view title, int width, const ParserLog& log)
{
    std::vector<std::string> pieces;
    std::vector<AttrCell> cells = cellsOf(title, kTextAttr);
    const int last = static_cast<int>(cells.size()) - 1;
    int position = 0;
    std::vector<AttrCell> piece(static_cast<std::size_t>(std::max(width, 1)));
    while (position <= last) {
        for (int skipped = 0; position <= last && cells[static_cast<std::size_t>(position)].ch == ' ' && skipped < 26;
             ++skipped)
            ++position;
        if (position > last) break;
        // Tested after the blanks are skipped, so a title followed only by a few blanks is not
        // reported as truncated.
        if (pieces.size() == 5) {
            log.traceLine("   NOTE: section title does not fit in header, truncated.");
            break;
        }
        int lineEnd = width - 1;
        const int before = position;
        fitCellsToLine(cells.data(), position, last, piece.data(), 0, lineEnd, true, nullptr);
        // Without progress the loop would never end, so a call that consumes nothing stops the
        // wrapping.
        if (position == before || lineEnd < 0) break;
        std::string s;
        for (int i = 0; i <= lineEnd; ++i) s.push_back(piece[static_cast<std::size_t>(i)].ch);
        pieces.push_back(std::move(s));
    }
    return pieces;
}

// The cells live only during the call, so a callback that keeps a line has to copy it. With fill,
// the line is brought to 72 cells in the same attribute.
void emitLine(const std::string& text, std::uint8_t attr, bool fill, const OutputCallback& cb)
{
    std::vector<AttrCell> cells = cellsOf(text, attr);
    if (fill)
        while (static_cast<int>(cells.size()) < kWidth) cells.push_back(AttrCell{kSoftFiller, attr});
    cb(0, cells.data(), 0, static_cast<int>(cells.size()), 1);
}

} // namespace

// Any language other than 1 gives the English text, and a line outside 1 to 3 gives an empty one.
std::string_view familyTitleLine(int language, int line)
{
    const auto& t = language == 1 ? kMasterFamilyTitleFrench : kMasterFamilyTitleEnglish;
    return line >= 1 && line <= 3 ? t[static_cast<std::size_t>(line - 1)] : std::string_view();
}

std::string familyTitle(int language) { return masterFamilyTitle(language == 1, 3, ' '); }

void writeSectionMarker(int language, std::string_view number, const OutputCallback& cb)
{
    // The short format line of the default settings at width 72.
    static constexpr std::uint8_t kFormat[46] = {3,   33,  33,  54,  32,  54,  59,  64,  69,  74,  79,  84,
                                                 89,  94,  99,  104, 104, 104, 104, 104, 104, 33,  33,  32,
                                                 33,  32,  33,  32,  35,  33,  32,  32,  32,  32,  32,  32,
                                                 32,  32,  32,  32,  32,  32,  32,  32,  32,  0};
    std::array<AttrCell, 46> format{};
    for (std::size_t i = 0; i < format.size(); ++i) format[i] = AttrCell{static_cast<char>(kFormat[i]), kTextAttr};
    // Cell 44 is the only one of the format line that depends on the language.
    format[44].ch = language == 1 ? '!' : ' ';
    cb(0, format.data(), 0, 46, 1);

    std::string marker = "A-";
    marker += language == 1 ? "LUM" : "RIX";
    marker.append(number);
    marker += "++";
    // A number too long for the line keeps its end mark visible.
    if (marker.size() > static_cast<std::size_t>(kWidth)) marker = marker.substr(0, kWidth - 2) + "++";
    // For number 051200 the English marker takes 13 cells, and 59 fillers complete the line.
    emitLine(marker, kRuleAttr, true, cb);
}

void writeTitleBlock(int language, std::string_view number, std::string_view title, std::string_view date, bool capDate,
                     int style, const OutputCallback& cb, const ParserLog& log)
{
    // Five lines match the most pieces wrapTitle returns, so the index k below stays in range.
    std::array<WorkLine, 5> lines;
    for (int k = 1; k <= 3; ++k) lines[static_cast<std::size_t>(k - 1)].put(0, familyTitleLine(language, k), false);

    if (style < 0 || style > 2) style = 3;
    // Must run before the label is chosen, because it may turn style 2 into 1.
    const SectionNumberDisplay shown = sectionNumberDisplay(number, style);
    const int w = shown.width;

    // The title column starts at 26 and the right column at 64 - w, so a width of 35 - w leaves
    // three blank columns between them. With w = 8 the title gets columns 26 to 52 and the number
    // block starts at 56.
    const std::vector<std::string> pieces = wrapTitle(title, 35 - w, log);
    for (std::size_t k = 0; k < pieces.size(); ++k) lines[k].put(26, pieces[k], false);
    const int n = std::max<int>(3, static_cast<int>(pieces.size()));

    const int c = shown.text.size() == 5 ? 3 : shown.text.size() == 6 ? 2 : 1;
    // The short label balances a number wider than w. For "05120002" in style 2, w is 8: column
    // 56, plus "Sect " (5) and "05 12 00.02" (11), ends exactly at 72. Style 3 has w = 11 and
    // reaches the same end from column 53 with "Section ".
    const std::string_view label = style == 2 ? std::string_view("Sect   ").substr(0, 4 + c)
                                              : std::string_view("Section   ").substr(0, 7 + c);
    lines[0].put(64 - w, std::string(label) + shown.text, true);
    lines[1].put(64 - w, "Page  1", true);

    if (!date.empty()) {
        std::string shownDate;
        if (!capDate) {
            shownDate = date.substr(0, 10);
        } else if (date.size() != 10) {
            log.traceLine("   NOTE: section date format is non-standard,");
            log.traceLine("         expected len 10, found len " + std::to_string(date.size()) + ".");
        } else {
            // Year-month-day texts of equal length sort by date when compared as strings, so no
            // parsing is needed.
            shownDate = date > kLastIssue ? kLastIssue : date;
        }
        // n is at least 3, so the date never falls on the number or page line, which are already
        // cut at their ends. A title of four pieces moves it to the fourth line.
        if (!shownDate.empty()) lines[static_cast<std::size_t>(n - 1)].put(64 - w, shownDate, true);
    }

    for (int k = 0; k < n - 1; ++k) emitLine(lines[static_cast<std::size_t>(k)].text, kTextAttr, false, cb);
    emitLine(lines[static_cast<std::size_t>(n - 1)].text, kRuleAttr, true, cb);
}

} // namespace tamrin
