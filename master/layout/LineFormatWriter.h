#pragma once
// Turns laid-out lines of attributed cells into records of the stored line
// format: a level byte taken from the leading blanks, the text and CR LF, an
// underline record after an underlined line, and braces around emphasised
// runs. The output grows as needed, so no section is ever cut or overrun.
#include "master/layout/OutputCallback.h"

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
    // A line without emphasis, nothing pending, its first n characters
    // already in the work buffer: as writePlain without the underline.
    // Returns how many characters the record holds after its level.
    std::size_t writePlainRecord(std::size_t n);
    // The underline record of the first n cells of a line written that way.
    void writeUnderlineRecord(const AttrCell* line, std::size_t n);
    void writeRuns(std::string_view chars, std::string_view attrs, int lineFlag);

    // The work buffer of one line, kept from line to line (a section has
    // tens of thousands): its characters, or a whole plain record, and its
    // attribute bytes. Both halves always grow together. The characters have
    // a byte free before them and two after, where a plain record puts its
    // level and its CR LF.
    class RecordBuffer {
    public:
        // Room for a record of n bytes and n attribute bytes; contents are not kept.
        void reserve(std::size_t n)
        {
            // Made on first use even for an empty line: chars() points past its first byte.
            if (n > width_ || bytes_.empty()) grow(n);
        }
        char* chars() { return bytes_.data() + 1; }
        char* attrs() { return bytes_.data() + 3 + width_; }

    private:
        void grow(std::size_t n);
        std::vector<char> bytes_;
        std::size_t width_ = 0;
    };

    std::string* out_ = nullptr;
    bool pending_ = false;
    std::string pendingText_;
    RecordBuffer record_;
    std::string underline_;
};

// What a line's cells hold: the attribute bits seen, an emphasised cell
// (0x20 or 0x40 without the underline bit), a NUL character. The writer
// summarises sixteen cells a step where the processor allows, else four (one
// 8-byte word), else one; all three ways give the same summary. The same pass
// copies the count characters into chars.
struct CellSummary {
    unsigned attrs = 0;
    bool marked = false;
    bool nul = false;
    bool operator==(const CellSummary&) const = default;
};
enum class SummaryPath { Vector, Word, Scalar };
CellSummary summariseCells(const AttrCell* cells, int count, char* chars, SummaryPath path = SummaryPath::Vector);

// The underlined cells of a line: from the first to the last (end is one
// past it); first = n and end = 0 when there is none. The vector path looks
// at sixteen cells a step, the other one at a time.
struct UnderlineSpan {
    std::size_t first = 0;
    std::size_t end = 0;
    bool operator==(const UnderlineSpan&) const = default;
};
UnderlineSpan underlineSpan(const AttrCell* cells, std::size_t n, SummaryPath path = SummaryPath::Vector);
// '_' for each underlined cell of n, a blank for any other.
void underlineMarks(const AttrCell* cells, std::size_t n, char* marks, SummaryPath path = SummaryPath::Vector);

// The level of a laid-out line and how many of its leading characters the
// record leaves out: 21 or more leading blanks give (blanks - 16) / 5, at
// most 9, and skip level x 5 + 16; fewer give level 0 and skip nothing.
struct LineLevel {
    int level = 0;
    int skip = 0;
};
LineLevel lineLevelOf(std::string_view text);

} // namespace tamrin
