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

// Up to three byte choices for the bytes in a row at a place: the start of
// a word, each of its first characters in any of the forms that compare equal.
struct ChoiceRun {
    ByteChoice at[3];
    int size = 0;
};

// A run made ready to be looked for, once for many texts: the positions i
// in [from, last] where text[i + k] is one of run.at[k] for each k, looked
// at sixteen at a time; each place of a block that fits is offered to
// accept in turn (a frequent pair of letters starts a word every few bytes,
// where looking again from the next byte costs more than the bytes it
// passes over).
class ChoiceRunScanner {
public:
    ChoiceRunScanner() = default;
    explicit ChoiceRunScanner(const ChoiceRun& run) : run_(run)
    {
        wide_ = run.size >= 1 && run.size <= 3;
        for (int k = 0; wide_ && k < run.size; ++k) {
            // Each place's bytes as one of two: a byte and its other form; or,
            // for two forms that differ in bit 5 alone (a small letter and its
            // capital), that bit set first and one form compared.
            const ByteChoice& c = run.at[k];
            char orBits = 0, first = c.bytes[0], second = c.bytes[0];
            if (c.count == 2 && (c.bytes[0] ^ c.bytes[1]) == 0x20) {
                orBits = 0x20;
                first = second = static_cast<char>(c.bytes[0] | 0x20);
            } else if (c.count == 2) {
                second = c.bytes[1];
            } else if (c.count != 1) {
                wide_ = false;
            }
            std::memset(orBits_[k], orBits, 16);
            std::memset(first_[k], first, 16);
            std::memset(second_[k], second, 16);
        }
    }

    // The first such position where accept(i) holds; past last when none.
    // last + run.size - 1 must lie in text.
    template <class Accept>
    std::size_t find(std::string_view text, std::size_t from, std::size_t last, Accept&& accept) const
    {
        if (from > last) return last + 1;
#if defined(__SSE2__)
        if (wide_ && last + 1 >= 16) {
            if (run_.size == 1) return findWide<1>(text, from, last, accept);
            if (run_.size == 2) return findWide<2>(text, from, last, accept);
            return findWide<3>(text, from, last, accept);
        }
#endif
        for (int k = 0; k < run_.size; ++k)
            if (run_.at[k].count == 0) return last + 1;
        for (std::size_t i = from; i <= last; ++i) {
            int k = 0;
            while (k < run_.size && run_.at[k].has(text[i + static_cast<std::size_t>(k)])) ++k;
            if (k == run_.size && accept(i)) return i;
        }
        return last + 1;
    }

private:
#if defined(__SSE2__)
    template <int Size, class Accept>
    std::size_t findWide(std::string_view text, std::size_t from, std::size_t last, Accept& accept) const
    {
        auto vector = [](const char* bytes) { return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes)); };
        const __m128i or0 = vector(orBits_[0]), first0 = vector(first_[0]), second0 = vector(second_[0]);
        const __m128i or1 = vector(orBits_[1]), first1 = vector(first_[1]), second1 = vector(second_[1]);
        const __m128i or2 = vector(orBits_[2]), first2 = vector(first_[2]), second2 = vector(second_[2]);
        // The places of the sixteen from p whose bytes fit, a bit each.
        auto mask = [&](const char* p) {
            auto fits = [p](int k, __m128i orBits, __m128i first, __m128i second) {
                const __m128i at = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)), orBits);
                return _mm_or_si128(_mm_cmpeq_epi8(at, first), _mm_cmpeq_epi8(at, second));
            };
            __m128i all = fits(0, or0, first0, second0);
            if constexpr (Size > 1) all = _mm_and_si128(all, fits(1, or1, first1, second1));
            if constexpr (Size > 2) all = _mm_and_si128(all, fits(2, or2, first2, second2));
            return static_cast<unsigned>(_mm_movemask_epi8(all));
        };
        auto offer = [&](std::size_t i, unsigned m) {
            for (; m != 0; m &= m - 1)
                if (const std::size_t p = i + static_cast<std::size_t>(std::countr_zero(m)); accept(p)) return p;
            return std::string_view::npos;
        };
        std::size_t i = from;
        for (; i + 16 <= last + 1; i += 16) // bytes i .. i + 15 + Size - 1 all lie in text
            if (const std::size_t p = offer(i, mask(text.data() + i)); p != std::string_view::npos) return p;
        if (i <= last) {
            // The places left, as the last sixteen places: those before i
            // were looked at already.
            const std::size_t block = last + 1 - 16;
            if (const std::size_t p = offer(block, mask(text.data() + block) & ~((1u << (i - block)) - 1));
                p != std::string_view::npos)
                return p;
        }
        return last + 1;
    }
#endif

    ChoiceRun run_;
    bool wide_ = false;
    alignas(16) char orBits_[3][16] = {};
    alignas(16) char first_[3][16] = {};
    alignas(16) char second_[3][16] = {};
};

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
