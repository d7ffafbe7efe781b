/*
 * Turns mouse drags and button commands into edits of one header layout, counted in character
 * columns and text lines, and writes a finished resize to the project store. A drag becomes a
 * series of packed change words that onItemChanged applies to edited_; keepOrRestore then accepts
 * their sum or puts the earlier layout back. Drags do nothing until setMetrics has given positive
 * cell sizes and kStartResize has been granted. A text change leaves the layout alone and sends
 * the typed texts to the owner callback. Overflow marks depend on text and item size, so a change
 * to either has to refresh them.
 */
#include "projectview/headers/HeaderLayoutModel.h"

#include "platform/CodePage1252.h"
#include "platform/Services.h"
#include "projectview/headers/HeaderCommandRules.h"
#include "platform/StringCatalog.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"
#include "store/undo/ChkPoint.h"
#include "store/undo/CommandLock.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tamrin {

namespace hdrchange {
// The amount travels as a magnitude with its sign in bit 24, so it must lie within -255 to 255 or
// its upper bits are lost. For example, pack(MoveAcross, S, -3) gives 4 | 2 << 8 | 3 << 16 | 1 <<
// 24 = 0x01030204.
std::uint32_t pack(int code, int item, int amount)
{
    std::uint32_t word = static_cast<std::uint32_t>(code & 0xFF) | static_cast<std::uint32_t>(item & 0xFF) << 8 |
                         static_cast<std::uint32_t>(std::abs(amount) & 0xFF) << 16;
    if (amount < 0)
        word |= 1u << 24;
    return word;
}
} // namespace hdrchange

namespace {

using namespace hdritem;

// The items of each pane: type 1 the header's columns (the third a stack of
// rows), type 2 three rows of pairs.
std::vector<int> type1Column(int pane)
{
    switch (pane) {
    case 0: return {P};
    case 1: return {S};
    case 2: return {SectionNumber, Page, Date};
    default: return {};
    }
}

constexpr int kType1Rows[3] = {SectionNumber, Page, Date};
constexpr int kType2Pairs[3][2] = {{Date, SectionNumber}, {P, S}, {P2, Page}};

} // namespace

HeaderLayoutModel::HeaderLayoutModel() : edited_(HdrLayout::makeDefault()), saved_(HdrLayout::makeDefault()) {}

void HeaderLayoutModel::setLayout(const HdrLayout& layout)
{
    edited_ = layout;
    headerWidth_ = layout.width;
    updateAllOverflow();
}

// A free slot gives the default. With per-section layouts on, a section without a stored layout
// also gets the default, not the project's layout. The store and slot that a later OK writes to
// are not set here but by setStore.
int HeaderLayoutModel::setLayoutFor(RixPIO& store, const SYSIO& settings, int slot, std::uint16_t code, int& rows)
{
    HdrLayout layout = HdrLayout::makeDefault();
    const bool perSection = settings.settings.ViewHeaderSectionLayout != 0 && !isNoSection(code);
    HdrLayout* stored = nullptr;
    if (!store.isSlotInUse(slot)) {
        // Nothing to show but the default.
    } else if (perSection) {
        if (store.getSectionHdrLayout(code, stored) && stored)
            layout = *stored;
    } else if (store.getProjectHdrLayout(slot, stored) && stored) {
        if (stored->layoutType != 0)
            store.convertHeaderLayoutType(slot);
        // Copied only after the conversion, which works on the slot in the store; the gap repairs
        // below touch this copy alone.
        layout = *stored;
        for (int n = 1; n <= 6; ++n)
            if (!layout.checkItemGap(n, false))
                layout.fixItemGap(n);
    } else {
        const int style = store.slot(slot).header->headerStyleBits();
        layout.changeLayoutType(style > 1 ? 2 : 1, 3);
    }
    setLayout(layout);
    rows = edited_.rows;
    return layoutType();
}

void HeaderLayoutModel::setMetrics(int charWidth, int lineHeight)
{
    charWidth_ = charWidth;
    lineHeight_ = lineHeight;
}

void HeaderLayoutModel::setStore(RixPIO* store, const SYSIO* settings, int slot)
{
    store_ = store;
    settings_ = settings;
    slot_ = slot;
}

// Rounds half up: with a unit of 10, 24 pixels give 2 and 25 give 3, since 2 * 5 >= 10. A unit of
// 0 or less gives 0 instead of a division by zero.
int HeaderLayoutModel::roundToUnits(int pixels, int unit)
{
    if (unit <= 0)
        return 0;
    const int whole = pixels / unit;
    return 2 * (pixels % unit) >= unit ? whole + 1 : whole;
}

bool HeaderLayoutModel::showsRuler(int type, int item)
{
    if (type == 2)
        return item == P2 || item == Page;
    return item == P || item == S || item == Date;
}

int HeaderLayoutModel::columnPixels(int item) const
{
    return charWidth_ < 0 ? -1 : charWidth_ * edited_.itemWidth(item) + 18;
}

int HeaderLayoutModel::rowPixels(int item) const
{
    if (lineHeight_ < 0)
        return -1;
    return (edited_.itemHeight(item) + (showsRuler(layoutType(), item) ? 1 : 0)) * lineHeight_;
}

// Checks only the items the type shows, so P2 is ignored in type 1, and does not test for
// overlaps. A one-byte row that wrapped below 0 reads as a value near 255 and fails, as rows is at
// most 9 by then.
bool HeaderLayoutModel::layoutInsideGrid() const
{
    const int width = edited_.width;
    const int rows = edited_.rows;
    if (rows < kMinRows || rows > kMaxRows)
        return false;
    for (int n = 1; n <= itemCount(); ++n) {
        const HdrLayoutItem& it = edited_.item(n);
        if (it.firstColumn < 1 || it.firstColumn > it.lastColumn || it.lastColumn > width)
            return false;
        if (it.firstRow < 1 || it.firstRow > it.lastRow || it.lastRow > rows)
            return false;
    }
    return true;
}

// The marks are refreshed on both paths, because the changes just made may have set them for sizes
// now taken back. A drag that ends on the old layout reports no change.
bool HeaderLayoutModel::keepOrRestore(const HdrLayout& before)
{
    // A drag that would leave an item outside the grid or without a column
    // snaps back rather than reach the project.
    if (!layoutInsideGrid())
        edited_ = before;
    updateAllOverflow();
    return !(edited_ == before);
}

// Sets the dragged pane, shifts its neighbour, then corrects the last pane so that widths and gaps
// add up to the header width. In type 1 with columns of 10, 30 and 20 and no gaps, dragging the
// first to 14 moves the second by 4 and narrows it to 26, so the sum stays 60. Dragging the third
// to 25 makes 65, and the correction returns it to 20.
bool HeaderLayoutModel::dragColumn(int row, int pane, int pixels)
{
    if (!resizing())
        return false;
    std::vector<int> items;
    std::vector<int> next;
    bool nextIsLast = false;
    std::vector<int> paneFirsts;
    if (layoutType() == 1) {
        if (row != -1 || pane < 0 || pane > 2)
            return false;
        items = type1Column(pane);
        next = type1Column(pane + 1);
        paneFirsts = {P, S, SectionNumber};
    } else {
        if (row < 0 || row > 2 || pane != 0)
            return false;
        items = {kType2Pairs[row][0]};
        next = {kType2Pairs[row][1]};
        nextIsLast = true; // the pair's right pane takes what is left of the row
        paneFirsts = {kType2Pairs[row][0], kType2Pairs[row][1]};
    }
    const HdrLayout before = edited_;
    const int width = std::max(1, roundToUnits(pixels, charWidth_));
    // Must be read before the loop sets the new width, or it would be 0 and the neighbour would
    // stay put.
    const int delta = width - edited_.itemWidth(items.front());
    for (int item : items)
        if (edited_.itemWidth(item) != width)
            onItemChanged(hdrchange::pack(hdrchange::SetWidth, item, width));
    if (delta != 0) {
        // In type 2 the right item is only shifted here. A pair of 20 and 40 with its left item
        // dragged to 25 then sums to 65, and the correction below narrows the right item by 5 to
        // 35.
        for (int item : next) {
            onItemChanged(hdrchange::pack(hdrchange::MoveAcross, item, delta));
            if (!nextIsLast)
                onItemChanged(hdrchange::pack(hdrchange::GrowWidth, item, -delta));
        }
        int sum = 0;
        for (int item : paneFirsts)
            sum += edited_.item(item).gap + edited_.itemWidth(item);
        if (sum != edited_.width) {
            lastStatus_ = headerWidth_ > 0 ? formatMessage(loadString(148), {std::to_string(headerWidth_)})
                                           : formatMessage(loadString(149), {"72"});
            statusSink().showText(lastStatus_);
            const int diff = edited_.width - sum;
            const std::vector<int> last = layoutType() == 1 ? type1Column(2) : std::vector<int>{paneFirsts.back()};
            for (int item : last)
                onItemChanged(hdrchange::pack(hdrchange::SetWidth, item, edited_.itemWidth(item) + diff));
        }
    }
    return keepOrRestore(before);
}

// In type 2 the row total follows the drag: heights of 1, 3 and 1 with the middle pair dragged to
// 6 give 8 rows, while 8 lines would give 10, past kMaxRows, and snap back. In type 1 the total
// stays, as the dragged row and the one below it trade lines.
bool HeaderLayoutModel::dragRow(int pane, int pixels)
{
    // A row squeezed to half a line or less was not meant: it snaps back.
    if (!resizing() || pane < 0 || pane > 1 || 2 * pixels <= lineHeight_)
        return false;
    const HdrLayout before = edited_;
    const int lines = std::max(1, roundToUnits(pixels, lineHeight_));
    if (layoutType() == 2) {
        for (int item : kType2Pairs[pane])
            if (edited_.itemHeight(item) != lines)
                onItemChanged(hdrchange::pack(hdrchange::SetHeight, item, lines));
        // The pairs below follow at once, so the header grows or shrinks.
        onItemChanged(hdrchange::pack(hdrchange::Reflow, pane, 0));
        return keepOrRestore(before);
    }
    const int item = kType1Rows[pane];
    const int delta = lines - edited_.itemHeight(item);
    if (delta != 0) {
        onItemChanged(hdrchange::pack(hdrchange::SetHeight, item, lines));
        // The row below keeps its bottom edge: it moves and shrinks by the delta.
        const int below = kType1Rows[pane + 1];
        onItemChanged(hdrchange::pack(hdrchange::MoveDown, below, delta));
        onItemChanged(hdrchange::pack(hdrchange::GrowHeight, below, -delta));
    }
    return keepOrRestore(before);
}

// The pixels include the ruler line, which setRows does not count, hence the minus one: the limit
// of 10 lines becomes 9 rows. A drag to fewer than 4 lines ends at 3 rows through the clamp there.
bool HeaderLayoutModel::dragHeaderHeight(int pixels)
{
    if (!resizing())
        return false;
    const int lines = std::min(roundToUnits(pixels, lineHeight_), kMaxHeaderLines);
    if (lines == headerLines())
        return false;
    const HdrLayout before = edited_;
    setRows(lines - 1);
    return keepOrRestore(before);
}

void HeaderLayoutModel::onItemChanged(std::uint32_t packed)
{
    const int code = static_cast<int>(packed & 0xFF);
    const int item = static_cast<int>((packed >> 8) & 0xFF);
    const int amount = static_cast<int>((packed >> 16) & 0xFF);
    const int signedAmount = (packed & (1u << 24)) ? -amount : amount;
    // Has to come before the range check: a reflow carries a pane number in the item byte, and
    // pane 0 would be rejected as an item.
    if (code == hdrchange::Reflow) {
        reflowType2(item);
        return;
    }
    if (item < 1 || item > static_cast<int>(HdrLayout::kCells))
        return;
    HdrLayoutItem& it = edited_.item(item);
    auto add = [](std::uint8_t& field, int by) { field = static_cast<std::uint8_t>(field + by); };
    switch (code) {
    case hdrchange::SetWidth: it.setWidth(amount); break;
    case hdrchange::GrowWidth:
        if (signedAmount >= 0 || amount <= it.width())
            add(it.lastColumn, signedAmount);
        break;
    case hdrchange::SetHeight: it.setHeight(amount); break;
    case hdrchange::GrowHeight:
        if (signedAmount >= 0 || amount <= it.height())
            add(it.lastRow, signedAmount);
        break;
    case hdrchange::MoveAcross:
        add(it.firstColumn, signedAmount);
        add(it.lastColumn, signedAmount);
        // A move keeps the item's size, and overflow depends on size and text alone, so the marks
        // need no update.
        return;
    case hdrchange::MoveDown:
        add(it.firstRow, signedAmount);
        add(it.lastRow, signedAmount);
        return;
    default: return;
    }
    updateOverflow(item);
}

// Works downward: each pair starts on the line after the left item of the pair above, so P must be
// moved before its lastRow places the last pair. The row total is taken from the left items alone,
// so both items of a pair need equal heights.
void HeaderLayoutModel::reflowType2(int pane)
{
    if (layoutType() != 2)
        return;
    if (pane == 0) {
        const int row = edited_.item(Date).lastRow + 1;
        edited_.item(P).moveToRow(row);
        edited_.item(S).moveToRow(row);
    }
    if (pane == 0 || pane == 1) {
        const int row = edited_.item(P).lastRow + 1;
        edited_.item(P2).moveToRow(row);
        edited_.item(Page).moveToRow(row);
    }
    edited_.rows = static_cast<std::uint8_t>(edited_.itemHeight(Date) + edited_.itemHeight(P) + edited_.itemHeight(P2));
}

// Type 2 gives the middle pair all rows but two, so 7 rows become 1, 5 and 1. Type 1 stretches P
// and S over all rows and divides the third column anew.
void HeaderLayoutModel::setRows(int count)
{
    // Fewer than three rows would give items no height at all.
    count = std::clamp(count, kMinRows, kMaxRows);
    const int before = edited_.rows;
    edited_.rows = static_cast<std::uint8_t>(count);
    if (layoutType() == 2) {
        for (int item : {SectionNumber, Date, P2, Page})
            edited_.item(item).setHeight(1);
        edited_.item(P).setHeight(count - 2);
        edited_.item(S).setHeight(count - 2);
        const int row = edited_.item(P).lastRow + 1;
        edited_.item(P2).moveToRow(row);
        edited_.item(Page).moveToRow(row);
    } else {
        HdrLayoutItem& number = edited_.item(SectionNumber);
        HdrLayoutItem& page = edited_.item(Page);
        HdrLayoutItem& date = edited_.item(Date);
        const int firstRow = edited_.item(P).firstRow;
        const int lastRow = firstRow + count - 1;
        edited_.item(P).setHeight(count);
        edited_.item(S).moveToRow(firstRow);
        edited_.item(S).setHeight(count);
        number.setHeight(1);
        const int pageHeight = page.height();
        page.moveToRow(number.lastRow + 1);
        // Coming from 3 rows, or when the page would leave no row for the date, the page takes all
        // but the last row. Otherwise it keeps its height and the date gets the rest. Going from 4
        // rows to 5, a one-line page sits on row 2 with the date on 3 to 5; a four-line page is
        // cut to rows 2 to 4.
        if (before == 3 || page.firstRow + pageHeight - 1 > lastRow - 1)
            page.lastRow = static_cast<std::uint8_t>(lastRow - 1);
        else
            page.setHeight(pageHeight);
        date.firstRow = static_cast<std::uint8_t>(page.lastRow + 1);
        date.lastRow = static_cast<std::uint8_t>(lastRow);
    }
    updateAllOverflow();
}

// Width is judged by the longest line of the whole text, height only by the lines before the first
// empty one, so "AB\n\nCD" fills one line.
void HeaderLayoutModel::updateOverflow(int item)
{
    if (item < 1 || item > static_cast<int>(HdrLayout::kCells))
        return;
    Cell& cell = cells_[index(item)];
    std::size_t longest = 0;
    int filled = 0;
    bool counting = true;
    std::size_t start = 0;
    const std::string& text = cell.text;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::size_t length = end - start;
        longest = std::max(longest, length);
        if (counting && length == 0)
            counting = false;
        else if (counting)
            ++filled;
        start = end + 1;
    }
    // One character over the width is tolerated: at width 10, 11 characters fit and 12 overflow.
    cell.widthOverflow = static_cast<int>(longest) > edited_.itemWidth(item) + 1;
    cell.heightOverflow = filled > edited_.itemHeight(item);
}

void HeaderLayoutModel::updateAllOverflow()
{
    for (int n = 1; n <= 6; ++n)
        updateOverflow(n);
}

int HeaderLayoutModel::onCommand(int code)
{
    switch (code) {
    case kStartResize:
        saved_ = edited_;
        if (ask({}, hdrowner::MayEdit) == 0)
            return 0;
        mode_ = Resizing;
        return 1;
    case kStartChange:
        if (ask({}, hdrowner::MayEdit) == 0)
            return 0;
        mode_ = Changing;
        return 1;
    case kOk:
        if (mode_ == Resizing)
            return applyResize();
        if (mode_ == Changing)
            return applyChange();
        mode_ = Idle;
        return 1;
    case kCancel:
        // Only a resize needs this undo; in change mode the typed texts stay in their own fields
        // until OK.
        if (mode_ == Resizing)
            edited_ = saved_;
        updateAllOverflow();
        mode_ = Idle;
        return 1;
    default: mode_ = Idle; return 1;
    }
}

// A refusal returns 0 with mode_ still Resizing, so the user can correct the layout or cancel.
// Without a store nothing is written, yet the resize ends as done.
int HeaderLayoutModel::applyResize()
{
    if (widthOverflow(SectionNumber)) {
        notifier().show(Severity::Warning, loadString(161));
        return 0;
    }
    if (store_ && store_->isSlotInUse(slot_)) {
        // Another command holding the project: nothing is written, the resize stays open.
        const CommandLock lock(slot_, cmd::HeaderPrjSet, CommandLockKind::Header);
        if (!lock.granted()) {
            notifier().show(Severity::Warning, projectBusyText());
            return 0;
        }
        store_->setProjectHdrLayout(slot_, edited_);
    }
    mode_ = Idle;
    ask({}, hdrowner::Resized);
    return 1;
}

// Once any text differs, the owner gets the whole sequence: ChangeBegins, three texts, ChangeEnds.
// Unchanged texts are sent too, and in type 1 P2 goes as an empty text; the TextChanged bit tells
// which ones differ.
int HeaderLayoutModel::applyChange()
{
    mode_ = Idle;
    const int items[] = {P, Date, P2};
    const int codes[] = {1, 5, 6};
    bool any = false;
    for (int item : items)
        if ((item != P2 || layoutType() == 2) && typedText(item) != cellText(item))
            any = true;
    if (!any) {
        notifier().show(Severity::Info, loadString(231));
        return 1;
    }
    ask({}, hdrowner::ChangeBegins);
    for (int i = 0; i < 3; ++i) {
        const int item = items[i];
        std::string text;
        bool changed = false;
        if (item != P2 || layoutType() == 2) {
            text = typedText(item);
            changed = text != cellText(item);
            const bool left = edited_.item(item).justification != HdrLayoutItem::kRight;
            std::string marked;
            bool lineStart = true;
            for (char c : text) {
                if (c == '\n') {
                    marked.push_back('\x0E');
                    lineStart = true;
                    continue;
                }
                // Unless the item is right-justified, each line loses its leading spaces: "  Rev\n
                // 2" becomes "Rev", the byte 0x0E and "2".
                if (left && lineStart && c == ' ')
                    continue;
                lineStart = false;
                marked.push_back(c);
            }
            text = marked;
        }
        // The codes equal the item numbers; a changed Date, for example, sends 5 | 1 << 16 =
        // 0x10005.
        ask(text, static_cast<std::uint32_t>(codes[i]) | (changed ? hdrowner::TextChanged : 0));
    }
    ask({}, hdrowner::ChangeEnds);
    return 1;
}

} // namespace tamrin
