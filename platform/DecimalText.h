#pragma once
// A whole number as decimal text, independent of the locale.
#include <charconv>
#include <string>

namespace tamrin {

inline std::string decimalText(long long value)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

} // namespace tamrin
