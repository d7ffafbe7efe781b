/*
 * Checks the HTML and plain text exporters from whole pages down to single bytes. Section fixtures
 * are turned into metadata lists, exported and compared with golden files; smaller checks drive
 * one exporter method at a time and look at the lines it added. The exporter keeps state between
 * calls, namely the table layout, the open text attributes and the output list, so the order of
 * calls matters within a check. Where text is handled in runs, a byte-at-a-time result serves as
 * the reference.
 */
#include "GoldenFile.h"
#include "sectiontext/meta/DocExportMeta.h"
#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/export/HTMLExport.h"
#include "sectiontext/export/SectionHtmlPage.h"
#include "sectiontext/export/TextExport.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/util/EscapeMarkup.h"
#include "platform/CodePage1252.h"

#include <gtest/gtest.h>

#include <array>

namespace tamrin {
namespace {

using testing::expectGolden;
using testing::readSectionFixture;

std::string joinedOutput(const DocExport& e)
{
    std::string s;
    for (std::string_view l : e.output->lines) (s += l) += '\n';
    return s;
}

// The lines a report sink gained from one call.
template <class F>
std::vector<std::string> linesOf(HTMLExport& e, F call)
{
    // Only lines added after this point are returned, as copies, so an exporter can be set up
    // first without its earlier lines getting in the way.
    const std::size_t before = e.output->size();
    call();
    return {e.output->lines.begin() + static_cast<std::ptrdiff_t>(before), e.output->lines.end()};
}

TEST(HTMLExport, SectionPagesOfBothFormats)
{
    for (const char* name : {"en_format0", "en_format1", "fr_format0"}) {
        auto list = buildSectionMetaList(readSectionFixture(name));
        ASSERT_TRUE(list);
        HTMLExport page(*list);
        ASSERT_EQ(page.exportToList(0, 0), 1);
        // A page has to end with its layout table closed, whichever layout its last record used.
        EXPECT_FALSE(page.tableOpen);
        expectGolden(std::string("html/") + name + ".html", joinedOutput(page));
    }
}

TEST(HTMLExport, ComparePageMarksAddedAndDeletedUnits)
{
    std::string before = readSectionFixture("en_format1");
    std::string after = before;
    // The fixture must contain "Form ties."; if find came back empty-handed, replace would throw.
    // The 10 is the length of the phrase taken out.
    after.replace(after.find("Form ties."), 10, "Tie rods.");
    const SectionHtmlPage page = sectionComparePage(before, after);
    ASSERT_TRUE(page.ok) << page.error;
    std::string html;
    for (std::string_view l : page.lines) (html += l) += '\n';
    EXPECT_NE(html.find("<font color=\"#006600\"><strong><em>"), std::string::npos);
    EXPECT_NE(html.find("<strike><font color=\"#800080\">"), std::string::npos);
    expectGolden("html/compare_en_format1.html", html);
}

TEST(HTMLExport, LinkSpansBecomeEscapedAnchorsOnlyToAnHttpsStore)
{
    const std::string text = readSectionFixture("en_format0");
    // Both settings go through the same steps. The title and the closing anchor tag are expected
    // either way; only the HREF depends on the setting.
    for (const std::string setting : {"https://store.example", "javascript:alert(1)"}) {
        auto list = buildSectionMetaList(text);
        DocMeta* steel = nullptr;
        for (auto& r : list->records)
            if (r->text.find("05120") != std::string::npos) steel = r.get();
        ASSERT_NE(steel, nullptr);
        LinkSpan span;
        // The offsets count bytes in the record's own text, before any escaping, and end is one
        // past the last linked byte.
        span.begin = steel->text.find("05120");
        span.end = span.begin + 5;
        span.title = "Rev 1 - <Steel> & \"beams\"";
        span.productId = 42;
        steel->links.push_back(span);
        HTMLExport page(*list, setting);
        page.exportToList(0, 0);
        const std::string html = joinedOutput(page);
        EXPECT_NE(html.find("TITLE=\"Rev 1 - &lt;Steel&gt; &amp; &quot;beams&quot;\""), std::string::npos) << html;
        EXPECT_NE(html.find("05120</B></FONT></A> - Structural"), std::string::npos);
        // The first letter tells the two settings apart: an HREF is expected for the https one and
        // must be missing for the other.
        EXPECT_EQ(html.find("HREF=\"https://store.example/") != std::string::npos, setting[0] == 'h') << setting;
        EXPECT_EQ(html.find("javascript"), std::string::npos);
    }
}

// One step of the layout machine. The resulting state is listed apart from the requested one
// because they can differ: request 4 ends in state 0 and request 9 in -1.
struct Transition {
    int from;
    int requested;
    std::vector<std::string> lines;
    int state;
};

TEST(HTMLExport, LayoutSwitchTransitions)
{
    const std::string table =
        "<table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" style=\"font-family: Courier New; font-size: 8pt\">";
    // State 1 is inside the 170-wide left cell, 2 inside the right cell and 3 inside the single
    // cell of a wide table. Leaving 1 for anything but 2 or 4 first adds an empty second cell to
    // complete the row. Asking for 1 again starts a new row in the same table, while asking for 2
    // again writes nothing.
    const std::vector<Transition> cases = {
        {0, 0, {}, 0},
        {1, 0, {"    </td>", "    <td></td>", "  </tr>", "</table>"}, 0},
        {2, 0, {"    </td>", "  </tr>", "</table>"}, 0},
        {0, 1, {table, "  <tr>", "    <td width=170 valign=top>"}, 1},
        {1, 1, {"    </td>", "    <td></td>", "  </tr>", "  <tr>", "    <td width=170 valign=top>"}, 1},
        {2, 1, {"    </td>", "  </tr>", "  <tr>", "    <td width=170 valign=top>"}, 1},
        {3, 1, {"    </td>", "  </tr>", "</table>", table, "  <tr>", "    <td width=170 valign=top>"}, 1},
        {0, 2, {table, "  <tr>", "    <td width=170 valign=top></td>", "    <td>"}, 2},
        {1, 2, {"    </td>", "    <td>"}, 2},
        {2, 2, {}, 2},
        {1, 3, {"    </td>", "    <td></td>", "  </tr>", "</table>", table, "  <tr>", "    <td valign=top>"}, 3},
        {0, 4, {table, "  <tr>", "    <td valign=top>"}, 0},
        {1, 4, {}, 0},
        {1, 9, {"    </td>", "    <td></td>", "  </tr>", "</table>"}, -1},
        {2, 9, {"    </td>", "  </tr>", "</table>"}, -1},
    };
    for (const Transition& c : cases) {
        HTMLExport e(0);
        // The starting state is reached by a real switch, whose lines are left out of the
        // comparison; a new exporter is already in state 0.
        if (c.from != 0) e.layoutSwitch(c.from);
        const auto lines = linesOf(e, [&] { e.layoutSwitch(c.requested); });
        EXPECT_EQ(lines, c.lines) << c.from << " -> " << c.requested;
        EXPECT_EQ(e.layoutState, c.state) << c.from << " -> " << c.requested;
    }
}

TEST(HTMLExport, OnlyAnOpenTableIsClosed)
{
    HTMLExport e(0);
    EXPECT_TRUE(linesOf(e, [&] { e.layoutSwitch(9); }).empty()) << "no table was opened";
    HTMLExport wide(0);
    wide.layoutSwitch(4);
    // State 0 is also what an exporter without a table reports, so whether a table must be closed
    // cannot be read from the state alone.
    EXPECT_EQ(wide.layoutState, 0);
    EXPECT_EQ(linesOf(wide, [&] { wide.layoutSwitch(9); }),
              (std::vector<std::string>{"    </td>", "  </tr>", "</table>"}));
    HTMLExport reopened(0);
    reopened.layoutSwitch(4);
    const auto lines = linesOf(reopened, [&] { reopened.layoutSwitch(2); });
    // Stops the test before lines[2] is read if fewer lines came back.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "</table>") << "the wide table closes before the next one opens";
}

TEST(HTMLExport, CharacterTranslation)
{
    const std::pair<unsigned char, std::string> cases[] = {
        {'A', "A"}, {'<', "&lt;"}, {'&', "&amp;"}, {'"', "&quot;"}, {'\'', "'"}, {9, " "},
        {'[', "<FONT COLOR=RED>[</FONT>"}, {241, "&plusmn;"}, {174, "&laquo;"}, {175, "&raquo;"},
        {246, "&divide;"}, {176, "&nbsp;"}, {255, "&nbsp;"}, {130, "&eacute;"}, {164, "<sub>6</sub>"},
        {253, "<sup>2</sup>"}, {0xB8, ""},
        // Bytes without a name go through ANSI to UTF-8.
        {227, "\xC3\xA3"},
    };
    for (const auto& [byte, html] : cases) EXPECT_EQ(HTMLExport::htmlOfByte(byte), html) << int(byte);
    // Every byte of the upper half has to give some text, and never a lone byte of 0x80 or more,
    // which would not be valid UTF-8. 0xB8 is left out because its text is empty by design of the
    // table above.
    for (int b = 128; b < 256; ++b) {
        const std::string& s = HTMLExport::htmlOfByte(static_cast<unsigned char>(b));
        if (b == 0xB8) continue;
        ASSERT_FALSE(s.empty()) << b;
        EXPECT_FALSE(s.size() == 1 && static_cast<unsigned char>(s[0]) >= 0x80) << "raw byte " << b;
    }
}

// A run of characters gives what the characters give one by one: every byte,
// alone, in runs of plain text and beside one another; a run up to a stop
// takes the bytes before the first stop.
TEST(HTMLExport, CharacterRunsTranslateAsSingleCharacters)
{
    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    // The literal is split after \xB8 because the 'e' of "end" is a hex digit and would be read as
    // part of the escape.
    const std::string texts[] = {"", "plain words only", "<a & b>", "caf\x82 cr\x8Ame [opt] \xFD\xB8" "end", every,
                                 every + "tail text" + every};
    HTMLExport e(0);
    for (const std::string& text : texts) {
        // Text already in the string shows that both ways append and do not overwrite.
        std::string bySingle = "kept";
        for (char c : text) e.appendChar(bySingle, static_cast<unsigned char>(c));
        std::string byRun = "kept";
        e.appendChars(byRun, text);
        EXPECT_EQ(byRun, bySingle) << text.size();
    }
    // A byte of its own at every place of plain texts of every length up to
    // 25 (runs are looked at eight bytes a step), before a stop or none.
    std::array<bool, 256> stops{};
    // Of these two stops only 0x03 occurs in the texts below; '&' and 0xB0 are bytes that need
    // translation but do not end the run.
    stops['['] = stops[0x03] = true;
    for (std::size_t size = 0; size <= 25; ++size) {
        // When at equals size nothing is replaced, which covers a plain text of each length.
        for (std::size_t at = 0; at <= size; ++at) {
            for (const char own : {'&', '\xB0', '\x03'}) {
                std::string text(size, 'x');
                if (at < size) text[at] = own;
                std::string bySingle = "kept";
                std::size_t taken = 0;
                // The reference result: with ten bytes and 0x03 at place 3, three are taken and
                // the string becomes "keptxxx". With '&' there instead, all ten are taken.
                while (taken < text.size() && !stops[static_cast<unsigned char>(text[taken])])
                    e.appendChar(bySingle, static_cast<unsigned char>(text[taken++]));
                std::string byRun = "kept";
                ASSERT_EQ(e.appendCharsUntil(byRun, text, stops), taken) << size << " " << at;
                ASSERT_EQ(byRun, bySingle) << size << " " << at;
            }
        }
    }
}

// A header line goes out in runs of one attribute; a page number ends its
// line there, and padding under an attribute is marked, the last blank hard.
TEST(HTMLExport, HeaderLinesByAttributeRunsPageNumbersAndPadding)
{
    struct Case {
        std::string text, attributes;
        std::vector<std::string> lines;
    };
    // In the attribute string '_' is underline, '*' bold and '%' both, one character for each text
    // byte. "Series  2009" has 12 bytes and 13 attributes, so one hard blank is added. A page
    // number is replaced by the current page, 1, and the rest of the line is dropped, padding
    // included; "PAGEnumber" does not count as one.
    const Case cases[] = {
        {"Section 01 10 10", "", {"Section 01 10 10"}},
        {"Guide      Page  7 of", "", {"Guide      Page  1"}},
        {"Guide      page 12", "", {"Guide      page 1"}},
        {"No PAGEnumber", "", {"No PAGEnumber"}},
        {"Series  2009", "_____________", {"<U>Series  2009&nbsp;</U>"}},
        {"Series", "________", {"<U>Series &nbsp;</U>"}},
        {"ab cd <e>", "   **%%", {"ab <B>cd<U> &lt;</U></B>e&gt;"}},
        {"Title & more", "**", {"<B>Ti</B>tle &amp; more"}},
        // Padding longer than a run of blanks is written in, and padding
        // whose attribute changes on the way.
        {"Ab", std::string(80, '_'), {"<U>Ab" + std::string(77, ' ') + "&nbsp;</U>"}},
        {"Ab", "__**__", {"<U>Ab</U><B>  <U></B> &nbsp;</U>"}},
        {"Ab Page 3", "_________  __%%", {"<U>Ab Page </U>1"}},
    };
    for (const Case& c : cases) {
        HTMLExport e(0);
        std::string out;
        e.emitLine(out, c.text, c.attributes, c.attributes.empty() ? 0 : 1);
        e.appendLine(out);
        EXPECT_EQ(e.output->lines, c.lines) << c.text;
    }
}

TEST(HTMLExport, AttributesOpenUnderlineFirstAndTheStackIsBounded)
{
    HTMLExport e(0);
    std::string out;
    // 3 stands for underline and bold together. The tags close in the order they were opened, not
    // in reverse.
    e.changeAttributes(out, 0, 3, 0);
    e.changeAttributes(out, 3, 0, 0);
    EXPECT_EQ(out, "<U><B></U></B>");
    out.clear();
    // The stack holds twelve entries, so of fourteen calls k = 0 to 11 are saved and the last two
    // are only counted.
    for (int k = 0; k < 14; ++k) e.beginElementText(out, static_cast<unsigned char>(k % 3), -26);
    EXPECT_EQ(e.unsavedAttributes, 2);
    // Each entry that was not saved hands back the value passed in, so begin and end calls stay
    // paired when the nesting is too deep.
    EXPECT_EQ(e.endElementText(out, 255), 255);
    EXPECT_EQ(e.endElementText(out, 255), 255);
    EXPECT_EQ(e.endElementText(out, 255), 11 % 3) << "the deepest saved entry comes back next";
}

TEST(HTMLExport, ReportBlocksEscapeEveryText)
{
    HTMLExport e(HTMLExport::kFindReport);
    e.beginDocument();
    EXPECT_NE(e.output->lines.back().find(".style5 {"), std::string::npos);
    EXPECT_EQ(linesOf(e, [&] { e.reportBanner("Find <all> & more", "ignored"); })[2],
              "    <td width=\"100%\" height=\"42\" align=\"center\"><font size=\"5\"><b>Find &lt;all&gt; &amp; "
              "more</b></font></td>");
    // A highlight inside a title with markup characters.
    const std::uint32_t hit = 1u | (5u << 16) | (2u << 24);
    // A hit packs the start, counted from 1, in the low 16 bits, the length from bit 16 and a
    // style number from bit 24. The class is one higher than that number, so style 2 gives
    // "style3". Positions refer to the unescaped title.
    EXPECT_EQ(linesOf(e, [&] { e.reportSectionHeading("09 91 23", "Paint & <coat>", hit); })[4],
              "    <td><font size=\"3\"><b><span class=\"style3\">Paint</span> &amp; &lt;coat&gt;</b></font></td>");
    // Report texts write the apostrophe as &#39;, while htmlOfByte leaves it as it is.
    EXPECT_EQ(linesOf(e, [&] { e.reportOccurrenceCount(0, 3, "a'b", ""); })[3],
              "    <td><font size=\"2\"><b>3 occurrences of 'a&#39;b':</b></font></td>");
    const std::string none = "x<y";
    EXPECT_EQ(linesOf(e, [&] { e.reportNoOccurrences(&none); })[3],
              "    <td><font size=\"2\"><b>no occurrences of 'x&lt;y'.</b></font></td>");
    EXPECT_EQ(linesOf(e, [&] { e.reportBlankLines(2); }), (std::vector<std::string>{"<br>", "<br>"}));
    EXPECT_EQ(linesOf(e, [&] { e.reportGreySeparator(); }).size(), 5u);
    EXPECT_EQ(linesOf(e, [&] { e.reportSeparator(); }).size(), 5u);
}

TEST(HTMLExport, OccurrenceLinesMarkTwoHitsAndEscapeTheRest)
{
    HTMLExport e(HTMLExport::kFindReport);
    // "a<b & steel, <steel>" with hits on both "steel".
    const std::string line = "a<b & steel,<br><steel>\xB0" "x";
    // Positions count the raw bytes, including those of <br>: the first "steel" starts at 7, the
    // tag takes 13 to 16, and the second "steel" starts at 18. The tag itself comes out as a
    // blank.
    const std::vector<std::uint32_t> hits = {7u | (5u << 16) | (1u << 24), 18u | (5u << 16) | (3u << 24)};
    const auto lines = linesOf(e, [&] { e.reportOccurrence("1.1\n.2", line, "", hits, true); });
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[6], "          <td><font size=\"2\"><span valign=\"top\"><B>1.1<br>.2</B></span></font></td>");
    EXPECT_EQ(lines[15], "    <td><font size=\"2\">a&lt;b &amp; <span class=\"style2\">steel</span>, &lt;<span "
                         "class=\"style4\">steel</span>&gt;&nbsp;x</font></td>");
    // Without hits an occurrence writes nothing at all.
    EXPECT_TRUE(linesOf(e, [&] { e.reportOccurrence("x", line, "", {}, false); }).empty());
    // Byte 5 of "Use \x03 here" is the 0x03 that stands for an empty value. When hit it shows as
    // [] in style5, in place of the class its style number would give.
    const std::vector<std::uint32_t> empty = {5u | (1u << 16) | (1u << 24)};
    const auto emptied = linesOf(e, [&] { e.reportOccurrence("x", "Use \x03 here", "a & b", empty, false); });
    EXPECT_EQ(emptied.back(), "</table>");
    EXPECT_NE(emptied[6].find("<font size=\"1\">a &amp; b</font>"), std::string::npos);
    EXPECT_EQ(emptied[emptied.size() - 3],
              "    <td><font size=\"2\">Use <span class=\"style5\">[]</span> here</font></td>");
}

// The report text shown by runs of bytes against the same text shown one
// byte at a time: every byte, alone and in runs, beside breaks, joins, empty
// values and hard spaces, for a page and for a text report.
TEST(HTMLExport, ReportTextRunsShowAsSingleBytes)
{
    // The using declaration makes markedLine callable from the test through this type.
    struct Report : HTMLExport {
        using HTMLExport::markedLine;
    };
    auto byteByByte = [](std::string_view oem, bool html) {
        std::string out;
        for (std::size_t i = 0; i < oem.size();) {
            // This has to come before the plain <br> check: a break right after 0xB8 joins the two
            // parts, so "b\xB8<br>c" gives "bc", while "a<br>b" gives "a b". At the last byte
            // substr starts at the end of the text and gives an empty view.
            if (oem[i] == '\xB8' && oem.substr(i + 1, 4) == "<br>") {
                i += 5;
            } else if (oem.substr(i, 4) == "<br>") {
                out += ' ';
                i += 4;
            } else if (oem[i] == '\x03') {
                ++i;
            } else if (oem[i] == '\xB0') {
                out += html ? "&nbsp;" : " ";
                ++i;
            } else {
                // The remaining bytes go from the OEM to the ANSI code page. A page then needs
                // UTF-8 and escaping, while a text report keeps the ANSI byte. A 0xB8 with no
                // break after it ends up here too.
                const std::string ansi(1, static_cast<char>(codePages().toAnsi(static_cast<std::uint8_t>(oem[i++]))));
                out += html ? escapeHtml(ansiToUtf8(ansi)) : ansi;
            }
        }
        return out;
    };
    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    const std::string texts[] = {"", "plain words", "a<br>b\xB8<br>c <b\xB8x", "caf\x82 \x03[opt]\xB0&<>\"'",
                                 every, every + "<br>tail\xB8" + every};
    for (const std::string& text : texts)
        for (const bool html : {true, false})
            EXPECT_EQ(Report::markedLine(text, {}, html), byteByByte(text, html)) << text.size() << html;
}

// A report's fixed lines handed over in groups give the lines handed over
// one by one, as they are where the lines go straight into a page's text.
TEST(HTMLExport, ReportLinesInGroupsAreTheLinesOneByOne)
{
    auto write = [](HTMLExport& e) {
        e.beginDocument();
        e.reportBanner("Find <text>", "");
        e.reportSectionHeading("09 91 23", "Paint", 1u | (5u << 16) | (1u << 24));
        e.reportOccurrenceCount(0, 2, "paint", "");
        // The hits are not in rising order: "paint" at 7 comes before "Use" at 1.
        const std::vector<std::uint32_t> hits = {7u | (5u << 16) | (1u << 24), 1u | (3u << 16) | (2u << 24)};
        e.reportOccurrence("1.1", "Use a paint", "", hits, false);
        e.reportGreySeparator();
        e.reportOccurrence("1.2\nSPEC NOTE", "paint<br>it", "a note", hits, true);
        e.reportSeparator();
        e.reportNoOccurrences(nullptr);
        e.endDocument();
    };
    HTMLExport grouped(HTMLExport::kFindReport);
    write(grouped);
    HTMLExport single(HTMLExport::kFindReport);
    std::string text;
    // Has to be set before the first line is written; from then on lines go into this string and
    // not into the output list.
    single.outputText = &text;
    write(single);
    // The string gets a line end after each line, just as joinedOutput adds one, so both routes
    // must give the same bytes.
    EXPECT_EQ(joinedOutput(grouped), text);
    EXPECT_EQ(grouped.linesOut, single.linesOut);
    EXPECT_EQ(grouped.output->lastAdded, grouped.output->size() - 1);
    // Makes sure the reports produced a real amount of output, so that the comparison is not
    // between two nearly empty texts.
    EXPECT_GT(grouped.output->size(), 60u);
}

TEST(TextExport, ReportsArePlainLines)
{
    TextExport t;
    t.beginDocument();
    EXPECT_TRUE(t.output->empty()) << "no page head in a text report";
    // In a text report the line break stands at the front of an entry. Rule 0 also ends with one;
    // rule 1 does not.
    EXPECT_EQ(linesOf(t, [&] { t.reportRule(0); }), (std::vector<std::string>{"\n" + std::string(79, '-') + "\n"}));
    EXPECT_EQ(linesOf(t, [&] { t.reportRule(1); }), (std::vector<std::string>{"\n" + std::string(79, '-')}));
    EXPECT_EQ(linesOf(t, [&] { t.reportBlankLines(2); }), (std::vector<std::string>{"\n", "\n"}));
    const auto count = linesOf(t, [&] { t.reportOccurrenceCount(0, 3, "abc", ""); });
    ASSERT_EQ(count.size(), 1u);
    // Only the leading count and the searched text are checked, which leaves the wording between
    // them free.
    EXPECT_EQ(count[0].substr(0, 3), "\n3 ");
    EXPECT_NE(count[0].find("abc"), std::string::npos);
    const std::vector<std::uint32_t> hits = {1u | (1u << 16) | (1u << 24)};
    // The hit leaves no mark in plain text, '<' and '&' stay unescaped, and the hard space 0xB0
    // becomes a blank.
    EXPECT_EQ(linesOf(t, [&] { t.reportOccurrence("1.1", "<\xB0&", "", hits, true); }),
              (std::vector<std::string>{"\n1.1: < &"}));
    EXPECT_TRUE(linesOf(t, [&] { t.reportBanner("x", ""); }).empty());
    // A single character is passed through unchanged, even 0xB0, which the occurrence line above
    // shows as a blank.
    EXPECT_EQ(t.translateChar(0xB0), "\xB0");
    EXPECT_EQ(t.translateChar('<'), "<");
    t.endDocument();
    // Two rules, two blank lines, one count and one occurrence make six; the banner and the
    // document's begin and end add none.
    EXPECT_EQ(t.output->size(), 6u) << "no page end either";
}

} // namespace
} // namespace tamrin
