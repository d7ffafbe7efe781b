/*
 * Checks the reading and layout of SGML tables from three sides. Some tests pass the text through
 * convert, which runs parser and processBuffer and hands back the output, the log and the status.
 * Others have readSectionBody build the element tree, gather elements of one class with collect
 * and look at their fields, comparing whole records through described. The row layout test feeds
 * TableRowLines by hand, without a parser. Where log lines matter, the sink is set before the
 * input is read.
 */
#include "master/tree/CalsTable.h"
#include "master/parser/ElementTable.h"
#include "master/driver/ParseDriver.h"
#include "master/parser/SGMLParser.h"
#include "master/tree/SectCon.h"
#include "master/layout/TableRowLines.h"
#include "master/driver/WordTrace.h"
#include "master/testing/Fixtures.h"
#include "sectiontext/tests/GoldenFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamrin {
namespace {

using testing::readFileText;

std::string fixture(const std::string& name) { return std::string(TAMRIN_TEST_DATA) + "/sections/" + name; }

// The result of one run. out holds line text or the word trace, depending on the mode asked for,
// and log holds the trace lines in the order they came.
struct Conversion {
    std::string out;
    std::vector<std::string> log;
    int status = 0;
};

Conversion convert(const std::string& sgml, int language, bool wordMode)
{
    Conversion run;
    SGMLParser parser;
    // The sink is handed a view, so each line is copied into the log. It captures run by reference
    // and is of use only while convert is running.
    parser.log().setSink([&](std::string_view l) { run.log.emplace_back(l); });
    parser.setInputBuffer(sgml.data(), sgml.size());
    ProcessRequest r;
    r.language = language;
    r.wordMode = wordMode;
    r.showWordTrace = false;
    (wordMode ? r.wordTrace : r.output) = &run.out;
    // Only the destination of the chosen mode points to run.out here; the other pointer keeps the
    // value ProcessRequest gave it.
    run.status = processBuffer(parser, r);
    return run;
}

bool logged(const Conversion& run, std::string_view line)
{
    // The whole line must match, including its "Warning - " prefix; a fragment is not enough.
    return std::find(run.log.begin(), run.log.end(), line) != run.log.end();
}

// Every element of class T below t, in document order.
template <class T>
void collect(Tag& t, std::vector<T*>& out)
{
    // Testing the element before its children gives document order. The search goes on below a
    // match, so a T inside another T is found too. The pointers belong to the tree, which the
    // caller must keep alive while using them.
    if (auto* x = dynamic_cast<T*>(&t)) out.push_back(x);
    if (BackList* children = t.children())
        for (TreeChild& c : *children)
            if (c.tag) collect(*c.tag, out);
}

TEST(CalsTable, CasesMatchTheirGoldenLineTextAndWordTrace)
{
    // tableshapes: a full-width table of proportional widths with a span
    // over two sub-heads, entries after spans and below MOREROWS entries,
    // French entities; tables of colspecs without widths.
    for (const std::string name : {"tablecases", "tableshapes"}) {
        // The assertion below stops the test when no text was read, so a fixture that cannot be
        // found shows up as such and not as a golden mismatch.
        const std::string sgml = readFileText(fixture(name + ".sgm"));
        ASSERT_FALSE(sgml.empty()) << name;
        // Language 0 is English and 1 is French. Each fixture is therefore compared with four
        // golden files: line text and word trace in both languages.
        for (int language : {0, 1}) {
            const std::string suffix = language ? ".fr" : ".en";
            const Conversion text = convert(sgml, language, false);
            EXPECT_EQ(text.status, 0);
            testing::expectGolden("sections/" + name + suffix + ".mas", text.out);
            const Conversion word = convert(sgml, language, true);
            EXPECT_EQ(word.status, 0);
            testing::expectGolden("sections/" + name + suffix + ".word", word.out);
        }
    }
}

TEST(CalsTable, AGroupWiderThanTheLineWithoutEntriesIsPutOutAsParagraphs)
{
    // A head row holding no entry (here a misspelt one) under a colspec wider
    // than the line: no row tells what the columns need.
    for (const char* row : {"<row><entri>Heading</entri></row>", "<row><eng>Heading</eng></row>"}) {
        // The first row holds the unknown element entri, the second puts eng straight into the
        // row, so neither gives the group an entry to measure. The single colspec asks for 1000
        // points, far above what the line can hold.
        const std::string sgml = std::string("<sect ID=\"S1\"><sectcon><table><tgroup cols=\"1\">"
                                             "<colspec colwidth=\"1000pt\"><thead>") +
                                 row + "</thead></tgroup></table></sectcon></sect>";
        for (int language : {0, 1}) {
            const Conversion run = convert(sgml, language, false);
            EXPECT_EQ(run.status, 0) << row;
            // The message is due in both languages. The text is looked for in English alone,
            // because the second row has its heading inside eng and has nothing to show in French.
            EXPECT_TRUE(logged(run, "TGroup::outputTo - Computed table width greater than line width, aborting.")) << row;
            if (language == 0) {
                EXPECT_NE(run.out.find("Heading"), std::string::npos) << row;
            }
        }
    }
}

TEST(CalsTable, ColumnsTooWideForTheLineAreFittedToTheEntriesStandingInThem)
{
    // Three columns of 400 points (33 each) do not fit: the widths come from
    // the entries. A span counts for the columns it covers, and the entry
    // after a span for the column it stands in, not for their positions in the row.
    const std::string sgml =
        "<sect ID=\"S1\"><sectcon><table><tgroup cols=\"3\"><colspec colname=\"a\" colwidth=\"400pt\">"
        "<colspec colname=\"b\" colwidth=\"400pt\"><colspec colname=\"c\" colwidth=\"400pt\">"
        "<spanspec spanname=\"ab\" namest=\"a\" nameend=\"b\"><spanspec spanname=\"all\" namest=\"a\" nameend=\"c\">"
        "<thead><row><entry spanname=\"ab\"><eng>Heading over the first two columns</eng></entry>"
        "<entry><eng>Third</eng></entry></row></thead><tbody><row><entry spanname=\"all\"><eng>A note spanning the "
        "whole table, longer than any column</eng></entry></row><row><entry><eng>Ab</eng></entry><entry><eng>Cd</eng>"
        "</entry><entry><eng>Ef</eng></entry></row></tbody></tgroup></table></sectcon></sect>";
    const Conversion run = convert(sgml, 0, false);
    // The heading has 34 characters and 12 blanks follow, so "Third" begins 46 columns after it.
    EXPECT_NE(run.out.find("Heading over the first two columns            Third"), std::string::npos) << run.out;
    // The line end straight after "column" shows that the 55 characters stay on one line: the
    // entry has the room of all three columns, not of the first alone.
    EXPECT_NE(run.out.find("A note spanning the whole table, longer than any column\r\n"), std::string::npos);
    // "Ab" and 21 blanks put "Cd" at column 23, and the same step puts "Ef" at 46, counted from
    // "Ab". That is where "Third" stands in the head row, so head and body agree on the third
    // column though the head row has only two entries.
    EXPECT_NE(run.out.find("Ab                     Cd                     Ef"), std::string::npos);
}

// Columns of a table narrower than the line get their longest word's width
// when the room allows it, whatever their declared shares or points; a
// column whose entries are all empty takes one column instead of refusing
// the table.
TEST(CalsTable, NarrowColumnsKeepTheirWordsWholeAndEmptyColumnsAPlace)
{
    // Puts the table inside a SubPara, after its text, where the other tables written out in this
    // file stand directly in the section.
    const auto article = [](const std::string& table) {
        return "<sect ID=\"S1\"><sectcon><general><para><title><eng>Finishes</eng></title><text><eng>Lead.</eng></text>"
               "<SubPara><text><eng>As follows:</eng></text>" + table + "</SubPara></para></general></sectcon></sect>";
    };
    const auto row = [](const char* a, const char* b, const char* c) {
        return std::string("<row><entry><eng>") + a + "</eng></entry><entry><eng>" + b + "</eng></entry><entry><eng>" +
               c + "</eng></entry></row>";
    };
    // The longest words are "Galvanized" with 10 characters in the first column and "Zinc-coated"
    // with 11 in the second. Every row fills all three columns, so no width has to come from a
    // span.
    const std::string words = row("Galvanized", "Zinc-coated steel sheet of the thickness shown", "Hot-dip process") +
                              row("Primed", "Shop primer on steel", "Alkyd");
    const struct {
        // The first case gives its first column one ninth of the shares, the second gives it 48
        // points, about 4 columns at the scale of 33 for 400 points. Both are too few for
        // "Galvanized". In the third case the middle entries are empty in both rows, and the outer
        // texts of 21 and 22 characters must come out unbroken.
        std::string sgml;
        std::vector<std::string> whole;
    } cases[] = {
        {article("<table><tgroup cols=\"3\"><colspec colwidth=\"1*\"><colspec colwidth=\"4*\"><colspec colwidth=\"4*\">"
                 "<tbody>" + words + "</tbody></tgroup></table>"),
         {"Galvanized", "Zinc-coated", "Hot-dip"}},
        {article("<table><tgroup cols=\"3\"><colspec colwidth=\"48pt\"><colspec colwidth=\"60pt\"><colspec colwidth=\"72pt\">"
                 "<tbody>" + words + "</tbody></tgroup></table>"),
         {"Galvanized", "Zinc-coated", "Hot-dip"}},
        {article("<table><tgroup cols=\"3\"><colspec colwidth=\"400pt\"><colspec colwidth=\"400pt\"><colspec colwidth=\"400pt\">"
                 "<tbody>" + row("Left column of twenty", "", "Right column of twenty") + row("x", "", "y") +
                 "</tbody></tgroup></table>"),
         {"Left column of twenty", "Right column of twenty"}},
    };
    for (const auto& c : cases) {
        const Conversion run = convert(c.sgml, 0, false);
        EXPECT_EQ(run.out.find("Table too wide"), std::string::npos) << run.out;
        // A word split over two lines is not found as one piece, so finding it proves that its
        // column was wide enough.
        for (const std::string& w : c.whole) EXPECT_NE(run.out.find(w), std::string::npos) << w << "\n" << run.out;
    }
}

TEST(CalsTable, ABottomAlignedEntryStandsOnTheLastLineOfItsRow)
{
    const Conversion run = convert(readFileText(fixture("tablecases.sgm")), 0, false);
    // Three lines beside "Base": it stands on the third, after the last words of its neighbour.
    const std::size_t first = run.out.find("An entry that");
    // The pattern takes in the line end, so it matches only where "Base" is the last text on its
    // line, with the neighbour's last word before it.
    const std::size_t base = run.out.find("lines            Base\r\n");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(base, std::string::npos);
    EXPECT_LT(first, base);
    // base is where "lines" starts; its 5 letters and 12 blanks put "Base" 17 further on. As the
    // search begins at the start of the neighbouring entry, this also shows that "Base" is not on
    // one of the entry's earlier lines.
    EXPECT_EQ(run.out.find("Base", first), base + 17);
}

TEST(CalsTable, MissingColumnRecordsAreAddedWithAWarningEach)
{
    const Conversion run = convert(readFileText(fixture("tablecases.sgm")), 0, false);
    // The notes are due for columns 2 and 3. That there is none for 4 shows that the filling stops
    // at the last column instead of running one past it.
    EXPECT_TRUE(logged(run, "Warning - TGroup::TGroup - Initialising missing colspec 2"));
    EXPECT_TRUE(logged(run, "Warning - TGroup::TGroup - Initialising missing colspec 3"));
    EXPECT_FALSE(logged(run, "Warning - TGroup::TGroup - Initialising missing colspec 4"));
}

TEST(CalsTable, WordTraceLabelsEachEntryWithItsPartRowAndPosition)
{
    // Each line is looked for on its own, so the test fixes labels and texts but not the order of
    // the lines. The two numbers in a label are the row and the position: "BODY  2: 3" is the
    // third entry of the second body row.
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
    // The French run keeps the number 1.1 and changes only the title, so the numbering does not
    // depend on the language.
    const Conversion french = convert(readFileText(fixture("tablecases.sgm")), 1, true);
    EXPECT_NE(french.out.find("[TABLE     ][       1.1]Alignement en bas\r\n"), std::string::npos);
}

TEST(CalsTable, ASectionLevelTableCapturesItsReferencesIntoTheSectionMaps)
{
    const std::string sgml = readFileText(fixture("tablecases.sgm"));
    for (int language : {0, 1}) {
        // Parser and body are made anew for each language, so what one pass counts cannot add to
        // the other. The body must outlive the Table pointers taken from it.
        SGMLParser parser;
        auto body = testing::readSectionBody(parser, sgml, language);
        ASSERT_NE(body, nullptr);
        std::vector<Table*> tables;
        collect(*body, tables);
        ASSERT_EQ(tables.size(), 3u);
        // This is the third table in document order. It stands outside the paragraphs, hence depth
        // 0 and an empty number, while the first table takes the number 1.1 from its paragraph.
        const Table& sectionLevel = *tables[2];
        EXPECT_EQ(sectionLevel.depth(), 0);
        EXPECT_EQ(sectionLevel.tableNumber(), "");
        ASSERT_NE(sectionLevel.englishTitle(), nullptr);
        EXPECT_EQ(sectionLevel.englishTitle()->view(), "Related sections");
        EXPECT_EQ(tables[0]->tableNumber(), "1.1");
        // The reference is looked up in the map of the language just read, and a count of 1 means
        // it was entered there once and not again by another pass over the table.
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
    // The fifth entry leaves valign out to show the default. It is one more than cols announces,
    // and it still has to be in the tree.
    row += "<entry>x</entry>";
    SGMLParser parser;
    const std::string sgml = head + row + tail;
    auto body = testing::readSectionBody(parser, sgml, 0);
    ASSERT_NE(body, nullptr);
    std::vector<TEntry*> entries;
    collect(*body, entries);
    std::vector<bool> bottom;
    for (const TEntry* e : entries) bottom.push_back(e->bottomAligned());
    // The flags follow the order of the entries: "bottom" and "N" both count as bottom, while
    // "middle", "top" and a missing value do not.
    EXPECT_EQ(bottom, (std::vector<bool>{true, true, false, false, false}));
}

TEST(CalsTable, ReadingNotesOnTheTrace)
{
    struct Case {
        // The two parts are set into a fixed frame of section, table and body, so a case states
        // only what brings about its note. expected is a complete log line.
        std::string group;   // the tgroup's start tag and specifications
        std::string entries; // one row
        std::string expected;
    };
    // One specification more of each kind than a group keeps.
    std::string crowded = "<tgroup cols=\"1\">";
    // The bound is included on purpose: with the limit of 50 that the expected notes name, k runs
    // from 0 to 50 and writes 51 specifications. The first 50 fit and the last one draws the note.
    // The spanspecs below are counted the same way.
    for (int k = 0; k <= TGroup::kMaxColumns; ++k) crowded += "<colspec colname=\"c" + std::to_string(k) + "\">";
    for (int k = 0; k <= TGroup::kMaxColumns; ++k) crowded += "<spanspec spanname=\"s" + std::to_string(k) + "\">";
    // Two grades of note are told apart: WARNING for an attribute that is known but newly met, or
    // whose value cannot be decoded, and SEVR for a name that is not known. The colwidth "12"
    // lacks a unit such as pt or *. The stray text is reported with its two leading blanks, which
    // makes its length 3.
    const Case cases[] = {
        {crowded, "<entry>x</entry>", "Warning - TGroup::TGroup - colspec beyond column 50 ignored"},
        {crowded, "<entry>x</entry>", "Warning - TGroup::TGroup - spanspec beyond 50 ignored"},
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
        const std::string sgml = "<sect><sectcon><table>" + c.group + "<tbody><row>" + c.entries +
                                 "</row></tbody></tgroup></table></sectcon></sect>";
        SGMLParser parser;
        std::vector<std::string> log;
        parser.log().setSink([&](std::string_view l) { log.emplace_back(l); });
        ASSERT_NE(testing::readSectionBody(parser, sgml, 0), nullptr) << c.expected;
        // Only the presence of the line is checked, so other notes may stand beside it. That lets
        // the crowded group serve two cases, one for each kind of specification.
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
    // The three blanks before eng must leave no text child behind, unlike the text "  x" in the
    // notes above, which is reported.
    for (const TreeChild& c : *entries[0]->children()) EXPECT_FALSE(c.isText());
    // The width is measured for each language by itself: 4 for "Word" and 3 for "Mot", with
    // nothing added for the blanks or for the other language.
    EXPECT_EQ(entries[0]->naturalWidth(0), 4);
    EXPECT_EQ(entries[0]->naturalWidth(1), 3);
}

// Each record as "name=value" pairs, so a case states the whole record.
std::string described(const std::optional<GroupSpec>& g)
{
    // A tgroup without cols yields no record at all, which has to differ from a record full of
    // defaults.
    if (!g) return "none";
    // flags has one bit for each attribute written, in the order printed here: cols 1, tgroupstyle
    // 2, colsep 4, rowsep 8, align 16, charoff 32, char 64. So cols, colsep, rowsep and align give
    // 1 + 4 + 8 + 16 = 29. The bits tell a written rowsep="0" from a missing one, as both print
    // rowsep=0.
    return "flags=" + std::to_string(g->flags) + " cols=" + std::to_string(g->cols) +
           " style=" + std::to_string(g->tgroupstyle) + " colsep=" + std::to_string(g->colsep) +
           " rowsep=" + std::to_string(g->rowsep) + " align=" + std::to_string(g->align) +
           " charoff=" + std::to_string(g->charoff) + " char=" + std::to_string(g->chr);
}

std::string described(const ColumnRecord& c)
{
    // A number filled in by the group does not count as written: without colnum the record says
    // colnum=1 while bit 1 of flags stays clear. Colnum, colname, align, colwidth and colsep
    // together give 103, which is 1 + 2 + 4 + 32 + 64.
    return "flags=" + std::to_string(c.flags) + " colnum=" + std::to_string(c.colnum) + " name=" + c.colname +
           " align=" + std::to_string(c.align) + " charoff=" + std::to_string(c.charoff) +
           " char=" + std::to_string(c.chr) + " width=" + std::to_string(c.colwidth) + " unit=" + std::to_string(c.unit) +
           " colsep=" + std::to_string(c.colsep) + " rowsep=" + std::to_string(c.rowsep);
}

std::string described(const SpanRecord& s)
{
    // The flags start with namest 1, nameend 2 and spanname 4, so a plain spanspec gives 7. An end
    // that was not written prints as nothing after "from=" or "to=".
    return "flags=" + std::to_string(s.flags) + " from=" + s.namest + " to=" + s.nameend + " name=" + s.spanname +
           " align=" + std::to_string(s.align) + " charoff=" + std::to_string(s.charoff) +
           " char=" + std::to_string(s.chr) + " colsep=" + std::to_string(s.colsep) +
           " rowsep=" + std::to_string(s.rowsep);
}

std::string described(const EntrySpec& e)
{
    // An entry has ten attributes and so flags up to 512. Spanname 2, valign 64, charoff 256 and
    // char 512 add up to 834.
    return "flags=" + std::to_string(e.flags) + " col=" + e.colname + " span=" + e.spanname +
           " morerows=" + std::to_string(e.morerows) + " colsep=" + std::to_string(e.colsep) +
           " rowsep=" + std::to_string(e.rowsep) + " rotate=" + std::to_string(e.rotate) +
           " valign=" + std::to_string(e.valign) + " align=" + std::to_string(e.align) +
           " charoff=" + std::to_string(e.charoff) + " char=" + std::to_string(e.chr);
}

TEST(CalsTable, SpecificationAttributesAreDecodedIntoTheirRecords)
{
    struct Case {
        // Selects both where sgml is put into the frame and which record is read back, so the two
        // must agree.
        char record;      // 'g' group, 'c' column, 's' span, 'e' entry
        const char* sgml; // the tgroup's start tag and specifications, or an entry's attributes
        const char* expected;
        // Left null, it means that the case says nothing about the trace, not that the trace must
        // be empty.
        const char* note = nullptr; // a line the trace must show
    };
    // An attribute whose value is not understood still sets its flag: align="x" on a group gives
    // align=5 with bit 16 set, and align="q" on a span keeps the default 2 with bit 8 set. An
    // unknown name such as shade sets none. The unit is 0 for pt, 1 for * and 2 where neither
    // could be read with a number, as for "PT" and "12". Names and values are matched without
    // regard to case, as ALIGN and "Center" show.
    const Case cases[] = {
        {'g', "<tgroup cols=\"3\" colsep=\"1\" rowsep=\"0\" align=\"Center\">",
         "flags=29 cols=3 style=0 colsep=1 rowsep=0 align=2 charoff=50 char=32"},
        {'g', "<tgroup cols=\"2\" tgroupstyle=\"7\" align=\"char\" charoff=\"40\" char=\"46\">",
         "flags=115 cols=2 style=7 colsep=0 rowsep=0 align=4 charoff=40 char=46",
         "WARNING: TGroup::decodeGroupSpec - Decoded new attribute 'charoff'"},
        {'g', "<tgroup>", "none"},
        {'g', "<tgroup cols=\"1\" align=\"x\" frame=\"all\">",
         "flags=17 cols=1 style=0 colsep=0 rowsep=0 align=5 charoff=50 char=32",
         "SEVR: TGroup::decodeGroupSpec - Unknown attribute 'frame'!"},
        {'c', "<tgroup cols=\"1\"><colspec colnum=\"4\" colname=\"a\" colwidth=\"120pt\" align=\"justify\" colsep=\"1\">",
         "flags=103 colnum=4 name=a align=3 charoff=0 char=0 width=120 unit=0 colsep=1 rowsep=0"},
        {'c', "<tgroup cols=\"1\"><colspec colwidth=\"3*\" ALIGN=\"left\" rowsep=\"1\" charoff=\"25\" char=\"44\">",
         "flags=188 colnum=1 name= align=0 charoff=25 char=44 width=3 unit=1 colsep=0 rowsep=1",
         "WARNING: ColSpec::ColSpec - Decoded new attribute 'char'"},
        {'c', "<tgroup cols=\"1\"><colspec colname=\"b\" colwidth=\"PT\" align=\"Right\">",
         "flags=38 colnum=1 name=b align=1 charoff=0 char=0 width=0 unit=2 colsep=0 rowsep=0",
         "WARNING: ColSpec::ColSpec - Problem decoding attribute 'colwidth'"},
        {'c', "<tgroup cols=\"1\"><colspec colname=\"b\" colwidth=\"12\" align=\"c\">",
         "flags=38 colnum=1 name=b align=4 charoff=0 char=0 width=12 unit=2 colsep=0 rowsep=0"},
        {'s', "<tgroup cols=\"2\"><spanspec spanname=\"w\" namest=\"a\" nameend=\"b\">",
         "flags=7 from=a to=b name=w align=2 charoff=0 char=0 colsep=0 rowsep=0"},
        {'s',
         "<tgroup cols=\"2\"><spanspec spanname=\"w\" align=\"left\" charoff=\"30\" char=\"46\" colsep=\"1\" "
         "rowsep=\"1\">",
         "flags=252 from= to= name=w align=0 charoff=30 char=46 colsep=1 rowsep=1",
         "WARNING: SpanSpec::SpanSpec - Decoded new attribute 'charoff'"},
        {'s', "<tgroup cols=\"2\"><spanspec spanname=\"w\" align=\"q\" width=\"3\">",
         "flags=12 from= to= name=w align=2 charoff=0 char=0 colsep=0 rowsep=0",
         "SEVR: SpanSpec::SpanSpec - Unknown attribute 'width'!"},
        {'e', "colname=\"a\" morerows=\"2\" colsep=\"1\" rowsep=\"0\" rotate=\"1\" valign=\"middle\" align=\"center\"",
         "flags=253 col=a span= morerows=2 colsep=1 rowsep=0 rotate=1 valign=1 align=2 charoff=0 char=0"},
        {'e', "spanname=\"w\" valign=\"top\" charoff=\"20\" char=\"58\"",
         "flags=834 col= span=w morerows=0 colsep=0 rowsep=0 rotate=0 valign=0 align=5 charoff=20 char=58",
         "WARNING: TEntry::decodeEntrySpec - Decoded new attribute 'char'"},
        {'e', "shade=\"1\"",
         "flags=0 col= span= morerows=0 colsep=0 rowsep=0 rotate=0 valign=0 align=5 charoff=0 char=0",
         "SEVR: TEntry::decodeEntrySpec - Unknown attribute 'shade'!"},
    };
    for (const Case& c : cases) {
        // An entry case gets a plain group around it, and the other kinds get a plain entry below
        // them, so the part not under test adds no attributes of its own beyond cols.
        const std::string group = c.record == 'e' ? "<tgroup cols=\"1\">" : c.sgml;
        const std::string entry = c.record == 'e' ? std::string("<entry ") + c.sgml + ">x</entry>" : "<entry>x</entry>";
        const std::string sgml = "<sect><sectcon><table>" + group + "<tbody><row>" + entry +
                                 "</row></tbody></tgroup></table></sectcon></sect>";
        SGMLParser parser;
        std::vector<std::string> log;
        parser.log().setSink([&](std::string_view l) { log.emplace_back(l); });
        auto body = testing::readSectionBody(parser, sgml, 0);
        ASSERT_NE(body, nullptr) << c.sgml;
        std::vector<TGroup*> groups;
        std::vector<TEntry*> entries;
        collect(*body, groups);
        collect(*body, entries);
        // With exactly one group and one entry, index 0 below is the element the case describes,
        // and reading it is within bounds.
        ASSERT_EQ(groups.size(), 1u) << c.sgml;
        ASSERT_EQ(entries.size(), 1u) << c.sgml;
        const TGroup& g = *groups[0];
        std::string got;
        // A missing column or span becomes a text that matches no expected record, so the case
        // fails with its SGML shown instead of reading an empty list.
        switch (c.record) {
        case 'g': got = described(g.groupSpec()); break;
        case 'c': got = g.columns().empty() ? "no column" : described(g.columns()[0]); break;
        case 's': got = g.spans().empty() ? "no span" : described(g.spans()[0]); break;
        default: got = described(entries[0]->spec()); break;
        }
        EXPECT_EQ(got, c.expected) << c.sgml;
        if (c.note) {
            EXPECT_NE(std::find(log.begin(), log.end(), c.note), log.end()) << c.note;
        }
    }
}

struct RowCase {
    const char* name;
    struct Entry {
        // at is the first column of the entry, counted from 0, and width the number of columns it
        // may fill. With entries at 0 and 7, "ccc" is followed by four blanks before "z".
        int at, width;
        // Three groups of lines from top to bottom: those above the text, the text itself and
        // those below it.
        EntryLines lines;
        bool bottom;
    };
    std::vector<Entry> entries;
    std::vector<std::string> expected; // trailing blanks dropped
};

std::vector<std::string> trimmed(std::vector<std::string> lines)
{
    // Only blanks at the end of a line go. A line of nothing but blanks becomes empty and stays in
    // the list, so the number of lines is still compared.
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
        // All entries are placed before alignBottom is called, because how far a bottom entry
        // moves depends on the tallest entry, which may come after it.
        for (const auto& e : c.entries) row.place(e.at, e.width, e.lines, e.bottom);
        row.alignBottom();
        EXPECT_EQ(trimmed(row.lines()), c.expected) << c.name;
    }
}

} // namespace
} // namespace tamrin
