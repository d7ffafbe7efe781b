/*
 * Splits line-format text into records of a kind byte and its text, and sorts them by kind and by
 * the characters they hold. takeHeaderRecord is called repeatedly with the same pos.
 */
#include "store/headers/HeaderRecord.h"

#include "store/file/SectionRecords.h"

namespace tamrin {

namespace {

bool onlyOf(std::string_view text, std::string_view allowed)
{
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

} // namespace

bool HeaderRecord::isEmptyPlain() const { return kind == 0 && onlyOf(text, " "); }

bool HeaderRecord::isRule() const { return kind == 0x40 && onlyOf(text, " _"); }

// Rules pass this test too, as does an empty text, so code that must tell them apart has to ask
// isRule as well.
bool HeaderRecord::isAttributeLine() const
{
    return kind >= 0x40 && kind <= 0x4B && onlyOf(text, " _*%");
}

bool HeaderRecord::namesSection() const
{
    return text.find("Sect") != std::string_view::npos || text.find("SECT") != std::string_view::npos;
}

bool takeHeaderRecord(std::string_view text, std::size_t& pos, HeaderRecord& record)
{
    if (pos >= text.size())
        return false;
    record = HeaderRecord{};
    record.start = pos;
    record.kind = static_cast<unsigned char>(text[pos]);
    std::size_t cut = 0;
    const std::size_t lineFeed = nextLineEnd(text, pos, cut);
    record.endsWithLineFeed = lineFeed != std::string_view::npos;
    record.next = record.endsWithLineFeed ? lineFeed + 1 : text.size();
    std::size_t end = cut == lineFeed ? lineFeed : cut + 1; // one past the last text byte
    const bool atLineEnd = end == lineFeed || (lineFeed == std::string_view::npos && end == text.size());
    // The CR is dropped only at the real line end; a shortened text keeps its last byte. An uncut
    // "AB" record at 0 has its line feed at 4, so end goes from 4 to 3.
    if (end > pos + 1 && atLineEnd && text[end - 1] == '\r')
        --end;
    // Never a null view: the text is copied into fixed fields.
    record.text = text.substr(pos + 1, end > pos + 1 ? end - pos - 1 : 0);
    pos = record.next;
    return true;
}

} // namespace tamrin
