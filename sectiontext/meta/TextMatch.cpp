#include "sectiontext/meta/TextMatch.h"

#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/lineformat/AnsiCase.h"
#include "sectiontext/util/BlankTrim.h"
#include "sectiontext/util/ByteScan.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tamrin {
namespace {

constexpr std::string_view kBreak = "<br>";
constexpr char kMark = static_cast<char>(0xB8);

// OEM to ANSI for comparing; control bytes stay as they are.
const std::array<char, 256>& toAnsiTable()
{
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        const ANSI_OEM_Cnvrt& pages = codePages();
        for (int c = 0; c < 256; ++c)
            t[static_cast<std::size_t>(c)] = static_cast<char>(c < 32 ? c : pages.toAnsi(static_cast<std::uint8_t>(c)));
        return t;
    }();
    return table;
}

char foldAnsi(char c) { return ansiLower(c); }

// Letters and digits of ANSI text, the underscore too.
constexpr std::array<bool, 256> kWordChars = [] {
    std::array<bool, 256> t{};
    for (int u = 0; u < 256; ++u)
        t[static_cast<std::size_t>(u)] = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                                         u == '_' || (u >= 0xC0 && u != 0xD7 && u != 0xF7) || u == 0xAA || u == 0xBA;
    return t;
}();

bool isWordChar(char c) { return kWordChars[static_cast<unsigned char>(c)]; }

bool breakAt(std::string_view t, std::size_t i) { return t.substr(i, kBreak.size()) == kBreak; }

// Of each ANSI byte: bit 0 a capital (its small form differs), bit 1 a
// small letter (its capital differs).
enum : unsigned char { kCapital = 1, kSmall = 2 };
const std::array<unsigned char, 256>& letterCases()
{
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int u = 0; u < 256; ++u) {
            const char c = static_cast<char>(u);
            t[static_cast<std::size_t>(u)] =
                static_cast<unsigned char>((ansiLower(c) != c ? kCapital : 0) | (ansiUpper(c) != c ? kSmall : 0));
        }
        return t;
    }();
    return table;
}

// How the words of a hit are written: 3 all in capitals, 2 each with a
// first letter capital and the rest small, 1 all in small letters (the
// first of these that every word fits), 0 none; a word of mixed case, like
// one without a letter, counts as no word; 99 when there is none.
int capitalisationOf(std::string_view hit)
{
    const std::array<unsigned char, 256>& cases = letterCases();
    // The classes every word so far fits: bit 1 small letters, bit 2 first
    // letter capital, bit 3 capitals; and those of the word being read.
    constexpr int kAll = (1 << 1) | (1 << 2) | (1 << 3);
    int common = kAll, word = kAll;
    bool anyWord = false, letterInWord = false;
    auto endWord = [&] {
        if (letterInWord && word != 0) {
            common &= word;
            anyWord = true;
        }
        word = kAll;
        letterInWord = false;
    };
    for (char c : hit) {
        if (c == ' ') {
            endWord();
            continue;
        }
        const unsigned char kind = cases[static_cast<unsigned char>(c)];
        if (!kind) continue;
        const bool isUpper = kind & kCapital, isLower = kind & kSmall;
        if (!isLower) word &= ~(1 << 1);
        if (!isUpper) word &= ~(1 << 3);
        if (letterInWord ? isUpper : !isUpper) word &= ~(1 << 2);
        letterInWord = true;
    }
    endWord();
    if (!anyWord) return 99;
    if (common & (1 << 3)) return 3;
    if (common & (1 << 2)) return 2;
    if (common & (1 << 1)) return 1;
    return 0;
}

std::vector<std::string> wordsOf(std::string_view s)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ') ++j;
        if (j > i) words.emplace_back(s.substr(i, j - i));
        i = j;
    }
    return words;
}

} // namespace

void initTextMatch(TextMatch& tm) { tm = TextMatch{}; }

// OEM to ANSI folded to small letters, for searches that ignore case.
const std::array<char, 256>& toFoldedAnsiTable()
{
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t = toAnsiTable();
        for (char& c : t) c = foldAnsi(c);
        return t;
    }();
    return table;
}

void PreparedText::prepare(std::string_view recordText, bool withMarks, bool foldCase)
{
    open(recordText, withMarks, foldCase);
    makeCompared();
}

void PreparedText::open(std::string_view recordText, bool withMarks, bool foldCase)
{
    original_ = recordText;
    withMarks_ = withMarks;
    foldCase_ = foldCase;
    built_ = false;
    rawReadable_ = 0;
    bracketsCountedTo_ = 0;
    bracketDepth_ = 0;
}

void PreparedText::makeCompared() const
{
    built_ = true;
    const std::string_view recordText = original_;
    const bool withMarks = withMarks_;
    const auto& table = foldCase_ ? toFoldedAnsiTable() : toAnsiTable();
    const std::size_t n = recordText.size();
    if (compared_.size() < n) compared_.resize(n); // only grown, so no record pays for blanking it
    char* const compared = compared_.data();
    stretches_.clear();
    stretches_.push_back({0, 0});
    stretchHint_ = 0;
    std::size_t out = 0;
    std::size_t nextAngle = std::min(recordText.find('<'), n);
    std::size_t nextMark = withMarks ? std::min(recordText.find(kMark), n) : n;
    for (std::size_t i = 0; i < n;) {
        // A run of ordinary bytes up to the next '<' (or mark) goes through
        // the table in one tight loop; each is looked for once per place.
        if (nextAngle < i) nextAngle = std::min(recordText.find('<', i), n);
        if (nextMark < i) nextMark = std::min(recordText.find(kMark, i), n);
        const std::size_t runEnd = std::min(nextAngle, nextMark);
        for (; i < runEnd; ++i, ++out) compared[out] = table[static_cast<unsigned char>(recordText[i])];
        if (i >= n) break;
        const char c = recordText[i];
        if (c == '<' && breakAt(recordText, i)) {
            compared[out++] = ' ';
            i += kBreak.size();
            startStretch(out, i);
        } else if (c == kMark && withMarks && breakAt(recordText, i + 1)) {
            i += 1 + kBreak.size(); // the word goes on on the next line
            startStretch(out, i);
        } else {
            compared[out++] = table[static_cast<unsigned char>(c)];
            ++i;
        }
    }
    comparedSize_ = out;
}

void PreparedText::startStretch(std::size_t compared, std::size_t original) const
{
    // A stretch with no byte yet is replaced by the next one.
    if (stretches_.back().compared == compared) stretches_.back().original = original;
    else stretches_.push_back({compared, original});
}

std::size_t PreparedText::originOf(std::size_t k) const
{
    build();
    // The bytes of a hit are asked for in a row: the last stretch is tried first.
    std::size_t s = stretchHint_;
    if (stretches_[s].compared > k || (s + 1 < stretches_.size() && stretches_[s + 1].compared <= k)) {
        s = static_cast<std::size_t>(std::upper_bound(stretches_.begin(), stretches_.end(), k,
                                                      [](std::size_t at, const Stretch& st) { return at < st.compared; }) -
                                     stretches_.begin()) -
            1; // the first stretch starts at 0
        stretchHint_ = s;
    }
    return stretches_[s].original + (k - stretches_[s].compared);
}

std::size_t PreparedText::comparedIndexOf(std::size_t offset) const
{
    build();
    // The first stretch whose last byte stands at or after offset (the
    // stretches' last offsets grow with them), or the empty one that can
    // close the list.
    std::size_t lo = 0, hi = stretches_.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const std::size_t end = mid + 1 < stretches_.size() ? stretches_[mid + 1].compared : comparedSize_;
        const Stretch& s = stretches_[mid];
        if (end == s.compared || s.original + (end - s.compared) > offset) hi = mid;
        else lo = mid + 1;
    }
    if (lo == stretches_.size()) return comparedSize_;
    const Stretch& s = stretches_[lo];
    return std::min(s.compared + (offset > s.original ? offset - s.original : 0), comparedSize_);
}

namespace {

// Whether a word broken at a line end ("\xB8<br>") is joined somewhere in text.
bool hasJoinedWord(std::string_view text)
{
    for (std::size_t i = text.find(kMark); i != std::string_view::npos; i = text.find(kMark, i + 1))
        if (breakAt(text, i + 1)) return true;
    return false;
}

// Whether any "<br>" shares a byte with text[at, at + size).
bool touchesBreak(std::string_view text, std::size_t at, std::size_t size)
{
    const std::size_t stop = at + size;
    for (std::size_t i = at >= 3 ? at - 3 : 0; i < stop; ++i) {
        const void* angle = std::memchr(text.data() + i, '<', stop - i);
        if (!angle) return false;
        i = static_cast<std::size_t>(static_cast<const char*>(angle) - text.data());
        if (breakAt(text, i)) return true;
    }
    return false;
}

// For each compared byte, the bytes of a record's text that compare equal
// to it (the first eight kept, all counted).
struct Forms {
    std::array<std::array<char, 8>, 256> bytes{};
    std::array<int, 256> count{};
};

const Forms& formsOf(bool fold)
{
    static const auto make = [](const std::array<char, 256>& table) {
        Forms f;
        for (int b = 0; b < 256; ++b) {
            const auto c = static_cast<unsigned char>(table[static_cast<std::size_t>(b)]);
            if (f.count[c] < 8) f.bytes[c][static_cast<std::size_t>(f.count[c])] = static_cast<char>(b);
            ++f.count[c];
        }
        return f;
    };
    static const Forms folded = make(toFoldedAnsiTable()), plain = make(toAnsiTable());
    return fold ? folded : plain;
}

// The search text taken apart: the words looked for as given and as
// compared, and for one word without blanks the bytes of the record's own
// text that compare equal to each of its first three characters (at most
// four forms each).
void takeApart(std::string_view search, std::string_view trimmed, bool fold, bool wordSequence,
               std::vector<std::string>& exactWords, std::vector<std::string>& words, bool& raw, ChoiceRun& rawStart)
{
    exactWords = wordSequence ? wordsOf(trimmed) : std::vector<std::string>{std::string(search)};
    words = exactWords;
    if (fold)
        for (std::string& w : words) std::transform(w.begin(), w.end(), w.begin(), foldAnsi);
    raw = false;
    rawStart = ChoiceRun{};
    if (words.size() != 1 || words[0].empty() || words[0].find(' ') != std::string::npos) return;
    const std::string& word = words[0];
    const Forms& forms = formsOf(fold);
    rawStart.size = static_cast<int>(std::min<std::size_t>(word.size(), std::size(rawStart.at)));
    bool fits = true;
    for (int k = 0; k < rawStart.size; ++k) {
        const auto c = static_cast<unsigned char>(word[static_cast<std::size_t>(k)]);
        fits = fits && forms.count[c] <= 4;
        for (int j = 0; fits && j < forms.count[c]; ++j) rawStart.at[k].add(forms.bytes[c][static_cast<std::size_t>(j)]);
    }
    raw = fits;
}

} // namespace

int PreparedText::bracketDepthAt(std::size_t offset) const
{
    if (offset < bracketsCountedTo_) {
        bracketsCountedTo_ = 0;
        bracketDepth_ = 0;
    }
    // Most records have no bracket: the bytes are passed over sixteen at a time.
    for (std::size_t k = findAnyOf(original_, bracketsCountedTo_, offset, '[', ']', ']'); k < offset;
         k = findAnyOf(original_, k + 1, offset, '[', ']', ']'))
        bracketDepth_ += original_[k] == '[' ? 1 : -1;
    bracketsCountedTo_ = offset;
    return bracketDepth_ > 0 ? static_cast<int>(bracketDepth_) : 0;
}

// Where no line break lies inside a hit and no broken word is joined in the
// record, the compared text is the record's own bytes through the table,
// with one blank for each "<br>": a word without blanks is found in the raw
// bytes, and what stands either side of it is read there too.
PreparedText::RawAnswer PreparedText::findInRawBytes(const Pattern& pattern, int start, int& end, TextMatch& tm) const
{
    const std::string_view raw = original_;
    if (rawReadable_ == 0) rawReadable_ = withMarks_ && hasJoinedWord(raw) ? 2 : 1;
    if (rawReadable_ == 2) return RawAnswer::Unsure;
    const std::string& word = pattern.words[0];
    const std::size_t m = word.size(), n = raw.size();
    const auto& table = pattern.fold ? toFoldedAnsiTable() : toAnsiTable();
    auto compare = [&](std::size_t i) { return table[static_cast<unsigned char>(raw[i])]; };
    auto noHit = [&] {
        end = static_cast<int>(n) + 1;
        return RawAnswer::None;
    };
    if (n < m) return noHit();
    const std::size_t last = n - m;
    const std::size_t known = static_cast<std::size_t>(pattern.rawStart.size); // characters the scan compared
    const std::size_t p =
        pattern.rawScanner.find(raw, static_cast<std::size_t>(std::max(start, 1) - 1), last, [&](std::size_t at) {
            std::size_t k = known;
            while (k < m && compare(at + k) == word[k]) ++k;
            return k == m && !touchesBreak(raw, at, m);
        });
    if (p > last) return noHit();
    const std::size_t after = p + m;
    tm.position = static_cast<int>(p) + 1;
    tm.length = static_cast<int>(m);
    end = static_cast<int>(after) + 1;

    const auto& ansi = toAnsiTable();
    std::string& hitText = tm.hitText;
    hitText.resize(m);
    for (std::size_t k = 0; k < m; ++k) hitText[k] = ansi[static_cast<unsigned char>(raw[p + k])];
    tm.exactCase = !pattern.fold || hitText == pattern.text ? 1 : 0;
    // The compared byte either side: a line break reads as a blank.
    if (p > 0 && isWordChar(p >= kBreak.size() && breakAt(raw, p - kBreak.size()) ? ' ' : compare(p - 1)))
        tm.boundary |= 1;
    if (after < n) {
        const char next = breakAt(raw, after) ? ' ' : compare(after);
        if (isWordChar(next) || next == '\'') tm.boundary |= 2;
    }
    tm.capitalisation = capitalisationOf(hitText);
    tm.bracketDepth = bracketDepthAt(p);
    if (tm.bracketDepth != 0 && tm.boundary == 0) {
        std::size_t k = p;
        for (;;) {
            if (k >= kBreak.size() && breakAt(raw, k - kBreak.size())) k -= kBreak.size();
            else if (k > 0 && compare(k - 1) == ' ') --k;
            else break;
        }
        std::size_t j = after;
        for (;;) {
            if (breakAt(raw, j)) j += kBreak.size();
            else if (j < n && compare(j) == ' ') ++j;
            else break;
        }
        tm.aloneInBrackets = (k > 0 && compare(k - 1) == '[' && j < n && compare(j) == ']') ? 1 : 0;
    }
    return RawAnswer::Hit;
}

bool searchesRawBytes(const TextMatch& tm)
{
    const std::string_view search = tm.searchText ? std::string_view(tm.searchText) : std::string_view();
    const std::string_view trimmed = trimBlanks(search);
    if (trimmed.empty()) return false;
    std::vector<std::string> exactWords, words;
    bool raw = false;
    ChoiceRun start;
    takeApart(search, trimmed, tm.ignoreCase == 1, tm.mode == 1 && trimmed.find(' ') != std::string_view::npos,
              exactWords, words, raw, start);
    return raw;
}

const char* findTextMatch(const PreparedText& pt, int start, int& end, TextMatch& tm)
{
    const char* const searchText = tm.searchText ? tm.searchText : "";
    tm.position = tm.length = tm.bracketDepth = tm.aloneInBrackets = tm.exactCase = tm.boundary = 0;
    tm.capitalisation = 0;
    const std::string_view original = pt.original_;
    const bool fold = tm.ignoreCase == 1;
    // The search text taken apart once for all the searches in the record
    // (and the records after it, while it stays the same).
    PreparedText::Pattern& pattern = pt.pattern_;
    if (!pattern.made || pattern.fold != fold || pattern.mode != tm.mode ||
        std::strcmp(pattern.text.c_str(), searchText) != 0) {
        const std::string_view search(searchText);
        const std::string_view trimmed = trimBlanks(search);
        pattern.made = true;
        pattern.text.assign(search);
        pattern.fold = fold;
        pattern.mode = tm.mode;
        pattern.blank = trimmed.empty();
        pattern.trimmedSize = trimmed.size();
        pattern.sequence = tm.mode == 1 && trimmed.find(' ') != std::string_view::npos;
        pattern.raw = false;
        if (!pattern.blank)
            takeApart(search, trimmed, fold, pattern.sequence, pattern.exactWords, pattern.words, pattern.raw,
                      pattern.rawStart);
        pattern.rawScanner = ChoiceRunScanner(pattern.rawStart);
    }
    if (pattern.blank) {
        end = static_cast<int>(original.size()) + 1;
        return nullptr; // nothing to look for: no hit, and never an empty one
    }
    const std::string_view search = pattern.text;
    const bool wordSequence = pattern.sequence;
    if (!pt.built_ && pattern.raw && end <= 0) {
        const PreparedText::RawAnswer answer = pt.findInRawBytes(pattern, start, end, tm);
        if (answer == PreparedText::RawAnswer::Hit) return original.data() + tm.position - 1;
        if (answer == PreparedText::RawAnswer::None) return nullptr;
    }

    const std::string_view compared = pt.compared();
    auto indexOf = [&](int offset) { return pt.comparedIndexOf(static_cast<std::size_t>(offset)); };
    std::size_t from = indexOf(std::max(start, 1) - 1);
    const std::size_t to = end > 0 ? indexOf(end - 1) : compared.size();
    if (to < from || to - from < pattern.trimmedSize) {
        end = static_cast<int>(original.size()) + 1;
        return nullptr;
    }

    const std::vector<std::string>& words = pattern.words;
    std::vector<std::size_t>& wordStarts = pattern.wordStarts;
    wordStarts.resize(words.size());
    std::size_t hitBegin = 0, hitEnd = 0;
    bool found = false;
    // The first word's places: its first two bytes looked for sixteen at a
    // time, the rest compared where they stand.
    const std::string_view firstWord = words[0];
    ByteChoice firstByte, secondByte;
    firstByte.add(firstWord[0]);
    if (firstWord.size() > 1) secondByte.add(firstWord[1]);
    auto nextPlace = [&](std::size_t at) {
        if (to < firstWord.size() || at > to - firstWord.size()) return std::string_view::npos;
        const std::size_t last = to - firstWord.size();
        for (;;) {
            std::size_t p;
            if (firstWord.size() == 1) {
                const void* q = std::memchr(compared.data() + at, firstWord[0], last + 1 - at);
                p = q ? static_cast<std::size_t>(static_cast<const char*>(q) - compared.data()) : last + 1;
            } else {
                p = findPairOf(compared, at, last, firstByte, secondByte);
            }
            if (p > last) return std::string_view::npos;
            if (firstWord.size() <= 2 || std::memcmp(compared.data() + p + 2, firstWord.data() + 2, firstWord.size() - 2) == 0)
                return p;
            at = p + 1;
        }
    };
    while (!found) {
        const std::size_t p = nextPlace(from);
        if (p == std::string_view::npos) break;
        std::size_t q = p + words[0].size();
        bool ok = true;
        if (wordSequence) {
            if (q < compared.size() && (isWordChar(compared[q]) || compared[q] == '\'')) ok = false;
            for (std::size_t w = 1; ok && w < words.size(); ++w) {
                std::size_t r = q;
                while (r < compared.size() && compared[r] == ' ') ++r;
                if (r == q && isWordChar(compared[q - 1])) ok = false;
                else if (compared.substr(r, words[w].size()) != words[w]) ok = false;
                wordStarts[w] = r;
                q = r + words[w].size();
            }
        }
        if (ok && q <= to) {
            wordStarts[0] = p;
            hitBegin = p;
            hitEnd = q;
            found = true;
        } else {
            from = p + 1; // go on after the place that failed
        }
    }
    if (!found) {
        end = static_cast<int>(original.size()) + 1;
        return nullptr;
    }

    // The hit in the record's own text, markers inside it at their full length.
    const auto& ansi = toAnsiTable();
    auto ansiAt = [&](std::size_t k) {
        const char c = original[pt.originOf(k)];
        return (c == '<' && compared[k] == ' ') ? ' ' : ansi[static_cast<unsigned char>(c)];
    };
    const std::size_t first = pt.originOf(hitBegin);
    std::size_t last = pt.originOf(hitEnd - 1) + 1;
    if (compared[hitEnd - 1] == ' ' && breakAt(original, last - 1)) last += kBreak.size() - 1;
    tm.position = static_cast<int>(first) + 1;
    tm.length = static_cast<int>(last - first);
    end = static_cast<int>(last) + 1;

    std::string& hitText = tm.hitText;
    hitText.clear();
    for (std::size_t k = hitBegin; k < hitEnd; ++k) hitText += ansiAt(k);
    if (!fold) {
        tm.exactCase = 1;
    } else if (wordSequence) {
        const std::vector<std::string>& exactWords = pattern.exactWords;
        tm.exactCase = 1;
        for (std::size_t w = 0; w < words.size(); ++w)
            for (std::size_t k = 0; k < exactWords[w].size(); ++k)
                if (ansiAt(wordStarts[w] + k) != exactWords[w][k]) tm.exactCase = 0;
    } else {
        tm.exactCase = hitText == search ? 1 : 0;
    }
    if (hitText.front() != ' ' && hitBegin > 0 && isWordChar(compared[hitBegin - 1])) tm.boundary |= 1;
    if (hitText.back() != ' ' && hitEnd < compared.size() &&
        (isWordChar(compared[hitEnd]) || compared[hitEnd] == '\''))
        tm.boundary |= 2;
    tm.capitalisation = capitalisationOf(hitText);

    tm.bracketDepth = pt.bracketDepthAt(first);
    if (tm.bracketDepth != 0 && tm.boundary == 0) {
        // The nearest characters outside the hit, blanks, line breaks and
        // broken-word marks passed over, must be the brackets themselves.
        const std::size_t b = hitBegin;
        std::size_t k = b;
        while (k > 0 && compared[k - 1] == ' ') --k;
        std::size_t j = hitEnd;
        while (j < compared.size() && compared[j] == ' ') ++j;
        tm.aloneInBrackets = (k > 0 && compared[k - 1] == '[' && j < compared.size() && compared[j] == ']') ? 1 : 0;
    }
    return original.data() + first;
}

TextMatchFilter::TextMatchFilter(const TextMatch& tm)
{
    const bool fold = tm.ignoreCase == 1;
    compare_ = fold ? toFoldedAnsiTable() : toAnsiTable();
    // The search text's first word.
    std::string_view text = trimLeadingBlanks(tm.searchText ? tm.searchText : "");
    word_.assign(text.substr(0, std::min(text.find(' '), text.size())));
    if (word_.empty()) return;
    if (fold) std::transform(word_.begin(), word_.end(), word_.begin(), foldAnsi);
    const Forms& forms = formsOf(fold);
    const auto first = static_cast<unsigned char>(word_[0]);
    firstCount_ = static_cast<std::size_t>(forms.count[first]);
    firstBytes_ = forms.bytes[first];
    markInWord_ = word_.find(compare_[static_cast<unsigned char>(kMark)]) != std::string::npos;
}

namespace {

// Whether a word may start at a place of raw text, broken words seen joined.
// At a break mark the word's rest may go on just after "<br>" (a record's
// text) or anywhere later (a section's text, where other lines and their
// codes come between); the last place each rest can start is found once.
class WordAt {
public:
    using Joins = TextMatchFilter::Joins;
    WordAt(std::string_view text, std::string_view word, const std::array<char, 256>& compare, Joins joins)
        : text_(text), word_(word), compare_(compare), joins_(joins),
          budget_(64 * (text.size() + word.size()) + 4096)
    {
    }

    // -1: no; 1: yes; 0: too much work to tell (taken as a yes).
    int matchAt(std::size_t j, std::size_t m)
    {
        const std::size_t first = m;
        while (m < word_.size()) {
            if (j >= text_.size()) return -1;
            if (depth_ > 0) { // the rests' scans are bounded; the first scan is as cheap as the plain one
                if (budget_ == 0) return 0;
                --budget_;
            }
            const char c = text_[j];
            if (c == kMark && m > first && joins_ != Joins::None) {
                if (joins_ == Joins::AtBreaks) {
                    if (breakAt(text_, j + 1)) {
                        j += 1 + kBreak.size();
                        continue;
                    }
                } else if (const long last = lastStart(m); last == kTooMuch || last > static_cast<long>(j)) {
                    return last == kTooMuch ? 0 : 1;
                }
            }
            if (compare_[static_cast<unsigned char>(c)] != word_[m]) return -1;
            ++m;
            ++j;
        }
        return 1;
    }

private:
    static constexpr long kUnknown = -2, kNone = -1, kTooMuch = -3;

    // The last place the word's rest from m on can start.
    long lastStart(std::size_t m)
    {
        if (lastStart_.empty()) lastStart_.assign(word_.size(), kUnknown); // made only once a word is broken
        long& last = lastStart_[m];
        if (last != kUnknown) return last;
        last = kNone;
        ++depth_;
        for (std::size_t j = text_.size(); j-- > 0;) {
            if (compare_[static_cast<unsigned char>(text_[j])] != word_[m]) continue;
            const int r = matchAt(j, m);
            if (r == 0 || r > 0) {
                last = r == 0 ? kTooMuch : static_cast<long>(j);
                break;
            }
        }
        --depth_;
        return last;
    }

    std::string_view text_;
    std::string_view word_;
    const std::array<char, 256>& compare_;
    Joins joins_;
    std::vector<long> lastStart_;
    std::size_t budget_;
    int depth_ = 0;
};

} // namespace

bool TextMatchFilter::mayMatch(std::string_view text, bool withMarks) const
{
    return mayMatch(text, withMarks ? Joins::AtBreaks : Joins::None);
}

bool TextMatchFilter::sectionMayMatch(std::string_view sectionText) const
{
    return mayMatch(sectionText, Joins::AnywhereLater);
}

bool TextMatchFilter::mayMatch(std::string_view text, Joins joins) const
{
    if (word_.empty()) return false;
    const std::size_t n = word_.size();
    if (text.size() < n) return false;
    // A joined word takes more bytes than it has characters, never fewer.
    const std::size_t lastStart = text.size() - n;
    // The next place of each byte that can begin the word, found with memchr.
    std::array<std::size_t, 8> next{};
    const std::size_t candidates = std::min(firstCount_, next.size());
    if (candidates < firstCount_) return true; // too many forms to chase: let the search decide
    if (candidates == 0) return false;                 // no byte of any text compares equal to its first character
    WordAt word(text, word_, compare_, joins);
    auto seek = [&](std::size_t k, std::size_t from) {
        const void* p = from <= lastStart ? std::memchr(text.data() + from, firstBytes_[k], lastStart + 1 - from) : nullptr;
        next[k] = p ? static_cast<std::size_t>(static_cast<const char*>(p) - text.data()) : text.size();
    };
    for (std::size_t k = 0; k < candidates; ++k) seek(k, 0);
    for (;;) {
        std::size_t k = 0;
        for (std::size_t c = 1; c < candidates; ++c)
            if (next[c] < next[k]) k = c;
        const std::size_t i = next[k];
        if (i > lastStart) return false;
        // Compared in line first; a break mark on the way takes the slow look.
        // A mark that compares equal to no character of the word stops the
        // plain compare by itself.
        const bool stopAtMarks = joins != Joins::None && markInWord_;
        std::size_t m = 1;
        while (m < n && compare_[static_cast<unsigned char>(text[i + m])] == word_[m] &&
               !(stopAtMarks && text[i + m] == kMark))
            ++m;
        if (m == n) return true;
        if (joins != Joins::None && text[i + m] == kMark && word.matchAt(i, 0) >= 0) return true;
        seek(k, i + 1);
    }
}

const char* findTextMatch(std::string_view text, int start, int& end, TextMatch& tm, bool withMarks)
{
    PreparedText opened;
    opened.open(text, withMarks, tm.ignoreCase == 1);
    const char* hit = findTextMatch(opened, start, end, tm);
    return hit;
}

} // namespace tamrin
