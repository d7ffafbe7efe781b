/*
 * Converts between typed inches and whole hundredths with from_chars and to_chars, which ignore
 * the locale, so a decimal point is read and written everywhere.
 */
#include "shell/sheets/Hundredths.h"

#include "sectiontext/util/BlankTrim.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace tamrin {

std::optional<int> textToHundredths(std::string_view text)
{
    text = trimBlanks(text);
    // from_chars does not accept a leading plus sign, so it is taken off first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // Digits, one point and a leading minus only: no exponents, no "inf".
    bool digit = false;
    int points = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.')
            ++points;
        else if (!(c == '-' && i == 0))
            return std::nullopt;
    }
    if (!digit || points > 1)
        return std::nullopt;
    double inches = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), inches);
    if (read.ec != std::errc() || read.ptr != text.data() + text.size())
        return std::nullopt;
    // Five significant digits first, so that 0.29 (28.999...) reads as 29.
    char buf[64];
    // Large values lose digits here: 1234.567 inches becomes 123456.7, is written as 1.2346e+05
    // and reads back as 123460.
    const auto written = std::to_chars(buf, buf + sizeof buf, inches * 100, std::chars_format::general, 5);
    if (written.ec != std::errc())
        return std::nullopt;
    double rounded = 0;
    // The limit keeps the cast to int below within range.
    if (std::from_chars(buf, written.ptr, rounded).ec != std::errc() || std::fabs(rounded) > 1e9)
        return std::nullopt;
    // The fraction is dropped towards zero, so -0.299 gives -29.
    return static_cast<int>(std::trunc(rounded));
}

std::string hundredthsText(int value, int minWidth)
{
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, value * 0.01, std::chars_format::fixed, 2);
    std::string text(buf, written.ptr);
    // A value of 5 with width 6 gives two blanks and then 0.05; a longer text is never cut.
    if (static_cast<int>(text.size()) < minWidth)
        text.insert(0, static_cast<std::size_t>(minWidth) - text.size(), ' ');
    return text;
}

} // namespace tamrin
