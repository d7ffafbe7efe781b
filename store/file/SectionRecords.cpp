#include "store/file/SectionRecords.h"

#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"

namespace tamrin {

namespace {

constexpr char kBrokenWord = static_cast<char>(0xB8);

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
std::size_t forEachRecord(std::string_view text, Visit visit)
{
    std::size_t records = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t cut = 0;
        const std::size_t lineFeed = nextLineEnd(text, start, cut);
        const std::size_t last = lineFeed == std::string_view::npos ? text.size() - 1 : lineFeed;
        visit(text.substr(start, cut - start + 1), cut != last);
        ++records;
        start = last + 1;
    }
    return records;
}

bool isFormatLineRecord(std::string_view record)
{
    return record.size() >= 2 && record[0] == 0 && record[1] == 0x03;
}

// Appends record bytes without their first 0xB8.
void appendWithoutFirstBreak(std::string& out, std::string_view record)
{
    const auto b = record.find(kBrokenWord);
    out.append(record.substr(0, b));
    if (b != std::string_view::npos)
        out.append(record.substr(b + 1));
}

} // namespace

std::size_t nextLineEnd(std::string_view text, std::size_t start, std::size_t& cut)
{
    cut = std::string_view::npos;
    if (start >= text.size())
        return std::string_view::npos;
    const std::size_t lineFeed = text.find('\n', start);
    const std::size_t last = lineFeed == std::string_view::npos ? text.size() - 1 : lineFeed;
    // A line whose text fits ends in place even when its CR LF takes the
    // 164th byte: cutting there would keep the CR as text.
    const bool fits = last - start < kRecordSearchBytes ||
                      (lineFeed == start + kRecordSearchBytes && text[lineFeed - 1] == '\r');
    cut = fits ? last : cutOf(text, start);
    return lineFeed;
}

std::size_t copySectionRecords(std::string& out, std::string_view text)
{
    out.reserve(out.size() + text.size() + text.size() / kRecordSearchBytes + 2);
    return forEachRecord(text, [&](std::string_view record, bool cutShort) {
        appendWithoutFirstBreak(out, record);
        if (cutShort)
            out.append("\r\n");
    });
}

int convertLineTextCodePage(std::string& out, int& changed, std::string_view text, bool toOem)
{
    out.clear();
    out.reserve(text.size() + text.size() / kRecordSearchBytes + 2);
    changed = 0;
    const ANSI_OEM_Cnvrt& tables = codePages();
    const std::size_t records = forEachRecord(text, [&](std::string_view record, bool cutShort) {
        const bool convert = !record.empty() && static_cast<unsigned char>(record[0]) < 0x40 &&
                             !isFormatLineRecord(record);
        if (!convert) {
            out.append(record);
        } else {
            out.push_back(record[0]);
            std::size_t end = record.size();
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
    return static_cast<int>(records);
}

} // namespace tamrin
