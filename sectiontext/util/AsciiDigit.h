#pragma once
// The digits 0-9 alone: section numbers, designations and counts are
// written in ASCII digits whatever the code page, and no locale decides.
#include <string_view>

namespace tamrin {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// True for an empty text too: callers check the length they need first.
constexpr bool allDigits(std::string_view text)
{
    for (const char c : text)
        if (!isDigit(c))
            return false;
    return true;
}

} // namespace tamrin
