#pragma once
// Word-processor output of the element tree: each paragraph and text run is
// handed to a callback with a style record (or none), a text (or none) and
// an end-of-paragraph flag. Elements get two callbacks, A (head) and B
// (body); most use A when it is given and B otherwise.
#include <functional>

namespace tamrin {

struct NumberingRecord;

// Style kinds the paragraph family sets in the record it hands over.
namespace wordkind {
inline constexpr int Part = 2;
inline constexpr int Para = 3;
inline constexpr int SubPara = 4;
inline constexpr int SpecNote = 5;
inline constexpr int Table = 12;
inline constexpr int TableEntry = 13;
} // namespace wordkind

using WordApiCallback = std::function<void(const NumberingRecord* style, const char* text, int endOfParagraph)>;

// Calls a when it is set, else b (when set).
inline void callWordApi(const WordApiCallback& a, const WordApiCallback& b, const NumberingRecord* style,
                        const char* text, int end)
{
    if (a)
        a(style, text, end);
    else if (b)
        b(style, text, end);
}

} // namespace tamrin
