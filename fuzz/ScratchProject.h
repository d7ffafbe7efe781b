#pragma once
// What the targets over a project's stored sections share: a store with its
// checkpoints and the master parser installed as the program installs them,
// the standards database built once from the shipped SQL, the sections an
// input holds, and the check of an HTML page built from them.
#include "master/parser/SGMLParser.h"
#include "platform/AppSingletons.h"
#include "platform/Sqlite.h"
#include "platform/testing/ReadTestFile.h"
#include "platform/testing/TempFolder.h"
#include "store/file/EntryAttributes.h"
#include "store/project/RixPIO.h"
#include "store/project/SectionEntryText.h"
#include "store/undo/ChkPoint.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin::fuzzing {

struct ScratchStore {
    RixPIO store;
    ChkPoint checkpoints{store};
    ScopedAppSingleton<ChkPoint> checkpointsInstalled{&checkpoints};
    SGMLParser parser;
    ScopedAppSingleton<SGMLParser> parserInstalled{&parser};
};

// The path of TechStds.db made from data/TechStds.sql in a folder removed when the run ends.
inline const std::string& shippedStandardsDatabase()
{
    static const testing::TempFolder folder("tamrin-fuzz-standards");
    static const std::string db = [] {
        const std::string path = folder.path("TechStds.db");
        SqliteDatabase d;
        if (d.open(path, SqliteDatabase::Mode::Create) != 0 ||
            d.execute(testing::readTestFile(std::string(TAMRIN_SOURCE_DIR) + "/data/TechStds.sql")) != 0)
            std::abort();
        return path;
    }();
    return db;
}

// Sections of an input, separated by three NULs: each a line
// "number|title|kind|source" (kind 1 a List of Contents top file, 2 its
// bottom file; source 1 a structured master), then its stored text.
struct InputSection {
    std::string number, title, text;
    int kind = 0, sourceType = 0;
};

inline std::string_view nextField(std::string_view& line)
{
    const std::size_t bar = std::min(line.find('|'), line.size());
    const std::string_view f = line.substr(0, bar);
    line.remove_prefix(std::min(bar + 1, line.size()));
    return f;
}

inline InputSection readInputSection(std::string_view piece)
{
    const std::size_t lineEnd = std::min(piece.find('\n'), piece.size());
    std::string_view line = piece.substr(0, lineEnd);
    InputSection s;
    s.number = nextField(line);
    s.title = nextField(line);
    const std::string_view kind = nextField(line);
    s.kind = kind == "1" ? SectionEntry::kLocTop : kind == "2" ? SectionEntry::kLocBottom : 0;
    s.sourceType = nextField(line) == "1" ? 1 : 0;
    s.text = std::string(piece.substr(std::min(lineEnd + 1, piece.size())));
    return s;
}

// At most most sections; the last takes the rest of the input.
inline std::vector<InputSection> readInputSections(std::string_view rest, std::size_t most)
{
    constexpr std::string_view kSeparator{"\0\0\0", 3};
    std::vector<InputSection> sections;
    while (sections.size() + 1 < most) {
        const std::size_t at = rest.find(kSeparator);
        if (at == std::string_view::npos)
            break;
        sections.push_back(readInputSection(rest.substr(0, at)));
        rest.remove_prefix(at + kSeparator.size());
    }
    sections.push_back(readInputSection(rest));
    return sections;
}

// Adds the sections to the project as Add Sections does; the codes of those the store took.
inline std::vector<codenum> addInputSections(RixPIO& store, int slot, const std::vector<InputSection>& sections,
                                             int language)
{
    std::vector<codenum> codes;
    for (const InputSection& s : sections) {
        SectionEntry e;
        e.kind = s.kind;
        e.sourceType = s.sourceType;
        e.level = s.sourceType == 1 ? sectionattr::kLevelMaster : 4; // a master as Add Sections adds it
        setShortNumber(e, s.number);
        setTitle(e, s.title);
        setLanguage(e, language);
        codenum code = kNoSection;
        if (store.addSectionBuffer(slot, e, "s.mas", code, s.text, false, nullptr, 0) == err::Ok)
            codes.push_back(code);
    }
    return codes;
}

// A page built from the input: one whole document that runs no script.
template <class Lines> // a vector of strings, or a LineList
std::string checkedPage(const Lines& lines)
{
    std::string html;
    for (std::string_view line : lines)
        html.append(line).push_back('\n');
    std::transform(html.begin(), html.end(), html.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c); });
    if (html.find("</html>") == std::string::npos || html.find("<script") != std::string::npos)
        std::abort();
    return html;
}

} // namespace tamrin::fuzzing
