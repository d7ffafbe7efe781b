#pragma once
// Finding a search text in a meta record's text, where lines are joined by
// "<br>" and a word broken across two lines carries 0xB8 before the "<br>".
// The text is compared in ANSI with every "<br>" read as one blank (and,
// with marks, every broken word joined again); positions and lengths are
// given in the record's own text, 1-based.
#include "sectiontext/util/ByteScan.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

struct TextMatch {
    int ignoreCase = 0;          // 1: letters match regardless of case
    int mode = 0;                // 1: words with any blanks between; 2: exactly, blanks included
    const char* searchText = nullptr;
    // Results.
    int position = 0;
    int length = 0;
    int bracketDepth = 0;
    int aloneInBrackets = 0;
    int exactCase = 0;
    int capitalisation = 0;      // 3 capitals, 1 small letters, 2 first letters capital, 0 mixed, 99 no word
    int boundary = 0;            // bit 0 a word character before, bit 1 one after
    std::string hitText;         // the hit as compared: ANSI, line breaks as blanks, broken words joined
};

void initTextMatch(TextMatch& tm);

// A record's text as the search compares it, made once for all the searches
// in that record.
class PreparedText {
public:
    PreparedText() = default;
    PreparedText(std::string_view recordText, bool withMarks, bool foldCase) { prepare(recordText, withMarks, foldCase); }
    // Makes this the given record's text, keeping the room of the last one
    // and the search text as taken apart, so that a search over many records
    // does not allocate for each.
    void prepare(std::string_view recordText, bool withMarks, bool foldCase);
    // The same, but the text as compared is made only when something needs
    // it: a search for one word without blanks reads the record's own bytes
    // where they tell the same (most records, most searches).
    void open(std::string_view recordText, bool withMarks, bool foldCase);

    std::string_view original() const { return original_; }
    bool withMarks() const { return withMarks_; }
    // Whether the text as compared has been made for this record.
    bool isPrepared() const { return built_; }
    // The text as compared, and where its bytes stand in the original: the
    // offset of compared byte k (k may be the compared size: the original's
    // size), and the first compared byte at or after an original offset.
    std::string_view compared() const
    {
        build();
        return {compared_.data(), comparedSize_};
    }
    std::size_t originOf(std::size_t k) const;
    std::size_t comparedIndexOf(std::size_t offset) const;

private:
    friend const char* findTextMatch(const PreparedText&, int, int&, TextMatch&);
    struct Pattern;
    enum class RawAnswer { Hit, None, Unsure };
    void build() const
    {
        if (!built_) makeCompared();
    }
    void makeCompared() const;
    RawAnswer findInRawBytes(const Pattern& pattern, int start, int& end, TextMatch& tm) const;
    int bracketDepthAt(std::size_t offset) const;
    std::string_view original_;
    bool withMarks_ = false;
    bool foldCase_ = false;
    // Made from the original on first need (the searches' own copies are kept).
    mutable bool built_ = false;
    // Whether the record's own bytes show what the compared text would: not
    // where a word broken over two lines is joined. 0 not known yet, 1 yes, 2 no.
    mutable signed char rawReadable_ = 0;
    mutable std::string compared_; // ANSI, folded when the search ignores case; room kept past comparedSize_
    mutable std::size_t comparedSize_ = 0;
    // The compared text in stretches copied byte for byte from the original,
    // each from where the last one ended (a line break taken as one blank,
    // a broken word joined): the first compared byte of each and its offset
    // in the original. Records have a few lines, so a few stretches.
    struct Stretch {
        std::size_t compared;
        std::size_t original;
    };
    mutable std::vector<Stretch> stretches_;
    mutable std::size_t stretchHint_ = 0; // the stretch of the byte asked for last
    void startStretch(std::size_t compared, std::size_t original) const;
    // Brackets counted so far: the hits of a record come in order, so each
    // byte before them is counted once.
    struct Pattern {
        bool made = false;
        std::string text;
        bool fold = false;
        int mode = 0;
        bool blank = false;          // nothing but blanks: nothing to look for
        std::size_t trimmedSize = 0; // without blanks either side
        bool sequence = false;
        std::vector<std::string> exactWords; // the words searched for, or the whole text
        std::vector<std::string> words;      // the same as compared (folded)
        std::vector<std::size_t> wordStarts; // where each word of the last hit stands
        // One word without blanks is looked for in the record's own bytes:
        // the bytes that compare equal to each of its first characters.
        bool raw = false;
        ChoiceRun rawStart;
        ChoiceRunScanner rawScanner;
    };
    mutable Pattern pattern_;
    mutable std::size_t bracketsCountedTo_ = 0;
    mutable long bracketDepth_ = 0;
};

// A quick look at a record's raw text, made once per search: false only when
// the record cannot hold a hit (the search text's first word does not occur
// in it), so that the record need not be prepared at all.
class TextMatchFilter {
public:
    explicit TextMatchFilter(const TextMatch& tm);
    // With marks, a word broken as "\xB8<br>" is seen joined, as the search sees it.
    bool mayMatch(std::string_view recordText, bool withMarks) const;
    // The same look at a whole section's stored text, whose records are not
    // made yet: a word may go on, past any 0xB8, anywhere later in the text.
    bool sectionMayMatch(std::string_view sectionText) const;

    enum class Joins { None, AtBreaks, AnywhereLater };

private:
    bool mayMatch(std::string_view text, Joins joins) const;

    std::string word_;              // first word of the search text, ANSI, folded as the search folds
    std::array<char, 256> compare_; // each OEM byte as the search compares it
    std::array<char, 8> firstBytes_{}; // the OEM bytes that compare equal to the word's first character
    std::size_t firstCount_ = 0;       // how many there are (only the first eight kept)
    bool markInWord_ = false;       // the break mark compares equal to a character of the word
};

// Whether a search for tm's text reads an opened record's own bytes (one
// word without blanks, in most records): a quick look first would only read
// them twice.
bool searchesRawBytes(const TextMatch& tm);

// The next hit at or after start (1-based) that ends before end (0: the end
// of the text): a pointer to it in the record text, or null. Fills the
// results and sets end just after the hit, for the next call. An empty search
// text (or one of blanks only) has no hit.
const char* findTextMatch(const PreparedText& text, int start, int& end, TextMatch& tm);
const char* findTextMatch(std::string_view text, int start, int& end, TextMatch& tm, bool withMarks);

} // namespace tamrin
