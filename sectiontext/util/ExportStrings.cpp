/*
 * Cuts words out of export lines and flattens small HTML fragments to plain text. The word
 * routines work on offsets that stop at the end of the text, so a returned offset can be used to
 * go on in the same line.
 */
#include "sectiontext/util/ExportStrings.h"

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

// The search goes on after the inserted text, so the loop ends even when to contains from. An
// empty from would match forever.
void replaceAll(std::string& s, std::string_view from, std::string_view to)
{
    std::size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
}

} // namespace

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
    // In "PART 3 - SCOPE" the number ends at offset 6 and the result is 9, the start of "SCOPE".
    // Without a dash only the blanks are skipped.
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

std::string htmlToPlainText(std::string_view text)
{
    std::string s(text);
    replaceAll(s, "&nbsp;", "");
    // The form with a trailing blank goes first; otherwise that blank would stay beside the one
    // put in for the tag.
    replaceAll(s, "<br> ", " ");
    replaceAll(s, "<br>", " ");
    return std::string(trimBlanks(s));
}

} // namespace tamrin
