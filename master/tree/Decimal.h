#pragma once
// Numbers in the text the element tree writes (labels, numbers, markers),
// independent of the locale.
#include <charconv>
#include <string>

namespace tamrin {

inline std::string decimalText(int v)
{
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

} // namespace tamrin
