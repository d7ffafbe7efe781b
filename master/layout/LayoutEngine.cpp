/*
 * Lays out running text, piece by piece, into lines of character cells with attributes and hands
 * each line to a callback. layoutText turns a piece into cells, layoutPiece opens the paragraph
 * with its spacing and labels, and layoutCells joins the cells to the open line and breaks it at
 * the width. The last line stays open in line_, so that the next piece can go on from it until the
 * paragraph is closed. Labels wait in header_ and layoutLabels takes them from there line by line.
 * Calls to push and pop, pushAttr and popAttr, and beginAdvanceLayout and endAdvanceLayout must
 * pair and nest.
 */
#include "master/layout/LayoutEngine.h"

#include "master/layout/ParserLog.h"
#include "sectiontext/lineformat/LineWrap.h"

#include <algorithm>
#include <cstring>

namespace tamrin {

namespace {

// Of these values only kAttrUnderline has bit 128, so masking an attribute with it gives 0 for
// text, label and blank cells. kAttrLabel is a working mark: layoutOneLabelLine turns such cells
// into kAttrUnderline on the lines the underline mode selects.
constexpr std::uint8_t kAttrText = 16;
constexpr std::uint8_t kAttrLabel = 96;
constexpr std::uint8_t kAttrBlank = 112;
constexpr std::uint8_t kAttrUnderline = 128;

// The cast matters where plain char is signed: 0xFA would then be held as a negative number and
// never compare equal.
bool isBreakChar(char c)
{
    return c == ' ' || static_cast<unsigned char>(c) == 0xFA;
}

// Characters that must not begin a piece after a joining blank.
bool mustNotBegin(char c)
{
    switch (static_cast<unsigned char>(c)) {
    case ' ': case 0xFA: case ',': case '.': case ':': case ';': case '\'': case ')': case 0xF8: case '%':
    case 0xFC: case 0xFD:
        return true;
    default:
        return false;
    }
}

// Characters after which no joining blank is added.
bool noBlankAfter(char c)
{
    return c == ' ' || static_cast<unsigned char>(c) == 0xFA || c == '\'';
}

bool isContinuationPoint(char c)
{
    return c == '/' || c == ',' || c == '.' || c == ':';
}

AttrCell cell(char ch, std::uint8_t attr)
{
    return AttrCell{ch, attr};
}

} // namespace

LayoutEngine::LayoutEngine(const ParserLog& log) : log_(log)
{
    reset();
}

// Slot 0 of both stacks is the ground level, which pop and popAttr never remove, so current() and
// attr() have a value even before the first push.
void LayoutEngine::reset()
{
    state_ = State{};
    paradefs_.fill(ParaDef{});
    depth_ = 0;
    overflowPushes_ = 0;
    attrs_.fill(kAttrText);
    attrDepth_ = 0;
    overflowAttrs_ = 0;
    line_ = &ownLine_;
    ownLine_.clear();
    ownLine_.blank(kLineCells);
    header_.clear();
    header_.blank(kHeaderCells);
    out_.fill(cell(' ', kAttrBlank));
}

// Opens a nested record that starts from the enclosing one and returns it for the caller to
// adjust. At the depth limit the top record is reused and only overflowPushes_ grows, so a push
// that overflowed still needs its pop.
ParaDef& LayoutEngine::push()
{
    // A reference is enough: initCommon reads the enclosing record whole
    // before it writes, also when an overflowing push reuses that record.
    const ParaDef& enclosing = current();
    if (depth_ >= kStackDepth - 1) {
        log_.traceIndented("PARADEF OVERFLOW!");
        ++overflowPushes_;
    } else {
        ++depth_;
    }
    current().initCommon(enclosing);
    return current();
}

void LayoutEngine::pop()
{
    // A pop first undoes a push that reused the top record, so a run of
    // overflowing pushes and their pops leaves the depth where it started.
    if (overflowPushes_ > 0)
        --overflowPushes_;
    else if (depth_ > 0)
        --depth_;
}

// Each level stores the combined value, not just the added bit, so popAttr gets the outer
// attribute back by stepping down one level. With 16 on top, pushing 128 stores 144.
void LayoutEngine::pushAttr(int bit)
{
    const int top = attr() | bit;
    if (attrDepth_ >= kStackDepth - 1) {
        log_.traceLine("TEXTATR OVERFLOW!");
        ++overflowAttrs_;
    } else {
        ++attrDepth_;
    }
    attrs_[static_cast<std::size_t>(attrDepth_)] = top;
}

void LayoutEngine::popAttr()
{
    if (overflowAttrs_ > 0)
        --overflowAttrs_;
    else if (attrDepth_ > 0)
        --attrDepth_;
}

void LayoutEngine::layoutText(std::string_view text, int attr, const OutputCallback& cb)
{
    // The piece's cells live in a buffer kept by the engine; a piece laid
    // out from inside another one (a callback of the caller's) gets its own.
    PieceCells own;
    const bool nested = inPiece_;
    PieceCells& cells = nested ? own : pieceCells_;
    cells.resize(text.size());
    setCellsFromText(cells.data(), text.data(), static_cast<std::uint8_t>(attr), static_cast<int>(text.size()));
    // Set before the layout because a callback may call layoutText again while pieceCells_ is
    // still being read and edited. Afterwards the former value is put back, not false, so an inner
    // call does not mark the outer piece as finished.
    inPiece_ = true;
    layoutPiece(cells, cb);
    inPiece_ = nested;
}

// The first piece of a paragraph copies the record's settings into state_, puts out the spacing
// and labels, and then lays out its own cells; later pieces go straight to layoutCells. A
// pendingLines of -1 means that no line advance is due, which differs from 0: that still ends the
// current line.
void LayoutEngine::layoutPiece(PieceCells& cells, const OutputCallback& cb)
{
    if (state_.inParagraph == -1) {
        if (state_.pendingLines >= 0) log_.traceLine("******** ERROR 1 ********");
        if (!cells.empty()) layoutCells(cells, 0, cb);
        return;
    }
    state_.inParagraph = -1;
    line_->clear();
    const ParaDef& pd = current();
    state_.leftIndent = pd.leftIndent;
    state_.rightIndent = pd.firstRightIndent;
    state_.nextRightIndent = pd.nextRightIndent;
    startParagraph(cb);
    // With labels waiting, the distance to the text was already set from spaceAfterLabel; the
    // space before the text counts only for a paragraph without labels.
    if (header_.count == 0) state_.pendingLines = std::max(state_.pendingLines, pd.spaceBeforeText);
    state_.lineKind = pd.firstLineKind;
    state_.nextLineKind = pd.nextLineKind;
    state_.fill = pd.firstLineFill;
    state_.nextFill = pd.nextLineFill;
    // An offset of -1 asks for centring and gives offset 0; other negative values and those from
    // 99 up also give 0, but without centring. So 5 gives offset 5, and 99 gives 0.
    const auto offset = [](int v, int& off, int& centre) {
        centre = v == -1 ? 1 : 0;
        off = (v < 0 || v >= 99) ? 0 : v;
    };
    offset(pd.firstTextOffset, state_.textOffset, state_.centre);
    offset(pd.nextTextOffset, state_.nextTextOffset, state_.nextCentre);

    // The labels open the paragraph even when the first piece is empty, so
    // an element can put its heading out before its children's text.
    layoutLabels(cb);
    if (state_.pendingLines >= 0) {
        advanceLines(state_.pendingLines, cb);
        state_.pendingLines = -1;
    }
    if (!cells.empty()) layoutCells(cells, 0, cb);
}

// Takes plain soft fillers off the end of the line, so that the cells before them decide how the
// next piece joins. The line may be empty afterwards, so callers must check the count again.
void LayoutEngine::removeTrailingFillers()
{
    while (line_->count > 0) {
        AttrCell& c = line_->cells[static_cast<std::size_t>(line_->count - 1)];
        if (static_cast<unsigned char>(c.ch) != kSoftFiller) break;
        c.attr &= kAttrUnderline;
        if (c.attr != 0) break; // an underlined filler stays and ends the removal
        --line_->count;
    }
}

// Decides what stands between the open line and a new piece, and returns the index of the first
// cell still to lay out, which may be past the end. The line must not be empty. A leading soft
// blank becomes a real blank, or is dropped where a blank is unwanted; a leading soft filler is
// dropped and joins without a blank. Otherwise a blank is added unless the cells on either side
// forbid it, so "see" and "page" give "see page", but "see" and ", page" give "see, page".
int LayoutEngine::joinPieces(PieceCells& cells, int i, bool& brokenAtJoin)
{
    brokenAtJoin = false;
    const int last = static_cast<int>(cells.size()) - 1;
    const char c = cells[static_cast<std::size_t>(i)].ch;
    const char lineEnd = line_->cells[static_cast<std::size_t>(line_->count - 1)].ch;
    if (static_cast<unsigned char>(c) == kSoftBlank) {
        if (noBlankAfter(lineEnd)) return i + 1;
        if (i < last && mustNotBegin(cells[static_cast<std::size_t>(i + 1)].ch)) return i + 1;
        cells[static_cast<std::size_t>(i)].ch = ' ';
        return i;
    }
    removeTrailingFillers();
    if (static_cast<unsigned char>(c) == kSoftFiller) return i + 1;
    if (line_->count > 0) {
        const char end = line_->cells[static_cast<std::size_t>(line_->count - 1)].ch;
        if (static_cast<unsigned char>(end) != kSoftFiller && !noBlankAfter(end) && !mustNotBegin(c)) {
            // On a full line the joining blank is the line's break: the
            // piece is a new word, not the rest of the line's last one.
            if (line_->count < state_.lineWidth && line_->count < line_->capacity())
                line_->cells[static_cast<std::size_t>(line_->count++)] = cell(' ', kAttrText);
            else if (line_->count >= std::min(state_.lineWidth, line_->capacity()))
                brokenAtJoin = true;
        }
    }
    return i;
}

// Each round joins or starts a line, fills it up to the available width and, if cells are left,
// flushes it and switches to the settings for following lines. When the piece is used up the loop
// ends before the flush, which leaves the line open for the next piece.
void LayoutEngine::layoutCells(PieceCells& cells, int i, const OutputCallback& cb)
{
    int last = static_cast<int>(cells.size()) - 1;
    const auto at = [&cells](int k) -> AttrCell& { return cells[static_cast<std::size_t>(k)]; };
    while (i <= last) {
        bool brokenAtJoin = false;
        if (line_->count == 0) {
            // The line's cells go into the output from kColumnZero on, so indentation is made by
            // starting the output earlier. A left indent of 5 and a text offset of 3 start it 8
            // cells before the text.
            state_.start = kColumnZero - state_.textOffset - state_.leftIndent;
            state_.lineFill = state_.fill;
            state_.labelOnLine = false;
            while (i <= last && isBreakChar(at(i).ch)) ++i;
            if (i <= last && static_cast<unsigned char>(at(i).ch) == kSoftFiller) ++i;
        } else {
            i = joinPieces(cells, i, brokenAtJoin);
            // Beside a hanging label the text has to begin at textOffset: fillers at the end of
            // the label become blanks and the line is padded up to that column. Blanks at the head
            // of the piece are then dropped, as they would push the text out of its column.
            if (i <= last && state_.hangWidth > 0) {
                for (int k = line_->count - 1; k >= 0; --k) {
                    AttrCell& c = line_->cells[static_cast<std::size_t>(k)];
                    if (static_cast<unsigned char>(c.ch) != kSoftFiller) break;
                    c.ch = ' ';
                }
                while (line_->count < state_.textOffset && line_->count < line_->capacity())
                    line_->cells[static_cast<std::size_t>(line_->count++)] = cell(' ', kAttrBlank);
                if (line_->count == state_.textOffset)
                    while (i <= last && isBreakChar(at(i).ch)) ++i;
            }
        }
        if (i > last) break;

        // For a line width of 72 with indents of 5 and 3 and a text offset of 4, 60 cells remain.
        // In a hanging layout the offset is not taken off, because the label's cells are on the
        // line and already count towards it.
        int available = state_.lineWidth - state_.rightIndent - state_.leftIndent;
        if (state_.hangWidth <= 0) available -= state_.textOffset;
        // Text that continues on a label line starts where the label does: a
        // label set in from the text (a list term) must not push it past the
        // right margin.
        if (state_.labelOnLine)
            available = std::min(available, state_.lineWidth - state_.rightIndent - (kColumnZero - state_.start));
        available = std::min(available, line_->capacity());

        // A word split over two pieces is kept whole: the part already on the
        // line moves in front of the text when the joined word does not fit.
        if (line_->count > 0 && !brokenAtJoin && line_->count + (last - i + 1) > available &&
            !isBreakChar(line_->cells[static_cast<std::size_t>(line_->count - 1)].ch) && !isBreakChar(at(i).ch)) {
            int wordEnd = i;
            while (wordEnd <= last && !isBreakChar(at(wordEnd).ch)) ++wordEnd;
            if (line_->count + (wordEnd - i) > available) {
                // Looks back for the last break on the line. With 20 cells available, "see the
                // para" followed by "graphs-are-long" would need 27, so "para" moves to the front
                // of the piece and the line keeps the 8 cells of "see the ". Without any break the
                // line is one word and nothing moves, since that would leave the line empty and
                // gain nothing.
                int b = line_->count - 1;
                while (b >= 0 && !isBreakChar(line_->cells[static_cast<std::size_t>(b)].ch)) --b;
                if (b >= 0) {
                    const auto from = line_->cells.begin() + b + 1;
                    const auto to = line_->cells.begin() + line_->count;
                    cells.insert(cells.begin() + i, from, to);
                    last = static_cast<int>(cells.size()) - 1;
                    line_->count = b + 1;
                }
            }
        }

        // The hard break (cutting a word at the width) is allowed only while
        // the line is less than 60% full.
        const bool hard = 2 * available < 5 * (available - line_->count);
        int position = i;
        int lineEnd = available - 1;
        if (line_->count <= lineEnd) {
            bool overlong = false;
            fitCellsToLine(cells.data(), position, last, line_->cells.data(), line_->count, lineEnd, hard, &overlong);
            line_->count = lineEnd + 1;
        }
        if (position == i && line_->count == 0) {
            // Not even one cell fits an empty line (indents wider than the
            // line): take one cell so the layout always moves on.
            line_->cells[0] = at(i);
            line_->count = 1;
            ++position;
        }
        i = position;

        // Half of the free width becomes the lead before the text: 20 cells in a width of 72
        // without indents start 26 cells in. It is worked out again after each piece, since the
        // line may still grow.
        if (state_.centre)
            state_.start = kColumnZero -
                           (state_.lineWidth - state_.rightIndent - state_.leftIndent - line_->count) / 2 -
                           state_.leftIndent;
        if (i > last) break;

        // The first-line settings must hold until this line is out; only then do the next-line
        // values replace them. The labels come last, because layoutLabels may put the next label
        // line on the emptied line.
        flushLines(cb, 0);
        state_.lineKind = state_.nextLineKind;
        state_.textOffset = state_.nextTextOffset;
        state_.centre = state_.nextCentre;
        state_.fill = state_.nextFill;
        state_.rightIndent = state_.nextRightIndent;
        layoutLabels(cb);
    }
}

void LayoutEngine::reportHeaderOverflow(std::string_view text) const
{
    if (!log_.active()) return;
    log_.traceLine("buildHeaderBuffer: Header buffer overflow!");
    log_.traceLine("        data from: " + std::string(text) + "<end>");
}

// Appends as many cells as there is room for and drops the rest; the trace shows the whole text,
// not just the part cut off.
void LayoutEngine::appendHeaderCells(const AttrCell* cells, int count)
{
    const int room = kHeaderCells - header_.count;
    const int n = std::min(count, room);
    std::copy(cells, cells + n, header_.cells.begin() + header_.count);
    header_.count += n;
    if (n < count && log_.active()) {
        std::string text;
        for (int k = 0; k < count; ++k) text.push_back(cells[k].ch);
        reportHeaderOverflow(text);
    }
}

void LayoutEngine::appendHeader(std::string_view text, int attr)
{
    const int count = static_cast<int>(text.size());
    const int n = std::min(count, kHeaderCells - header_.count);
    AttrCell* to = header_.cells.data() + header_.count;
    for (int k = 0; k < n; ++k) to[k] = cell(text[static_cast<std::size_t>(k)], static_cast<std::uint8_t>(attr));
    header_.count += std::max(n, 0);
    if (n < count) reportHeaderOverflow(text);
}

void LayoutEngine::appendBlanks(int n, int attr)
{
    const int count = std::clamp(n, 0, kHeaderCells);
    const int taken = std::min(count, kHeaderCells - header_.count);
    std::fill_n(header_.cells.begin() + header_.count, std::max(taken, 0), cell(' ', static_cast<std::uint8_t>(attr)));
    header_.count += std::max(taken, 0);
    if (taken < count) reportHeaderOverflow(std::string(static_cast<std::size_t>(count), ' '));
}

// Puts out the space before the paragraph, then gathers number, title and mark in header_ and sets
// the label state that layoutOneLabelLine works from. The text labels are reset at the end, so
// they appear once per paragraph. A negative labelPad gives the width of a hanging label column; a
// positive one adds blanks after the mark, and only when the text follows on the same line.
void LayoutEngine::putOutParagraphStart(const OutputCallback& cb)
{
    ParaDef& pd = current();
    header_.clear();
    state_.labelLines = 0;
    state_.labelPos = 0;
    state_.pendingLines = std::max(state_.pendingLines, pd.spaceBefore);
    if (state_.pendingLines >= 0) {
        advanceLines(state_.pendingLines, cb);
        state_.pendingLines = -1;
    }
    const bool hasMark = pd.markLabel.has_value() || pd.labelBlock != nullptr;
    // A number or title with the same attribute as the mark is stored as kAttrLabel, so that it is
    // underlined together with the mark. The padding follows the same idea: it carries the label
    // attribute only between parts that match, and so breaks the underline elsewhere.
    if (pd.numberLabel)
        appendHeader(*pd.numberLabel, hasMark && pd.numberAttr == pd.markAttr ? kAttrLabel : pd.numberAttr);
    int pad = pd.numberWidth;
    if (pd.titleLabel) {
        const int titleAttr = hasMark && pd.titleAttr == pd.markAttr ? kAttrLabel : pd.titleAttr;
        if (pad > 0) appendBlanks(pad, pd.numberLabel && pd.numberAttr == pd.titleAttr ? titleAttr : kAttrBlank);
        appendHeader(*pd.titleLabel, titleAttr);
        if (pd.titleGap > 0) advanceLines(pd.titleGap - 1, cb);
        pad = pd.titleWidth;
    }
    int trailing = 0;
    if (hasMark) {
        if (pad > 0) appendBlanks(pad, pd.titleLabel && pd.titleAttr == pd.markAttr ? kAttrLabel : kAttrBlank);
        if (pd.labelBlock)
            appendHeaderCells(pd.labelBlock->cells.data(), std::min(pd.labelBlock->count, pd.labelBlock->capacity()));
        else
            appendHeader(*pd.markLabel, kAttrLabel);
        if (pd.labelPad > 0) trailing = pd.labelPad;
    }
    state_.pendingLines = pd.spaceAfterLabel;
    if (state_.pendingLines == -1 && trailing > 0) appendBlanks(trailing, kAttrBlank);

    pd.numberLabel.reset();
    pd.titleLabel.reset();
    pd.markLabel.reset();
    pd.startPending = 0;
    state_.labelPos = 0;
    state_.underlineMode = pd.underlineMode;
    state_.underlineRest = pd.underlineRest;
    state_.labelLeft = pd.leftIndent;
    state_.textWidth = state_.lineWidth - pd.firstRightIndent - pd.leftIndent;
    state_.labelCentre = pd.labelIndent == -1 ? 1 : 0;
    state_.labelIndent = pd.labelIndent == -1 ? 0 : pd.labelIndent;
    state_.labelFill = pd.labelFill;
    state_.hangWidth = pd.labelPad < 0 ? -pd.labelPad : 0;
}

// Takes one line's worth of cells from header_ at labelPos and returns true once the labels are
// used up. Blanks at the break are skipped, so the next label line does not begin with them.
bool LayoutEngine::layoutOneLabelLine()
{
    ++state_.labelLines;
    int width = state_.hangWidth > 0 ? state_.hangWidth : state_.textWidth - state_.labelIndent;
    width = std::clamp(width, 1, line_->capacity());
    const int last = header_.count - 1;
    int position = state_.labelPos;
    int lineEnd = width - 1;
    bool overlong = false;
    fitCellsToLine(header_.cells.data(), position, last, line_->cells.data(), 0, lineEnd, true, &overlong);
    int n = lineEnd + 1;
    if (overlong) {
        // The cut word is continued after its last "/,.:" with a marker
        // cell. When that delimiter is the last cell of the line the marker
        // would fall outside it, so the piece ends one cell earlier and the
        // delimiter begins the next label line.
        for (int k = n - 1; k >= 0; --k) {
            if (!isContinuationPoint(line_->cells[static_cast<std::size_t>(k)].ch)) continue;
            // At a width of 10, "ABCDE/FGHIJKL" is cut after "ABCDE/FGHI"; the marker replaces the
            // F, and the next line goes on with "FGHIJKL". The new position counts from labelPos,
            // so the replaced cell is not lost.
            const int marker = k + 1 < width ? k + 1 : k;
            if (marker == 0) break;
            line_->cells[static_cast<std::size_t>(marker)] = cell(static_cast<char>(kContinuation), kAttrLabel);
            n = marker + 1;
            position = state_.labelPos + marker;
            break;
        }
    }
    line_->count = n;
    while (position <= last && header_.cells[static_cast<std::size_t>(position)].ch == ' ') ++position;
    const bool usedUp = position > last;
    state_.labelPos = position;

    const int mode = state_.underlineMode;
    // Mode 1 underlines every label line, mode 0 the first and mode 2 the last. With underlineRest
    // the line runs on from the first label cell to the full width, in underlined fillers that
    // removeTrailingFillers leaves in place.
    if (mode == 1 || (mode == 0 && state_.labelLines == 1) || (mode == 2 && usedUp)) {
        int first = -1;
        for (int k = 0; k < line_->count; ++k) {
            AttrCell& c = line_->cells[static_cast<std::size_t>(k)];
            if (c.attr == kAttrLabel || (first >= 0 && state_.underlineRest)) {
                c.attr = kAttrUnderline;
                if (first < 0) first = k;
            }
        }
        if (state_.underlineRest && first >= 0)
            while (line_->count < width)
                line_->cells[static_cast<std::size_t>(line_->count++)] = cell(static_cast<char>(kSoftFiller), kAttrUnderline);
    }

    state_.start = state_.labelCentre ? kColumnZero - (width - line_->count) / 2 - state_.labelLeft
                                      : kColumnZero - state_.labelIndent - state_.labelLeft;
    state_.labelOnLine = true;
    if (state_.hangWidth == 0 && !state_.labelCentre) {
        state_.lineFill = state_.labelFill;
    } else {
        state_.lineFill = ' ';
        if (state_.labelFill != ' ')
            while (line_->count < state_.hangWidth - state_.labelIndent && line_->count < line_->capacity())
                line_->cells[static_cast<std::size_t>(line_->count++)] =
                    cell(static_cast<char>(state_.labelFill), kAttrBlank);
    }
    if (usedUp) {
        header_.clear();
        state_.labelPos = 0;
        // When the text follows on the label's own line, centring is switched off, because
        // layoutCells would otherwise work out a new start and move the label.
        if (state_.pendingLines < 0) state_.centre = 0;
    }
    return usedUp;
}

// Without waiting labels the line is left untouched, so this can be called after any flush. With
// labels it clears the line first, and the last label line stays on it for the text to join.
void LayoutEngine::layoutLabels(const OutputCallback& cb)
{
    if (header_.count == 0) {
        state_.hangWidth = 0;
        return;
    }
    for (;;) {
        line_->clear();
        const bool usedUp = layoutOneLabelLine();
        // Beside a hanging column the label and text lines run side by side;
        // above the text every label line but the last is put out at once.
        if (state_.hangWidth > 0 || usedUp) return;
        flushLines(cb, 0);
    }
}

void LayoutEngine::emit(const OutputCallback& cb, int kind, int start, int count, int flag)
{
    if (cb) cb(kind, out_.data(), start, std::max(count, 0), flag);
}

void LayoutEngine::emitSideLines(const OutputCallback& cb, bool above)
{
    const SideBlock& side = line_->side;
    const int n = static_cast<int>(side.lines.size());
    const int from = above ? n - 1 : side.below() - 1;
    const int to = above ? side.below() : 0;
    for (int k = from; k >= to; --k) {
        std::array<AttrCell, kOutputCells> cells;
        cells.fill(cell(' ', kAttrText));
        std::string s = side.lines[static_cast<std::size_t>(k)];
        while (!s.empty() && isBreakChar(s.back())) s.pop_back();
        const int len = std::min(static_cast<int>(s.size()), kOutputCells - kColumnZero);
        for (int c = 0; c < len; ++c) cells[static_cast<std::size_t>(kColumnZero + c)] = cell(s[static_cast<std::size_t>(c)], kAttrText);
        const int start = std::clamp(state_.start, 0, kColumnZero);
        if (cb) cb(state_.lineKind, cells.data(), start, len - start + kColumnZero, 1);
    }
}

// Copies the open line into a blanked out_ and passes it on from start without its trailing
// blanks. The callback gets a pointer into out_, which the next line overwrites. With output off
// the line is just cleared.
void LayoutEngine::putOutLine(const OutputCallback& cb, int flag)
{
    if (state_.outputOn) {
        static constexpr std::array<AttrCell, kOutputCells> kBlankLine = [] {
            std::array<AttrCell, kOutputCells> a{};
            a.fill(AttrCell{' ', kAttrBlank});
            return a;
        }();
        std::memcpy(out_.data(), kBlankLine.data(), sizeof kBlankLine);
        if (!line_->side.lines.empty()) emitSideLines(cb, true);
        const int start = std::clamp(state_.start, 0, kOutputCells - 1);
        const int n = std::min(line_->count, kOutputCells - kColumnZero);
        std::memcpy(out_.data() + kColumnZero, line_->cells.data(), static_cast<std::size_t>(n) * sizeof(AttrCell));
        int lastText = kColumnZero + n - 1;
        while (lastText >= start && out_[static_cast<std::size_t>(lastText)].ch == ' ') --lastText;
        int end = lastText;
        if (state_.lineFill != ' ') {
            const char fill = static_cast<char>(state_.lineFill);
            // The fill keeps one blank on each side of the text. For 10 cells of text starting at
            // kColumnZero, a line width of 72 and no indents, it runs from kColumnZero + 11 to
            // kColumnZero + 71.
            for (int k = start + state_.leftIndent; k <= kColumnZero - 2; ++k)
                if (k >= 0) out_[static_cast<std::size_t>(k)] = cell(fill, kAttrText);
            end = std::min(start + state_.lineWidth - state_.rightIndent - 1, kOutputCells - 1);
            for (int k = std::max(lastText + 2, kColumnZero); k <= end; ++k) out_[static_cast<std::size_t>(k)] = cell(fill, kAttrText);
        }
        emit(cb, state_.lineKind, start, end - start + 1, flag);
        if (!line_->side.lines.empty()) emitSideLines(cb, false);
    }
    // Cells beyond the count are never read: the next line overwrites them.
    line_->clear();
}

// Ends the current line and then puts out n more, each of which takes a waiting label line if
// there is one and is otherwise empty. A label that exactly fills the hanging column saves one: n
// = 2 then gives one further line instead of two. The last call prepares the label for the text
// line that follows.
void LayoutEngine::advanceLines(int n, const OutputCallback& cb)
{
    const int c = state_.hangWidth > 0 && line_->count == state_.hangWidth ? 2 : 1;
    flushLines(cb, 1);
    const int times = std::min(n - c + 1, 1000);
    for (int k = 0; k < times; ++k) {
        layoutLabels(cb);
        if (line_->count > 0)
            flushLines(cb, 1);
        else if (state_.outputOn)
            emit(cb, 0, 0, 0, 1);
    }
    layoutLabels(cb);
}

// With output off the line is not flushed, so text laid out in advance stays in its record for the
// caller to read.
void LayoutEngine::closeParagraph(const OutputCallback& cb)
{
    startParagraph(cb);
    if (state_.outputOn) {
        state_.inParagraph = 0;
        state_.pendingLines = 0;
    }
    state_.pendingLines = -1;
    if (state_.outputOn) flushLines(cb, 1);
}

// Closes the paragraph with at least one line of space after it, or more if a larger advance is
// already pending.
void LayoutEngine::closeParagraphSpaced(const OutputCallback& cb)
{
    startParagraph(cb);
    state_.inParagraph = 0;
    state_.pendingLines = std::max(state_.pendingLines, 1);
    layoutLabels(cb);
    advanceLines(state_.pendingLines, cb);
    state_.pendingLines = -1;
}

// Redirects the layout into target, with a fresh state, no left indent and output off. The outer
// header_ is swapped into a slot for this nesting level, which avoids a copy and lets such layouts
// nest. The returned Saved must go to the matching endAdvanceLayout, innermost first.
LayoutEngine::Saved LayoutEngine::beginAdvanceLayout(LineRecord& target, const OutputCallback& cb)
{
    Saved saved{state_, line_};
    if (static_cast<int>(savedHeaders_.size()) <= advanceDepth_) savedHeaders_.emplace_back(kHeaderCells);
    std::swap(header_, savedHeaders_[static_cast<std::size_t>(advanceDepth_)]);
    ++advanceDepth_;
    state_ = State{};
    line_ = &target;
    target.clear();
    header_.clear();
    closeParagraph(cb);
    push().leftIndent = 0;
    state_.lineWidth = std::min(kAdvanceCells, target.capacity());
    state_.outputOn = 0;
    return saved;
}

void LayoutEngine::endAdvanceLayout(Saved& saved, const OutputCallback& cb)
{
    // Must run while state_ and line_ still belong to the advance layout; after the restore it
    // would close the outer paragraph instead.
    closeParagraph(cb);
    pop();
    state_ = saved.state;
    line_ = saved.line;
    --advanceDepth_;
    std::swap(header_, savedHeaders_[static_cast<std::size_t>(advanceDepth_)]);
}

// Lends records in stack order, so the last one borrowed is the first one returned. They are held
// by pointer, which keeps lent references valid when the list grows; a returned record is cleared
// and used again by the next borrower.
LineRecord& LayoutEngine::borrowRecord()
{
    if (static_cast<int>(lentRecords_.size()) <= lent_) lentRecords_.push_back(std::make_unique<LineRecord>(kAdvanceCells));
    LineRecord& r = *lentRecords_[static_cast<std::size_t>(lent_++)];
    r.clear();
    return r;
}

void LayoutEngine::returnRecord()
{
    if (lent_ > 0) --lent_;
}

void layoutTextPiece(LayoutEngine& engine, std::string_view text, const OutputCallback& cb)
{
    engine.layoutText(text, engine.attr(), cb);
}

} // namespace tamrin
