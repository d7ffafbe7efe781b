/*
 * Formats a designation for print and, separately, splits the text behind its prefix into parts.
 * Formatting puts in hard spaces, with rules chosen by the organisation's format kind and class.
 * Parsing runs in a fixed order: a French mark is taken off, the number and year are found, a
 * series word is moved to the suffix, and alternatives are split last. The steps share one text
 * and one set of parts, and a numberLength of 0 stops the later steps. The offsets found belong to
 * the text as the parser leaves it, so the alternatives must be cut from that text.
 */
#include "sectiontext/standards/StandardDesignation.h"

#include "sectiontext/lineformat/OemCase.h"
#include "sectiontext/util/AsciiDigit.h"
#include "sectiontext/util/BlankTrim.h"

#include <algorithm>

namespace tamrin {

namespace {

constexpr std::size_t npos = std::string::npos;

bool isBlankOrHardSpace(char c) { return c == ' ' || c == kHardSpace; }

std::string cut(std::string s, std::size_t capacity)
{
    if (s.size() > capacity) s.resize(capacity);
    return s;
}

// ---- formatting ----------------------------------------------------------

// Inserts c unless the text would grow past the formatter's limit.
bool insertHardSpace(std::string& s, std::size_t pos)
{
    // The size is tested before the insertion, so a text of 84 characters can take one more hard
    // space and a text of 85 none.
    if (s.size() >= static_cast<std::size_t>(kMaxFormattedLength) || pos > s.size()) return false;
    s.insert(pos, 1, kHardSpace);
    return true;
}

// Kind 1 writes "No" (or "N°" in French) apart from the number before it.
void separateNumberWord(std::string& s)
{
    // Only the first match is looked at, and "No" goes before the forms with the degree sign.
    // "C22.2No. 141" gets a hard space in front of "No"; a word that already has a blank there, or
    // that opens the text, is left alone.
    std::size_t at = s.find("No");
    if (at == npos) at = s.find("N\xF8");
    if (at == npos) at = s.find("n\xF8");
    if (at != npos && at > 0 && !isBlankOrHardSpace(s[at - 1])) insertHardSpace(s, at);
}

// ASTM numbers are a one-letter series and digits ("A 36"): keep the two
// together. sep is the separator in front of the series letter.
void separateSeriesLetters(std::string& s, std::size_t afterPrefix, bool prefixEndsInDash)
{
    if (afterPrefix < s.size() && s[afterPrefix] == ' ') s[afterPrefix] = kHardSpace;
    // A prefix form that ends in '-' has already taken its separator.
    std::size_t sep = prefixEndsInDash && afterPrefix > 0 ? afterPrefix - 1 : afterPrefix;
    for (;;) {
        // The series is taken to be one letter, so the digits would start two behind the
        // separator. Behind a prefix of four characters, "A36/A36M" has its separator at 4 and a
        // digit at 6, which gives "A 36"; the '/' then serves as the separator for the second
        // number. If a blank already follows the letter, the test fails and nothing is added.
        if (sep + 2 < s.size() && isDigit(s[sep + 2])) insertHardSpace(s, sep + 2);
        sep = s.find('/', sep + 1);
        if (sep == npos) break;
    }
}

void joinBracketToDash(std::string& s)
{
    // Turns "- [" into "-[" at the first bracket, taking out one blank. The bracket must be at
    // offset 2 or later for both characters before it to exist.
    const std::size_t k = s.find('[');
    if (k != npos && k >= 2 && isBlankOrHardSpace(s[k - 1]) && s[k - 2] == '-') s.erase(k - 1, 1);
}

// ---- parsing -------------------------------------------------------------

struct YearRead {
    // Empty when no year was read; both counts are then 0, and callers test one of them instead of
    // the text.
    std::string year;
    std::size_t consumed = 0;  // blanks before, digits, blanks after
    std::size_t digits = 0;
};

// Two-digit years: 00-09 are this century, 70-99 (ASTM: 40-99) the last one.
// Anything else is not read as a year.
YearRead readYear(std::string_view t, std::size_t pos, std::size_t maxChars, int lowByte)
{
    if (pos > t.size()) return {};
    std::size_t i = pos;
    while (i < t.size() && t[i] == ' ') ++i;
    // maxChars counts from the first character behind the leading blanks, so a caller can pass a
    // bare number of digits.
    const std::size_t avail = std::min(maxChars, t.size() - i);
    YearRead r;
    // The four-digit form is tried first, because "2004" would otherwise be tested as "20" and
    // refused.
    if (avail >= 4 && (t[i] == '1' || t[i] == '2') && isDigit(t[i + 1]) && isDigit(t[i + 2]) && isDigit(t[i + 3])) {
        r.year = std::string(t.substr(i, 4));
        r.digits = 4;
    } else if (avail >= 2 && isDigit(t[i]) && isDigit(t[i + 1])) {
        const char first = t[i];
        // With low byte 5, "55" is read as 1955; with another low byte it is no year.
        const char lowest = lowByte == 5 ? '4' : '7';
        if (first == '0' || (first >= lowest && first <= '9')) {
            r.year = (first == '0' ? "20" : "19") + std::string(t.substr(i, 2));
            r.digits = 2;
        }
    }
    if (r.digits == 0) return {};
    i += r.digits;
    while (i < t.size() && t[i] == ' ') ++i;
    // For "94 " the year is 1994, digits is 2 and consumed is 3, so the caller goes on at the next
    // character that is not a blank.
    r.consumed = i - pos;
    return r;
}

// "M", "P", "A" in that order, each optional, either case.
std::size_t metricMarkerLength(std::string_view t, std::size_t pos)
{
    std::size_t n = 0;
    // n moves on only at a match, so "MA" counts 2, while "AM" counts 1: once 'A' has matched, no
    // letter is left to look for.
    for (char want : {'M', 'P', 'A'}) {
        if (pos + n < t.size() && oemUpper(t[pos + n]) == want) ++n;
    }
    return n;
}

// An empty text also passes, with 0 digits. When the result is false, digits holds only the count
// up to the offending character.
bool onlyDigitsAndBlanks(std::string_view t, std::size_t& digits)
{
    digits = 0;
    for (char c : t) {
        if (isDigit(c)) ++digits;
        else if (c != ' ') return false;
    }
    return true;
}

std::size_t countDigits(std::string_view t)
{
    return static_cast<std::size_t>(std::count_if(t.begin(), t.end(), isDigit));
}

std::string withoutEnclosingParentheses(std::string s)
{
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') s = s.substr(1, s.size() - 2);
    return s;
}

struct Parse {
    // text and out belong to the caller and are changed in place. low is the low byte of the
    // organisation code and picks rules for single organisations; kind is the format kind from the
    // table.
    std::string& text;
    int low;
    int kind;
    StandardDesignationParts& out;

    void generalPurposeNumber();
    void numberWithDash();
    void numberWithoutDash();
    void yearAfterColonBehindDash(std::size_t lastDash);
    void moveSeriesWord();
    void splitAlternatives();
    bool editionMarker(std::size_t lastDash);
    void yearAndRevision(std::size_t lastDash, const YearRead& y);
};

// "1-GP-12c": the number runs to the end of the digits behind the second '-'.
void Parse::generalPurposeNumber()
{
    const std::size_t n = text.size();
    const std::size_t d1 = text.find('-');
    const std::size_t d2 = text.find('-', d1 + 1);
    if (d2 == npos) return;
    std::size_t i = d2 + 1;
    // Without a digit here numberLength stays 0. For "1-GP-12M-94" the digits end at 7 and the
    // marker at 8, so the number is "1-GP-12M" and the year, read behind the next '-', is 1994.
    if (i < n && isDigit(text[i])) {
        while (i < n && isDigit(text[i])) ++i;
        i += metricMarkerLength(text, i);
        out.numberLength = static_cast<int>(i);
    }
    while (i < n && text[i] != ' ') {
        if (text[i] == '-') {
            const YearRead y = readYear(text, i + 1, npos, low);
            if (y.consumed) {
                out.year = y.year;
                i += 1 + y.consumed;
                continue;
            }
        }
        ++i;
    }
    if (i < n) out.suffix = std::string(trimBlanks(std::string_view(text).substr(i + 1)));
}

void Parse::yearAndRevision(std::size_t lastDash, const YearRead& y)
{
    const std::size_t n = text.size();
    out.numberLength = static_cast<int>(lastDash);
    out.year = y.year;
    // For "A23.1-04(R2009)" the last '-' is at 5 and rest is 8. The bracket and the 'R' are
    // stepped over, 2009 becomes the edition, and nothing is left for the suffix.
    const std::size_t rest = lastDash + 1 + y.consumed;
    if (rest >= n) return;
    // A revision: "(R2004)", "(2004)", "R2004" ...
    std::size_t k = rest;
    if (text[k] == '(') ++k;
    while (k < n && text[k] == ' ') ++k;
    if (k < n && text[k] == 'R') ++k;
    const YearRead r = readYear(text, k, npos, low);
    if (r.consumed) {
        k += r.consumed;
        if (k < n && text[k] == ')') ++k;
        out.edition = r.year;
        out.suffix = std::string(trimBlanks(std::string_view(text).substr(k)));
    } else {
        // What follows is no revision year, so all of it is kept, with any bracket or 'R' that was
        // stepped over above.
        out.suffix = std::string(trimBlanks(std::string_view(text).substr(rest)));
    }
}

// CSA-style edition markers behind the last '-': "M89", "F89", "FM89".
bool Parse::editionMarker(std::size_t lastDash)
{
    // A false result leaves out untouched, so the caller can still try another reading of the same
    // tail.
    if (kind < 1 || kind > 4) return false;
    std::size_t k = lastDash + 1;
    while (k < text.size() && text[k] == ' ') ++k;
    std::size_t len = 0;
    bool french = false;
    // "FM" must be tested before 'F': with only the 'F' taken, the year would be looked for at the
    // 'M' and not be found.
    if (text.compare(k, 2, "FM") == 0) len = 2, french = true;
    else if (k < text.size() && text[k] == 'M') len = 1;
    else if (k < text.size() && text[k] == 'F') len = 1, french = true;
    if (len == 0) return false;
    const YearRead y = readYear(text, k + len, npos, low);
    if (!y.consumed) return false;
    out.year = y.year;
    out.numberLength = static_cast<int>(lastDash);
    if (french) out.language = 'F';
    // In "A23.1-M89 (R94)" the year is 1989 and the edition becomes "R94", without its brackets.
    out.edition = withoutEnclosingParentheses(std::string(trimBlanks(std::string_view(text).substr(k + len + y.consumed))));
    return true;
}

void Parse::numberWithDash()
{
    const std::size_t n = text.size();
    const std::size_t lastDash = text.rfind('-');
    const std::string_view sv(text);

    // SSPC "85-01": two two-digit groups are the number as a whole.
    if (low == 80 && n >= 5 && isDigit(text[0]) && isDigit(text[1]) && text[2] == '-' && isDigit(text[3]) &&
        isDigit(text[4]) && sv.substr(5).find_first_not_of(' ') == npos) {
        // "85-01" gives the year 1985 and keeps all 5 characters as the number. In "12-34" the
        // first group is no year, so the general rules below apply: the number is "12" and the
        // suffix "34".
        const YearRead y = readYear(text, 0, 2, low);
        if (y.consumed) {
            out.year = y.year;
            out.numberLength = 5;
            return;
        }
    }

    const std::string_view tail = sv.substr(lastDash + 1);
    std::size_t digits = 0;
    // Without a digit behind the last '-' nothing is set, and numberLength 0 keeps the later steps
    // from running.
    if (countDigits(tail) == 0) return;
    if (onlyDigitsAndBlanks(tail, digits)) {
        // The tail "141" of "C22.2-141" is no year. For low byte 83 it stays in the number, which
        // is then 9 characters long; otherwise the number is the 5 characters "C22.2" and "141"
        // becomes the suffix.
        const YearRead y = readYear(text, lastDash + 1, digits, low);
        if (y.consumed) {
            out.year = y.year;
            out.numberLength = static_cast<int>(lastDash);
        } else if (low == 83) {
            out.numberLength = static_cast<int>(lastDash + 1 + digits);
        } else {
            out.suffix = std::string(trimBlanks(tail));
            out.numberLength = static_cast<int>(lastDash);
        }
    } else {
        // A tail with other characters in it is tried as a year first, then as an edition marker.
        // Only low byte 83 has a third reading, which adds the leading digits to the number and
        // makes the rest the suffix.
        const YearRead y = readYear(text, lastDash + 1, npos, low);
        if (y.consumed) {
            yearAndRevision(lastDash, y);
        } else if (!editionMarker(lastDash) && low == 83) {
            std::size_t k = lastDash + 1;
            while (k < n && isDigit(text[k])) ++k;
            out.numberLength = static_cast<int>(k);
            out.suffix = std::string(trimBlanks(sv.substr(k)));
        }
    }
    if (out.numberLength > 0 && out.year.empty()) yearAfterColonBehindDash(lastDash);
}

// "C22.2 No. 141-10:2010": a year written after a colon.
void Parse::yearAfterColonBehindDash(std::size_t lastDash)
{
    const std::size_t colon = text.find(':', lastDash + 1);
    if (colon == npos) return;
    std::size_t digits = 0;
    if (!onlyDigitsAndBlanks(std::string_view(text).substr(colon + 1), digits)) return;
    const YearRead y = readYear(text, colon + 1, digits, low);
    if (!y.consumed) return;
    out.year = y.year;
    const std::string yearText = text.substr(colon + 1, y.consumed);
    const std::size_t len = static_cast<std::size_t>(out.numberLength);
    if (len >= yearText.size() && text.compare(len - yearText.size(), yearText.size(), yearText) == 0)
        out.numberLength = static_cast<int>(len - yearText.size());
}

void Parse::numberWithoutDash()
{
    const std::size_t colon = text.find(':');
    if (colon == npos) {
        out.numberLength = static_cast<int>(text.size());
        return;
    }
    std::size_t digits = 0;
    if (!onlyDigitsAndBlanks(std::string_view(text).substr(colon + 1), digits)) return;
    const YearRead y = readYear(text, colon + 1, digits, low);
    if (!y.consumed) return;
    out.year = y.year;
    // In "123:2004" the colon is at 3 and the year takes the text to its end at 8, so the number
    // is "123". If the year does not reach the end, numberLength stays 0.
    if (colon + 1 + y.consumed == text.size()) out.numberLength = static_cast<int>(colon);
}

// "A23.1 Series-94": the word belongs to the suffix, not to the number.
void Parse::moveSeriesWord()
{
    const std::size_t dash = text.rfind('-');
    std::size_t e = dash == npos ? text.size() : dash;
    while (e > 0 && text[e - 1] == ' ') --e;
    // The comparison ignores case, but the word goes into the suffix as it was written.
    if (e < 6 || toOemLower(std::string_view(text).substr(e - 6, 6)) != "series") return;
    const std::size_t word = e - 6;
    if (word >= static_cast<std::size_t>(out.numberLength)) return;
    const std::string written = text.substr(word, 6);
    // For "A23.1 Series-94" the word starts at 6. It is put in front of any suffix already found,
    // and the blanks before it are dropped too, so numberLength goes from 12 to 5.
    out.suffix = out.suffix.empty() ? written : out.suffix + " " + written;
    std::size_t b = word;
    while (b > 0 && text[b - 1] == ' ') --b;
    out.numberLength = static_cast<int>(b);
}

bool oneOf(int v, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), v) != list.end();
}

void Parse::splitAlternatives()
{
    std::size_t slash = text.find('/');
    if (slash == npos) return;
    const bool csaLike = oneOf(low, {0, 139, 141, 192});
    if (csaLike) {
        // "A23.1-94/A23.2-94": the first year repeats the last one; drop it.
        const std::size_t dash = text.find('-');
        if (dash != npos && dash < slash) {
            // The marker is stepped over so that "-M94/" is handled like "-94/".
            std::size_t k = dash + 1 + metricMarkerLength(text, dash + 1);
            const std::size_t digitsStart = k;
            while (k < text.size() && isDigit(text[k])) ++k;
            const std::size_t digits = k - digitsStart;
            std::size_t b = k;
            while (b < text.size() && text[b] == ' ') ++b;
            const YearRead y = digits ? readYear(text, digitsStart, digits, low) : YearRead{};
            // The digits must be a year as a whole and reach the '/', apart from blanks. "941"
            // fails, because only two of its three digits are read as a year.
            if (b == slash && y.digits == digits && digits > 0 && k <= static_cast<std::size_t>(out.numberLength)) {
                text.erase(dash, k - dash);
                // The erased characters lay before the end of the number and the '/', so both
                // offsets move back with them. In "A23.1-94/A23.2-94" three characters go:
                // numberLength drops from 14 to 11 and slash from 8 to 5.
                out.numberLength -= static_cast<int>(k - dash);
                slash -= k - dash;
            }
        }
    }
    bool split = false;
    if (csaLike || oneOf(low, {9, 79, 142, 144, 200, 201, 208})) {
        // For these organisations a digit directly before the '/' is enough to show that a number
        // ends there.
        split = slash > 0 && isDigit(text[slash - 1]);
    } else if (kind == 5 || oneOf(low, {12, 17, 72})) {
        // Here the second half must repeat the first and carry a metric marker: "325/325M" is
        // split, "325/326M" is not.
        split = text.compare(slash + 1, slash, text, 0, slash) == 0 && slash + 1 + slash <= text.size() &&
                metricMarkerLength(text, slash + 1 + slash) >= 1;
    }
    // The '/' must lie inside the number for the alternatives to mean anything.
    if (split && slash < static_cast<std::size_t>(out.numberLength)) {
        // slashPosition counts from 0 and so is also the length of the first number;
        // secondPosition counts from 1. A '/' at offset 5 gives 5 and 7.
        out.slashPosition = static_cast<int>(slash);
        out.secondPosition = static_cast<int>(slash + 2);
    }
}

} // namespace

int formatStandardNumber(std::string& out, std::string_view designation, StandardOrgCode code)
{
    // out is emptied before designation is read, so designation must not be a view into out.
    out.clear();
    const int len = static_cast<int>(designation.size());
    if (len < 1 || len > kMaxDesignationLength) return -1;
    // An unknown organisation (255) or any code outside the table cannot be formatted.
    const std::string_view prefix = StandardsOrgTable::prefixForm(code);
    if (prefix.empty()) return -1;
    const int kind = StandardsOrgTable::kind(code);
    out.assign(designation);
    const int p = static_cast<int>(prefix.size());
    // For kind 0 the text is copied as it is, and the number is taken to start behind a single
    // separator.
    if (kind == 0) return p + 2;
    if (kind > 9) return 0;

    const std::size_t after = std::min(static_cast<std::size_t>(p), out.size());
    const char next = after < out.size() ? out[after] : '\0';
    const bool prefixEndsInDash = prefix.back() == '-';
    int result;
    if (next != '-' && !isBlankOrHardSpace(next) && !prefixEndsInDash) {
        insertHardSpace(out, after);
        result = p + 1;
    } else {
        // Blanks, hard spaces and dashes in front of the number are stepped over but stay in the
        // text. "CSA A23.1" with a prefix of 3 characters gives i = 4 and the result 5.
        std::size_t i = after;
        while (i < out.size() && (isBlankOrHardSpace(out[i]) || out[i] == '-')) ++i;
        result = static_cast<int>(i) + 1;
    }
    if (kind == 1) separateNumberWord(out);
    const StandardsOrgMember* member = StandardsOrgTable::member(code);
    if (member && member->orgClass == 4) separateSeriesLetters(out, after, prefixEndsInDash);
    joinBracketToDash(out);
    return result;
}

int parseStandardDesignation(std::string& text, StandardOrgCode code, StandardDesignationParts& parts,
                             std::size_t suffixCapacity)
{
    // Cleared before the first return, so an empty text does not leave the parts of an earlier
    // call behind.
    parts = {};
    if (text.empty()) return 0;
    const int kind = StandardsOrgTable::kind(code);
    Parse p{text, code.lowByte(), kind, parts};

    if ((kind == 1 || kind == 3) && text.compare(0, 3, "(F)") == 0) {
        // Removed before any offset is taken, so the lengths found later count from the text
        // without the mark.
        text.erase(0, 3);
        parts.language = 'F';
    }
    const std::string lower = toOemLower(text);
    // These texts are not split: they count as parsed, with numberLength 0 and no year, but keep a
    // language found above.
    if (lower.find("subscription") != npos || lower.find("publication") != npos) return 1;

    if (lower.find("-gp-") != npos) {
        p.generalPurposeNumber();
    } else {
        if (text.find('-') != npos) p.numberWithDash();
        else p.numberWithoutDash();
        // Must run before the split, which accepts a '/' only inside the number as shortened here.
        if (parts.numberLength > 0) p.moveSeriesWord();
    }
    if (parts.numberLength > 0) p.splitAlternatives();
    // Cut only now, because moving the series word can still lengthen the suffix.
    parts.edition = cut(parts.edition, StandardDesignationParts::kEditionCapacity);
    parts.suffix = cut(parts.suffix, suffixCapacity);
    return 1;
}

std::string_view StandardDesignationParts::firstAlternative(std::string_view text) const
{
    // Without a split this is the whole number. The text must be the one the parser changed, since
    // a removed mark or year would shift the cut.
    if (slashPosition <= 0) return text.substr(0, std::min(text.size(), static_cast<std::size_t>(numberLength)));
    return text.substr(0, static_cast<std::size_t>(slashPosition));
}

std::string_view StandardDesignationParts::secondAlternative(std::string_view text) const
{
    if (slashPosition <= 0 || numberLength <= slashPosition) return {};
    // In "325/325M" the '/' is at 3 and the number is 8 long, so offsets 4 to 7 give "325M" and
    // the first alternative is "325".
    const std::size_t from = static_cast<std::size_t>(slashPosition) + 1;
    const std::size_t to = std::min(text.size(), static_cast<std::size_t>(numberLength));
    return from < to ? text.substr(from, to - from) : std::string_view{};
}

} // namespace tamrin
