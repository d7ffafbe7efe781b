// Generated masters shaped like the published ones: they validate against the
// DTD, and convert in both languages into section text no wider than the line.
#include "master/driver/ParseDriver.h"
#include "master/parser/SGMLParser.h"
#include "master/testing/GeneratedMaster.h"
#include "master/testing/MasterValidator.h"
#include "platform/PrivateTemp.h"
#include "sectiontext/lineformat/IndentTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {
namespace {

using testing::generatedMaster;

struct Conversion {
    int status = -1;
    std::string text;
};

Conversion convert(const std::string& sgml, int language)
{
    SGMLParser parser;
    parser.setInputBuffer(sgml.data(), sgml.size());
    Conversion c;
    ProcessRequest r;
    r.language = language;
    r.output = &c.text;
    c.status = processBuffer(parser, r);
    return c;
}

std::vector<std::string_view> records(std::string_view text)
{
    std::vector<std::string_view> r;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        r.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 2);
    }
    return r;
}

// The columns a record takes when shown: a plain or underline record's level
// byte stands for the level's indent of the standard layout; a record of
// marked runs carries its own blanks, and its braces only switch the marking.
int renderedWidth(std::string_view record)
{
    if (record.empty()) return 0;
    const auto first = static_cast<unsigned char>(record[0]);
    int level = -1;
    if (first <= 9) level = first;
    else if (first >= 0x40 && first <= 0x49) level = first - 0x40;
    if (level >= 0) {
        const int indent = level == 0 ? 0 : indentColumn(0, level) - 1;
        return indent + static_cast<int>(record.size()) - 1;
    }
    int width = 0;
    for (const char c : record)
        if (c != '{' && c != '}') ++width;
    return width;
}

std::string writeTempFile(const std::string& name, const std::string& bytes)
{
    const std::filesystem::path path = std::filesystem::path(privateTempFolder()) / name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

TEST(GeneratedMaster, ValidatesAgainstTheMasterDtd)
{
    ASSERT_FALSE(testing::onsgmlsPath().empty()) << "onsgmls was not found at configure time (package opensp)";
    for (const std::uint32_t seed : {1u, 7u}) {
        const std::string file = writeTempFile("generated.sgm", generatedMaster(12, seed));
        const testing::ValidationResult r = testing::validateMaster(file);
        ASSERT_TRUE(r.started) << testing::onsgmlsPath();
        EXPECT_EQ(r.exitCode, 0) << "seed " << seed;
        EXPECT_EQ(r.output, "") << "seed " << seed;
    }
    // The check itself rejects a master that breaks the DTD.
    const std::string broken = writeTempFile("broken.sgm", "<!DOCTYPE rix SYSTEM \"rix.dtd\">\n<sect><sectcon><nosuch>"
                                                           "</nosuch></sectcon></sect>\n");
    const testing::ValidationResult r = testing::validateMaster(broken);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output, "");
}

TEST(GeneratedMaster, HasTheShapeOfAPublishedMaster)
{
    const std::string sgml = generatedMaster(40, 3);
    EXPECT_EQ(sgml, generatedMaster(40, 3)) << "a seed always gives the same master";
    EXPECT_NE(sgml, generatedMaster(40, 4));
    for (const char* piece :
         {"<!DOCTYPE rix", "<front>", "<effdt DATE=", "<copyrt>", "<Rixdesc>", "<orgname>", "<street>", "<ContactI>",
          "<newsltr>", "<REVLIST>", "</front>\n<div ID=\"D01\"><header><no>01</no>", "<sectl2 ID=", "<general>",
          "<products>", "<execution>", "<SubPara><text>", "<SpecNote>", "<REFLIST><REFHEAD>", "<DL><DT>",
          "<table TBLWIDTH=\"FULL\">", "COLWIDTH=\"3*\"", "<entry SPANNAME=\"s23\">", "COLWIDTH=\"48PT\"",
          "<sectref RID=\"S", "<standref IDREF=\"", "&eacute;", "&agrave;", "<bm>"})
        EXPECT_NE(sgml.find(piece), std::string::npos) << piece;
    // Sub-paragraphs to several levels.
    EXPECT_NE(sgml.find("<SubPara><text>", sgml.find("<SubPara><text>") + 1), std::string::npos);
    EXPECT_NE(sgml.find("</SubPara>\n</SubPara>\n</SubPara>"), std::string::npos);
}

// Several hundred sections; fewer under the sanitizers, which run the
// conversion many times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kManySections = 120;
#else
constexpr int kManySections = 300;
#endif

// Every size converts in both languages, and every record of the section
// text fits the 72-column line.
TEST(GeneratedMaster, ConvertsWithinTheLineWidthInBothLanguages)
{
    constexpr int kLineWidth = 72;
    for (const int sections : {1, 3, kManySections}) {
        const std::string sgml = generatedMaster(sections, 11);
        for (const int language : {0, 1}) {
            const Conversion c = convert(sgml, language);
            ASSERT_EQ(c.status, 0) << sections << " sections, language " << language;
            ASSERT_FALSE(c.text.empty());
            int tooWide = 0;
            for (const std::string_view r : records(c.text)) {
                if (renderedWidth(r) <= kLineWidth) continue;
                if (++tooWide <= 5) ADD_FAILURE() << "language " << language << ", " << renderedWidth(r) << " columns: '" << r << "'";
            }
            EXPECT_EQ(tooWide, 0) << sections << " sections, language " << language;
        }
    }
}

// The master read from its file piece by piece, its line text handed on in
// pieces as it is laid out, gives the bytes of the whole buffer converted at
// once, in both languages; every piece but the last is a whole number of records.
TEST(GeneratedMaster, StreamedConversionGivesTheBytesOfTheWholeOne)
{
    const std::string sgml = generatedMaster(60, 13);
    const std::string file = writeTempFile("streamed.sgm", sgml);
    for (const int language : {0, 1}) {
        const Conversion whole = convert(sgml, language);
        ASSERT_EQ(whole.status, 0);
        SGMLParser parser;
        parser.openFile(file);
        std::string held, streamed;
        std::vector<std::size_t> pieces;
        ProcessReport report;
        ProcessRequest r;
        r.language = language;
        r.output = &held;
        r.report = &report;
        r.sink = [&](std::string_view piece) {
            streamed.append(piece);
            pieces.push_back(piece.size());
        };
        EXPECT_EQ(processFile(parser, r), 0) << language;
        EXPECT_TRUE(report.complete()) << language;
        EXPECT_TRUE(held.empty()) << "everything was handed on";
        EXPECT_EQ(streamed, whole.text) << language;
        ASSERT_GT(pieces.size(), 2u) << "the text came in pieces";
        std::size_t at = 0;
        for (std::size_t k = 0; k + 1 < pieces.size(); ++k) {
            at += pieces[k];
            EXPECT_GE(pieces[k], kOutputPiece);
            EXPECT_EQ(streamed.compare(at - 2, 2, "\r\n"), 0) << "piece " << k;
        }
    }
    // Each kind of input goes to its own run.
    SGMLParser parser;
    parser.setInputBuffer(sgml.data(), sgml.size());
    EXPECT_EQ(processFile(parser, ProcessRequest{}), kProcessFailed);
    parser.openFile(file);
    EXPECT_EQ(processBuffer(parser, ProcessRequest{}), kProcessFailed);
}

TEST(GeneratedMaster, FrenchSectionsCarryTheirAccentedText)
{
    const std::string sgml = generatedMaster(3, 5);
    const Conversion en = convert(sgml, 0);
    const Conversion fr = convert(sgml, 1);
    ASSERT_EQ(en.status, 0);
    ASSERT_EQ(fr.status, 0);
    // The entities become their code-page bytes (e with acute accent: 0x82).
    EXPECT_NE(fr.text.find("Nettoyer les surfaces \x85 fond"), std::string::npos);
    EXPECT_NE(fr.text.find("mat\x82riaux"), std::string::npos);
    EXPECT_EQ(fr.text.find("&eacute;"), std::string::npos);
    EXPECT_EQ(en.text.find("mat\x82riaux"), std::string::npos) << "the English text has none of the French";
    EXPECT_NE(en.text.find("Clean surfaces thoroughly."), std::string::npos);
    // Each section's number marker in both languages.
    for (const char* number : {"011000", "011010", "011020"}) {
        EXPECT_NE(en.text.find(number), std::string::npos) << number;
        EXPECT_NE(fr.text.find(number), std::string::npos) << number;
    }
}

} // namespace
} // namespace tamrin
