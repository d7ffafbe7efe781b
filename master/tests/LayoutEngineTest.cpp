#include "master/layout/LayoutEngine.h"
#include "master/layout/ParserLog.h"
#include "master/testing/LineCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tamrin;
using tamrin::testing::LineCapture;

namespace {

struct Fixture {
    ParserLog log;
    std::vector<std::string> messages;
    LayoutEngine engine{log};
    LineCapture out;
    OutputCallback cb = out.callback();
    Fixture()
    {
        log.setSink([this](std::string_view l) { messages.emplace_back(l); });
    }
    void text(std::string_view t) { layoutTextPiece(engine, t, cb); }
    void close() { engine.closeParagraph(cb); }
};

std::string rep(char c, int n)
{
    return std::string(static_cast<std::size_t>(n), c);
}

} // namespace

TEST(LayoutEngine, JoinRules)
{
    struct {
        std::vector<std::string> pieces;
        std::string line;
    } cases[] = {
        {{"word", "next"}, "word next"},
        {{"word", "."}, "word."},
        {{"word", ", and", ";", ":", ")", "%"}, "word, and;:)%"},
        {{"it'", "s"}, "it's"},
        {{"end ", "next"}, "end next"},
        {{"word", "\xB6ing"}, "wording"},            // soft filler joins without a blank
        {{"word\xB6", "next"}, "word next"},         // a trailing filler is removed first
        {{"word", "\xB7next"}, "word next"},         // a soft blank becomes the blank
        {{"word ", "\xB7next"}, "word next"},        // after a blank it is skipped
        {{"word", "\xB7."}, "word."},                // before punctuation it is dropped
        {{"   lead", "x"}, "lead x"},                // leading blanks of a line are skipped
        {{"\xB6\xB0" "x"}, "\xB0x"},                 // a leading filler protects a hard space
        {{"deg", "\xF8"}, "deg\xF8"},
    };
    for (const auto& c : cases) {
        Fixture f;
        for (const auto& p : c.pieces) f.text(p);
        f.close();
        ASSERT_EQ(f.out.lines.size(), 1u) << c.line;
        EXPECT_EQ(f.out.lines[0].text, c.line);
        EXPECT_EQ(f.out.lines[0].flag, 1);
    }
}

TEST(LayoutEngine, WrapsAtTheLastBreakThatFits)
{
    Fixture f;
    const std::string words = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron "
                              "pi rho sigma tau upsilon";
    f.text(words);
    f.close();
    ASSERT_EQ(f.out.lines.size(), 2u);
    EXPECT_EQ(f.out.lines[0].text, "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi");
    EXPECT_EQ(f.out.lines[0].flag, 0);
    EXPECT_EQ(f.out.lines[1].text, "omicron pi rho sigma tau upsilon");
    EXPECT_EQ(f.out.lines[1].flag, 1);
    // 0xFA breaks like a blank.
    Fixture g;
    g.text(rep('a', 60) + "\xFA" + rep('b', 20));
    g.close();
    ASSERT_EQ(g.out.lines.size(), 2u);
    EXPECT_EQ(g.out.lines[1].text, rep('b', 20));
}

TEST(LayoutEngine, SixtyPercentRule)
{
    // Under 60% full: a word longer than the rest of the line is cut at the width.
    Fixture under;
    under.text(rep('x', 19));
    under.text(rep('w', 60));
    under.close();
    ASSERT_EQ(under.out.lines.size(), 2u);
    EXPECT_EQ(under.out.lines[0].text, rep('x', 19) + " " + rep('w', 52));
    EXPECT_EQ(under.out.lines[1].text, rep('w', 8));

    // Over 60% full: the word moves whole to the next line.
    Fixture over;
    over.text(rep('x', 49));
    over.text(rep('w', 40));
    over.close();
    ASSERT_EQ(over.out.lines.size(), 2u);
    EXPECT_EQ(over.out.lines[0].text, rep('x', 49));
    EXPECT_EQ(over.out.lines[1].text, rep('w', 40));

    // A word split over two pieces by a soft filler moves whole.
    Fixture split;
    split.text(rep('x', 60) + " abc");
    split.text("\xB6" + rep('d', 20));
    split.close();
    ASSERT_EQ(split.out.lines.size(), 2u);
    EXPECT_EQ(split.out.lines[0].text, rep('x', 60));
    EXPECT_EQ(split.out.lines[1].text, "abc" + rep('d', 20));
}

// The piece buffer is kept from piece to piece, grows unset and shrinks:
// words laid out one piece each, longer and shorter in turn, give the lines
// of the same words laid out as one piece.
TEST(LayoutEngine, PiecesOfChangingLengthGiveTheLinesOfOnePiece)
{
    // Words of up to 14 letters never meet the rule that cuts a word on a
    // line still less than 60% full, which a piece of its own would not.
    for (const int longest : {5, 14}) {
        SCOPED_TRACE(longest);
        std::vector<std::string> words;
        for (int round = 0; round < 4; ++round) {
            for (int n = 1; n <= longest; ++n) words.push_back(rep(static_cast<char>('a' + n % 26), n));
            for (int n = longest; n >= 1; n -= 2) words.push_back(rep(static_cast<char>('A' + n % 26), n));
        }
        std::string joined;
        Fixture pieces;
        // Each piece ends with its blank: a piece that fills the line to its
        // last cell is then not taken for the start of a word the next piece
        // goes on with.
        for (const std::string& w : words) {
            pieces.text(w + " ");
            joined += w + " ";
        }
        pieces.close();
        Fixture whole;
        whole.text(joined);
        whole.close();
        EXPECT_GT(whole.out.lines.size(), 1u);
        EXPECT_EQ(pieces.out.texts(), whole.out.texts());
    }
}

// A piece that fills the line to its last cell ends a word when the next
// piece would get a joining blank: the next piece starts the next line, as in
// the same text laid out as one piece.
TEST(LayoutEngine, APieceAfterAFullLineGivesTheLinesOfOnePiece)
{
    struct {
        std::vector<std::string> pieces;
        std::vector<std::string> lines;
    } cases[] = {
        {{rep('a', 62) + " b cc", "ddd", "eeee"}, {rep('a', 62) + " b cc ddd", "eeee"}},
        {{rep('a', 63) + " selected", "]", "."}, {rep('a', 63) + " selected", "]."}},
        // No joining blank before punctuation: the word still moves whole.
        {{rep('a', 63) + " selected", ", more"}, {rep('a', 63), "selected, more"}},
        // A soft filler continues the word, which moves whole.
        {{rep('a', 60) + " abcdefghijk", "\xB6" "dd"}, {rep('a', 60), "abcdefghijkdd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.back());
        Fixture pieces;
        std::string joined;
        for (const auto& p : c.pieces) {
            pieces.text(p);
            const bool blank = !joined.empty() && p[0] != ',' && p[0] != '.' && p[0] != '\xB6';
            joined += (blank ? " " : "") + (p[0] == '\xB6' ? p.substr(1) : p);
        }
        pieces.close();
        EXPECT_EQ(pieces.out.texts(), c.lines);
        Fixture whole;
        whole.text(joined);
        whole.close();
        EXPECT_EQ(whole.out.texts(), c.lines);
    }
}

TEST(LayoutEngine, CentringIndentsAndOffsets)
{
    Fixture f;
    ParaDef& pd = f.engine.push();
    pd.leftIndent = 4;
    pd.firstTextOffset = -1;
    f.text(rep('c', 20));
    f.close();
    f.engine.pop();
    ASSERT_EQ(f.out.lines.size(), 1u);
    // (72 - 4 - 20) / 2 = 24 columns after the left indent.
    EXPECT_EQ(f.out.lines[0].text, rep(' ', 4 + 24) + rep('c', 20));

    Fixture g;
    ParaDef& q = g.engine.push();
    q.firstTextOffset = -1;
    g.text(rep('c', 20));
    g.close();
    EXPECT_EQ(g.out.lines[0].text, rep(' ', 26) + rep('c', 20));

    Fixture h;
    ParaDef& r = h.engine.push();
    r.leftIndent = 2;
    r.firstTextOffset = 3;
    r.nextTextOffset = 6;
    r.spaceBeforeText = 1;
    h.text(rep('a', 66) + " " + rep('b', 10));
    h.close();
    ASSERT_EQ(h.out.lines.size(), 3u);
    EXPECT_EQ(h.out.lines[0].text, ""); // the blank line before the text
    EXPECT_EQ(h.out.lines[1].text, rep(' ', 5) + rep('a', 66));
    EXPECT_EQ(h.out.lines[2].text, rep(' ', 8) + rep('b', 10));
}

TEST(LayoutEngine, FillCharacters)
{
    Fixture f;
    ParaDef& pd = f.engine.push();
    pd.firstLineFill = '.';
    f.text("Item");
    f.close();
    ASSERT_EQ(f.out.lines.size(), 1u);
    EXPECT_EQ(f.out.lines[0].text, "Item " + rep('.', 67));
    EXPECT_EQ(f.out.lines[0].text.size(), 72u);

    Fixture g;
    ParaDef& q = g.engine.push();
    q.firstLineFill = '.';
    q.firstTextOffset = 12;
    q.firstRightIndent = 10;
    g.text("Entry");
    g.close();
    // Dots lead up to one blank before the text and run to the right margin.
    EXPECT_EQ(g.out.lines[0].text, rep('.', 11) + " Entry " + rep('.', 72 - 10 - 12 - 6));
}

TEST(LayoutEngine, HangingLabelColumn)
{
    Fixture f;
    ParaDef& pd = f.engine.push();
    pd.markLabel = "(a)";
    pd.labelPad = -5;
    pd.firstTextOffset = 5;
    pd.nextTextOffset = 5;
    pd.spaceAfterLabel = -1;
    pd.startPending = 1;
    f.text(rep('t', 60) + " " + rep('u', 60));
    f.close();
    ASSERT_EQ(f.out.lines.size(), 2u);
    EXPECT_EQ(f.out.lines[0].text, "(a)  " + rep('t', 60));
    EXPECT_EQ(f.out.lines[1].text, rep(' ', 5) + rep('u', 60));
    // The mark label is underlined (every label line by default), the text plain.
    EXPECT_EQ(static_cast<unsigned char>(f.out.lines[0].attrs[0]), 128);
    EXPECT_EQ(static_cast<unsigned char>(f.out.lines[0].attrs[5]), 16);
}

TEST(LayoutEngine, LabelAboveTextWithUnderline)
{
    Fixture f;
    ParaDef& pd = f.engine.push();
    pd.titleLabel = "1.4";
    pd.titleWidth = 1;
    pd.markLabel = "SCOPE";
    pd.titleAttr = pd.markAttr = pd.numberAttr = 128;
    pd.underlineRest = 1;
    pd.underlineMode = 2;
    pd.spaceAfterLabel = 0;
    pd.startPending = 1;
    f.text("Body text.");
    f.close();
    ASSERT_EQ(f.out.lines.size(), 2u);
    EXPECT_EQ(f.out.lines[0].text, "1.4 SCOPE" + rep('\xB6', 63));
    for (unsigned char a : f.out.lines[0].attrs) EXPECT_EQ(a, 128);
    EXPECT_EQ(f.out.lines[1].text, "Body text.");
}

TEST(LayoutEngine, LabelContinuationMarker)
{
    struct {
        const char* label;
        std::vector<std::string> lines;
    } cases[] = {
        // Broken after the last "/" that fits, followed by the marker.
        {"ABC/DEF/GHIJKLMN", {"ABC/DEF/\\", "GHIJKLMN"}},
        // The "/" is the last cell of the line: the piece ends a cell earlier
        // so the marker stays inside the 10-cell column.
        {"ABCDEFGHI/JKLMN", {"ABCDEFGHI\\", "/JKLMN"}},
        // No delimiter: cut at the width without marker.
        {"ABCDEFGHIJKLMN", {"ABCDEFGHIJ", "KLMN"}},
        {"AB CD", {"AB CD"}},
    };
    for (const auto& c : cases) {
        Fixture f;
        ParaDef& pd = f.engine.push();
        pd.markLabel = c.label;
        pd.labelPad = -10;
        pd.firstTextOffset = pd.nextTextOffset = 12;
        pd.spaceAfterLabel = -1;
        pd.startPending = 1;
        f.text("");
        while (f.engine.headerCount() > 0) f.engine.advanceLines(1, f.cb);
        f.close();
        std::vector<std::string> got;
        for (const auto& l : f.out.lines) {
            std::string s;
            for (char ch : l.text) s.push_back(static_cast<unsigned char>(ch) == 0xB8 ? '\\' : ch);
            if (!s.empty()) got.push_back(s);
        }
        EXPECT_EQ(got, c.lines) << c.label;
        for (const auto& l : f.out.lines) EXPECT_LE(l.text.size(), 10u) << c.label;
    }
}

TEST(LayoutEngine, StackOverflowKeepsPushesAndPopsBalanced)
{
    Fixture f;
    for (int i = 0; i < 19; ++i) f.engine.push();
    EXPECT_EQ(f.engine.depth(), 19);
    EXPECT_TRUE(f.messages.empty());
    f.engine.push(); // the 20th push
    f.engine.push();
    EXPECT_EQ(f.engine.depth(), 19);
    ASSERT_EQ(f.messages.size(), 2u);
    EXPECT_EQ(f.messages[0], "   PARADEF OVERFLOW!");
    f.engine.pop();
    f.engine.pop();
    EXPECT_EQ(f.engine.depth(), 19); // the overflowed pushes are undone first
    for (int i = 0; i < 19; ++i) f.engine.pop();
    EXPECT_EQ(f.engine.depth(), 0);
    f.engine.pop();
    EXPECT_EQ(f.engine.depth(), 0); // never below 0

    f.messages.clear();
    for (int i = 0; i < 21; ++i) f.engine.pushAttr(i == 0 ? 0x20 : 0);
    EXPECT_EQ(f.engine.attrDepth(), 19);
    EXPECT_EQ(f.messages.size(), 2u);
    EXPECT_EQ(f.messages[0], "TEXTATR OVERFLOW!");
    EXPECT_EQ(f.engine.attr(), 16 | 0x20);
    for (int i = 0; i < 21; ++i) f.engine.popAttr();
    EXPECT_EQ(f.engine.attrDepth(), 0);
    EXPECT_EQ(f.engine.attr(), 16);
}

// A push keeps the kinds, indents and field 21 of the record it pushes over
// and sets everything else, labels too, to its default; an overflowing push
// does the same to the record it reuses.
TEST(LayoutEngine, APushKeepsTheKindsAndIndentsAndResetsTheRest)
{
    const auto fill = [](ParaDef& pd) {
        pd.firstLineKind = 3;
        pd.nextLineKind = 4;
        pd.leftIndent = 5;
        pd.firstRightIndent = 6;
        pd.nextRightIndent = 7;
        pd.inherited21 = 8;
        pd.startPending = 1;
        pd.labelPad = -19;
        pd.underlineMode = 2;
        pd.firstLineFill = '.';
        pd.markAttr = 128;
        pd.numberLabel = std::string("1.2");
        pd.titleLabel = std::string("TITLE");
        pd.markLabel = std::string("MARK");
    };
    const auto expectPushedOver = [](const ParaDef& pd, const char* where) {
        const ParaDef d;
        const std::vector<int> kept = {pd.firstLineKind, pd.nextLineKind,    pd.leftIndent,
                                       pd.firstRightIndent, pd.nextRightIndent, pd.inherited21};
        EXPECT_EQ(kept, (std::vector<int>{3, 4, 5, 6, 7, 8})) << where;
        const std::vector<int> reset = {pd.startPending, pd.labelPad, pd.underlineMode, pd.firstLineFill, pd.markAttr};
        EXPECT_EQ(reset, (std::vector<int>{d.startPending, d.labelPad, d.underlineMode, d.firstLineFill, d.markAttr}))
            << where;
        EXPECT_FALSE(pd.numberLabel || pd.titleLabel || pd.markLabel) << where;
    };
    Fixture f;
    fill(f.engine.push());
    expectPushedOver(f.engine.push(), "a push");
    for (int i = 0; i < 17; ++i) f.engine.push();
    fill(f.engine.current());
    ASSERT_EQ(f.engine.depth(), LayoutEngine::kStackDepth - 1);
    expectPushedOver(f.engine.push(), "an overflowing push");
}

TEST(LayoutEngine, AdvanceLayoutIntoARecord)
{
    Fixture f;
    f.text("before");
    LineRecord rec(LayoutEngine::kAdvanceCells);
    f.engine.layoutIntoBuffer(rec, f.cb, [&] {
        f.engine.pushAttr(0x40);
        f.text(rep('z', 100) + " end");
        f.engine.popAttr();
    });
    EXPECT_EQ(rec.count, 104);
    EXPECT_EQ(rec.text(), rep('z', 100) + " end");
    EXPECT_EQ(rec.cells[0].attr, 16 | 0x40);
    // The running paragraph is untouched and nothing was handed on.
    EXPECT_TRUE(f.out.lines.empty());
    f.text("after");
    f.close();
    ASSERT_EQ(f.out.lines.size(), 1u);
    EXPECT_EQ(f.out.lines[0].text, "before after");
}

TEST(LayoutEngine, SpacedCloseAndEmptyLines)
{
    Fixture f;
    f.text("one");
    f.engine.closeParagraphSpaced(f.cb);
    f.text("two");
    f.close();
    EXPECT_EQ(f.out.texts(), (std::vector<std::string>{"one", "", "two"}));
}
