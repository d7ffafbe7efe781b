#pragma once
// Case folding of the master parser: element names, attribute names and
// change-mark tags are ASCII; bytes above 0x7F are left as they are.
#include "platform/AsciiNoCase.h"

#include <string>
#include <string_view>

namespace tamrin {

constexpr char asciiUpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char asciiLowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string asciiUpper(std::string_view s)
{
    std::string r(s);
    for (char& c : r) c = asciiUpperChar(c);
    return r;
}

inline std::string asciiLower(std::string_view s)
{
    std::string r(s);
    for (char& c : r) c = asciiLowerChar(c);
    return r;
}

} // namespace tamrin
