/*
 * Finds where a standard's designation starts in running text, tells which table entry its prefix
 * is, and measures how far its number reaches. The search stops at two adjacent capitals, then
 * tests the character in front and a short candidate list. Matching compares the text with the
 * organisation table's forms, and measuring walks number parts joined by '/'. A caller finds an
 * offset, matches there to get a code, then measures with that code; a found candidate may still
 * fail the match, whose shape test looks at what follows the prefix. The one state kept between
 * calls is the form index, built on first use.
 */
#include "sectiontext/standards/StandardFinder.h"

#include "platform/AsciiNoCase.h"
#include "sectiontext/util/AsciiDigit.h"
#include "sectiontext/util/ByteScan.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tamrin {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Gives '\0' past the end, so lookahead needs no bounds test: no character looked for in this code
// is a NUL.
char at(std::string_view t, std::size_t i) { return i < t.size() ? t[i] : '\0'; }

bool startsAt(std::string_view t, std::size_t i, std::string_view s)
{
    // The size test must come first, because substr throws when i lies beyond the end; i equal to
    // the size gives an empty rest.
    return i <= t.size() && t.substr(i).starts_with(s);
}

bool isDelimiter(char c, DesignationMode mode)
{
    // A line feed is not listed, so a prefix after one is found only when the search starts there
    // with lineStart set. '[' counts only in stored text, where it opens an action.
    switch (c) {
    case ' ': case '>': case ')': case '(': case ';': case ':': case ',': case '\xB0': return true;
    case '[': return mode == DesignationMode::LineFormat;
    default: return false;
    }
}

// Length of the separator at i (0 when none).
std::size_t separatorLength(std::string_view t, std::size_t i, DesignationMode mode)
{
    const char c = at(t, i);
    if (c == ' ' || (c == '\n' && i < t.size())) return 1;
    // In PlainText the hard space separates nothing here, although isDelimiter accepts it in front
    // of a prefix in both modes.
    if (mode == DesignationMode::PlainText) return startsAt(t, i, "&nbsp;") ? 6 : 0;
    if (c == '\xB0') return 1;
    return startsAt(t, i, "<br>") ? 4 : 0;
}

// Prefixes that start a search, by first letter. Every organisation of the
// table begins with one of them, so the table decides the rest.
constexpr std::array<std::string_view, 30> kCandidates{
    "UL",    "CAN",  "CGA",  "CISC/CPMA", "CSA",  "CSSBI", "CGSB", "EEMAC", "EIMA", "MSS",
    "MTL",   "NAAMM", "NEMA", "NFPA",     "SSPC", "AWPA",  "AWSA", "AWS",   "AWWA", "AASHTO",
    "AA",    "ACI",  "AITC", "AMCA",      "AMMA", "ANSI",  "API",  "ARI",   "ASHRAE", "ASTM"};

// Which two capitals begin some candidate: most capitals in running text
// begin an ordinary word and are passed over here.
constexpr std::array<std::array<bool, 26>, 26> kCandidatePairs = [] {
    std::array<std::array<bool, 26>, 26> t{};
    // Each candidate must begin with two capitals, or the index leaves the table and the constant
    // no longer compiles. "CISC/CPMA" sets row 2 (C), column 8 (I).
    for (std::string_view c : kCandidates) t[static_cast<std::size_t>(c[0] - 'A')][static_cast<std::size_t>(c[1] - 'A')] = true;
    return t;
}();

bool beginsCandidatePair(std::string_view t, std::size_t i)
{
    const char a = t[i];
    const char b = at(t, i + 1);
    // The two isUpper tests come before the lookup because they keep both indices within 0..25.
    return isUpper(a) && isUpper(b) && kCandidatePairs[static_cast<std::size_t>(a - 'A')][static_cast<std::size_t>(b - 'A')];
}

bool candidateAt(std::string_view t, std::size_t i)
{
    const char second = at(t, i + 1);
    // The order of candidates does not matter here, since the answer is only yes or no; which
    // organisation it is comes from the table's own order.
    for (std::string_view c : kCandidates)
        if (c[0] == t[i] && c[1] == second && startsAt(t, i, c)) return true;
    return false;
}

} // namespace

namespace {

// Tests the characters at q, just after the prefix and its separator, against what the member's
// class asks for. With class 3, "A23" fits, and in a row of kind 1 so does "086", where a zero
// stands in the letter's place.
bool shapeFits(int orgClass, int rowKind, std::string_view t, std::size_t q, DesignationMode mode)
{
    const char c = at(t, q);
    switch (orgClass) {
    case 0: return true;
    case 1: return isDigit(c);
    case 2: return isUpper(c);
    case 3: return (isUpper(c) && isDigit(at(t, q + 1))) || (rowKind == 1 && c == '0' && isDigit(at(t, q + 1)));
    case 4: {
        if (!isUpper(c)) return false;
        const std::size_t after = q + 1;
        // The number may follow the letter directly or after one separator: for "A 36" the digit
        // is found one place further on. Without a separator the second test repeats the first.
        return isDigit(at(t, after)) || isDigit(at(t, after + separatorLength(t, after, mode)));
    }
    default: return false;
    }
}

// The fixed inputs of a walk over one number part. t may reach beyond end, so lookahead can see
// past it; steps that must stay inside compare with end themselves, and run clamps its result.
struct PartWalk {
    StandardOrgCode code;
    std::string_view t;
    std::size_t end;
    DesignationMode mode;
    bool plain() const { return mode == DesignationMode::PlainText; }

    std::size_t run(std::size_t q) const;
    std::size_t entityLength(std::size_t q) const;
    std::size_t actionStartLength(std::size_t q) const;
    std::size_t actionEndLength(std::size_t q) const;
    std::size_t numberWordLength(std::size_t q) const;
};

// "&nbsp;", "&deg;": stepped over whole.
std::size_t PartWalk::entityLength(std::size_t q) const
{
    // An '&' before a blank, or one character before a full stop, is ordinary text. Otherwise a
    // ';' must follow 2 to 8 characters: "&deg;" has n = 3 and gives 5, "&nbsp;" has n = 4 and
    // gives 6.
    if (at(t, q + 1) == ' ' || at(t, q + 2) == '.') return 0;
    for (std::size_t n = 2; n <= 8; ++n)
        if (q + 1 + n < end && t[q + 1 + n] == ';') return n + 2;
    return 0;
}

std::size_t PartWalk::actionStartLength(std::size_t q) const
{
    if (!plain()) return t[q] == '[' ? 1 : 0;
    if (!startsAt(t, q, "<action")) return 0;
    const std::size_t gt = t.find('>', q);
    // An action tag whose '>' lies at or beyond end counts as no tag, so the walk does not step
    // into markup it cannot finish.
    return gt == npos || gt >= end ? 0 : gt + 1 - q;
}

std::size_t PartWalk::actionEndLength(std::size_t q) const
{
    if (!plain()) return t[q] == ']' ? 1 : 0;
    return startsAt(t, q, "</action>") ? 9 : 0;
}

// " No." or (French, SGML text) " N&deg;" after a CSA number belongs to it.
std::size_t PartWalk::numberWordLength(std::size_t q) const
{
    if (startsAt(t, q, " No.") && q + 4 <= end) return 4;
    if (plain() && (startsAt(t, q, " N&deg;") || startsAt(t, q, " n&deg;")) && q + 7 <= end) return 7;
    return 0;
}

// Walks on from q until a character that cannot belong to the number. Blanks, commas, slashes and
// the like end the part unless they stand inside brackets or an action, so "A23.1-04, and" ends
// before the comma.
std::size_t PartWalk::run(std::size_t q) const
{
    enum class Open { None, Paren, Action };
    Open first = Open::None;
    int parens = 0, actions = 0, dots = 0;
    std::size_t firstAction = npos;
    bool afterOrdinary = false;
    const bool kindOne = StandardsOrgTable::kind(code) == 1;

    while (q < end) {
        const char c = t[q];
        // Only the kind of bracket opened first protects separators: once a part has opened a
        // parenthesis, a later action does not make blanks part of the number.
        const bool inside = (first == Open::Paren && parens > 0) || (first == Open::Action && actions > 0);
        if (plain()) {
            // A hyphen, a blank and then an action are one number interrupted by markup; stepping
            // over both characters keeps the blank from ending the part.
            if (c == '-' && at(t, q + 1) == ' ' && startsAt(t, q + 2, "<action>")) { q += 2; continue; }
            // An action whose text begins with ", " starts the next item of a list, so the number
            // ends in front of it.
            if (c == '<' && startsAt(t, q, "<action>") && startsAt(t, q + 8, ", ")) break;
        } else {
            if (c == '-' && at(t, q + 1) == ' ' && at(t, q + 2) == '[') { q += 2; continue; }
            if (c == '[' && startsAt(t, q + 1, ", ")) break;
        }
        // Entities go before the separator test, because their closing ';' would otherwise end the
        // part.
        if (c == '&') {
            if (const std::size_t n = entityLength(q)) { q += n; afterOrdinary = true; continue; }
        }
        const bool br = c == '<' && !plain() && startsAt(t, q, "<br>");
        // A ')' that closes nothing opened in this part falls through to the separators and,
        // outside an action, ends the part: it belongs to the sentence around the designation.
        if (c == ')' && parens > 0) { --parens; ++q; afterOrdinary = false; continue; }
        if (c == ' ' || c == ',' || c == '/' || c == ':' || c == ';' || c == ')' || c == '\n' || br) {
            if (!inside) {
                // In a row of kind 1, "C22.2 No.60 and" runs on through " No." and ends after
                // "60". The word is stepped over whole, so its full stop does not add to dots.
                if (c == ' ' && kindOne && afterOrdinary) {
                    if (const std::size_t n = numberWordLength(q)) { q += n; continue; }
                }
                break;
            }
            q += br ? 4 : 1;
            afterOrdinary = false;
            continue;
        }
        if (c == '(') {
            if (first == Open::None) first = Open::Paren;
            ++parens; ++q; afterOrdinary = false;
            continue;
        }
        if (const std::size_t n = (c == '<' || c == '[') ? actionStartLength(q) : 0) {
            if (first == Open::None) first = Open::Action;
            // Remembers the first action of the part and is not changed later, so that the end can
            // fall back to it when an action stays open.
            if (actions == 0 && firstAction == npos) firstAction = q;
            ++actions; q += n; afterOrdinary = false;
            continue;
        }
        if (const std::size_t n = (c == '<' || c == ']') ? actionEndLength(q) : 0) {
            // An action end without its start belongs to markup that began before this part, so
            // the number stops in front of it.
            if (actions == 0) break;
            --actions; q += n; afterOrdinary = false;
            continue;
        }
        if (c == '.') {
            // Outside brackets the second dot ends the part: "A23.1. The" yields "A23.1". A first
            // dot is taken even at a sentence end, as in "A36. The", and is left to
            // trimDesignationEnd.
            if (++dots >= 2 && !inside) break;
            ++q; afterOrdinary = true;
            continue;
        }
        if (c == '<' && !inside) {
            // In "A36.</p>" the dot just before the tag ends the sentence, so it is given back and
            // the part ends after "36".
            if (dots == 1 && q > 0 && t[q - 1] == '.') --q;
            break;
        }
        ++q;
        afterOrdinary = true;
    }
    // With an action still open, the part is cut back to the first action it met, even if that one
    // was closed, so a designation does not end in the middle of markup.
    if (actions > 0 && firstAction != npos) return firstAction;
    // Steps of several characters, such as an action end, can carry q past end.
    return std::min(q, end);
}

} // namespace

namespace {

// Whether a prefix stands at i: two capitals that begin a candidate, at the
// line start or after a delimiter, spelling the whole candidate.
bool prefixStandsAt(std::string_view text, std::size_t i, std::size_t from, bool lineStart, char* delimiter,
                    DesignationMode mode)
{
    if (!beginsCandidatePair(text, i)) return false;
    const bool atLineStart = lineStart && i == from;
    // Offset 0 has no character in front of it and is accepted only as a line start.
    if (!atLineStart && (i == 0 || !isDelimiter(text[i - 1], mode))) return false;
    if (!candidateAt(text, i)) return false;
    // Written only for the prefix that wins, so the caller's value stays as it was when nothing is
    // found.
    if (delimiter) *delimiter = atLineStart ? '\0' : text[i - 1];
    return true;
}

} // namespace

std::size_t findStandardPrefix(std::string_view text, std::size_t from, std::size_t limit, bool lineStart,
                               char* delimiter, DesignationMode mode)
{
    // The limit bounds where a prefix may begin, not where it ends: its remaining letters may lie
    // beyond stop.
    const std::size_t stop = std::min(limit, text.size());
    // Every prefix begins with two capitals: text between such pairs is passed over sixteen bytes a step.
    for (std::size_t i = findPairInRange(text, from, stop, 'A', 'Z'); i < stop;
         i = findPairInRange(text, i + 1, stop, 'A', 'Z'))
        if (prefixStandsAt(text, i, from, lineStart, delimiter, mode)) return i;
    return text.size();
}

// Both searches leave the decision to prefixStandsAt, so they can differ only in the offsets the
// scan for capitals offers.
std::size_t findStandardPrefixByCapital(std::string_view text, std::size_t from, std::size_t limit, bool lineStart,
                                        char* delimiter, DesignationMode mode)
{
    const std::size_t stop = std::min(limit, text.size());
    for (std::size_t i = findByteInRange(text, from, stop, 'A', 'Z'); i < stop;
         i = findByteInRange(text, i + 1, stop, 'A', 'Z'))
        if (prefixStandsAt(text, i, from, lineStart, delimiter, mode)) return i;
    return text.size();
}

namespace {

// One prefix form with what a match needs to know about it. Its views point to the table's
// constant strings, so entries stay valid for the whole run.
struct FormRef {
    std::string_view form;
    char second;  // the form's second character, folded
    StandardOrgCode code;
    std::string_view memberName;
    int orgClass;
    int rowKind;
};

// The table's prefix forms in table order, grouped by their first letter
// (every form begins with a capital), so a match tries only a few.
const std::array<std::vector<FormRef>, 26>& formsByLetter()
{
    // Built once, on the first call, and only read afterwards. Entries are added in table order,
    // which firstFormAt relies on: "CSA-" has to be tried before "CSA", or the hyphen would be
    // left to the number.
    static const std::array<std::vector<FormRef>, 26> index = [] {
        std::array<std::vector<FormRef>, 26> byLetter;
        for (int r = 0; r < StandardsOrgTable::kRowCount; ++r) {
            const StandardsOrgRow& row = StandardsOrgTable::row(r);
            for (int m = 0; m < 4; ++m) {
                const StandardsOrgMember& member = row.members[static_cast<std::size_t>(m)];
                if (member.orgClass < 0) continue;
                for (int f = 0; f < 4; ++f) {
                    const std::string_view form = member.forms[static_cast<std::size_t>(f)];
                    if (form.empty()) break;
                    if (isUpper(form[0]))
                        byLetter[static_cast<std::size_t>(form[0] - 'A')].push_back(
                            {form, kAsciiUpper[static_cast<unsigned char>(form.size() > 1 ? form[1] : '\0')],
                             StandardOrgCode::make(r, m, f), member.name, member.orgClass, row.kind});
                }
            }
        }
        return byLetter;
    }();
    return index;
}

// The first form, in table order, with which text at pos begins and that
// accept takes; null when there is none.
template <class Accept>
const FormRef* firstFormAt(std::string_view text, std::size_t pos, Accept accept)
{
    // The pointer returned leads into the static index and so outlives the call.
    if (pos >= text.size()) return nullptr;
    const char first = kAsciiUpper[static_cast<unsigned char>(text[pos])];
    if (!isUpper(first)) return nullptr;
    const char second = kAsciiUpper[static_cast<unsigned char>(at(text, pos + 1))];
    for (const FormRef& ref : formsByLetter()[static_cast<std::size_t>(first - 'A')])
        if (ref.second == second && startsWithNoCase(text, pos, ref.form) && accept(ref)) return &ref;
    return nullptr;
}

} // namespace

bool matchStandardPrefix(StandardOrgCode& code, std::string_view text, std::size_t pos, DesignationMode mode)
{
    const FormRef* ref = firstFormAt(text, pos, [](const FormRef&) { return true; });
    if (!ref) return false;
    code = ref->code;
    std::size_t q = pos + ref->form.size();
    // A form that ends in a hyphen must be followed directly by the number. For "ASTM A36", the
    // form "ASTM" leaves q at 4, the blank moves it to 5, and "A3" fits class 4.
    if (ref->form.back() != '-') q += separatorLength(text, q, mode);
    return shapeFits(ref->orgClass, ref->rowKind, text, q, mode);
}

bool findPrefixFormOf(std::string_view orgName, std::string_view text, std::size_t pos, StandardOrgCode& code)
{
    // An empty member name would begin any orgName, so it is ruled out before the comparison.
    const FormRef* ref = firstFormAt(text, pos, [orgName](const FormRef& r) {
        return !r.memberName.empty() && startsWithNoCase(orgName, 0, r.memberName);
    });
    if (ref) code = ref->code;
    return ref != nullptr;
}

std::size_t skipDesignationPart(StandardOrgCode code, std::string_view text, std::size_t pos, std::size_t end,
                                DesignationMode mode)
{
    end = std::min(end, text.size());
    std::size_t q = std::min(pos, end);
    // Nothing is skipped after a hyphen, where the number must follow directly. Cutting the text
    // at end keeps a separator that crosses it from being counted.
    if (!(q > 0 && text[q - 1] == '-')) q += separatorLength(text.substr(0, end), q, mode);
    const StandardsOrgMember* member = StandardsOrgTable::member(code);
    // Class 4 numbers may have a blank after their letter. In "ASTM A 36" the letter and the blank
    // are passed here; otherwise the walk would stop right after "A".
    if (member && member->orgClass == 4 && isUpper(at(text.substr(0, end), q))) {
        ++q;
        q += separatorLength(text.substr(0, end), q, mode);
    }
    return PartWalk{code, text, end, mode}.run(std::min(q, end));
}

int measureStandardDesignation(StandardOrgCode code, std::string_view text, std::size_t pos, std::size_t end,
                               DesignationMode mode)
{
    end = std::min(end, text.size());
    if (pos >= end) return 0;
    // Clamped so that the result always fits the formatter, which takes 84.
    if (end - pos > static_cast<std::size_t>(kMaxMeasuredDesignation)) end = pos + kMaxMeasuredDesignation;
    // Lookahead in the loop below cannot see past end, while offsets still count from the start of
    // text.
    const std::string_view window = text.substr(0, end);
    std::size_t q = std::min(end, pos + StandardsOrgTable::prefixForm(code).size());
    // Takes one number part per round and goes on only across a '/', so q grows each time and the
    // loop ends. "ASTM A36/A36M and" gives a part end of 8, passes the '/', then ends at 13, which
    // is the length returned.
    for (;;) {
        const std::size_t partEnd = skipDesignationPart(code, window, q, end, mode);
        q = partEnd;
        while (q < end) {
            const std::size_t n = separatorLength(window, q, mode);
            if (n == 0) break;
            q += n;
        }
        // The separators passed above were only a look ahead for '/'; without one they are not
        // counted, as the length runs to partEnd.
        if (q >= end || window[q] != '/') return static_cast<int>(partEnd - pos);
        ++q;
        while (q < end) {
            const std::size_t n = separatorLength(window, q, mode);
            if (n == 0) break;
            q += n;
        }
        StandardOrgCode next;
        // Another organisation may follow the '/', and its class then rules the next part.
        // Otherwise, as with "A36M", the previous code stays in force.
        if (matchStandardPrefix(next, window, q, DesignationMode::PlainText)) {
            code = next;
            q += StandardsOrgTable::prefixForm(next).size();
        }
        q = std::min(q, end);
    }
}

void trimDesignationEnd(std::string_view text, std::size_t pos, int& length)
{
    // An empty length or one that reaches past the text is left unchanged.
    if (length <= 0 || pos + static_cast<std::size_t>(length) > text.size()) return;
    const char last = text[pos + static_cast<std::size_t>(length) - 1];
    // Takes off a single mark: "ASTM A36." goes from 9 to 8.
    if (last == '.' || last == '-') --length;
}

} // namespace tamrin
