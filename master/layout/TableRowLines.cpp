/*
 * Composes a table row in a grid of text lines, where each entry owns a column range. place writes
 * an entry from the top line down and notes the range if it is to stand at the bottom; alignBottom
 * later shifts the noted ranges. It has to run after all entries are placed, since the tallest
 * entry decides which line is last.
 */
#include "master/layout/TableRowLines.h"

#include <algorithm>

namespace tamrin {

// Columns beyond the end of a short line count as blank.
bool TableRowLines::blankIn(const std::string& line, const Range& r) const
{
    const std::size_t from = static_cast<std::size_t>(r.at);
    if (from >= line.size()) return true;
    const std::size_t to = std::min(line.size(), from + static_cast<std::size_t>(r.width));
    return std::all_of(line.begin() + static_cast<std::ptrdiff_t>(from), line.begin() + static_cast<std::ptrdiff_t>(to),
                       [](char c) { return c == ' '; });
}

// Overwrites the whole range, padding with blanks, so a shorter text leaves nothing of the old one
// behind.
void TableRowLines::putAt(std::size_t line, const Range& r, const std::string& text)
{
    if (lines_.size() <= line) lines_.resize(line + 1);
    std::string& l = lines_[line];
    const std::size_t from = static_cast<std::size_t>(r.at);
    const std::size_t width = static_cast<std::size_t>(r.width);
    if (l.size() < from + width) l.resize(from + width, ' ');
    const std::size_t n = std::min(text.size(), width);
    l.replace(from, width, text.substr(0, n) + std::string(width - n, ' '));
}

void TableRowLines::place(int at, int width, const EntryLines& entry, bool bottomAligned)
{
    const Range r{std::max(at, 0), std::max(width, 1)};
    std::size_t line = 0;
    for (const auto* part : {&entry.above, &entry.text, &entry.below})
        for (const std::string& text : *part) putAt(line++, r, text);
    if (bottomAligned) bottom_.push_back(r);
}

void TableRowLines::alignBottom()
{
    if (lines_.size() < 2) return;
    // The check for an empty entry also guarantees an end: some line has text in the range, and
    // each round brings it one line nearer to the last.
    for (const Range& r : bottom_) {
        // An entry with nothing in it has nothing to move.
        if (std::all_of(lines_.begin(), lines_.end(), [&](const std::string& l) { return blankIn(l, r); })) continue;
        while (blankIn(lines_.back(), r)) {
            // Runs from the bottom up so that each line is read before it is overwritten. Nothing
            // is lost, because the last line was blank in this range.
            for (std::size_t k = lines_.size() - 1; k > 0; --k) {
                const std::string& above = lines_[k - 1];
                // A line may be shorter than the start of the range, and substr would throw there.
                const std::size_t from = std::min(above.size(), static_cast<std::size_t>(r.at));
                putAt(k, r, above.substr(from, static_cast<std::size_t>(r.width)));
            }
            putAt(0, r, {});
        }
    }
}

} // namespace tamrin
