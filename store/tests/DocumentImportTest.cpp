// Reading word-processor documents for the import: their types, the
// converter (LibreOffice) with its time limit, and the header lines and body
// paragraphs handed out.
#include "store/import/DocImprt.h"
#include "store/import/DocumentTypes.h"

#include "platform/testing/CapturingServices.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace tamrin {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder and a capture of the messages shown to the user. The
// destructor looks for converters again because one test switches them off with
// scanForConverters(false), and that setting is held outside the fixture, so it would carry over
// into whichever test runs next.
class DocumentImport : public ::testing::Test {
public:
    ~DocumentImport() override { scanForConverters(true); }
    std::string write(const std::string& name, const std::string& bytes) { return folder.write(name, bytes); }
    fakes::ScopedCapture capture;
    testing::TempFolder folder{"tamrin-import"};
    // Built from folder, so it has to stay declared after it: members are initialised in the order
    // of their declaration.
    std::string dir = folder.path();
};

// The eight bytes that start the compound Word cases below. They alone do not settle the type:
// what follows them decides between kDocWord and kDocWord6Alt.
const std::string kCompound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// Shows that content wins over the name: RTF bytes in x.txt give kDocRtf, and a program named
// x.doc gives kDocProgram. The extension decides for an empty file, in upper or lower case, and a
// compound file with nothing else to go by reads as kDocWord.
TEST_F(DocumentImport, TypesComeFromTheFirstBytes)
{
    std::string summary;
    // Puts a zero byte after each character, as the name stands in two-byte characters, so 19
    // characters become 38 bytes. Found after the compound signature, it turns kDocWord into
    // kDocWord6Alt.
    for (char c : std::string_view("\x05SummaryInformation")) {
        summary += c;
        summary += '\0';
    }
    ::mkfifo((dir + "/pipe.doc").c_str(), 0600);
    fs::create_directory(dir + "/folder.doc");
    // With the 26 filler bytes added in the table the first entry name starts at offset 30, which
    // is where a zip local file header has it.
    const std::string zip("PK\x03\x04", 4);
    // Where a length is passed with a literal, it keeps zero bytes that a plain conversion to
    // std::string would cut off. A zero inside a .txt makes it kDocUnknown, while a closing 0x1A
    // still counts as text.
    const struct {
        std::string name, bytes;
        int type;
    } cases[] = {
        {"x.doc", "", kDocWord},
        {"x.RTF", "", kDocRtf},
        {"x.txt", "", kDocText},
        {"x.txt", "{\\rtf1\\ansi}", kDocRtf},
        {"x.doc", "MZ\x90", kDocProgram},
        {"x.doc", std::string("\xDB\xA5\x2D\x00", 4) + "rest", kDocWinWord2},
        {"x.wri", "\x31\xBE\x00\x00", kDocWrite},
        {"x.doc", kCompound + std::string(600, '\0') + summary, kDocWord6Alt},
        {"x.doc", kCompound + std::string(600, '\0'), kDocWord},
        {"x.txt", "PART 1 - GENERAL\r\n", kDocText},
        {"x.txt", "DOS text ends so\r\n\x1A", kDocText},
        {"x.txt", std::string("a\0b", 3), kDocUnknown},
        {"x.txt", std::string("\x89PNG\r\n\x1A\n\0\0", 10), kDocUnknown},
        {"x.docx", zip + std::string(26, '\1') + "[Content_Types].xml" + zip + "word/document.xml", kDocOpenXml},
        {"x.odt", zip + std::string(26, '\1') + "mimetypeapplication/vnd.oasis.opendocument.text" + zip, kDocOpenDocument},
        {"x.ods", zip + std::string(26, '\1') + "mimetypeapplication/vnd.oasis.opendocument.spreadsheet", kDocUnknown},
        {"x.zip", zip + std::string(26, '\1') + "notes.txt", kDocUnknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(docTypeFromFile(write(c.name, c.bytes)), c.type) << c.name << " " << c.bytes.size();
    std::string why;
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so a plain open
    // would hang the test instead of giving -1.
    EXPECT_EQ(docTypeFromFile(dir + "/pipe.doc", &why), -1);
    EXPECT_NE(why.find("pipe.doc"), std::string::npos);
    EXPECT_EQ(docTypeFromFile(dir + "/folder.doc"), -1);
    EXPECT_EQ(docTypeFromFile(dir + "/missing.doc"), -1);
}

TEST_F(DocumentImport, WithoutTheConverterWordDocumentsAreRefusedByName)
{
    scanForConverters(false);
    // These types depend on the converter, so the scan result clears their read flag; RTF, checked
    // next, stays readable without it.
    for (int t : {kDocWord6, kDocWord, kDocWord6Alt, kDocWord97, kDocWrite})
        EXPECT_FALSE(documentTypeInfo(t).read) << t;
    EXPECT_TRUE(documentTypeInfo(kDocRtf).read);
    DocumentConverter none("");
    CDocConvert convert(none);
    // Signature and zeros alone are typed kDocWord, one of the types just switched off. The
    // refusal is a result of 0 and a single message that gives the document type in words.
    EXPECT_EQ(convert.readDocument(write("w.doc", kCompound + std::string(600, '\0'))), 0);
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_NE(capture.notifier.shown[0].text.find("Word 6.0/95 document"), std::string::npos);
}

TEST_F(DocumentImport, TextIsUtf8WhenItReadsAsUtf8ElseWindows1252)
{
    // The two bytes C3 89 become the single byte C9, and a leading byte order mark is dropped. A
    // cut sequence, an overlong form or a surrogate is not valid UTF-8, so those texts come back
    // byte for byte. Curly quotes map to 93 and 94.
    const struct {
        std::string bytes, ansi;
    } cases[] = {
        {"G\xC3\x89N\xC3\x89RAL", "G\xC9N\xC9RAL"},
        {"\xEF\xBB\xBFG\xC3\x89N\xC3\x89RAL", "G\xC9N\xC9RAL"},
        {"G\xC9N\xC9RAL", "G\xC9N\xC9RAL"},
        {"plain", "plain"},
        {"cut \xC3", "cut \xC3"},
        {"overlong \xC0\xAF", "overlong \xC0\xAF"},
        {"surrogate \xED\xA0\x80", "surrogate \xED\xA0\x80"},
        {"\xE2\x80\x9Cquoted\xE2\x80\x9D", "\x93quoted\x94"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plainTextAsAnsi(c.bytes), c.ansi) << c.bytes;
}

TEST_F(DocumentImport, ABufferHoldsAtMost240000Bytes)
{
    DocumentConverter none("");
    CDocConvert convert(none);
    // The file is 7 + 300,000 + 1 = 300,008 bytes. The result is still 1: a document that is too
    // long is cut to kMaxBuffer and not refused.
    EXPECT_EQ(convert.readDocument(write("big.rtf", "{\\rtf1 " + std::string(300000, 'x') + "}")), 1);
    EXPECT_EQ(convert.buffer().size(), CDocConvert::kMaxBuffer);
}

// The name needs exactly five digits starting with 00 or 01, with or without a letter in front:
// s1110 has four, s011100 six. The last case shows that digits in the folder name do not count.
TEST_F(DocumentImport, DivisionSectionsByTheirFileNames)
{
    EXPECT_TRUE(isDivisionZeroOrOneName("/a/s01110.doc"));
    EXPECT_TRUE(isDivisionZeroOrOneName("00500.rtf"));
    EXPECT_FALSE(isDivisionZeroOrOneName("/a/s1110.doc"));
    EXPECT_FALSE(isDivisionZeroOrOneName("/a/s011100.doc"));
    EXPECT_FALSE(isDivisionZeroOrOneName("/a01/x02110.doc"));
}

TEST_F(DocumentImport, APlainTextDocumentHasThePlaceholderHeaderAndItsParagraphs)
{
    DocImprt doc{DocumentConverter("")};
    ASSERT_EQ(doc.DocInit(false, true, write("s09910.txt", "PART 1 - GENERAL\r\n1.1 SUMMARY\r\n.1 Scope.\r\n"), 0), 1);
    std::vector<std::string> header;
    std::string line;
    std::size_t length = 0;
    // DocHdr hands out one line per call and a negative result ends the header; DocBody below is
    // read in the same way.
    while (doc.DocHdr(40, line, length, true) >= 0)
        header.push_back(line);
    ASSERT_EQ(header.size(), 4u);
    EXPECT_EQ(header[0], "A-RIX12345++");
    EXPECT_EQ(header[1].substr(26, 11), "This is the");
    EXPECT_EQ(header[1].size(), 40u) << "cut to the line size";
    std::uint8_t level = 0;
    std::vector<std::pair<int, std::string>> body;
    while (doc.DocBody(4096, line, length, level) >= 0)
        body.emplace_back(level, line);
    // The level is set anew for each paragraph: the part and article lines give 0, and the line
    // led by .1 gives 1.
    EXPECT_EQ(body, (std::vector<std::pair<int, std::string>>{{0, "PART 1 - GENERAL"}, {0, "1.1 SUMMARY"}, {1, ".1 Scope."}}));
    doc.DocClose();
}

TEST_F(DocumentImport, AConverterThatHangsIsStoppedAtItsTimeLimit)
{
    // The script sleeps for 30 seconds, so the call can end with timedOut set only if the limit
    // given below runs out first.
    const std::string fake = write("fake-office", "#!/bin/sh\nsleep 30\n");
    fs::permissions(fake, fs::perms::owner_all);
    DocumentConverter slow(fake, 300);
    const ConversionResult r = slow.convert(write("x.doc", "x"), "rtf", 1000);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.timedOut);
    EXPECT_NE(r.error.find("x.doc"), std::string::npos);
}

// A converter that fails says why in its output; the start of it is the
// error, and its input is never the user's terminal.
TEST_F(DocumentImport, AFailedConversionShowsWhatTheConverterSaid)
{
    // The script's cat copies its own input before the error is printed. An input left open would
    // hold it until the time limit; an empty one ends it at once and adds nothing to the text
    // compared below.
    const std::string fake =
        write("fake-office", "#!/bin/sh\ncat\necho \"Error: source file could not be loaded\" >&2\nexit 1\n");
    fs::permissions(fake, fs::perms::owner_all);
    const ConversionResult r = DocumentConverter(fake, 5000).convert(write("y.doc", "y"), "rtf", 1000);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.error, "'" + folder.path("y.doc") + "' could not be converted: Error: source file could not be loaded\n");
    // Writes 100,000 bytes and fails; the error keeps 400 of them after the fixed opening words.
    const std::string chatty = write("chatty-office", "#!/bin/sh\nyes 0123456789 | head -c 100000\nexit 3\n");
    fs::permissions(chatty, fs::perms::owner_all);
    const ConversionResult cut = DocumentConverter(chatty, 5000).convert(folder.path("y.doc"), "rtf", 1000);
    EXPECT_EQ(cut.error.size(), ("'" + folder.path("y.doc") + "' could not be converted: ").size() + 400) << "only its start";
    EXPECT_FALSE(DocumentConverter(folder.path("no-such-office"), 5000).convert(folder.path("y.doc"), "rtf", 1000).ok);
}

TEST_F(DocumentImport, AWordDocumentReadsLikeTheRtfItWasMadeFrom)
{
    const std::string office = DocumentConverter::findOffice();
    if (office.empty())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/deps.sh installs libreoffice-writer-nogui)";
    const std::string rtf = write("s09910.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}"
                                                "{\\header \\pard Project Name\\tab Section 09910\\par}"
                                                "\\pard PART 1 - GENERAL\\par 1.1 SUMMARY\\par .1 Section includes paint.\\par}");
    DocImprt fromRtf;
    ASSERT_EQ(fromRtf.DocInit(false, true, rtf, 0), 1);
    std::string line;
    std::size_t length = 0;
    std::uint8_t level = 0;
    // The tab in the RTF header comes out as two spaces; the blank after the control word belongs
    // to the RTF syntax and is not text.
    ASSERT_GE(fromRtf.DocHdr(4096, line, length, false), 0);
    EXPECT_EQ(line, "Project Name  Section 09910");
    std::vector<std::string> body;
    while (fromRtf.DocBody(4096, line, length, level) >= 0)
        if (!line.empty())
            body.push_back(line);
    // Gathers the messages shown so far, so that a failed comparison also prints what the import
    // complained about.
    std::string said;
    for (const fakes::ShownMessage& m : capture.notifier.shown)
        said += m.text + "\n";
    EXPECT_EQ(body, (std::vector<std::string>{"PART 1 - GENERAL", "1.1 SUMMARY", ".1 Section includes paint."}))
        << said;

    // The same document as a Word file, made by LibreOffice, reads the same body.
    const DocumentConverter converter;
    const ConversionResult doc = converter.convert(rtf, "doc", std::size_t(1) << 20);
    ASSERT_TRUE(doc.ok) << doc.error;
    DocImprt fromDoc;
    ASSERT_EQ(fromDoc.DocInit(false, true, write("s09910.doc", doc.output), 0), 1);
    // Empty lines are left out on both sides, so the comparison rests on the paragraphs that carry
    // text.
    std::vector<std::string> docBody;
    while (fromDoc.DocBody(4096, line, length, level) >= 0)
        if (!line.empty())
            docBody.push_back(line);
    EXPECT_EQ(docBody, body);
}

} // namespace
} // namespace tamrin
