#include "sectiontext/meta/SectionNumberFinder.h"

#include "platform/AsciiNoCase.h"
#include "sectiontext/util/AsciiDigit.h"

#include <algorithm>
#include <cstring>

namespace tamrin {
namespace {

constexpr std::string_view kBreak = "<br>";

bool isLetterForm(char c) { return c != '\0' && std::strchr("ABCDEFGZ", c) != nullptr; }

// Letters and digits, the OEM accented letters included: none of them may
// follow a section number directly.
bool isWordChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (u >= 0x80 && u <= 0xA5);
}

// A one-character separator: blank, NUL, hard space, 0xFF.
bool isFiller(char c) { return c == ' ' || c == '\0' || c == '\xB0' || c == '\xFF'; }

bool breakAt(std::string_view t, std::size_t i) { return t.substr(i, kBreak.size()) == kBreak; }
bool breakEndsAt(std::string_view t, std::size_t i) { return i >= kBreak.size() && breakAt(t, i - kBreak.size()); }

void skipFillers(std::string_view t, std::size_t& i)
{
    while (i < t.size()) {
        if (isFiller(t[i]))
            ++i;
        else if (breakAt(t, i))
            i += kBreak.size();
        else
            break;
    }
}

// i is the offset just after what has been looked at; moves back over fillers.
void skipFillersBack(std::string_view t, std::size_t& i)
{
    while (i > 0) {
        if (isFiller(t[i - 1]))
            --i;
        else if (breakEndsAt(t, i))
            i -= kBreak.size();
        else
            break;
    }
}

bool digitsAt(std::string_view t, std::size_t i, std::size_t count)
{
    if (i + count > t.size()) return false;
    for (std::size_t k = 0; k < count; ++k)
        if (!isDigit(t[i + k])) return false;
    return true;
}

bool validStart(std::string_view t, std::size_t p)
{
    return p == 0 || isFiller(t[p - 1]) || t[p - 1] == '[' || breakEndsAt(t, p);
}

// Whether a number of len characters at `at` may end there, or the length of
// the longer form that a '.' after it starts; 0 when it is no number.
int acceptedLength(std::string_view t, std::size_t at, int len)
{
    const std::size_t e = at + static_cast<std::size_t>(len);
    if (e >= t.size()) return len;
    const char c = t[e];
    if (isFiller(c) || breakAt(t, e) || c == '-') return len;
    if (c == ']' && (len == 5 || len == 8)) return len;
    if (c == '.' && (len == 8 || len == 11) && digitsAt(t, e + 1, 2))
        if (const int longer = acceptedLength(t, at, len + 3)) return longer;
    // One last character of the text, such as a final full stop, but never a
    // further digit or letter of what would then be another word.
    if (e + 1 == t.size() && !isWordChar(c)) return len;
    return 0;
}

int formOfLength(int len) { return len == 5 ? 1 : len == 8 ? 3 : len == 11 ? 4 : 5; }

} // namespace

int readSectionNumber(std::string_view t, std::size_t at, int& formCode)
{
    int len = 0;
    if (at < t.size() && isLetterForm(t[at]) && digitsAt(t, at + 1, 4)) {
        len = 5;
    } else if (digitsAt(t, at, 5)) {
        if ((t[at] - '0') * 10 + (t[at + 1] - '0') <= 16) len = 5;
    } else if (digitsAt(t, at, 2) && t[at] <= '4' && at + 2 < t.size() && isFiller(t[at + 2]) &&
               digitsAt(t, at + 3, 2) && at + 5 < t.size() && isFiller(t[at + 5]) && digitsAt(t, at + 6, 2)) {
        len = 8;
    }
    if (len == 0) return 0;
    len = acceptedLength(t, at, len);
    formCode = len ? formOfLength(len) : 0;
    return len;
}

int findSectionNumberReference(std::string_view t, std::string* title, int start, int& end,
                               SectionNumberReference& r)
{
    r = SectionNumberReference{};
    if (title) title->clear();
    const std::size_t n = t.size();
    const std::size_t limit = end > 0 ? std::min(n, static_cast<std::size_t>(end - 1)) : n;
    std::size_t i = start > 0 ? static_cast<std::size_t>(start - 1) : 0;
    std::size_t p = 0;
    int len = 0;
    while (i < limit) {
        if (!isDigit(t[i])) {
            ++i;
            continue;
        }
        p = (i > 0 && isLetterForm(t[i - 1])) ? i - 1 : i;
        if (validStart(t, p) && (len = readSectionNumber(t, p, r.formCode)) > 0) break;
        while (i < n && isDigit(t[i])) ++i;
    }
    if (len == 0) {
        end = static_cast<int>(limit) + 1;
        return 0;
    }
    r.position = static_cast<int>(p) + 1;
    r.length = len;
    end = static_cast<int>(p) + len + 1;

    // Before the number: '[', the word "section", a '[' before the word. Near
    // the start of the text only a '[' right before the number counts.
    if (p < 8) {
        if (p > 0 && t[p - 1] == '[') r.bracketState = BracketBefore;
    } else {
        std::size_t k = p;
        skipFillersBack(t, k);
        if (k > 0 && t[k - 1] == '[') {
            r.bracketState = BracketBefore;
            --k;
            skipFillersBack(t, k);
        }
        if (k >= 7 && equalsNoCase(t.substr(k - 7, 7), "section")) {
            r.sectionWord = true;
            k -= 7;
            skipFillersBack(t, k);
            if (r.bracketState == BracketNone && k > 0 && t[k - 1] == '[') r.bracketState = BracketBeforeWord;
        }
    }

    // After it: ']', '-', '['.
    std::size_t q = p + static_cast<std::size_t>(len);
    skipFillers(t, q);
    if (q < n && t[q] == ']') {
        if (r.bracketState == BracketBeforeWord) r.bracketState = BracketBeforeWordClosed;
        else if (r.bracketState == BracketBefore) r.bracketState = BracketAround;
        ++q;
        skipFillers(t, q);
    }
    if (q < n && t[q] == '-') {
        ++q;
        skipFillers(t, q);
    } else if (r.bracketState == BracketBeforeWordClosed) {
        r.bracketState = BracketClosedNoDash;
    }
    const int s = r.bracketState;
    if (q < n && t[q] == '[' && s != BracketBeforeWordClosed && s != BracketClosedNoDash && s != BracketAround) {
        r.bracketState = BracketAfter;
        ++q;
    }

    // The title: none when another section number follows; else the rest of
    // the text, inside brackets up to the ']' that closes them.
    int nextForm = 0;
    if (q < n && ((isLetterForm(t[q]) && q + 1 < n && isDigit(t[q + 1])) || (t[q] >= '0' && t[q] <= '4')) &&
        readSectionNumber(t, q, nextForm) > 0)
        return r.position;
    std::size_t e = n;
    if (r.bracketState != BracketNone) {
        int depth = (r.bracketState == BracketBeforeWord || r.bracketState == BracketBefore ||
                     r.bracketState == BracketAfter) ? 1 : 0;
        bool closed = depth == 0;
        for (std::size_t k = q; k < n; ++k) {
            if (t[k] == '[') {
                ++depth;
            } else if (t[k] == ']') {
                if (depth <= 1) {
                    e = k;
                    closed = true;
                    break;
                }
                --depth;
            }
        }
        if (!closed) return r.position;
    }
    std::string text;
    for (std::size_t k = q; k < e; ++k) {
        if (breakAt(t, k)) {
            text += ' ';
            k += kBreak.size() - 1;
        } else {
            text += t[k];
        }
    }
    while (!text.empty() && isFiller(text.back())) text.pop_back();
    if (text.size() > static_cast<std::size_t>(kMaxReferenceTitle)) text.resize(kMaxReferenceTitle);
    if (text.empty()) return r.position;
    r.titlePosition = static_cast<int>(q) + 1;
    r.titleLength = static_cast<int>(std::min<std::size_t>(e - q, kMaxReferenceTitle));
    if (title) *title = std::move(text);
    return r.position;
}

} // namespace tamrin
