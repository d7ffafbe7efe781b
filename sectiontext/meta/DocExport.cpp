#include "sectiontext/meta/DocExport.h"

#include "platform/Services.h"
#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/lineformat/LineRecognisers.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tamrin {
namespace {

constexpr char kPageNumberMark = 0x02;
constexpr char kReplacementNull = 0x03;
constexpr char kContinuationMark = static_cast<char>(0xB8);
constexpr std::string_view kFillIn = "[______]";
constexpr std::string_view kBlanks = "                                                                ";

} // namespace

std::size_t pageNumberPosition(std::string_view text)
{
    constexpr std::string_view kWord = "PAGE ";
    auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    std::size_t i = 0;
    for (;; ++i) {
        if (i + kWord.size() > text.size()) return std::string::npos;
        // 'P' and 'p' are the only bytes that read as 'p' with the case bit set:
        // a place that cannot start the word is passed at one look.
        if ((text[i] | 0x20) != 'p') continue;
        std::size_t n = 1;
        while (n < kWord.size() && upper(text[i + n]) == kWord[n]) ++n;
        if (n == kWord.size()) break;
    }
    i += kWord.size();
    while (i < text.size() && text[i] == ' ') ++i;
    return (i < text.size() && text[i] >= '0' && text[i] <= '9') ? i : std::string::npos;
}

namespace {

// The attribute of each attribute character, looked up for every character of a line.
constexpr std::array<unsigned char, 256> kAttributeOf = [] {
    std::array<unsigned char, 256> table{};
    table[static_cast<unsigned char>('*')] = AttrBold;
    table[static_cast<unsigned char>('_')] = AttrUnderline;
    table[static_cast<unsigned char>('%')] = AttrBoldUnderline;
    return table;
}();

inline unsigned char attributeOf(char c) { return kAttributeOf[static_cast<unsigned char>(c)]; }

// A character the line walk handles itself: a fill-in, an empty value, a
// continuation mark in padded output.
constexpr bool needsOwnStep(char c, bool pad) { return c == '[' || c == kReplacementNull || (pad && c == kContinuationMark); }

// needsOwnStep for every byte, unpadded [0] and padded [1]: the run scans
// look each character up instead of testing it three times.
constexpr std::array<std::array<bool, 256>, 2> kOwnStep = [] {
    std::array<std::array<bool, 256>, 2> table{};
    for (int pad = 0; pad < 2; ++pad)
        for (int c = 0; c < 256; ++c)
            table[static_cast<std::size_t>(pad)][static_cast<std::size_t>(c)] = needsOwnStep(static_cast<char>(c), pad != 0);
    return table;
}();

// Opens and closes the marked spans of one line as the walk passes their offsets.
class SpanWalker {
public:
    SpanWalker(DocExport& exporter, const LinkSpans* spans) : exporter_(exporter), spans_(spans) {}
    void at(std::string& out, std::size_t position)
    {
        if (!spans_) return;
        closeUpTo(out, position);
        for (std::size_t k = 0; k < spans_->size(); ++k) {
            const LinkSpan& s = (*spans_)[k];
            if (s.begin <= position && s.end > position && !isOpenOrDone(k)) {
                exporter_.beginLink(out, s);
                open_.push_back(k);
            }
        }
    }
    void finish(std::string& out)
    {
        if (spans_) closeUpTo(out, static_cast<std::size_t>(-1));
    }

private:
    bool isOpenOrDone(std::size_t k) const
    {
        for (std::size_t o : open_)
            if (o == k) return true;
        for (std::size_t d : done_)
            if (d == k) return true;
        return false;
    }
    void closeUpTo(std::string& out, std::size_t position)
    {
        while (!open_.empty()) {
            const std::size_t k = open_.back();
            if ((*spans_)[k].end > position) break;
            exporter_.endLink(out, (*spans_)[k]);
            done_.push_back(k);
            open_.pop_back();
        }
    }
    DocExport& exporter_;
    const LinkSpans* spans_;
    std::vector<std::size_t> open_;
    std::vector<std::size_t> done_;
};

} // namespace

unsigned char attributeValue(char c) { return attributeOf(c); }

std::size_t DocExport::appendCharsUntil(std::string& out, std::string_view text, const std::array<bool, 256>& stops)
{
    std::size_t n = 0;
    while (n < text.size() && !stops[static_cast<unsigned char>(text[n])]) ++n;
    if (n > 0) appendChars(out, text.substr(0, n));
    return n;
}

DocExport::DocExport(int formatKindA, int formatKindB, int outputOptions_)
    : RixParser(formatKindB == 1 ? 1 : 0), secondFormat(formatKindA == 1 ? 1 : 0), outputOptions(outputOptions_)
{
}

DocExport::~DocExport() = default;

void DocExport::resetFields()
{
    french = 0;
    workText.clear();
    suppressNextLine = 0;
    blankLinesToSkip = 0;
    wrapMode = 1;
    joinContinuationLines = 1;
    headerLineCount = 0;
    omitSectionEnd = 1;
    blankRun = 0;
    anchorText.clear();
    attributeStack.fill(0);
    attributeDepth = 0;
    linesOut = 0;
    tablePrefix.clear();
    layoutState = 0;
    currentElement = element::Document;
    currentStrings = nullptr;
    elements.reset();
    output.reset();
}

void DocExport::reset(int secondFormat_)
{
    resetFields();
    secondFormat = secondFormat_;
}

bool DocExport::pushAttribute(unsigned char attribute)
{
    if (attributeDepth >= kAttributeStackSize) {
        log().write("DocExport: attribute stack full; attribute not saved");
        return false;
    }
    attributeStack[static_cast<std::size_t>(attributeDepth++)] = attribute;
    return true;
}

unsigned char DocExport::popAttribute()
{
    if (attributeDepth <= 0) return 0;
    return attributeStack[static_cast<std::size_t>(--attributeDepth)];
}

bool DocExport::isSpecNoteAt(int position) const { return tamrin::isSpecNoteAt(line, position); }
bool DocExport::isNumberOrNoteAt(int position) const { return tamrin::isNumberOrNoteAt(line, position); }
bool DocExport::isParagraphStart(int column) const { return tamrin::isParagraphStart(line, column); }
int DocExport::isArticleNumber(int partDigit, long* last) const
{
    return tamrin::isArticleNumber(line, partDigit, last);
}

void DocExport::startElement(int code, int contentClass)
{
    if (code > 0 || code == element::SpecNote || code == element::Part || code == element::RixTitle ||
        code == element::CscTitle)
        currentElement = code;
    if (code != element::BlankFull) blankRun = 0;
    if (!elements) return;
    if (streamElements) {
        startStreamedElement(code, contentClass);
        return;
    }
    if (currentStrings && currentStrings->empty()) dropEmptyElement();
    auto strings = std::make_unique<DocStrs>(code, french);
    strings->contentClass = contentClass;
    currentStrings = strings.get();
    elements->push_back(std::move(strings));
}

// The list holds one group at most: the current one, or the last one done
// when no element is open.
void DocExport::startStreamedElement(int code, int contentClass)
{
    if (elements->empty()) {
        elements->push_back(std::make_unique<DocStrs>(code, french));
    } else {
        DocStrs& group = *elements->back();
        if (!group.empty()) elementDone(group);
        group.restart(code, french);
    }
    currentStrings = elements->back().get();
    currentStrings->contentClass = contentClass;
}

void DocExport::dropEmptyElement()
{
    if (elements && currentStrings && !elements->empty() && elements->back().get() == currentStrings &&
        currentStrings->empty())
        elements->pop_back();
    currentStrings = nullptr;
}

void DocExport::emitText(std::string& out, std::string_view, RixDataLinePair*) { appendLine(out); }

int DocExport::handOver(std::string_view line)
{
    if (suppressNextLine) {
        suppressNextLine = 0;
        return 0;
    }
    if (line.empty()) return 0;
    if (outputText) {
        outputText->append(line);
        outputText->push_back('\n');
    } else if (output) {
        output->add(line);
    }
    if (currentStrings) currentStrings->add(line);
    ++linesOut;
    return 1;
}

int DocExport::appendLine(std::string& out)
{
    if (!handOver(out)) return 0;
    // A line once handed over leaves the caller's string: the walks go on
    // building in that string after a line break, and would otherwise write
    // the break (and its text) a second time in front of the next line.
    out.clear();
    return 1;
}

void DocExport::blankLine()
{
    const int code = layoutState != 0 ? element::BlankPart : element::BlankFull;
    startElement(element::BlankFull, 4);
    beginElement(code, 0);
    blankParagraph(code);
}

void DocExport::closeElement(int markCode)
{
    std::string t;
    hardBreak(t);
    endElementText(t, 255);
    endMark(t, markCode);
    if (!t.empty() && !appendLine(t)) {
        t.clear();
        if (endMark(t, markCode)) appendLine(t);
    }
}

int DocExport::emitLine(std::string& out, std::string_view text, std::string_view attributes, int hasAttributes)
{
    const bool pad = padMode();
    std::string t(text);
    const std::size_t given = t.size();
    std::size_t padCount = 0;
    if (attributes.size() > t.size()) {
        padCount = attributes.size() - t.size();
        t.append(padCount, ' ');
    }
    if (pad) headerLine(t, hasAttributes);
    const std::size_t page = pageNumberPosition(t);
    if (page != std::string::npos) t[page] = kPageNumberMark;
    if (hasAttributes) beginElementText(out, 0, element::Document);
    unsigned char attribute = 0;
    bool sawPageNumber = false;
    auto valueAt = [&](std::size_t k) { return k < attributes.size() ? attributeValue(attributes[k]) : AttrPlain; };
    // A blank of the padding that carries an attribute: a character of its own.
    auto padBlankAt = [&](std::size_t k, unsigned char value) {
        return t[k] == ' ' && value != AttrPlain && padCount > 0 && (k >= given || pad);
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        const unsigned char value = valueAt(i);
        // Every exporter leaves an unchanged attribute as it is.
        if (value != attribute) attribute = changeAttributes(out, attribute, value, 0);
        const char c = t[i];
        if (c != kPageNumberMark && !padBlankAt(i, value)) {
            // The run of characters of this value that need nothing of their own, in one call.
            std::size_t j = i + 1;
            while (j < t.size() && t[j] != kPageNumberMark && valueAt(j) == value && !padBlankAt(j, value)) ++j;
            appendChars(out, std::string_view(t).substr(i, j - i));
            i = j - 1;
        } else if (c == kPageNumberMark) {
            endElementText(out, attribute);
            numberText(1, out);
            suppressNextLine = 0;
            appendLine(out);
            out.clear();
            beginElementText(out, attribute, element::Document);
            sawPageNumber = true;
        } else if (i + 1 < t.size()) {
            // Blanks of the padding that carry the attribute, short of the
            // last character: one run, as they would go one by one.
            std::size_t j = i + 1;
            while (j + 1 < t.size() && valueAt(j) == value && padBlankAt(j, value)) ++j;
            for (std::size_t n = j - i; n > 0;) {
                const std::size_t part = std::min(n, kBlanks.size());
                appendChars(out, kBlanks.substr(0, part));
                n -= part;
            }
            i = j - 1;
        } else {
            appendChar(out, pad ? 0xB0 : 0xFF);
        }
    }
    if (hasAttributes) endElementText(out, attribute);
    suppressNextLine = (sawPageNumber && !pad) ? 1 : 0;
    return 1;
}

void DocExport::genStrings(std::string_view text, std::string_view attributes, std::string& out, int softBreakFlag,
                           char padCharacter, RixDataLinePair* extra, const LinkSpans* links)
{
    const bool pad = padMode();
    // The shorter of text and attributes reads as padded with padCharacter
    // (the text only when there is one); read in place, not copied.
    const std::size_t given = text.size();
    const std::size_t size =
        (given < attributes.size() && padCharacter != 0) ? attributes.size() : given;
    auto textAt = [&](std::size_t k) { return k < given ? text[k] : padCharacter; };
    auto attributeAt = [&](std::size_t k) { return k < attributes.size() ? attributes[k] : padCharacter; };
    auto fillInAt = [&](std::size_t k) {
        if (k + kFillIn.size() > size) return false;
        for (std::size_t n = 0; n < kFillIn.size(); ++n)
            if (textAt(k + n) != kFillIn[n]) return false;
        return true;
    };

    // The line goes straight into the text the exporter hands it to, where
    // it names one; otherwise it is built apart and handed over.
    std::string* target = buildLinesInPlace ? lineTarget() : nullptr;
    std::size_t lineStart = 0; // where the line begins in target, out's text first
    std::size_t textStart = 0; // where the line's own text begins in *w
    std::optional<KeptBuffer> kept;
    std::string* w = nullptr;
    if (target) {
        lineStart = target->size();
        if (!out.empty()) {
            target->append(out);
            out.clear();
        }
        textStart = target->size();
        w = target;
    } else {
        w = &kept.emplace(lineScratch_).text;
    }
    // Before an edit of what the line holds already: the line goes on apart,
    // out's text back in out, as if it had never been built in place.
    auto buildApart = [&] {
        if (!target) return;
        w = &kept.emplace(lineScratch_).text;
        w->assign(*target, textStart);
        out.assign(*target, lineStart, textStart - lineStart);
        target->resize(lineStart);
        target = nullptr;
        textStart = 0;
    };
    // Marked spans are rare: their walker is made only for a line that has some.
    std::optional<SpanWalker> spans;
    if (links) spans.emplace(*this, links);
    unsigned char attribute = 0;
    std::size_t i = 0;
    while (i < size) {
        const unsigned char value = attributeOf(attributeAt(i));
        // Every exporter leaves an unchanged attribute as it is.
        if (value != attribute) {
            const bool intoOut = i == 0 && pad;
            attribute = changeAttributes(intoOut && !target ? out : *w, attribute, value, pad ? 1 : 0);
            if (intoOut && target) textStart = target->size();
        }
        if (spans) spans->at(*w, i);
        if (!links) {
            // A run of given characters of this attribute that need no more
            // than their character text goes out in one call.
            const std::size_t runEnd = std::min(size, given);
            const std::size_t attributesEnd = std::min(runEnd, attributes.size());
            const std::array<bool, 256>& ownStep = kOwnStep[pad ? 1 : 0];
            auto plainAt = [&](std::size_t k) { return !ownStep[static_cast<unsigned char>(text[k])]; };
            std::size_t j = i;
            while (j < attributesEnd && plainAt(j) && attributeOf(attributes[j]) == attribute)
                ++j;
            if (j > i) appendChars(*w, text.substr(i, j - i));
            // Past the attribute characters every one reads as the pad character.
            if (j >= attributesEnd && j < runEnd && attributeOf(padCharacter) == attribute)
                j += appendCharsUntil(*w, text.substr(j, runEnd - j), ownStep);
            if (j > i) {
                i = j;
                continue;
            }
        }
        const char c = textAt(i);
        if (pad && c == kContinuationMark && i + 1 < size && textAt(i + 1) == ' ') {
            i += 2;
            continue;
        }
        if (c == '[' && fillInAt(i)) {
            beginMark(*w, -4);
            *w += kFillIn;
            endMark(*w, -4);
            i += kFillIn.size();
            continue;
        }
        if (c == kReplacementNull) {
            // An empty value: dropped with the blank before it. A line of the
            // code alone is worth a note in the log but must not stop the walk.
            if (text.size() == 1)
                log().write("DocExport::genStrings - string length = 1, a single REPLACEMENTNULLSTRINGCODE character");
            if (i > 0 && textAt(i - 1) == ' ')
                while (w->size() > textStart && w->back() == ' ') w->pop_back();
            ++i;
            continue;
        }
        if (i >= given && c == ' ' && value != AttrPlain) {
            if (i + 1 == size) {
                if (!pad) {
                    appendChar(*w, 0xFF);
                } else {
                    buildApart();
                    if (trailingSpace(*w)) appendChar(*w, 0xB0);
                }
            } else {
                appendChar(*w, ' ');
            }
        } else {
            appendChar(*w, static_cast<unsigned char>(c));
        }
        ++i;
    }
    if (spans) spans->finish(*w);
    finishLineText(*w);
    if (attribute != 0) attributesChanged(*w, attribute);
    if (softBreakFlag) softBreak(*w);
    if (target) {
        // lineTarget names no line that finishText would change.
        if (currentStrings) {
            if (noteElementText)
                currentStrings->noteLine(std::string_view(*target).substr(textStart));
            else
                currentStrings->firstLineDone = 1;
        }
        endLineInPlace(lineStart);
        return;
    }
    if (currentStrings) {
        const bool first = !currentStrings->firstLineDone;
        if (noteElementText)
            currentStrings->noteLine(*w);
        else
            currentStrings->firstLineDone = 1;
        if (first) finishText(*w);
    } else {
        finishText(*w);
    }
    // Most lines start in an empty string: the buffers change hands instead of a copy.
    if (out.empty())
        out.swap(*w);
    else
        out += *w;
    emitText(out, attributes, extra);
    out.clear();
}

int DocExport::endLineInPlace(std::size_t start)
{
    if (suppressNextLine) {
        suppressNextLine = 0;
        outputText->resize(start);
        return 0;
    }
    if (outputText->size() == start) return 0;
    if (currentStrings) currentStrings->add(std::string_view(*outputText).substr(start));
    outputText->push_back('\n');
    ++linesOut;
    return 1;
}

} // namespace tamrin
