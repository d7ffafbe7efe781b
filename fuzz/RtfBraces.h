#pragma once
// What the targets that write RTF check of it: every group opened is closed,
// and none is closed before it opened (an escaped brace is text).
#include <string_view>

namespace tamrin::fuzzing {

inline bool bracesBalanced(std::string_view text)
{
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '{')
            ++depth;
        else if (text[i] == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

} // namespace tamrin::fuzzing
