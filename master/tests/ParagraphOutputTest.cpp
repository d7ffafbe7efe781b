/*
 * Turns small SGML masters into laid-out lines and checks the result, partly against golden files
 * and partly by searching for short pieces of text. Most tests go through convert, which gives
 * each run a parser of its own, collects the log messages and joins the lines into one string. The
 * tests that look at state kept between runs, at single lines or at the word-processor calls set
 * up the parser themselves. Language 0 is English and 1 is French throughout. Expected symbols and
 * accents are single bytes, written as hex escapes.
 */
#include "platform/testing/ReadTestFile.h"
#include "master/parser/SGMLParser.h"
#include "master/testing/SectionBodyHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace tamrin;
using tamrin::testing::convertLines;
using tamrin::testing::goldenText;

namespace {

using tamrin::testing::readTestFile;

// The same path serves for reading the masters and for writing golden files in update mode, so an
// update changes the files in the data folder itself.
std::string dataPath(const std::string& name)
{
    return std::string(TAMRIN_TEST_DATA) + "/" + name;
}

struct Converted {
    std::vector<std::string> messages;
    std::string golden;
};

// Runs one master through a new parser, so no list numbers, counters or options carry over from an
// earlier call. Pass counts to get the run options back as they stand after the run.
Converted convert(const std::string& sgml, int language, int filter = 0, ParserRunOptions* counts = nullptr)
{
    Converted c;
    SGMLParser parser;
    // The sink keeps a reference to the local c. Declaring c before the parser means the parser,
    // and the sink with it, is destroyed first.
    parser.log().setSink([&c](std::string_view l) { c.messages.emplace_back(l); });
    parser.runOptions().filter = filter;
    c.golden = goldenText(convertLines(parser, sgml, language));
    // Copied after the conversion because the skip counters are filled while it runs; a copy taken
    // earlier would miss them.
    if (counts) *counts = parser.runOptions();
    return c;
}

// Compares whole messages, so the leading blanks and the final full stop of the expected text
// count too.
bool hasMessage(const Converted& c, const std::string& text)
{
    for (const auto& m : c.messages)
        if (m == text) return true;
    return false;
}

} // namespace

// Hand-written masters and their laid-out lines. Set TAMRIN_UPDATE_GOLDEN=1
// to rewrite the expected files after a deliberate change, then review them.
TEST(ParagraphOutput, GoldenLines)
{
    // Filter 0 keeps everything, 1 keeps the private text and 2 the public text, as the three
    // privpub rows show. Each row is converted on its own, so the order of rows does not matter.
    struct {
        const char* master;
        int language;
        int filter;
        const char* golden;
    } cases[] = {
        {"minimal.sgm", 0, 0, "minimal.en.golden"}, {"minimal.sgm", 1, 0, "minimal.fr.golden"},
        {"inline.sgm", 0, 0, "inline.en.golden"},   {"lists.sgm", 0, 0, "lists.en.golden"},
        {"notes.sgm", 0, 0, "notes.en.golden"},     {"notes.sgm", 1, 0, "notes.fr.golden"},
        {"privpub.sgm", 0, 0, "privpub.all.golden"}, {"privpub.sgm", 0, 1, "privpub.private.golden"},
        {"privpub.sgm", 0, 2, "privpub.public.golden"},
    };
    // Only the presence of the variable counts: setting it to 0 or to nothing also rewrites the
    // files.
    const bool update = std::getenv("TAMRIN_UPDATE_GOLDEN") != nullptr;
    for (const auto& c : cases) {
        const std::string sgml = readTestFile(dataPath(c.master));
        // An empty master could give an empty result that matches an empty golden file, so the
        // test stops here instead.
        ASSERT_FALSE(sgml.empty()) << c.master;
        const std::string got = convert(sgml, c.language, c.filter).golden;
        // The stream is a temporary and closes at the end of this statement, so the comparison
        // below reads back the finished file. Binary mode keeps the bytes as they were laid out.
        if (update) std::ofstream(dataPath(c.golden), std::ios::binary) << got;
        EXPECT_EQ(got, readTestFile(dataPath(c.golden))) << c.golden;
    }
}

TEST(ParagraphOutput, ConvertingTwiceInOneProcessGivesTheSameBytes)
{
    const std::string lists = readTestFile(dataPath("lists.sgm"));
    // One parser serves all four conversions. A new one for each would hide any list state that it
    // carries from run to run.
    SGMLParser parser;
    const std::string first = goldenText(convertLines(parser, lists, 0));
    // A run over lists that write no start marker of their own, and one cut
    // off inside a list, must not shift the markers of the next run.
    convertLines(parser, "<sect><sectcon><general><para><title><eng>X</eng></title><text><REVLIST><REVI>r</REVI>"
                         "</REVLIST><FOOTLIST><DD>f</DD></FOOTLIST></text></para></general></sectcon></sect>", 0);
    // The input ends inside an open list item, so no end tag is there to close the list level
    // before the next run starts.
    convertLines(parser, "<sect><sectcon><general><para><title><eng>X</eng></title><text><OL><LI><eng>cut", 0);
    const std::string second = goldenText(convertLines(parser, lists, 0));
    EXPECT_EQ(first, second);
    // Equal output alone would also hold if both runs were wrong in the same way, so the markers
    // are checked as well: numbering starts at 1, and neither a start nor an end marker carries 0.
    EXPECT_NE(first.find("$LIST 1"), std::string::npos);
    EXPECT_EQ(first.find("$LIST 0"), std::string::npos);
    EXPECT_EQ(first.find("$LISTEND 0"), std::string::npos);
}

// Covers two outcomes for a paragraph without a title. In the general part it is kept under a
// placeholder; in the execution part the text is dropped, although a message is still logged.
TEST(ParagraphOutput, MissingTitles)
{
    const std::string sgml = "<sect><sectcon><general><para><text><eng>a</eng></text></para><para><title><eng>T</eng>"
                             "</title></para><para><title><eng>T</eng></title></para><para><text><eng>four</eng></text>"
                             "</para></general><execution><para><text><eng>dropped</eng></text></para></execution>"
                             "</sectcon></sect>";
    // The general part holds four paragraphs, so its last one is 1.4. The execution paragraph is
    // 3.1 although there is no products part: the part number follows from the element, not from a
    // count of the parts present.
    const Converted c = convert(sgml, 0);
    // The two messages differ in form, with quotes around 1.4 and none around 3.1, and hasMessage
    // needs the exact text.
    EXPECT_TRUE(hasMessage(c, "   NOTE: Paragraph '1.4' is missing a title."));
    EXPECT_TRUE(hasMessage(c, "   NOTE: Paragraph 3.1 is missing a title."));
    // The label is padded to 21 characters before the text: 1.4 [Unknown] takes 13 and is followed
    // by 8 blanks.
    EXPECT_NE(c.golden.find("|1.4 [Unknown]        four"), std::string::npos);
    EXPECT_EQ(c.golden.find("dropped"), std::string::npos);
}

TEST(ParagraphOutput, FrenchPartHeadingsAndWording)
{
    const std::string sgml = "<sect><sectcon><products><para><title><eng>Steel</eng><fr>Acier</fr></title><text>"
                             "<eng>English words.</eng><fr>Mots fran&ccedil;ais.</fr></text></para></products>"
                             "</sectcon></sect>";
    const std::string fr = convert(sgml, 1).golden;
    EXPECT_NE(fr.find("|PARTIE 2 - PRODUITS\n"), std::string::npos);
    // The string is split after the hex escape because the a of ais is itself a hex digit and
    // would be read as part of the code.
    EXPECT_NE(fr.find("|2.1 Acier            Mots fran\x87" "ais."), std::string::npos);
    EXPECT_EQ(fr.find("English"), std::string::npos);
    const std::string en = convert(sgml, 0).golden;
    EXPECT_NE(en.find("|2.1 Steel            English words."), std::string::npos);
    EXPECT_EQ(en.find("fran"), std::string::npos);
}

TEST(ParagraphOutput, PrivatePublicFilterCountsWhatItSkips)
{
    const std::string sgml = readTestFile(dataPath("privpub.sgm"));
    ParserRunOptions counts;
    // The second call below overwrites counts with the options of its own parser, so the counters
    // must be checked before it.
    const Converted pub = convert(sgml, 0, 2, &counts);
    EXPECT_EQ(pub.golden.find("Private"), std::string::npos);
    // The search is case-sensitive, so the capitalised word above does not cover the inline
    // option, which needs its own check.
    EXPECT_EQ(pub.golden.find("private option"), std::string::npos);
    EXPECT_NE(pub.golden.find("public option"), std::string::npos);
    EXPECT_EQ(counts.skipped[ParserRunOptions::SkippedParagraphs], 1);
    EXPECT_EQ(counts.skipped[ParserRunOptions::SkippedSubParagraphs], 1);
    EXPECT_EQ(counts.skipped[ParserRunOptions::SkippedSpecNotes], 1);
    EXPECT_EQ(counts.skipped[ParserRunOptions::SkippedInlineOptions], 1);
    const Converted priv = convert(sgml, 0, 1, &counts);
    EXPECT_EQ(priv.golden.find("Public"), std::string::npos);
    EXPECT_NE(priv.golden.find("private option"), std::string::npos);
}

TEST(ParagraphOutput, SubscriptsSuperscriptsAndNotes)
{
    const Converted c = convert(readTestFile(dataPath("inline.sgm")), 0);
    // 2 -> 0xFD, -3 -> 0xE2 0xFC, o -> degree without note, 0 -> degree with note,
    // subscript 2 -> 0xA8, x unsupported with a note.
    EXPECT_NE(c.golden.find("m\xFD,"), std::string::npos);
    EXPECT_NE(c.golden.find("10\xE2\xFC,"), std::string::npos);
    EXPECT_NE(c.golden.find("20\xF8"), std::string::npos);
    EXPECT_NE(c.golden.find("H\xA8"), std::string::npos);
    EXPECT_NE(c.golden.find("COx."), std::string::npos);
    EXPECT_TRUE(hasMessage(c, "   NOTE: SubSuper::outputTo - Found superscript '0', changed to 'o' (degree)."));
    EXPECT_TRUE(hasMessage(c, "   NOTE: SubSuper::outputTo - Subscript 'x' not supported; using full-size."));
    // Adds one for each message about the change. The total must be 1: the superscript written as
    // 0 is reported, while the one already written as o gives the same sign silently.
    int degreeNotes = 0;
    for (const auto& m : c.messages) degreeNotes += m.find("changed to 'o'") != std::string::npos;
    EXPECT_EQ(degreeNotes, 1);
    // A fraction, a term, deleted text omitted and inserted text plain.
    EXPECT_NE(c.golden.find("Slope of 1 / 2 and (a+b) / 4"), std::string::npos);
    EXPECT_NE(c.golden.find("Plain inserted text"), std::string::npos);
    EXPECT_EQ(c.golden.find("deleted"), std::string::npos);
    // Blanks in front of punctuation after a reference are removed.
    EXPECT_NE(c.golden.find("03\xB0" "30\xB0" "00, and"), std::string::npos);
}

// A recognised reference is split into its parts, joined by the byte 0xB0: ASTMC90 becomes ASTM, C
// and 90. One that is not recognised keeps its wording and its ordinary blanks.
TEST(ParagraphOutput, StandardReferencesAreFormattedOrKeptAsWritten)
{
    const std::string sgml = "<sect><sectcon><general><para><title><eng>S</eng></title><text><eng>See "
                             "<standref idref=\"ASTM\">ASTMC90</standref> and <standref idref=\"OTHR\">Local rule 5"
                             "</standref>.</eng></text></para></general></sectcon></sect>";
    const std::string out = convert(sgml, 0).golden;
    EXPECT_NE(out.find("See ASTM\xB0" "C\xB0" "90 and Local rule 5."), std::string::npos) << out;
}

// Text that fills a label line to its last cell just before an inline
// element breaks there; the element's text does not join the next word.
TEST(ParagraphOutput, InlineElementAfterAFullLineStartsTheNextLine)
{
    const std::string sgml =
        "<sect><sectcon><general><para><title><eng>Materials</eng></title><text><eng>alpha beta gamma delta "
        "epsilon xxxxxxxxxxxxx cc<TERM>ddd</TERM>eeee more words.</eng></text></para></general></sectcon></sect>";
    const std::string out = convert(sgml, 0).golden;
    // The source has no blank between cc and the element, yet one is laid out there, and the line
    // ends after ddd. The next check finds eeee at the start of the following line's text.
    EXPECT_NE(out.find("epsilon xxxxxxxxxxxxx cc ddd\n"), std::string::npos) << out;
    EXPECT_NE(out.find("|                          eeee more words.\n"), std::string::npos) << out;
}

// A title longer than a line is laid out whole before it is cut into lines:
// inline elements past its first line still get their joining blanks.
TEST(ParagraphOutput, InlineElementsInALongTitleKeepTheirBlanks)
{
    const std::string sgml =
        "<sect><sectcon><general><para><title><eng>word00 word01 word02 word03 word04 word05 word06 word07 "
        "word08 word09 word10 word11 early<TERM>ddd</TERM>eeee late<TERM>fff</TERM>gggg</eng></title>"
        "<text><eng>Body.</eng></text></para></general></sectcon></sect>";
    const std::string out = convert(sgml, 0).golden;
    // Both pairs touch in the source. The first must come out with a blank between its words, the
    // second is parted by the line break after fff.
    EXPECT_EQ(out.find("dddeeee"), std::string::npos) << out;
    EXPECT_EQ(out.find("fffgggg"), std::string::npos) << out;
    EXPECT_NE(out.find("word11 early\n"), std::string::npos) << out;
    EXPECT_NE(out.find("|ddd eeee late fff\n"), std::string::npos) << out;
}

TEST(ParagraphOutput, SpecNoteHeadingIsCutToItsBuffer)
{
    const std::string title(120, 'H');
    const std::string sgml = "<sect><sectcon><SpecNote><title><eng>" + title + "</eng></title><eng>Body.</eng>"
                             "</SpecNote></sectcon></sect>";
    const std::string out = convert(sgml, 0).golden;
    // The cut heading is longer than one line, so no run of 83 letters can be expected; 51 in a
    // row is enough to show that it was laid out.
    EXPECT_NE(out.find(std::string(83, 'H').substr(0, 51)), std::string::npos);
    std::size_t hs = 0;
    // Counting over the whole output adds up the pieces of the broken heading: of 120 letters, 83
    // remain. This works because no other text in the output contains a capital H.
    for (char c : out) hs += c == 'H';
    EXPECT_EQ(hs, 83u);
}

TEST(ParagraphOutput, SuperscriptSixAndEightShareTheirCode)
{
    const std::string sgml = "<sect><sectcon><general><para><title><eng>S</eng></title><text><eng>a<sup>6</sup> "
                             "b<sup>8</sup></eng></text></para></general></sectcon></sect>";
    EXPECT_NE(convert(sgml, 0).golden.find("a\xE8 b\xE8"), std::string::npos);
}

// Checks the exact sequence of calls made for a word processor, in which one paragraph is handed
// over in many small pieces and not as finished lines.
TEST(ParagraphOutput, WordApiForms)
{
    const std::string sgml =
        "<sect><sectcon><general><para><title><eng>Scope</eng><fr>Port&eacute;e</fr></title><text><eng>Body "
        "<options privpub=\"private\">opt</options> m<sup>2</sup> <empty>.</eng></text><SubPara><text><eng>Sub."
        "</eng></text></SubPara></para><SpecNote><eng>Note.</eng></SpecNote></general></sectcon></sect>";
    SGMLParser parser;
    auto doc = tamrin::testing::readDocument(parser, sgml);
    ASSERT_NE(doc, nullptr);
    std::vector<std::string> calls;
    // Writes each call as one string: the style kind in brackets if a style is given, then the
    // text or a dash for null, then a bar if the end flag is set. So -| is a call that only ends
    // something.
    const WordApiCallback a = [&calls](const NumberingRecord* style, const char* text, int end) {
        std::string s = style ? "[" + std::to_string(style->styleKind) + "]" : "";
        s += text ? std::string(text) : "-";
        s += end ? "|" : "";
        calls.push_back(s);
    };
    // Goes two levels down from the document and outputs just that element, whose first call is
    // the heading of part 1.
    Tag& body = *(*doc->children())[0].tag;
    (*body.children())[0].tag->outputToWordApi(0, a, nullptr);
    // The style kinds are 2 for the part, 3 for the paragraph, 4 for the subparagraph and 5 for
    // the note. A styled number comes first and the number as printed follows in a call of its
    // own. The inline option takes three calls because its brackets are separate, and the empty
    // element becomes a bracketed blank to fill in.
    const std::vector<std::string> expected = {
        "[2]PART 1 - GENERAL|", "-|", "[3]1.1", "1.1  ", "Scope|", "Body ", "[", "opt", "]", " m", "\xB6\xFD", " ",
        "[______]", ".", "-|", "-|", "[4]1.1.1", ".1 ", "Sub.", "-|", "-|", "-|", "[5]-", "SPEC NOTE", ": ", "Note.",
        "-|", "-|"};
    EXPECT_EQ(calls, expected);
}

// Text that runs on from a list label (a definition after its term, the
// references after a reference-list heading) stays within the 72-column line.
TEST(ParagraphOutput, ListLabelsKeepTheirTextWithinTheLine)
{
    // At 109 characters this cannot fit on one 72-column line, so every case has to wrap after its
    // label.
    const std::string longText = "Install units plumb, level and true, with joints of uniform width, and "
                                 "protect adjacent surfaces from damage.";
    const struct {
        const char* name;
        std::string list;
        const char* heading; // a label that must stand on a line of its own
    } cases[] = {
        {"definition", "<DL><DT><eng>Consultant</eng></DT><DD><eng>" + longText + "</eng></DD></DL>", nullptr},
        {"long term", "<DL><DT><eng>Authority having jurisdiction over fire protection and life safety systems</eng>"
                      "</DT><DD><eng>" + longText + "</eng></DD></DL>", nullptr},
        {"variable", "<VARL><VAR>f'c</VAR><DD><eng>" + longText + "</eng></DD></VARL>", nullptr},
        {"reference heading", "<REFLIST><REFHEAD>Canadian Standards Association</REFHEAD><REFREF>CSA A23.1-09</REFREF>"
                              "<REFTIT><eng>" + longText + "</eng></REFTIT></REFLIST>", "Canadian Standards Association"},
    };
    for (const auto& c : cases) {
        const std::string sgml = "<sect><sectcon><general><para><title><eng>Lists</eng></title><text>" + c.list +
                                 "</text></para></general></sectcon></sect>";
        SGMLParser parser;
        const std::vector<tamrin::testing::CapturedLine> lines = convertLines(parser, sgml, 0);
        // Starts as true for the cases without a heading, so the check after the loop applies to
        // the reference list alone.
        bool headingAlone = c.heading == nullptr;
        for (const auto& l : lines) {
            EXPECT_LE(l.text.size(), 72u) << c.name << ": '" << l.text << "'";
            const std::size_t at = c.heading ? l.text.find(c.heading) : std::string::npos;
            // Only what follows the heading is tested: nothing but blanks may come after it on its
            // line. Text in front of it would not be noticed.
            if (at != std::string::npos && l.text.find_first_not_of(' ', at + std::string(c.heading).size()) == std::string::npos)
                headingAlone = true;
        }
        EXPECT_TRUE(headingAlone) << c.name;
    }
}
