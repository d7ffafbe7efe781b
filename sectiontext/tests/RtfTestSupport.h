#pragma once
// Shared pieces of the RTF export tests: the fixture sections, the five option
// sets of the golden files, and checks on RTF text.
#include "platform/testing/ReadTestFile.h"
#include "sectiontext/headers/HdrTexts.h"
#include "sectiontext/export/SectionExportOptions.h"

#include <fstream>
#include <locale>
#include <ostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin::rtftest {

inline std::string dataPath(const std::string& name) { return std::string(TAMRIN_TEST_DATA) + "/rtf/" + name; }

using tamrin::testing::readTestFile;

template <class Lines>
std::string joinLines(const Lines& lines)
{
    std::string s;
    for (std::string_view l : lines)
        (s += l) += '\n';
    return s;
}

// True when every group closes and none closes before it opens; escaped
// braces and backslashes are text.
inline bool bracesBalanced(const std::string& rtf)
{
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

struct OptionSet {
    const char* name;
    const char* fixture;
    int formatKind;
    bool hidesSpecNotes;
    void (*apply)(SectionExportOptions&);
};

inline void PrintTo(const OptionSet& set, std::ostream* os) { *os << set.name; }

// Plain layout: the second page layout without the table rows; table layout:
// the two-cell rows of format 0.
inline const std::vector<OptionSet>& optionSets()
{
    static const std::vector<OptionSet> sets = {
        {"plain", "section-f1.mas", 1, false,
         [](SectionExportOptions& o) {
             o.cscPageLayout = 1;
             o.cscLayout = 1;
             o.title = "Doors {and} Frames";
         }},
        {"table", "section-f0.mas", 0, false,
         [](SectionExportOptions& o) {
             o.title = "Doors and Frames";
             o.articleBold = 1;
         }},
        {"outline", "section-f0.mas", 0, false,
         [](SectionExportOptions& o) {
             o.rtfValue1 = 1;
             o.partNameBold = 1;
         }},
        {"second-upper", "section-f1.mas", 1, true,
         [](SectionExportOptions& o) {
             o.cscPageLayout = 1;
             o.cscLayout = 2; // the preset upper-cases titles and hides spec notes
         }},
        {"hidden-end", "section-f0.mas", 0, true,
         [](SectionExportOptions& o) {
             o.specNoteHidden = 1;
             o.sendEndOfSection = 1;
             o.sendEndOfSectionBold = 1;
         }},
    };
    return sets;
}

// Header texts with a project name of two line marks and an empty second line.
inline HdrTexts formattedHeaderTexts()
{
    HdrTexts t;
    t.clear();
    t.setProjectName("City Hall\x0E" "Annex {East}\x0E" "Phase 2", false);
    t.setSectionTitle("Doors\x0E" "and Frames");
    t.setSectionNumber("Section 08 11 00");
    t.setPageText("Page  1");
    t.setDateText("2026-12-16");
    return t;
}

// A global locale as unlike the classic one as a user's can be: every digit
// grouped, the separators swapped, and an upper case of 'i' that is not 'I'.
struct OddNumbers final : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\1"; }
};

struct OddCase final : std::ctype<char> {
    char do_toupper(char c) const override { return c == 'i' ? '\xDD' : std::ctype<char>::do_toupper(c); }
    char do_tolower(char c) const override { return c == 'I' ? '\xFD' : std::ctype<char>::do_tolower(c); }
    const char* do_toupper(char* b, const char* e) const override
    {
        for (; b != e; ++b) *b = do_toupper(*b);
        return e;
    }
    const char* do_tolower(char* b, const char* e) const override
    {
        for (; b != e; ++b) *b = do_tolower(*b);
        return e;
    }
};

class OddGlobalLocale {
public:
    OddGlobalLocale()
        : previous_(std::locale::global(std::locale(std::locale(std::locale::classic(), new OddNumbers), new OddCase)))
    {
    }
    ~OddGlobalLocale() { std::locale::global(previous_); }
    OddGlobalLocale(const OddGlobalLocale&) = delete;
    OddGlobalLocale& operator=(const OddGlobalLocale&) = delete;

private:
    std::locale previous_;
};

} // namespace tamrin::rtftest
