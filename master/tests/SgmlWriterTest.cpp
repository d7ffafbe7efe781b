/*
 * Checks that parsed masters can be written back as SGML and read again with the same result. Some
 * tests compare trees before and after a round trip; others run the driver's rewrite on whole
 * masters and compare the text or the lines laid out from it. The last test feeds events straight
 * to the writer, with no parser involved. Each parse uses a new parser, so no parser state carries
 * over between the passes being compared.
 */
#include "platform/testing/ReadTestFile.h"
#include "master/driver/ParseDriver.h"
#include "master/driver/ParserListing.h"
#include "master/parser/SGMLParser.h"
#include "master/driver/SgmlRewrite.h"
#include "master/tree/SgmlWriter.h"
#include "master/driver/TreeDump.h"
#include "master/testing/SectionBodyHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tamrin {
namespace {

using tamrin::testing::readTestFile;

// Only the root's element children are written, and the fixed declaration and sect tags stand in
// for the root, whose own tag and attributes are not kept.
std::string written(const Tag& root)
{
    SgmlWriter w;
    if (root.children())
        for (const TreeChild& c : *root.children())
            if (c.tag) w.writeElement(*c.tag);
    return "<!doctype rix>\n<sect>" + w.text() + "\n</sect>\n";
}

TEST(SgmlWriter, ParseWriteParseGivesTheSameTree)
{
    for (const char* name : {"sections/minimal.sgm", "sections/minispec.sgm", "sections/divisions.sgm",
                             "sections/tables.sgm", "sections/tablecases.sgm", "tables-spans.sgm", "lists.sgm",
                             "notes.sgm", "inline.sgm", "privpub.sgm"}) {
        const std::string sgml = readTestFile(std::string(TAMRIN_TEST_DATA) + "/" + name);
        ASSERT_FALSE(sgml.empty()) << name;
        SGMLParser first;
        auto tree = testing::readDocument(first, sgml);
        ASSERT_NE(tree, nullptr) << name;
        const std::string again = written(*tree);
        SGMLParser second;
        auto reread = testing::readDocument(second, again);
        ASSERT_NE(reread, nullptr) << name;
        EXPECT_EQ(listTree(*reread), listTree(*tree)) << name << "\n" << again;
        EXPECT_EQ(dumpTree(*reread), dumpTree(*tree)) << name;
        // Writing the re-read tree gives the same SGML again.
        EXPECT_EQ(written(*reread), again) << name;
        // Two trees that had lost the same content would compare equal, so a minimum size and a
        // written title show that there was something to compare.
        EXPECT_GT(listTree(*tree).size(), 5u) << name;
        EXPECT_NE(again.find("<title>\n<eng>"), std::string::npos) << name;
    }
}

std::string rewrite(const std::string& sgml, TitleCapitals* capitals = nullptr)
{
    SGMLParser parser;
    parser.setInputBuffer(sgml.data(), sgml.size());
    std::string out;
    // EXPECT is used because a fatal ASSERT needs a function returning void. After a failure the
    // caller still gets whatever was written.
    EXPECT_EQ(rewriteBufferAsSgml(parser, out, capitals), 0);
    return out;
}

std::string lineText(const std::string& sgml, int language)
{
    SGMLParser parser;
    parser.setInputBuffer(sgml.data(), sgml.size());
    std::string out;
    ProcessRequest r;
    r.language = language;
    r.output = &out;
    EXPECT_EQ(processBuffer(parser, r), 0);
    return out;
}

// Whole masters through the driver's SGML mode: the rewritten master lays
// out to the same line text in both languages (column widths, spans and
// titles of tables included), and rewriting it again changes nothing.
TEST(SgmlWriter, RewrittenMastersLayOutTheSame)
{
    for (const char* name : {"sections/minimal.sgm", "sections/tables.sgm", "sections/tablecases.sgm",
                             "sections/divisions.sgm", "sections/minispec.sgm", "sections/matter.sgm",
                             "sections/writeback.sgm", "tables-spans.sgm"}) {
        const std::string sgml = readTestFile(std::string(TAMRIN_TEST_DATA) + "/" + name);
        ASSERT_FALSE(sgml.empty()) << name;
        const std::string once = rewrite(sgml);
        ASSERT_NE(once.find("</sectcon>"), std::string::npos) << name << once;
        for (int language : {0, 1}) {
            // The original's layout is the reference, and its size is checked first so that two
            // empty outputs cannot pass as equal.
            const std::string expected = lineText(sgml, language);
            EXPECT_GT(expected.size(), 100u) << name;
            EXPECT_EQ(lineText(once, language), expected) << name << " " << language << "\n" << once;
        }
        EXPECT_EQ(rewrite(once), once) << name;
    }
}

// Every unit goes back with its head and end tag, after the document type
// declaration; a parent reference, which lays out nothing, writes nothing.
TEST(SgmlWriter, MasterGoesBackWithItsUnitsAndWithoutParentReferences)
{
    const std::string sgml = readTestFile(std::string(TAMRIN_TEST_DATA) + "/sections/writeback.sgm");
    // The input must hold the reference, or the absence checks at the end would pass without
    // proving anything.
    ASSERT_NE(sgml.find("<PARENTrf RID=\"S010000\">Division 01</PARENTrf>"), std::string::npos);
    const std::string once = rewrite(sgml);
    // The 9 is the length of what follows the declaration: seven characters of tag and a newline
    // on each side.
    EXPECT_EQ(once.substr(0, kSgmlDoctype.size() + 9), std::string(kSgmlDoctype) + "\n<front>\n");
    // Some pieces run from the end of one unit into the head of the next, so they check order and
    // nesting as well as presence.
    for (const char* piece :
         {"\n<div ID=\"D01\">\n<header>\n<no>01</no>\n<title>\n<eng>General Requirements</eng>",
          "\n</sect>\n</div>\n<minispec ID=\"M0001\">\n<header>\n<no>010010</no>",
          "\n</sectcon>\n</minispec>\n<bm>\n<glossary>", "<sectref RID=\"S013300\">01&nbsp;33&nbsp;00</sectref>",
          "<effdt DATE=\"2010-06-30\">\n<copyrt>", "</bm>\n"})
        EXPECT_NE(once.find(piece), std::string::npos) << piece << "\n" << once;
    for (const char* parentText : {"Division 01", "la division 01", "the division", "PARENTrf", "RID=\"S010000\""})
        EXPECT_EQ(once.find(parentText), std::string::npos) << parentText << "\n" << once;
}

// A unit whose head is all it holds is still closed.
TEST(SgmlWriter, UnitWithAHeadOnlyIsClosed)
{
    const std::string once =
        rewrite("<div ID=\"D02\"><header><no>02</no></header></div><sect ID=\"S1\"><header><no>1</no></header></sect>");
    EXPECT_NE(once.find("</header>\n</div>\n<sect ID=\"S1\">"), std::string::npos) << once;
    // The second unit has no title in the input, yet its head gets a title element with an empty
    // element for each language.
    EXPECT_NE(once.find("<no>1</no>\n<title>\n<eng>\n</eng>\n<fr>\n</fr>\n</title>\n</header>\n</sect>\n"),
              std::string::npos)
        << once;
}

TEST(SgmlWriter, TablesKeepTitlesSpecsAndAttributes)
{
    const std::string once = rewrite(readTestFile(std::string(TAMRIN_TEST_DATA) + "/tables-spans.sgm"));
    EXPECT_NE(once.find("\n<table tblwidth=\"full\">\n<tblttl>\n<eng>Door schedule</eng>"), std::string::npos) << once;
    // Column specifications first, then span specifications, then the parts.
    const auto colspec = once.find("<colspec colname=\"c3\" colwidth=\"2*\" align=\"right\">");
    const auto spanspec = once.find("<spanspec spanname=\"wide\" namest=\"c2\" nameend=\"c3\">");
    const auto thead = once.find("<thead valign=\"bottom\">");
    // A failed find gives npos, the largest value, so the order checks below could pass with the
    // thead missing. Each tag therefore has to be found first.
    ASSERT_NE(colspec, std::string::npos) << once;
    ASSERT_NE(spanspec, std::string::npos) << once;
    ASSERT_NE(thead, std::string::npos) << once;
    EXPECT_LT(colspec, spanspec);
    EXPECT_LT(spanspec, thead);
    // An empty attribute value of the table model is written with its quotes.
    EXPECT_NE(once.find("<entry spanname=\"wide\" rotate=\"\">"), std::string::npos) << once;
    EXPECT_NE(once.find("<colspec colname=\"c2\" colwidth=\"1*\" colsep=\"\">"), std::string::npos) << once;
    // A column specification inside the head stays there, ahead of the row, and does not move up
    // to the table's own.
    EXPECT_NE(once.find("<thead valign=\"bottom\">\n<colspec colname=\"h1\">\n<row>"), std::string::npos) << once;
}

TEST(SgmlWriter, SectionHeadWithIdNumberTitlesAndRevision)
{
    const std::string sgml = "<sectl2 ID=\"S011100\" lang=\"x\"><header><no>01 11 00</no><title><eng>Summary of "
                             "Work</eng><fr>Sommaire des travaux vis&eacute;s</fr></title></header><revstatu>Rev "
                             "2</revstatu><sectcon><aprvldt>2009-03-15</aprvldt><general><para><title><eng>Scope "
                             "<ins>new</ins></eng></title><text><eng>Text.</eng></text></para></general></sectcon>"
                             "</sectl2>";
    const std::string plain = rewrite(sgml);
    // Everything before the body is compared exactly. The approval date's tag is read in lower
    // case and written in capitals, while the attribute names keep their case.
    EXPECT_EQ(plain.substr(0, plain.find("<general>")),
              std::string(kSgmlDoctype) + "\n<sectl2 ID=\"S011100\" lang=\"x\">\n<header>\n<no>01 11 00</no>\n<title>\n<eng>Summary of "
              "Work</eng>\n<fr>Sommaire des travaux vis&eacute;s</fr>\n</title>\n</header>\n<revstatu>Rev "
              "2</revstatu>\n<sectcon>\n<APRVLDT>2009-03-15</APRVLDT>\n");
    EXPECT_EQ(plain.substr(plain.size() - 22), "\n</sectcon>\n</sectl2>\n") << plain;

    // Capitals: mode 1 section titles only, mode 2 paragraph titles only.
    TitleCapitals heads{1, 0, 0};
    // The struct carries the mode in and the reports out: a language's field becomes 1 when one of
    // its titles was changed. In an entity only the letter is raised, so eacute becomes Eacute and
    // the name stays a valid one.
    const std::string upper = rewrite(sgml, &heads);
    EXPECT_NE(upper.find("<eng>SUMMARY OF WORK</eng>\n<fr>SOMMAIRE DES TRAVAUX VIS&Eacute;S</fr>"), std::string::npos)
        << upper;
    EXPECT_NE(upper.find("<eng>Scope"), std::string::npos) << upper;
    EXPECT_EQ(heads.englishReport, 1);
    EXPECT_EQ(heads.frenchReport, 1);
    TitleCapitals paras{2, 0, 0};
    const std::string paraUpper = rewrite(sgml, &paras);
    EXPECT_NE(paraUpper.find("<eng>Summary of Work</eng>"), std::string::npos) << paraUpper;
    // The paragraph's marked title as laid out, in capitals with its change marks as tags.
    EXPECT_NE(paraUpper.find("<general>\n<para>\n<title>\n<eng>SCOPE <ins> NEW </ins>\n</eng>\n<fr>\n</fr>\n</title>"),
              std::string::npos)
        << paraUpper;
    EXPECT_EQ(paras.englishReport, 1);
    // The paragraph has no French title, so nothing changes in that language and its report is 0.
    EXPECT_EQ(paras.frenchReport, 0);
    // A title already in capitals is written as it stands and reports nothing.
    int report = 7;
    // Starting from 7 shows that the 0 is set by the call and not left over.
    EXPECT_EQ(capitalTitle("ALREADY UPPER", report), "ALREADY UPPER");
    EXPECT_EQ(report, 0);
}

TEST(SgmlWriter, EventsFollowTheWriterRules)
{
    // A first argument of 1 opens the element given by the code, 2 closes it and 3 adds text; 0
    // leaves no trace in the result.
    SgmlWriter w;
    // The leading blank belongs to the attribute text, which follows the tag name directly in the
    // output.
    const std::string attrs = " ID=\"S1\"";
    w.event(1, 38, {}, &attrs);           // para: on a new line
    w.event(1, 46, {});                   // text
    // Byte 0x82 becomes the eacute entity and the ampersand becomes amp. The blank before 0xB7 and
    // the one made from it both stay, hence two blanks before x.
    w.event(3, 0, "caf\x82 & \xB7x");     // soft blank becomes a blank
    w.event(1, 57, {});                   // sup: inline
    w.event(3, 0, "2");
    w.event(2, 57, {});
    w.event(3, 0, "\xB6" "y");            // a leading soft filler takes back one blank
    w.event(2, 46, {});
    w.event(0, 0, {});
    // This start has no matching end event, and the para end after it is still written.
    w.event(1, 52, {});                   // PARENTrf: never written
    w.event(2, 38, {});
    EXPECT_EQ(w.text(), "\n<para ID=\"S1\">\n<text>caf&eacute; &amp;  x<sup>2</sup>y</text>\n</para>");
}

} // namespace
} // namespace tamrin
