#pragma once
// One record of a line-format text as the header engine reads it: the kind
// byte and the text after it, without CR LF, cut where a copy would cut it.
#include <cstddef>
#include <string_view>

namespace tamrin {

struct HeaderRecord {
    std::size_t start = 0; // the kind byte
    std::size_t next = 0;  // the first byte of the following record
    unsigned char kind = 0;
    std::string_view text;
    bool endsWithLineFeed = false;

    bool isFormatLine() const { return kind == 0 && !text.empty() && text[0] == 0x03; }
    // Kind 0 and nothing but blanks.
    bool isEmptyPlain() const;
    // Kind 0x40 with nothing but blanks and underscores.
    bool isRule() const;
    // Kind 0x40 or 0x40 + level whose text holds only the marker characters.
    bool isAttributeLine() const;
    bool namesSection() const;
};

// Reads the record at pos and moves pos to the next one; false at the end.
bool takeHeaderRecord(std::string_view text, std::size_t& pos, HeaderRecord& record);

} // namespace tamrin
