#pragma once
// The 72-column text layout engine. Elements describe each paragraph in a
// pushed ParaDef, set the text attribute, and hand their text pieces here;
// the engine joins the pieces, wraps them into attributed lines, places the
// paragraph's labels beside or above the text, and hands every finished line
// to the run's OutputCallback. One engine belongs to one parser: there is one
// layout in progress at a time.
#include "master/layout/LineRecord.h"
#include "master/layout/OutputCallback.h"
#include "master/layout/ParaDef.h"

#include <array>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace tamrin {

class ParserLog;

// An allocator whose elements made without a value are left unset: a piece's
// cell buffer is sized to the piece and then written whole, so setting its
// cells to blanks first would be wasted work.
template <class T>
struct LeftUnsetAllocator : std::allocator<T> {
    using value_type = T;
    LeftUnsetAllocator() = default;
    template <class U>
    LeftUnsetAllocator(const LeftUnsetAllocator<U>&) noexcept {}
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        std::construct_at(p, std::forward<Args>(args)...);
    }
};
using PieceCells = std::vector<AttrCell, LeftUnsetAllocator<AttrCell>>;

class LayoutEngine {
public:
    static constexpr int kStackDepth = 20;
    static constexpr int kLineCells = 72;
    static constexpr int kHeaderCells = 568;
    static constexpr int kAdvanceCells = 640;
    static constexpr int kOutputCells = 123;
    static constexpr int kColumnZero = 51; // output cell of column 0

    static constexpr unsigned char kSoftBlank = 0xB7;
    static constexpr unsigned char kSoftFiller = 0xB6;
    static constexpr unsigned char kContinuation = 0xB8;

    explicit LayoutEngine(const ParserLog& log);

    // Per-run reset: line width 72, output on, both stacks at depth 0.
    void reset();

    // Paragraph definitions. push reuses the top record at the depth limit
    // (with a message) and gives the common initialisation; pop first undoes
    // such overflowed pushes, so pushes and pops stay balanced.
    ParaDef& push();
    void pop();
    ParaDef& current() { return paradefs_[static_cast<std::size_t>(depth_)]; }
    int depth() const { return depth_; }

    // Text attributes: push stores (top | bit) one level up.
    void pushAttr(int bit);
    void popAttr();
    int attr() const { return attrs_[static_cast<std::size_t>(attrDepth_)]; }
    int attrDepth() const { return attrDepth_; }

    // The entry for text pieces.
    void layoutText(std::string_view text, int attr, const OutputCallback& cb);

    // Both are called at every element's edges; most calls find nothing to do.
    void startParagraph(const OutputCallback& cb)
    {
        if (current().startPending) putOutParagraphStart(cb);
    }
    void layoutLabels(const OutputCallback& cb);
    void flushLines(const OutputCallback& cb, int flag)
    {
        if (line_->count > 0) putOutLine(cb, flag);
    }
    void advanceLines(int n, const OutputCallback& cb);
    void closeParagraph(const OutputCallback& cb);
    void closeParagraphSpaced(const OutputCallback& cb);

    // Lays text out into `target` as one line of up to 640 cells instead of
    // handing it on; `body` does the layout (a Text or an element's output).
    template <class Body>
    void layoutIntoBuffer(LineRecord& target, const OutputCallback& cb, Body&& body)
    {
        Saved saved = beginAdvanceLayout(target, cb);
        body();
        endAdvanceLayout(saved, cb);
    }

    // Whether laying text out in advance now would change nothing but its
    // target: no paragraph start is pending and the paragraph stack has room.
    bool advanceLayoutLeavesEngineAlone() const
    {
        return paradefs_[static_cast<std::size_t>(depth_)].startPending == 0 && depth_ < kStackDepth - 1;
    }

    // A record of kAdvanceCells cells to lay text out into, lent until the
    // matching returnRecord (BorrowedRecord pairs them). Its cells beyond
    // count are stale: the layout reads only what it has written.
    LineRecord& borrowRecord();
    void returnRecord();

    // State the elements read or set.
    int& inParagraph() { return state_.inParagraph; }
    int& outputOn() { return state_.outputOn; }
    int lineWidth() const { return state_.lineWidth; }
    const LineRecord& line() const { return *line_; }
    int headerCount() const { return header_.count; }
    int hangWidth() const { return state_.hangWidth; }

private:
    struct State {
        int lineWidth = kLineCells;
        int outputOn = 1;
        int pendingLines = -1;
        int inParagraph = 0;
        int start = kColumnZero;
        int lineFill = ' ';
        int leftIndent = 0, rightIndent = 0, nextRightIndent = 0;
        int lineKind = 0, nextLineKind = 0;
        int textOffset = 0, nextTextOffset = 0, centre = 0, nextCentre = 0;
        int fill = ' ', nextFill = ' ';
        int labelPos = 0;
        int underlineMode = 1, underlineRest = 0;
        int labelLeft = 0;
        int textWidth = kLineCells;
        int labelCentre = 0, labelIndent = 0, labelFill = ' ';
        int hangWidth = 0;
        int labelLines = 0;
        bool labelOnLine = false; // the current line was opened by a label line
    };
    struct Saved {
        State state;
        LineRecord* line;
    };

    Saved beginAdvanceLayout(LineRecord& target, const OutputCallback& cb);
    void endAdvanceLayout(Saved& saved, const OutputCallback& cb);

    void putOutParagraphStart(const OutputCallback& cb);
    void putOutLine(const OutputCallback& cb, int flag);
    void layoutPiece(PieceCells& cells, const OutputCallback& cb);
    void layoutCells(PieceCells& cells, int i, const OutputCallback& cb);
    // Decides on a joining blank before a new piece; returns the index of the
    // piece's first cell to take (past a consumed soft blank or filler).
    // brokenAtJoin: a blank was due but the line is full, so the line breaks there.
    int joinPieces(PieceCells& cells, int i, bool& brokenAtJoin);
    void removeTrailingFillers();
    void appendHeader(std::string_view text, int attr);
    void appendHeaderCells(const AttrCell* cells, int count);
    void reportHeaderOverflow(std::string_view text) const;
    void appendBlanks(int n, int attr);
    bool layoutOneLabelLine();
    void emit(const OutputCallback& cb, int kind, int start, int count, int flag);
    void emitSideLines(const OutputCallback& cb, bool above);

    const ParserLog& log_;
    std::array<ParaDef, kStackDepth> paradefs_{};
    int depth_ = 0;
    int overflowPushes_ = 0;
    std::array<int, kStackDepth> attrs_{};
    int attrDepth_ = 0;
    int overflowAttrs_ = 0;

    State state_;
    LineRecord ownLine_{kLineCells};
    LineRecord* line_ = &ownLine_;
    LineRecord header_{kHeaderCells};
    std::array<AttrCell, kOutputCells> out_{};
    // Label buffers of the enclosing layouts while text is laid out in
    // advance (swapped, not copied: one per nesting level).
    std::vector<LineRecord> savedHeaders_;
    int advanceDepth_ = 0;
    // The cells of the piece being laid out, kept from piece to piece.
    PieceCells pieceCells_;
    bool inPiece_ = false;
    std::vector<std::unique_ptr<LineRecord>> lentRecords_;
    int lent_ = 0;
};

// A record borrowed from the engine for one scope.
class BorrowedRecord {
public:
    explicit BorrowedRecord(LayoutEngine& engine) : engine_(engine), record_(engine.borrowRecord()) {}
    ~BorrowedRecord() { engine_.returnRecord(); }
    BorrowedRecord(const BorrowedRecord&) = delete;
    BorrowedRecord& operator=(const BorrowedRecord&) = delete;
    LineRecord& record() { return record_; }

private:
    LayoutEngine& engine_;
    LineRecord& record_;
};

// Text laid out with the current text attribute (the element tree's Text::layout).
void layoutTextPiece(LayoutEngine& engine, std::string_view text, const OutputCallback& cb);

} // namespace tamrin
