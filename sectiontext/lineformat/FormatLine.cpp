/*
 * Converts between the text of a format line, a byte record holding numbers as value + 32, and
 * FormatSettings. Reading runs parseFormatLine, then formatLineToSettings; writing runs
 * settingsToFormatLine, then writeFormatLine. The byte at kUsableByte carries failure between the
 * steps: an unusable line gives settings without kValid and an empty output text.
 * settingsToFormatLine leaves some bytes alone, among them the opening two, so its line must
 * already hold defaults or a parsed text.
 */
#include "sectiontext/lineformat/FormatLine.h"

#include <algorithm>
#include <cstring>

namespace tamrin {

namespace {

constexpr std::uint8_t kCR = '\r';
constexpr std::size_t kFirstStop = 6;
constexpr std::size_t kWidthByte = 21;
constexpr std::size_t kIndentByte = 28;
constexpr std::size_t kSpacingByte = 29;
constexpr std::size_t kLowAttributes = 30;
constexpr std::size_t kFrenchByte = 45;
constexpr std::size_t kHighAttributes = 46;
constexpr std::size_t kSizeByte = 61;
constexpr std::size_t kLongFormFirstCR = 63;
constexpr std::size_t kMaxFontName = 31;

// A value character is value + 32 in one byte. Large values are clamped, so a
// value can neither wrap into a control character such as CR nor below 32.
std::uint8_t valueChar(int value) { return static_cast<std::uint8_t>(std::clamp(value + 32, 32, 255)); }

// Decoding mirrors it: a byte below 32 (never written) counts as 0.
int charValue(std::uint8_t c) { return std::max(0, c - 32); }

// Scales so that 660 width units make 72 columns, rounding halves up. A width of 500 gives 36000 /
// 660 = 54 remainder 360, so 55 columns, stored as 87. Read back on the default page of 66, that
// becomes 504, so rounding can shift a width slightly.
std::uint8_t widthChar(std::uint16_t width)
{
    const int scaled = (width & FormatSettings::kWidthMask) * 72;
    int columns = scaled / 660;
    if (scaled % 660 >= 330)
        ++columns;
    return valueChar(columns);
}

// Without a zero after the name this counts to the end of the record, so callers cap the result.
std::size_t fontNameLength(const FormatLine& line)
{
    const auto begin = line.bytes.begin() + FormatLine::kNameByte;
    return static_cast<std::size_t>(std::find(begin, line.bytes.end(), 0) - begin);
}

} // namespace

// Leaves room for the longest name and the zero that ends it.
static_assert(FormatLine::kNameByte + kMaxFontName + 1 <= FormatLine::kSize);

FormatLine FormatLine::makeDefault()
{
    FormatLine line;
    line.setDefaults();
    return line;
}

void FormatLine::setDefaults()
{
    bytes.fill(0);
    // The text starts with a NUL, so it is copied by count; a string function would see it as
    // empty. The first two bytes are the opening that parseFormatLine requires.
    const char* fixed = "\0\3!!6 ";
    std::memcpy(bytes.data(), fixed, 6);
    // Stops run 22, 27, 32 and so on, held at 72 from the eleventh, which is also the default
    // width ('h' is 72 + 32).
    for (std::size_t i = 0; i < FormatSettings::kTabs; ++i)
        bytes[kFirstStop + i] = valueChar(std::min<int>(static_cast<int>((i + 1) * 5 + 17), 72));
    bytes[19] = bytes[20] = bytes[18];
    bytes[kWidthByte] = 'h';
    bytes[22] = '!';
    bytes[kUsableByte] = kUnusable;
    std::memcpy(bytes.data() + 24, " ! !", 4);
    bytes[kIndentByte] = ' ';
    bytes[kSpacingByte] = '#';
    bytes[kLowAttributes] = '!';
    std::fill(bytes.begin() + 31, bytes.begin() + 45, ' ');
    bytes[kFrenchByte] = ' ';
    bytes[kHighAttributes] = '!';
    std::fill(bytes.begin() + 47, bytes.begin() + 61, ' ');
    bytes[kSizeByte] = '+';
}

// Only the bytes the text holds are looked at: a short text leaves the rest of
// the parsed form zero, and the CR is searched for inside the text alone.
std::size_t parseFormatLine(FormatLine& line, std::string_view text)
{
    // A rejected text changes just the usable mark; the rest of the line keeps its old bytes, and
    // 0 tells the caller that nothing was consumed.
    if (text.size() < 2 || text[0] != '\0' || text[1] != '\3') {
        line.bytes[FormatLine::kUsableByte] = FormatLine::kUnusable;
        return 0;
    }
    const std::size_t n = std::min(text.size(), FormatLine::kSize);
    line.bytes.fill(0);
    std::memcpy(line.bytes.data(), text.data(), n);
    const auto end = line.bytes.begin() + static_cast<std::ptrdiff_t>(n);
    const std::size_t cr = static_cast<std::size_t>(std::find(line.bytes.begin(), end, kCR) - line.bytes.begin());
    line.bytes[FormatLine::kUsableByte] = '!';
    // A CR at byte 63 or later marks the long form. An earlier CR, or none, means the short form,
    // whose length is fixed. With the CR at 63 the result is 65, or 64 when the text ends without
    // the LF.
    if (cr < n && cr >= kLongFormFirstCR) {
        std::fill(line.bytes.begin() + static_cast<std::ptrdiff_t>(cr), line.bytes.end(), 0xFE);
        return std::min(cr + 2, text.size());
    }
    std::fill(line.bytes.begin() + FormatLine::kLongMarkByte, line.bytes.end(), 0);
    return std::min(FormatLine::kShortLength, text.size());
}

// The settings are overwritten even when the line is unusable; the missing kValid flag and the
// false result are what tell the caller.
bool formatLineToSettings(FormatSettings& settings, const FormatLine& line, int pageWidth)
{
    const auto& b = line.bytes;
    const int page = pageWidth == 0 ? 66 : pageWidth;
    // Multiplying before dividing keeps the precision, and the cap keeps a wide page from spilling
    // outside the width bits.
    settings.width = static_cast<std::uint16_t>(
        std::min(page * charValue(b[kWidthByte]) * 10 / 72, static_cast<int>(FormatSettings::kWidthMask)));
    const bool longForm = line.isLongForm();
    if (longForm) {
        const std::size_t n = std::min(fontNameLength(line), kMaxFontName);
        settings.fontName.fill(0);
        std::memcpy(settings.fontName.data(), b.data() + FormatLine::kNameByte, n);
        settings.fontSize = static_cast<std::uint8_t>(charValue(b[kSizeByte]));
    } else {
        settings.fontName.fill(0);
        settings.fontSize = 0;
    }
    settings.auxFlags &= static_cast<std::uint8_t>(~FormatSettings::kAuxBlankMarks);
    settings.flags = 0;
    if (b[5] == '!')
        settings.flags |= FormatSettings::kJustified;
    if (b[kFrenchByte] == '!')
        settings.flags |= FormatSettings::kFrench;
    settings.indent = static_cast<std::uint8_t>(charValue(b[kIndentByte]));
    settings.spacing = static_cast<std::uint8_t>(charValue(b[kSpacingByte]));
    // The long form rebuilds the whole attribute from two characters: '!' and '!' give 0x11. The
    // short form carries just the low half, so the high half already in settings survives: 0x20
    // with '!' becomes 0x21.
    for (std::size_t k = 0; k < FormatSettings::kTabs; ++k) {
        settings.tabStops[k] = static_cast<std::uint8_t>(charValue(b[kFirstStop + k]));
        const std::uint8_t low = b[kLowAttributes + k];
        std::uint8_t& attribute = settings.tabAttributes[k];
        if (longForm)
            attribute = static_cast<std::uint8_t>((b[kHighAttributes + k] << 4) | (low & 0x0F));
        else
            attribute = static_cast<std::uint8_t>((attribute & 0xF0) | ((low - 32) & 0x0F));
    }
    if (!line.usable())
        return false;
    settings.flags |= FormatSettings::kValid;
    return true;
}

std::string writeFormatLine(const FormatLine& line)
{
    if (!line.usable())
        return {};
    std::size_t n = FormatLine::kLongMarkByte;
    // The long form includes the zero that ends the font name, unless the record ends first.
    if (line.isLongForm())
        n = std::min(FormatLine::kNameByte + fontNameLength(line) + 1, FormatLine::kSize);
    std::string out(reinterpret_cast<const char*>(line.bytes.data()), n);
    out += "\r\n";
    return out;
}

void settingsToFormatLine(FormatLine& line, const FormatSettings& settings)
{
    auto& b = line.bytes;
    if (!settings.valid()) {
        b[FormatLine::kUsableByte] = FormatLine::kUnusable;
        return;
    }
    const std::uint8_t width = widthChar(settings.width);
    b[kWidthByte] = width;
    const std::size_t nameLength = settings.fontText().size();
    std::memcpy(b.data() + FormatLine::kNameByte, settings.fontName.data(), nameLength);
    // Without this zero the tail of a longer name left in the line would be read as part of the
    // new one.
    b[FormatLine::kNameByte + nameLength] = 0;
    b[kSizeByte] = valueChar(settings.fontSize);
    if (settings.auxFlags & FormatSettings::kAuxBlankMarks)
        b[2] = b[3] = ' ';
    b[5] = (settings.flags & FormatSettings::kJustified) ? '!' : ' ';
    b[kFrenchByte] = (settings.flags & FormatSettings::kFrench) ? '!' : ' ';
    b[kIndentByte] = valueChar(settings.indent);
    b[kSpacingByte] = valueChar(settings.spacing);
    for (std::size_t k = 0; k < FormatSettings::kTabs; ++k) {
        // Both sides carry the same + 32, so comparing characters compares columns: a stop at 80
        // in a width of 72 is stored as 72.
        b[kFirstStop + k] = std::min(valueChar(settings.tabStops[k]), width);
        // Setting 0x20 keeps both halves out of the control range. Attribute 0x1D becomes 0x2D and
        // 0x21; a bare 0x0D would be taken for the CR that ends the line.
        b[kLowAttributes + k] = static_cast<std::uint8_t>((settings.tabAttributes[k] & 0x0F) | 0x20);
        b[kHighAttributes + k] = static_cast<std::uint8_t>((settings.tabAttributes[k] >> 4) | 0x20);
    }
    b[19] = b[20] = b[18];
    b[43] = b[44] = ' ';
    b[59] = b[60] = ' ';
    b[FormatLine::kUsableByte] = '!';
}

} // namespace tamrin
