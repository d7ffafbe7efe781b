#pragma once
// Trimming blanks off OEM or ANSI text. A blank is the ASCII space alone:
// tabs and line ends are text here, and other trims say so in their names.
#include <cstddef>
#include <string>
#include <string_view>

namespace tamrin {

inline std::string_view trimLeadingBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

inline std::string_view trimTrailingBlanks(std::string_view text)
{
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

inline std::string_view trimBlanks(std::string_view text) { return trimTrailingBlanks(trimLeadingBlanks(text)); }

// The same, in place.
inline void eraseLeadingBlanks(std::string& text) { text.erase(0, text.size() - trimLeadingBlanks(text).size()); }
inline void eraseTrailingBlanks(std::string& text) { text.resize(trimTrailingBlanks(text).size()); }

// Blanks off the front, then off the back, only while the text is longer
// than length: a header's section number keeps its padding up to five places.
inline std::string_view trimBlanksDownTo(std::string_view text, std::size_t length)
{
    while (text.size() > length && text.front() == ' ') text.remove_prefix(1);
    while (text.size() > length && text.back() == ' ') text.remove_suffix(1);
    return text;
}

} // namespace tamrin
