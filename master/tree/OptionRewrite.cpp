/*
 * Decides how option texts are rewritten, by comparing them in a folded form with small fixed
 * tables, and remembers what was last written so that an empty option can be judged by what came
 * before it. The matching functions keep no state. The tracker is fed options and text runs in
 * writing order, and its verdict depends on that order: text outside an option resets it, and a
 * change of group makes the verdict Keep.
 */
#include "master/tree/OptionRewrite.h"

#include "master/parser/AsciiCase.h"
#include "sectiontext/util/BlankTrim.h"

#include <array>

namespace tamrin {

namespace {

// Code-page 850 letters of the French forms.
constexpr char kEAcute = '\x82', kEGrave = '\x8A', kAGrave = '\x85';

// Lower case for the comparisons: ASCII and the capital accented E's.
std::string folded(std::string_view s)
{
    // In code page 850 these two bytes are the capital E with acute and with grave, so
    // "REPR\x90SENTANT DU MINIST\xD4RE" folds to the spelling used in the tables.
    std::string r;
    r.reserve(s.size());
    for (char c : s) {
        if (c == '\x90') c = kEAcute;
        else if (c == '\xD4') c = kEGrave;
        r.push_back(asciiLowerChar(c));
    }
    return r;
}

void replaceAll(std::string& s, std::string_view from, std::string_view to)
{
    // The search resumes after the inserted text, so a replacement is not scanned again and the
    // loop ends. Four blanks thus become two, not one. The searched string must not be empty.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// Entity references that a raw text may still hold, as their letters;
// double blanks as one.
std::string normalised(std::string_view text)
{
    std::string s(text);
    replaceAll(s, "&rsquo;", "'");
    replaceAll(s, "&eacute;", std::string_view(&kEAcute, 1));
    replaceAll(s, "&agrave;", std::string_view(&kAGrave, 1));
    replaceAll(s, "  ", " ");
    return s;
}

std::string withoutCommas(std::string_view s)
{
    std::string r;
    for (char c : s)
        if (c != ',') r.push_back(c);
    return std::string(trimBlanks(r));
}

// The option must be stored folded and without outer blanks or end punctuation, because it is
// compared for equality with a key prepared that way.
struct EngineerRow {
    std::string_view option; // folded
    std::string_view replacement;
    std::string_view departmental;
};

constexpr std::array<EngineerRow, 3> kEnglishRows{{
    {"engineer", "TOV Representative", "Departmental Representative"},
    {"engineer's", "TOV Representative's", "Departmental Representative's"},
    {"by engineer", "by TOV Representative", "by Departmental Representative"},
}};

// Whole phrases are listed because the article merges with the preposition: "de l'" becomes "du"
// and "\x85 l'" becomes "au". When adding rows, note that a hex escape swallows all hex digits
// after it, so a following letter a to f needs a split literal.
constexpr std::array<EngineerRow, 5> kFrenchRows{{
    {"ing\x82nieur", "Repr\x82sentant de VOT", "Repr\x82sentant du Minist\x8Are"},
    {"l'ing\x82nieur", "le Repr\x82sentant de VOT", "le Repr\x82sentant du Minist\x8Are"},
    {"de l'ing\x82nieur", "du Repr\x82sentant de VOT", "du Repr\x82sentant du Minist\x8Are"},
    {"\x85 l'ing\x82nieur", "au Repr\x82sentant de VOT", "au Repr\x82sentant du Minist\x8Are"},
    {"par l'ing\x82nieur", "par le Repr\x82sentant de VOT", "par le Repr\x82sentant du Minist\x8Are"},
}};

bool trailingPunctuation(char c) { return c == ' ' || std::string_view(".,;:!?").find(c) != std::string_view::npos; }

} // namespace

EngineerRewrite matchEngineerOption(std::string_view text)
{
    EngineerRewrite r;
    // The length is that of the raw text, so an entity such as "&eacute;" counts as eight bytes.
    if (text.size() > 60) return r;
    // A cheap filter that separates NotCandidate from NoMatch: "Engineering" passes here but
    // equals no row.
    const bool english =
        text.find("ngineer") != std::string_view::npos || text.find("NGINEER") != std::string_view::npos;
    const bool french = !english && text.find("Ing") != std::string_view::npos;
    if (!english && !french) return r;
    r.kind = EngineerRewrite::NoMatch;
    const std::string norm = normalised(text);
    std::string_view core = norm;
    // A leading blank stays in front of the replacement, trailing
    // punctuation after it.
    std::string lead;
    if (!core.empty() && core.front() == ' ') lead = " ";
    while (!core.empty() && core.front() == ' ') core.remove_prefix(1);
    std::size_t end = core.size();
    while (end > 0 && trailingPunctuation(core[end - 1])) --end;
    // For " By Engineer, " the lead is one blank, the trail is ", " and the key is "by engineer".
    // The departmental text becomes " by Departmental Representative" and the public one " by TOV
    // Representative, "; only the latter, written last, carries the trail.
    const std::string trail(core.substr(end));
    core = core.substr(0, end);
    const std::string key = folded(core);
    const auto tryRows = [&](const auto& rows) {
        for (const EngineerRow& row : rows) {
            if (key != row.option) continue;
            r.kind = EngineerRewrite::Match;
            r.departmental = lead + std::string(row.departmental);
            r.replacement = lead + std::string(row.replacement) + trail;
            return;
        }
    };
    if (english) tryRows(kEnglishRows);
    else tryRows(kFrenchRows);
    return r;
}

bool isDepartmentalOption(std::string_view text)
{
    // Commas are dropped before comparing, so "Departmental Representative," still counts.
    if (text.find("Departmental") != std::string_view::npos || text.find("DEPARTMENTAL") != std::string_view::npos) {
        const std::string key = folded(withoutCommas(text));
        return key == "departmental representative" || key == "departmental representative's";
    }
    if (text.find("du Minist") != std::string_view::npos || text.find("DU MINIST") != std::string_view::npos) {
        const std::string key = withoutCommas(folded(normalised(text)));
        for (std::string_view form : {"repr\x82sentant du minist\x8Are", "le repr\x82sentant du minist\x8Are",
                                      "au repr\x82sentant du minist\x8Are", "du repr\x82sentant du minist\x8Are",
                                      "du minist\x8Are"})
            if (key == form) return true;
    }
    return false;
}

bool isOptionConnector(std::string_view text)
{
    const std::string key = folded(trimBlanks(text));
    for (std::string_view c : {"and", "et", "or", "ou", "not", "et/ou", "and/or"})
        if (key == c) return true;
    return false;
}

void OptionTracking::takeOption(int element, int group)
{
    // The departmental mark lasts across the options of one group and is dropped when another
    // group starts.
    if (group != group_) departmental_ = false;
    element_ = element;
    group_ = group;
    lastText_.clear();
}

void OptionTracking::takeEmpty(int group)
{
    if (group != group_) departmental_ = false;
    // The same number is tested in verdictForEmpty, where it yields DoubleEmpty.
    element_ = 61;
    group_ = group;
    lastText_.clear();
}

void OptionTracking::noteText(std::string_view text, bool insideOption)
{
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // A run of blanks alone changes nothing, so spacing between two options does not end their
    // group.
    if (text.empty()) return;
    if (insideOption) {
        lastText_.assign(text);
        if (isDepartmentalOption(text)) departmental_ = true;
        return;
    }
    // Back to the initial state, in which an empty option is kept.
    element_ = 0;
    group_ = -1;
    lastText_.clear();
    departmental_ = false;
}

OptionTracking::EmptyVerdict OptionTracking::verdictForEmpty(int group) const
{
    if (element_ == 0 || group != group_) return EmptyVerdict::Keep;
    if (element_ == 61) return EmptyVerdict::DoubleEmpty;
    // An option has started but no text has come yet, so there is nothing to follow.
    if (lastText_.empty()) return EmptyVerdict::Keep;
    // After "and/or" the empty option is kept; after "Engineer" the verdict is AfterOption. Texts
    // over ten bytes skip the word comparison.
    if (lastText_.size() > 10 || !isOptionConnector(lastText_)) return EmptyVerdict::AfterOption;
    return EmptyVerdict::Keep;
}

} // namespace tamrin
