/*
 * Parses small SGML texts and two table fixtures, picks one element out of the tree and checks the
 * lines dumpTree gives for it. The path is the same throughout: readDocument builds the tree with
 * an SGMLParser, findElement walks to the nth element of a number, and dumpTree prints that
 * element from a given depth. The depth sets the indentation: an element's details follow 15 + 2 *
 * depth blanks, and its children are printed one depth further in. The last test also sends its
 * text through the SGML writer and dumps the result again.
 */
#include "master/tree/CalsTable.h"
#include "master/parser/ElementTable.h"
#include "master/parser/SGMLParser.h"
#include "master/driver/SgmlRewrite.h"
#include "master/driver/TreeDump.h"
#include "master/testing/SectionBodyHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tamrin {
namespace {

const std::string kMarkerEnd = "\xFE"; // the soft filler before it joins it to the run
const std::string kRule = "\xCD\xCD\xCD";
const std::string kAttr = "\xC4\xC4\xC4";

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The nth element of that number, depth first.
const Tag* findElement(const Tag& t, int number, int& nth)
{
    // nth is shared by the whole walk and is counted down only at elements of the wanted number,
    // because && stops before it at the others. With Para and nth 1, the first para takes it to 0
    // and the second is returned. The count is used up by a search, so each search needs a fresh
    // variable.
    if (t.tagNumber() == number && nth-- == 0) return &t;
    if (const BackList* list = t.children())
        for (const TreeChild& c : *list)
            if (c.tag)
                if (const Tag* found = findElement(*c.tag, number, nth)) return found;
    return nullptr;
}

// Gives the paragraphs a section body to stand in; the first para directly in it is numbered 1.1,
// the second 1.2.
std::string section(const std::string& body) { return "<sect><sectcon><general>" + body + "</general></sectcon></sect>"; }

// element and nth choose the element through findElement, and depth is where dumpTree starts. The
// whole list of lines is compared, so an extra or missing line fails the case as well.
struct DumpCase {
    const char* what;
    std::string sgml;
    int element;
    int nth;
    int depth;
    std::vector<std::string> lines;
};

TEST(TreeDump, ElementsTitlesAttributesAndTextRuns)
{
    // At depth 2 a text run follows 15 + 2 * 2 = 19 blanks, and at depth 3 a title line follows
    // 21. In the last case the term is a child of the text dumped at depth 0, so its run follows
    // 17 blanks while the text before and after it stays at 15.
    const std::vector<DumpCase> cases = {
        {"a plain element with one text run", section("<para><text>Run of text</text></para>"), el::TextEl, 0, 2,
         {"046" + blanks(10) + blanks(4) + "    TEXT", blanks(19) + "Run of text" + kMarkerEnd}},
        {"a paragraph with a number and an English title",
         section("<para><text>x</text></para><para><title><eng>Scope</eng></title></para>"), el::Para, 1, 3,
         {"038     Para " + blanks(6) + "    PARA", blanks(21) + kRule + "number:1.2",
          blanks(21) + kRule + "ETitle: Scope"}},
        {"an empty attribute has no line", section("<para ID=\"P1\" x=\"\"><text>a</text></para>"), el::Para, 0, 0,
         {"038     Para     PARA", blanks(15) + kRule + "number:1.1", blanks(15) + kAttr + "ID:P1",
          "046" + blanks(10) + blanks(2) + "    TEXT", blanks(17) + "a" + kMarkerEnd}},
        {"text, an element and text again", section("<para><text>before<term>t</term>after</text></para>"), el::TextEl,
         0, 0,
         {"046" + blanks(10) + "    TEXT", blanks(15) + "before" + kMarkerEnd,
          "053     Term " + blanks(2) + "    TERM", blanks(17) + "t" + kMarkerEnd, blanks(15) + "after" + kMarkerEnd}},
    };
    for (const DumpCase& c : cases) {
        SGMLParser parser;
        auto doc = testing::readDocument(parser, c.sgml);
        ASSERT_NE(doc, nullptr) << c.what;
        // A copy, since findElement counts it down and the case is const.
        int nth = c.nth;
        const Tag* element = findElement(*doc, c.element, nth);
        ASSERT_NE(element, nullptr) << c.what;
        EXPECT_EQ(dumpTree(*element, c.depth), c.lines) << c.what;
    }
}

TEST(TreeDump, LongLinesWrapAtTheLineWidth)
{
    std::string words;
    // Gives word0 to word39 with one blank between them: 5 + 9 * 6 + 30 * 7 = 269 characters,
    // which cannot fit a line of 72 either as title or as text.
    for (int k = 0; k < 40; ++k) words += (k ? " word" : "word") + std::to_string(k);
    SGMLParser parser;
    auto doc = testing::readDocument(parser, section("<para><title><eng>" + words + "</eng></title><text>" + words +
                                                     "</text></para>"));
    ASSERT_NE(doc, nullptr);
    int nth = 0;
    const Tag* para = findElement(*doc, el::Para, nth);
    ASSERT_NE(para, nullptr);
    const auto lines = dumpTree(*para, 1);
    ASSERT_GT(lines.size(), 6u);
    std::size_t titleLines = 0, runLines = 0;
    for (const std::string& l : lines) {
        EXPECT_LE(l.size(), 72u) << l;
        if (l.starts_with(blanks(17) + kRule + "ETitle:")) ++titleLines;
        // Continuations of the title start at 2d + 18, those of a text run at 2d + 15.
        if (l.starts_with(blanks(20) + "word")) ++titleLines;
        // The para is dumped at depth 1, so its title continues after 2 * 1 + 18 = 20 blanks; the
        // text is its child at depth 2, so its run follows 2 * 2 + 15 = 19. The word must come
        // right after the blanks, so no line is counted for both.
        if (l.starts_with(blanks(19) + "word")) ++runLines;
    }
    EXPECT_GE(titleLines, 4u);
    EXPECT_GE(runLines, 4u);
    // The end marker stays on the line of the last word and does not wrap onto one of its own.
    EXPECT_TRUE(lines.back().ends_with("word39" + kMarkerEnd)) << lines.back();
    // The dump leaves the engine's paragraph stack as it found it.
    EXPECT_EQ(parser.engine().depth(), 0);
}

TEST(TreeDump, TableGroupShowsColumnsSpansAndWidths)
{
    // A fixture that cannot be opened raises no error here and reads as an empty string; the
    // asserts below then end the test.
    std::ifstream in(std::string(TAMRIN_TEST_DATA) + "/sections/tables.sgm", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    SGMLParser parser;
    auto doc = testing::readDocument(parser, s.str());
    ASSERT_NE(doc, nullptr);
    int nth = 0;
    const Tag* group = findElement(*doc, el::Tgroup, nth);
    ASSERT_NE(group, nullptr);
    const auto lines = dumpTree(*group, 1);
    ASSERT_FALSE(lines.empty());
    // Compares whole lines, indentation included, but not their place in the dump.
    const auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_EQ(lines[0], "069   TGroup   " + std::string("  TGROUP"));
    EXPECT_TRUE(has(blanks(17) + kRule + "SPANSPEC name:'all'  from:'c1' to:'c3'"));
    EXPECT_TRUE(has(blanks(17) + kRule + "COLSPEC number:1  name:'c1'  colwid:120PT"));
    EXPECT_TRUE(has(blanks(17) + kRule + "COLSPEC number:2  name:'c2'  colwid:180PT"));
    // Widths are kept for each language, one per column. Only the English line carries the column
    // count, and the French one has blanks there so that the widths line up.
    EXPECT_TRUE(has(blanks(17) + kRule + "COLS ENG #:03, wid: 49, 19, 12"));
    EXPECT_TRUE(has(blanks(17) + kRule + "COLS FRN       wid: 51, 24, 19"));
    EXPECT_TRUE(has(blanks(17) + kAttr + "cols:3"));
    // An entry (group, part, row, entry: depth 4) shows its text lengths in both languages.
    EXPECT_TRUE(has(blanks(23) + kRule + "ETextLength:7  FTextLength:7"));
    EXPECT_TRUE(has(blanks(23) + kRule + "ETextLength:12  FTextLength:19"));
}

// Every part of the span and column records that the specifications set is
// shown, and the SGML writer gives them back so that the re-read group dumps
// the same.
TEST(TreeDump, TableGroupSpecificationsShowEveryPartAndSurviveRewriting)
{
    std::ifstream in(std::string(TAMRIN_TEST_DATA) + "/table-specs.sgm", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string sgml = s.str();
    // Each call has a parser of its own, so nothing carries over from one dump to the next. If
    // there is no document or no table group the list is empty, which fails the comparison without
    // a null pointer being followed.
    const auto groupLines = [](const std::string& sgml) {
        SGMLParser parser;
        auto doc = testing::readDocument(parser, sgml);
        int nth = 0;
        const Tag* group = doc ? findElement(*doc, el::Tgroup, nth) : nullptr;
        std::vector<std::string> lines = group ? dumpTree(*group, 0) : std::vector<std::string>{};
        // The group's own lines: up to its first part.
        const auto part = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("070"); });
        // At depth 0 the line of a part begins with its element number, which is what the prefix
        // test looks for. If no part is found, part is the end and nothing is erased.
        lines.erase(part, lines.end());
        return lines;
    };
    // Lines wrap at 72: a span's follow-up lines at 27, a column's at 18.
    const std::vector<std::string> expected = {
        "069   TGroup   TGROUP",
        blanks(15) + kRule + "SPANSPEC name:'all'  from:'c1' to:'c3'  align:Right",
        blanks(27) + "charoff:10  charval:58  colsep:0  rowsep:1",
        blanks(15) + kRule + "SPANSPEC name:'bare'",
        blanks(15) + kRule + "COLSPEC number:1  name:'c1'  align:Left  colwid:24PT",
        blanks(18) + "colsep:1",
        blanks(15) + kRule + "COLSPEC number:2  name:'c2'  align:Char  charoff:40",
        blanks(18) + "charval:46  colwid: 2  rowsep:1",
        blanks(15) + kRule + "COLSPEC number:3  name:'c3'",
        blanks(15) + kRule + "COLS ENG #:03, wid: 6, 2, 1",
        blanks(15) + kRule + "COLS FRN       wid: 7, 2, 1",
        blanks(15) + kAttr + "cols:3",
        blanks(15) + kAttr + "align:left",
    };
    // Parts that are not set are left out, so the span 'bare' shows its name alone. The fixed
    // width of column 1 is shown as 24PT, the proportional 2* of column 2 as a plain 2 after a
    // blank.
    const auto lines = groupLines(sgml);
    EXPECT_EQ(lines, expected);

    SGMLParser parser;
    parser.setInputBuffer(sgml.data(), sgml.size());
    std::string rewritten;
    ASSERT_EQ(rewriteBufferAsSgml(parser, rewritten, nullptr), 0);
    // These pin the spelling of the written tags; the second dump below also covers what is not
    // listed here, such as the span with only a name.
    for (const char* tag :
         {"<colspec colnum=\"2\" colname=\"c2\" colwidth=\"2*\" align=\"char\" charoff=\"40\" char=\"46\" rowsep=\"1\">",
          "<spanspec spanname=\"all\" namest=\"c1\" nameend=\"c3\" align=\"right\" charoff=\"10\" char=\"58\" "
          "colsep=\"0\" rowsep=\"1\">",
          "<tgroup cols=\"3\" align=\"left\">"})
        EXPECT_NE(rewritten.find(tag), std::string::npos) << tag << "\n" << rewritten;
    EXPECT_EQ(groupLines(rewritten), lines);
}

} // namespace
} // namespace tamrin
