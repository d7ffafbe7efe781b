#pragma once
// Work the reading of a unit can leave to its layout: laying a paragraph's
// title or a table entry out in advance, only to learn its text or widths.
// Where a unit is read on one thread and laid out on another, the reading
// notes that work here (MeasuresDeferredHere), and the layout thread does it
// before it lays the unit out. Each piece keeps the log lines it writes, to
// be put where the reading would have written them: the log reads as on one
// thread. An element whose tree is dropped while it is still read does its
// work then, on the reading thread.
#include <cstddef>
#include <string>
#include <vector>

namespace tamrin {

class ParserLog;
class Tag;

struct DeferredMeasure {
    Tag* element = nullptr; // null once done, or dropped with a tree that failed to read
    int which = 0;          // the element's own number for the piece of work
    std::size_t slot = 0;   // the unit's log lines written before it
    int inputLevel = 0;     // the reading log's input level then
    std::vector<std::string> lines; // what it wrote to the log
};

class DeferredMeasures {
public:
    // readingLines: the log lines the reading writes for the unit.
    explicit DeferredMeasures(const std::vector<std::string>& readingLines) : readingLines_(readingLines) {}
    DeferredMeasures(const DeferredMeasures&) = delete;
    DeferredMeasures& operator=(const DeferredMeasures&) = delete;

    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }
    // Notes a piece of the element's work for later.
    void defer(Tag& element, int which);
    // Does what is still to do of the element's work now, on this thread
    // (being dropped in a failed reading, it is only forgotten).
    void settle(const Tag& element);
    // Does all that is still to do, in the order it was noted.
    void runAll();
    // Writes the reading's lines to log with each piece's lines where the
    // reading would have written them.
    void writeLines(const ParserLog& log) const;

private:
    void run(DeferredMeasure& m);
    const std::vector<std::string>& readingLines_;
    std::vector<DeferredMeasure> items_;
};

// Where this thread's reading notes work for the layout; null: none (the
// work is done while reading).
DeferredMeasures* measuresDeferredHere();

// Makes measures the place of this thread's deferred work while it lives.
class DeferMeasuresScope {
public:
    explicit DeferMeasuresScope(DeferredMeasures& measures);
    ~DeferMeasuresScope();
    DeferMeasuresScope(const DeferMeasuresScope&) = delete;
    DeferMeasuresScope& operator=(const DeferMeasuresScope&) = delete;

private:
    DeferredMeasures* before_;
};

} // namespace tamrin
