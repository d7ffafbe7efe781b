/*
 * Checks the SGML parser at several levels: the events listed from a run, the tag numbers and
 * pending text handed out call by call, the header fields, and the tree read from a whole section.
 * The event and tag tests go through EventRun, which attaches a string in memory and starts the
 * input before the first tag is asked for. Stepping through tags follows one pattern: call
 * nextTag, look at the pending text or attributes, then call clearPending before the next step.
 * The header test reuses one parser for several inputs, so it also shows what a new input resets.
 */
#include "master/parser/ElementTable.h"
#include "master/driver/ParserListing.h"
#include "master/parser/SGMLParser.h"
#include "master/testing/SectionBodyHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tamrin;

namespace {

// The parser reads from the storage of input, and the log sink holds this, so an EventRun has to
// stay where it was constructed for as long as it is used.
struct EventRun {
    SGMLParser parser;
    std::vector<std::string> messages;
    std::string input;
    explicit EventRun(std::string sgml) : input(std::move(sgml))
    {
        // Set before the input is started, so that messages logged while starting are caught too.
        parser.log().setSink([this](std::string_view l) { messages.emplace_back(l); });
        parser.setInputBuffer(input.data(), input.size());
        EXPECT_TRUE(parser.startInput());
    }
    std::vector<std::string> events() { return listEvents(parser); }
};

} // namespace

TEST(SGMLParser, EventsOfEmptyElementsCaseAndLongNames)
{
    // The second GRAPHIC has no end tag in the source and still gets an end event. EXECUTION is
    // listed as EXECUTIO, its first eight letters, so the shorter end tag closes it.
    EventRun r("<para>x<graphic file=\"a.gif\"></graphic>y<GRAPHIC>z</para><EXECUTION></executio>");
    EXPECT_EQ(r.events(), (std::vector<std::string>{
                              "start 038 PARA",
                              "text  \"x\"",
                              "start 063 GRAPHIC file=\"a.gif\"",
                              "end   063 GRAPHIC", // the source's own end tag is not a second event
                              "text  \"y\"",
                              "start 063 GRAPHIC",
                              "end   063 GRAPHIC",
                              "text  \"z\"",
                              "end   038 PARA",
                              "start 035 EXECUTIO",
                              "end   035 EXECUTIO",
                          }));
}

TEST(SGMLParser, TextOnBothSidesOfACommentIsExpandedAsOneRunEach)
{
    // The text before the comment is taken over whole, the text after it is
    // added behind: its leading hard space keeps its soft filler.
    EventRun r("<para>a&nbsp;&eacute;<!-- c -->&nbsp;b&amp;lt;</para>");
    EXPECT_EQ(r.events(), (std::vector<std::string>{
                              "start 038 PARA",
                              R"(text  "a\xB0\x82\xB6\xB0b&lt;")",
                              "end   038 PARA",
                          }));
}

TEST(SGMLParser, CollidingNamesReadAsTheEarlierNumber)
{
    EventRun r("<ORGNAME><TERM><SUP><FR><NU><DE>");
    std::vector<int> numbers;
    // nextTag returns 0 at the end of the input, which ends the loop, so tags left open do no harm
    // here.
    int start = 0, n = 0;
    while (r.parser.nextTag(start, n)) numbers.push_back(n);
    EXPECT_EQ(numbers, (std::vector<int>{12, 53, 57, 56, 74, 75}));
}

TEST(SGMLParser, UnknownTagsAndUnget)
{
    EventRun r("<nosuch>a</nosuch><para>");
    // Both variables begin with values other than the expected ones, so a call that left them
    // untouched would fail the checks.
    int start = 0, n = -1;
    ASSERT_EQ(r.parser.nextTag(start, n), 1);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(n, 0);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], "WARNING: Tag 'nosuch' not found in the tag array.");
    r.parser.clearPending();
    ASSERT_EQ(r.parser.nextTag(start, n), 1);
    EXPECT_EQ(start, 0);
    // The next nextTag call delivers this end tag a second time, so its text must still be there
    // for whoever reads it then.
    r.parser.ungetTag();
    r.parser.clearPending(); // kept while a tag is pushed back
    EXPECT_EQ(r.parser.pendingText(), "a");
    int s2 = 1, n2 = -1;
    ASSERT_EQ(r.parser.nextTag(s2, n2), 1);
    EXPECT_EQ(s2, 0);
    EXPECT_EQ(n2, 0);
    r.parser.clearPending();
    // With the pushed-back tag used up and the text cleared, reading goes on in the input at the
    // para tag.
    ASSERT_EQ(r.parser.nextTag(s2, n2), 1);
    EXPECT_EQ(n2, el::Para);
    EXPECT_EQ(r.parser.nextTag(s2, n2), 0);
}

TEST(SGMLParser, TextInFrontOfACommentIsKept)
{
    // Taking out the comment leaves the space before it and the one after it, hence the two spaces
    // behind Steel.
    EventRun r("<text>Steel <!-- note --> shall be &eacute;</text>");
    const auto events = r.events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1], "text  \"Steel  shall be \\x82\"");
}

TEST(SGMLParser, AccumulatorAndAttributesAreNotCapped)
{
    std::string big(30000, 'a');
    // Blanks at 100, 200 and so on up to 29900 split the text into words of 99 or 100 letters.
    for (std::size_t i = 100; i < big.size(); i += 100) big[i] = ' ';
    std::string sgml = "<text>" + big + "</text><para";
    for (int i = 0; i < 10; ++i) sgml += " a" + std::to_string(i) + "=\"v" + std::to_string(i) + "\"";
    sgml += ">";
    EventRun r(sgml);
    int start = 0, n = 0;
    r.parser.nextTag(start, n);
    r.parser.clearPending();
    // This call stops at the end tag of text, so the 30000 bytes in front of it are now pending.
    r.parser.nextTag(start, n);
    EXPECT_EQ(r.parser.pendingText(), big);
    r.parser.clearPending();
    // Delivers the para tag with its ten attributes, a0 to a9.
    r.parser.nextTag(start, n);
    EXPECT_EQ(r.parser.pendingAttributes().size(), 10u);
}

TEST(SGMLParser, HeaderPassFillsTheFieldsAndClearsTheIssueDate)
{
    const std::string first =
        "<!doctype rix><sect ID=\"S092100LONGID\"><header><no>09&nbsp;21&nbsp;00</no>"
        "<title><eng>Gypsum  Board </eng><fr>Plaques de pl&acirc;tre</fr></title></header>"
        "<aprvldt>2009-03-15</aprvldt><sectcon><general></general></sectcon></sect>";
    SGMLParser parser;
    parser.setInputBuffer(first.data(), first.size());
    parser.readBufferHeader();
    EXPECT_STREQ(parser.header().number, "092100");
    EXPECT_STREQ(parser.header().englishTitle, "Gypsum  Board");
    EXPECT_STREQ(parser.header().frenchTitle, "Plaques de pl\x83tre");
    EXPECT_STREQ(parser.header().id, "S092100LONG"); // at most 11 characters
    EXPECT_STREQ(parser.header().issueDate, "2009-06-30");

    const std::string second = "<sect><header><no>01 11 00</no><title><eng>Summary</eng></title></header></sect>";
    parser.setInputBuffer(second.data(), second.size());
    parser.readBufferHeader();
    // Ordinary spaces in the number are kept, while the hard spaces of the first section's number
    // were dropped to give 092100.
    EXPECT_STREQ(parser.header().number, "01 11 00");
    EXPECT_STREQ(parser.header().issueDate, ""); // not the previous section's date
    EXPECT_STREQ(parser.header().frenchTitle, "");

    // Titles longer than the fields are cut to them.
    const std::string longTitle = "<sect><header><no>" + std::string(40, '9') + "</no><title><eng>" +
                                  std::string(400, 'T') + "</eng></title></header></sect>";
    parser.setInputBuffer(longTitle.data(), longTitle.size());
    parser.readBufferHeader();
    // The fields hold 240 and 14 characters here: of the 400 letters and 40 digits given, the
    // front part stays and the rest is lost without an error.
    EXPECT_EQ(std::string(parser.header().englishTitle), std::string(240, 'T'));
    EXPECT_EQ(std::string(parser.header().number), std::string(14, '9'));
    // Calls in the wrong mode do nothing.
    parser.readFileHeader(0);
    // The attached input is a buffer, so the file pass must leave the header as the last buffer
    // pass filled it.
    EXPECT_EQ(std::string(parser.header().englishTitle), std::string(240, 'T'));
}

TEST(SGMLParser, TreeListingShowsClassesNamesAndText)
{
    SGMLParser parser;
    const std::string sgml = "<sect><sectcon><general><para privpub=\"private\"><title><eng>T</eng></title><text><eng>"
                             "caf&eacute;<TERM>t</TERM></eng></text></para></general></sectcon></sect>";
    // The title of the para gets no line in the listing, and neither does sect, while tag names
    // written in small letters come out in capitals.
    auto doc = tamrin::testing::readDocument(parser, sgml);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(listTree(*doc), (std::vector<std::string>{
                                  "000 Document  RIX",
                                  "031 SectCon     SECTCON",
                                  "033 Part          GENERAL [kind 0] [GENERAL]",
                                  "038 Para            PARA privpub=\"private\" [kind 1] [1.1]",
                                  "046 Tag               TEXT [kind 0]",
                                  "055 EFText              ENG",
                                  "                          \"caf\\x82\"",
                                  "053 Term                  TERM",
                                  "                            \"t\"",
                              }));
}
