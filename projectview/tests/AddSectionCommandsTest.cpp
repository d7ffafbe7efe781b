// The Add Sections and Import Documents commands without their file dialogs:
// the header preview, the count on the message line and the import.
#include "AddSectionTestSupport.h"

#include "projectview/adding/AddSectionsCommand.h"
#include "store/import/DocumentConverter.h"
#include "store/headers/HDRUtils.h"
#include "store/project/SectionEntryText.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

using testing::AddingFixture;
using testing::sourceFile;

class AddSectionCommands : public AddingFixture {};

void setField(auto& field, std::string_view text)
{
    field.fill(0);
    std::copy(text.begin(), text.end(), field.begin());
}

TEST_F(AddSectionCommands, PreviewTexts)
{
    HDRUtils engine;
    engine.headerLoaded = 1;
    engine.format = sectionformat::LineFormat;
    setField(engine.texts.sectionNumber, "Section 09 91 23");
    setField(engine.texts.date, "2026-01-01");
    setField(engine.texts.sectionTitleEnglish, "Painting");
    setField(engine.texts.projectNameEnglish, "Harbour Library");
    SectionPreview p = sectionPreviewText(engine, true);
    EXPECT_EQ(p.text, "09 91 23\t\t\t\t\t\t2026-01-01\r\nPainting\r\nHarbour Library");
    EXPECT_FALSE(p.structured);

    setField(engine.texts.sectionNumber, "Sect 0991230");
    EXPECT_EQ(sectionPreviewText(engine, true).text.substr(0, 8), "0991230\t");

    engine.format = sectionformat::Sgml;
    setField(engine.texts.projectNameEnglish, "Peinture"); // the French title of a header read in both languages
    p = sectionPreviewText(engine, true);
    EXPECT_TRUE(p.structured);
    EXPECT_EQ(p.text, "0991230\t\t\t\t\t\t2026-01-01\r\nE:Painting\r\nF:Peinture");

    EXPECT_EQ(sectionPreviewText(engine, false).text, "\t\t\t\t\t\t\r\n\r\n");
    EXPECT_EQ(folderPreviewText("/home/u/specs"), "Folder:\r\n\t/home/u/specs");

    const int s = newProject();
    p = previewSectionFile(store, s, sourceFile("store/tests/data/header_section.sgm"));
    EXPECT_TRUE(p.structured);
    EXPECT_EQ(p.text, "03 30 00\t\t\t\t\t\t2009-06-30\r\nE:Cast-in-Place Concrete\r\nF:B\xE9ton coul\xE9 en place") << p.text;
}

TEST_F(AddSectionCommands, TheMessageLineCountsTheSectionsAdded)
{
    const int s = newProject();
    SectionAdding a = adding(s);
    const std::string master = sourceFile("store/tests/data/header_type1_en.mas");
    EXPECT_EQ(addSectionFiles(a, {master, master, master}, &views), 3);
    EXPECT_EQ(capture.status.texts.back(), "3 section(s) added to the project.");
    EXPECT_EQ(addSectionFiles(a, {master, path("missing.mas"), master}, &views), 2);
    EXPECT_EQ(capture.status.texts.back(), "2 section(s) added to the project.");
    EXPECT_EQ(a.sectionCount(), 5);
    EXPECT_EQ(views.refreshes.size(), 2u);
}

TEST_F(AddSectionCommands, ImportedDocumentsBecomeLineFormatSections)
{
    const int s = newProject();
    SectionAdding a = adding(s);
    // Plain text is read without a converter.
    const std::string doc = folder("s09910.txt", "PART 1 - GENERAL\r\n1.1 SUMMARY\r\n.1 Section includes paint.\r\n");
    const DocumentConverter noOffice("");
    std::string text;
    ASSERT_EQ(importDocumentText(store, s, doc, noOffice, text), err::Ok);
    std::string formatLine;
    store.projectFormatLine(s, formatLine);
    ASSERT_EQ(formatLine.size(), 48u);
    EXPECT_EQ(text.substr(0, 45), formatLine.substr(0, 45));
    EXPECT_EQ(text[45], 0x20);
    EXPECT_NE(text.find("PART 1 - GENERAL"), std::string::npos);

    // "Lum" in the text marks it French even in an English project.
    const std::string lum = folder("lum.txt", "PART 1 - GENERAL\r\nLumi\xE8re du jour.\r\n");
    ASSERT_EQ(importDocumentText(store, s, lum, noOffice, text), err::Ok);
    EXPECT_EQ(text[45], 0x21);

    // A document that gives no body adds nothing.
    const std::string empty = folder("empty.txt", "");
    EXPECT_EQ(importDocumentText(store, s, empty, noOffice, text), err::ShortRead);
    EXPECT_EQ(importDocuments(a, {doc, empty, lum}, noOffice, &views), 2);
    EXPECT_EQ(a.sectionCount(), 2);
    const SectionEntry& e = entryOf(makeCodenum(s, 1, 1));
    EXPECT_EQ(e.sourceType, 0);
    EXPECT_EQ(e.level, 3);
    EXPECT_EQ(std::string(e.name.data(), 6), "s09910");
}

TEST_F(AddSectionCommands, ImportTypesEveryDocumentByItsContent)
{
    const DocumentConverter office;
    if (!office.available())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/deps.sh installs libreoffice-writer-nogui)";
    const int s = newProject();
    SectionAdding a = adding(s);
    // The word-processor documents are made by LibreOffice from one RTF.
    const std::string rtf = folder("s09910.rtf", "{\\rtf1\\ansi\\pard PART 1 - GENERAL\\par 1.1 G\\'c9N\\'c9RALIT\\'c9S"
                                                 "\\par .1 Section includes paint.\\par}");
    auto made = [&](const char* format, const char* name) {
        const ConversionResult r = office.convert(rtf, format, std::size_t(1) << 20);
        EXPECT_TRUE(r.ok) << r.error;
        return folder(name, r.output);
    };
    const std::string png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x01", 20);
    const struct Case {
        std::string path;
        bool imports;
    } cases[] = {
        {made("docx", "s09911.docx"), true},
        {made("odt", "s09912.odt"), true},
        {made("doc", "s09913.doc"), true},
        {rtf, true},
        {folder("utf8.txt", "PART 1 - GENERAL\r\n1.1 G\xC3\x89N\xC3\x89RALIT\xC3\x89S\r\n"), true},
        {folder("bom.txt", "\xEF\xBB\xBFPART 1 - GENERAL\r\n1.1 G\xC3\x89N\xC3\x89RALIT\xC3\x89S\r\n"), true},
        {folder("ansi.txt", "PART 1 - GENERAL\r\n1.1 G\xC9N\xC9RALIT\xC9S\r\n"), true},
        {folder("picture.txt", png), false},
        {folder("picture.png", png), false},
        {folder("empty.txt", ""), false},
        {folder("empty.doc", ""), false},
    };
    for (const Case& c : cases) {
        capture.notifier.shown.clear();
        std::string text;
        const StoreError rc = importDocumentText(store, s, c.path, office, text);
        if (c.imports) {
            EXPECT_EQ(rc, err::Ok) << c.path;
            // \xC9 is the Windows-1252 E acute; the section holds it as its OEM byte.
            EXPECT_NE(text.find("G\x90N\x90RALIT\x90S"), std::string::npos) << c.path << "\n" << text;
            EXPECT_EQ(text.find("PK"), std::string::npos) << c.path;
        } else {
            EXPECT_NE(rc, err::Ok) << c.path;
            ASSERT_FALSE(capture.notifier.shown.empty()) << c.path;
            EXPECT_NE(capture.notifier.shown.front().text.find(c.path), std::string::npos)
                << c.path << ": " << capture.notifier.shown.front().text;
        }
    }
    // A refused file adds nothing: a batch adds exactly the others.
    EXPECT_EQ(importDocuments(a, {cases[4].path, cases[7].path, cases[8].path, cases[9].path, cases[6].path}, office,
                              &views),
              2);
    EXPECT_EQ(a.sectionCount(), 2);
}

} // namespace
} // namespace tamrin
