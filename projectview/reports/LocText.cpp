/*
 * Lays out a List of Contents as a list of lines and turns that list into stored text.
 * buildLocLines refuses a layout whose title column is too narrow. Otherwise it writes the number
 * and header rows, the top file, a table of sections grouped by division, and the bottom file.
 * Text and underline travel together in each LocLine until locStoredText cuts both to the width
 * and puts a kind byte before each. splitLocFile and locNumber work apart from the builder, on
 * file text and on the list's own number.
 */
#include "projectview/reports/LocText.h"

#include "projectview/reports/ReportText.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/lineformat/WrapTextLine.h"
#include "store/project/LocNumberSuffix.h"

#include <algorithm>
#include <cstdio>

namespace tamrin {

namespace {

// A negative count gives an empty string; cast unclamped, it would ask for an enormous one.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }

std::string pageCount(int pages)
{
    // Pads to two columns only: 7 gives " 7", while 100 takes three and reaches one column further
    // right.
    char text[16];
    std::snprintf(text, sizeof text, "%2d", pages);
    return text;
}

std::string colsLine(int n, int margin)
{
    // Two ints of at most 11 characters, the fixed text and the terminator come to 31, so 32 bytes
    // hold them.
    char text[32];
    std::snprintf(text, sizeof text, "$COLS %d R%2d", n, margin);
    return text;
}

// Writes the number, the title and the page count, then an empty line. With width 72 and
// numberWidth 12 the title has 49 columns: "05 12 00" is padded to 11, the title to 49 and 9 more,
// so the page count fills columns 70 and 71.
void addEntry(std::vector<LocLine>& lines, const LocInput& in, const LocSection& s)
{
    const int a = locTitleWidth(in);
    const std::string column = s.number + blanks(std::max(in.numberWidth - 1 - static_cast<int>(s.number.size()), 1));
    // Converted before it is measured, so wrapping and padding count the characters that are
    // written.
    const std::string title = codePages().ansiToOemText(s.title);
    std::vector<std::string> titleLines;
    if (static_cast<int>(title.size()) <= a) {
        titleLines.push_back(title);
    } else {
        std::string line;
        for (int n = 1; wrapTextLine(line, a, title, n) > 0; ++n, line.clear())
            titleLines.push_back(trimRight(line));
    }
    for (std::size_t i = 0; i < titleLines.size(); ++i) {
        const std::string& t = titleLines[i];
        // Only the first line carries the number; the others are indented by as much, and the last
        // one gets the page count.
        std::string text = (i == 0 ? column : blanks(static_cast<int>(column.size()))) + t;
        text += blanks(std::max(a - static_cast<int>(t.size()) + 9, 1));
        if (i + 1 == titleLines.size())
            text += pageCount(s.pages);
        lines.push_back({text, std::nullopt});
    }
    lines.push_back({});
}

// With neither flag set the heading is empty, yet the caller still writes its line. With both,
// division "05" gives "Division 05 - " and the title. The title is ANSI, so the whole is converted
// to OEM at the end.
std::string divisionHeading(const LocInput& in, const std::string& division)
{
    std::string heading;
    if (in.flags & kLocDivisionNumbers)
        heading = "Division " + division;
    if (in.flags & kLocDivisionTitles) {
        if (in.flags & kLocDivisionNumbers)
            heading += " - ";
        // Calling an empty std::function throws, so it is tested first.
        if (in.divisionTitle)
            heading += in.divisionTitle(division);
    }
    return codePages().ansiToOemText(trimRight(heading));
}

// Adds at most limit lines of file; whether some were left out.
bool addFileLines(std::vector<LocLine>& lines, const std::vector<std::string>& file, std::size_t limit,
                  std::size_t& taken)
{
    taken = std::min(file.size(), limit);
    for (std::size_t i = 0; i < taken; ++i)
        lines.push_back({file[i], std::nullopt});
    // A file of exactly limit lines is not cut; one line more is.
    return file.size() > limit;
}

} // namespace

std::optional<LocBuild> buildLocLines(const LocInput& in)
{
    // Must come first: a title column of at least 10 makes the width at least numberWidth + 21, so
    // the padding before "Pages" below stays positive.
    if (locTitleWidth(in) < kLocMinTitleWidth)
        return std::nullopt;
    const int w = in.width;
    const int n = in.numberWidth;
    const std::string rule(static_cast<std::size_t>(w), '_');
    LocBuild build;
    auto& lines = build.lines;
    std::string compact = in.number;
    compact.erase(std::remove(compact.begin(), compact.end(), ' '), compact.end());
    // Blanks are taken out of the number: "00 01 11" gives "A-RIX000111++".
    lines.push_back({"A-RIX" + compact + "++", rule});
    for (const std::string& row : in.headerRows)
        lines.push_back({trimRight(row), std::nullopt});
    if (!in.headerRows.empty())
        lines.back().attributes = rule;
    lines.push_back({});
    lines.push_back({});
    if (in.topFile) {
        build.topCut = addFileLines(lines, *in.topFile, kLocTopLines, build.topTaken);
        lines.push_back({});
    }
    lines.push_back({"$TABLE", std::nullopt});
    lines.push_back({colsLine(n, w - 4), std::nullopt});
    const std::string titleWord = in.french ? "Titre" : "Title";
    std::string heading = "Section" + blanks(n - 8) + titleWord;
    heading += blanks(w - 5 - static_cast<int>(heading.size())) + "Pages";
    std::string underline = "_______" + blanks(n - 8) + "_____";
    underline += blanks(w - 5 - static_cast<int>(underline.size())) + "_____";
    lines.push_back({heading, underline});

    std::string previous;
    for (const LocSection& s : in.sections) {
        // The first two characters are the division in both forms: "05 12 00" and "05120" give
        // "05".
        std::string division = s.number.substr(0, std::min<std::size_t>(2, s.number.size()));
        // In the shorter forms division 00 is filed under 01, so "00100" and a following "01100"
        // share one heading.
        if (division == "00" && !in.sixDigitNumbers)
            division = "01";
        // Relies on the sections being sorted; a division that came back later would get a second
        // heading.
        if (previous.empty() || division != previous) {
            lines.push_back({});
            lines.push_back({"$COLS", std::nullopt});
            const std::string text = divisionHeading(in, division);
            std::optional<std::string> attributes;
            // Measured on the converted heading, one underscore for each character written.
            if (in.flags & kLocUnderlineDivisions)
                attributes = std::string(text.size(), '_');
            lines.push_back({text, attributes});
            lines.push_back({colsLine(n, w - 3), std::nullopt});
            previous = division;
        }
        addEntry(lines, in, s);
    }
    if (in.bottomFile) {
        lines.push_back({});
        build.bottomCut = addFileLines(lines, *in.bottomFile, kLocBottomLines, build.bottomTaken);
    }
    lines.push_back({"$END", std::nullopt});
    return build;
}

std::string locStoredText(const std::vector<LocLine>& lines, int width)
{
    const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
    std::string text;
    for (const LocLine& line : lines) {
        const std::string written = line.text.substr(0, std::min(line.text.size(), w));
        // The kind byte is added as a char; as a string literal, "\0" would count as empty and add
        // nothing.
        text += '\0' + written + "\r\n";
        // Cut like the text: a heading's underline then ends with the heading
        // written, and no record passes the width.
        if (line.attributes)
            text += '\x40' + line.attributes->substr(0, std::min(line.attributes->size(), w)) + "\r\n";
    }
    return text;
}

std::vector<std::string> splitLocFile(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', start)) {
        std::size_t end = at;
        if (end > start && text[end - 1] == '\r')
            --end;
        lines.emplace_back(text.substr(start, end - start));
        start = at + 1;
    }
    // Keeps a last line that has no line feed. Text that ends in one gives no extra empty line:
    // "a\r\nb" and "a\r\nb\r\n" both give "a" and "b".
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::string locNumber(std::string_view suffix, bool secondary, const std::string& existing, bool sixDigitNumbers)
{
    int value = locSuffixNumber(suffix);
    if (value == 0) {
        if (!existing.empty())
            return existing;
        if (sixDigitNumbers)
            return secondary ? "00 01 12" : "00 01 11";
        return secondary ? "00001" : "00000";
    }
    // Added before the range check, so 999 with a secondary build becomes 1000 and is refused.
    value += secondary ? 1 : 0;
    // A stored suffix is outside input: only 1-999 makes a number.
    if (value < 0 || value > 999)
        return {};
    // Adding 1000 and dropping the first digit keeps leading zeros: 12 becomes "1012", then "012",
    // and the result is "00 00 12".
    const std::string digits = std::to_string(1000 + value).substr(1);
    return "00 0" + digits.substr(0, 1) + " " + digits.substr(1);
}

} // namespace tamrin
