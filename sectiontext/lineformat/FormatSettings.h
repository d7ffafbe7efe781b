#pragma once
// The 64-byte format record of a project and of every section: document
// width, font, size, justification, language, indent and 13 tab stops, and
// the bits that say which of these a section sets for itself.
#include "sectiontext/util/ByteCodec.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tamrin {

struct FormatSettings {
    static constexpr std::size_t kSize = 64;
    static constexpr std::size_t kTabs = 13;

    // width
    static constexpr std::uint16_t kWidthFixed = 0x8000; // not taken from an edited text
    static constexpr std::uint16_t kWidthMask = 0x7FFF;
    // flags
    static constexpr std::uint8_t kFrench = 0x01;
    static constexpr std::uint8_t kJustified = 0x02;
    static constexpr std::uint8_t kOverrideJustification = 0x04;
    static constexpr std::uint8_t kOverrideWidth = 0x08;
    static constexpr std::uint8_t kOverrideFont = 0x10;
    static constexpr std::uint8_t kOverrideSize = 0x20;
    static constexpr std::uint8_t kOverrideTabs = 0x40;
    static constexpr std::uint8_t kOverrideMask = 0x7C;
    static constexpr std::uint8_t kValid = 0x80;
    // aux flags
    static constexpr std::uint8_t kAuxBlankMarks = 0x40;
    static constexpr std::uint8_t kAuxChanged = 0x80;
    static constexpr std::uint8_t kAuxOwnHeader = 0x04;

    std::uint16_t width = 0;
    std::array<char, 31> fontName{};
    std::uint8_t auxFlags = 0;
    std::uint8_t fontSize = 0;
    std::uint8_t flags = 0;
    std::uint8_t indent = 0;
    std::uint8_t spacing = 0; // byte 37
    std::array<std::uint8_t, kTabs> tabStops{};
    std::array<std::uint8_t, kTabs> tabAttributes{};

    static FormatSettings makeDefault();

    void setDefaults();
    void initTabs();
    bool valid() const { return (flags & kValid) != 0; }
    // The font name up to its NUL, or all 31 bytes when it has none.
    std::string_view fontText() const;
    void setFontName(std::string_view name);
    // Bytes 36-63 (indent, spacing, stops and their attributes) as one unit.
    bool sameTabBlock(const FormatSettings& other) const;
    void copyTabBlock(const FormatSettings& other);

    void read(ByteReader& in);
    void write(ByteWriter& out) const;
    bool operator==(const FormatSettings&) const = default;
};

// Font names compare as strings when both hold a NUL, as 31 bytes when
// neither does, and as different otherwise.
bool sameFontName(const FormatSettings& a, const FormatSettings& b);

// Merges the settings decoded from an edited text's format line into the
// section's settings; previous are the settings the text was handed out with.
void mergeFormatSettings(FormatSettings& target, const FormatSettings* previous, const FormatSettings& decoded);

// The settings a section is shown and edited with.
void effectiveFormatSettings(FormatSettings& out, const FormatSettings& project, const FormatSettings& section);

} // namespace tamrin
