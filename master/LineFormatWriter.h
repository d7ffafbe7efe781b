#pragma once
// Turns laid-out lines of attributed cells into records of the stored line
// format: a level byte taken from the leading blanks, the text and CR LF, an
// underline record after an underlined line, and braces around emphasised
// runs. The output grows as needed, so no section is ever cut or overrun.
#include "master/OutputCallback.h"

#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class LineFormatWriter {
public:
    // Where records go; null: lines are accepted and dropped.
    void setOutput(std::string* out) { out_ = out; }
    std::string* output() const { return out_; }

    // Clears the state carried from one line to the next (an emphasised run
    // still open at the end of a line that did not end its paragraph).
    void resetLineFormatWriter();
    bool pending() const { return pending_; }

    // The line-format mode of the layout's callback: answers yes to 'r' only.
    int lineFormatCallback(int code, const AttrCell* cells, int start, int count, int flag);
    OutputCallback callback();

    // One laid-out line: characters and attribute bytes of equal length.
    void writeLineFormatRecord(std::string chars, std::string attrs, int lineFlag);

private:
    // Writes the first n characters held in chars_ / attrs_ (underline bits
    // still set); lastMarked: the last emphasised cell, -1 for none.
    void writeLine(std::size_t n, int lineFlag, bool underlined, int lastMarked);
    void writePlain(std::string_view chars, std::string_view underline);
    // A line without underline or emphasis, nothing pending: as writePlain.
    void writePlainCells(const AttrCell* cells, int n);
    void writeRuns(std::string_view chars, std::string_view attrs, int lineFlag);

    std::string* out_ = nullptr;
    bool pending_ = false;
    std::string pendingText_;
    // Work buffers kept from line to line: a section has tens of thousands of lines.
    std::vector<char> chars_;
    std::vector<char> attrs_;
    std::string underline_;
};

// The level of a laid-out line and how many of its leading characters the
// record leaves out: 21 or more leading blanks give (blanks - 16) / 5, at
// most 9, and skip level x 5 + 16; fewer give level 0 and skip nothing.
struct LineLevel {
    int level = 0;
    int skip = 0;
};
LineLevel lineLevelOf(std::string_view text);

} // namespace tamrin
