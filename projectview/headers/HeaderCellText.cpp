/*
 * Turns a section header's fields into the strings its cells display, and describes a layout in
 * one status line. In headerCellTexts a field either keeps its marked lines or has the marks
 * turned to blanks and is wrapped by RowWrapper; joinRows then puts newlines between the rows.
 * cellWindowText accepts such newline-separated text and adds padding and the ruler from
 * widthRuler. The status functions only read a layout. Nothing is kept between calls: sizes come
 * from the HdrLayout or the arguments.
 */
#include "projectview/headers/HeaderCellText.h"

#include "master/layout/MasterFamilyTitle.h"
#include "projectview/headers/HeaderLayoutModel.h"
#include "sectiontext/lineformat/LineWrap.h"
#include "store/project/RixPIO.h"
#include "store/project/SectionEntryText.h"
#include "store/settings/SYSIO.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tamrin {

namespace {

constexpr char kLineMark = '\x0E';
// The project name counts as the family title only if its first 51 bytes equal the whole string
// from masterFamilyTitle, so this length and that title must stay in step.
constexpr std::size_t kFamilyTitleLength = 51;
constexpr int kFamilyTitleShortening = 4;

std::string printf1(const char* format, int value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string trimRight(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

std::vector<std::string> splitMarks(std::string_view text)
{
    // Starting with one line means n marks give n + 1 lines: an empty text is one empty line, and
    // a trailing mark adds an empty last line that still counts as a row in fitsAsLines.
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == kLineMark)
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    return lines;
}

std::string marksToBlanks(std::string_view text)
{
    std::string s(text);
    std::replace(s.begin(), s.end(), kLineMark, ' ');
    return s;
}

// Word-wraps a text row by row through the section line wrapping rule.
class RowWrapper {
public:
    explicit RowWrapper(std::string_view text)
    {
        for (char c : text)
            cells_.push_back(AttrCell{c, cellattr::Text});
        // Leading blanks are dropped at once, so a text of blanks alone is done before the first
        // row and gives an empty cell.
        skipBlanks();
    }
    bool done() const { return position_ >= static_cast<int>(cells_.size()); }
    std::string takeRow(int width)
    {
        // A width of zero or less returns an empty row without moving on, so done() may stay
        // false; a loop calling takeRow therefore also has to count its rows.
        if (done() || width <= 0)
            return {};
        std::vector<char> line(static_cast<std::size_t>(width), ' ');
        int lineEnd = width - 1;
        wrapCellsToLine(cells_.data(), position_, static_cast<int>(cells_.size()) - 1, line.data(), lineEnd, true,
                        nullptr);
        std::string row(line.data(), static_cast<std::size_t>(std::max(lineEnd + 1, 0)));
        // Skipping the blanks at the break keeps the next row from starting with them, and lets
        // done() answer true when nothing but blanks is left, so no empty row is added at the end.
        skipBlanks();
        return trimRight(std::move(row));
    }

private:
    void skipBlanks()
    {
        while (!done() && cells_[static_cast<std::size_t>(position_)].ch == ' ')
            ++position_;
    }
    std::vector<AttrCell> cells_;
    int position_ = 0;
};

// Whether the text can keep its line marks in an item of rows x width.
bool fitsAsLines(const std::vector<std::string>& lines, int rows, int width)
{
    if (static_cast<int>(lines.size()) > rows)
        return false;
    return std::all_of(lines.begin(), lines.end(),
                       [width](const std::string& l) { return static_cast<int>(l.size()) <= width; });
}

std::string joinRows(const std::vector<std::string>& rows)
{
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i)
            out.push_back('\n');
        out += rows[i];
    }
    return out;
}

// Keeps the marked lines all together or not at all. With 2 rows of 10, two lines of 5 and 4
// characters stay as they are; a third line, or one of 11 characters, turns every mark into a
// blank and the whole text is rewrapped. firstRowWidth matters only in that second case, and words
// left over after the last row are dropped.
std::string fillPlainCell(std::string_view text, int rows, int width, int firstRowWidth)
{
    const std::vector<std::string> lines = splitMarks(text);
    std::vector<std::string> out;
    if (fitsAsLines(lines, rows, width)) {
        for (const std::string& l : lines)
            out.push_back(trimRight(l));
    } else {
        RowWrapper wrap(marksToBlanks(text));
        for (int r = 0; r < rows && !wrap.done(); ++r)
            out.push_back(wrap.takeRow(r == 0 ? firstRowWidth : width));
    }
    return joinRows(out);
}

// Type 2's project title: its first line kept, the rest wrapped, running on
// over the second line's item (never its last row).
std::string fillType2Project(std::string_view text, const HdrLayout& layout)
{
    using namespace hdritem;
    const int rows = layout.itemHeight(P);
    const int width = layout.itemWidth(P);
    const std::vector<std::string> lines = splitMarks(text);
    if (fitsAsLines(lines, rows, width))
        return fillPlainCell(text, rows, width, width);
    std::vector<std::string> out;
    std::string rest;
    if (lines.size() > 1 && static_cast<int>(lines.front().size()) <= width) {
        out.push_back(trimRight(lines.front()));
        // The offset uses the untrimmed first line plus 1 for its mark, so the rest starts right
        // after the mark even when the line ended in blanks.
        rest = marksToBlanks(text.substr(lines.front().size() + 1));
    } else {
        rest = marksToBlanks(text);
    }
    RowWrapper wrap(rest);
    while (static_cast<int>(out.size()) < rows && !wrap.done())
        out.push_back(wrap.takeRow(width));
    // With a P2 height of 3, up to 2 rows run on here, wrapped to P2's width instead of P's; what
    // is still left is cut.
    const int more = layout.itemHeight(P2) - 1;
    for (int r = 0; r < more && !wrap.done(); ++r)
        out.push_back(wrap.takeRow(layout.itemWidth(P2)));
    return joinRows(out);
}

std::string layoutStatus(const char* prefix, const HdrLayout& l)
{
    using namespace hdritem;
    char buffer[200];
    auto it = [&l](int n) -> const HdrLayoutItem& { return l.item(n); };
    if (l.layoutType == 2)
        std::snprintf(buffer, sizeof buffer,
                      "%s: %dx%d; Dt:%d-%d S#:%d-%d (%d); P:%d-%d S:%d-%d (%d); P2:%d-%d Pg:%d-%d (%d)", prefix,
                      l.rows, l.width, it(Date).firstColumn, it(Date).lastColumn, it(SectionNumber).firstColumn,
                      it(SectionNumber).lastColumn, l.itemHeight(Date), it(P).firstColumn, it(P).lastColumn,
                      it(S).firstColumn, it(S).lastColumn, l.itemHeight(P), it(P2).firstColumn, it(P2).lastColumn,
                      it(Page).firstColumn, it(Page).lastColumn, l.itemHeight(P2));
    else
        std::snprintf(buffer, sizeof buffer, "%s: %dx%d; cols(rows): P:%d-%d(%d); S:%d-%d(%d); rest:%d-%d(S#:%d Pg:%d Dt:%d)",
                      prefix, l.rows, l.width, it(P).firstColumn, it(P).lastColumn, l.itemHeight(P), it(S).firstColumn,
                      it(S).lastColumn, l.itemHeight(S), it(SectionNumber).firstColumn, it(SectionNumber).lastColumn,
                      l.itemHeight(SectionNumber), l.itemHeight(Page), l.itemHeight(Date));
    return buffer;
}

// The height is the literal "3 ht" and not l.rows, which agrees with the 3 rows headerLayoutStatus
// gives its standard layout.
std::string standardStatus(const char* prefix, const HdrLayout& l)
{
    using namespace hdritem;
    char buffer[200];
    auto it = [&l](int n) -> const HdrLayoutItem& { return l.item(n); };
    if (l.layoutType == 2)
        std::snprintf(buffer, sizeof buffer,
                      "%s: 3 ht; cols(1 row each): Dt:%d-%d S#:%d-%d; P:%d-%d S:%d-%d; P2:%d-%d Pg:%d-%d", prefix,
                      it(Date).firstColumn, it(Date).lastColumn, it(SectionNumber).firstColumn,
                      it(SectionNumber).lastColumn, it(P).firstColumn, it(P).lastColumn, it(S).firstColumn,
                      it(S).lastColumn, it(P2).firstColumn, it(P2).lastColumn, it(Page).firstColumn,
                      it(Page).lastColumn);
    else
        std::snprintf(buffer, sizeof buffer, "%s: 3 ht; cols(default rows): P:%d-%d; S:%d-%d; rest:%d-%d", prefix,
                      it(P).firstColumn, it(P).lastColumn, it(S).firstColumn, it(S).lastColumn,
                      it(SectionNumber).firstColumn, it(SectionNumber).lastColumn);
    return buffer;
}

} // namespace

// Widths 3 to 10 have fixed patterns because the general form needs 11 columns. From 11 on, half
// of the w - 10 spare columns go left as dashes and fill takes what is missing: for 13, one dash
// makes "<--13 cols" (10 characters), fill is 13 - 2 - 10 = 1, and the result is "<--13 cols-->".
std::string widthRuler(int w)
{
    switch (w) {
    case 3: return printf1("<%d>", w);
    case 4: return printf1("<%d->", w);
    case 5: return printf1("<-%d->", w);
    case 6: return printf1("<-%d-->", w);
    case 7: return printf1("<--%d-->", w);
    case 8: return printf1("<--%d--->", w);
    case 9: return printf1("<-%d col->", w);
    // "cols" would make eleven characters of a ten-column cell.
    case 10: return printf1("<-%d col->", w);
    default: break;
    }
    if (w < 3)
        return {};
    std::string ruler = "<-" + std::string(static_cast<std::size_t>((w - 10) / 2), '-') + printf1("%d cols", w);
    const int fill = w - 2 - static_cast<int>(ruler.size());
    ruler += std::string(static_cast<std::size_t>(std::max(fill, 0)), '-');
    return ruler + "->";
}

std::string cellWindowText(std::string_view text, int rows, int w, int justification, bool withRuler)
{
    std::string shown(text);
    if (justification == HdrLayoutItem::kRight && static_cast<int>(shown.size()) < w)
        shown.insert(0, static_cast<std::size_t>(w - static_cast<int>(shown.size())), ' ');
    const std::string ruler = withRuler ? widthRuler(w) : std::string();
    if (ruler.empty())
        return shown;
    const int lines = static_cast<int>(std::count(shown.begin(), shown.end(), '\n')) + 1;
    for (int i = lines; i < rows; ++i)
        shown.push_back('\n');
    return shown + "\n" + ruler;
}

std::string lineRulerText(int n)
{
    std::string text = "^\n" + std::to_string(n);
    for (int i = 0; i < n - 3; ++i)
        text += "\n|";
    return text + "\nv";
}

std::string sectionNumberCellText(const SectionEntry& entry, int w, bool expanded)
{
    const std::string_view stored(entry.number.data(), strnlen(entry.number.data(), entry.number.size()));
    if (stored.size() < 6) {
        const std::string number(stored.substr(0, 5));
        std::string prefix = "Section   ";
        char buffer[40];
        // Short numbers are right-aligned in 5 columns and the prefix is cut to fill the item: at
        // 15 or more, 10 + 5; at 13, "Section " + 5; at 12, "Sectio", a blank and 5; at 7, "S", a
        // blank and 5. Narrower items show the 5 columns alone.
        if (w >= 13) {
            prefix.resize(static_cast<std::size_t>(std::min(w - 5, 10)));
            std::snprintf(buffer, sizeof buffer, "%s%5.5s", prefix.c_str(), number.c_str());
        } else if (w >= 7) {
            prefix.resize(static_cast<std::size_t>(w - 6));
            std::snprintf(buffer, sizeof buffer, "%s %5.5s", prefix.c_str(), number.c_str());
        } else {
            std::snprintf(buffer, sizeof buffer, "%5.5s", number.c_str());
        }
        return buffer;
    }
    const std::string spaced = numberText(entry);
    const std::string compact = sectionFileKey(entry, false);
    // room is what the number leaves free, and the prefix lengths 9, 8 and 5 follow it. Below 5
    // the "Sect " form is still returned and is wider than the item.
    auto form = [](int room, const std::string& n) {
        if (room >= 9)
            return "Section  " + n;
        if (room == 8)
            return "Section " + n;
        return "Sect " + n;
    };
    if (!expanded)
        return form(w - static_cast<int>(compact.size()), compact);
    const int room = w - static_cast<int>(spaced.size());
    // The spaced number is used while a 5-character prefix still fits beside it; with fewer than 5
    // columns free the compact number replaces it.
    if (room >= 8)
        return form(room, spaced);
    if (room >= 6)
        return "Sect  " + spaced;
    if (room == 5)
        return "Sect " + spaced;
    return "Sect " + compact;
}

std::array<std::string, 6> headerCellTexts(const HdrLayout& layout, const HeaderFields& f)
{
    using namespace hdritem;
    std::array<std::string, 6> cells;
    auto plain = [&layout](int item, std::string_view text) {
        return fillPlainCell(text, layout.itemHeight(item), layout.itemWidth(item), layout.itemWidth(item));
    };
    if (layout.layoutType == 2) {
        cells[0] = fillType2Project(f.projectName, layout);
        RowWrapper title(marksToBlanks(f.sectionTitle));
        std::vector<std::string> rows;
        for (int r = 0; r < layout.itemHeight(S) && !title.done(); ++r)
            rows.push_back(title.takeRow(layout.itemWidth(S)));
        cells[1] = joinRows(rows);
        cells[5] = plain(P2, f.secondLine);
    } else {
        // The family's three-line title leaves room for the page's binding edge.
        const bool family = f.projectName.compare(0, kFamilyTitleLength,
                                                  masterFamilyTitle(false, 3, kLineMark)) == 0;
        const int width = layout.itemWidth(P);
        cells[0] = fillPlainCell(f.projectName, layout.itemHeight(P), width,
                                 family ? width - kFamilyTitleShortening : width);
        cells[1] = plain(S, f.sectionTitle);
    }
    cells[2] = plain(SectionNumber, f.number);
    cells[3] = plain(Page, f.page);
    std::string date = f.date;
    // For a date of blanks only, find_first_not_of gives npos; min turns that into the full length
    // and the date becomes empty.
    date.erase(0, std::min(date.find_first_not_of(' '), date.size()));
    cells[4] = plain(Date, date);
    return cells;
}

std::string headerLayoutStatusText(const char* prefix, const HdrLayout& layout, bool custom)
{
    return custom ? layoutStatus(prefix, layout) : standardStatus(prefix, layout);
}

std::string headerLayoutStatus(RixPIO& store, const SYSIO& settings, std::uint16_t code)
{
    if (isNoSection(code))
        return {};
    HdrLayout* layout = nullptr;
    if (settings.settings.ViewHeaderSectionLayout != 0) {
        store.getSectionHdrLayout(code, layout);
        return layout ? layoutStatus("Sec", *layout) : std::string();
    }
    const int slot = codeSlot(code);
    const int style = store.slot(slot).header->headerStyleBits();
    const int type = style > 1 ? 2 : 1;
    // The project's layout is used only if its type, folded to 1 or 2, agrees with the one from
    // the header style; style 2 with a stored type 1 layout falls through to the standard text.
    if (store.getProjectHdrLayout(slot, layout) && layout && (layout->layoutType > 1 ? 2 : 1) == type)
        return layoutStatus("Prj", *layout);
    HdrLayout standard = HdrLayout::makeDefault();
    standard.changeLayoutType(type, 3);
    return standardStatus("Prj", standard);
}

} // namespace tamrin
