#pragma once
// Looking at eight bytes of text at once: the scanners of the tag reader and
// the lookups of the master parser pass over long runs of ordinary letters,
// where a byte-at-a-time loop spends most of a conversion.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tamrin {

inline std::uint64_t loadWord(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// The high bit of every byte of w that lies in [lo, hi]; lo and hi are
// below 0x80, and bytes from 0x80 up never match.
inline std::uint64_t bytesInRange(std::uint64_t w, unsigned char lo, unsigned char hi)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    const std::uint64_t low7 = w & ~kHigh;
    // Adding to the low 7 bits never carries into the next byte: the high
    // bit says "at least lo" and "beyond hi".
    const std::uint64_t fromLo = low7 + kOnes * (0x80u - lo);
    const std::uint64_t pastHi = low7 + kOnes * (0x7Fu - hi);
    return fromLo & ~pastHi & ~w & kHigh;
}

// The 8 bytes of a word with 'a'..'z' turned into capitals; other bytes
// (accented letters above 0x7F too) stay as they are.
inline std::uint64_t asciiUpperWord(std::uint64_t w)
{
    return w ^ (bytesInRange(w, 'a', 'z') >> 2);
}

// The high bit of every byte of w that equals c.
inline std::uint64_t bytesEqual(std::uint64_t w, unsigned char c)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    const std::uint64_t x = w ^ (kOnes * c);
    // A byte is zero when neither its high bit nor its low 7 bits plus 0x7F reach 0x80.
    return ~(((x & ~kHigh) + ~kHigh) | x) & kHigh;
}

// The first position in [from, stop) whose byte is one of a, b and c; stop when none.
inline std::size_t findAnyOf(std::string_view text, std::size_t from, std::size_t stop, char a, char b, char c)
{
    std::size_t i = from;
#if defined(__SSE2__)
    // Sixteen bytes a step: a text run is scanned once per token read.
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b), vc = _mm_set1_epi8(c);
    for (; i + 16 <= stop; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)), _mm_cmpeq_epi8(v, vc));
        if (const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(hit)); m != 0)
            return i + static_cast<std::size_t>(std::countr_zero(m));
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= stop; i += 8) {
            const std::uint64_t w = loadWord(text.data() + i);
            const std::uint64_t m = bytesEqual(w, static_cast<unsigned char>(a)) |
                                    bytesEqual(w, static_cast<unsigned char>(b)) |
                                    bytesEqual(w, static_cast<unsigned char>(c));
            if (m != 0) return i + static_cast<std::size_t>(std::countr_zero(m)) / 8;
        }
    }
    for (; i < stop; ++i)
        if (text[i] == a || text[i] == b || text[i] == c) return i;
    return stop;
}

#if defined(__SSE2__)
// 0xFF in each of the 16 bytes at p that lies in [lo, hi]: (byte - lo),
// wrapping, is at most hi - lo.
inline __m128i bytesInRange16(const char* p, unsigned char lo, unsigned char hi)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i beyond = _mm_subs_epu8(_mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(lo))),
                                         _mm_set1_epi8(static_cast<char>(hi - lo)));
    return _mm_cmpeq_epi8(beyond, _mm_setzero_si128());
}
#endif

// The first position in [from, stop) whose byte lies in [lo, hi]; stop when none.
inline std::size_t findByteInRange(std::string_view text, std::size_t from, std::size_t stop, unsigned char lo,
                                   unsigned char hi)
{
    std::size_t i = from;
#if defined(__SSE2__)
    for (; i + 16 <= stop; i += 16)
        if (const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(bytesInRange16(text.data() + i, lo, hi))); m != 0)
            return i + static_cast<std::size_t>(std::countr_zero(m));
#endif
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= stop; i += 8) {
            const std::uint64_t m = bytesInRange(loadWord(text.data() + i), lo, hi);
            if (m != 0) return i + static_cast<std::size_t>(std::countr_zero(m)) / 8;
        }
    }
    for (; i < stop; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= lo && c <= hi) return i;
    }
    return stop;
}

// The first position i in [from, stop) where text[i] and text[i + 1] both
// lie in [lo, hi] (text[i + 1] may lie at or past stop, but in text); stop
// when none. Most capitals in running text begin an ordinary word, where a
// scan that stops at each one costs more than the bytes it passes over.
inline std::size_t findPairInRange(std::string_view text, std::size_t from, std::size_t stop, unsigned char lo,
                                   unsigned char hi)
{
    std::size_t i = from;
#if defined(__SSE2__)
    // Bytes i .. i + 16 lie in text; hits at or past stop are masked off.
    for (; i < stop && i + 17 <= text.size(); i += 16) {
        const char* p = text.data() + i;
        unsigned m = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(bytesInRange16(p, lo, hi), bytesInRange16(p + 1, lo, hi))));
        if (stop - i < 16) m &= (1u << (stop - i)) - 1;
        if (m != 0) return i + static_cast<std::size_t>(std::countr_zero(m));
    }
#endif
    auto in = [lo, hi](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c >= lo && c <= hi;
    };
    for (; i < stop; ++i)
        if (in(text[i]) && i + 1 < text.size() && in(text[i + 1])) return i;
    return stop;
}

// Up to four byte values, any of which a scan takes as a match.
struct ByteChoice {
    char bytes[4] = {};
    int count = 0;
    bool add(char c)
    {
        for (int k = 0; k < count; ++k)
            if (bytes[k] == c) return true;
        if (count == 4) return false;
        bytes[count++] = c;
        return true;
    }
    bool has(char c) const
    {
        for (int k = 0; k < count; ++k)
            if (bytes[k] == c) return true;
        return false;
    }
};

// The first position i in [from, last] where text[i] is one of first and
// text[i + 1] one of second; past last when none (or when a choice is
// empty). last + 1 must lie in text.
// A frequent letter starts a word every few bytes, where a memchr per
// letter costs more than the bytes it passes over.
inline std::size_t findPairOf(std::string_view text, std::size_t from, std::size_t last, const ByteChoice& first,
                              const ByteChoice& second)
{
    if (first.count == 0 || second.count == 0) return last + 1;
    std::size_t i = from;
#if defined(__SSE2__)
    auto anyOf = [](__m128i v, const ByteChoice& choice) {
        __m128i m = _mm_cmpeq_epi8(v, _mm_set1_epi8(choice.bytes[0]));
        for (int k = 1; k < choice.count; ++k) m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8(choice.bytes[k])));
        return m;
    };
    for (; i + 16 <= last + 1; i += 16) { // bytes i .. i + 16 all lie in text
        const char* p = text.data() + i;
        const __m128i at = anyOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), first);
        const __m128i next = anyOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1)), second);
        if (const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(at, next))); m != 0)
            return i + static_cast<std::size_t>(std::countr_zero(m));
    }
#endif
    for (; i <= last; ++i)
        if (first.has(text[i]) && second.has(text[i + 1])) return i;
    return last + 1;
}

// Every byte `from` of text turned into `to`, sixteen bytes a step (a table
// line's blanks become hard spaces this way, about eighty of them a line).
inline void replaceByte(char* text, std::size_t size, char from, char to)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i vf = _mm_set1_epi8(from), vt = _mm_set1_epi8(to);
    for (; i + 16 <= size; i += 16) {
        auto* p = reinterpret_cast<__m128i*>(text + i);
        const __m128i v = _mm_loadu_si128(p);
        const __m128i hit = _mm_cmpeq_epi8(v, vf);
        _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(hit, vt), _mm_andnot_si128(hit, v)));
    }
#endif
    for (; i < size; ++i)
        if (text[i] == from) text[i] = to;
}

} // namespace tamrin
