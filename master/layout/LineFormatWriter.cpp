#include "master/layout/LineFormatWriter.h"

#include "sectiontext/util/ByteScan.h"
#include "sectiontext/lineformat/LineRecognisers.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tamrin {

namespace {

constexpr unsigned char kSoftFiller = 0xB6;
constexpr unsigned char kUnderlineBit = 0x80;
constexpr char kEol[] = "\r\n";

bool plainClass(unsigned char attr) { return (attr & 0x60) != 0; }

} // namespace

CellSummary summariseCells(const AttrCell* cells, int count, char* chars, SummaryPath path)
{
    static_assert(sizeof(AttrCell) == 2);
    // Little-endian words: even bytes are characters, odd bytes attributes.
    constexpr std::uint64_t kCharHigh = 0x0080008000800080ull;
    constexpr std::uint64_t kAttrHigh = 0x8000800080008000ull;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    CellSummary r;
    int i = 0;
#if defined(__SSE2__)
    if (path == SummaryPath::Vector && count >= 16) {
        // Sixteen cells a step, characters and attributes each packed into
        // one register. The last step ends at the last cell, overlapping the
        // one before: a summary and a copy read the same either way.
        const __m128i low = _mm_set1_epi16(0x00FF);
        const __m128i low7 = _mm_set1_epi8(0x7F);
        const __m128i emphasis = _mm_set1_epi8(0x20);
        const __m128i emphasis2 = _mm_set1_epi8(0x40);
        __m128i attrs = _mm_setzero_si128(), marked = _mm_setzero_si128(), nul = _mm_setzero_si128();
        const auto step = [&](int at) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + at));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + at + 8));
            const __m128i ch = _mm_packus_epi16(_mm_and_si128(a, low), _mm_and_si128(b, low));
            const __m128i at16 = _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(chars + at), ch);
            attrs = _mm_or_si128(attrs, at16);
            const __m128i v = _mm_and_si128(at16, low7);
            marked = _mm_or_si128(marked, _mm_or_si128(_mm_cmpeq_epi8(v, emphasis), _mm_cmpeq_epi8(v, emphasis2)));
            nul = _mm_or_si128(nul, _mm_cmpeq_epi8(ch, _mm_setzero_si128()));
        };
        for (; i + 16 <= count; i += 16) step(i);
        if (i < count) step(count - 16);
        i = count;
        // The sixteen attribute bytes folded into one.
        attrs = _mm_or_si128(attrs, _mm_srli_si128(attrs, 8));
        attrs = _mm_or_si128(attrs, _mm_srli_si128(attrs, 4));
        attrs = _mm_or_si128(attrs, _mm_srli_si128(attrs, 2));
        attrs = _mm_or_si128(attrs, _mm_srli_si128(attrs, 1));
        r.attrs = static_cast<unsigned>(_mm_cvtsi128_si32(attrs)) & 0xFFu;
        r.marked = _mm_movemask_epi8(marked) != 0;
        r.nul = _mm_movemask_epi8(nul) != 0;
    }
#endif
    if (std::endian::native == std::endian::little && path != SummaryPath::Scalar && i + 4 <= count) {
        std::uint64_t attrs = 0, marked = 0, nul = 0;
        const char* bytes = reinterpret_cast<const char*>(cells);
        for (; i + 4 <= count; i += 4) {
            const std::uint64_t w = loadWord(bytes + 2 * i);
            attrs |= w;
            const std::uint64_t v = w & kLow7;
            marked |= bytesEqual(v, 0x20) | bytesEqual(v, 0x40);
            nul |= bytesEqual(w, 0);
            // The even bytes (the characters) packed into four.
            std::uint64_t x = w & 0x00FF00FF00FF00FFull;
            x = (x | (x >> 8)) & 0x0000FFFF0000FFFFull;
            x = (x | (x >> 16)) & 0xFFFFFFFFull;
            const auto four = static_cast<std::uint32_t>(x);
            std::memcpy(chars + i, &four, 4);
        }
        attrs >>= 8;
        for (int k = 0; k < 4; ++k) r.attrs |= static_cast<unsigned>(attrs >> (16 * k)) & 0xFF;
        r.marked = r.marked || (marked & kAttrHigh) != 0;
        r.nul = r.nul || (nul & kCharHigh) != 0;
    }
    for (; i < count; ++i) {
        const unsigned a = cells[i].attr;
        const unsigned v = a & ~kUnderlineBit;
        r.attrs |= a;
        r.marked = r.marked || v == 0x20 || v == 0x40;
        r.nul = r.nul || cells[i].ch == '\0';
        chars[i] = cells[i].ch;
    }
    return r;
}

namespace {

LineLevel levelOfBlanks(std::size_t blanks)
{
    if (blanks < 21) return {};
    const int level = std::min(static_cast<int>((blanks - 16) / 5), 9);
    return {level, level * 5 + 16};
}

// The blanks that begin the n characters at chars: sixteen looked at a step
// where the processor allows, else eight.
std::size_t leadingBlanks(const char* chars, std::size_t n)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i blank = _mm_set1_epi8(' ');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
        const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, blank))) & 0xFFFFu;
        if (other != 0) return i + static_cast<std::size_t>(std::countr_zero(other));
    }
#endif
    while (i + 8 <= n && loadWord(chars + i) == 0x2020202020202020ull) i += 8;
    while (i < n && chars[i] == ' ') ++i;
    return i;
}

} // namespace

LineLevel lineLevelOf(std::string_view text)
{
    std::size_t blanks = 0;
    while (blanks < text.size() && text[blanks] == ' ') ++blanks;
    return levelOfBlanks(blanks);
}

void LineFormatWriter::resetLineFormatWriter()
{
    pending_ = false;
    pendingText_.clear();
}

int LineFormatWriter::lineFormatCallback(int code, const AttrCell* cells, int start, int count, int flag)
{
    if (code >= 'n') return code == query::LineFormat ? 1 : 0;
    if (!out_ || !cells || count <= 0) {
        if (out_ && count == 0) {
            // An empty line: a level-0 record without text.
            static constexpr char kEmptyRecord[] = {'\0', '\r', '\n'};
            if (pending_)
                writeLine(0, flag, false, -1);
            else
                out_->append(kEmptyRecord, sizeof kEmptyRecord);
        }
        return 1;
    }
    const AttrCell* line = cells + start;
    // One pass copies the characters and notes underlines, emphasis and NUL
    // cells; only a line with emphasis or a NUL (the format line carries one
    // as its end, where the text stops) needs the exact second pass.
    record_.reserve(static_cast<std::size_t>(count));
    char* chars = record_.chars();
    const CellSummary summary = summariseCells(line, count, chars);
    unsigned seen = summary.attrs;
    int n = count;
    int lastMarked = -1;
    if (summary.nul || summary.marked) {
        n = 0;
        seen = 0;
        for (; n < count && line[n].ch != '\0'; ++n) {
            seen |= line[n].attr;
            const unsigned v = line[n].attr & ~kUnderlineBit;
            if (v == 0x20 || v == 0x40) lastMarked = n;
        }
    }
    const bool underlined = (seen & kUnderlineBit) != 0;
    // Most lines are plain text: their record is made from the copied
    // characters; an underlined one (a paragraph's title) adds its underline
    // record, made from the cells' underline bits.
    if (lastMarked < 0 && !pending_) {
        const std::size_t written = writePlainRecord(static_cast<std::size_t>(n));
        if (underlined && written > 0) writeUnderlineRecord(line, static_cast<std::size_t>(n));
        return 1;
    }
    char* attrs = record_.attrs();
    for (int i = 0; i < n; ++i) attrs[i] = static_cast<char>(line[i].attr);
    writeLine(static_cast<std::size_t>(n), flag, underlined, lastMarked);
    return 1;
}

std::size_t LineFormatWriter::writePlainRecord(std::size_t n)
{
    char* chars = record_.chars();
    while (n > 0 && static_cast<unsigned char>(chars[n - 1]) == kSoftFiller) --n;
    const std::size_t blanks = leadingBlanks(chars, n);
    LineLevel lv = levelOfBlanks(blanks);
    if (blanks < n && chars[blanks] == '$' && isBlockMarker(std::string_view(chars + blanks, n - blanks)))
        lv = LineLevel{0, static_cast<int>(blanks)};
    // The level byte goes just before the text kept (on a blank it leaves
    // out, or on the byte kept free before the characters) and CR LF after
    // it, so the record is appended whole.
    const auto skip = static_cast<std::size_t>(lv.skip);
    char* record = chars + skip - 1;
    *record = static_cast<char>(lv.level);
    chars[n] = '\r';
    chars[n + 1] = '\n';
    out_->append(record, n - skip + 3);
    return n - skip;
}

UnderlineSpan underlineSpan(const AttrCell* cells, std::size_t n, SummaryPath path)
{
    UnderlineSpan span{n, 0};
    std::size_t i = 0;
#if defined(__SSE2__)
    if (path == SummaryPath::Vector) {
        // The attribute bytes of sixteen cells packed into one register: their
        // top bits are the underline bits.
        for (; i + 16 <= n; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + i + 8));
            const auto bits = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8))));
            if (bits == 0) continue;
            if (span.first == n) span.first = i + static_cast<std::size_t>(std::countr_zero(bits));
            span.end = i + 32 - static_cast<std::size_t>(std::countl_zero(bits));
        }
    }
#endif
    for (; i < n; ++i) {
        if (!(cells[i].attr & kUnderlineBit)) continue;
        if (span.first == n) span.first = i;
        span.end = i + 1;
    }
    return span;
}

void underlineMarks(const AttrCell* cells, std::size_t n, char* marks, SummaryPath path)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    if (path == SummaryPath::Vector) {
        const __m128i underscore = _mm_set1_epi8('_');
        const __m128i blank = _mm_set1_epi8(' ');
        for (; i + 16 <= n; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + i + 8));
            // Attribute bytes as signed: an underlined one is negative.
            const __m128i attrs = _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8));
            const __m128i under = _mm_cmplt_epi8(attrs, _mm_setzero_si128());
            _mm_storeu_si128(reinterpret_cast<__m128i*>(marks + i),
                             _mm_or_si128(_mm_and_si128(under, underscore), _mm_andnot_si128(under, blank)));
        }
    }
#endif
    for (; i < n; ++i) marks[i] = (cells[i].attr & kUnderlineBit) ? '_' : ' ';
}

void LineFormatWriter::writeUnderlineRecord(const AttrCell* line, std::size_t n)
{
    // As writeLine's: '_' under each underlined cell up to the last one, its
    // level taken from the blanks before the first.
    const UnderlineSpan span = underlineSpan(line, n);
    if (span.end == 0) return;
    const LineLevel level = levelOfBlanks(span.first);
    const auto skip = static_cast<std::size_t>(level.skip);
    std::string& out = *out_;
    const std::size_t at = out.size();
    out.resize(at + span.end - skip + 3);
    char* record = out.data() + at;
    record[0] = static_cast<char>(0x40 + level.level);
    underlineMarks(line + skip, span.end - skip, record + 1);
    record[span.end - skip + 1] = '\r';
    record[span.end - skip + 2] = '\n';
}

void LineFormatWriter::RecordBuffer::grow(std::size_t n)
{
    width_ = std::max(n, 2 * width_);
    bytes_.assign(2 * width_ + 3, '\0');
}

OutputCallback LineFormatWriter::callback()
{
    return [this](int code, const AttrCell* cells, int start, int count, int flag) {
        return lineFormatCallback(code, cells, start, count, flag);
    };
}

void LineFormatWriter::writeLineFormatRecord(std::string chars, std::string attrs, int lineFlag)
{
    if (!out_) return;
    attrs.resize(chars.size(), '\0');
    bool underlined = false;
    int lastMarked = -1;
    for (std::size_t i = 0; i < attrs.size(); ++i) {
        const auto v = static_cast<unsigned char>(attrs[i]);
        if (v & kUnderlineBit) underlined = true;
        const unsigned m = v & ~kUnderlineBit;
        if (m == 0x20 || m == 0x40) lastMarked = static_cast<int>(i);
    }
    record_.reserve(chars.size());
    std::copy(chars.begin(), chars.end(), record_.chars());
    std::copy(attrs.begin(), attrs.end(), record_.attrs());
    writeLine(chars.size(), lineFlag, underlined, lastMarked);
}

void LineFormatWriter::writeLine(std::size_t n, int lineFlag, bool underlined, int lastMarked)
{
    if (!out_) return;
    // Underlined cells move to an underline record of '_' (up to the last
    // one) and lose the bit; trailing soft fillers never reach the output.
    underline_.clear();
    if (underlined) {
        char* a = record_.attrs();
        std::size_t end = n;
        while (end > 0 && !(static_cast<unsigned char>(a[end - 1]) & kUnderlineBit)) --end;
        underline_.assign(end, ' ');
        for (std::size_t i = 0; i < end; ++i) {
            const auto v = static_cast<unsigned char>(a[i]);
            if (!(v & kUnderlineBit)) continue;
            underline_[i] = '_';
            a[i] = static_cast<char>(v & ~kUnderlineBit);
        }
    }
    const char* c = record_.chars();
    while (n > 0 && static_cast<unsigned char>(c[n - 1]) == kSoftFiller) --n;
    const std::string_view chars(c, n);
    if (lastMarked >= 0 && static_cast<std::size_t>(lastMarked) < n)
        writeRuns(chars, std::string_view(record_.attrs(), n), lineFlag);
    else
        writePlain(chars, underline_);
}

void LineFormatWriter::writePlain(std::string_view chars, std::string_view underline)
{
    std::string& out = *out_;
    if (pending_) {
        out += '{';
        out += kEol;
        resetLineFormatWriter();
    }
    LineLevel lv = lineLevelOf(chars);
    // A list or form marker is written as a plain line from its '$', where
    // every reader takes it for a directive and never shows it.
    const std::size_t first = chars.find_first_not_of(' ');
    if (first != std::string::npos && chars[first] == '$' && isBlockMarker(chars.substr(first)))
        lv = LineLevel{0, static_cast<int>(first)};
    out.push_back(static_cast<char>(lv.level));
    out.append(chars.substr(static_cast<std::size_t>(lv.skip)));
    out += kEol;
    if (!underline.empty() && chars.size() > static_cast<std::size_t>(lv.skip)) {
        const LineLevel ul = lineLevelOf(underline);
        out.push_back(static_cast<char>(0x40 + ul.level));
        out.append(underline.substr(static_cast<std::size_t>(ul.skip)));
        out += kEol;
    }
}

void LineFormatWriter::writeRuns(std::string_view chars, std::string_view attrs, int lineFlag)
{
    std::string& out = *out_;
    bool afterPlain = false;
    std::size_t i = 0;
    while (i < chars.size()) {
        std::size_t j = i + 1;
        while (j < chars.size() && attrs[j] == attrs[i]) ++j;
        const std::string_view run(chars.data() + i, j - i);
        if (plainClass(static_cast<unsigned char>(attrs[i]))) {
            if (pending_) {
                out += kEol;
                out += pendingText_;
                resetLineFormatWriter();
            } else {
                out += '}';
            }
            out += run;
            afterPlain = true;
        } else if (pending_) {
            pendingText_.assign(run);
        } else {
            if (afterPlain) {
                out += '{';
                afterPlain = false;
            }
            out += run;
        }
        i = j;
    }
    if (afterPlain && lineFlag) {
        out += '{';
        out += kEol;
    } else if (afterPlain) {
        pending_ = true;
    } else {
        out += kEol;
    }
}

} // namespace tamrin
