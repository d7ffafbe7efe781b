// Rendering header texts into the line slots of a layout.
#include "store/headers/HDRUtils.h"

#include "master/layout/MasterFamilyTitle.h"
#include "platform/FixedField.h"
#include "sectiontext/lineformat/LineWrap.h"
#include "store/headers/HeaderItems.h"

#include <algorithm>
#include <vector>

namespace tamrin {

namespace {

// An item of the standard three-column layout holding the family's title
// wraps it at this column, so the title keeps its own line breaks.
constexpr int kFamilyTitleColumn = 18;

std::vector<AttrCell> toCells(std::string_view text)
{
    std::vector<AttrCell> cells(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        cells[i].ch = text[i];
    return cells;
}

// Cells are overwritten in place, so positions already reached in the text stay valid.
void marksToBlanks(std::vector<AttrCell>& cells, std::size_t from)
{
    for (std::size_t i = from; i < cells.size(); ++i)
        if (cells[i].ch == kHeaderLineMark)
            cells[i].ch = ' ';
}

bool holdsMark(std::string_view text) { return text.find(kHeaderLineMark) != std::string_view::npos; }

} // namespace

// Decides whether the text keeps its own line breaks. Only parts closed by a mark within the first
// `lines` lines are measured; the part after the last mark is left to word wrapping. If one is too
// wide, all marks become blanks and the whole text is wrapped.
bool fitHeaderTextLines(AttrCell* cells, int count, int lines, int columns)
{
    int marks = 0;
    int partStart = 0;
    bool tooWide = false;
    for (int i = 0; i < count; ++i) {
        if (cells[i].ch != kHeaderLineMark)
            continue;
        if (marks < lines && i - partStart > columns)
            tooWide = true;
        ++marks;
        partStart = i + 1;
    }
    if (marks == 0)
        return false;
    if (tooWide) {
        replaceCellChar(cells, kHeaderLineMark, ' ', count);
        return false;
    }
    return true;
}

// Copies the part up to the next mark and moves position past that mark; true means another mark
// follows. For "AB", a mark and "CD", the first call sets lineEnd to 1 and position to 3 and
// returns false. With no mark left, position does not move, which the caller uses to stop.
bool nextHeaderTextLine(int& lineEnd, int& position, int lastCell, char* line, const AttrCell* cells)
{
    lineEnd = -1;
    int mark = position;
    while (mark <= lastCell && cells[mark].ch != kHeaderLineMark)
        ++mark;
    if (mark > lastCell)
        return false;
    const int length = mark - position;
    copyCellChars(line, cells + position, length);
    lineEnd = length - 1;
    position = mark + 1;
    for (int i = position; i <= lastCell; ++i)
        if (cells[i].ch == kHeaderLineMark)
            return true;
    return false;
}

// Writes the header texts into the line slots by item. Items go in rising order because item 6
// takes up what item 1 could not hold. The clamps keep the fills below inside the slots.
int HDRUtils::setHdrDataIntoLayout(int count, int rows, int width)
{
    if (!headerLoaded)
        return kNoHeaderLoaded;
    count = std::clamp(count, 0, static_cast<int>(HdrLayout::kCells));
    rows = std::clamp(rows, 0, HeaderLines::kSlots);
    width = std::clamp(width, 0, HeaderLines::kChars);
    for (int r = 0; r < rows; ++r) {
        auto& slot = headerLines.lineTexts[static_cast<std::size_t>(r)];
        std::fill(slot.begin(), slot.begin() + width, ' ');
        std::fill(slot.begin() + width, slot.end(), '\0');
    }
    const bool french = language == 1;
    const std::string_view name = fieldText(french ? texts.projectNameFrench : texts.projectNameEnglish);
    const std::string_view second = fieldText(texts.secondProjectLine);
    std::string overflow;
    for (int n = 1; n <= std::min(count, 6); ++n) {
        std::string text;
        switch (n) {
        case 1:
            text = name;
            if (layoutType == 1 && !second.empty()) {
                // The second line is joined by a mark if the name has its own breaks, so that it
                // starts a new line; otherwise a blank lets both wrap together.
                text.push_back(holdsMark(name) ? kHeaderLineMark : ' ');
                text.append(second);
            }
            break;
        case 2: text = fieldText(french ? texts.sectionTitleFrench : texts.sectionTitleEnglish); break;
        case 3: text = fieldText(texts.sectionNumber); break;
        case 4: text = fieldText(texts.pageText); break;
        case 5: text = fieldText(texts.date); break;
        case 6:
            text = overflow;
            // The overflow still holds marks only when item 1 could not be placed at all; once
            // placed, its remaining marks have become blanks.
            if (!text.empty())
                text.push_back(holdsMark(overflow) ? kHeaderLineMark : ' ');
            text.append(second);
            break;
        default: break;
        }
        std::string rest;
        renderItem(n, text, rows, width, rest);
        if (n == 1 && layoutType != 1)
            overflow = rest;
    }
    for (int r = 0; r < rows; ++r) {
        auto& slot = headerLines.lineTexts[static_cast<std::size_t>(r)];
        const std::string_view shown = fieldText(slot);
        // A hard blank goes first in an empty or indented row. HeaderRecord::isEmptyPlain accepts
        // only ordinary blanks, so such a row does not count as empty; keepHeaderLine turns hard
        // blanks back into blanks on reading.
        if (shown.find_first_not_of(' ') == std::string_view::npos) {
            slot.fill('\0');
            slot[0] = kHardBlank;
        } else if (shown.front() == ' ') {
            slot[0] = kHardBlank;
        }
    }
    return 0;
}

// Places lines closed by marks first, then wraps the rest into the rows that remain, and returns
// what did not fit in overflow. An item that cannot be placed returns its whole text there. n
// counts from 1, as do the cell's rows and columns.
void HDRUtils::renderItem(int n, const std::string& text, int rows, int width, std::string& overflow)
{
    overflow.clear();
    const HdrLayoutItem& cell = items[static_cast<std::size_t>(n - 1)];
    if (!headeritems::usable(cell) || cell.firstColumn > width || cell.firstRow > rows || text.empty()) {
        overflow = text;
        return;
    }
    const int first = cell.firstColumn;
    const int last = std::min<int>(cell.lastColumn, width);
    const int lastRow = std::min<int>(cell.lastRow, rows);
    std::vector<AttrCell> cells = toCells(text);
    const int lastCell = static_cast<int>(cells.size()) - 1;
    bool keepMarks = fitHeaderTextLines(cells.data(), lastCell + 1, lastRow - cell.firstRow + 1, last - first + 1);
    if (n == 2 && layoutType != 1) {
        marksToBlanks(cells, 0);
        keepMarks = false;
    }
    auto writeLine = [&](int row, const char* line, int lineEnd) {
        auto& slot = headerLines.lineTexts[static_cast<std::size_t>(row - 1)];
        // Cuts the line to the item's columns, so a neighbouring item is not overwritten. An empty
        // part arrives with lineEnd -1 and copies nothing.
        const int length = std::min(lineEnd + 1, last - first + 1);
        std::copy_n(line, std::max(length, 0), slot.begin() + first - 1);
    };
    // Large enough for marked parts, because fitHeaderTextLines has limited each one placed here
    // to the item's width.
    char line[HeaderLines::kChars + 1] = {};
    int row = cell.firstRow;
    int position = 0;
    while (keepMarks && row <= lastRow && position <= lastCell) {
        int lineEnd = -1;
        const int before = position;
        const bool more = nextHeaderTextLine(lineEnd, position, lastCell, line, cells.data());
        if (position == before)
            break;
        writeLine(row++, line, lineEnd);
        // Here the name keeps only its first break; the later marks become blanks and the
        // remainder is wrapped.
        if (n == 1 && layoutType != 1) {
            marksToBlanks(cells, static_cast<std::size_t>(position));
            keepMarks = false;
        }
        if (!more)
            break;
    }
    int rightLimit = last;
    if (n == 1 && layoutType == 1 && last - first + 1 > kFamilyTitleColumn &&
        text == masterFamilyTitle(false, 3, kHeaderLineMark))
        rightLimit = kFamilyTitleColumn;
    while (row <= lastRow) {
        while (position <= lastCell && cells[static_cast<std::size_t>(position)].ch == ' ')
            ++position;
        if (position > lastCell)
            break;
        // lineEnd is an offset from the item's first column: with first 1 and the limit at 18 it
        // is 17. The maximum keeps it from going negative when the item starts right of the limit.
        int lineEnd = std::max(rightLimit, first) - first;
        const int before = position;
        wrapCellsToLine(cells.data(), position, lastCell, line, lineEnd, true, nullptr);
        // Without progress the same cells would be tried again for each row left, so the loop
        // stops.
        if (position == before)
            break;
        writeLine(row++, line, lineEnd);
    }
    if (cell.justification == HdrLayoutItem::kRight)
        for (int r = cell.firstRow; r < row; ++r) {
            auto& slot = headerLines.lineTexts[static_cast<std::size_t>(r - 1)];
            const auto begin = slot.begin() + first - 1;
            const auto end = slot.begin() + last;
            const auto lastText = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(begin),
                                               [](char c) { return c != ' '; });
            // Moves the trailing blanks to the front, so "AB  " becomes "  AB". In a blank row the
            // base is begin and nothing moves.
            std::rotate(begin, lastText.base(), end);
        }
    while (position <= lastCell && cells[static_cast<std::size_t>(position)].ch == ' ')
        ++position;
    for (int i = position; i <= lastCell; ++i)
        overflow.push_back(cells[static_cast<std::size_t>(i)].ch);
}

} // namespace tamrin
