/*
 * Converts between Windows-1252 bytes, code points and UTF-8. The two single-character functions
 * share the kHigh table, and the string functions decode or encode UTF-8 around them. Nothing is
 * kept between calls.
 */
#include "platform/CodePage1252.h"

namespace tamrin {
namespace {

// 0x80-0x9F; the rest of the code page equals Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

char16_t ansiToUnicode(unsigned char byte)
{
    // Byte 0x80 gives U+20AC through the table; 0xE9 gives U+00E9 directly.
    return (byte >= 0x80 && byte <= 0x9F) ? kHigh[byte - 0x80] : static_cast<char16_t>(byte);
}

std::optional<unsigned char> unicodeToAnsi(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    // The index is the byte's offset from 0x80: U+0192 sits at index 3 and gives 0x83. U+0080 is
    // not in the table and gives nothing.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

std::string ansiToUtf8(std::string_view ansi)
{
    std::string out;
    out.reserve(ansi.size());
    std::size_t i = 0;
    while (i < ansi.size()) {
        // Runs of ASCII, most of any text, are the same bytes in UTF-8.
        std::size_t j = i;
        while (j < ansi.size() && static_cast<unsigned char>(ansi[j]) < 0x80) ++j;
        out.append(ansi.data() + i, j - i);
        if (j == ansi.size()) break;
        const unsigned char c = static_cast<unsigned char>(ansi[j]);
        i = j + 1;
        const char16_t u = ansiToUnicode(c);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            // Byte 0xE9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            // U+20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::string utf8ToAnsi(std::string_view utf8, char replacement)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        // The lead byte tells how many continuation bytes follow and holds the top bits of the
        // code point.
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            // A stray continuation byte, or a lead of 0xF8 and above, is replaced alone.
            out += replacement;
            ++i;
            continue;
        }
        // The last byte of the sequence must lie inside the text. E2 82 at the end fails here, and
        // each of its bytes becomes a replacement.
        bool valid = i + static_cast<std::size_t>(extra) < utf8.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms and surrogates are invalid too.
        static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the two-byte minimum of 0x80, so it is refused.
        if (valid && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            valid = false;
        if (!valid) {
            out += replacement;
            // Skips one byte only, so a good character after a broken lead survives: C3 41 gives
            // "?A".
            ++i;
            continue;
        }
        const auto b = unicodeToAnsi(cp);
        out += b ? static_cast<char>(*b) : replacement;
        // A valid character without a 1252 byte yields one replacement, however many bytes it
        // took.
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

} // namespace tamrin
