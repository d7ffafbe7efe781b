// The Add Sections and Import Documents commands without their file dialogs:
// the header preview, the count on the message line and the import.
#include "AddSectionTestSupport.h"

#include "projectview/adding/AddSectionsCommand.h"
#include "projectview/adding/MasterSections.h"
#include "sectiontext/export/RtfSectionExport.h"
#include "store/import/DocumentConverter.h"
#include "store/headers/HDRUtils.h"
#include "store/project/SectionEntryText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tamrin {
namespace {

using testing::AddingFixture;
using testing::readAll;
using testing::sourceFile;

// Runs the add and import commands on real files against a project store, then checks what they
// leave behind: the preview text, the stored rows, and the message line and message boxes caught
// by the fixture. A test opens a project for its slot number, wraps it in a SectionAdding where it
// needs one, and reads rows back through makeCodenum with the slot and position. Answers to
// questions must be queued in capture.notifier before the command runs. The helpers in the middle
// build zip documents byte by byte, so that imports can be tested without binary data files.
// Checks that need the office program are skipped where it is not installed.
class AddSectionCommands : public AddingFixture {};

// Clears the whole field first, so a shorter text leaves no tail of a longer one: "Sect 0991230"
// is later written over "Section 09 91 23". The copy is bounded by the text alone, so the text has
// to fit the field.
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
    // The word before the number is dropped and the number keeps its own spacing. Six tabs part it
    // from the date, and the title and project name follow on lines of their own.
    SectionPreview p = sectionPreviewText(engine, true);
    EXPECT_EQ(p.text, "09 91 23\t\t\t\t\t\t2026-01-01\r\nPainting\r\nHarbour Library");
    EXPECT_FALSE(p.structured);

    setField(engine.texts.sectionNumber, "Sect 0991230");
    // Eight characters are enough here: the seven digits and the first tab. They show that the
    // shorter prefix "Sect " is cut as well and that unspaced digits stay unspaced.
    EXPECT_EQ(sectionPreviewText(engine, true).text.substr(0, 8), "0991230\t");

    // The same fields under the structured format: both title lines now get a language label, and
    // the project name field is shown as the French title.
    engine.format = sectionformat::Sgml;
    setField(engine.texts.projectNameEnglish, "Peinture"); // the French title of a header read in both languages
    p = sectionPreviewText(engine, true);
    EXPECT_TRUE(p.structured);
    EXPECT_EQ(p.text, "0991230\t\t\t\t\t\t2026-01-01\r\nE:Painting\r\nF:Peinture");

    // The engine still holds all its texts. With false as the second argument none of them is
    // used, and the E: and F: labels go too, leaving six tabs and two line breaks.
    EXPECT_EQ(sectionPreviewText(engine, false).text, "\t\t\t\t\t\t\r\n\r\n");
    EXPECT_EQ(folderPreviewText("/home/u/specs"), "Folder:\r\n\t/home/u/specs");

    const int s = newProject();
    // The same layout reached from a file on disk, which also proves that the header reader fills
    // the fields the way the hand-made engine above does. The French title arrives in ANSI bytes,
    // \xE9 being e acute.
    p = previewSectionFile(store, s, sourceFile("store/tests/data/header_section.sgm"));
    EXPECT_TRUE(p.structured);
    EXPECT_EQ(p.text, "03 30 00\t\t\t\t\t\t2009-06-30\r\nE:Cast-in-Place Concrete\r\nF:B\xE9ton coul\xE9 en place") << p.text;
}

TEST_F(AddSectionCommands, TheMessageLineCountsTheSectionsAdded)
{
    const int s = newProject();
    SectionAdding a = adding(s);
    const std::string master = sourceFile("store/tests/data/header_type1_en.mas");
    // The same file three times gives three rows: adding does not refuse a duplicate.
    EXPECT_EQ(addSectionFiles(a, {master, master, master}, &views), 3);
    EXPECT_EQ(capture.status.texts.back(), "3 section(s) added to the project.");
    // The missing file stands in the middle on purpose. The master after it must still be added,
    // so the command returns 2 and the message counts the sections added, not the files given.
    EXPECT_EQ(addSectionFiles(a, {master, path("missing.mas"), master}, &views), 2);
    EXPECT_EQ(capture.status.texts.back(), "2 section(s) added to the project.");
    EXPECT_EQ(a.sectionCount(), 5);
    // One refresh for each command, not one for each section: two commands added five rows and the
    // views were refreshed twice.
    EXPECT_EQ(views.refreshes.size(), 2u);
}

TEST_F(AddSectionCommands, AMasterOfSeveralSectionsOffersEachOfThem)
{
    const int s = newProject();
    SectionAdding a = adding(s);
    // A division holding a section and a level-2 section.
    const std::string master = sourceFile("master/tests/data/sections/divisions.sgm");
    const std::vector<MasterUnit> units = masterSectionUnits(readAll(master));
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[1].number, "03 11 00");
    // The ID matters beyond this check, as the stored name of the added row is made from it:
    // S031100 becomes S031100.sgm below.
    EXPECT_EQ(units[1].id, "S031100");
    // Calling rfind with position 0 is a starts-with test, since a match can only begin at 0. Each
    // unit must open with a doctype of its own because it is stored as a separate document.
    EXPECT_EQ(units[1].sgml.rfind("<!doctype rix>\n<sectl2 ID=\"S031100\">", 0), 0u) << units[1].sgml;
    // A number inside a reference does not make a section.
    EXPECT_TRUE(masterSectionUnits("<sectcon><sectref>03 11 00</sectref></sectcon>").empty());
    // A section without its end tag gives no unit at all, rather than a partial one.
    EXPECT_TRUE(masterSectionUnits("<sect ID=\"S1\"><header>cut short").empty());

    // Declined: nothing is added, and the question named the sections.
    capture.notifier.answers = {Answer::No};
    // The return value counts sections added, so a declined question gives 0 just as a failed file
    // would; the message box is what tells the two apart.
    EXPECT_EQ(addSectionFiles(a, {master}, &views), 0);
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_NE(capture.notifier.shown[0].text.find("holds 2 sections (03 10 00, 03 11 00)"), std::string::npos)
        << capture.notifier.shown[0].text;
    EXPECT_EQ(a.sectionCount(), 0);

    // Accepted: each section is a row of its own with its number, title and name.
    capture.notifier.answers = {Answer::Yes};
    EXPECT_EQ(addSectionFiles(a, {master}, &views), 2);
    ASSERT_EQ(a.sectionCount(), 2);
    // Position 2 holds the second unit, so the units are added in document order.
    const SectionEntry& second = entryOf(makeCodenum(s, 1, 2));
    EXPECT_EQ(numberText(second), "03 11 00");
    // Title and name are fixed-size arrays, so just the leading characters are compared: 16 for
    // "Concrete Forming" and 11 for "S031100.sgm".
    EXPECT_EQ(std::string(second.title.data(), 16), "Concrete Forming");
    EXPECT_EQ(std::string(second.name.data(), 11), "S031100.sgm");
    EXPECT_EQ(capture.status.texts.back(), "2 section(s) added to the project.");
}

TEST_F(AddSectionCommands, ANearlyFullProjectIsToldOncePerCommand)
{
    const int s = newProject();
    SectionAdding a = adding(s);
    const std::string master = sourceFile("store/tests/data/header_type1_en.mas");
    store.slot(s).autoSave = 0; // thousands of adds: the file is not the point here
    // Past the warning count, three files give one note, not three.
    std::vector<std::string> many(SectionAdding::kSectionWarningCount + 3, master);
    a.setBatch(true);
    // Runs exactly kSectionWarningCount times, because the vector is three longer than that.
    // Adding 3 to i avoids a subtraction on unsigned sizes. ASSERT ends the test at the first
    // failed add instead of reporting thousands.
    for (std::size_t i = 0; i + 3 < many.size(); ++i)
        ASSERT_EQ(a.addSectionFile(master, addhint::Unknown, nullptr, nullptr, 1), err::Ok);
    a.setBatch(false);
    // Drops whatever the filling showed, so that the count below covers the command alone.
    capture.notifier.shown.clear();
    // Passing the warning count does not refuse a file: all three are still added.
    EXPECT_EQ(addSectionFiles(a, {master, master, master}, &views), 3);
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    // The note states the total after the last file, the warning count plus 3. A note given after
    // the first file would show the count plus 1.
    EXPECT_NE(capture.notifier.shown[0].text.find(std::to_string(SectionAdding::kSectionWarningCount + 3)),
              std::string::npos)
        << capture.notifier.shown[0].text;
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
    // The first 45 bytes are the project's own format line. Byte 45 is left out because the import
    // sets it from the language of the text: 0x20 for this English document, 0x21 for the French
    // one below.
    EXPECT_EQ(text.substr(0, 45), formatLine.substr(0, 45));
    EXPECT_EQ(text[45], 0x20);
    EXPECT_NE(text.find("PART 1 - GENERAL"), std::string::npos);

    // "Lum" in the text marks it French even in an English project.
    const std::string lum = folder("lum.txt", "PART 1 - GENERAL\r\nLumi\xE8re du jour.\r\n");
    ASSERT_EQ(importDocumentText(store, s, lum, noOffice, text), err::Ok);
    EXPECT_EQ(text[45], 0x21);

    // A document that gives no body adds nothing.
    const std::string empty = folder("empty.txt", "");
    // The empty file has its own error code here, while the batch below simply passes over it and
    // goes on to the next document, giving 2 of 3.
    EXPECT_EQ(importDocumentText(store, s, empty, noOffice, text), err::ShortRead);
    EXPECT_EQ(importDocuments(a, {doc, empty, lum}, noOffice, &views), 2);
    EXPECT_EQ(a.sectionCount(), 2);
    const SectionEntry& e = entryOf(makeCodenum(s, 1, 1));
    EXPECT_EQ(e.sourceType, 0);
    EXPECT_EQ(e.level, 3);
    // The row takes its name from the file name, s09910.txt. Six characters are compared because
    // the name field has a fixed size.
    EXPECT_EQ(std::string(e.name.data(), 6), "s09910");
}

TEST_F(AddSectionCommands, OurOwnRtfExportImportsWithItsNumberAndTitle)
{
    const std::string office = DocumentConverter::findOffice();
    // The RTF files reach the import through the converter, which needs the office program, so the
    // whole test is skipped without it.
    if (office.empty())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/deps.sh installs libreoffice-writer-nogui)";
    const int s = newProject();
    SectionAdding a = adding(s);
    // A round trip: a section is exported to RTF, the RTF is imported, and the new row is compared
    // with the row the same section gives when added directly.
    const auto exported = exportSectionToRtf(readAll(sourceFile("sectiontext/tests/data/rtf/section-f0.mas")),
                                             SectionExportOptions{});
    ASSERT_TRUE(exported.ok) << exported.error;
    const std::string header = folder("header.rtf", rtfFileText(exported.lines));
    // The title the section itself gives when added as it is.
    const int own = newProject("own.spp");
    // The direct add goes to a second project, so that the first holds nothing but the imported
    // documents and their positions stay 1 and 2.
    SectionAdding ownAdding = adding(own);
    ASSERT_EQ(addSectionFiles(ownAdding, {sourceFile("sectiontext/tests/data/rtf/section-f0.mas")}, &views), 1);
    const SectionEntry& ownEntry = entryOf(makeCodenum(own, 1, 1));
    // The title array need not end in a zero when it is full, hence strnlen with the array size as
    // its limit.
    const std::string ownTitle(ownEntry.title.data(), strnlen(ownEntry.title.data(), ownEntry.title.size()));
    // The comparison further down covers only as many characters as the expected title has, so an
    // empty one would match any row.
    ASSERT_FALSE(ownTitle.empty());
    EXPECT_EQ(numberText(ownEntry), "08 11 00");
    // A document without a page header that opens with its heading.
    const std::string heading = folder("heading.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
                                                      "\\pard SECTION 03 11 00\\par CONCRETE FORMING\\par"
                                                      "\\pard PART 1 - GENERAL\\par 1.1 SUMMARY\\par}");
    EXPECT_EQ(importDocuments(a, {header, heading}, DocumentConverter(), &views), 2) << ::testing::PrintToString(shownTexts());
    ASSERT_EQ(a.sectionCount(), 2);
    // Position 1 is the document whose number and title come from the exported page header,
    // position 2 the one where they stand in the opening lines of the body. The order follows the
    // list given to the import.
    const struct {
        codenum code;
        std::string number, title;
    } cases[] = {{makeCodenum(s, 1, 1), "08 11 00", ownTitle}, {makeCodenum(s, 1, 2), "03 11 00", "CONCRETE FORMING"}};
    for (const auto& c : cases) {
        const SectionEntry& e = entryOf(c.code);
        EXPECT_EQ(numberText(e), c.number);
        EXPECT_EQ(std::string(e.title.data(), c.title.size()), c.title) << std::string(e.title.data(), e.title.size());
    }

    // The header lines keep the columns of the export's tab stops (3744 and
    // 7920 twips: columns 26 and 55).
    std::string text;
    ASSERT_EQ(importDocumentText(store, s, header, DocumentConverter(), text), err::Ok);
    // Gives the column of a word in its line. Adding 2 steps over the line break and the one byte
    // that opens each line: with the break at 100 and the word at 128, the column is 128 - 102 =
    // 26. On the first line rfind finds nothing, and npos + 2 wraps to 1, which still leaves out
    // that opening byte.
    const auto columnOf = [&text](const std::string& word) {
        const std::size_t at = text.find(word);
        return at == std::string::npos ? std::string::npos : at - (text.rfind('\n', at) + 2);
    };
    // A column is 144 twips, a tenth of an inch: 3744 / 144 = 26 and 7920 / 144 = 55.
    const struct {
        std::string word;
        std::size_t column;
    } columns[] = {{"Doors and Frames", 26}, {"Hollow Metal", 26}, {"Section 08 11 00", 55}, {"Page 1", 55}};
    for (const auto& c : columns)
        EXPECT_EQ(columnOf(c.word), c.column) << c.word << "\n" << text.substr(0, 600);
}

// A zip of stored (uncompressed) entries, as word processors write their
// documents: entries in order, then the central directory.
std::string storedZip(const std::vector<std::pair<std::string, std::string>>& entries)
{
    // The standard CRC-32 that zip entries carry, taken bit by bit with the reflected polynomial.
    // Zip readers use it to check the data, so a wrong value could get the document rejected.
    auto crc32 = [](const std::string& data) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (const unsigned char b : data) {
            c ^= b;
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return ~c;
    };
    // Appends the low bytes of v, least significant first, whatever the byte order of the machine.
    // The signature 0x04034b50 comes out as 50 4B 03 04, which starts with "PK".
    auto le = [](std::string& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    std::string zip, central;
    for (const auto& [name, data] : entries) {
        // The offset must be taken before anything of this entry is appended, since the central
        // directory has to point at the start of the local header.
        const std::uint32_t offset = static_cast<std::uint32_t>(zip.size()), crc = crc32(data),
                            size = static_cast<std::uint32_t>(data.size());
        // Local and central headers share most of their fields in the same order, so one lambda
        // writes both. The central form adds the version it was made by in front and five fields,
        // ending with the offset, before the name.
        auto head = [&](std::string& out, bool inCentral) {
            le(out, inCentral ? 0x02014b50u : 0x04034b50u, 4);
            if (inCentral)
                le(out, 20, 2);
            le(out, 20, 2);       // version needed
            le(out, 0, 2);        // flags
            le(out, 0, 2);        // stored
            le(out, 0, 2);        // time
            le(out, 0x21, 2);     // date: 1980-01-01
            le(out, crc, 4);
            // Written twice, as compressed and uncompressed size: the two are equal for stored
            // data.
            le(out, size, 4);
            le(out, size, 4);
            le(out, static_cast<std::uint32_t>(name.size()), 2);
            le(out, 0, 2);        // extra
            if (inCentral) {
                le(out, 0, 2);    // comment
                le(out, 0, 2);    // disk
                le(out, 0, 2);    // internal attributes
                le(out, 0, 4);    // external attributes
                le(out, offset, 4);
            }
            out += name;
        };
        // The data must follow its local header directly, while the central records gather in a
        // string of their own until every entry is written.
        head(zip, false);
        zip += data;
        head(central, true);
    }
    // The end record needs the position where the central directory starts, so it is read before
    // the directory is appended.
    const std::uint32_t at = static_cast<std::uint32_t>(zip.size());
    zip += central;
    // The end record: two disk numbers written as one four-byte zero, the entry count for this
    // disk and in total, the size and start of the directory, and an empty comment.
    le(zip, 0x06054b50u, 4);
    le(zip, 0, 4);
    le(zip, static_cast<std::uint32_t>(entries.size()), 2);
    le(zip, static_cast<std::uint32_t>(entries.size()), 2);
    le(zip, static_cast<std::uint32_t>(central.size()), 4);
    le(zip, at, 4);
    le(zip, 0, 2);
    return zip;
}

// The same three paragraphs as a Word (.docx) and an OpenDocument (.odt) file.
const char* const kParagraphs[] = {"PART 1 - GENERAL", "1.1 G\xC3\x89N\xC3\x89RALIT\xC3\x89S",
                                   ".1 Section includes paint."};

// The smallest package a reader can follow: the content types, a relationship naming
// word/document.xml as the main part, and that part. The paragraphs go into the XML unescaped, so
// kParagraphs must hold no ampersand or angle bracket.
std::string docxDocument()
{
    std::string body;
    for (const char* p : kParagraphs)
        body += std::string("<w:p><w:r><w:t>") + p + "</w:t></w:r></w:p>";
    return storedZip({
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
         "content-types\"><Default Extension=\"rels\" ContentType=\"application/"
         "vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
         "2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
        {"word/document.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"http://"
                              "schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
                                  body + "</w:body></w:document>"},
    });
}

// The mimetype entry comes first and uncompressed, as OpenDocument requires for recognising the
// file. storedZip keeps the given order and compresses nothing, so it meets both conditions.
std::string odtDocument()
{
    std::string body;
    for (const char* p : kParagraphs)
        body += std::string("<text:p>") + p + "</text:p>";
    return storedZip({
        {"mimetype", "application/vnd.oasis.opendocument.text"},
        {"META-INF/manifest.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:"
         "opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\"><manifest:file-entry manifest:full-path=\"/\" "
         "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/><manifest:file-entry "
         "manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/></manifest:manifest>"},
        {"content.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content xmlns:office=\"urn:oasis:"
                        "names:tc:opendocument:xmlns:office:1.0\" xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:"
                        "text:1.0\" office:version=\"1.2\"><office:body><office:text>" +
                            body + "</office:text></office:body></office:document-content>"},
    });
}

TEST_F(AddSectionCommands, ImportTypesEveryDocumentByItsContent)
{
    const DocumentConverter office;
    const int s = newProject();
    SectionAdding a = adding(s);
    // The length is given because the data holds zero bytes; without it the string would end at
    // the first one. 8 signature bytes, 4 of length, 4 of type and 4 of width make 20.
    const std::string png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x01", 20);
    // Word documents of the older formats and RTF go the way they went before
    // (their own tests); the zip documents are new, and need LibreOffice.
    const struct Case {
        std::string path;
        bool imports;
        bool needsOffice;
    } cases[] = {
        {folder("s09911.docx", docxDocument()), true, true},
        {folder("s09912.odt", odtDocument()), true, true},
        {folder("utf8.txt", "PART 1 - GENERAL\r\n1.1 G\xC3\x89N\xC3\x89RALIT\xC3\x89S\r\n"), true, false},
        {folder("bom.txt", "\xEF\xBB\xBFPART 1 - GENERAL\r\n1.1 G\xC3\x89N\xC3\x89RALIT\xC3\x89S\r\n"), true, false},
        {folder("ansi.txt", "PART 1 - GENERAL\r\n1.1 G\xC9N\xC9RALIT\xC9S\r\n"), true, false},
        {folder("picture.txt", png), false, false},
        {folder("picture.png", png), false, false},
        {folder("empty.txt", ""), false, false},
        {folder("empty.doc", ""), false, false},
        {folder("notes.zip", storedZip({{"notes.txt", "PART 1 - GENERAL"}})), false, false},
    };
    for (const Case& c : cases) {
        if (c.needsOffice && !office.available())
            continue;
        // Cleared for each case, so that the first message seen below belongs to this file.
        capture.notifier.shown.clear();
        std::string text;
        const StoreError rc = importDocumentText(store, s, c.path, office, text);
        if (c.imports) {
            EXPECT_EQ(rc, err::Ok) << c.path;
            // \xC9 is the Windows-1252 E acute; the section holds it as its OEM byte.
            EXPECT_NE(text.find("G\x90N\x90RALIT\x90S"), std::string::npos) << c.path << "\n" << text;
            // "PK" opens every zip entry, so finding it would mean that the package itself was
            // read as text.
            EXPECT_EQ(text.find("PK"), std::string::npos) << c.path;
        } else {
            EXPECT_NE(rc, err::Ok) << c.path;
            ASSERT_FALSE(capture.notifier.shown.empty()) << c.path;
            // The message has to name the file, or the user of a batch could not tell which
            // document was refused.
            EXPECT_NE(capture.notifier.shown.front().text.find(c.path), std::string::npos)
                << c.path << ": " << capture.notifier.shown.front().text;
        }
    }
    // A refused file adds nothing: a batch adds exactly the others.
    EXPECT_EQ(importDocuments(a, {cases[2].path, cases[5].path, cases[6].path, cases[7].path, cases[4].path}, office,
                              &views),
              2);
    EXPECT_EQ(a.sectionCount(), 2);
    // Placed last, so the cases that need no converter have already been checked when the test is
    // marked as skipped.
    if (!office.available())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/deps.sh installs libreoffice-writer-nogui): "
                        "the .docx and .odt cases did not run";
}

} // namespace
} // namespace tamrin
