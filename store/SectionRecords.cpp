/*
 * Splits a line-format text into records and copies them with their text converted between code
 * pages. nextLineEnd finds where a record ends and how much of it is kept, forEachRecord turns
 * that into calls of a visitor, and the conversion is such a visitor. Unlike an ended record, a
 * last record without a line feed is passed on whole, whatever its length.
 */
#include "store/SectionRecords.h"

#include "sectiontext/ANSI_OEM_Cnvrt.h"

#include <cstring>

namespace tamrin {

namespace {

// Needs a line feed at least 163 bytes after start, so text[start + 162] exists. The walk back
// stops at start, so the kind byte is kept even when only blanks follow it.
std::size_t cutOf(std::string_view text, std::size_t start)
{
    std::size_t cut = start + kRecordSearchBytes - 1;
    while (cut > start && text[cut] == ' ')
        --cut;
    return cut;
}

// Calls visit(record, cutShort) for every record: record is the bytes kept (up
// to the cut, the line feed included when it was not cut); cutShort is set
// when the record was cut and needs its own CR LF.
template <class Visit>
int forEachRecord(std::string_view text, Visit visit)
{
    int records = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t cut = 0;
        const std::size_t lineFeed = nextLineEnd(text, start, cut);
        if (lineFeed == std::string_view::npos) {
            visit(text.substr(start), false);
            ++records;
            break;
        }
        visit(text.substr(start, cut - start + 1), cut != lineFeed);
        ++records;
        start = lineFeed + 1;
    }
    return records;
}

bool isFormatLineRecord(std::string_view record)
{
    return record.size() >= 2 && record[0] == 0 && record[1] == 0x03;
}

} // namespace

std::size_t nextLineEnd(std::string_view text, std::size_t start, std::size_t& cut)
{
    cut = std::string_view::npos;
    if (start >= text.size())
        return std::string_view::npos;
    const std::size_t lineFeed = text.find('\n', start);
    if (lineFeed == std::string_view::npos)
        return lineFeed;
    // From start 0, a line feed at 162 is itself the cut; one at 163 gives cut 162, or less after
    // blanks.
    cut = lineFeed - start < kRecordSearchBytes ? lineFeed : cutOf(text, start);
    return lineFeed;
}

int convertLineTextCodePage(std::string& out, int& changed, std::string_view text, bool toOem)
{
    out.clear();
    out.reserve(text.size() + text.size() / kRecordSearchBytes + 2);
    changed = 0;
    const ANSI_OEM_Cnvrt& tables = codePages();
    return forEachRecord(text, [&](std::string_view record, bool cutShort) {
        // The unsigned cast matters: with a signed char, kinds from 0x80 up would be negative and
        // pass as below 0x40.
        const bool convert = !record.empty() && static_cast<unsigned char>(record[0]) < 0x40 &&
                             !isFormatLineRecord(record);
        if (!convert) {
            out.append(record);
        } else {
            out.push_back(record[0]);
            std::size_t end = record.size();
            // The line end stays out of the conversion and is copied back unchanged. A kind byte
            // followed by "ab", CR and LF has end 3, so body is "ab".
            while (end > 1 && (record[end - 1] == '\n' || record[end - 1] == '\r'))
                --end;
            const std::string_view body = record.substr(1, end - 1);
            const std::string converted = toOem ? tables.ansiToOemText(body) : tables.oemToAnsiText(body);
            if (converted != body)
                ++changed;
            out.append(converted);
            out.append(record.substr(end));
        }
        if (cutShort)
            out.append("\r\n");
    });
}

} // namespace tamrin
