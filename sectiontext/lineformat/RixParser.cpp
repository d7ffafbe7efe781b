/*
 * Walks a borrowed buffer record by record: a kind byte, text up to the line feed, and an optional
 * attribute line. readLine moves the position and fills the shared line member; nextRecord sits on
 * top of it and honours a record handed back. remember and rewind save and restore the position
 * and line count, which finishTitle uses to have a title's records read twice.
 */
#include "sectiontext/lineformat/RixParser.h"

#include "platform/Services.h"
#include "sectiontext/lineformat/IndentTable.h"

#include <string>
#include <cstring>

namespace tamrin {
namespace {

bool isAttributeKind(unsigned char b) { return b >= 0x40 && b < 0x80; }

[[gnu::cold]] void warnLongLine(int lineNumber, std::size_t length)
{
    log().write("Section text: line " + std::to_string(lineNumber) + " has " + std::to_string(length) +
                " characters (more than 160); kept whole");
}

} // namespace

RixParser::RixParser(int formatKind_) : formatKind(formatKind_) {}

void RixParser::setText(const char* buffer_, std::size_t length_)
{
    buffer = buffer_;
    // A null buffer gives no records at all, while an empty one that is not null still gives the
    // closing record.
    length = buffer_ ? length_ : 0;
    readPos = 0;
    recordStart = 0;
    pending = 0;
    lineCount = 0;
    savedLineCount = 0;
    lineCountBefore = 0;
    endState = 0;
    savedPos = npos;
    titleLinesLeft = 0;
}

// The real terminator is the next LF whatever lies before it: NUL bytes and
// over-long text stay part of the line, so no byte of a record is lost or
// turned into further records.
inline std::size_t RixParser::recordLength(int& terminatorLength)
{
    const char* start = buffer + readPos;
    const std::size_t left = length - readPos;
    const void* lf = left ? std::memchr(start, '\n', left) : nullptr;
    if (!lf) {
        terminatorLength = 0;
        return left;
    }
    std::size_t end = static_cast<std::size_t>(static_cast<const char*>(lf) - start);
    terminatorLength = 1;
    // For "AB" CR LF the line feed is at 3, so the length becomes 2 and the terminator 2, and the
    // reader moves on by 4.
    if (end > 0 && start[end - 1] == '\r') {
        --end;
        terminatorLength = 2;
    }
    return end;
}

inline std::string_view RixParser::takeText(int& terminatorLength)
{
    const std::size_t n = recordLength(terminatorLength);
    ++lineCount;
    if (n > kMaxLineLength) warnLongLine(lineCount, n);
    std::string_view text(buffer + readPos, n);
    // Advances by the untrimmed length, or the blanks trimmed below would be read as the next
    // record.
    readPos += n + static_cast<std::size_t>(terminatorLength);
    return trimTrailingWhite(text);
}

int RixParser::readLine()
{
    if (!buffer) return 0;
    if (endState >= 1) {
        endState = 2;
        return 0;
    }
    lineCountBefore = lineCount;
    if (readPos >= length) {
        // One closing empty record, so consumers that stop at an empty
        // plain line also stop at the end of the text.
        endState = 1;
        recordStart = length;
        line.viewText(0, {}, 0);
        line.clearAttributeLine();
        return 1;
    }
    recordStart = readPos;
    // Taken before the search for the line end, so a kind byte of 0x0A does not end its own
    // record.
    const auto kind = static_cast<unsigned char>(buffer[readPos++]);
    int terminator = 0;
    const std::string_view text = takeText(terminator);
    // Kinds without an indent entry are read as plain lines.
    line.viewText(kind, text, kind <= 0x0B ? indentColumn(formatKind, kind) : 0);
    if (readPos < length && isAttributeKind(static_cast<unsigned char>(buffer[readPos]))) {
        const auto attributeKind = static_cast<unsigned char>(buffer[readPos++]);
        const std::string_view attributes = takeText(terminator);
        line.viewAttributeLine(attributeKind, attributes, indentColumn(formatKind, attributeKind - 0x40));
    } else {
        line.clearAttributeLine();
    }
    return 1;
}

bool RixParser::nextRecord()
{
    // A handed-back record is still in line and was counted against the title when first read, so
    // titleLinesLeft is left alone.
    if (pending) {
        pending = 0;
        return true;
    }
    if (!readLine()) return false;
    if (titleLinesLeft > 0) --titleLinesLeft;
    return true;
}

void RixParser::remember()
{
    savedPos = recordStart;
    // The count from before this record, since reading it again counts its lines again.
    savedLineCount = lineCountBefore;
}

void RixParser::rewind()
{
    if (savedPos == npos) return;
    readPos = savedPos;
    lineCount = savedLineCount;
    if (endState > 0) endState = 0;
    savedPos = npos;
    pending = 0;
}

void RixParser::finishTitle(bool rereadFirst, bool ended, int lines)
{
    if (rereadFirst) {
        // rewind only moves the position, so nextRecord must reload line. The counter is set
        // afterwards, or that read would take one off: with 3 lines it stands at 3, 2 and 1 on the
        // title's records and at 0 on the next.
        rewind();
        nextRecord();
        titleLinesLeft = lines;
    } else if (ended) {
        handBack();
    }
}

} // namespace tamrin
