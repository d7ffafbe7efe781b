/*
 * Builds element trees from short SGML strings and checks their children, marks, numbers, titles
 * and laid-out text against fixed values. Built feeds one string to its own parser, reads the
 * first start tag, and leaves the rest of the input to the root element being constructed from
 * that same parser. The tests then walk the finished tree, or lay it out and compare the resulting
 * lines. Parser, layout engine and log belong to one Built, so what one case leaves behind cannot
 * reach the next. Tests about whole sections use readDocument instead, and those about bare text
 * runs create a parser directly.
 */
#include "master/tree/EFText.h"
#include "master/parser/ElementTable.h"
#include "master/tree/Options.h"
#include "master/tree/Para.h"
#include "master/parser/SGMLParser.h"
#include "master/testing/SectionBodyHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace tamrin;

namespace {

// Reads the first element of sgml: a paragraph-family element as a Para, any
// other as a plain element.
struct Built {
    // Members are destroyed in reverse order, so the tree in root goes before the input and the
    // parser it was built from.
    SGMLParser parser;
    // The parser is handed a pointer and a length, so the string is kept here for as long as the
    // parser exists.
    std::string input;
    std::vector<std::string> messages;
    std::unique_ptr<Tag> root;

    // Passing false for asParagraph builds a plain Tag even when the element belongs to the
    // paragraph family.
    explicit Built(std::string sgml, bool asParagraph = true) : input(std::move(sgml))
    {
        // Set before any input is read, so that messages logged while the tree is being built are
        // kept as well. The sink holds this object's address, so a Built has to stay where it was
        // constructed.
        parser.log().setSink([this](std::string_view l) { messages.emplace_back(l); });
        parser.setInputBuffer(input.data(), input.size());
        EXPECT_TRUE(parser.startInput());
        int start = 0, n = 0;
        // The ASSERT macros cannot be used in a constructor. A failed check here is recorded and
        // building goes on with whatever number n holds.
        EXPECT_EQ(parser.nextTag(start, n), 1);
        // Stands for PART 1: depth 0 means that one item is filled in. With the item number 1
        // passed to makeParagraph, a root paragraph becomes 1.1 and its third numbered child
        // 1.1.3.
        NumberingRecord top;
        top.depth = 0;
        top.items[0] = 1;
        if (asParagraph && (n == el::Para || n == el::SubPara || (n >= el::SpecNote && n <= el::Infosht)))
            root = makeParagraph(parser, n, nullptr, top, 1);
        else
            root = std::make_unique<Tag>(parser, n, nullptr, n == el::Options);
    }
    // Needs a root whose children() is not null and an entry that is an element, not a text run;
    // neither is checked here.
    Tag& child(std::size_t i) { return *(*root->children())[i].tag; }
};

} // namespace

TEST(ElementTree, ChildrenOfAParagraph)
{
    Built one("<para>just one run</para>");
    ASSERT_NE(one.root->children(), nullptr);
    ASSERT_EQ(one.root->children()->size(), 1u);
    EXPECT_EQ((*one.root->children())[0].text->view(), "just one run");

    Built none("<text><!-- only a comment --></text>", false);
    // An element without content has a null child list, not an empty one, so callers test the
    // pointer before the size.
    EXPECT_EQ(none.root->children(), nullptr);
    SGMLParser& p = none.parser;
    tamrin::testing::LineCapture capture;
    none.root->outputTo(0, capture.callback());
    // The engine holds an unfinished line until its paragraph is closed. Without this call, an
    // empty capture would not prove that nothing was laid out.
    p.engine().closeParagraph(capture.callback());
    EXPECT_TRUE(capture.lines.empty());

    // An empty eng leaves nothing and does not count as content.
    Built emptyEng("<para><eng></eng></para>");
    EXPECT_EQ(emptyEng.root->children(), nullptr);

    // A mismatched end tag ends the paragraph; the rest belongs above it.
    Built mismatched("<para>one<eng>two</eng></fr>three</para>");
    ASSERT_NE(mismatched.root->children(), nullptr);
    // The two are the run "one" and the eng element; "three" would have made a third.
    EXPECT_EQ(mismatched.root->children()->size(), 2u);
}

TEST(ElementTree, PrivatePublicKinds)
{
    // Attribute name and value match in either letter case. Without a recognised value, options
    // still counts as Unmarked ("both" reads like no attribute), whereas a text element without
    // the attribute is NotCounted.
    struct {
        const char* sgml;
        int kind;
    } cases[] = {
        {"<options PRIVPUB=\"PrIvAtE\">x</options>", privpub::Private},
        {"<options privpub=\"public\">x</options>", privpub::Public},
        {"<options>x</options>", privpub::Unmarked},
        {"<options privpub=\"both\">x</options>", privpub::Unmarked},
        {"<text>x</text>", privpub::NotCounted},
        {"<text PRIVPUB=\"private\">x</text>", privpub::Private},
    };
    for (const auto& c : cases) {
        Built b(c.sgml, false);
        EXPECT_EQ(b.root->privPub(), c.kind) << c.sgml;
    }
}

// A reference is a wrapper: its kind comes from its attributes (the first
// PRIVPUB decides), and the element inside it keeps them all, in order.
TEST(ElementTree, ReferenceWrapperKindAndItsInnerElementsAttributes)
{
    // In the third case the empty PRIVPUB comes first and settles the kind as NotCounted, although
    // a later privpub says private. Names and values are expected in the letter case of the input,
    // with the quotes gone.
    struct {
        const char* sgml;
        int kind;
        const char* inner; // the inner element's attributes
    } cases[] = {
        {"<text><sectref RID=\"S1\" PRIVPUB=\"public\">01 11 00</sectref></text>", privpub::Public,
         " RID=S1 PRIVPUB=public"},
        {"<text><standref idref=CSA privpub=PRIVATE>CSA A1</standref></text>", privpub::Private,
         " idref=CSA privpub=PRIVATE"},
        {"<text><sectref PRIVPUB=\"\" privpub=\"private\" RID=\"S1\">01 11 00</sectref></text>", privpub::NotCounted,
         " PRIVPUB= privpub=private RID=S1"},
        {"<text><termref>x</termref></text>", privpub::NotCounted, ""},
    };
    for (const auto& c : cases) {
        Built b(c.sgml, false);
        ASSERT_NE(b.root->children(), nullptr) << c.sgml;
        Tag& wrapper = b.child(0);
        EXPECT_EQ(wrapper.tagNumber(), el::PARENTrf) << c.sgml;
        EXPECT_EQ(wrapper.privPub(), c.kind) << c.sgml;
        // The wrapper takes its kind from the attributes but does not hold them; they are found on
        // the element inside it.
        EXPECT_TRUE(wrapper.attributes().empty()) << c.sgml;
        ASSERT_NE(wrapper.children(), nullptr) << c.sgml;
        std::string inner;
        // Joins the attributes as " name=value", so that one comparison covers their number, order
        // and spelling. No attributes gives an empty string.
        for (const ElementAttribute& a : (*wrapper.children())[0].tag->attributes()) inner += " " + std::string(a.name) + "=" + std::string(a.value);
        EXPECT_EQ(inner, c.inner) << c.sgml;
    }
}

TEST(ElementTree, StatisticsOfOptionsInAParagraph)
{
    Built b("<para><title><eng>T</eng></title><text><eng>a <options privpub=\"private\">x</options>"
            "<options privpub=\"private\">y</options><options privpub=\"public\">z</options></eng></text></para>");
    const auto* block = b.root->statisticsBlock();
    // Fatal, because the block is dereferenced on the next line.
    ASSERT_NE(block, nullptr);
    const TagStatistics& all = (*block)[SectionStatistics::AllElements];
    EXPECT_EQ(all.privateCount, 2);
    EXPECT_EQ(all.publicCount, 1);
    EXPECT_EQ((*block)[SectionStatistics::TextElements].unmarkedCount, 1);

    // Summed into the enclosing paragraph's block.
    Built outer("<para><title><eng>O</eng></title><para><title><eng>T</eng></title><text><eng>"
                "<options privpub=\"private\">x</options><options privpub=\"public\">y</options></eng></text></para></para>");
    const TagStatistics& sum = (*outer.root->statisticsBlock())[SectionStatistics::AllElements];
    EXPECT_EQ(sum.privateCount, 1);
    EXPECT_EQ(sum.publicCount, 1);
    // The input has two unmarked paragraphs, yet the outer block is expected to count one.
    EXPECT_EQ((*outer.root->statisticsBlock())[SectionStatistics::Paragraphs].unmarkedCount, 1);
}

TEST(ElementTree, HeaderDecoding)
{
    // The literal is split after each \xB0 because a hex escape takes in all hex digits that
    // follow; "\xB021" would be read as a single escape.
    Built b("<header><no>09\xB0" "21\xB0" "00</no><title><eng> Gypsum Board </eng><fr>Pl&acirc;tre</fr></title></header>",
            false);
    std::unique_ptr<Text> number, english, french;
    b.root->decodeHeader(number, english, french);
    ASSERT_TRUE(number && english && french);
    // The \xB0 bytes between the digit pairs drop out, and below, the blanks around the English
    // title do too. The entity in the French title becomes the single byte 0x83.
    EXPECT_EQ(number->view(), "092100");
    EXPECT_EQ(english->view(), "Gypsum Board");
    EXPECT_EQ(french->view(), "Pl\x83tre");

    Built fillers("<header><no>\xB6\xB6</no></header>", false);
    std::unique_ptr<Text> n2, e2, f2;
    fillers.root->decodeHeader(n2, e2, f2);
    ASSERT_TRUE(n2);
    // A number element holding nothing but fillers still yields a Text, with nothing in it. The
    // missing title leaves its pointer null, so the two cases can be told apart.
    EXPECT_EQ(n2->view(), "");
    EXPECT_FALSE(e2);
}

TEST(ElementTree, ElementsWithoutAnOwnerParagraph)
{
    // Section titles hold eng/fr and options outside any paragraph: they have
    // no owner, and building them must neither touch one nor fail.
    Built b("<title><eng>A <action>choice</action> and <empty> <options>o</options></eng><fr>B</fr></title>", false);
    ASSERT_NE(b.root->children(), nullptr);
    EXPECT_EQ(b.root->owner(), nullptr);
    Tag& eng = b.child(0);
    EXPECT_EQ(eng.className(), "EFText");
    ASSERT_NE(eng.children(), nullptr);
    const auto& kids = *eng.children();
    // Index 1, since the run "A " before the action is child 0.
    EXPECT_EQ(kids[1].tag->className(), "Action");
    // With no owner paragraph to count from, the depth stays 0; inside a paragraph the same
    // element would start at 1.
    EXPECT_EQ(static_cast<Options&>(*kids[1].tag).actionDepth(), 0);
    // A record of this size takes the title as one line, without wrapping at the page width.
    LineRecord rec(LayoutEngine::kAdvanceCells);
    layoutIntoBuffer(*b.root, rec, 0, headerOnlyCallback);
    // Language 0 lays out the eng part, so the "B" of the fr element must not appear.
    EXPECT_EQ(recordText(rec), "A [ choice ] and [______] [ o ]");
}

TEST(ElementTree, ActionDepthInsideParagraphs)
{
    // The depth grows by one for each element nested below the paragraph's text: action 1, options
    // 2, empty 3. The runs "a" and "b" come first in their parents, which is why the lookups below
    // use index 1.
    Built b("<para><text><eng><action>a<options>b<empty></options></action></eng></text></para>");
    Tag& text = b.child(0);
    Tag& eng = *(*text.children())[0].tag;
    auto& action = static_cast<Options&>(*(*eng.children())[0].tag);
    EXPECT_EQ(action.actionDepth(), 1);
    auto& options = static_cast<Options&>(*(*action.children())[1].tag);
    EXPECT_EQ(options.actionDepth(), 2);
    auto& empty = static_cast<Options&>(*(*options.children())[1].tag);
    EXPECT_EQ(empty.actionDepth(), 3);
    EXPECT_EQ(static_cast<Para&>(*b.root).actionDepth(), 0);
}

TEST(ElementTree, CollidingNamesBuildTheirClasses)
{
    Built b("<text><TERM>word</TERM><term>w2</term></text>", false);
    ASSERT_NE(b.root->children(), nullptr);
    EXPECT_EQ(b.child(0).className(), "Term");
    EXPECT_EQ(b.child(0).tagNumber(), el::Term);
    EXPECT_EQ(b.child(1).className(), "Term");
}

TEST(ElementTree, DeepNestingIsCutNotFatal)
{
    // Far more levels than the tree accepts. Building must still return a root, and the cut must
    // show up in the log.
    std::string sgml;
    for (int i = 0; i < 5000; ++i) sgml += "<text>";
    sgml += "deep";
    for (int i = 0; i < 5000; ++i) sgml += "</text>";
    Built b(sgml, false);
    EXPECT_NE(b.root, nullptr);
    bool warned = false;
    for (const auto& m : b.messages) warned = warned || m.find("nested too deeply") != std::string::npos;
    EXPECT_TRUE(warned);

    // None of these paragraphs has an end tag, so the input runs out with all 500 still open.
    std::string paras;
    for (int i = 0; i < 500; ++i) paras += "<para><title><eng>T</eng></title>";
    Built p(paras);
    EXPECT_NE(p.root, nullptr);
}

TEST(Paragraphs, NumberingIndentsAndSpacing)
{
    SGMLParser parser;
    const std::string sgml =
        "<sectcon><general><para><title><eng>A</eng></title></para><para></para><SpecNote>n</SpecNote>"
        "<para><title><eng>B</eng></title><SubPara><text><eng>s1</eng></text></SubPara><para></para>"
        "<SubPara><text><eng>s2</eng></text></SubPara><SubPara><text><eng>s3</eng></text></SubPara></para>"
        "</general><products><para><title><eng>C</eng></title></para><para><title><eng>D</eng></title></para>"
        "</products></sectcon><sectcon><SpecNote>top</SpecNote></sectcon>";
    auto doc = tamrin::testing::readDocument(parser, sgml);
    ASSERT_NE(doc, nullptr);
    const auto& bodies = *doc->children();
    ASSERT_EQ(bodies.size(), 2u);
    const auto& parts = *bodies[0].tag->children();
    auto& general = static_cast<Para&>(*parts[0].tag);
    auto& products = static_cast<Para&>(*parts[1].tag);
    // A part shows its name in place of a number; its index turns up as the first item of the
    // numbers below it.
    EXPECT_EQ(general.numberText(), "GENERAL");
    EXPECT_EQ(general.firstIndent(), 1);
    EXPECT_EQ(general.spaceBefore(), 2);

    const auto& g = *general.children();
    ASSERT_EQ(g.size(), 3u); // the empty paragraph is dropped and takes no number
    auto& a = static_cast<Para&>(*g[0].tag);
    auto& note = static_cast<SpecNote&>(*g[1].tag);
    auto& b = static_cast<Para&>(*g[2].tag);
    EXPECT_EQ(a.numberText(), "1.1");
    // The note gets item 0 and does not advance the count, so the paragraph after it is 1.2 and
    // not 1.3.
    EXPECT_EQ(note.numberText(), "1.0");
    EXPECT_EQ(note.firstIndent(), 22);
    EXPECT_EQ(b.numberText(), "1.2");
    EXPECT_EQ(b.spaceBefore(), 3);
    EXPECT_EQ(b.firstIndent(), 53);

    const auto& subs = *b.children();
    // The empty paragraph between the first two SubParas is dropped here too, which makes s3 the
    // third child and gives it 1.2.3.
    ASSERT_EQ(subs.size(), 3u);
    auto& s3 = static_cast<Para&>(*subs[2].tag);
    EXPECT_EQ(s3.numberText(), "1.2.3");
    EXPECT_EQ(s3.shortNumber(), ".3 ");
    EXPECT_EQ(s3.firstIndent(), 22);
    EXPECT_EQ(s3.nextIndent(), 27);

    // Counting starts again in each part: D is the second paragraph of the second part.
    EXPECT_EQ(static_cast<Para&>(*(*products.children())[1].tag).numberText(), "2.2");
    auto& top = static_cast<Para&>(*(*bodies[1].tag->children())[0].tag);
    // This note sits directly in a sectcon, outside any part, and shows its element name instead
    // of a number.
    EXPECT_EQ(top.numberText(), "SpecNote");
}

TEST(Paragraphs, NumberTextWrittenInPlaceMatchesThePlainJoin)
{
    // Each record's dotted number against the plain join of its items; the
    // same out string is reused, so a shorter text must not keep a longer one's tail.
    const auto plain = [](const NumberingRecord& r) {
        std::string s;
        // depth is the index of the last item in use, hence the inclusive bound. Items of 100 and
        // more become "XX" while negative ones are written as they are: {2, 99, 100, 0} gives
        // "2.99.XX.0".
        for (int k = 0; k <= r.depth; ++k) {
            if (k) s += '.';
            const int v = r.items[static_cast<std::size_t>(k)];
            s += v < 100 ? std::to_string(v) : "XX";
        }
        return s;
    };
    // Each case has at least two items, because a record of depth 0 is written as a part name. The
    // ten-item cases reach depth 9.
    const std::vector<std::vector<int>> cases = {
        {1, 1}, {3, 12, 7}, {2, 99, 100, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {3, 100, 99, 10, 9, 55, 100, 1, 2, 3},
        {1, 0}, {2, 5}, {2, -3, 7}, {1, 10, 9}, {3, -100, 0},
    };
    std::string out = "left over from before, longer than any number";
    for (const std::vector<int>& items : cases) {
        NumberingRecord r;
        r.depth = static_cast<int>(items.size()) - 1;
        for (std::size_t k = 0; k < items.size(); ++k) r.items[k] = items[k];
        writeNumberText(r, out);
        EXPECT_EQ(out, plain(r));
        EXPECT_EQ(numberTextOf(r), plain(r));
    }
    // The short form stops at 99 instead of switching to "XX": 100 gives ".99 " and -12 gives
    // ".-12 ".
    for (const int item : {-12, -1, 0, 7, 9, 10, 42, 99, 100, 12345})
        EXPECT_EQ(shortNumberOf(item), "." + std::to_string(std::min(item, 99)) + " ") << item;
    NumberingRecord part;
    part.depth = 0;
    part.items[0] = 3;
    writeNumberText(part, out);
    EXPECT_EQ(out, "EXECUTION");
}

TEST(Paragraphs, LargeItemsDeepNestingAndMarkedTitles)
{
    std::string many = "<para><title><eng>P</eng></title>";
    for (int i = 0; i < 101; ++i) many += "<para><title><eng>x</eng></title></para>";
    many += "</para>";
    Built b(many);
    const auto& kids = *b.root->children();
    EXPECT_EQ(static_cast<Para&>(*kids.back().tag).numberText(), "1.1.XX");
    // Index 98 is the 99th paragraph, so the title takes no place among the children. The last one
    // is the 101st and is past the two digits an item can show.
    EXPECT_EQ(static_cast<Para&>(*kids[98].tag).numberText(), "1.1.99");

    // Ten levels below a PART exceed the numbering record: capped, with a note.
    std::string deep;
    for (int i = 0; i < 12; ++i) deep += "<para><title><eng>L</eng></title>";
    Built d(deep);
    const Tag* t = d.root.get();
    int depth = 0;
    // Follows the first child down until a paragraph has no element there, counting the steps.
    while (t->children() && !t->children()->empty() && (*t->children())[0].tag) {
        t = (*t->children())[0].tag.get();
        ++depth;
    }
    // Eleven steps mean that all twelve paragraphs were kept. Only their numbering depth is
    // capped: the root has depth 1, the ninth paragraph 9, and the three below it stay at 9.
    EXPECT_EQ(depth, 11);
    EXPECT_EQ(static_cast<const Para*>(t)->depth(), 9);
    bool noted = false;
    for (const auto& m : d.messages) noted = noted || m.find("deeper than 9 levels") != std::string::npos;
    EXPECT_TRUE(noted);

    Built marked("<para><title><eng>Steel <INS>new</INS> deck</eng><fr>Tablier</fr></title></para>");
    auto& p = static_cast<Para&>(*marked.root);
    EXPECT_TRUE(p.insertMarks());
    ASSERT_TRUE(p.englishMarkedTitle());
    // The marked title writes the tags in lower case with a blank on either side, so simply
    // deleting them would not give back the original spacing.
    EXPECT_EQ(p.englishMarkedTitle()->view(), "Steel <ins> new </ins> deck");
    EXPECT_EQ(p.frenchTitle()->view(), "Tablier");
}

// A title with change marks keeps its words as the master writes them once
// the marks are out: no blank where the marks stood alone.
TEST(ElementTree, TitlesWithoutTheirChangeMarks)
{
    const struct {
        const char* english;
        const char* french;
        const char* plainEnglish;
        const char* plainFrench;
    } cases[] = {
        {"Steel <INS>new</INS> deck", "Tablier", "Steel new deck", "Tablier"},
        {"MOCK-<INS>UPS</INS>", "MAQUETTES <INS>NEUVES</INS> ICI", "MOCK-UPS", "MAQUETTES NEUVES ICI"},
        {"Field <DEL>Samples</DEL> Quality", "<INS>Essais</INS>", "Field Samples Quality", "Essais"},
    };
    // Text inside DEL stays in the plain title just as text inside INS does; the marks go, the
    // words remain.
    for (const auto& c : cases) {
        Built marked(std::string("<para><title><eng>") + c.english + "</eng><fr>" + c.french + "</fr></title></para>");
        const auto& p = static_cast<const Para&>(*marked.root);
        ASSERT_TRUE(p.englishTitle() && p.frenchTitle()) << c.english;
        EXPECT_EQ(p.englishTitle()->view(), c.plainEnglish);
        EXPECT_EQ(p.frenchTitle()->view(), c.plainFrench);
    }
}

TEST(ElementTree, RevisionTextIsBounded)
{
    Built b("<revstatu>first<eng>x</eng>" + std::string(300, 'r') + "</revstatu>", false);
    std::unique_ptr<Text> revision;
    b.root->decodeRevision(revision);
    ASSERT_TRUE(revision);
    // The result comes from the run after the eng element, cut from 300 characters to 159; "first"
    // leaves no trace in it.
    EXPECT_EQ(revision->view(), std::string(159, 'r'));
}

// A reference's text is read straight from its one text child; it must be what
// laying the element out gives, whatever the text begins or ends with.
TEST(ElementTree, RenderedTextOfAShortTextMatchesItsLayout)
{
    // Covers entities, leading and trailing blanks, fillers, soft blanks, and long texts of 384,
    // 399 and 450 characters. The literal is split before "ASTM" because A is a hex digit and
    // would be taken into the escape.
    const std::string cases[] = {
        "01&nbsp;33&nbsp;00", "  CSA A23.1-09", "\xFA\xB6" "ASTM C150", "\xB6\xB6x", "   ", "a  b  ", "x\xB7y",
        "\xB6", "CAN/CGSB-1.181-99 ", std::string(399, 'w'), std::string(380, ' ') + "tail", std::string(450, 'z'),
    };
    for (const std::string& text : cases) {
        for (const char* element : {"sectref", "standref"}) {
            Built b("<" + std::string(element) + " RID=\"S1\">" + text + "</" + element + ">", false);
            ASSERT_NE(b.root, nullptr);
            for (const int language : {0, 1})
                EXPECT_EQ(renderedText(*b.root, language), laidOutText(*b.root, language)) << element << ": '" << text << "'";
        }
    }
    // A text on its own (an option's run) reads as laying it out gives.
    for (const std::string& text : cases) {
        SGMLParser parser;
        // Braces are needed: with parentheses this line would declare a function taking a
        // string_view named text.
        const Text t{std::string_view(text)};
        LineRecord plain(LayoutEngine::kAdvanceCells);
        layoutIntoBuffer(parser, t, plain, headerOnlyCallback);
        EXPECT_EQ(renderedText(parser, t), recordText(plain)) << "'" << text << "'";
    }
    // An element with more than one child is laid out.
    Built mixed("<sectref RID=\"S1\">01 <INS>33</INS> 00</sectref>", false);
    EXPECT_EQ(renderedText(*mixed.root, 0), laidOutText(*mixed.root, 0));
    // The comparison above would also pass if both ways were wrong alike, so the expected words
    // are given outright.
    EXPECT_EQ(renderedText(*mixed.root, 0), "01 33 00");
}

// Laying text out in advance while a paragraph's start is pending puts that
// start out first, and on a full paragraph stack logs the overflow: the text
// is then laid out rather than read, with the same result and the same effect
// on the engine.
TEST(ElementTree, RenderedTextLaysOutWhereTheLayoutWouldDoMore)
{
    // Laying out changes the engine, so each way of getting the text needs a parser of its own,
    // brought to the same state.
    struct Setup {
        SGMLParser parser;
        std::vector<std::string> messages;
        Setup(bool pendingStart, int pushes)
        {
            parser.log().setSink([this](std::string_view l) { messages.emplace_back(l); });
            LayoutEngine& engine = parser.engine();
            for (int k = 0; k < pushes; ++k) engine.push();
            if (pendingStart) {
                ParaDef& pd = engine.current();
                pd.markLabel = std::string("TITLE");
                pd.spaceBefore = 1;
                pd.startPending = 1;
            }
        }
    };
    const Text text{std::string_view("  \xB6" "CSA A23.1")};
    // The second case pushes kStackDepth times, one more than the stack holds, so the setup itself
    // already logs an overflow in both parsers. Comparing the full message lists then shows
    // whether the two ways log the same afterwards.
    for (const auto& [pending, pushes] : {std::pair{true, 1}, std::pair{false, LayoutEngine::kStackDepth}}) {
        Setup plain(pending, pushes), read(pending, pushes);
        LineRecord record(LayoutEngine::kAdvanceCells);
        layoutIntoBuffer(plain.parser, text, record, headerOnlyCallback);
        EXPECT_EQ(renderedText(read.parser, text), recordText(record)) << pending;
        EXPECT_EQ(read.messages, plain.messages) << pending;
        // The pending start must have been used up, as it would be by a real layout.
        EXPECT_EQ(read.parser.engine().current().startPending, 0) << pending;
        EXPECT_EQ(read.parser.engine().depth(), plain.parser.engine().depth()) << pending;
    }
    // Where the layout would do no more, the text is read as it stands.
    Setup quiet(false, 1);
    // The leading blanks and the filler after them are gone, even though the text was not laid
    // out.
    EXPECT_EQ(renderedText(quiet.parser, text), "CSA A23.1");
    EXPECT_TRUE(quiet.messages.empty());
}
