/*
 * Charts start and end tags as a tree of names with counts, held in one vector whose entries link
 * to each other by index. Tagstart moves current_ down to the child of that name, adding it if
 * new, and Tagend moves it back up, so the calls must come in document order. A fixed element is
 * counted where it occurs, then current_ jumps to its shared entry while stack_ keeps the place to
 * return to.
 */
#include "master/parser/TagChart.h"

#include "master/parser/AsciiCase.h"

namespace tamrin {

namespace {

// The elements charted under a fixed entry, by entry index.
constexpr std::string_view kFixed[] = {"", "", "header", "sectcon", "SpecNote", "SubPara", "Div"};
constexpr int kFixedCount = static_cast<int>(sizeof kFixed / sizeof kFixed[0]);

std::string_view charted(std::string_view name) { return name.substr(0, TagChart::kNameLength); }

} // namespace

TagChart::TagChart(const ParserLog& log) : log_(log)
{
    reset();
}

void TagChart::reset()
{
    entries_.clear();
    stack_.clear();
    current_ = 0;
    overflowPushes_ = unrecorded_ = 0;
    longest_ = 0;
    // Entry 0 is the root of the run; entries 2 to 6 hold the fixed elements.
    for (int k = 0; k < kFixedCount; ++k) {
        TagChartEntry e;
        // Fixed entries name the root as parent but are not linked as its children, so
        // childNamed(0, "header") misses entry 2 and a header below the root gets an entry of its
        // own.
        e.parent = k == 0 ? -1 : 0;
        e.name = std::string(kFixed[k]);
        entries_.push_back(std::move(e));
    }
}

int TagChart::fixedEntryOf(std::string_view name) const
{
    for (int k = 2; k < kFixedCount; ++k)
        if (equalsNoCase(charted(name), kFixed[k])) return k;
    return -1;
}

int TagChart::childNamed(int parent, std::string_view name) const
{
    if (parent < 0 || parent >= static_cast<int>(entries_.size())) return -1;
    for (int c = entries_[static_cast<std::size_t>(parent)].firstChild; c >= 0;
         c = entries_[static_cast<std::size_t>(c)].nextSibling)
        if (equalsNoCase(entries_[static_cast<std::size_t>(c)].name, charted(name))) return c;
    return -1;
}

int TagChart::parentOf(int entry) const
{
    const int p = entries_[static_cast<std::size_t>(entry)].parent;
    return p < 0 ? 0 : p;
}

int TagChart::append(int parent, std::string_view name)
{
    TagChartEntry e;
    e.parent = parent;
    e.name = std::string(charted(name));
    longest_ = std::max(longest_, e.name.size());
    const int index = static_cast<int>(entries_.size());
    entries_.push_back(std::move(e));
    // Taken after the push_back, which may move the entries. The walk to the last sibling keeps
    // children in the order first met.
    int* link = &entries_[static_cast<std::size_t>(parent)].firstChild;
    while (*link >= 0) link = &entries_[static_cast<std::size_t>(*link)].nextSibling;
    *link = index;
    return index;
}

void TagChart::Tagstart(std::string_view name)
{
    int entry = childNamed(current_, name);
    if (entry < 0) {
        if (static_cast<int>(entries_.size()) >= kMaxEntries) {
            log_.traceLine("TAGCHART OVERFLOW.");
            // Its end tag is then matched by count, not against the chart.
            ++unrecorded_;
            return;
        }
        entry = append(current_, name);
    }
    current_ = entry;
    ++entries_[static_cast<std::size_t>(entry)].count;

    // A header as the first tag of a run becomes entry 7: 7 is pushed, current_ becomes 2, and
    // both counts rise. Its end tag pops 7 and returns to that entry's parent, 0.
    const int fixed = fixedEntryOf(name);
    if (fixed < 0) return;
    if (static_cast<int>(stack_.size()) >= kStackDepth) {
        log_.traceLine("SPECCURTAG OVERFLOW.");
        ++overflowPushes_; // charted in place; its end moves to the parent
        return;
    }
    stack_.push_back(current_);
    current_ = fixed;
    ++entries_[static_cast<std::size_t>(fixed)].count;
}

void TagChart::Tagend(std::string_view name)
{
    if (unrecorded_ > 0) {
        --unrecorded_;
        return;
    }
    bool warned = false;
    // The root ends the search: an end tag that matches nothing open leaves
    // the chart at its root instead of climbing past it.
    while (current_ > 0 && !equalsNoCase(entries_[static_cast<std::size_t>(current_)].name, charted(name))) {
        if (!warned) {
            log_.traceLine("Warning - Tagend: NO start-tag found for '" + std::string(name) + "', found '" +
                           entries_[static_cast<std::size_t>(current_)].name + "' instead.");
            warned = true;
        }
        entries_[static_cast<std::size_t>(current_)].mismatched = true;
        current_ = parentOf(current_);
    }
    if (fixedEntryOf(name) >= 0 && overflowPushes_ == 0 && !stack_.empty()) {
        current_ = parentOf(stack_.back());
        stack_.pop_back();
        return;
    }
    // The innermost starts are the ones that found the stack full, so their ends come first and
    // pop nothing. With 21 nested SubPara, the first end lowers overflowPushes_ from 1 to 0 and
    // steps to the parent; the other 20 pop.
    if (fixedEntryOf(name) >= 0 && overflowPushes_ > 0) --overflowPushes_;
    current_ = parentOf(current_);
}

} // namespace tamrin
