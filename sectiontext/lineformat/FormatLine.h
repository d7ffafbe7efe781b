#pragma once
// The printable first line of a section text: the format settings written one
// character per value (value + 32) so that an outside editor can show and
// change them. FormatLine is its parsed 96-byte form, which is also stored in
// the head of every section text record.
#include "sectiontext/lineformat/FormatSettings.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tamrin {

struct FormatLine {
    static constexpr std::size_t kSize = 96;
    static constexpr std::size_t kShortLength = 48; // 46 bytes and CR LF
    static constexpr std::uint8_t kUnusable = 'U';
    static constexpr std::size_t kUsableByte = 23;
    static constexpr std::size_t kLongMarkByte = 46;
    static constexpr std::size_t kNameByte = 62;

    std::array<std::uint8_t, kSize> bytes{};

    static FormatLine makeDefault();
    // The start buffer for writing: fixed bytes, default stops and width, 'U'.
    void setDefaults();
    bool usable() const { return bytes[kUsableByte] != kUnusable; }
    bool isLongForm() const { return bytes[kLongMarkByte] != 0; }

    void read(ByteReader& in) { in.bytes(bytes); }
    void write(ByteWriter& out) const { out.bytes(bytes); }
    bool operator==(const FormatLine&) const = default;
};

// Length of the format line at the start of text (48, or 65 + name length;
// never more than the text holds), 0 when the text has none ('U' then).
std::size_t parseFormatLine(FormatLine& line, std::string_view text);

// Decodes into settings (fields the line does not carry are kept); true when
// the line was usable. pageWidth 0 counts as 66.
bool formatLineToSettings(FormatSettings& settings, const FormatLine& line, int pageWidth);

// The line as stored in a text: short or long form and CR LF; empty for 'U'.
std::string writeFormatLine(const FormatLine& line);

// Encodes settings into line (long form); only marks it 'U' when the settings
// are not valid. The caller's buffer supplies the fixed bytes.
void settingsToFormatLine(FormatLine& line, const FormatSettings& settings);

} // namespace tamrin
