/*
 * Turns laid-out lines, given as character and attribute cells or as two strings, into byte
 * records appended to a borrowed output string. A plain line becomes a level byte standing for its
 * leading blanks, the remaining text and CR LF, with a second record for underlines. A line with
 * marked cells goes out as runs, with '}' before a marked passage and '{' after it. A passage may
 * run on into the next line, so pending state carries over between calls and lines must arrive in
 * document order.
 */
#include "master/LineFormatWriter.h"

#include "sectiontext/LineRecognisers.h"

#include <algorithm>

namespace tamrin {

namespace {

constexpr unsigned char kSoftFiller = 0xB6;
constexpr unsigned char kUnderlineBit = 0x80;
constexpr char kEol[] = "\r\n";

// True for cells with the 0x20 or 0x40 bit, the ones writeRuns puts between '}' and '{'.
bool plainClass(unsigned char attr) { return (attr & 0x60) != 0; }

} // namespace

namespace {

LineLevel levelOfBlanks(std::size_t blanks)
{
    if (blanks < 21) return {};
    // Each level stands for five blanks from 21 on, capped at 9. With 27 blanks the level is 2 and
    // 26 are skipped, so one blank stays in the text; 70 blanks give level 9, skip 61 and keep
    // nine.
    const int level = std::min(static_cast<int>((blanks - 16) / 5), 9);
    return {level, level * 5 + 16};
}

} // namespace

LineLevel lineLevelOf(std::string_view text)
{
    std::size_t blanks = 0;
    while (blanks < text.size() && text[blanks] == ' ') ++blanks;
    return levelOfBlanks(blanks);
}

void LineFormatWriter::resetPending()
{
    pending_ = false;
    pendingText_.clear();
}

int LineFormatWriter::lineFormatCallback(int code, const AttrCell* cells, int start, int count, int flag)
{
    // Codes from 'n' up are questions, answered even when no output is set; lower codes carry a
    // line.
    if (code >= 'n') return code == query::LineFormat ? 1 : 0;
    if (!out_ || !cells || count <= 0) {
        if (out_ && count == 0) writeLine(0, flag, false, -1);
        return 1;
    }
    const AttrCell* line = cells + start;
    // One pass over the cells: a NUL cell ends the text (the format line
    // carries one as its end); underlines and emphasis are noted on the way.
    unsigned seen = 0;
    int lastMarked = -1;
    int n = 0;
    for (; n < count; ++n) {
        const AttrCell cell = line[n];
        if (cell.ch == '\0') break;
        seen |= cell.attr;
        const unsigned v = cell.attr & ~kUnderlineBit;
        if (v == 0x20 || v == 0x40) lastMarked = n;
    }
    const bool underlined = (seen & kUnderlineBit) != 0;
    // Most lines are plain text: they go straight from the cells to the output.
    if (!underlined && lastMarked < 0 && !pending_) {
        writePlainCells(line, n);
        return 1;
    }
    // The buffers grow together and may be longer than this line, so the length n is passed along
    // with them.
    if (chars_.size() < static_cast<std::size_t>(n)) {
        chars_.resize(static_cast<std::size_t>(n));
        attrs_.resize(static_cast<std::size_t>(n));
    }
    for (int i = 0; i < n; ++i) {
        chars_[static_cast<std::size_t>(i)] = line[i].ch;
        attrs_[static_cast<std::size_t>(i)] = static_cast<char>(line[i].attr);
    }
    writeLine(static_cast<std::size_t>(n), flag, underlined, lastMarked);
    return 1;
}

void LineFormatWriter::writePlainCells(const AttrCell* cells, int n)
{
    while (n > 0 && static_cast<unsigned char>(cells[n - 1].ch) == kSoftFiller) --n;
    int blanks = 0;
    while (blanks < n && cells[blanks].ch == ' ') ++blanks;
    LineLevel lv = levelOfBlanks(static_cast<std::size_t>(blanks));
    if (blanks < n && cells[blanks].ch == '$') {
        std::string text;
        for (int k = blanks; k < n; ++k) text.push_back(cells[k].ch);
        // The level is 0 and all leading blanks are dropped, which puts '$' right after the level
        // byte.
        if (isBlockMarker(text)) lv = LineLevel{0, blanks};
    }
    std::string& out = *out_;
    const std::size_t at = out.size();
    // One level byte, the text after the skipped blanks, and CR LF. The skip never exceeds the
    // blanks counted, so the size can't go negative: 27 blanks and "A" take 1 + 2 + 2 bytes.
    out.resize(at + 1 + static_cast<std::size_t>(n - lv.skip) + 2);
    char* p = out.data() + at;
    *p++ = static_cast<char>(lv.level);
    for (int k = lv.skip; k < n; ++k) *p++ = cells[k].ch;
    *p++ = '\r';
    *p = '\n';
}

// The returned function holds this writer's address, so the writer must outlive it and stay in
// place.
OutputCallback LineFormatWriter::callback()
{
    return [this](int code, const AttrCell* cells, int start, int count, int flag) {
        return lineFormatCallback(code, cells, start, count, flag);
    };
}

void LineFormatWriter::writeRecord(std::string chars, std::string attrs, int lineFlag)
{
    if (!out_) return;
    // Missing attributes count as unmarked and surplus ones are dropped, keeping both buffers the
    // same length.
    attrs.resize(chars.size(), '\0');
    bool underlined = false;
    int lastMarked = -1;
    for (std::size_t i = 0; i < attrs.size(); ++i) {
        const auto v = static_cast<unsigned char>(attrs[i]);
        if (v & kUnderlineBit) underlined = true;
        const unsigned m = v & ~kUnderlineBit;
        if (m == 0x20 || m == 0x40) lastMarked = static_cast<int>(i);
    }
    chars_.assign(chars.begin(), chars.end());
    attrs_.assign(attrs.begin(), attrs.end());
    writeLine(chars.size(), lineFlag, underlined, lastMarked);
}

void LineFormatWriter::writeLine(std::size_t n, int lineFlag, bool underlined, int lastMarked)
{
    if (!out_) return;
    // Underlined cells move to an underline record of '_' (up to the last
    // one) and lose the bit; trailing soft fillers never reach the output.
    underline_.clear();
    if (underlined) {
        char* a = attrs_.data();
        for (std::size_t i = 0; i < n; ++i) {
            const auto v = static_cast<unsigned char>(a[i]);
            if (!(v & kUnderlineBit)) continue;
            underline_.resize(i + 1, ' ');
            underline_[i] = '_';
            // With the bit gone, writeRuns doesn't split a run where only the underline changes.
            a[i] = static_cast<char>(v & ~kUnderlineBit);
        }
    }
    while (n > 0 && static_cast<unsigned char>(chars_[n - 1]) == kSoftFiller) --n;
    const std::string_view chars(chars_.data(), n);
    if (lastMarked >= 0 && static_cast<std::size_t>(lastMarked) < n)
        writeRuns(chars, std::string_view(attrs_.data(), n), lineFlag);
    else
        writePlain(chars, underline_);
}

void LineFormatWriter::writePlain(std::string_view chars, std::string_view underline)
{
    std::string& out = *out_;
    if (pending_) {
        out += '{';
        out += kEol;
        resetPending();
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
        // The underline record has its own level, from its own blanks: a first '_' after 30 blanks
        // gives 0x42, then four blanks and the underscores.
        out.push_back(static_cast<char>(0x40 + ul.level));
        out.append(underline.substr(static_cast<std::size_t>(ul.skip)));
        out += kEol;
    }
}

void LineFormatWriter::writeRuns(std::string_view chars, std::string_view attrs, int lineFlag)
{
    std::string& out = *out_;
    // True while a '}' written or carried over still lacks its '{'.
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
                resetPending();
            } else {
                out += '}';
            }
            out += run;
            afterPlain = true;
        } else if (pending_) {
            // Held back until a marked run shows that the passage goes on; then the line end, this
            // text and the run follow without a new '}'.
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
        // The line end is withheld too, since the next line decides what comes first: "ab" and a
        // marked "cd" leave "ab}cd", then a plain line adds '{' and CR LF before its own record.
        pending_ = true;
    } else {
        out += kEol;
    }
}

} // namespace tamrin
