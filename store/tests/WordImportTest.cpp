// Word-processor documents imported into a section's meta list: the header
// with its marker line, PART headings, article titles, numbered paragraphs,
// spec notes, plain text and blank lines.
#include "store/import/WordImportMeta.h"

#include "platform/StoreError.h"
#include "platform/testing/CapturingServices.h"
#include "platform/testing/TempFolder.h"
#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/export/QuillonExport.h"
#include "store/import/DocImprt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace tamrin {
namespace {

namespace fs = std::filesystem;

// One record as the tables below write it: code, number, text, attribute text.
struct Rec {
    // The number stays apart from the text, so ".1 Para." is expected as number ".1" and text
    // "Para.". Paragraphs carry their level as a positive code (1, 2); blank lines carry -2.
    int code;
    std::string number, text, attributes;
    bool operator==(const Rec&) const = default;
};

// GoogleTest finds this operator through Rec's namespace and uses it when a comparison fails. The
// leading line break puts the records of a printed vector on lines of their own.
std::ostream& operator<<(std::ostream& out, const Rec& r)
{
    return out << "\n{" << r.code << ", \"" << r.number << "\", \"" << r.text << "\", \"" << r.attributes << "\"}";
}

// Runs one import at a time and keeps its outcome in the members below. An import overwrites the
// result, number, language and list of the one before, so a test has to check them before it
// imports again.
class WordImport : public ::testing::Test {
public:
    std::string write(const std::string& name, const std::string& bytes) { return folder.write(name, bytes); }
    // Imports a file and gives its records, the header and footer left out
    // unless asked for.
    std::vector<Rec> import(const std::string& path, int formatKind, bool withEnds = false, bool french = false,
                            DocumentConverter converter = DocumentConverter(""))
    {
        // The reader and the importer live only as long as this call. Whatever a test wants to
        // look at later has to be copied or moved into the fixture first.
        DocImprt doc{std::move(converter)};
        WordImportMeta meta(formatKind, french, 1, path, doc);
        result = meta.importDocument();
        number = meta.sectionNumber();
        frenchAfter = meta.french();
        std::vector<Rec> out;
        // Ownership of the list passes to the fixture, where it stays alive for tests that export
        // it. It is read straight away, whatever the result was, so a failed import must still
        // hand over a list, even an empty one.
        list = meta.takeMetaList();
        for (const auto& r : list->records) {
            // With the ends left out, index 0 is the first body record, which is what the
            // positions in the body tests count from.
            if (!withEnds && (r->elementCode == element::Header || r->elementCode == element::Footer))
                continue;
            out.push_back({r->elementCode, r->number, r->text, r->attributeText});
        }
        return out;
    }
    // Stands in for the services during a test; the messages the import shows are read back from
    // its notifier.
    fakes::ScopedCapture capture;
    testing::TempFolder folder{"tamrin-wordimport"};
    // Initialised from folder, so it has to be declared after it.
    std::string dir = folder.path();
    int result = 1;
    std::string number;
    bool frenchAfter = false;
    std::unique_ptr<MyMetaList> list;
};

// As wide as the longest line the wrapping tests allow, 72 columns.
const std::string kRule(72, '_');
const std::string kIndent(21, ' '); // the first level's column in the standard format

// Puts the given RTF into the page header group. The text is inserted raw, so callers write their
// own \par, \tab and tab stop controls.
std::string rtfWithHeader(const std::string& header) { return "{\\rtf1\\ansi{\\header \\pard " + header + "\\par}\\pard x\\par}"; }

TEST_F(WordImport, TheHeaderIsWrittenUnderAMarkerLine)
{
    // These columns are padded with blanks alone, so the expected header repeats the line
    // unchanged below the marker line.
    const std::string columns = "Project Name              Painting                      Section 01 11 00";
    const struct {
        std::string header;
        // The language the import is started with; a French marker line in the document can turn
        // it, as the third case shows.
        bool french;
        // The marker line takes the digits without blanks while the section number keeps them:
        // "Section 01 11 00" gives "011100" and "01 11 00". Where the document brings its own
        // marker 09910, the number still comes from the columns.
        std::string text, number;
        bool frenchAfter;
    } cases[] = {
        // the number found in the header makes the marker line
        {columns, false, "A-RIX011100++<br>" + columns, "01 11 00", false},
        {columns, true, "A-Lum011100++<br>" + columns, "01 11 00", true},
        // a marker line of the document's own is kept, and its language counts
        {"A-Lum09910++\\par " + columns, false, "A-Lum09910++<br>" + columns, "01 11 00", true},
        // the page label gets its number
        {"Section 09910\\par Painting Page", false, "A-RIX++<br>Section 09910<br>Painting Page  1", "", false},
        // column marks of the word processor become blanks
        {"Project\\tab Section 09910\\par Painting\\tab Page", false,
         "A-RIX++<br>Project  Section 09910<br>Painting  Page  1", "", false},
        // four lines of different lengths: a layout of their own, the number from the tabbed columns
        {"National Building\\tab Painting\\tab Section 09910\\par Specification Guide\\tab\\tab Page\\par "
         "Master\\tab\\tab 2026-12-17\\par Draft",
         false,
         "A-RIX09910++<br>National Building  Painting  Section 09910<br>Specification Guide    Page  1<br>"
         "Master    2026-12-17<br>Draft",
         "09910", false},
        // the document's tab stops place the columns: a left stop at column 26, a right one ending at 70
        {"\\tx3744\\tqr\\tx10080 Project\\tab Painting\\tab Section 09910\\par Painting and Coatings of Steel\\tab Page",
         false,
         "A-RIX09910++<br>Project" + std::string(19, ' ') + "Painting" + std::string(23, ' ') + "Section 09910<br>"
         "Painting and Coatings of Steel" + std::string(36, ' ') + "Page  1",
         "09910", false},
    };
    // For the tab stop case, RTF measures in twips, 1440 to the inch, and ten characters to the
    // inch make 144 a column: 3744 / 144 = 26 and 10080 / 144 = 70. "Project" needs 19 blanks to
    // reach 26. The 30 letters of "Painting and Coatings of Steel" are already past that stop, so
    // the single tab goes on to the right one and "Page" ends at 70 after 36 blanks; the page
    // number follows beyond it.
    for (const auto& c : cases) {
        const auto recs = import(write("s.rtf", rtfWithHeader(c.header)), 0, true, c.french);
        EXPECT_EQ(result, err::Ok);
        ASSERT_EQ(recs.size(), 2u) << c.header;
        EXPECT_EQ(recs[0].code, element::Header);
        EXPECT_EQ(recs[0].text, c.text);
        EXPECT_EQ(number, c.number) << c.header;
        EXPECT_EQ(frenchAfter, c.frenchAfter) << c.header;
        EXPECT_EQ(recs[1].code, element::Footer);
    }
    // The rules above and below the header are the first and last lines' attributes.
    const auto recs = import(write("s.rtf", rtfWithHeader("Section 09910\\par Painting Page")), 0, true);
    // The attribute text has one entry for each header line, marker line included: three lines
    // here, so the middle entry is empty between the two rules.
    EXPECT_EQ(recs[0].attributes, kRule + "<br><br>" + kRule);
}

TEST_F(WordImport, ADocumentWithoutAHeaderGetsThePlaceholder)
{
    // The file name contains 09910 but the expected number is 12345, the one in the placeholder's
    // marker line: the name must not supply a number.
    const auto recs = import(write("s09910.txt", "PART 1 - GENERAL\r\n"), 0, true);
    ASSERT_FALSE(recs.empty());
    // The marker line has 12 characters and the break 4, which makes the 16 compared here.
    EXPECT_EQ(recs[0].text.substr(0, 16), "A-RIX12345++<br>");
    EXPECT_NE(recs[0].text.find("Page  1"), std::string::npos);
    EXPECT_EQ(recs[0].attributes, kRule + "<br><br><br>" + kRule);
    EXPECT_EQ(number, "12345");
}

// PART heading, title, paragraphs, notes and plain text as the standard
// format and the second format record them.
TEST_F(WordImport, BodyParagraphsBecomeRecords)
{
    // The order matters: the skipped article number tests what counts as a title, and the
    // unnumbered line after the note tests that it does not become part of the note.
    const std::string text = "PART 1 - GENERAL\r\n"
                             "1.1 SUMMARY\r\n"
                             ".1 Section includes painting.\r\n"
                             "1.3 SUBMITTALS\r\n" // 1.2 skipped
                             "SPEC NOTE Use this article for exterior work.\r\n"
                             "Paint to be approved by the Consultant.\r\n"
                             ".2 Submit samples.\r\n";
    const std::string path = write("s09910.txt", text);
    // The blank records belong to the expectation: two before the PART heading, three before a
    // title, none between a title and its first paragraph, one before the other units. The
    // underscores follow the words they stand under, 16 for "PART 1 - GENERAL" and 9 for "SPEC
    // NOTE".
    const std::vector<Rec> standard = {
        {-2, "", "", ""},
        {-2, "", "", ""},
        {element::Part, "1", "PART 1 - GENERAL", std::string(16, '_')},
        {-2, "", "", ""},
        {-2, "", "", ""},
        {-2, "", "", ""},
        {element::RixTitle, "1.1", "SUMMARY", std::string(15, '_')},
        {1, ".1", "Section includes painting.", ""}, // straight after its title
        {-2, "", "", ""},
        {element::Table, "", kIndent + "1.3 SUBMITTALS", ""}, // not the next article: plain text
        {-2, "", "", ""},
        {element::SpecNote, "", "SPEC NOTE Use this article for exterior work.", "_________"},
        {-2, "", "", ""},
        {element::Table, "", kIndent + "Paint to be approved by the Consultant.", ""}, // kept after the note
        {-2, "", "", ""},
        {1, ".2", "Submit samples.", ""},
    };
    EXPECT_EQ(import(path, 0), standard);

    // The second format takes 1.3 for a title, titles whole.
    const auto second = import(path, 1);
    // One more than in the standard format: 1.3 as a title gets three blank lines instead of one,
    // and the note straight after that title gets none.
    ASSERT_EQ(second.size(), 17u);
    // Seven underscores cover "SUMMARY" alone; the standard format has 15 for the same title.
    EXPECT_EQ(second[6], (Rec{element::CscTitle, "1.1", "SUMMARY", std::string(7, '_')}));
    EXPECT_EQ(second[7].code, 1);
    for (int i = 8; i <= 10; ++i)
        EXPECT_EQ(second[static_cast<std::size_t>(i)].code, element::BlankFull);
    EXPECT_EQ(second[11], (Rec{element::CscTitle, "1.3", "SUBMITTALS", std::string(10, '_')}));
    EXPECT_EQ(second[12].code, element::SpecNote);
    // Plain text is indented by 4 blanks here, against 21 in the standard format.
    EXPECT_EQ(second[14], (Rec{element::Table, "", "    Paint to be approved by the Consultant.", ""}));

    // The narrow format keeps a title's words beside its number.
    const auto narrow = import(path, 2);
    // Stops the test before the index below could run past the end; the size check further down
    // does the same for index 9.
    ASSERT_GT(narrow.size(), 6u);
    EXPECT_EQ(narrow[6], (Rec{element::RixTitle, "1.1", "SUMMARY", "_______"}));
    ASSERT_EQ(narrow.size(), standard.size());
    EXPECT_EQ(narrow[9], (Rec{element::Table, "", "    1.3 SUBMITTALS", ""}));
}

// Splits a record's text at its breaks. Text without a break gives one line, empty text one empty
// line, and a break at the very end adds an empty last line.
std::vector<std::string> displayLines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0;;) {
        const std::size_t br = text.find("<br>", at);
        // When no break is left, br is npos and the huge count is cut by substr to the rest of the
        // text. For "a<br>b" the first round takes "a" and moves to 5, the second takes "b".
        lines.push_back(text.substr(at, br - at));
        if (br == std::string::npos)
            return lines;
        at = br + 4;
    }
}

// Titles, paragraphs and notes are wrapped to the widths of the format.
TEST_F(WordImport, LongUnitsAreWrappedToTheirColumns)
{
    // Long enough to wrap a paragraph or a note once in the widest format tested; the plain text
    // repeats it five times.
    const std::string words = " many more words so that the line wraps at least once or twice over the width of the page.";
    const std::string path = write("s09910.txt", "PART 1 - GENERAL\r\n1.1 SUMMARY OF THE WORK OF THIS SECTION\r\n.1 Section" +
                                                     words + "\r\nPlain text of" + words + words + words + words +
                                                     "\r\nSPEC NOTE Use this" + words + "\r\n");
    const struct {
        int formatKind, code;
        // Longest allowed first line, number included, and longest later line. The 51 is what 72
        // columns leave right of the 21-blank indent, the 68 what they leave right of 4 blanks;
        // later paragraph lines are 5 narrower still.
        std::size_t first, next;
    } widths[] = {
        {0, element::RixTitle, 19, 19}, {0, 1, 51, 46}, {0, element::SpecNote, 51, 51}, {0, element::Table, 72, 72},
        {1, 1, 68, 63}, {1, element::SpecNote, 72, 72}, {1, element::Table, 72, 72},
    };
    for (const auto& w : widths) {
        // Without this flag a format that produced no record of the wanted code would pass with
        // nothing checked.
        bool seen = false;
        for (const Rec& r : import(path, w.formatKind)) {
            if (r.code != w.code)
                continue;
            seen = true;
            // The number is kept outside the text but shares its first line, so it has to be added
            // back before measuring.
            const auto lines = displayLines(r.number.empty() ? r.text : r.number + " " + r.text);
            // A unit on a single line would never test the limit for the later lines.
            EXPECT_GT(lines.size(), 1u) << w.code;
            for (std::size_t i = 0; i < lines.size(); ++i)
                EXPECT_LE(lines[i].size(), i == 0 ? w.first : w.next) << w.formatKind << " " << w.code << " " << lines[i];
        }
        EXPECT_TRUE(seen) << w.formatKind << " " << w.code;
    }
}

TEST_F(WordImport, ANoteWithItsColonStaysANote)
{
    const auto recs = import(write("s09910.txt", "PART 1 - GENERAL\r\n1.1 SUMMARY\r\nSPEC NOTE: Use this article."
                                                 "\r\nMore note text.\r\n.1 Para.\r\n"),
                             0);
    // Two blanks, the PART heading, three blanks and the title fill 0 to 6; the note follows its
    // title directly at 7, and one blank precedes each of the last two units.
    ASSERT_EQ(recs.size(), 12u);
    EXPECT_EQ(recs[7], (Rec{element::SpecNote, "", "SPEC NOTE: Use this article.", "_________"}));
    EXPECT_EQ(recs[9], (Rec{element::Table, "", kIndent + "More note text.", ""}));
    EXPECT_EQ(recs[11], (Rec{1, ".1", "Para.", ""}));
}

TEST_F(WordImport, TheUncertainLevelWarningBecomesASpecNote)
{
    // The second ".1" restarts the numbering where ".3" would continue it. The import takes it for
    // a deeper level, which is why "d" is expected with code 2.
    const std::string text = "PART 1 - GENERAL\r\n1.1 A\r\n.1 a\r\n.2 b\r\n.1 c\r\n.2 d\r\n";
    for (const bool french : {false, true}) {
        const auto recs = import(write("s09910.txt", text), 0, false, french);
        ASSERT_FALSE(recs.empty());
        const std::string expected = french ? "REDACTEUR: Le niveau de ce paragraphe est incertain"
                                            : "SPEC NOTE: Paragraph level is uncertain";
        // The warning is the last record, right after the paragraph, and has the code RightTable
        // rather than SpecNote. Its nine underscores fit "SPEC NOTE" and "REDACTEUR" alike.
        EXPECT_EQ(recs.back(), (Rec{element::RightTable, "", expected, "_________"}));
        EXPECT_EQ(recs[recs.size() - 2], (Rec{2, ".2", "d", ""}));
    }
}

TEST_F(WordImport, ANumberGetsThreeBlanksBeforeItsText)
{
    const struct {
        // What counts is the column: the text starts at the sixth, so ".1" gets three blanks and
        // ".12" two. Wider gaps stay, and text without a blank after the number is left alone.
        std::string in, out;
    } cases[] = {
        {".1 Section includes painting.", ".1   Section includes painting."},
        {".12 Text", ".12  Text"},
        {".1  Two", ".1   Two"},
        {".1     Far", ".1     Far"}, // already right of column 6
        {".1Text", ".1Text"},
        {"SPEC NOTE: text", "SPEC NOTE: text"},
    };
    DocImprt doc{DocumentConverter("")};
    WordImportMeta meta(0, false, 1, "", doc);
    for (const auto& c : cases) {
        // The line is set by hand and one step of the import is called directly, so no document is
        // read.
        meta.line = RixLine(0, c.in, 0);
        bool previousNote = false;
        meta.emitParagraph(1, true, previousNote);
        EXPECT_EQ(meta.line.text, c.out);
        // The level passed to the call has to end up as the line's kind.
        EXPECT_EQ(meta.line.kind, 1);
    }
}

TEST_F(WordImport, AnUnreadableDocumentAddsNothing)
{
    ::mkfifo((dir + "/pipe.doc").c_str(), 0600);
    fs::create_directory(dir + "/folder.rtf");
    const std::string word = write("w.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0'));
    // Opening a pipe for reading waits until something opens it for writing, and nothing here
    // does: an import that opened it like a plain file would hang the test.
    for (const std::string& path : {dir + "/missing.rtf", dir + "/folder.rtf", dir + "/pipe.doc", word}) {
        // Cleared for each path, so that a message found below belongs to this import.
        capture.notifier.shown.clear();
        // Header and footer are asked for, so an empty list shows that not even the placeholder
        // header was added.
        EXPECT_TRUE(import(path, 0, true).empty()) << path;
        EXPECT_LT(result, 0) << path;
        ASSERT_FALSE(capture.notifier.shown.empty());
        EXPECT_EQ(capture.notifier.shown.back().text, "RIX file '" + path + "' cannot be converted.\r\n");
    }
}

TEST_F(WordImport, ALongParagraphIsCutWithRoomForItsTerminator)
{
    // The longest paragraph that fits, the shortest that is cut, and one far beyond the limit.
    for (const std::size_t size : {std::size_t(4095), std::size_t(4096), std::size_t(9000)}) {
        capture.notifier.shown.clear();
        const auto recs = import(write("s.txt", std::string(size, 'x') + "\r\n"), 0);
        ASSERT_EQ(recs.size(), 2u);
        EXPECT_EQ(recs[0].code, element::BlankFull);
        std::string kept;
        // The paragraph has no blank to break at, so it is split inside the word; joining the
        // pieces shows that wrapping itself loses nothing.
        for (const std::string& line : displayLines(recs[1].text)) {
            EXPECT_LE(line.size(), 72u);
            kept += line;
        }
        EXPECT_EQ(kept, std::string(std::min<std::size_t>(size, 4095), 'x'));
        if (size <= 4095) {
            EXPECT_TRUE(capture.notifier.shown.empty());
        } else {
            // A single message, naming the full length of the paragraph and the 4095 bytes that
            // were kept.
            ASSERT_EQ(capture.notifier.shown.size(), 1u);
            EXPECT_EQ(capture.notifier.shown[0].text, "DocImprt::InitInstance: Buffer too short: wanted " +
                                                          std::to_string(size) + " bytes, have 4095 bytes");
        }
    }
}

TEST_F(WordImport, AWordDocumentImportsLikeItsRtf)
{
    // The conversions below need a real word processor, so the test is skipped on a machine
    // without one.
    const std::string office = DocumentConverter::findOffice();
    if (office.empty())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/deps.sh installs libreoffice-writer-nogui)";
    const std::string rtf = write(
        "s09910.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}"
                      "{\\header \\pard Project Name\\tab Painting\\tab Section 09910\\par Project\\tab\\tab Page\\par}"
                      "\\pard PART 1 - GENERAL\\par 1.1 SUMMARY\\par .1 Section includes paint.\\par"
                      " SPEC NOTE Use for exterior work.\\par Paint to be approved.\\par}");
    const auto fromRtf = import(rtf, 0, true, false, DocumentConverter());
    ASSERT_EQ(result, err::Ok);
    EXPECT_EQ(number, "09910");
    std::vector<int> codes;
    for (const auto& r : fromRtf)
        codes.push_back(r.code);
    // Header first and footer last; between them the PART heading (-5), the title (-6), a level 1
    // paragraph, the note (-1) and the plain text (-8), with the blank lines (-2) among them.
    EXPECT_EQ(codes, (std::vector<int>{-12, -2, -2, -5, -2, -2, -2, -6, 1, -2, -1, -2, -8, -10}));

    // Written out in the line format, the import reads as the checked-in section.
    QuillonExport writer(*list, 0);
    // The writer works on the fixture's list, which is still the one from the RTF. It has to run
    // before the next import replaces that list.
    writer.run();
    std::string written;
    for (std::string_view record : writer.output->lines)
        (written += record) += "\r\n";
    const std::string golden = std::string(TAMRIN_TEST_DATA) + "/word_import.rix";
    // With the variable set, the expected file is rewritten and the comparison below then reads
    // what was just written. The temporary stream closes at the end of the statement, so the file
    // is complete by then.
    if (std::getenv("TAMRIN_WRITE_GOLDEN"))
        std::ofstream(golden, std::ios::binary) << written;
    // Binary, so the \r\n line ends are compared as they stand.
    std::ifstream in(golden, std::ios::binary);
    EXPECT_EQ(written, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));

    const ConversionResult doc = DocumentConverter().convert(rtf, "doc", std::size_t(1) << 20);
    ASSERT_TRUE(doc.ok) << doc.error;
    const auto fromDoc = import(write("s09910.doc", doc.output), 0, true, false, DocumentConverter());
    ASSERT_EQ(result, err::Ok);
    // Whole lists are compared, header, footer and blank lines included.
    EXPECT_EQ(fromDoc, fromRtf);

    // A .docx or .odt the word processor made keeps the page header and its
    // tab stops: its header columns land where the RTF's do.
    const std::string tabbed = write(
        "s09920.rtf", rtfWithHeader("\\tx3744\\tqr\\tx10080 Project\\tab Painting\\tab Section 09920\\par "
                                    "Painting and Coatings of Steel\\tab Page"));
    const auto tabbedRtf = import(tabbed, 0, true, false, DocumentConverter());
    ASSERT_EQ(result, err::Ok);
    ASSERT_FALSE(tabbedRtf.empty());
    // Pins the column itself: 7 letters and 19 blanks put "Painting" at 26. Comparing the formats
    // with each other alone would pass if all had lost the tab stops.
    EXPECT_NE(tabbedRtf[0].text.find("Project" + std::string(19, ' ') + "Painting"), std::string::npos)
        << tabbedRtf[0].text;
    for (const char* kind : {"docx", "odt"}) {
        const ConversionResult made = DocumentConverter().convert(tabbed, kind, std::size_t(1) << 20);
        ASSERT_TRUE(made.ok) << made.error;
        // The kind doubles as the file's extension, so the name matches the content.
        const auto imported = import(write(std::string("s09920.") + kind, made.output), 0, true, false, DocumentConverter());
        ASSERT_EQ(result, err::Ok) << kind;
        ASSERT_FALSE(imported.empty()) << kind;
        EXPECT_EQ(imported[0].text, tabbedRtf[0].text) << kind;
        EXPECT_EQ(number, "09920") << kind;
    }
}

} // namespace
} // namespace tamrin
