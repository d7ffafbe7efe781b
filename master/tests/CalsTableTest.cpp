#include "master/CalsTable.h"
#include "master/ElementTable.h"
#include "master/ParseDriver.h"
#include "master/SGMLParser.h"
#include "master/SectCon.h"
#include "master/TableRowLines.h"
#include "master/WordTrace.h"
#include "master/testing/Fixtures.h"
#include "sectiontext/tests/GoldenFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tamrin {
namespace {

using testing::readFileText;

std::string fixture(const std::string& name) { return std::string(TAMRIN_TEST_DATA) + "/sections/" + name; }

struct Conversion {
    std::string out;
    std::vector<std::string> log;
    int status = 0;
};

Conversion convert(const std::string& sgml, int language, bool wordMode)
{
    Conversion run;
    SGMLParser parser;
    parser.log().setSink([&](std::string_view l) { run.log.emplace_back(l); });
    parser.setInputBuffer(sgml.data(), sgml.size());
    ProcessRequest r;
    r.language = language;
    r.wordMode = wordMode;
    r.showWordTrace = false;
    (wordMode ? r.wordTrace : r.output) = &run.out;
    run.status = processBuffer(parser, r);
    return run;
}

bool logged(const Conversion& run, std::string_view line)
{
    return std::find(run.log.begin(), run.log.end(), line) != run.log.end();
}

// Every element of class T below t, in document order.
template <class T>
void collect(Tag& t, std::vector<T*>& out)
{
    if (auto* x = dynamic_cast<T*>(&t)) out.push_back(x);
    if (BackList* children = t.children())
        for (TreeChild& c : *children)
            if (c.tag) collect(*c.tag, out);
}

TEST(CalsTable, CasesMatchTheirGoldenLineTextAndWordTrace)
{
    const std::string sgml = readFileText(fixture("tablecases.sgm"));
    ASSERT_FALSE(sgml.empty());
    for (int language : {0, 1}) {
        const std::string suffix = language ? ".fr" : ".en";
        const Conversion text = convert(sgml, language, false);
        EXPECT_EQ(text.status, 0);
        testing::expectGolden("sections/tablecases" + suffix + ".mas", text.out);
        const Conversion word = convert(sgml, language, true);
        EXPECT_EQ(word.status, 0);
        testing::expectGolden("sections/tablecases" + suffix + ".word", word.out);
    }
}

TEST(CalsTable, ABottomAlignedEntryStandsOnTheLastLineOfItsRow)
{
    const Conversion run = convert(readFileText(fixture("tablecases.sgm")), 0, false);
    // Three lines beside "Base": it stands on the third, after the last words of its neighbour.
    const std::size_t first = run.out.find("An entry that");
    const std::size_t base = run.out.find("lines            Base\r\n");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(base, std::string::npos);
    EXPECT_LT(first, base);
    EXPECT_EQ(run.out.find("Base", first), base + 17);
}

TEST(CalsTable, MissingColumnRecordsAreAddedWithAWarningEach)
{
    const Conversion run = convert(readFileText(fixture("tablecases.sgm")), 0, false);
    EXPECT_TRUE(logged(run, "Warning - TGroup::TGroup - Initialising missing colspec 2"));
    EXPECT_TRUE(logged(run, "Warning - TGroup::TGroup - Initialising missing colspec 3"));
    EXPECT_FALSE(logged(run, "Warning - TGroup::TGroup - Initialising missing colspec 4"));
}

TEST(CalsTable, WordTraceLabelsEachEntryWithItsPartRowAndPosition)
{
    const Conversion run = convert(readFileText(fixture("tablecases.sgm")), 0, true);
    for (const char* line : {
             // Without a head part the first body row is a heading row.
             "[TBL ENTRY ][HEAD  1: 1]An entry that runs over three lines\r\n",
             "[TBL ENTRY ][BODY  2: 2]Middle\r\n",
             "[TBL ENTRY ][HEAD  1: 3]Three\r\n",
             "[TBL ENTRY ][BODY  1: 1]One\r\n",
             "[TBL ENTRY ][BODY  2: 3]y\r\n",
             // The table number is the paragraph the table stands in.
             "[TABLE     ][       1.1]Bottom alignment\r\n",
             "[TABLE     ][       1.2]\r\n",
         })
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    const Conversion french = convert(readFileText(fixture("tablecases.sgm")), 1, true);
    EXPECT_NE(french.out.find("[TABLE     ][       1.1]Alignement en bas\r\n"), std::string::npos);
}

TEST(CalsTable, ASectionLevelTableCapturesItsReferencesIntoTheSectionMaps)
{
    const std::string sgml = readFileText(fixture("tablecases.sgm"));
    for (int language : {0, 1}) {
        SGMLParser parser;
        auto body = testing::readSectionBody(parser, sgml, language);
        ASSERT_NE(body, nullptr);
        std::vector<Table*> tables;
        collect(*body, tables);
        ASSERT_EQ(tables.size(), 3u);
        const Table& sectionLevel = *tables[2];
        EXPECT_EQ(sectionLevel.depth(), 0);
        EXPECT_EQ(sectionLevel.tableNumber(), "");
        ASSERT_NE(sectionLevel.englishTitle(), nullptr);
        EXPECT_EQ(sectionLevel.englishTitle()->view(), "Related sections");
        EXPECT_EQ(tables[0]->tableNumber(), "1.1");
        const RefIDElem* item = body->referenceMaps().referenceMap(language)->lookup("03 30 00");
        ASSERT_NE(item, nullptr) << language;
        EXPECT_EQ(item->occurrenceCount, 1);
    }
}

TEST(CalsTable, VerticalAlignmentValues)
{
    const std::string head = "<sect><sectcon><table><tgroup cols=\"4\"><tbody><row>";
    const std::string tail = "</row></tbody></tgroup></table></sectcon></sect>";
    std::string row;
    for (const char* v : {"bottom", "N", "middle", "top"})
        row += std::string("<entry valign=\"") + v + "\">x</entry>";
    row += "<entry>x</entry>";
    SGMLParser parser;
    const std::string sgml = head + row + tail;
    auto body = testing::readSectionBody(parser, sgml, 0);
    ASSERT_NE(body, nullptr);
    std::vector<TEntry*> entries;
    collect(*body, entries);
    std::vector<bool> bottom;
    for (const TEntry* e : entries) bottom.push_back(e->bottomAligned());
    EXPECT_EQ(bottom, (std::vector<bool>{true, true, false, false, false}));
}

TEST(CalsTable, ReadingNotesOnTheTrace)
{
    struct Case {
        const char* group;   // the tgroup's start tag and specifications
        const char* entries; // one row
        const char* expected;
    };
    const Case cases[] = {
        {"<tgroup cols=\"1\" tgroupstyle=\"x\">", "<entry>x</entry>",
         "WARNING: TGroup::decodeGroupSpec - Decoded new attribute 'tgroupstyle'"},
        {"<tgroup cols=\"1\" char=\".\">", "<entry>x</entry>",
         "WARNING: TGroup::decodeGroupSpec - Decoded new attribute 'char'"},
        {"<tgroup cols=\"1\"><colspec colname=\"a\" charoff=\"5\">", "<entry>x</entry>",
         "WARNING: ColSpec::ColSpec - Decoded new attribute 'charoff'"},
        {"<tgroup cols=\"1\"><colspec colname=\"a\" colwidth=\"12\">", "<entry>x</entry>",
         "WARNING: ColSpec::ColSpec - Problem decoding attribute 'colwidth'"},
        {"<tgroup cols=\"1\"><colspec colname=\"a\" widths=\"5\">", "<entry>x</entry>",
         "SEVR: ColSpec::ColSpec - Unknown attribute 'widths'!"},
        {"<tgroup cols=\"1\"><colspec colname=\"a\"><spanspec spanname=\"s\" namest=\"a\" nameend=\"a\" char=\".\">",
         "<entry>x</entry>", "WARNING: SpanSpec::SpanSpec - Decoded new attribute 'char'"},
        {"<tgroup cols=\"1\">", "<entry charoff=\"3\">x</entry>",
         "WARNING: TEntry::decodeEntrySpec - Decoded new attribute 'charoff'"},
        {"<tgroup cols=\"1\">", "<entry>  x</entry>", "WARNING: TEntry::TEntry - Found wayward text string, len=3 text;'  x'"},
        {"<tgroup cols=\"1\">", "<entry bogus=\"1\">x</entry>",
         "SEVR: TEntry::decodeEntrySpec - Unknown attribute 'bogus'!"},
    };
    for (const Case& c : cases) {
        const std::string sgml = std::string("<sect><sectcon><table>") + c.group + "<tbody><row>" + c.entries +
                                 "</row></tbody></tgroup></table></sectcon></sect>";
        SGMLParser parser;
        std::vector<std::string> log;
        parser.log().setSink([&](std::string_view l) { log.emplace_back(l); });
        ASSERT_NE(testing::readSectionBody(parser, sgml, 0), nullptr) << c.expected;
        EXPECT_NE(std::find(log.begin(), log.end(), c.expected), log.end()) << c.expected;
    }
}

TEST(CalsTable, BlankTextBesideTheLanguagesOfAnEntryIsDropped)
{
    const std::string sgml = "<sect><sectcon><table><tgroup cols=\"1\"><tbody><row><entry>   <eng>Word</eng>"
                             "<fr>Mot</fr></entry></row></tbody></tgroup></table></sectcon></sect>";
    SGMLParser parser;
    auto body = testing::readSectionBody(parser, sgml, 0);
    ASSERT_NE(body, nullptr);
    std::vector<TEntry*> entries;
    collect(*body, entries);
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_NE(entries[0]->children(), nullptr);
    for (const TreeChild& c : *entries[0]->children()) EXPECT_FALSE(c.isText());
    EXPECT_EQ(entries[0]->naturalWidth(0), 4);
    EXPECT_EQ(entries[0]->naturalWidth(1), 3);
}

struct RowCase {
    const char* name;
    struct Entry {
        int at, width;
        EntryLines lines;
        bool bottom;
    };
    std::vector<Entry> entries;
    std::vector<std::string> expected; // trailing blanks dropped
};

std::vector<std::string> trimmed(std::vector<std::string> lines)
{
    for (std::string& l : lines)
        while (!l.empty() && l.back() == ' ') l.pop_back();
    return lines;
}

TEST(TableRowLines, EntriesSideLinesAndBottomAlignment)
{
    const std::vector<RowCase> cases = {
        {"bottom entry beside three lines",
         {{0, 5, {{}, {"aaa", "bbb", "ccc"}, {}}, false}, {7, 4, {{}, {"z"}, {}}, true}},
         {"aaa", "bbb", "ccc    z"}},
        {"top entry stays on the first line",
         {{0, 5, {{}, {"aaa", "bbb"}, {}}, false}, {7, 4, {{}, {"z"}, {}}, false}},
         {"aaa    z", "bbb"}},
        {"side lines go above and below the entry's text, in its columns",
         {{0, 3, {{}, {"a"}, {}}, false}, {5, 6, {{"up"}, {"x/y"}, {"down", "under"}}, false}},
         {"a    up", "     x/y", "     down", "     under"}},
        {"bottom entry with side lines moves as one block",
         {{0, 3, {{}, {"1", "2", "3", "4"}, {}}, false}, {4, 3, {{"^"}, {"v"}, {}}, true}},
         {"1", "2", "3   ^", "4   v"}},
        {"lines are cut to the range",
         {{0, 3, {{}, {"abcdef"}, {}}, false}, {4, 2, {{}, {"xyz"}, {}}, false}},
         {"abc xy"}},
        {"a one-line row does not move", {{0, 3, {{}, {"a"}, {}}, false}, {4, 3, {{}, {"b"}, {}}, true}}, {"a   b"}},
        {"an empty bottom entry leaves the row as it is",
         {{0, 3, {{}, {"a", "b"}, {}}, false}, {4, 3, {{}, {}, {}}, true}},
         {"a", "b"}},
    };
    for (const RowCase& c : cases) {
        TableRowLines row;
        for (const auto& e : c.entries) row.place(e.at, e.width, e.lines, e.bottom);
        row.alignBottom();
        EXPECT_EQ(trimmed(row.lines()), c.expected) << c.name;
    }
}

} // namespace
} // namespace tamrin
