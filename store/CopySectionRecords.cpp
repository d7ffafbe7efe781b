/*
 * Walks the text with pos and measures each record before its 0xB8 byte is removed, so that byte
 * counts toward the limit. A record that fits is copied with its own line feed, an unended last
 * one as it stands, and an overlong one is cut.
 */
#include "store/CopySectionRecords.h"

namespace tamrin {

namespace {

constexpr char kBrokenWord = static_cast<char>(0xB8);

// Appends record bytes without their first 0xB8.
void appendWithoutFirstBreak(std::string& out, std::string_view record)
{
    const auto b = record.find(kBrokenWord);
    if (b == std::string_view::npos) {
        out.append(record);
        return;
    }
    out.append(record.substr(0, b));
    out.append(record.substr(b + 1));
}

} // namespace

std::size_t copySectionRecords(std::string& out, std::string_view text)
{
    std::size_t records = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::string_view rest = text.substr(pos);
        const auto lf = rest.find('\n');
        if (lf != std::string_view::npos && lf < kMaxRecordBytes) {
            appendWithoutFirstBreak(out, rest.substr(0, lf + 1));
            pos += lf + 1;
        } else if (rest.size() <= kMaxRecordBytes) {
            appendWithoutFirstBreak(out, rest); // short last record without line feed
            pos = text.size();
        } else {
            // With the line feed at index 199, bytes 0 to 162 are kept and pos moves on by 200. If
            // bytes 160 to 162 are blanks, cut drops to 160.
            std::size_t cut = kMaxRecordBytes; // bytes kept
            if (rest[cut - 1] == ' ') {
                while (cut > 0 && rest[cut - 1] == ' ')
                    --cut;
            }
            appendWithoutFirstBreak(out, rest.substr(0, cut));
            out.append("\r\n");
            pos = lf == std::string_view::npos ? text.size() : pos + lf + 1;
        }
        ++records;
    }
    return records;
}

} // namespace tamrin
