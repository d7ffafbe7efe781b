#pragma once
// Reads a section's stored line text one record at a time. The buffer belongs
// to the caller and must outlive the reading; the reader never copies it.
#include "sectiontext/lineformat/RixLine.h"

#include <cstddef>
#include <string_view>

namespace tamrin {

class RixParser {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // The longest text the format's writers produce; longer lines are kept
    // whole but reported.
    static constexpr std::size_t kMaxLineLength = 160;

    explicit RixParser(int formatKind = 0);
    virtual ~RixParser() = default;

    // Attaches a buffer (not copied, not owned) and starts reading it afresh.
    void setText(const char* buffer, std::size_t length);
    void setText(std::string_view text) { setText(text.data(), text.size()); }

    // 1 with the next record in `line`, 0 when there is none. The last record
    // delivered is always a closing empty kind-0 record. The line's texts are
    // views of the buffer.
    int readLine();

    // Hand-back protocol shared by the section walkers: a consumer that read
    // one record too far hands it back, and the next consumer takes it as it is.
    bool nextRecord();
    void handBack() { pending = 1; }
    // Look-ahead with rewind: remember the current record, read on, go back.
    void remember();
    void rewind();
    // After an article title of `lines` records: go back to its first record
    // so that its right part is read next (the left column then belongs to the
    // title for `lines` records), or hand back the record that ended it.
    void finishTitle(bool rereadFirst, bool ended, int lines);

    const char* buffer = nullptr;
    std::size_t length = 0;
    int formatKind = 0;
    int pending = 0;
    std::size_t readPos = 0;
    std::size_t recordStart = 0;
    std::size_t savedPos = npos;
    RixLine line;
    int lineCount = 0;
    int savedLineCount = 0;
    // 0 reading, 1 the closing empty record has been delivered, 2 past the end.
    int endState = 0;
    // Records still to come whose left column belongs to the article title
    // read last (kept by the section walkers, counted down by nextRecord).
    int titleLinesLeft = 0;

protected:
    // Length of the text that begins at readPos; sets the terminator length
    // (0 at the end of the buffer, 1 for LF, 2 for CR LF).
    std::size_t recordLength(int& terminatorLength);

private:
    std::string_view takeText(int& terminatorLength);
    int lineCountBefore = 0;
};

// A stored section text begins with its format line: kind 0x00, then 0x03.
inline bool startsWithFormatLine(std::string_view text)
{
    return text.size() >= 2 && text[0] == '\0' && text[1] == '\x03';
}

} // namespace tamrin
