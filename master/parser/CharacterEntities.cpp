/*
 * Translates between character entities such as "&eacute;" and single bytes, using one fixed
 * table. Lookups go through an index keyed by the first six characters of a name, in which the
 * earliest row of a repeated name wins. Expansion, encoding and change-mark normalization all rely
 * on that rule, and expansion and normalization share one test for what counts as a reference. A
 * last function, independent of the table, cuts out the text between two markers without regard to
 * case.
 */
#include "master/parser/CharacterEntities.h"

#include "master/parser/AsciiCase.h"
#include "master/layout/ParserLog.h"
#include "master/parser/WordIndex.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tamrin {

namespace {

// Row order matters. "pound" and "divide" each occur twice with different bytes, and reading a
// reference takes the first: 0x23 and 0x2F. Moving a row can therefore change how text is read and
// which bytes encodeEntities can name.
constexpr CharacterEntity kEntities[kEntityCount] = {
    {"sect", 0x15}, {"excl", 0x21}, {"quot", 0x22}, {"pound", 0x23}, {"dollar", 0x24}, {"percnt", 0x25},
    {"amp", 0x26}, {"apos", 0x27}, {"lpar", 0x28}, {"rpar", 0x29}, {"ast", 0x2A}, {"plus", 0x2B},
    {"comma", 0x2C}, {"hyphen", 0x2D}, {"period", 0x2E}, {"divide", 0x2F}, {"colon", 0x3A}, {"semi", 0x3B},
    {"lt", 0x3C}, {"equals", 0x3D}, {"gt", 0x3E}, {"quest", 0x3F}, {"commat", 0x40}, {"Ccedil", 0x80},
    {"uuml", 0x81}, {"eacute", 0x82}, {"acirc", 0x83}, {"auml", 0x84}, {"agrave", 0x85}, {"aring", 0x86},
    {"ccedil", 0x87}, {"ecirc", 0x88}, {"euml", 0x89}, {"egrave", 0x8A}, {"iuml", 0x8B}, {"icirc", 0x8C},
    {"igrave", 0x8D}, {"Auml", 0x8E}, {"Aring", 0x8F}, {"Icirc", 0x49}, {"Acirc", 0x41}, {"Eacute", 0x90},
    {"aelig", 0x91}, {"AElig", 0x92}, {"ocirc", 0x93}, {"ouml", 0x94}, {"ograve", 0x95}, {"ucirc", 0x96},
    {"ugrave", 0x97}, {"yuml", 0x98}, {"Ouml", 0x99}, {"Uuml", 0x9A}, {"cent", 0x9B}, {"pound", 0x9C},
    {"yen", 0x9D}, {"Agrave", 0x41}, {"Ecirc", 0x45}, {"acircu", 0x83}, {"ecircu", 0x88}, {"icircu", 0x8C},
    {"ocircu", 0x93}, {"ucircu", 0x96}, {"Egrave", 0x45}, {"Ocirc", 0x4F}, {"Ucirc", 0x55}, {"Euml", 0x45},
    {"Iuml", 0x49}, {"aacute", 0xA0}, {"iacute", 0xA1}, {"oacute", 0xA2}, {"uacute", 0xA3}, {"ntilde", 0xA4},
    {"Ntilde", 0xA5}, {"abar", 0xA6}, {"obar", 0xA7}, {"iquest", 0xA8}, {"oelig", 0xA9}, {"SPR170", 0xAA},
    {"half", 0xAB}, {"frac12", 0xAB}, {"frac14", 0xAC}, {"iexcl", 0xAD}, {"laquo", 0xAE}, {"raquo", 0xAF},
    {"yacute", 0x79}, {"nbsp", 0xB0}, {"RSERV1", 0xB1}, {"RSERV3", 0xB2}, {"verbar", 0xB3}, {"ldquo", 0x22},
    {"rdquo", 0x22}, {"puncsp", 0x20}, {"mdash", 0x2D}, {"ndash", 0x2D}, {"lt", 0x3C}, {"gt", 0x3E},
    {"times", 0x78}, {"lsquo", 0x27}, {"rsquo", 0x27}, {"amp", 0x26}, {"SPR190", 0x3F}, {"rceil", 0xBF},
    {"lfloor", 0xC0}, {"SPR193", 0xC1}, {"SPR194", 0xC2}, {"SPR195", 0xC3}, {"horbar", 0xC4}, {"RSERV4", 0xC5},
    {"SPR198", 0xC6}, {"SPR199", 0xC7}, {"SPR200", 0xC8}, {"SPR201", 0xC9}, {"SPR202", 0xCA}, {"SPR203", 0xCB},
    {"SPR204", 0xCC}, {"SPR205", 0xCD}, {"lambda", 0xCE}, {"nu", 0xCF}, {"Agr", 0xD0}, {"gamma", 0xD1},
    {"Delta", 0xD2}, {"epsi", 0xD3}, {"epsiv", 0xD4}, {"zeta", 0xD5}, {"eta", 0xD6}, {"iota", 0xD7},
    {"kappa", 0xD8}, {"rfloor", 0xD9}, {"lceil", 0xDA}, {"xi", 0xDB}, {"rho", 0xDC}, {"phiv", 0xDD},
    {"psi", 0xDE}, {"omega", 0xDF}, {"alpha", 0xE0}, {"beta", 0xE1}, {"Gamma", 0xE2}, {"pi", 0xE3},
    {"Sigma", 0xE4}, {"sigma", 0xE5}, {"mu", 0xE6}, {"tau", 0xE7}, {"Phi", 0xE8}, {"thetas", 0xE9},
    {"Omega", 0xEA}, {"delta", 0xEB}, {"infin", 0xEC}, {"phis", 0xED}, {"micro", 0xE6}, {"oslash", 0xED},
    {"isin", 0xEE}, {"cap", 0xEF}, {"equiv", 0xF0}, {"plusmn", 0xF1}, {"ge", 0xF2}, {"le", 0xF3},
    {"int", 0xF4}, {"copy", 0xF5}, {"divide", 0xF6}, {"ap", 0xF7}, {"deg", 0xF8}, {"ordm", 0xF8},
    {"bull", 0xF9}, {"dot", 0xFA}, {"radic", 0xFB}, {"sup3", 0xFC}, {"sup2", 0xFD}, {"marker", 0xFE},
};

constexpr unsigned char kHardSpace = 0xB0;
constexpr unsigned char kSoftFiller = 0xB6;

// Gives a fixed field of 8 characters: "lt" becomes "[lt    ]", and a name longer than six
// characters is cut.
std::string bracketField(std::string_view name)
{
    std::string f = "[";
    f.append(name.substr(0, 6));
    f.resize(7, ' ');
    f.push_back(']');
    return f;
}

// Built at the first call and kept, so views of it stay valid. Row r starts at character 8 * r.
const std::string& bracketTable()
{
    static const std::string table = [] {
        std::string t;
        for (const auto& e : kEntities) t += bracketField(e.name);
        return t;
    }();
    return table;
}

} // namespace

std::string_view entityTableText() { return bracketTable(); }
// The index is not checked. findEntity returns -1 for an unknown name, so test its result before
// passing it on.
const CharacterEntity& entityRow(int index) { return kEntities[index]; }

namespace {

// A name as the rows compare it: its first 6 characters, blank-padded.
// readable: bytes from the name's start that may be read.
std::uint64_t nameKey(std::string_view name, std::size_t readable)
{
    // Only six characters count, so a longer name finds the row that equals its beginning:
    // "lambdas" finds "lambda".
    return paddedWordOf(name.data(), std::min<std::size_t>(name.size(), 6), readable);
}
std::uint64_t nameKey(std::string_view name) { return nameKey(name, name.size()); }

using NameIndex = WordIndex<int, 512>;

const NameIndex& nameIndex()
{
    static const NameIndex index = [] {
        NameIndex x;
        // Goes from the last row to the first so that an earlier row overwrites a later one of the
        // same name. "pound" thus ends up at row 3.
        for (int row = kEntityCount - 1; row >= 0; --row) x.at(nameKey(kEntities[row].name)) = row;
        return x;
    }();
    return index;
}

} // namespace

namespace {

// Whole rows of the table, first row winning, as the bracketed fields match.
// Built before main, so a lookup is not a call that checks for a first time.
const NameIndex& kNameIndex = nameIndex();

inline int rowOfKey(std::uint64_t key)
{
    const int* row = kNameIndex.find(key);
    return row ? *row : -1;
}

// Returns the length from '&' through ';', or 0 when the '&' is ordinary text. "&lt;" gives 4.
inline std::size_t referenceLengthAt(std::string_view text, std::size_t pos)
{
    if (pos >= text.size() || text[pos] != '&') return 0;
    if (pos + 1 >= text.size() || text[pos + 1] == ' ') return 0;
    // Keeps an abbreviation such as "R&D." from starting a reference.
    if (pos + 2 < text.size() && text[pos + 2] == '.') return 0;
    // A ';' further on than 9 makes no reference: only that far is looked at.
    const std::size_t look = std::min<std::size_t>(text.size() - pos - 1, 9);
    const void* semi = std::memchr(text.data() + pos + 1, ';', look);
    if (!semi) return 0;
    const std::size_t distance = static_cast<std::size_t>(static_cast<const char*>(semi) - (text.data() + pos));
    // A name needs at least two characters, so "&a;" stays text. Callers rely on this when they
    // take the name as length less 2 and read its first character.
    if (distance < 3) return 0;
    return distance + 1;
}

} // namespace

int findEntity(std::string_view name) { return rowOfKey(nameKey(name)); }

std::size_t entityReferenceAt(std::string_view text, std::size_t pos) { return referenceLengthAt(text, pos); }

// Expands in place from the given offset and returns the length of the expanded part; the text
// before it is not touched. A written byte is never read again, so "&amp;lt;" becomes "&lt;" and
// is not expanded further.
std::size_t expandEntitiesFrom(std::string& text, std::size_t from, const ParserLog* log)
{
    // Replacing a reference (4 bytes at least) writes at most 2, so the
    // bytes written never overtake the bytes still to read.
    char* const d = text.data();
    // The view and the pointer d share the string's buffer, so the string must not be resized
    // before the loop is done.
    const std::string_view input(text);
    std::size_t i = from;
    std::size_t w = from;
    while (i < input.size()) {
        // Text up to the next '&' stays as it stands, moved down past what shrank.
        const void* amp = std::memchr(d + i, '&', input.size() - i);
        const std::size_t next = amp ? static_cast<std::size_t>(static_cast<const char*>(amp) - d) : input.size();
        // The ranges may overlap, which memmove allows and memcpy does not.
        if (w != i) std::memmove(d + w, d + i, next - i);
        w += next - i;
        i = next;
        if (i >= input.size()) break;
        const std::size_t len = referenceLengthAt(input, i);
        if (len == 0) {
            // An '&' that starts no reference is copied alone, and the scan goes on right behind
            // it.
            d[w++] = d[i++];
            continue;
        }
        const std::string_view name = input.substr(i + 1, len - 2);
        const int row = rowOfKey(nameKey(name, input.size() - i - 1));
        if (row < 0) {
            if (log) log->traceLine("WARNING: System data entity '" + bracketField(name) + "' not defined.");
            // The whole unknown reference shrinks to one '?', because i moves past all of it
            // below.
            d[w++] = '?';
        } else {
            const unsigned char b = kEntities[row].byte;
            if ((b == '<' || b == '>') && log)
                log->traceLine(std::string("NOTE: Found angle bracket entity '") + static_cast<char>(b) +
                               "' may be incorrect.");
            // A hard space that would be the first byte written gets a soft filler before it:
            // "&nbsp;A" becomes the bytes 0xB6, 0xB0 and 'A'. Comparing with from, not 0, makes
            // this work for text appended to a longer string.
            if (b == kHardSpace && w == from) d[w++] = static_cast<char>(kSoftFiller);
            d[w++] = static_cast<char>(b);
        }
        i += len;
    }
    text.resize(w);
    return w - from;
}

// Appends to output and expands only the new part. Returns how many bytes were added after
// expansion.
std::size_t expandEntities(std::string& output, std::string_view input, const ParserLog* log)
{
    const std::size_t before = output.size();
    output.append(input);
    return expandEntitiesFrom(output, before, log);
}

// Only bytes from 0x80 up become references. A plain '&' or '<' is copied as it is, so text that
// already holds references keeps them.
std::string encodeEntities(std::string_view input)
{
    std::string out;
    for (const char ch : input) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out.push_back(ch);
            continue;
        }
        // A name that reads back as another byte (an earlier row of the same
        // name wins on reading) would change the text: keep the byte instead.
        int row = -1;
        // Takes the first row with this byte whose name also reads back as it. For 0x9C the only
        // name is "pound", which reads back as 0x23, so that byte is kept. findEntity cannot fail
        // here, as the name comes from the table.
        for (int r = 0; r < kEntityCount && row < 0; ++r)
            if (kEntities[r].byte == b && kEntities[findEntity(kEntities[r].name)].byte == b) row = r;
        if (row < 0) {
            out.push_back(ch);
        } else {
            out.push_back('&');
            out.append(kEntities[row].name);
            out.push_back(';');
        }
    }
    return out;
}

// Upper-cases the text but leaves the four change-mark tags in lower case: "a<del>b" becomes
// "A<del>B". Returns whether anything changed. The input must not view the output string, which is
// replaced before the final comparison.
bool normalizeChangeMarks(std::string& output, std::string_view input)
{
    std::string out;
    std::size_t i = 0;
    while (i < input.size()) {
        const std::size_t len = entityReferenceAt(input, i);
        if (len == 0) {
            out.push_back(asciiUpperChar(input[i++]));
            continue;
        }
        std::string name(input.substr(i + 1, len - 2));
        if (findEntity(name) < 0) {
            out.push_back('?');
        } else {
            std::string upper = name;
            upper[0] = asciiUpperChar(upper[0]);
            // Upper-casing a whole name could make it unknown, so only its first letter is
            // changed, and only if that gives a known entity: "&eacute;" becomes "&Eacute;".
            if (upper != name && findEntity(upper) >= 0) name = upper;
            out += '&' + name + ';';
        }
        i += len;
    }
    // The text is in upper case by now, so one spelling of each mark finds it however it was
    // written in the input.
    static constexpr std::string_view kMarks[] = {"<INS>", "</INS>", "<DEL>", "</DEL>"};
    for (const auto mark : kMarks) {
        const std::string lower = asciiLower(mark);
        for (auto at = out.find(mark); at != std::string::npos; at = out.find(mark, at + mark.size()))
            out.replace(at, mark.size(), lower);
    }
    output = std::move(out);
    return output != input;
}

// Returns the offset in text where the content starts, or -1 with empty content. Both markers must
// lie completely within the first window bytes. For "<b>" and "</b>" in "x<b>hi</b>" the result is
// 4 and the content "hi".
int findDelimitedText(std::string_view open, std::string_view text, std::size_t window, std::string_view close,
                      std::string& content)
{
    content.clear();
    // Lower-casing keeps the byte count, so offsets found in area hold for text too, and the
    // content is taken from there in its original case.
    const std::string area = asciiLower(text.substr(0, window));
    const auto start = area.find(asciiLower(open));
    // An empty marker would match anywhere, so it is ruled out explicitly, here and for the
    // closing one.
    if (open.empty() || start == std::string::npos) return -1;
    const std::size_t from = start + open.size();
    // Searching from the end of the opening marker finds an empty content
    // too, instead of running on to a later closing marker.
    const auto end = area.find(asciiLower(close), from);
    if (close.empty() || end == std::string::npos) return -1;
    content.assign(text.substr(from, end - from));
    return static_cast<int>(from);
}

} // namespace tamrin
