/*
 * Turns readable hex text, or the contents of a range, into byte vectors that tests can compare
 * directly.
 */
#pragma once
// Test helper: hand-written byte vectors as hex text ("4F 52 56 11").
#include <cstdint>
#include <string_view>
#include <vector>

namespace tamrin::testing {

// Characters other than hex digits are skipped and digits pair up across them, so "4 F" gives 79.
// A last digit without a partner is dropped.
inline std::vector<std::uint8_t> hexBytes(std::string_view hex)
{
    std::vector<std::uint8_t> out;
    int high = -1;
    for (char c : hex) {
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else continue;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

template <class Range>
std::vector<std::uint8_t> toVector(const Range& r)
{
    return std::vector<std::uint8_t>(std::begin(r), std::end(r));
}

} // namespace tamrin::testing
