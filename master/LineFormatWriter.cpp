#include "master/LineFormatWriter.h"

#include "sectiontext/LineRecognisers.h"

#include <algorithm>

namespace tamrin {

namespace {

constexpr unsigned char kSoftFiller = 0xB6;
constexpr unsigned char kUnderlineBit = 0x80;
constexpr char kEol[] = "\r\n";

bool plainClass(unsigned char attr) { return (attr & 0x60) != 0; }

} // namespace

LineLevel lineLevelOf(std::string_view text)
{
    std::size_t blanks = 0;
    while (blanks < text.size() && text[blanks] == ' ') ++blanks;
    if (blanks < 21) return {};
    const int level = std::min(static_cast<int>((blanks - 16) / 5), 9);
    return {level, level * 5 + 16};
}

void LineFormatWriter::resetPending()
{
    pending_ = false;
    pendingText_.clear();
}

int LineFormatWriter::lineFormatCallback(int code, const AttrCell* cells, int start, int count, int flag)
{
    if (code >= 'n') return code == query::LineFormat ? 1 : 0;
    if (!out_ || !cells || count <= 0) {
        if (out_ && count == 0) writeRecord({}, {}, flag);
        return 1;
    }
    std::string chars, attrs;
    chars.reserve(static_cast<std::size_t>(count));
    attrs.reserve(static_cast<std::size_t>(count));
    // A NUL cell ends the text (the format line carries one as its end).
    for (int i = start; i < start + count && cells[i].ch != '\0'; ++i) {
        chars.push_back(cells[i].ch);
        attrs.push_back(static_cast<char>(cells[i].attr));
    }
    writeRecord(std::move(chars), std::move(attrs), flag);
    return 1;
}

OutputCallback LineFormatWriter::callback()
{
    return [this](int code, const AttrCell* cells, int start, int count, int flag) {
        return lineFormatCallback(code, cells, start, count, flag);
    };
}

void LineFormatWriter::writeRecord(std::string chars, std::string attrs, int lineFlag)
{
    if (!out_) return;
    attrs.resize(chars.size(), '\0');
    std::string underline;
    for (std::size_t i = 0; i < attrs.size(); ++i) {
        auto a = static_cast<unsigned char>(attrs[i]);
        if (!(a & kUnderlineBit)) continue;
        if (underline.empty()) underline.assign(chars.size(), ' ');
        underline[i] = '_';
        attrs[i] = static_cast<char>(a & ~kUnderlineBit);
    }
    while (!chars.empty() && static_cast<unsigned char>(chars.back()) == kSoftFiller) {
        chars.pop_back();
        attrs.pop_back();
    }
    while (!underline.empty() && underline.back() == ' ') underline.pop_back();

    const bool marked = std::any_of(attrs.begin(), attrs.end(), [](char c) {
        const auto a = static_cast<unsigned char>(c);
        return a == 0x20 || a == 0x40;
    });
    if (marked)
        writeRuns(chars, attrs, lineFlag);
    else
        writePlain(chars, underline);
}

void LineFormatWriter::writePlain(const std::string& chars, const std::string& underline)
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
    if (first != std::string::npos && isBlockMarker(std::string_view(chars).substr(first)))
        lv = LineLevel{0, static_cast<int>(first)};
    out.push_back(static_cast<char>(lv.level));
    out.append(chars, static_cast<std::size_t>(lv.skip));
    out += kEol;
    if (!underline.empty() && chars.size() > static_cast<std::size_t>(lv.skip)) {
        const LineLevel ul = lineLevelOf(underline);
        out.push_back(static_cast<char>(0x40 + ul.level));
        out.append(underline, static_cast<std::size_t>(ul.skip));
        out += kEol;
    }
}

void LineFormatWriter::writeRuns(const std::string& chars, const std::string& attrs, int lineFlag)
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
                resetPending();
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
