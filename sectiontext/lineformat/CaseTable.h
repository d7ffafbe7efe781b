#pragma once
// A pair of 256-byte case tables built at compile time from the letter pairs
// of one code page.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tamrin {

struct CaseTable {
    std::array<std::uint8_t, 256> upper{};
    std::array<std::uint8_t, 256> lower{};

    // Identity, with the ASCII letters paired.
    static constexpr CaseTable ascii()
    {
        CaseTable t;
        for (int i = 0; i < 256; ++i) t.upper[i] = t.lower[i] = static_cast<std::uint8_t>(i);
        for (int c = 'a'; c <= 'z'; ++c) t.pair(c, c - 'a' + 'A');
        return t;
    }

    constexpr void pair(int small, int capital)
    {
        upper[small] = static_cast<std::uint8_t>(capital);
        lower[capital] = static_cast<std::uint8_t>(small);
    }

    static char apply(const std::array<std::uint8_t, 256>& table, char c)
    {
        return static_cast<char>(table[static_cast<std::uint8_t>(c)]);
    }

    static void applyInPlace(const std::array<std::uint8_t, 256>& table, std::string& text)
    {
        for (char& c : text) c = apply(table, c);
    }
};

} // namespace tamrin
