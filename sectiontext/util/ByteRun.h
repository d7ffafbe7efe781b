#pragma once
// Runs of the bytes a table marks, such as the bytes an export copies as they
// are. Where the marked bytes are one range less at most four others (letters,
// digits and most punctuation, less the few an export escapes), a run is found
// sixteen bytes a step; otherwise four bytes a step through the table.
#include <array>
#include <bit>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tamrin {

class ByteRun {
public:
    ByteRun() = default;
    explicit ByteRun(const std::array<bool, 256>& marked) : marked_(marked) { findShape(); }

    bool marks(unsigned char c) const { return marked_[c]; }

    // The first position from `from` on whose byte is not marked; text.size()
    // when there is none.
    [[gnu::always_inline]] std::size_t end(std::string_view text, std::size_t from) const
    {
        std::size_t i = from;
#if defined(__SSE2__)
        if (wide_ && text.size() >= 16) {
            for (; i + 16 <= text.size(); i += 16)
                if (const unsigned m = markedMask(text.data() + i); m != 0xFFFF)
                    return i + static_cast<std::size_t>(std::countr_one(m));
            if (i == text.size())
                return i;
            // The last sixteen bytes, less those already passed.
            const std::size_t at = text.size() - 16;
            const unsigned m = markedMask(text.data() + at) | ((1u << (i - at)) - 1);
            return m == 0xFFFF ? text.size() : at + static_cast<std::size_t>(std::countr_one(m));
        }
#endif
        auto markedAt = [&](std::size_t k) { return marked_[static_cast<unsigned char>(text[k])]; };
        while (i + 4 <= text.size() && markedAt(i) && markedAt(i + 1) && markedAt(i + 2) && markedAt(i + 3)) i += 4;
        while (i < text.size() && markedAt(i)) ++i;
        return i;
    }

private:
    // Marked bytes from low to low + span less the holes; the hole slots
    // not needed repeat a byte that is not marked.
    void findShape()
    {
        int low = 0;
        while (low < 256 && !marked_[static_cast<std::size_t>(low)]) ++low;
        if (low == 256) return;
        int high = 255;
        while (!marked_[static_cast<std::size_t>(high)]) --high;
        std::size_t count = 0;
        for (int c = low; c <= high; ++c) {
            if (marked_[static_cast<std::size_t>(c)]) continue;
            if (count == holes_.size()) return;
            holes_[count++] = static_cast<unsigned char>(c);
        }
        int filler = count > 0 ? holes_[0] : low > 0 ? low - 1 : high < 255 ? high + 1 : -1;
        if (filler < 0) return;
        for (std::size_t k = count; k < holes_.size(); ++k) holes_[k] = static_cast<unsigned char>(filler);
#if defined(__SSE2__)
        low_ = _mm_set1_epi8(static_cast<char>(low));
        span_ = _mm_set1_epi8(static_cast<char>(high - low));
        for (std::size_t k = 0; k < holes_.size(); ++k) holeBytes_[k] = _mm_set1_epi8(static_cast<char>(holes_[k]));
        wide_ = true;
#endif
    }

#if defined(__SSE2__)
    // Bit k set when byte k of the sixteen at p is marked.
    unsigned markedMask(const char* p) const
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // In the range when (byte - low), wrapping, is at most the span.
        const __m128i beyond = _mm_subs_epu8(_mm_sub_epi8(v, low_), span_);
        const __m128i inRange = _mm_cmpeq_epi8(beyond, _mm_setzero_si128());
        auto is = [&](std::size_t k) { return _mm_cmpeq_epi8(v, holeBytes_[k]); };
        const __m128i hole = _mm_or_si128(_mm_or_si128(is(0), is(1)), _mm_or_si128(is(2), is(3)));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(hole, inRange)));
    }
#endif

    std::array<bool, 256> marked_{};
    bool wide_ = false;
    std::array<unsigned char, 4> holes_{};
#if defined(__SSE2__)
    // low, span and the holes in every byte.
    __m128i low_{};
    __m128i span_{};
    __m128i holeBytes_[4]{};
#endif
};

} // namespace tamrin
