// Fitting the layout's items to a header as it was read: rows by the page and
// date lines, columns by where the text really breaks, then the texts.
#include "store/headers/HDRUtils.h"

#include "platform/FixedField.h"
#include "sectiontext/util/AsciiDigit.h"
#include "sectiontext/util/BlankTrim.h"
#include "store/headers/HeaderItems.h"

#include <algorithm>
#include <numeric>

namespace tamrin {

namespace {

// A header line's character at a 1-based column, a blank past its end. The
// loops over columns take the line once: finding its end is a scan.
char charAt(std::string_view line, int column)
{
    // Columns below 1 also read as blank, so callers may look a column or two left of an edge
    // without a guard.
    return column >= 1 && static_cast<std::size_t>(column) <= line.size() ? line[static_cast<std::size_t>(column - 1)]
                                                                           : ' ';
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The caller must ensure that two characters stand at this position. The result -1 lies outside
// both the month and the day range, so a non-digit fails either test.
int twoDigits(std::string_view s, std::size_t at)
{
    if (!isDigit(s[at]) || !isDigit(s[at + 1]))
        return -1;
    return (s[at] - '0') * 10 + (s[at + 1] - '0');
}

// Accepts 1000 to 2999, and needs four characters from this position on.
bool isYear(std::string_view s, std::size_t at)
{
    return (s[at] == '1' || s[at] == '2') && isDigit(s[at + 1]) && isDigit(s[at + 2]) && isDigit(s[at + 3]);
}

bool isMonth(int v) { return v >= 1 && v <= 12; }
bool isDay(int v) { return v >= 1 && v <= 31; }

// Ten characters read as year-month-day, month-day-year or day-month-year.
bool isDateAt(std::string_view s, std::size_t at)
{
    // The caller guarantees ten characters. The ones between the numbers are not tested, so
    // "1999-12-31" and "1999/12/31" both pass, with the month at offset 5 and the day at 8.
    const std::string_view d = s.substr(at, 10);
    if (isYear(d, 0) && isMonth(twoDigits(d, 5)) && isDay(twoDigits(d, 8)))
        return true;
    if (!isYear(d, 6))
        return false;
    const int a = twoDigits(d, 0);
    const int b = twoDigits(d, 3);
    // Both orders are tried: "12/31/1999" passes as month-day and "31.12.1999" as day-month.
    return (isMonth(a) && isDay(b)) || (isDay(a) && isMonth(b));
}

} // namespace

// "page" (any case, not at the line's start), blanks, digits, then the end of
// the line or a blank.
bool holdsPageLabel(std::string_view line)
{
    for (std::size_t i = 1; i + 4 <= line.size(); ++i) {
        if (asciiLower(line[i]) != 'p' || asciiLower(line[i + 1]) != 'a' || asciiLower(line[i + 2]) != 'g' ||
            asciiLower(line[i + 3]) != 'e')
            continue;
        std::size_t j = i + 4;
        const std::size_t blanks = j;
        while (j < line.size() && line[j] == ' ')
            ++j;
        const std::size_t digits = j;
        while (j < line.size() && isDigit(line[j]))
            ++j;
        // At least one blank and one digit are required: " Page 3" and " Page 3 of 5" pass, while
        // " Page3" and " Page 3a" do not.
        if (j > blanks && digits > blanks && j > digits && (j == line.size() || line[j] == ' '))
            return true;
    }
    return false;
}

// Tries each window of ten characters, so a date may stand anywhere in the line; a shorter line
// has no window and holds none.
bool holdsDate(std::string_view line)
{
    for (std::size_t at = 0; at + 10 <= line.size(); ++at)
        if (isDateAt(line, at))
            return true;
    return false;
}

// Rows count from 1, and a row outside the slots reads as empty. The view points into the stored
// line and must not be used after that line is rewritten.
std::string_view HDRUtils::lineText(int row) const
{
    if (row < 1 || row > HeaderLines::kSlots)
        return {};
    return fieldText(headerLines.lineTexts[static_cast<std::size_t>(row - 1)]);
}

char HDRUtils::lineChar(int row, int column) const { return charAt(lineText(row), column); }

// Sets first and last rows from the content of the lines, leaving columns alone. Rows are found by
// the page label and, outside layout type 2, by the date.
void HDRUtils::fitItemRowsToLines(int lines)
{
    auto item = [this](int n) -> HdrLayoutItem& { return items[static_cast<std::size_t>(n - 1)]; };
    // Gives the first row that passes the test, or 0 when none does or the range is empty; the
    // callers choose a fallback on 0.
    auto rowsWith = [this](int from, int to, bool (*test)(std::string_view)) {
        for (int r = from; r <= to; ++r)
            if (test(lineText(r)))
                return r;
        return 0;
    };
    const auto row = [](int v) { return static_cast<std::uint8_t>(v); };
    if (layoutType == 2) {
        const int page = rowsWith(3, lines, holdsPageLabel);
        // Without a page label the last line is taken as the page row. With four lines and the
        // label on row 3, items 4 and 6 get rows 3 to 4, and items 1 and 2 end on row 2.
        const int pageRow = page ? page : lines;
        for (int n : {4, 6}) {
            item(n).firstRow = row(pageRow);
            item(n).lastRow = row(lines);
        }
        for (int n : {1, 2}) {
            item(n).lastRow = row(pageRow - 1);
            // Pulls the first row up when the new last row lies above it, so the item does not
            // turn inside out.
            item(n).firstRow = std::min(item(n).firstRow, item(n).lastRow);
        }
        return;
    }
    for (int n : {1, 2}) {
        item(n).firstRow = 1;
        item(n).lastRow = row(lines);
    }
    // The search stops one line early to leave a row for item 5. With five lines, the page on row
    // 3 and the date on row 5, item 3 ends on row 2, item 4 gets rows 3 to 4 and item 5 gets row
    // 5.
    const int page = rowsWith(2, lines - 1, holdsPageLabel);
    item(3).lastRow = row(page ? page - 1 : 1);
    item(3).firstRow = std::min(item(3).firstRow, item(3).lastRow);
    item(4).firstRow = row(page ? page : 2);
    // Starts below item 4's first row, which must therefore be set before this search; item 4's
    // last row in turn waits for item 5's first.
    const int date = rowsWith(item(4).firstRow + 1, lines, holdsDate);
    item(5).firstRow = row(date ? date : lines);
    item(4).lastRow = row(item(5).firstRow - 1);
    item(5).lastRow = row(lines);
}

// Tells whether the item's first column cuts through text on this row. An item without a left
// neighbour, one starting in column 1 or 2, or one starting past the line's end cannot fail.
bool HDRUtils::leftEdgeFails(int n, int row) const
{
    const int neighbour = leftNeighbour(n);
    const HdrLayoutItem& cell = items[static_cast<std::size_t>(n - 1)];
    const std::string_view line = lineText(row);
    const int length = static_cast<int>(line.size());
    const int first = cell.firstColumn;
    if (neighbour == 0 || first <= 2 || first > length)
        return false;
    bool partBlank = true;
    for (int c = first; c <= cell.lastColumn && partBlank; ++c)
        partBlank = charAt(line, c) == ' ';
    // A blank first column with text further in means the text begins later than the item does.
    // Right-justified items are excused, as their text is expected to start late.
    if (cell.justification != HdrLayoutItem::kRight && charAt(line, first) == ' ' && !partBlank)
        return true;
    if (charAt(line, first - 1) != ' ')
        return true;
    // When fewer than gap columns separate the two items, one blank before the edge is not enough
    // and the column before it must be blank too. With gap 2, a first column of 41 and a left item
    // ending at 39, the distance 2 is below 3, so column 39 is tested.
    const int distance = first - items[static_cast<std::size_t>(neighbour - 1)].lastColumn;
    return distance < cell.gap + 1 && charAt(line, first - 2) != ' ';
}

// Mirrors leftEdgeFails for the last column: here a right-justified item fails when its last
// column is blank beside text, and the gap is taken from the right neighbour. A line ending at or
// before the last column has nothing to cut.
bool HDRUtils::rightEdgeFails(int n, int row) const
{
    const int neighbour = rightNeighbour(n);
    const HdrLayoutItem& cell = items[static_cast<std::size_t>(n - 1)];
    const std::string_view line = lineText(row);
    const int length = static_cast<int>(line.size());
    const int last = cell.lastColumn;
    if (neighbour == 0 || last >= length)
        return false;
    bool partBlank = true;
    for (int c = cell.firstColumn; c <= last && partBlank; ++c)
        partBlank = charAt(line, c) == ' ';
    if (cell.justification == HdrLayoutItem::kRight && charAt(line, last) == ' ' && !partBlank)
        return true;
    if (charAt(line, last + 1) != ' ')
        return true;
    const HdrLayoutItem& right = items[static_cast<std::size_t>(neighbour - 1)];
    return right.firstColumn - last < right.gap + 1 && charAt(line, last + 2) != ' ';
}

// The two flags are raised here but not cleared, so the caller must set them to false first. A
// failed edge raises both.
void HDRUtils::checkItemEdges(bool& edgeFailed, bool& blankFound) const
{
    // Looks at the pairs from two columns before the edge to two after it: for column 41 these are
    // 39/40, 40/41, 41/42 and 42/43.
    auto twoBlanksAround = [](std::string_view line, int column) {
        for (int c = column - 2; c <= column + 1; ++c)
            if (charAt(line, c) == ' ' && charAt(line, c + 1) == ' ')
                return true;
        return false;
    };
    for (int n = 1; n <= itemCount(); ++n) {
        const HdrLayoutItem& cell = items[static_cast<std::size_t>(n - 1)];
        if (!headeritems::usable(cell))
            continue;
        const int lastRow = std::min<int>(cell.lastRow, headerLineCount);
        for (int r = cell.firstRow; r <= lastRow; ++r) {
            if (leftEdgeFails(n, r) || rightEdgeFails(n, r)) {
                edgeFailed = blankFound = true;
                continue;
            }
            const std::string_view line = lineText(r);
            const int length = static_cast<int>(line.size());
            // The limits keep the tested columns from falling left of column 1 at the first edge,
            // and at the last edge keep the blanks past the line's end from counting.
            if ((cell.firstColumn > 2 && twoBlanksAround(line, cell.firstColumn)) ||
                (length >= cell.lastColumn + 2 && twoBlanksAround(line, cell.lastColumn)))
                blankFound = true;
        }
    }
}

// Works through the items from left to right by the first columns they had at the start. The order
// is not sorted again while edges move, and items with equal columns stay in number order.
bool HDRUtils::refitEdges()
{
    std::array<int, 6> order{};
    const int count = itemCount();
    std::iota(order.begin(), order.begin() + count, 1);
    std::stable_sort(order.begin(), order.begin() + count, [this](int a, int b) {
        return items[static_cast<std::size_t>(a - 1)].firstColumn < items[static_cast<std::size_t>(b - 1)].firstColumn;
    });
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        const int n = order[static_cast<std::size_t>(i)];
        if (!headeritems::usable(items[static_cast<std::size_t>(n - 1)]))
            continue;
        // The call stands before the || so that it still runs when an earlier item has already
        // changed something.
        changed = refitLeftEdge(n) || changed;
        changed = refitRightEdge(n) || changed;
    }
    return changed;
}

// Moves the boundary between the item and its left neighbour to a blank break that holds on all
// the item's rows. It returns true when the boundary moved, and leaves both items untouched
// otherwise.
bool HDRUtils::refitLeftEdge(int n)
{
    HdrLayoutItem& cell = items[static_cast<std::size_t>(n - 1)];
    const int neighbour = leftNeighbour(n);
    if (cell.justification == HdrLayoutItem::kRight || cell.firstColumn <= 3 || neighbour == 0)
        return false;
    HdrLayoutItem& left = items[static_cast<std::size_t>(neighbour - 1)];
    const int lastRow = std::min<int>(cell.lastRow, headerLineCount);
    bool fails = false;
    for (int r = cell.firstRow; r <= lastRow && !fails; ++r)
        fails = leftEdgeFails(n, r);
    if (!fails)
        return false;
    // The given number of columns just before this one must be blank on each row of the item,
    // since one boundary serves them all.
    auto blankBefore = [&](int column, int blanks) {
        for (int r = cell.firstRow; r <= lastRow; ++r)
            for (int k = 1; k <= blanks; ++k)
                if (lineChar(r, column - k) != ' ')
                    return false;
        return true;
    };
    // Finds the leftmost text column over the item's rows. Each row is scanned just up to the best
    // column so far, and an item with no text falls back to its own first column.
    int firstText = cell.lastColumn + 1;
    for (int r = cell.firstRow; r <= lastRow; ++r)
        for (int c = cell.firstColumn; c < firstText; ++c)
            if (lineChar(r, c) != ' ') {
                firstText = c;
                break;
            }
    if (firstText > cell.lastColumn)
        firstText = cell.firstColumn;
    // Goes left from the text, first for a break two blanks wide and then for a single blank. The
    // lower limits 3 and 2 keep the tested columns at 1 or above.
    int found = 0;
    for (int c = firstText; c >= std::max<int>(left.firstColumn, 3) && !found; --c)
        if (blankBefore(c, 2))
            found = c;
    for (int c = firstText; c >= std::max<int>(left.firstColumn, 2) && !found; --c)
        if (blankBefore(c, 1))
            found = c;
    // The neighbour ends so that gap columns stay free between the two: a break at 41 with gap 1
    // ends it at 39. A result left of its own first column would empty it, so the move is refused.
    const int leftLast = found - cell.gap - 1;
    if (found == 0 || found == cell.firstColumn || leftLast < left.firstColumn)
        return false;
    cell.firstColumn = static_cast<std::uint8_t>(found);
    left.lastColumn = static_cast<std::uint8_t>(leftLast);
    return true;
}

// Looks for a new first column for the item's right neighbours and derives this item's last column
// from it. Nothing changes unless a row fails rightEdgeFails.
bool HDRUtils::refitRightEdge(int n)
{
    HdrLayoutItem& cell = items[static_cast<std::size_t>(n - 1)];
    const int neighbour = rightNeighbour(n);
    if (neighbour == 0)
        return false;
    const HdrLayoutItem& right = items[static_cast<std::size_t>(neighbour - 1)];
    const int lastRow = std::min<int>(cell.lastRow, headerLineCount);
    bool fails = false;
    int longest = 0;
    for (int r = cell.firstRow; r <= lastRow; ++r) {
        fails = fails || rightEdgeFails(n, r);
        // The longest line bounds the search to the right, where the blanks past the end of the
        // text would otherwise pass for a break.
        longest = std::max(longest, static_cast<int>(lineText(r).size()));
    }
    if (!fails)
        return false;
    auto blankAt = [&](int column) {
        for (int r = cell.firstRow; r <= lastRow; ++r)
            if (lineChar(r, column) != ' ')
                return false;
        return true;
    };
    int found = 0;
    // Columns inside the item are tried first, starting at the present edge, and need two blanks
    // on all rows.
    for (int c = cell.lastColumn + 1; c >= std::max<int>(cell.firstColumn, 3) && !found; --c)
        if (blankAt(c - 1) && blankAt(c - 2))
            found = c;
    // A single blank is enough when the neighbour asks for a gap of one column.
    for (int c = cell.lastColumn + 1; right.gap == 1 && c >= std::max<int>(cell.firstColumn, 2) && !found; --c)
        if (blankAt(c - 1))
            found = c;
    for (int b = cell.lastColumn; b <= std::min<int>(right.lastColumn, longest - 1) && !found; ++b)
        if (blankAt(b))
            found = b + 2;
    // With a neighbour starting at 50 and a gap of 1, the item ends at 48 and column 49 stays
    // free. The result is refused when nothing was found, when it leaves the grid or when the item
    // would become empty.
    const int newLast = found - right.gap - 1;
    if (found == 0 || found > kGridColumns || newLast < cell.firstColumn)
        return false;
    bool changed = newLast != cell.lastColumn;
    cell.lastColumn = static_cast<std::uint8_t>(newLast);
    // Several items can share this one as left neighbour, so each is moved to the new column,
    // except where that would put its first column past its last.
    for (int j = 1; j <= itemCount(); ++j) {
        HdrLayoutItem& other = items[static_cast<std::size_t>(j - 1)];
        if (leftNeighbour(j) == n && found <= other.lastColumn && other.firstColumn != found) {
            other.firstColumn = static_cast<std::uint8_t>(found);
            changed = true;
        }
    }
    return changed;
}

// Changes letterGrid and leaves the items' columns as they are, so a later markItemGrid discards
// this work. Items are taken by number, and cells freed by one can be claimed by a later one.
bool HDRUtils::refitBlanks()
{
    bool changed = false;
    for (int n = 1; n <= itemCount(); ++n) {
        const HdrLayoutItem& cell = items[static_cast<std::size_t>(n - 1)];
        if (!headeritems::usable(cell))
            continue;
        const char letter = static_cast<char>('A' + n - 1);
        auto grid = [this](int r, int c) -> char& {
            return letterGrid[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
        };
        // A column is taken over just when it is free on all the item's rows, so the growth keeps
        // straight edges and stops at the first occupied column.
        for (int c = cell.firstColumn - 1; c >= 1; --c) {
            bool free = true;
            for (int r = cell.firstRow; r <= cell.lastRow && free; ++r)
                free = grid(r, c) == ' ';
            if (!free)
                break;
            for (int r = cell.firstRow; r <= cell.lastRow; ++r)
                grid(r, c) = letter;
            changed = true;
        }
        for (int r = cell.firstRow; r <= cell.lastRow; ++r) {
            const std::string_view line = lineText(r);
            int lastText = 0;
            for (int c = 1; c <= kGridColumns; ++c)
                if (grid(r, c) == letter && charAt(line, c) != ' ')
                    lastText = c;
            // A row where the item has no text keeps its cells, which still block a neighbour's
            // growth there.
            if (lastText == 0)
                continue;
            // Blanks behind the text are released: if item 1 owns columns 1 to 40 and its text
            // ends at 25, columns 26 to 40 become free and item 2 can grow left into them.
            for (int c = lastText + 1; c <= kGridColumns; ++c)
                if (grid(r, c) == letter) {
                    grid(r, c) = ' ';
                    changed = true;
                }
        }
    }
    return changed;
}

// Reads each item's text from the cells carrying its letter, so the grid must be final before this
// is called. With lineMarks the rows stay apart; without it they are joined by single blanks and
// empty rows are skipped.
void HDRUtils::extractTexts(bool lineMarks)
{
    const int rows = std::min(headerLineCount, kGridRows);
    for (int n = 1; n <= itemCount(); ++n) {
        const char letter = static_cast<char>('A' + n - 1);
        std::string text;
        // Kept apart from text.empty() because an empty first row must still be followed by a
        // mark: rows "", "A" give a mark and then "A".
        bool afterFirstLine = false;
        for (int r = 1; r <= rows; ++r) {
            const auto& gridRow = letterGrid[static_cast<std::size_t>(r - 1)];
            // The row's last slot holds the terminator, so both searches leave it out.
            const auto begin = std::find(gridRow.begin(), gridRow.end() - 1, letter);
            if (begin == gridRow.end() - 1)
                continue;
            const auto last = std::find(gridRow.rbegin() + 1, gridRow.rend(), letter);
            const auto from = static_cast<std::size_t>(begin - gridRow.begin());
            // The distance from the reverse end is the index plus one: letters at indexes 40 to 59
            // give from 40 and to 60. Cells between the first and last letter are read whatever
            // letter they carry.
            const auto to = static_cast<std::size_t>(gridRow.rend() - last); // one past
            const std::string_view line = lineText(r);
            std::string_view part = from < line.size() ? line.substr(from, std::min(to, line.size()) - from)
                                                       : std::string_view{};
            part = trimBlanks(part);
            if (lineMarks) {
                if (afterFirstLine)
                    text.push_back(kHeaderLineMark);
                text.append(part);
                afterFirstLine = true;
            } else if (!part.empty()) {
                if (!text.empty())
                    text.push_back(' ');
                text.append(part);
            }
        }
        // Marks from empty rows at the bottom are dropped, while those at the top and between
        // texts stay.
        if (lineMarks)
            while (!text.empty() && text.back() == kHeaderLineMark)
                text.pop_back();
        switch (n) {
        // One language's name and title are written and the other language's are left as they
        // were.
        case 1: copyToField(language == 1 ? texts.projectNameFrench : texts.projectNameEnglish, text); break;
        case 2: copyToField(language == 1 ? texts.sectionTitleFrench : texts.sectionTitleEnglish, text); break;
        case 3: copyToField(texts.sectionNumber, text); break;
        case 4: copyToField(texts.pageText, text); break;
        case 5: copyToField(texts.date, text); break;
        case 6: copyToField(texts.secondProjectLine, text); break;
        default: break;
        }
    }
}

} // namespace tamrin
