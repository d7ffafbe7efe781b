#include "sectiontext/lineformat/AttrCell.h"

#include "sectiontext/util/ByteScan.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tamrin {

AttrCell* fillCells(AttrCell* cells, char ch, std::uint8_t attr, int count)
{
    if (count <= 0) return cells;
    std::fill_n(cells, count, AttrCell{ch, attr});
    return cells + count;
}

void replaceCellChar(AttrCell* cells, char oldCh, char newCh, int count)
{
    for (int i = 0; i < count; ++i)
        if (cells[i].ch == oldCh) cells[i].ch = newCh;
}

void copyCells(AttrCell* dst, const AttrCell* src, int count)
{
    if (count > 0) std::copy_n(src, count, dst);
}

AttrCell* setCellsFromText(AttrCell* cells, const char* text, std::uint8_t attr, int count)
{
    if (count <= 0) return cells;
    int i = 0;
#if defined(__SSE2__)
    if (count >= 16) {
        // Sixteen characters a step, interleaved with the attribute byte. The
        // last step ends at the last character, overlapping the one before:
        // it writes the same cells again.
        const __m128i attrs = _mm_set1_epi8(static_cast<char>(attr));
        const auto step = [&](int at) {
            const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + at), _mm_unpacklo_epi8(t, attrs));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + at + 8), _mm_unpackhi_epi8(t, attrs));
        };
        for (; i + 16 <= count; i += 16) step(i);
        if (i < count) step(count - 16);
        return cells + count;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        // Four characters a word, spread to the even bytes, the attribute in the odd ones.
        const std::uint64_t attrs = 0x0100010001000100ull * attr;
        char* bytes = reinterpret_cast<char*>(cells);
        for (; i + 4 <= count; i += 4) {
            std::uint32_t four;
            std::memcpy(&four, text + i, 4);
            std::uint64_t x = four;
            x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
            x = (x | (x << 8)) & 0x00FF00FF00FF00FFull;
            x |= attrs;
            std::memcpy(bytes + 2 * i, &x, 8);
        }
    }
    for (; i < count; ++i) cells[i] = AttrCell{text[i], attr};
    return cells + count;
}

char* copyCellChars(char* chars, const AttrCell* cells, int count)
{
    int i = 0;
#if defined(__SSE2__)
    // Sixteen cells a step: the low bytes of the 16-bit lanes are the characters.
    const __m128i low = _mm_set1_epi16(0x00FF);
    for (; i + 16 <= count; i += 16) {
        const __m128i a = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + i)), low);
        const __m128i b = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + i + 8)), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(chars), _mm_packus_epi16(a, b));
        chars += 16;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        // Four cells a word: the even bytes (the characters) are packed into four.
        const char* bytes = reinterpret_cast<const char*>(cells);
        for (; i + 4 <= count; i += 4) {
            std::uint64_t x = loadWord(bytes + 2 * i) & 0x00FF00FF00FF00FFull;
            x = (x | (x >> 8)) & 0x0000FFFF0000FFFFull;
            x = (x | (x >> 16)) & 0xFFFFFFFFull;
            const auto four = static_cast<std::uint32_t>(x);
            std::memcpy(chars, &four, 4);
            chars += 4;
        }
    }
    for (; i < count; ++i) *chars++ = cells[i].ch;
    return chars;
}

void cellsToText(char* text, const AttrCell* cells, int count)
{
    *copyCellChars(text, cells, count) = '\0';
}

void cellsToTextAndAttrs(char* text, char* attrs, const AttrCell* cells, int count)
{
    cellsToText(text, cells, count);
    const int n = std::max(count, 0);
    for (int i = 0; i < n; ++i) attrs[i] = static_cast<char>(cells[i].attr);
    attrs[n] = '\0';
}

} // namespace tamrin
