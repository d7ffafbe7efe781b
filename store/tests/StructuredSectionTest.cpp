// Structured (SGML) sections: converted to line text on the way out, their
// template heads patched, and a text that converts to nothing refused.
#include "StoreFixture.h"

#include "master/ParseDriver.h"
#include "master/SGMLParser.h"
#include "platform/FixedField.h"
#include "platform/PrivateTemp.h"
#include "sectiontext/FileUtils.h"
#include "store/StructuredText.h"

#include <filesystem>

namespace tamrin::testing {
namespace {

std::string masterFixture(const std::string& name)
{
    return StoreFixture::contents(std::string(TAMRIN_SOURCE_DIR) + "/master/tests/data/" + name);
}

// The parser's own conversion, without its format line.
std::string parserLineText(const std::string& sgml, int language)
{
    SGMLParser parser;
    parser.setInputBuffer(sgml.data(), sgml.size());
    std::string out;
    ProcessRequest r;
    r.language = language;
    r.output = &out;
    EXPECT_NE(processBuffer(parser, r), kProcessFailed);
    return out.size() > 48 ? out.substr(48) : std::string();
}

int filesWithPrefix(const std::string& prefix)
{
    int n = 0;
    for (const auto& f : std::filesystem::directory_iterator(privateTempFolder()))
        if (f.path().filename().string().rfind(prefix, 0) == 0)
            ++n;
    return n;
}

class StructuredSection : public StoreFixture {
public:
    int newProject()
    {
        int slot = 0;
        EXPECT_EQ(store.createProject(0, slot, 0, 0, false, path("sgml.spp"), true), err::Ok);
        return slot;
    }
};

TEST_F(StructuredSection, OpensForEditingAsLineTextInEitherLanguage)
{
    const int slot = newProject();
    const std::string sgml = masterFixture("minimal.sgm");
    ASSERT_FALSE(sgml.empty());
    const codenum code = add(slot, "011100", sgml, 1);

    for (int language : {0, 1}) {
        const std::string expected = parserLineText(sgml, language);
        ASSERT_FALSE(expected.empty());
        std::string file;
        ASSERT_EQ(store.createSectionEditFile(code, file, language, 1), err::Ok);
        const std::string handed = contents(file);
        FormatLine line;
        const std::size_t prefix = parseFormatLine(line, handed);
        ASSERT_GT(prefix, 0u);
        EXPECT_EQ(handed.substr(prefix), expected) << "language " << language;
        FormatSettings decoded = FormatSettings::makeDefault();
        ASSERT_TRUE(formatLineToSettings(decoded, line, 0));
        EXPECT_EQ(decoded.flags & FormatSettings::kFrench, language);
        ASSERT_EQ(store.discardSection(code), err::Ok);
    }

    // Taking the edit back stores line text; the master itself stays.
    std::string file;
    ASSERT_EQ(store.createSectionEditFile(code, file, 0, 1), err::Ok);
    codenum fresh = kNoSection;
    ASSERT_EQ(store.closeSection(code, fresh, false, false), err::Ok);
    EXPECT_EQ(store.getSectionRecord(fresh).entry.sourceType, 0);
    EXPECT_NE(storedText(fresh).find("Summary of Work"), std::string::npos);
    EXPECT_EQ(storedText(fresh).find("<sect"), std::string::npos);
    EXPECT_FALSE(store.isRetired(code));

    // A verify runs the parser over the master and keeps nothing open.
    SGMLParser parser;
    {
        ScopedAppSingleton<SGMLParser> installed(&parser);
        EXPECT_EQ(store.verifySectionText(code, 0), err::Ok);
    }
    EXPECT_EQ(std::string(fieldText(parser.header().englishTitle)), "Summary of Work");
    EXPECT_FALSE(store.isSectionOpen(code));

    ASSERT_EQ(store.openSectionAsLineText(code, nullptr), err::Ok);
    EXPECT_EQ(store.verifySectionText(code, 0), err::SectionOpen);
    const std::string& open = *store.runtime(code).open[static_cast<std::size_t>(codeItem(code) - 1)].text;
    EXPECT_NE(open.find(parserLineText(sgml, 0)), std::string::npos);
    EXPECT_EQ(store.resetSection(code), err::Ok);
}

TEST_F(StructuredSection, ATextThatConvertsToNothingIsAnErrorOnEveryPath)
{
    const int slot = newProject();
    const codenum code = add(slot, "012345", "Plain words where a master should be, and no markup at all.\r\n", 1);
    const codenum last = store.lastSectionCode(slot);
    const int before = filesWithPrefix("012345_");

    std::string file;
    EXPECT_EQ(store.createSectionEditFile(code, file, 0, 1), err::ConversionFailed);
    EXPECT_TRUE(file.empty());
    EXPECT_EQ(filesWithPrefix("012345_"), before);
    EXPECT_FALSE(store.isSectionOpen(code));

    EXPECT_EQ(store.ZopenSection(code, 0, true, 1, false, false, nullptr, false), err::ConversionFailed);
    EXPECT_FALSE(store.isSectionOpen(code));
    EXPECT_EQ(store.openSectionAsLineText(code, nullptr), err::ConversionFailed);
    EXPECT_FALSE(store.isSectionOpen(code));
    EXPECT_EQ(store.writeSectionEditData(code, path("out.spd"), store.effectiveSectionFormat(code, 0), 1),
              err::ConversionFailed);
    EXPECT_FALSE(fileExists(path("out.spd")));
    EXPECT_EQ(store.lastSectionCode(slot), last);

    // Without conversion the stored SGML can still be read as it is.
    ASSERT_EQ(store.ZopenSection(code, 0, false, 1, false, true, nullptr, false), err::Ok);
    EXPECT_EQ(store.resetSection(code), err::Ok);
}

TEST_F(StructuredSection, ATemplateOpensWithItsEntryInTheHead)
{
    const int slot = newProject();
    std::string sgml = masterFixture("minimal.sgm");
    SectionEntry e = entry("012345", "Roofing & <Cladding>", 6);
    copyToField(e.approvalDate, "2024-01-31");
    codenum code = kNoSection;
    ASSERT_EQ(store.addSectionBuffer(slot, e, "NewSectn.sgm", code, sgml, false, nullptr, 0), err::Ok);
    ASSERT_EQ(store.ZopenSection(code, 0, true, 1, false, false, nullptr, false), err::Ok);
    const std::string& open = *store.runtime(code).open[static_cast<std::size_t>(codeItem(code) - 1)].text;
    EXPECT_NE(open.find("Roofing & <Cladding>"), std::string::npos);
    EXPECT_EQ(open.find("Summary of Work"), std::string::npos);
    EXPECT_EQ(store.resetSection(code), err::Ok);
}

HdrTexts headTexts(const char* english, const char* french, const char* number, const char* date)
{
    HdrTexts t;
    copyToField(t.sectionTitleEnglish, english);
    copyToField(t.sectionTitleFrench, french);
    copyToField(t.sectionNumber, number);
    copyToField(t.date, date);
    return t;
}

TEST(PatchSgmlHead, WritesTheHeadWithItsTextsEscaped)
{
    const std::string head = "<sect ID=\"S000000\"><header><no>00 00 00</no><title><eng>Old</eng><fr>Vieux</fr>"
                             "</title></header><APRVLDT>1999</APRVLDT>";
    struct Case {
        const char* what;
        HdrTexts texts;
        std::string expected;
    };
    const Case cases[] = {
        {"plain", headTexts("Roofing", "Toiture", "01 23 45.1", "2024-01-31"),
         "<sect ID=\"S0123451\"><header><no>01 23 45.1</no><title><eng>Roofing</eng><fr>Toiture</fr>"
         "</title></header><APRVLDT>2024-01-31</APRVLDT>"},
        {"markup in the texts", headTexts("A & B <C>", "\"D\"", "01\"><x>", "<1>&"),
         "<sect ID=\"S01\"><header><no>01\"&gt;&lt;x&gt;</no><title><eng>A &amp; B &lt;C&gt;</eng><fr>\"D\"</fr>"
         "</title></header><APRVLDT>&lt;1&gt;&amp;</APRVLDT>"},
        {"empty titles keep the title", headTexts("", "", "", ""),
         "<sect ID=\"S\"><header><no></no><title><eng>Old</eng><fr>Vieux</fr></title></header><APRVLDT></APRVLDT>"},
    };
    for (const Case& c : cases) {
        std::string text = head;
        const int growth = patchSgmlHead(text, c.texts);
        EXPECT_EQ(text, c.expected) << c.what;
        EXPECT_EQ(growth, static_cast<int>(c.expected.size()) - static_cast<int>(head.size())) << c.what;
    }

    // Only the head window is searched.
    std::string late = std::string(430, ' ') + "<no>00</no>";
    const std::string unchanged = late;
    EXPECT_EQ(patchSgmlHead(late, headTexts("", "", "01", "")), 0);
    EXPECT_EQ(late, unchanged);
}

TEST(ConvertStructuredText, EmptyInputGivesNothingAndMarkupGivesLineText)
{
    ParserRunOptions options;
    std::string empty;
    EXPECT_EQ(convertStructuredText(empty, options, 0, true, 1), err::Ok);
    EXPECT_TRUE(empty.empty());

    std::string sgml = masterFixture("minimal.sgm");
    const std::string expected = parserLineText(sgml, 0);
    EXPECT_EQ(convertStructuredText(sgml, options, 0, true, 1), err::Ok);
    EXPECT_EQ(sgml, expected);

    std::string words = "no markup here";
    EXPECT_EQ(convertStructuredText(words, options, 0, true, 1), err::ConversionFailed);
    EXPECT_EQ(words, "no markup here");
}

} // namespace
} // namespace tamrin::testing
