#include "platform/testing/ReadTestFile.h"
#include "sectiontext/tagreader/TagServr.h"

#include "sectiontext/tagreader/EntityPath.h"
#include "sectiontext/tagreader/TagTokenDump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tamrin {
namespace {

namespace fs = std::filesystem;

using tamrin::testing::readTestFile;

void writeFile(const fs::path& p, std::string_view text)
{
    std::ofstream out(p, std::ios::binary);
    out << text;
}

std::size_t count(std::string_view hay, std::string_view needle)
{
    std::size_t n = 0;
    for (std::size_t at = hay.find(needle); at != std::string_view::npos; at = hay.find(needle, at + 1)) ++n;
    return n;
}

// Hand-written masters and their token lists, reviewed line by line.
TEST(TagServrFixtures, TokenListsEqualGoldenText)
{
    const fs::path dir = fs::path(TAMRIN_TEST_DATA) / "tags";
    for (const char* name : {"nested", "escape", "boundary", "manual", "crlf"}) {
        const fs::path sgm = dir / (std::string(name) + ".sgm");
        const std::string golden = readTestFile(dir / (std::string(name) + ".tokens"));
        ASSERT_FALSE(golden.empty()) << name;
        EXPECT_EQ(dumpTagTokensOfFile(sgm.string(), true), golden) << name;
    }
}

TEST(TagServrFixtures, CrLfAndLfReadTheSame)
{
    const std::string crlf = "<p id=\"a\">One\r\ntwo CSA A23.1\r\n</p>\r\n";
    std::string lf = crlf;
    for (std::size_t at; (at = lf.find('\r')) != std::string::npos;) lf.erase(at, 1);
    EXPECT_EQ(dumpTagTokensOfBuffer(crlf, true), dumpTagTokensOfBuffer(lf, true));
}

// Wherever the pieces of input fall, each designation is marked once and whole.
TEST(TagServrMarking, DesignationAtEveryOffsetIsMarkedOnce)
{
    for (std::size_t k = 0; k < 240; ++k) {
        const std::string doc = "<rix>\n<p>" + std::string(k, 'x') + " see CSA A23.1-04 and ASTM C150/C150M-09 here " +
                                std::string(k % 37, 'y') + "</p>\n</rix>\n";
        const std::string out = dumpTagTokensOfBuffer(doc, false);
        EXPECT_EQ(count(out, "start \"standref\""), 2u) << k;
        EXPECT_EQ(count(out, "text \"CSA A23.1-04\"\nend \"standref\""), 1u) << k;
        EXPECT_EQ(count(out, "text \"ASTM C150/C150M-09\"\nend \"standref\""), 1u) << k;
    }
}

TEST(TagServrMarking, DesignationAtTheVeryEndIsMarkedOnce)
{
    // It used to be read again and again after its closing tag.
    for (const char* doc : {"<p>Ends with CSA A23.1", "<p>Ends with CSA A23.1\n", "CSA A23.1"}) {
        const std::string out = dumpTagTokensOfBuffer(doc, false);
        EXPECT_EQ(count(out, "start \"standref\" idref=\"CSA\""), 1u) << doc;
        EXPECT_EQ(count(out, "end \"standref\""), 1u) << doc;
    }
}

TEST(TagServrMarking, FillerBeforeAReferenceAfterANonBlankDelimiter)
{
    const std::string out = dumpTagTokensOfBuffer("<p>x (CSA A23.1), y</p>", false);
    EXPECT_NE(out.find("text \"x (\\xB6\"\nstart \"standref\" idref=\"CSA\""), std::string::npos) << out;
}

struct TokenCase {
    std::string input;
    std::string tokens;
};

TEST(TagServrTokens, Cases)
{
    const TokenCase cases[] = {
        // '<' before a digit or blank, or before an over-long name, is text
        {"a <1 b < c<p>", "text \"a <1 b < c\"\nstart \"p\"\neof\n"},
        {"x<" + std::string(42, 'n') + ">y<p>", "text \"x<" + std::string(42, 'n') + ">y\"\nstart \"p\"\neof\n"},
        {"<" + std::string(41, 'n') + ">", "start \"" + std::string(41, 'n') + "\"\neof\n"},
        // one blank at each line break; a run that starts after one begins with 0xB7
        {"<p>one\ntwo \nthree</p>\n<q>\nfour<r>", "start \"p\"\ntext \"one two three\"\nend \"p\"\nstart \"q\"\ntext \"\\xB7four\"\nstart \"r\"\neof\n"},
        // undeclared section entities disappear; character entities stay for the parser
        {"<p>\n&s01;\n&amp;x</p>", "start \"p\"\ntext \"\\xB7&amp;x\"\nend \"p\"\neof\n"},
        // attributes: quotes, no '=', any number of them, long values kept whole
        {"<t a=1 b = \"two words\" c d=\"" + std::string(60, 'v') + "\" e=5 f=6 g=7 h=8 i=9 j=10 k=11>",
         "start \"t\" a=\"1\" b=\"two words\" d=\"" + std::string(60, 'v') +
             "\" e=\"5\" f=\"6\" g=\"7\" h=\"8\" i=\"9\" j=\"10\" k=\"11\"\neof\n"},
        {"<t a=\"x\ny\">", "start \"t\" a=\"xy\"\neof\n"},
        // comments run to the next '>' across lines
        {"<!-- one\ntwo -->x<!--tight-->", "comment \"\"\ntext \"x\"\ncomment \"!--tight--\"\neof\n"},
        // end tag of standref ends a manual reference; marking resumes
        {"<standref>CSA A1</standref> CSA B44 ", "start \"standref\" idref=\"OTHR\"\ntext \"CSA A1\"\nend \"standref\"\ntext \" \"\nstart \"standref\" idref=\"CSA\"\ntext \"CSA B44\"\nend \"standref\"\neof\n"},
        // a tag never closed ends with the input
        {"<p a=1", "start \"p\" a=\"1\"\neof\n"},
    };
    for (const TokenCase& c : cases) EXPECT_EQ(dumpTagTokensOfBuffer(c.input, false), c.tokens) << c.input;
}

std::string tokensOf(std::string_view doc, bool fastPaths)
{
    TagServr reader;
    reader.setFastPaths(fastPaths);
    reader.setInputBuffer(doc.data(), doc.size());
    reader.startMemoryInput();
    return dumpTagTokens(reader, true);
}

std::string tokensOfFile(const std::string& path, bool fastPaths)
{
    TagServr reader;
    reader.setFastPaths(fastPaths);
    reader.setInputFile(path);
    reader.openDocument(true);
    return dumpTagTokens(reader, true);
}

// Remembered answers (which '<' starts a tag) give the tokens worked out
// afresh each time: around designations inserted in front of a tag, names
// cut by the end of a piece, and text dropped as the window moves on.
TEST(TagServrFastPaths, SameTokensAsThePlainPath)
{
    std::vector<std::string> docs = {
        "<p>CSA A23.1<q>x</q> see ASTM C150<" + std::string(41, 'n') + "> and <" + std::string(42, 'n') + ">y</p>",
        "<standref idref=CSA>CSA A23.1</standref><p>a < b <1 CSA B44<r/></p>",
        "<!DOCTYPE rix [\n<!ENTITY s01 SYSTEM \"s.sgm\">\n]>\n<rix>&s01;<p>ULC S101</p></rix>",
        "<p>x (CSA A23.1), y<br>\r\nASTM C150/C150M-09</p><!-- c <p> -->CAN/ULC-S102<empty>\n",
        // tags that end right after their name but are not plain start or end tags
        "<p><!-->a<!--b-->c<!x>d<!DOCTYPE>e<!ENTITY></>f\n<empty>\n<EMPTY>g<empty>\n</empty> CSA A23.1</p>",
        // attribute texts with line breaks in them, next to designations marked in place
        "<t a=\"x\r\ny\" b\n=2 c=\"3\">CSA A23.1<u v=\"w\r\">ASTM C150</u><standref idref=\"C\nSA\">CSA A1</standref>",
    };
    // Names of every length up to past the longest, ended by each byte that
    // ends a name, wherever the text in view ends.
    static constexpr const char* kNameEnds[] = {" z", "\tz", ">z", "\r\nz", "\nz", "\rz"};
    for (std::size_t k = 0; k < 200; k += 7) {
        std::string doc;
        for (int rep = 0; rep < 2000; ++rep)
            doc += "<p>" + std::string(k % 83, 'x') + " CSA A23.1-04<b>ASTM C150</b> <" + (rep % 3 == 0 ? "/" : "") +
                   std::string((rep + k) % 45, 'n') + kNameEnds[rep % 6] + std::string(rep % 91, 'y') + "\n";
        docs.push_back(std::move(doc));
    }
    for (const std::string& doc : docs) {
        const std::string plain = tokensOf(doc, false);
        EXPECT_NE(plain.find("standref"), std::string::npos) << doc.substr(0, 80);
        EXPECT_EQ(tokensOf(doc, true), plain) << doc.substr(0, 80);
    }
}

// Reading the source ahead in blocks gives the tokens and trace lines of
// reading it piece by piece: around carriage returns (before a line feed, last
// in the source), designations carried to the next piece, and tags, closing
// tags and entity references cut by the end of the text in view.
TEST(TagServrFastPaths, ReadingAheadGivesTheTokensOfPieceByPieceReading)
{
    const std::string tails[] = {
        "<\r", "x\r", "\r\r\n<p>", "<p>a\r\nb\r", " CSA A23.1\r", " (CSA A1) is</standref> t",
        " &s0 CSA A1; y", "<standref>ASTM C150</standref> ULC S101", "<" + std::string(40, 'n') + " CSA B44 z\r\n",
        // the longest names, and one longer, cut by the end of the text in view
        "<" + std::string(41, 'n') + ">a", "</" + std::string(42, 'n') + "\tb", "<" + std::string(42, 'n') + ">c",
    };
    for (const std::size_t lineLength : {13u, 79u, 80u, 300u})
        for (const std::string& tail : tails)
            for (std::size_t k = 0; k < 1200; k += (k < 240 || k > 1000) ? 1 : 29) {
                std::string doc = "<p>";
                for (std::size_t i = 0; i < k; ++i)
                    doc += i % lineLength == lineLength - 1 ? '\n' : i % 31 == 30 ? ' ' : static_cast<char>('a' + i % 7);
                doc += tail;
                ASSERT_EQ(tokensOf(doc, true), tokensOf(doc, false)) << lineLength << " " << k << " " << tail;
            }
}

TEST(TagServrTokens, DoctypeWithoutSubset)
{
    EXPECT_EQ(dumpTagTokensOfBuffer("<!DOCTYPE rix SYSTEM \"rix.dtd\">\n<rix>", false),
              "start \"!DOCTYPE\"\nstart \"rix\"\neof\n");
}

TEST(TagServrLevels, PushBufferRefusesAFourthLevel)
{
    TagServr reader;
    std::vector<std::string> trace;
    reader.setTraceSink([&](std::string_view line) { trace.emplace_back(line); });
    const char text[] = "<p>";
    EXPECT_EQ(reader.pushBuffer(text, 3, true), 1);
    EXPECT_EQ(reader.pushBuffer(text, 3, true), 0);  // only when idle
    EXPECT_EQ(reader.pushBuffer(text, 3, false), 1);
    EXPECT_EQ(reader.pushBuffer(text, 3, false), 1);
    EXPECT_EQ(reader.pushBuffer(text, 3, false), 0);
    EXPECT_EQ(reader.inputLevel(), 3);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0], "         ERROR: Exceeded entity level, entity not processed.");
}

TEST(TagServrLevels, BufferInputReadsNoEntityFile)
{
    // Even a path that would resolve in the working folder is not read.
    const std::string doc = "<!DOCTYPE rix [\n<!ENTITY e SYSTEM \"" + std::string(TAMRIN_TEST_DATA) +
                            "/tags/ent/one.sgm\">\n<!ENTITY r SYSTEM \"one.sgm\">\n]>\n<rix>\n&e;\n&r;\n</rix>\n";
    const std::string out = dumpTagTokensOfBuffer(doc, true);
    EXPECT_EQ(out.find("start \"sect\""), std::string::npos) << out;
    EXPECT_EQ(count(out, "the document is not a file"), 2u) << out;
}

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tagservr-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "doc");
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(TempFolder, EntitiesOnlyAsRegularFilesBelowTheDocument)
{
    writeFile(root_ / "secret.sgm", "<secret>");
    writeFile(root_ / "doc" / "ok.sgm", "<ok>\ntail text");
    fs::create_symlink(root_ / "secret.sgm", root_ / "doc" / "link.sgm");
    fs::create_symlink("/dev/zero", root_ / "doc" / "zero.sgm");
    ASSERT_EQ(::mkfifo((root_ / "doc" / "fifo.sgm").c_str(), 0600), 0);
    fs::create_directory(root_ / "doc" / "dir.sgm");
    {
        std::ofstream big(root_ / "doc" / "big.sgm");
    }
    fs::resize_file(root_ / "doc" / "big.sgm", kMaxEntityFileSize + 1);
    writeFile(root_ / "doc" / "main.sgm",
              "<!DOCTYPE rix [\n<!ENTITY link SYSTEM \"link.sgm\">\n<!ENTITY zero SYSTEM \"zero.sgm\">\n"
              "<!ENTITY fifo SYSTEM \"fifo.sgm\">\n<!ENTITY dir SYSTEM \"dir.sgm\">\n<!ENTITY big SYSTEM \"big.sgm\">\n"
              "<!ENTITY none SYSTEM \"none.sgm\">\n<!ENTITY ok SYSTEM \".\\ok.sgm\">\n]>\n"
              "<rix>\n&link;\n&zero;\n&fifo;\n&dir;\n&big;\n&none;\n&ok;\n<end>\n");
    const std::string out = dumpTagTokensOfFile((root_ / "doc" / "main.sgm").string(), true);
    EXPECT_EQ(out.find("secret"), std::string::npos) << out;
    EXPECT_EQ(count(out, "resolves outside the document folder"), 2u) << out;
    EXPECT_EQ(count(out, "is a FIFO, not a file"), 1u) << out;
    EXPECT_EQ(count(out, "is a directory, not a file"), 1u) << out;
    EXPECT_EQ(count(out, "larger than"), 1u) << out;
    EXPECT_EQ(count(out, "file not found"), 1u) << out;
    // The text at the end of an entity file is kept for the next token.
    EXPECT_NE(out.find("text \"\\xB7tail text\"\nstart \"end\""), std::string::npos) << out;
}

TEST_F(TempFolder, AFileThatIncludesItselfIsReadOnce)
{
    // The master names itself; its entity names itself too, by another
    // spelling of its path.
    writeFile(root_ / "doc" / "a.sgm", "<a>\n&a2;\n");
    writeFile(root_ / "doc" / "main.sgm",
              "<!DOCTYPE rix [\n<!ENTITY me SYSTEM \"main.sgm\">\n<!ENTITY a SYSTEM \"a.sgm\">\n"
              "<!ENTITY a2 SYSTEM \".\\A.SGM\">\n]>\n<rix>\n&me;\n&me;\n&a;\n<end>\n");
    const std::string out = dumpTagTokensOfFile((root_ / "doc" / "main.sgm").string(), true);
    EXPECT_EQ(count(out, "start \"rix\""), 1u) << out;
    EXPECT_EQ(count(out, "start \"a\""), 1u) << out;
    EXPECT_EQ(count(out, "already being read"), 3u) << out;
    EXPECT_NE(out.find("start \"end\""), std::string::npos) << out;
}

TEST_F(TempFolder, EntityFilesTogetherStayWithinTheirBound)
{
    // Every reference reads its file again: a short master naming files many
    // times reads no more than the bound, and says why the rest is left out.
    writeFile(root_ / "doc" / "a.sgm", "<a>" + std::string(37, 'x') + "\n");      // 41 bytes
    writeFile(root_ / "doc" / "b.sgm", "<b>\n&a;\n");                             // 9 bytes
    writeFile(root_ / "doc" / "main.sgm", "<!DOCTYPE rix [\n<!ENTITY a SYSTEM \"a.sgm\">\n<!ENTITY b SYSTEM "
                                          "\"b.sgm\">\n]>\n<rix>\n&b;\n&a;\n&a;\n&b;\n<end>\n");
    TagServr reader;
    reader.setMaxEntityBytes(100);
    reader.setInputFile((root_ / "doc" / "main.sgm").string());
    ASSERT_EQ(reader.openDocument(true), 1);
    const std::string out = dumpTagTokens(reader, true);
    // b (9) with the a in it (41), then a (41): 91 bytes. The next a would
    // pass 100; the last b (9) still fits, and the a it names is refused unread.
    EXPECT_EQ(count(out, "start \"a\""), 2u) << out;
    EXPECT_EQ(count(out, "start \"b\""), 2u) << out;
    EXPECT_EQ(count(out, "Refused: the document's entity files together pass 100 bytes."), 2u) << out;
    EXPECT_NE(out.find("start \"end\""), std::string::npos) << out;

    // The bound is the document's: the next one starts afresh.
    reader.setInputFile((root_ / "doc" / "main.sgm").string());
    ASSERT_EQ(reader.openDocument(true), 1);
    EXPECT_EQ(count(dumpTagTokens(reader, true), "start \"a\""), 2u);
}

TEST_F(TempFolder, EntityReferencesAreFollowedWithinTheirBound)
{
    // Refused references count too: a file naming itself many times costs a
    // look at the disk each time.
    writeFile(root_ / "doc" / "a.sgm", "<a>\n&a;\n&a;\n");
    writeFile(root_ / "doc" / "main.sgm",
              "<!DOCTYPE rix [\n<!ENTITY a SYSTEM \"a.sgm\">\n]>\n<rix>\n&a;\n&a;\n<end>\n");
    TagServr reader;
    reader.setMaxEntityReferences(4);
    reader.setInputFile((root_ / "doc" / "main.sgm").string());
    ASSERT_EQ(reader.openDocument(true), 1);
    const std::string out = dumpTagTokens(reader, true);
    // a, its two refused self-references, a again; its two are past the bound.
    EXPECT_EQ(count(out, "start \"a\""), 2u) << out;
    EXPECT_EQ(count(out, "already being read"), 2u) << out;
    EXPECT_EQ(count(out, "Refused: the document names entity files more than 4 times."), 2u) << out;
    EXPECT_NE(out.find("start \"end\""), std::string::npos) << out;
}

TEST_F(TempFolder, ElementTextIsReadFromWhereTheInputStarts)
{
    const std::string first = "<sect><aprvldt>2001-01-01</aprvldt><p>one</p></sect>\n";
    const std::string second = "<sect><APRVLDT>2009-09-09</APRVLDT><p>two</p></sect>\n";
    const fs::path path = root_ / "doc" / "two.sgm";
    writeFile(path, first + second);

    TagServr reader;
    reader.setInputFile(path.string());
    auto stream = std::make_unique<std::ifstream>(path, std::ios::binary);
    stream->seekg(static_cast<std::streamoff>(first.size()));
    ASSERT_EQ(reader.openDocument(true, std::move(stream)), 1);
    TagRecord tag;
    ASSERT_EQ(reader.getTag(tag), 1);
    ASSERT_EQ(reader.getTag(tag), 1);
    std::string_view text;
    ASSERT_EQ(reader.getElementText("aprvldt", text, 640), 1);
    EXPECT_EQ(text, "2009-09-09");
    // Reading goes on where it was.
    ASSERT_EQ(reader.getTag(tag), 1);
    EXPECT_EQ(tag.name, "APRVLDT");
    EXPECT_EQ(reader.pendingText(), "2009-09-09");

    EXPECT_EQ(reader.getElementText("effdt", text, 640), 0);
    EXPECT_TRUE(text.empty());
    reader.closeInputs();

    reader.setInputBuffer(second.data(), second.size());
    ASSERT_EQ(reader.startMemoryInput(), 1);
    ASSERT_EQ(reader.getElementText("aprvldt", text, 19), 1);  // cut at the maximum
    EXPECT_EQ(text, "2009");
}

// A file is read in blocks of 64 KiB; wherever a block ends (inside a tag,
// a designation, a line break or a CR LF), its tokens are those of the same
// bytes held in memory.
TEST_F(TempFolder, FileReadInBlocksGivesTheTokensOfTheBuffer)
{
    std::string line = "<p id=\"a\">Steel to CSA G40.21, ASTM A36/A36M</p>\r\n<q>plain text &amp; more</q>\n";
    std::string body;
    while (body.size() < 3 * 65536) body += line;
    const fs::path path = root_ / "doc" / "blocks.sgm";
    for (std::size_t shift = 0; shift < line.size(); shift += 7) {
        const std::string doc = std::string(shift, ' ') + body;
        writeFile(path, doc);
        const std::string tokens = tokensOfFile(path.string(), true);
        EXPECT_EQ(tokens, tokensOf(doc, true)) << shift;
        EXPECT_EQ(tokens, tokensOfFile(path.string(), false)) << shift;
    }
}

TEST(EntityPath, RefusedForms)
{
    const std::string folder = std::string(TAMRIN_TEST_DATA) + "/tags";
    for (const char* p : {"", "..\\x.sgm", "ent\\..\\..\\x", "/etc/passwd", "\\x.sgm", "C:x.sgm", "c:\\x.sgm", "a\tb.sgm", "ent\\"}) {
        const EntityFile f = readEntityFile(folder, p);
        EXPECT_FALSE(f.ok) << p;
        EXPECT_FALSE(f.error.empty()) << p;
    }
    EXPECT_FALSE(readEntityFile(folder, std::string(kMaxEntityPathLength + 1, 'a')).ok);
    for (const char* p : {"ent\\.\\one.sgm", "ENT\\One.SGM"}) {
        const EntityFile ok = readEntityFile(folder, p);
        ASSERT_TRUE(ok.ok) << p << ": " << ok.error;
        EXPECT_EQ(ok.content.rfind("<sect", 0), 0u) << p;
    }
}

} // namespace
} // namespace tamrin
