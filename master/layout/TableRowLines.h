#pragma once
// One row of a table composed as fixed-width lines: each entry fills its own
// column range from the row's first line down (the lines printed above its
// text, the wrapped text, the lines printed below it); a bottom-aligned entry
// is then moved down to stand on the row's last line.
#include <string>
#include <vector>

namespace tamrin {

struct EntryLines {
    std::vector<std::string> above; // top first
    std::vector<std::string> text;
    std::vector<std::string> below; // top first
};

class TableRowLines {
public:
    // at: the first column of the range (from 0); width: its columns.
    // Lines longer than the range are cut to it.
    void place(int at, int width, const EntryLines& entry, bool bottomAligned);
    // Moves each bottom-aligned entry down line by line while the row's last
    // line is blank in its range. Only a row of more than one line changes.
    void alignBottom();
    const std::vector<std::string>& lines() const { return lines_; }

private:
    struct Range {
        int at;
        int width;
    };
    bool blankIn(const std::string& line, const Range& r) const;
    void putAt(std::size_t line, const Range& r, const std::string& text);

    std::vector<std::string> lines_;
    std::vector<Range> bottom_;
};

} // namespace tamrin
