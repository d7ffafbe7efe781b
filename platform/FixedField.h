#pragma once
// Fixed-size text fields of stored records keep their sizes on disk. Every copy
// into such a field goes through these helpers so nothing can overrun it.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace tamrin {

// Copies at most N-1 bytes of text into field and NUL-fills the rest, so the
// field always holds a terminated string. Returns the number of bytes copied.
template <std::size_t N>
std::size_t copyToField(char (&field)[N], std::string_view text)
{
    static_assert(N > 0);
    const std::size_t n = std::min(text.size(), N - 1);
    if (n) // an empty view may carry no pointer at all
        std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, N - n);
    return n;
}

template <std::size_t N>
std::size_t copyToField(std::array<char, N>& field, std::string_view text)
{
    static_assert(N > 0);
    const std::size_t n = std::min(text.size(), N - 1);
    if (n)
        std::memcpy(field.data(), text.data(), n);
    std::memset(field.data() + n, 0, N - n);
    return n;
}

// Copies up to N bytes with no terminator required (fields that may be full);
// the rest is NUL-filled.
template <std::size_t N>
std::size_t copyToFullField(char (&field)[N], std::string_view text)
{
    const std::size_t n = std::min(text.size(), N);
    if (n) // an empty view may carry no pointer at all
        std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, N - n);
    return n;
}

template <std::size_t N>
std::size_t copyToFullField(std::array<char, N>& field, std::string_view text)
{
    const std::size_t n = std::min(text.size(), N);
    if (n)
        std::memcpy(field.data(), text.data(), n);
    std::memset(field.data() + n, 0, N - n);
    return n;
}

// Reads a field that may or may not hold a terminator: stops at the first NUL
// or at the field's end.
template <std::size_t N>
std::string_view fieldText(const char (&field)[N])
{
    const void* nul = std::memchr(field, 0, N);
    return {field, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : N};
}

template <std::size_t N>
std::string_view fieldText(const std::array<char, N>& field)
{
    const void* nul = std::memchr(field.data(), 0, N);
    return {field.data(), nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field.data()) : N};
}

} // namespace tamrin
