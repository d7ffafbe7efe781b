/*
 * Exports sample sections to RTF and checks the result, as a whole against golden files and in
 * detail by searching for control words. In the whole-section tests the section text goes through
 * a new WordExport, whose returned lines are joined into one string for the checks. Other tests
 * drive single steps of the exporter and must first set the state those steps read, such as its
 * output list, layout state or current element. The last group of entry points, which read the
 * format from the text itself, is checked for equal results whether lines are kept or written
 * straight to a buffer.
 */
#include "sectiontext/export/WordExport.h"

#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/headers/HdrLayout.h"
#include "sectiontext/export/RtfSectionExport.h"
#include "sectiontext/tests/RtfTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tamrin {
namespace {

using namespace rtftest;

// Makes a new exporter for each call, so no state passes from one export to the next.
LineList exportWith(const std::string& section, int formatKind, const SectionExportOptions& options,
                                    int language = 0)
{
    WordExport exporter(options, formatKind, language);
    return exporter.run(section);
}

// The set supplies the fixture, the format kind and the options, while the language stays at its
// default of 0.
std::string exportSet(const OptionSet& set)
{
    SectionExportOptions options;
    set.apply(options);
    return joinLines(exportWith(readTestFile(dataPath(set.fixture)), set.formatKind, options));
}

// Compares with the golden file; TAMRIN_UPDATE_GOLDEN=1 rewrites it instead
// (then read the new file before committing it).
void expectGolden(const std::string& actual, const std::string& goldenName)
{
    const std::string path = dataPath(goldenName);
    // Only the presence of the variable counts, so even the value 0 rewrites the file. The test
    // then returns without comparing anything.
    if (std::getenv("TAMRIN_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    const std::string expected = readTestFile(path);
    // An empty golden file is treated like a missing one, so an export is never compared with
    // nothing.
    ASSERT_FALSE(expected.empty()) << "missing golden file " << path;
    if (actual == expected)
        return;
    // Walks both texts to the first difference, or to the end of the shorter one, adding one to
    // the line number for each line end passed.
    std::size_t line = 1, i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        line += actual[i++] == '\n';
    // With no line end before the difference, rfind gives npos, and npos + 1 wraps to 0, the start
    // of the text. At most 160 characters of each text are printed.
    ADD_FAILURE() << goldenName << " differs from line " << line << ":\n  got:  "
                  << actual.substr(actual.rfind('\n', i) + 1, 160) << "\n  want: "
                  << expected.substr(expected.rfind('\n', i) + 1, 160);
}

// Returns the text from the first start mark to the next end mark, both included: in "a{b}c" the
// marks "{" and "}" give "{b}". A missing mark gives an empty string, which the callers assert
// against.
std::string between(const std::string& text, const std::string& from, const std::string& to)
{
    const auto b = text.find(from);
    const auto e = text.find(to, b);
    if (b == std::string::npos || e == std::string::npos)
        return {};
    return text.substr(b, e + to.size() - b);
}

TEST(WordExport, OptionSetsMatchTheirGoldenFilesWithBalancedBraces)
{
    // The trace adds the set's name to any failure inside the loop.
    for (const auto& set : optionSets()) {
        SCOPED_TRACE(set.name);
        const std::string rtf = exportSet(set);
        ASSERT_FALSE(rtf.empty());
        EXPECT_TRUE(bracesBalanced(rtf));
        // Searching backwards from position 0 can match only at the very start, so this is a
        // starts-with test. The next check takes the last 7 characters, the length of \sect} with
        // its line end.
        EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
        EXPECT_EQ(rtf.substr(rtf.size() - 7), "\\sect}\n");
        expectGolden(rtf, std::string(set.name) + ".rtf");
    }
}

TEST(WordExport, OptionSetsDoNotDependOnTheGlobalLocale)
{
    for (const auto& set : optionSets()) {
        SCOPED_TRACE(set.name);
        // The first text is made before the locale object exists and the second while it is alive,
        // so a number formatted through the global locale would make them differ.
        const std::string classic = exportSet(set);
        const OddGlobalLocale odd;
        EXPECT_EQ(exportSet(set), classic);
    }
}

TEST(WordExport, WritesEveryOutputLineToTheFile)
{
    SectionExportOptions options;
    WordExport exporter(options, 0, 0);
    const auto lines = exporter.run(readTestFile(dataPath("section-f0.mas")));
    // After a run the list must still exist but hold nothing, because the lines are in the
    // returned value. linesOut has to agree with their number.
    ASSERT_NE(exporter.output, nullptr);
    EXPECT_TRUE(exporter.output->empty()); // no line outside an element group
    EXPECT_EQ(static_cast<int>(lines.size()), exporter.linesOut);
}

TEST(WordExport, SectionTextIsEscaped)
{
    const std::string rtf = exportSet(optionSets()[1]);
    // RTF gives a special meaning to backslashes and braces, so each takes a backslash in front:
    // C:\SPECS\{08} must come out as C:\\SPECS\\\{08\}.
    EXPECT_NE(rtf.find("C:\\\\SPECS\\\\\\{08\\}"), std::string::npos);
    EXPECT_NE(rtf.find("\\{and\\}"), std::string::npos);
    // Accented letters are written as \' and two hex digits of their Windows code, not of the OEM
    // byte in the section: 0x82 becomes e9.
    EXPECT_NE(rtf.find("\\'c7a va"), std::string::npos);                // OEM 0x80
    EXPECT_NE(rtf.find("caf\\'e9 cr\\'e8me"), std::string::npos);       // OEM 0x82, 0x8A
    EXPECT_NE(rtf.find("\\'c9l\\'e9ment\\~here"), std::string::npos);   // OEM 0x90 and the hard space
    EXPECT_NE(rtf.find("East Wing \\{Addition\\}"), std::string::npos); // a stored header line
    EXPECT_NE(rtf.find("{\\title Doors and Frames}"), std::string::npos);
}

TEST(WordExport, HeaderBlocksMatchTheirGoldenFiles)
{
    const std::string section = readTestFile(dataPath("section-f0.mas"));
    SectionExportOptions plain;
    const std::string plainRtf = joinLines(exportWith(section, 0, plain));
    // The end mark includes the closing braces of the header group, so the piece cut out can be
    // checked for balance by itself.
    const std::string plainBlock = between(plainRtf, "{\\header", " \\par }}}");
    ASSERT_FALSE(plainBlock.empty());
    EXPECT_TRUE(bracesBalanced(plainBlock));
    expectGolden(plainBlock + "\n", "header-plain.rtf");

    SectionExportOptions formatted;
    const HdrTexts texts = formattedHeaderTexts();
    formatted.headerFormat = 1;
    formatted.headerLines = 3;
    // The options hold only a pointer, so texts must live until the export below is done.
    formatted.headerTexts = &texts;
    // A stored header of a rule line and three rows gives the formatted header
    // its four lines: rule above, date and number, names, second line and page.
    std::string ruled = section;
    // Inserting after the first line end puts the rule line directly behind the format line, ahead
    // of the stored header lines. The zero byte is built by count because a plain literal would
    // end at it.
    ruled.insert(ruled.find('\n') + 1, std::string(1, '\0') + std::string(72, '_') + "\r\n");
    const std::string formattedRtf = joinLines(exportWith(ruled, 0, formatted));
    const std::string formattedBlock = between(formattedRtf, "{\\header", " \\par }}}");
    ASSERT_FALSE(formattedBlock.empty());
    EXPECT_TRUE(bracesBalanced(formattedBlock));
    expectGolden(formattedBlock + "\n", "header-formatted.rtf");
}

TEST(WordExport, UpperCasedTitlesKeepTheirControlWords)
{
    // A title with an underlined word: the attribute switch writes control
    // words in the middle of the text that is upper-cased.
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes. Without it the literal would end at its first byte and
    // the section would start out empty.
    std::string section = "\x00\x03 format\r\n\x00Header\r\n\x00\r\n"s;
    section += std::string(1, '\0') + "1.1     Summary {x}  .1   Para text.\r\n";
    // The underscores lie under the word they underline: after the leading character come 8
    // columns, as wide as "1.1" and its 5 spaces, then 7 underscores for the 7 letters of
    // "Summary".
    section += "@        _______\r\n";
    section += std::string(1, '\0') + "\r\n";
    for (int second : {0, 1}) {
        SCOPED_TRACE(second);
        SectionExportOptions options;
        options.articleUppercase = 1;
        options.articleBold = 1;
        options.cscPageLayout = second;
        const std::string rtf = joinLines(exportWith(section, 0, options));
        EXPECT_NE(rtf.find("SUMMARY"), std::string::npos);
        // The letter is upper-cased while the escapes around it stay as they are.
        EXPECT_NE(rtf.find("\\{X\\}"), std::string::npos);
        EXPECT_NE(rtf.find("\\b\\ul "), std::string::npos);
        EXPECT_NE(rtf.find("\\ul0 "), std::string::npos);
        // RTF control words are case-sensitive, so upper-casing the finished RTF instead of the
        // title's letters would break them. These are the forms that would then appear.
        for (const char* word : {"\\B", "\\UL", "\\TAB", "\\FS", "\\F1", "\\PAR"})
            EXPECT_EQ(rtf.find(word), std::string::npos) << word;
        EXPECT_TRUE(bracesBalanced(rtf));
    }
}

// A run of characters gives what the characters give one by one: every byte,
// alone, in runs of plain text and beside one another, in titles upper-cased
// or not and in other text.
TEST(WordExport, CharacterRunsTranslateAsSingleCharacters)
{
    // One string with each of the 256 byte values once, including zero, the RTF special characters
    // and the OEM letters.
    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    const std::string texts[] = {"", "plain words only", "C:\\SPECS\\{08}", "caf\x82 cr\x8Ame \xB8 end", every,
                                 every + "tail text" + every};
    for (int upper : {0, 1}) {
        SectionExportOptions options;
        options.articleUppercase = upper;
        WordExport e(options, 0, 0);
        DocStrs title(element::RixTitle, 0);
        // A null group stands for text outside a title. Both groups run with the option off and
        // on, which gives four combinations.
        for (DocStrs* group : {static_cast<DocStrs*>(nullptr), &title}) {
            e.currentStrings = group;
            for (const std::string& text : texts) {
                // Both strings start with some text, so a method that replaced its target instead
                // of appending to it would be caught.
                std::string bySingle = "kept";
                // The cast keeps bytes from 0x80 up positive where char is signed.
                for (char c : text) e.appendChar(bySingle, static_cast<unsigned char>(c));
                std::string byRun = "kept";
                e.appendChars(byRun, text);
                EXPECT_EQ(byRun, bySingle) << upper << (group ? " title " : " text ") << text.size();
            }
            std::string word;
            e.appendChars(word, "Summary");
            // Upper case needs both the option and a title as the current group; either one alone
            // leaves the word unchanged.
            EXPECT_EQ(word, upper && group ? "SUMMARY" : "Summary");
        }
    }
}

// The line a blank line starts with in the right cell (layout state 2).
std::string blankLineStartInRightCell(int currentElement)
{
    SectionExportOptions options;
    WordExport exporter(options, 0, 0);
    // beginDocument needs a list to write to. A new list then replaces it, so that only the lines
    // written by beginElement are counted below.
    exporter.output = std::make_unique<DEList>();
    exporter.beginDocument();
    exporter.output = std::make_unique<DEList>();
    exporter.layoutState = 2;
    // Must be set before beginElement, since the blank line's paragraph depends on the element
    // that was current until then.
    exporter.currentElement = currentElement;
    exporter.beginElement(element::BlankPart, 0);
    // More or fewer lines than one give a text that equals no expected value, so the comparison
    // fails with a readable message.
    return std::string(exporter.output->size() == 1 ? exporter.output->lines[0] : "(not one line)");
}

// A heading or title as the current element has no paragraph style of its own
// to repeat: the blank line gets the base paragraph.
TEST(WordExport, BlankLineAfterHeadingInRightCellUsesTheBaseParagraph)
{
    for (int code : {element::Part, element::RixTitle, element::CscTitle})
        EXPECT_EQ(blankLineStartInRightCell(code), "\\pard\\plain\\s17\\widctlpar\\intbl") << code;
    // These two do repeat a style of their own: s18 for the spec note, and s22 with a left indent
    // of 720 for element code 2.
    EXPECT_EQ(blankLineStartInRightCell(element::SpecNote),
              "\\pard\\plain\\s18\\fi0\\li0\\ri0\\sb0\\sa0\\nowidctlpar\\intbl\\tx720");
    EXPECT_EQ(blankLineStartInRightCell(2), "\\pard\\plain\\s22\\fi0\\li720\\ri0\\sb0\\sa0\\nowidctlpar\\intbl\\tx1440");
}

TEST(WordExport, LayoutSwitchesOpenAndCloseTableCells)
{
    SectionExportOptions options;
    WordExport exporter(options, 0, 0);
    exporter.output = std::make_unique<DEList>();
    exporter.beginDocument();
    // Drops the lines of beginDocument, so the expected list starts with the first layout switch.
    exporter.output = std::make_unique<DEList>();
    exporter.layoutSwitch(1);
    exporter.layoutSwitch(2);
    exporter.endDocument();
    // The row defines two cells, with right edges at 3312 and 10224, so exactly two \cell must
    // come before \row. The right cell is 10224 - 3312 = 6912 twips wide.
    const std::vector<std::string> expected = {
        "\\trowd \\trleft0\\cellx3312\\cellx10224",
        "\\pard\\plain\\nowidctlpar\\intbl", "{\\cell}",
        "\\pard\\plain\\nowidctlpar\\intbl", "{\\cell}",
        "\\pard\\plain\\nowidctlpar\\intbl", "{\\row}",
        "\\sect}",
    };
    EXPECT_EQ(exporter.output->lines, expected);
}

TEST(WordExport, TypedNumbersGiveWayToOutlineNumbering)
{
    SectionExportOptions options;
    // With this option on, the numbers typed in the section must vanish from the text and a list
    // reference must take their place.
    options.rtfValue1 = 1;
    const std::string rtf = joinLines(exportWith(readTestFile(dataPath("section-f0.mas")), 0, options));
    EXPECT_EQ(rtf.find("PART 1"), std::string::npos);
    EXPECT_EQ(rtf.find(".1 "), std::string::npos);
    EXPECT_EQ(rtf.find("1.1 "), std::string::npos);
    EXPECT_NE(rtf.find("SUMMARY"), std::string::npos);
    EXPECT_NE(rtf.find("OutlineNumbers"), std::string::npos);
    // RTF counts list levels from 0, so \ilvl2 is the third level of list 1.
    EXPECT_NE(rtf.find("\\ls1\\ilvl2"), std::string::npos);
}

TEST(WordExport, FrenchSectionEndsInFrench)
{
    SectionExportOptions options;
    // The closing line depends on this switch alone; the language, 1 for French and 0 for English,
    // only chooses its wording.
    options.sendEndOfSection = 1;
    const std::string section = readTestFile(dataPath("section-f0.mas"));
    EXPECT_NE(joinLines(exportWith(section, 0, options, 1)).find("FIN DE SECTION"), std::string::npos);
    EXPECT_NE(joinLines(exportWith(section, 0, options, 0)).find("END OF SECTION"), std::string::npos);
    options.sendEndOfSection = 0;
    EXPECT_EQ(joinLines(exportWith(section, 0, options, 0)).find("END OF SECTION"), std::string::npos);
}

TEST(WordExport, OwnFontOnlyWhenTheOptionsAskForIt)
{
    const std::string section = readTestFile(dataPath("section-f0.mas"));
    for (int source : {0, 2}) {
        SectionExportOptions options;
        options.fontSource = source;
        WordExport exporter(options, 0, 0);
        // The font is offered in both rounds, before the run, but only font source 2 may use it.
        exporter.useSectionFont("Liberation Serif", 11);
        const std::string rtf = joinLines(exporter.run(section));
        // Comparing the search result with source == 2 tests both directions: the font entry and
        // \fs22, which is 11 points in half-points, must be there for source 2 and absent for
        // source 0.
        EXPECT_EQ(rtf.find("{\\f12\\fmodern\\fcharset0\\fprq1 Liberation Serif;}") != std::string::npos, source == 2);
        EXPECT_EQ(rtf.find("\\fs22") != std::string::npos, source == 2);
    }
}

TEST(WordExport, SectionFileExportNeedsAFormatLine)
{
    // The caller passes no format kind or language here, so a text without a format line must be
    // refused with an error rather than exported with guessed values.
    const auto none = exportSectionToRtf("", SectionExportOptions{});
    EXPECT_FALSE(none.ok);
    EXPECT_NE(none.error.find("format line"), std::string::npos);

    const std::string text = readTestFile(dataPath("section-f1.mas"));
    const SectionTextFormat format = readSectionFormat(text);
    ASSERT_TRUE(format.ok) << format.error;
    EXPECT_EQ(format.formatKind, 1);
    EXPECT_EQ(format.language, 0);
    SectionExportOptions options;
    // Only the page layout is set by hand; the format kind of 1 comes from the text.
    options.cscPageLayout = 1;
    const auto f1 = exportSectionToRtf(text, options);
    ASSERT_TRUE(f1.ok) << f1.error;
    // Read with the narrow indents: the article title stands on its own line.
    EXPECT_NE(joinLines(f1.lines).find("1.1  SUMMARY"), std::string::npos);
}

// The file text written as each part is done is what the kept lines make,
// appended after whatever the buffer already holds; a failed export leaves
// the buffer as it was.
TEST(WordExport, FileTextWrittenAsItGoesMatchesTheKeptLines)
{
    // Holds its own copy of the options, so applying one set leaves the other cases alone.
    struct Case {
        std::string name;
        std::string text;
        SectionExportOptions options;
    };
    std::vector<Case> cases;
    for (const OptionSet& set : optionSets()) {
        Case c{set.name, readTestFile(dataPath(set.fixture)), {}};
        set.apply(c.options);
        cases.push_back(c);
    }
    // These sections are exported with default options, next to the option sets' fixtures above.
    for (const char* name : {"en_format0", "en_format1", "fr_format0", "fr_format1", "tables", "left_column"})
        cases.push_back({name, readTestFile(std::string(TAMRIN_TEST_DATA) + "/sections/" + name + ".mas"), {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto kept = exportSectionToRtf(c.text, c.options);
        ASSERT_TRUE(kept.ok) << kept.error;
        // Text already in the buffer shows that the export appends: the result must be this text
        // followed by the new file text.
        const std::string earlier = "{\\rtf1 earlier}\r\n";
        std::string out = earlier;
        const auto streamed = appendSectionRtfFileText(c.text, c.options, out);
        ASSERT_TRUE(streamed.ok) << streamed.error;
        // The lines go to the buffer and are not returned as well.
        EXPECT_TRUE(streamed.lines.empty());
        EXPECT_EQ(out, earlier + rtfFileText(kept.lines));
    }
    std::string out = "kept";
    const auto none = appendSectionRtfFileText("", SectionExportOptions{}, out);
    EXPECT_FALSE(none.ok);
    EXPECT_NE(none.error.find("format line"), std::string::npos);
    EXPECT_EQ(out, "kept");
}

} // namespace
} // namespace tamrin

namespace tamrin {
namespace {

TEST(WordExport, TextWithoutHeaderLinesStillClosesEveryGroup)
{
    // Tries an empty text and a section cut off after 48 bytes. WordExport::run takes either one
    // directly, without the format line check that exportSectionToRtf makes.
    for (const std::string& text : {std::string(), rtftest::readTestFile(rtftest::dataPath("section-f0.mas")).substr(0, 48)}) {
        SectionExportOptions options;
        WordExport exporter(options, 0, 0);
        const std::string rtf = rtftest::joinLines(exporter.run(text));
        EXPECT_TRUE(rtftest::bracesBalanced(rtf)) << rtf;
        EXPECT_NE(rtf.find("{\\header"), std::string::npos);
    }
}

} // namespace
} // namespace tamrin

namespace tamrin {
namespace {

// A three-line article title beside a paragraph: the title's second and third
// lines stand alone in the left column, so the paragraph takes line breaks.
// Each break and each title line is written once, and every group closes.
TEST(WordExport, LineBreaksOfTitleAndParagraphAreWrittenOnce)
{
    // rec wraps a text as one section line, with a zero byte in front and a line end behind. pad
    // fills the left column with spaces to a fixed width.
    auto rec = [](std::string text) { return std::string(1, '\0') + text + "\r\n"; };
    auto pad = [](std::string s, std::size_t n) { s.resize(n, ' '); return s; };
    // The left column is 21 wide: "1.2     SUBMITTALS" has 18 characters and gets 3 spaces, so
    // ".1" starts at column 21. The continuation has 5 more spaces, which puts it under the
    // paragraph's text at column 26.
    const std::string section = rec("\x03 format") + rec("Header") + rec("")
                                + rec(pad("1.2     SUBMITTALS", 21) + ".1   Submit product data,")
                                + rec(pad("        AND SAMPLES", 21) + "     with the continuation.")
                                + rec("        (CONTINUED)") + rec("        MORE") + rec("");
    SectionExportOptions options;
    WordExport exporter(options, 0, 0);
    const auto lines = exporter.run(section);
    const std::string rtf = rtftest::joinLines(lines);
    EXPECT_TRUE(rtftest::bracesBalanced(rtf)) << rtf;
    auto count = [&](const std::string& needle) {
        int n = 0;
        // Moves on by one character after each match, so overlapping matches would be counted too.
        for (auto p = rtf.find(needle); p != std::string::npos; p = rtf.find(needle, p + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("\\f11\\fs24\\line"), 4); // one after each title line
    // A title line written again after a line break would show up here as a second match.
    EXPECT_EQ(count("MORE"), 1);
    // Two breaks inside the paragraph, each reopening its paragraph once.
    EXPECT_EQ(count("\\par\n{\\pard\\plain\\s21"), 2);
}

} // namespace
} // namespace tamrin

namespace tamrin {
namespace {

TEST(WordExport, AttributeSwitchesFollowTheElementsEmphasis)
{
    // One switch from an attribute to another, the emphasis options in force, and the exact
    // control words it must write.
    struct Case {
        int element;
        unsigned char from, to;
        int bold, underlined; // of the element kind the case is about
        const char* rtf;
    };
    // For ordinary text, code 2, the words follow the attributes themselves. For parts and titles,
    // switching to underline turns on whatever the options ask for: bold 1 and underlined 0 give
    // only \b. Leaving underline in a spec note turns the same choices off again, and equal
    // attributes write nothing.
    const Case cases[] = {
        {element::Part, AttrPlain, AttrUnderline, 1, 1, "\\b\\ul "},
        {element::Part, AttrPlain, AttrUnderline, 0, 0, ""},
        {element::RixTitle, AttrPlain, AttrUnderline, 1, 0, "\\b "},
        {element::CscTitle, AttrPlain, AttrUnderline, 0, 1, "\\ul "},
        {2, AttrPlain, AttrUnderline, 0, 0, "\\ul "},
        {2, AttrBold, AttrPlain, 0, 0, "\\b0 "},
        {2, AttrPlain, AttrBoldUnderline, 0, 0, "\\ul \\b "},
        {2, AttrBoldUnderline, AttrPlain, 0, 0, "\\ul0 \\b0 "},
        {element::SpecNote, AttrUnderline, AttrPlain, 1, 1, "\\ul0\\b0 "},
        {element::SpecNote, AttrUnderline, AttrPlain, 1, 0, "\\b0 "},
        {element::SpecNote, AttrUnderline, AttrPlain, 0, 1, "\\ul0 "},
        {element::SpecNote, AttrUnderline, AttrPlain, 0, 0, ""},
        {2, AttrUnderline, AttrUnderline, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SectionExportOptions options;
        // All three kinds get the same values, so each row needs only one pair whichever element
        // it is about.
        options.partNameBold = options.articleBold = options.specNoteBold = c.bold;
        options.partNameUnderlined = options.articleUnderlined = options.specNoteUnderlined = c.underlined;
        WordExport exporter(options, 0, 0);
        exporter.currentElement = c.element;
        std::string out;
        // The new attribute is returned even when no control word is written, so the caller can
        // always take it as the current one.
        EXPECT_EQ(exporter.changeAttributes(out, c.from, c.to, 1), c.to);
        EXPECT_EQ(out, c.rtf) << "element " << c.element << " from " << int(c.from) << " to " << int(c.to);
        EXPECT_TRUE(exporter.output == nullptr || exporter.output->empty()); // nothing flushed ahead
    }
}

} // namespace
} // namespace tamrin
