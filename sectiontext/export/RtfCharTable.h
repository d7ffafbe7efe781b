#pragma once
// RTF text of each byte of OEM section text: control characters become blanks,
// the hard space a non-breaking space, RTF's own specials are escaped and bytes
// of 128 and above go through the OEM-to-ANSI table as two-digit hex escapes.
#include <array>
#include <string>
#include <string_view>

namespace tamrin {

class RtfCharTable {
public:
    // oemToAnsi: 256 entries; 0 marks a byte with no ANSI equivalent.
    explicit RtfCharTable(const unsigned char* oemToAnsi);

    const std::string& text(unsigned char c) const { return texts_[c]; }

    // The RTF text of a whole OEM string (titles, header texts).
    std::string translate(std::string_view oem) const;
    void appendTo(std::string& out, std::string_view oem) const;

private:
    std::array<std::string, 256> texts_;
};

// The table of the shared code pages, made once a process.
const RtfCharTable& sharedRtfCharTable();

// word followed by the decimal value, e.g. rtfWord("\\fs", 24) gives \fs24.
std::string rtfWord(std::string_view word, int value);
void appendRtfWord(std::string& out, std::string_view word, int value);

} // namespace tamrin
