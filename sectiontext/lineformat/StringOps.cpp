/*
 * Edits, searches and splits byte strings, with small helpers that turn a negative start into 0
 * and a failed search into -1. Range replacement is built from deletion and insertion. The no-case
 * forms search lower-cased copies but report or edit positions in the original text, which holds
 * only while lowering keeps every byte at its offset.
 */
#include "sectiontext/lineformat/StringOps.h"

#include <algorithm>

namespace tamrin {
namespace {

std::size_t clampStart(int start)
{
    return start < 0 ? 0 : static_cast<std::size_t>(start);
}

int toResult(std::size_t found)
{
    return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

} // namespace

void insertText(std::string& s, int position, std::string_view text)
{
    if (text.empty()) return;
    const std::size_t at = clampStart(position);
    if (at > s.size()) s.resize(at, ' ');
    s.insert(at, text);
}

void deleteRange(std::string& s, int position, int count)
{
    const std::size_t at = clampStart(position);
    if (at >= s.size()) return;
    const std::size_t rest = s.size() - at;
    const std::size_t n = count < 0 ? rest : std::min<std::size_t>(static_cast<std::size_t>(count), rest);
    s.erase(at, n);
}

void replaceRange(std::string& s, int position, int count, std::string_view text)
{
    // Deletes first, so "abcdef" with 2, 3 and "X" becomes "abf" and then "abXf". text must not
    // view s, which may have changed by the time it is inserted.
    deleteRange(s, position, count);
    insertText(s, position, text);
}

int findCharFrom(std::string_view s, char ch, int start)
{
    return toResult(s.find(ch, clampStart(start)));
}

int findTextFrom(std::string_view s, std::string_view text, int start)
{
    const std::size_t from = clampStart(start);
    if (from > s.size()) return -1;
    return toResult(s.find(text, from));
}

int findTextNoCase(std::string_view s, std::string_view text, int start, CodePage page)
{
    return findTextFrom(toLowerIn(page, s), toLowerIn(page, text), start);
}

int replaceAllText(std::string& s, std::string_view oldText, std::string_view newText, bool all)
{
    // An empty text is found at every position, so the loop below would not end with all set.
    if (oldText.empty()) return 0;
    int count = 0;
    std::size_t from = 0;
    std::size_t at;
    while ((at = s.find(oldText, from)) != std::string::npos) {
        s.replace(at, oldText.size(), newText);
        ++count;
        from = at + newText.size();
        if (!all) break;
    }
    return count;
}

int replaceAllTextNoCase(std::string& s, std::string_view oldText, std::string_view newText, bool all,
                         CodePage page)
{
    if (oldText.empty()) return 0;
    const std::string lowered = toLowerIn(page, s);
    const std::string lowOld = toLowerIn(page, oldText);
    const long growth = static_cast<long>(newText.size()) - static_cast<long>(oldText.size());
    long shift = 0;
    int count = 0;
    std::size_t from = 0;
    std::size_t at;
    while ((at = lowered.find(lowOld, from)) != std::string::npos) {
        // at is an offset in the unchanged lowered copy, and shift turns it into one in s.
        // Replacing "ab" by "c" in "ABxab", the second match at 3 is edited at 2, giving "cxc".
        s.replace(static_cast<std::size_t>(static_cast<long>(at) + shift), oldText.size(), newText);
        shift += growth;
        ++count;
        from = at + oldText.size();
        if (!all) break;
    }
    return count;
}

std::string getField(std::string_view s, char delimiter, int index)
{
    if (index < 0) return {};
    std::size_t begin = 0;
    for (int i = 0; i < index; ++i) {
        const std::size_t next = s.find(delimiter, begin);
        // A missing field and an empty one both give an empty string; countFields tells them
        // apart.
        if (next == std::string_view::npos) return {};
        begin = next + 1;
    }
    const std::size_t end = s.find(delimiter, begin);
    return std::string(s.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
}

int countFields(std::string_view s, char delimiter)
{
    return 1 + static_cast<int>(std::count(s.begin(), s.end(), delimiter));
}

int countFields(std::string_view s, std::string_view delimiter)
{
    if (delimiter.empty()) return 1;
    int fields = 1;
    // Resumes after the whole delimiter, so "aaa" split at "aa" has 2 fields.
    for (std::size_t at = s.find(delimiter); at != std::string_view::npos; at = s.find(delimiter, at + delimiter.size()))
        ++fields;
    return fields;
}

} // namespace tamrin
