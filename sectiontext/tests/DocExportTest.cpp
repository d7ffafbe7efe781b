#include "sectiontext/meta/DocExport.h"

#include "GoldenFile.h"
#include "platform/testing/CapturingServices.h"
#include "sectiontext/lineformat/RixDataLinePair.h"
#include "sectiontext/export/TraceExport.h"
#include "sectiontext/util/EscapeBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamrin {
namespace {

using namespace std::string_literals;
using testing::expectGolden;

// A small format-0 section: format line, two header lines, a PART heading,
// an article title with its first paragraph, a fill-in blank and a table line.
const std::string kSection =
    "\x00\x03!!6 \n"
    "\x00" "Section 01010\n"
    "\x00" "Summary of Work                                     Page 12\n"
    "\x00\n"
    "\x00" "PART 1 - GENERAL\n"
    "\x00\n"
    "\x00" "1.1 SUMMARY          .1   Work of [______] includes:\n"
    "\x01" "Demolition.\n"
    "\x40" "__________\n"
    "\x00\n"
    "\x00" "  Table text\n"s;

// The fill-in blank is the one piece the framework writes itself, so the
// section is taken without it here.
TEST(DocExport, BaseClassAddsNoLine)
{
    std::string section = kSection;
    section.replace(section.find("[______]"), 8, "the work");
    DocExport e(0, 0, 0);
    e.output = std::make_unique<DEList>();
    e.setText(section);
    ASSERT_EQ(e.exportDirect(1), 1);
    EXPECT_TRUE(e.output->empty());
    EXPECT_EQ(e.linesOut, 0);
}

TEST(DocExport, PageNumberOfAHeaderLine)
{
    TraceExport e(0);
    std::string out;
    EXPECT_EQ(e.emitLine(out, "Summary   Page 12", "", 0), 1);
    e.appendLine(out);
    expectGolden("traces/header_page_number.trace", e.report());
}

// The page number's place is found as a plain search finds it: the first
// "PAGE " in any case, then blanks, then a digit, or nothing.
TEST(DocExport, PageNumberPlaceIsWhereAPlainSearchFindsIt)
{
    auto plain = [](std::string_view text) {
        std::string upper(text);
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        std::size_t at = upper.find("PAGE ");
        if (at == std::string::npos) return std::string::npos;
        at += 5;
        while (at < text.size() && text[at] == ' ') ++at;
        return at < text.size() && text[at] >= '0' && text[at] <= '9' ? at : std::string::npos;
    };
    const std::string texts[] = {"", "PAGE", "PAGE ", "Page 12", "page   7", "xPAGE 3", "PAG 1", "PAGES 1",
                                 "Page x 3 Page 4", "PPAGE 4", "pAgE 9", "Page  ", "\xD0" "AGE 1", "\xF0" "age 2",
                                 "Section 01 10 00       Page  1", "P", "pp page 5"};
    for (const std::string& text : texts) EXPECT_EQ(pageNumberPosition(text), plain(text)) << text;
    for (int b = 0; b < 256; ++b) {
        const std::string text = std::string(1, static_cast<char>(b)) + "AGE 8";
        EXPECT_EQ(pageNumberPosition(text), plain(text)) << b;
    }
}

TEST(DocExport, AttributesLongerThanTheTextUnderlineBlanks)
{
    TraceExport e(0);
    std::string out;
    e.genStrings("Ab", "____", out, 0, ' ', nullptr);
    expectGolden("traces/underlined_pad_blanks.trace", e.report());
    ASSERT_EQ(e.output->size(), 1u);
    EXPECT_EQ(e.output->lines[0], "Ab \xB0");
}

TEST(DocExport, FillInBlankIsOneMarkedUnit)
{
    TraceExport e(0);
    e.setText(kSection);
    ASSERT_EQ(e.exportDirect(1), 1);
    expectGolden("traces/section_direct.trace", e.report());
}

TEST(DocExport, ReplacementNullAloneIsLoggedNotShown)
{
    fakes::ScopedCapture capture;
    TraceExport e(0);
    std::string out;
    e.genStrings("\x03", "", out, 0, ' ', nullptr);
    expectGolden("traces/replacement_null.trace", e.report());
    EXPECT_TRUE(e.output->empty());
    EXPECT_TRUE(capture.notifier.shown.empty());
    ASSERT_EQ(capture.log.lines.size(), 1u);
    EXPECT_NE(capture.log.lines[0].find("REPLACEMENTNULLSTRINGCODE"), std::string::npos);
}

TEST(DocExport, ReplacementNullDropsTheBlankBeforeIt)
{
    TraceExport e(0);
    std::string out;
    e.genStrings("Size:  \x03 mm", "", out, 0, ' ', nullptr);
    ASSERT_EQ(e.output->size(), 1u);
    EXPECT_EQ(e.output->lines[0], "Size: mm");
}

TEST(DocExport, ContinuationMarkAndBlankAreDroppedInPadMode)
{
    TraceExport e(0);
    std::string out;
    e.genStrings("con\xB8 tinued", "", out, 0, ' ', nullptr);
    e.wrapMode = 0;
    e.genStrings("con\xB8 tinued", "", out, 0, ' ', nullptr);
    ASSERT_EQ(e.output->size(), 2u);
    EXPECT_EQ(e.output->lines[0], "contin"s + "ued");
    EXPECT_EQ(e.output->lines[1], "con\xB8 tinued");
}

// Markup in a record's text is text: it goes through the exporter's own
// character translation like every other character.
TEST(DocExport, MarkupInTheTextIsNeverPassedThrough)
{
    const std::string hostile = "<A TITLE=\"x\" HREF=\"javascript:alert(1)\"><FONT COLOR=DARKBLUE><B>A36</B></FONT></A><U>";
    TraceExport e(0);
    std::string out;
    e.genStrings(hostile, "", out, 0, ' ', nullptr);
    ASSERT_EQ(e.trace.size(), 5u);
    EXPECT_EQ(e.trace[0], "chars \"" + escapeBytes(hostile) + "\"");
}

TEST(DocExport, LinkSpansAreHandedToTheExporter)
{
    TraceExport e(0);
    std::string out;
    LinkSpans links(1);
    links[0].begin = 4;
    links[0].end = 12;
    links[0].title = "Rev 2005 - Steel";
    links[0].productId = 42;
    e.genStrings("See ASTM A36 here", "", out, 0, ' ', nullptr, &links);
    ASSERT_EQ(e.output->size(), 1u);
    EXPECT_EQ(e.output->lines[0], "See {ASTM A36} here");
    EXPECT_EQ(e.trace[1], "beginLink \"Rev 2005 - Steel\" 42");
}

TEST(DocExport, ResetFreesOutputAndElements)
{
    DocExport e(1, 1, 7);
    e.output = std::make_unique<DEList>();
    e.elements = std::make_unique<std::vector<std::unique_ptr<DocStrs>>>();
    e.startElement(3, 2);
    e.output->add("line");
    e.wrapMode = 0;
    e.currentElement = 4;
    e.rtfIndents = {1, 2};
    e.reset(0);
    EXPECT_EQ(e.output, nullptr);
    EXPECT_EQ(e.elements, nullptr);
    EXPECT_EQ(e.currentStrings, nullptr);
    EXPECT_EQ(e.secondFormat, 0);
    EXPECT_EQ(e.wrapMode, 1);
    EXPECT_EQ(e.currentElement, -26);
    EXPECT_EQ(e.outputOptions, 7);
    EXPECT_EQ(e.rtfIndents.size(), 2u); // the RTF exporter's own values survive a reset
}

TEST(DocExport, AttributeStackIsBounded)
{
    fakes::ScopedCapture capture;
    DocExport e(0, 0, 0);
    for (int i = 0; i < DocExport::kAttributeStackSize; ++i) EXPECT_TRUE(e.pushAttribute(static_cast<unsigned char>(i)));
    EXPECT_FALSE(e.pushAttribute(99));
    EXPECT_EQ(e.attributeDepth, DocExport::kAttributeStackSize);
    EXPECT_EQ(capture.log.lines.size(), 1u);
    for (int i = DocExport::kAttributeStackSize - 1; i >= 0; --i) EXPECT_EQ(e.popAttribute(), i);
    EXPECT_EQ(e.popAttribute(), 0);
    EXPECT_EQ(e.attributeDepth, 0);
}

TEST(DocExport, ElementsNoteNumberAndTextWithinTheirFields)
{
    TraceExport e(0);
    e.elements = std::make_unique<std::vector<std::unique_ptr<DocStrs>>>();
    std::string out;
    e.startElement(2, 2);
    e.genStrings(".12345678901234567890 Too long a number", "", out, 1, ' ', nullptr);
    e.genStrings("  and more", "", out, 1, ' ', nullptr);
    e.startElement(-5, 1);
    e.genStrings("PART 2 - PRODUCTS", "", out, 0, ' ', nullptr);
    e.startElement(-1, 2);
    e.genStrings("  SPEC NOTE: check", "", out, 0, ' ', nullptr);
    ASSERT_EQ(e.elements->size(), 3u);
    const DocStrs& para = *(*e.elements)[0];
    EXPECT_EQ(para.number(), ".12345678901234");
    EXPECT_EQ(para.bodyText, "Too long a number and more");
    EXPECT_EQ((*e.elements)[1]->number(), "2");
    EXPECT_EQ((*e.elements)[1]->bodyText, "PART 2 - PRODUCTS");
    EXPECT_EQ((*e.elements)[2]->number(), "SPEC NOTE");
    EXPECT_EQ((*e.elements)[2]->bodyText, "SPEC NOTE: check");
}

TEST(DocExport, EmptyElementsAreDropped)
{
    TraceExport e(0);
    e.elements = std::make_unique<std::vector<std::unique_ptr<DocStrs>>>();
    e.startElement(-8, 0);
    e.startElement(-2, 4);
    std::string out = "x";
    e.appendLine(out);
    e.startElement(-26, 4);
    ASSERT_EQ(e.elements->size(), 2u);
    EXPECT_EQ((*e.elements)[0]->elementCode, -2);
    EXPECT_EQ(e.currentElement, -26);
}

// Writes every byte as itself and every other hook as a mark of its own; a
// pad blank at a line's end drops the blanks before it, as the RTF export's
// does, and an attribute's mark ends in a blank, as RTF control words do.
// Its lines go into outputText, built there unless told otherwise.
struct MarkingExport : DocExport {
    MarkingExport() : DocExport(0, 0, 0) {}
    std::string* lineTarget() override { return outputText; }
    void appendChar(std::string& out, unsigned char c) override { out += static_cast<char>(c); }
    unsigned char changeAttributes(std::string& out, unsigned char, unsigned char next, int flush) override
    {
        out += flush ? "<f" : "<";
        out += static_cast<char>('0' + next);
        out += "> ";
        return next;
    }
    int trailingSpace(std::string& out) override
    {
        while (!out.empty() && out.back() == ' ') out.pop_back();
        out += "|tab|";
        return 1;
    }
    void beginMark(std::string& out, int) override { out += '{'; }
    int endMark(std::string& out, int) override { out += '}'; return 1; }
    void finishLineText(std::string& out) override { out += '.'; }
    void attributesChanged(std::string& out, unsigned char) override { out += "</>"; }
    void softBreak(std::string& out) override { out += '/'; }
    void beginLink(std::string& out, const LinkSpan&) override { out += '('; }
    void endLink(std::string& out, const LinkSpan&) override { out += ')'; }
};

// A line built in place in the text it goes to is the line built apart and
// handed over: the caller's text in front, attributes, fill-ins, empty values
// dropping only blanks of the line's own, a pad blank at the end (which
// moves the line back apart), marked spans, suppressed and empty lines.
TEST(DocExport, LinesBuiltInPlaceAreTheLinesBuiltApart)
{
    struct Case {
        std::string prefix, text, attributes;
        bool pad, suppressed, linked;
    };
    const std::vector<Case> cases = {
        {"", "Plain text", "", false, false, false},
        {"{\\fs20 ", "Plain text", "", true, false, false},
        {"pre ", "  \x03x", "", false, false, false},
        {"pre ", "  \x03x", "", true, false, false},
        {"", " \x03", "", true, false, false},
        {"p ", "Bold then plain", "****", true, false, false},
        {"p ", "Bold then plain", "****", false, false, false},
        {"p ", "Ab", "____", true, false, false},
        {"p ", "Ab", "____", false, false, false},
        {"p ", "", "__", true, false, false},
        {"", "Ab  ", "*___", true, false, false},
        {"x", "Of [______] and [___", "  ___", true, false, false},
        {"", "con\xB8 tinued", "", true, false, false},
        {"kept", "", "", true, false, false},
        {"", "", "", false, false, false},
        {"pre", "Suppressed line", "**", true, true, false},
        {"", "See ASTM A36 here", "____", false, false, true},
        {"{", "   ", "", true, false, false},
    };
    LinkSpans links(1);
    links[0].begin = 4;
    links[0].end = 12;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        std::string texts[2] = {"earlier\n", "earlier\n"};
        int lines[2] = {0, 0};
        for (int apart = 0; apart < 2; ++apart) {
            MarkingExport e;
            e.outputText = &texts[apart];
            e.buildLinesInPlace = apart == 0;
            e.joinContinuationLines = c.pad ? 1 : 0;
            e.suppressNextLine = c.suppressed ? 1 : 0;
            std::string out = c.prefix;
            e.genStrings(c.text, c.attributes, out, 1, ' ', nullptr, c.linked ? &links : nullptr);
            EXPECT_TRUE(out.empty()) << k;
            EXPECT_EQ(e.suppressNextLine, 0) << k;
            lines[apart] = e.linesOut;
        }
        EXPECT_EQ(texts[0], texts[1]) << "case " << k;
        EXPECT_EQ(lines[0], lines[1]) << "case " << k;
    }
    // The cases reach what they are there for.
    MarkingExport e;
    std::string text;
    e.outputText = &text;
    std::string out = "pre ";
    e.genStrings("  \x03x", "", out, 0, ' ', nullptr);
    out = "p ";
    e.genStrings("Ab", "____", out, 0, ' ', nullptr);
    EXPECT_EQ(text, "pre x.\np <f2> Ab|tab|\xB0.</>\n");
}


// Record pairs reach the exporter as the typed value they are, and keep
// every line within its 160 characters.
TEST(DocExport, RecordPairsTravelAsTypedValues)
{
    struct Capture : DocExport {
        Capture() : DocExport(0, 0, 0) {}
        void emitText(std::string&, std::string_view, RixDataLinePair* extra) override { seen = extra; }
        RixDataLinePair* seen = nullptr;
    } e;
    RixDataLinePair pair;
    pair.setText(2, std::string(200, 'x'));
    pair.setAttributes(0x42, "**");
    std::string out;
    e.genStrings("Text", "", out, 0, ' ', &pair);
    EXPECT_EQ(e.seen, &pair);
    EXPECT_EQ(pair.text().size(), 160u);

    RixDataLinePair more;
    more.setText(3, "yy");
    more.setAttributes(1, "_");
    RixDataLinePair joined;
    joined.copyFrom(pair);
    joined.append(more);
    EXPECT_EQ(joined.text().size(), 160u);
    EXPECT_EQ(joined.textKind, 3);
    EXPECT_EQ(joined.attributes(), "**_");
    EXPECT_EQ(joined.attributeKind, 0x42);
}

} // namespace
} // namespace tamrin
