#pragma once
// Comparing texts with ASCII letters taken without case. The words compared
// (tags, element, profile and organisation names, "Sect", "{\rtf") are ASCII:
// folding the ASCII letters alone compares them exactly as the full OEM or
// ANSI folding would, since no accented letter folds to one of them.
#include <array>
#include <cstddef>
#include <string_view>

namespace tamrin {

// 'a'..'z' as capitals, every other byte as it is; a table, as the finders
// of standards fold each byte of the text they pass over.
inline constexpr std::array<char, 256> kAsciiUpper = [] {
    std::array<char, 256> t{};
    for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return t;
}();

constexpr char asciiUpperByte(char c) { return kAsciiUpper[static_cast<unsigned char>(c)]; }

// False when pos is past the end or the text is too short; an empty word
// starts every text up to its end.
constexpr bool startsWithNoCase(std::string_view text, std::size_t pos, std::string_view word)
{
    if (pos > text.size() || text.size() - pos < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (asciiUpperByte(text[pos + i]) != asciiUpperByte(word[i])) return false;
    return true;
}

constexpr bool startsWithNoCase(std::string_view text, std::string_view word)
{
    return startsWithNoCase(text, 0, word);
}

constexpr bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && startsWithNoCase(a, b);
}

} // namespace tamrin
