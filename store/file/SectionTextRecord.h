#pragma once
// The 160-byte head of a stored section text; the name (no NUL), the text
// without its format line and 0xFF fill to a multiple of 16 follow it.
#include "sectiontext/lineformat/FormatLine.h"
#include "platform/StoreError.h"
#include "store/file/RecordHead.h"

#include <array>
#include <cstdint>

namespace tamrin {

// The largest section text the store takes from a file (a section file or a
// working file); a larger file is refused, never cut.
inline constexpr std::size_t kMaxSectionTextBytes = std::size_t{64} << 20;

struct SectionTextRecord {
    static constexpr std::size_t kSize = 160;
    static constexpr std::uint8_t kFill = 0xFF;

    std::array<std::uint8_t, kRecordHeadSize> head{};
    std::uint16_t nameLength = 0;
    std::uint16_t word10 = 0;
    std::uint32_t textLength = 0;
    std::array<std::uint8_t, 48> reserved16{};
    FormatLine formatLine;

    // A head with the default parsed format line ('U': no format line yet).
    static SectionTextRecord makeFresh();
    // Only the letters are compared when a text record is read back.
    bool lettersMatch() const { return head[0] == 'R' && head[1] == 'I' && head[2] == 'X'; }
    // Bytes of fill after name and text.
    static std::size_t fillLength(std::uint64_t nameAndText) { return (16 - nameAndText % 16) % 16; }
    // Whole record size, head included.
    std::uint64_t recordSize() const
    {
        const std::uint64_t data = std::uint64_t{nameLength} + textLength;
        return kSize + data + fillLength(data);
    }

    // Whether the record read at offset of a file of fileSize bytes can be
    // read whole: 0, -31 (not a text record, or a text above the section
    // bound), -54 (it runs past the end of the file). Both lengths come from
    // the file, so this is asked before any buffer is sized from them.
    StoreError checkAt(std::uint64_t offset, std::uint64_t fileSize) const;

    void read(ByteReader& in);
    void write(ByteWriter& out) const;
    bool operator==(const SectionTextRecord&) const = default;
};

} // namespace tamrin
