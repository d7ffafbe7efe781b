#include "sectiontext/export/RtfPageHeader.h"

#include "platform/AsciiNoCase.h"
#include "sectiontext/headers/HdrLayout.h"
#include "sectiontext/lineformat/OemCase.h"
#include "sectiontext/export/RtfCharTable.h"
#include "sectiontext/export/SectionExportOptions.h"
#include "sectiontext/export/WordExportRTFSettings.h"

#include <algorithm>

namespace tamrin {

namespace {

constexpr char kLineMark = '\x0E';
constexpr std::size_t kProjectNameMax = 180;
constexpr std::size_t kSecondLineMax = 120;

std::string_view beforeMark(std::string_view s)
{
    return s.substr(0, std::min(s.find(kLineMark), s.size()));
}

std::string_view afterMark(std::string_view s)
{
    const auto p = s.find(kLineMark);
    return p == std::string_view::npos ? std::string_view() : s.substr(p + 1);
}

// Page text such as "Page  3" (right-aligned in its cell) loses the extra blank.
std::string pageTextForLine(std::string page)
{
    // Dropping index 5 turns "Page  3" into "Page 3", which puts the digit directly after "Page ",
    // where markPageNumber looks for it.
    if (page.find("  ") != std::string::npos && page.rfind("Page ", 0) == 0)
        page.erase(5, 1);
    return page;
}

// Marks the first digit that follows "PAGE " (any case); answers whether one did.
bool markPageNumber(std::string& raw)
{
    for (std::size_t p = 0; p + 5 < raw.size(); ++p) {
        if (startsWithNoCase(raw, p, "PAGE ") && raw[p + 5] >= '0' && raw[p + 5] <= '9') {
            raw[p + 5] = kPageNumberMark;
            return true;
        }
    }
    return false;
}

} // namespace

RtfHeaderGrid RtfHeaderGrid::fromLayout(const HdrLayout* stored)
{
    const HdrLayout layout = stored ? *stored : HdrLayout::makeDefault();
    RtfHeaderGrid grid;
    grid.type = layout.layoutType == 0 ? 1 : layout.layoutType;
    grid.width = layout.width;
    grid.rows = layout.rows;
    const int cells = std::min<int>(layout.itemCount, 5);
    for (int n = 1; n <= cells; ++n) {
        grid.first[n] = layout.item(n).firstColumn;
        grid.last[n] = layout.item(n).lastColumn;
    }
    // Left neighbours in the three-column layout, the only one aligned here.
    grid.leftNeighbour = {0, 0, 1, 2, 2, 2, 0, 0, 0};
    return grid;
}

// Keeps references to the settings, options and character table, so all three must outlive this
// object.
RtfPageHeader::RtfPageHeader(const WordExportRTFSettings& settings, const SectionExportOptions& options,
                             const RtfCharTable& chars, bool secondFormat)
    : settings_(settings), options_(options), chars_(chars), secondFormat_(secondFormat)
{
}

std::vector<std::string> RtfPageHeader::pageSetup() const
{
    std::string first = std::string("\\margl1440") + (settings_.layoutChoice == 2 ? "\\margr720" : "\\margr504")
                        + "\\margt864\\margb864 \\widowctrl\\ftnbj\\aenddoc"
                        + (options_.doubleSidedMargins ? "\\margmirror" : "");
    std::string tabs;
    if (settings_.headerFormat)
        tabs = secondFormat_ ? settings_.rightTab1 : settings_.rightTab2;
    else
        tabs = settings_.headerTab1 + settings_.headerTab2 + settings_.headerTab3;
    // The last string opens the {\header group and leaves it open; trailer() ends with the brace
    // that closes it.
    return {first,
            "\\aftnnar\\notabind\\wraptrsp\\transmf\\truncatefontheight\\subfontbysize",
            "\\hyphcaps0 \\fet0\\sectd \\psz1\\linex0\\headery864\\footery864",
            "{\\header \\pard\\plain \\s31 \\ri0\\nowidctlpar" + tabs + " " + settings_.headerFont + settings_.size1Text
                + (options_.headerBold ? "\\b" : "")};
}

std::string RtfPageHeader::trailer() const
{
    return "\\pard \\sl-240\\slmult0\\nowidctlpar {" + settings_.textFont + settings_.size3Text + " \\par }}";
}

// n is only the stored result, shown until the field is recalculated; the PAGE instruction
// supplies the real number.
std::string RtfPageHeader::pageField(int n) const
{
    return "{\\field {\\*\\fldinst {" + settings_.headerFont + " PAGE }}{\\fldrslt {" + settings_.headerFont
           + rtfWord("\\lang1024 ", n) + "}}}";
}

// One text piece of a formatted header line: line marks become blanks, upper
// case on request, then the same character translation as the body. A page
// number mark survives the translation.
std::string RtfPageHeader::piece(std::string_view oem) const
{
    std::string raw(oem);
    std::replace(raw.begin(), raw.end(), kLineMark, ' ');
    // Upper case has to come before translation, or it would also change the letters of RTF
    // control words and hex escapes.
    if (options_.headerUppercase)
        makeOemUpper(raw);
    std::string out;
    std::size_t from = 0;
    // The table would turn the mark, a control byte, into a blank, so the text is translated in
    // stretches around each mark.
    for (std::size_t mark; (mark = raw.find(kPageNumberMark, from)) != std::string::npos; from = mark + 1) {
        chars_.appendTo(out, std::string_view(raw).substr(from, mark - from));
        out += kPageNumberMark;
    }
    chars_.appendTo(out, std::string_view(raw).substr(from));
    return out;
}

bool RtfPageHeader::formattedLine(int lineNo, RtfHeaderTexts& t, std::string& out) const
{
    if (lineNo == 0) {
        if (options_.headerLines != 2 && options_.headerLines != 3)
            return false;
        out += "{\\ul \\tab}";
        return true;
    }
    if (lineNo == 1) {
        if (t.secondProjectLine.empty()) {
            const auto firstMark = t.projectName.find(kLineMark);
            auto split = firstMark == std::string::npos ? firstMark : t.projectName.find(kLineMark, firstMark + 1);
            if (split == std::string::npos)
                split = firstMark;
            if (split != std::string::npos) {
                t.secondProjectLine = t.projectName.substr(split + 1, kSecondLineMax);
                t.projectName.resize(std::min(split, kProjectNameMax));
            }
        }
        out += piece(t.date) + "\\tab " + piece(t.sectionNumber);
        return true;
    }
    if (lineNo == 2) {
        out += piece(beforeMark(t.projectName)) + "\\tab " + piece(beforeMark(t.sectionTitle));
        return true;
    }
    if (lineNo == grid_.rows) {
        std::string second = t.secondProjectLine;
        std::string page = pageTextForLine(t.pageText);
        // The page text is marked only when the project line held no page number, so a line gets
        // one new mark at most.
        if (!markPageNumber(second))
            markPageNumber(page);
        if (options_.headerLines == 1 || options_.headerLines == 3)
            out += "\\ul ";
        out += piece(second) + "\\tab " + piece(page);
        return true;
    }
    out += piece(afterMark(t.projectName)) + "\\tab " + piece(afterMark(t.sectionTitle));
    return true;
}

void RtfPageHeader::alignPlainLine(std::string& text, bool hasAttributes)
{
    ++lineCount_;
    trimColumn72(text, hasAttributes);
    if (grid_.type > 1)
        return;
    const bool tabs = settings_.useTabStops != 0;
    switch (lineCount_) {
    case 1:
        if (!tabs)
            break;
        if (!keepFirstLine_)
            text.assign(text.size(), ' ');
        // Tabs go in from right to left, since each one changes the length of the line and would
        // move the columns of the items to its right.
        tabBefore(text, 0, 0);
        tabBefore(text, 3, 0);
        tabBefore(text, 2, 0);
        break;
    case 2:
        findSect(text);
        deleteBeforeSect(text);
        if (tabs) {
            tabBefore(text, 3, shift_);
            tabBefore(text, 2, 0);
        }
        break;
    case 3:
        deleteBeforeSect(text);
        if (tabs) {
            tabBefore(text, 4, shift_);
            tabBefore(text, 2, 0);
        }
        break;
    case 4:
        deleteBeforeSect(text);
        if (tabs) {
            tabBefore(text, 0, 0);
            tabBefore(text, 5, shift_);
            tabBefore(text, 2, 0);
        }
        break;
    default:
        break;
    }
}

// Word wraps a full 72-column line; the last column goes (under attributes) or
// the trailing blanks do.
void RtfPageHeader::trimColumn72(std::string& text, bool hasAttributes) const
{
    if (hasAttributes) {
        if (text.size() > 71)
            text.erase(71, 1);
        return;
    }
    if ((text.size() == 72 && text.back() == ' ') || text.size() == 73) {
        // A line of blanks has no last non-blank character, so it is erased from 0 and becomes
        // empty.
        const auto end = text.find_last_not_of(' ');
        text.erase(end == std::string::npos ? 0 : end + 1);
    }
}

// Finds the "Sect..." word of the section number in the second line and, when
// it stands alone before the number, how far the number runs past the header.
void RtfPageHeader::findSect(std::string& text)
{
    const std::size_t column = static_cast<std::size_t>(std::max(grid_.first[3] - 1, 0));
    std::size_t p = column;
    if (p < text.size() && text[p] != ' ') {
        while (p > 0 && text[p - 1] != ' ')
            --p;
        if (text.size() >= column + 5 && !startsWithNoCase(text, p, "Sect")) {
            while (p < text.size() && text[p] != ' ')
                ++p;
        }
    }
    while (p < text.size() && text[p] == ' ')
        ++p;
    // Without the word, shift_ stays 0 and deleteBeforeSect cuts nothing.
    if (!startsWithNoCase(text, p, "Sect"))
        return;
    sectOffset_ = static_cast<int>(p);
    std::size_t q = p;
    while (q < text.size() && text[q] != ' ')
        ++q;
    std::size_t blanks = 0;
    while (q + blanks < text.size() && text[q + blanks] == ' ')
        ++blanks;
    if (blanks == 1 && q + 1 < text.size()) {
        const auto lastNonBlank = text.find_last_not_of(' ');
        const int trailing = static_cast<int>(text.size() - 1 - lastNonBlank);
        // For example, last[3] at 74 with no trailing blanks gives 74 - 0 - 71 = 3; three trailing
        // blanks bring it to 0 and nothing moves.
        shift_ = grid_.last[3] - trailing - 71;
    }
}

// Pulls the section-number column left by the shift; never past the line start.
void RtfPageHeader::deleteBeforeSect(std::string& text) const
{
    if (shift_ <= 0 || static_cast<int>(text.size()) < grid_.first[3])
        return;
    const int end = std::min(sectOffset_, static_cast<int>(text.size()));
    const int start = std::max(end - shift_, 0);
    if (start < end)
        text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

// Puts a tab where item `item` starts (0 = the end of the line), replacing the
// blanks that pad the item on its left down to its left neighbour.
void RtfPageHeader::tabBefore(std::string& text, int item, int shift) const
{
    // start counts columns from 1, while b is the matching string position, kept within the line.
    // With an item at column 60, its neighbour at 30 and text ending in column 40, b is 59, at
    // walks back to 40, 19 blanks are erased and the mark goes in at position 40.
    const int start = item == 0 ? grid_.width + 1 : grid_.first[item] - shift;
    const int neighbour = item == 0 ? 3 : grid_.leftNeighbour[item];
    const int bound = neighbour > 0 ? grid_.first[neighbour] : 0;
    const int b = std::clamp(start - 1, 0, static_cast<int>(text.size()));
    int at = b;
    // Blanks left of the neighbour's first column stay, because they pad the item before it.
    if (bound - 1 < b) {
        while (at > std::max(bound - 1, 0) && text[at - 1] == ' ')
            --at;
        text.erase(static_cast<std::size_t>(at), static_cast<std::size_t>(b - at));
    }
    text.insert(static_cast<std::size_t>(at), 1, kHeaderTabMark);
}

} // namespace tamrin
