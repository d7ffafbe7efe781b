/*
 * Finds the first page header in an RTF text and extracts its lines and tab stops. next cuts the
 * input into tokens and moves at_, the read position all methods share. parseDocument skips the
 * table groups and, at a header, runs readHeader twice from the same place: first to count
 * paragraphs, then, with lineCount_ known, to collect their text through append. Nested groups are
 * read by recursion, and nothing after the header's enclosing group is looked at.
 */
#include "store/import/RTFParse.h"

#include "platform/Services.h"

#include <algorithm>

namespace tamrin {
namespace {

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c)
{
    // Takes only characters isHex accepts. Setting bit 0x20 folds capitals, so 'E' and 'e' both
    // give 14.
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// More stops than a header line has columns are of no use.
constexpr std::size_t kMaxTabStops = 32;

void endOfFile(const char* who)
{
    notifier().show(Severity::Warning, std::string("RTFParse::") + who + ": End-of-file encountered.");
}

} // namespace

RTFParse::RTFParse(std::string_view rtf, std::size_t lineCapacity) : rtf_(rtf), capacity_(lineCapacity) {}

RTFParse::Token RTFParse::next(std::string& text)
{
    text.clear();
    // A NUL byte ends the input just as its real end does, and at_ stays there, so further calls
    // return End again.
    if (at_ >= rtf_.size() || rtf_[at_] == '\0')
        return Token::End;
    const char c = rtf_[at_];
    if (c == '{') {
        ++at_;
        return Token::GroupStart;
    }
    if (c == '}') {
        ++at_;
        return Token::GroupEnd;
    }
    if (c == ';') {
        ++at_;
        return Token::Semicolon;
    }
    if (c == '\r' || c == '\n') {
        at_ += (c == '\r' && at_ + 1 < rtf_.size() && rtf_[at_ + 1] == '\n') ? 2 : 1;
        return Token::LineEnd;
    }
    if (c == '\\') {
        const std::string_view rest = rtf_.substr(at_);
        if (startsWith(rest, "\\'") && rest.size() >= 4 && isHex(rest[2]) && isHex(rest[3])) {
            // The byte is passed on undecoded, in the document's own code page: \'e9 gives 14 * 16
            // + 9 = 233.
            text.assign(1, static_cast<char>(hexValue(rest[2]) * 16 + hexValue(rest[3])));
            at_ += 4;
            return Token::HexChar;
        }
        if (startsWith(rest, "\\~")) {
            at_ += 2;
            return Token::NonBreakingBlank;
        }
        if (startsWith(rest, "\\*")) {
            at_ += 2;
            return Token::Ignorable;
        }
        if (rest.size() > 1 && (rest[1] == '\\' || rest[1] == '{' || rest[1] == '}'))
            ; // an escaped character: text
        else {
            std::size_t end = 1;
            // The numeric argument stays part of the word, so "\tx720" arrives as one token. Even
            // a lone backslash is consumed, which keeps the reader moving.
            while (end < rest.size() && rest[end] != '\0' && std::string_view("{;}\\ \r\n").find(rest[end]) == std::string_view::npos)
                ++end;
            text.assign(rest.substr(0, end));
            at_ += end;
            // One blank ends a control word and is not text.
            if (at_ < rtf_.size() && rtf_[at_] == ' ')
                ++at_;
            if (text == "\\tab")
                return Token::Tab;
            if (startsWith(text, "\\ul"))
                return Token::Underline;
            // Has to precede the "\par" test, whose prefix match would take "\pard" for a
            // paragraph end.
            if (text == "\\pard")
                return Token::ParagraphReset;
            if (startsWith(text, "\\par"))
                return Token::ParagraphEnd;
            return Token::ControlWord;
        }
    }
    // A run of text: escaped characters and the quote words stay in it.
    while (at_ < rtf_.size()) {
        const char d = rtf_[at_];
        if (d == '{' || d == '}' || d == '\r' || d == '\n' || d == '\0')
            break;
        if (d == '\\') {
            const std::string_view rest = rtf_.substr(at_);
            // Escapes are copied with their backslash, and the quote words with their blank, so
            // the text is still RTF source and not yet plain.
            const std::size_t keep = (rest.size() > 1 && (rest[1] == '\\' || rest[1] == '{' || rest[1] == '}')) ? 2
                                     : startsWith(rest, "\\lquote ") || startsWith(rest, "\\rquote ") ? 8
                                                                                                        : 0;
            if (!keep)
                break;
            text.append(rest.substr(0, keep));
            at_ += keep;
            continue;
        }
        text += d;
        ++at_;
    }
    return Token::Text;
}

// Expects the group's opening brace to be consumed already, hence the depth of 1, and stops behind
// the matching one. Counting tokens instead of characters keeps escaped braces out of the count.
// With a null who, the end of input passes without a warning.
bool RTFParse::skipGroup(const char* who)
{
    std::string text;
    for (int depth = 1; depth > 0;) {
        switch (next(text)) {
        case Token::GroupStart: ++depth; break;
        case Token::GroupEnd: --depth; break;
        case Token::End:
            if (who)
                endOfFile(who);
            return false;
        default: break;
        }
    }
    return true;
}

void RTFParse::append(int line, std::string_view piece)
{
    if (line < 0 || static_cast<std::size_t>(line) >= capacity_ || line >= lineCount_)
        return;
    if (lines_.size() <= static_cast<std::size_t>(line))
        lines_.resize(static_cast<std::size_t>(line) + 1);
    lines_[static_cast<std::size_t>(line)] += piece;
}

// "\tqr" makes the next stop a right one; "\txN" sets a stop at N twips.
void RTFParse::readTabStop(std::string_view word)
{
    if (word == "\\tqr") {
        rightStop_ = true;
        return;
    }
    // Four to nine characters leave one to six digits, so twips stays below 1000000 and cannot
    // overflow.
    if (!startsWith(word, "\\tx") || word.size() < 4 || word.size() > 9)
        return;
    int twips = 0;
    for (const char c : word.substr(3)) {
        if (c < '0' || c > '9')
            return;
        twips = twips * 10 + (c - '0');
    }
    if (stops_.size() < kMaxTabStops)
        stops_.push_back({twips, rightStop_});
    // The right alignment holds for one stop only. It is used up even when the list is full and
    // the stop itself is dropped.
    rightStop_ = false;
}

// Reads up to the closing brace of a group whose opening brace is consumed. paragraphs is shared
// with nested groups, so the line number runs on through them, while ignore is a copy and ends
// with its group.
bool RTFParse::readHeaderGroup(bool collect, bool keepTabs, int& paragraphs, bool ignore)
{
    std::string text;
    bool first = true;
    for (;;) {
        const Token t = next(text);
        if (t == Token::End)
            return false;
        if (t == Token::GroupEnd)
            return true;
        // A group whose first token is "\*" holds nothing for the header.
        if (first && t == Token::Ignorable)
            ignore = true;
        first = false;
        // Nested groups are entered even while ignoring, because their closing braces must be
        // matched before this group can end.
        if (t == Token::GroupStart) {
            if (!readHeaderGroup(collect, keepTabs, paragraphs, ignore)) {
                endOfFile("parseHeader");
                return false;
            }
            continue;
        }
        if (ignore)
            continue;
        switch (t) {
        case Token::ParagraphReset:
            stops_.clear();
            rightStop_ = false;
            break;
        case Token::ControlWord: readTabStop(text); break;
        case Token::ParagraphEnd: ++paragraphs; break;
        case Token::Text:
            if (collect)
                append(paragraphs, text);
            break;
        case Token::Tab:
            if (collect) {
                append(paragraphs, keepTabs ? "\\tab" : "  ");
                // Keeps the stops in force at the first tab that has some; a later paragraph's
                // stops do not replace them.
                if (tabStops_.empty())
                    tabStops_ = stops_;
            }
            break;
        case Token::HexChar:
            if (collect)
                append(paragraphs, text);
            break;
        default: break;
        }
    }
}

bool RTFParse::readHeader(bool collect, bool keepTabs, int& paragraphs)
{
    paragraphs = 0;
    // Both passes must start without stops left over, or the collecting pass would see those of
    // the counting pass.
    stops_.clear();
    rightStop_ = false;
    return readHeaderGroup(collect, keepTabs, paragraphs, false);
}

void RTFParse::parseDocument(bool keepTabs)
{
    std::string text;
    bool groupOpened = false;
    for (;;) {
        const Token t = next(text);
        if (t == Token::End)
            return;
        if (t == Token::GroupStart) {
            // Stays true only for the very next token, so a word such as "\header" counts only as
            // the first one in its group.
            groupOpened = true;
            continue;
        }
        if (t == Token::ControlWord && groupOpened) {
            const char* table = text == "\\fonttbl"      ? "parseFontTbl"
                                : text == "\\colortbl"   ? "parseColorTbl"
                                : text == "\\stylesheet" ? "parseStyleSheet"
                                : text == "\\info"       ? "parseInfo"
                                                         : nullptr;
            if (table) {
                // The group's brace and first word are already read, as skipGroup requires. An
                // unclosed table leaves nothing to read, so parsing ends.
                if (!skipGroup(table))
                    return;
                groupOpened = false;
                continue;
            }
            if (text == "\\header" || text == "\\headerr") {
                // Just behind the header word; the second pass returns here to read the same
                // tokens again.
                const std::size_t start = at_;
                int counted = 0;
                const bool counting = readHeader(false, keepTabs, counted);
                if (counting && counted > 0) {
                    // Must be set before collecting, since append rejects lines from lineCount_
                    // on.
                    lineCount_ = counted;
                    lines_.clear();
                    at_ = start;
                    int collected = 0;
                    if (!readHeader(true, keepTabs, collected))
                        notifier().show(Severity::Warning, "RTFParse::parseDocument: Error processing header text.");
                }
                // The rest of the enclosing group holds nothing more to read.
                skipGroup(nullptr);
                // append creates lines only when text arrives, so trailing empty paragraphs are
                // added here: three paragraphs with text in the first alone still give three
                // lines, capacity permitting.
                if (lines_.size() < std::min<std::size_t>(static_cast<std::size_t>(lineCount_), capacity_))
                    lines_.resize(std::min<std::size_t>(static_cast<std::size_t>(lineCount_), capacity_));
                return;
            }
        }
        groupOpened = false;
    }
}

} // namespace tamrin
