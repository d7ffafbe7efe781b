#pragma once
// The tag chart of a traced run: a tree of the element names met, each with
// how often it occurred under its parent. The content of header, sectcon,
// SpecNote, SubPara and Div elements is charted under one fixed entry per
// element, wherever it occurs, so their structure shows once for the run.
// A mismatched end tag is reported and its entry marked.
#include "master/layout/ParserLog.h"

#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

struct TagChartEntry {
    int parent = -1;
    int nextSibling = -1;
    int firstChild = -1;
    int count = 0;
    bool mismatched = false;
    std::string name; // at most 8 characters
};

class TagChart {
public:
    static constexpr int kMaxEntries = 1499;
    static constexpr int kStackDepth = 20;
    static constexpr std::size_t kNameLength = 8;

    // Messages go to the log (the run's trace).
    explicit TagChart(const ParserLog& log);
    // Back to the root and the fixed entries only.
    void reset();

    void Tagstart(std::string_view name);
    void Tagend(std::string_view name);

    const std::vector<TagChartEntry>& entries() const { return entries_; }
    int current() const { return current_; }
    std::size_t longestName() const { return longest_; }
    // The child of parent with that name (without case), -1 when none.
    int childNamed(int parent, std::string_view name) const;

private:
    int fixedEntryOf(std::string_view name) const;
    int append(int parent, std::string_view name);
    int parentOf(int entry) const;

    const ParserLog& log_;
    std::vector<TagChartEntry> entries_;
    int current_ = 0;
    std::vector<int> stack_;
    int overflowPushes_ = 0; // stack elements started beyond the stack's depth
    int unrecorded_ = 0;     // elements started after the chart was full
    std::size_t longest_ = 0;
};

} // namespace tamrin
