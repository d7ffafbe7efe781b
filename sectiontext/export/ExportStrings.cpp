/*
 * Cuts words and part numbers out of heading lines, reduces HTML fragments to plain text and
 * escapes bytes as printable ASCII. The scanning functions pass offsets to one another, each at
 * most the text's size, and return where the caller can resume. Only the space character counts as
 * a blank; tabs and newlines belong to words.
 */
#include "sectiontext/export/ExportStrings.h"

#include <cstdio>

namespace tamrin {
namespace {

std::size_t skipBlanks(std::string_view text, std::size_t i)
{
    while (i < text.size() && text[i] == ' ') ++i;
    return i;
}

std::size_t wordEnd(std::string_view text, std::size_t i)
{
    while (i < text.size() && text[i] != ' ') ++i;
    return i;
}

void replaceAll(std::string& s, std::string_view from, std::string_view to)
{
    // The search resumes after the inserted text, so a replacement is never itself rescanned; from
    // must not be empty, or the loop would not end.
    std::size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
}

} // namespace

// With "PART 3 - GENERAL" the destination gets "3"; the result is 6, or 9 with skipDash, where
// GENERAL starts. Without the keyword, anyWord takes the line's first word; otherwise the result
// is 0 and the destination keeps its old value.
std::size_t extractPartNumber(std::string& destination, std::string_view line, bool french, bool skipDash,
                              bool anyWord)
{
    const std::string_view word = french ? "PARTIE" : "PART";
    const std::size_t found = line.find(word);
    std::size_t i = 0;
    if (found != std::string_view::npos)
        i = found + word.size();
    else if (!anyWord)
        return 0;
    i = skipBlanks(line, i);
    const std::size_t end = wordEnd(line, i);
    destination.assign(line.substr(i, end - i));
    if (!skipDash) return end;
    std::size_t j = skipBlanks(line, end);
    if (j < line.size() && line[j] == '-') j = skipBlanks(line, j + 1);
    return j;
}

std::size_t firstWord(std::string& destination, std::string_view text)
{
    const std::size_t start = skipBlanks(text, 0);
    const std::size_t end = wordEnd(text, start);
    destination.assign(text.substr(start, end - start));
    return end;
}

std::size_t firstWordSkipBlanks(std::string& destination, std::string_view text)
{
    return skipBlanks(text, firstWord(destination, text));
}

std::string_view trimLeadingBlanks(std::string_view text) { return text.substr(skipBlanks(text, 0)); }

std::string_view trimTrailingBlanks(std::string_view text)
{
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    return text.substr(0, n);
}

std::string htmlToPlainText(std::string_view text)
{
    std::string s(text);
    replaceAll(s, "&nbsp;", "");
    // The form with a trailing blank goes first, so "a<br> b" gives one blank, not two.
    replaceAll(s, "<br> ", " ");
    replaceAll(s, "<br>", " ");
    return std::string(trimTrailingBlanks(trimLeadingBlanks(s)));
}

std::string escapeBytes(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        // Unsigned, so that byte 0xE9 gives \xE9 rather than a sign-extended value.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7F || c == '\\' || c == '"') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", b);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace tamrin
