// Structured (SGML) sections: converted to line text on the way out, their
// template heads patched, and a text that converts to nothing refused.
#include "StoreFixture.h"

#include "master/driver/ParseDriver.h"
#include "master/parser/SGMLParser.h"
#include "platform/AppSingletons.h"
#include "sectiontext/tagreader/TagServr.h"
#include "platform/FixedField.h"
#include "platform/PrivateTemp.h"
#include "sectiontext/util/FileUtils.h"
#include "store/headers/HDRUtils.h"
#include "store/project/StructuredText.h"
#include "store/testing/RecordingViewRefresher.h"

#include <filesystem>

namespace tamrin::testing {
namespace {

// Reads a master from the parser's own test data, so the store and the parser are tried on the
// same input.
std::string masterFixture(const std::string& name)
{
    return StoreFixture::contents(std::string(TAMRIN_SOURCE_DIR) + "/master/tests/data/" + name);
}

// The parser's own conversion, without its format line.
std::string parserLineText(const std::string& sgml, int language)
{
    // The expected text comes from running the parser directly, not through the store, so a fault
    // in the store's conversion can't hide in both sides of a comparison.
    SGMLParser parser;
    parser.setInputBuffer(sgml.data(), sgml.size());
    std::string out;
    ProcessRequest r;
    r.language = language;
    r.output = &out;
    EXPECT_NE(processBuffer(parser, r), kProcessFailed);
    // The first 48 characters are dropped as the format line. An output of 48 or fewer gives an
    // empty string, which the callers' checks for an empty expected text then catch.
    return out.size() > 48 ? out.substr(48) : std::string();
}

// Counts the files in the private temp folder whose names begin with the prefix. A test takes the
// count before and after a failing call, since the folder may already hold such files.
int filesWithPrefix(const std::string& prefix)
{
    int n = 0;
    // rfind with position 0 can match only at the start of the name, so a prefix found further on
    // in a name does not count.
    for (const auto& f : std::filesystem::directory_iterator(privateTempFolder()))
        if (f.path().filename().string().rfind(prefix, 0) == 0)
            ++n;
    return n;
}

class StructuredSection : public StoreFixture {
public:
    // Creates sgml.spp under the fixture's path and returns its slot. The check is an EXPECT
    // because gtest's ASSERT macros can't be used in a function that returns a value.
    int newProject(int headerStyle = 0)
    {
        int slot = 0;
        EXPECT_EQ(store.createProject(0, slot, 0, headerStyle, false, path("sgml.spp"), true), err::Ok);
        return slot;
    }
};

// A master with a head and paragraphs for the public and the private copy.
const std::string kFilteredMaster =
    "<!doctype rix>\n<sect ID=\"S011100\"><header><no>01&nbsp;11&nbsp;00</no><title><eng>Summary of Work</eng>"
    "<fr>Sommaire des travaux</fr></title></header>\n<sectcon><general>\n"
    "<para><title><eng>Common</eng></title><text><eng>For everyone.</eng></text></para>\n"
    "<para privpub=\"private\"><title><eng>Private Only</eng></title><text><eng>Private paragraph.</eng></text></para>\n"
    "<para privpub=\"public\"><title><eng>Public Only</eng></title><text><eng>Public paragraph.</eng></text></para>\n"
    "</general></sectcon></sect>\n";

// Builds a format line to put in front of raw SGML. The valid flag is set before the settings are
// written into the line, so the line carries it.
std::string defaultFormatLine()
{
    FormatLine line = FormatLine::makeDefault();
    FormatSettings settings = FormatSettings::makeDefault();
    settings.flags |= FormatSettings::kValid;
    settingsToFormatLine(line, settings);
    return writeFormatLine(line);
}

// For each language the edit file must be a format line followed by exactly the parser's own text.
// The same section is then taken back, verified and opened as line text, and the stored master
// must outlast all three.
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
        // The result is the length of the format line at the start of the file, and 0 would mean
        // that none was read. Everything from that offset on is the section's text.
        const std::size_t prefix = parseFormatLine(line, handed);
        ASSERT_GT(prefix, 0u);
        EXPECT_EQ(handed.substr(prefix), expected) << "language " << language;
        FormatSettings decoded = FormatSettings::makeDefault();
        ASSERT_TRUE(formatLineToSettings(decoded, line, 0));
        // The masked flag is compared with the loop's language itself: 0 for English, 1 for
        // French.
        EXPECT_EQ(decoded.flags & FormatSettings::kFrench, language);
        // The edit is dropped here so that the section is closed again when the second language
        // opens it.
        ASSERT_EQ(store.discardSection(code), err::Ok);
    }

    // Taking the edit back stores line text; the master itself stays.
    std::string file;
    // After an edit, closeSection hands back a new code in fresh. The new section has source type
    // 0 and no SGML tags, while the old code must not be retired.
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
        // The verify uses the parser installed as the application's singleton. Installing a local
        // one for this block lets the test read afterwards what that run found in the master's
        // header.
        ScopedAppSingleton<SGMLParser> installed(&parser);
        EXPECT_EQ(store.verifySectionText(code, 0), err::Ok);
    }
    EXPECT_EQ(std::string(fieldText(parser.header().englishTitle)), "Summary of Work");
    EXPECT_FALSE(store.isSectionOpen(code));

    // This call leaves the section open, unlike the verify above. A second verify must therefore
    // be refused with SectionOpen until resetSection closes the section.
    ASSERT_EQ(RixPIOCore::of(store).openSectionAsLineText(code, nullptr), err::Ok);
    EXPECT_EQ(store.verifySectionText(code, 0), err::SectionOpen);
    // Item numbers in a code start at 1 and the open array at 0, so item 1 is found at index 0.
    const std::string& open = *store.runtime(code).open[static_cast<std::size_t>(codeItem(code) - 1)].text;
    EXPECT_NE(open.find(parserLineText(sgml, 0)), std::string::npos);
    EXPECT_EQ(store.resetSection(code), err::Ok);
}

// Plain words without markup convert to nothing. Each way of asking for line text must then fail
// with ConversionFailed and leave no open section, no file and no new section behind.
TEST_F(StructuredSection, ATextThatConvertsToNothingIsAnErrorOnEveryPath)
{
    const int slot = newProject();
    const codenum code = add(slot, "012345", "Plain words where a master should be, and no markup at all.\r\n", 1);
    const codenum last = store.lastSectionCode(slot);
    // Taken before the first attempt, because only a change in the count would show a temp file
    // left over from the failed conversion.
    const int before = filesWithPrefix("012345_");

    std::string file;
    EXPECT_EQ(store.createSectionEditFile(code, file, 0, 1), err::ConversionFailed);
    // The caller's file name stays empty too, so it can't be taken for an edit file that exists.
    EXPECT_TRUE(file.empty());
    EXPECT_EQ(filesWithPrefix("012345_"), before);
    EXPECT_FALSE(store.isSectionOpen(code));

    // The third argument asks for conversion here. The last call of this test passes false for it
    // and succeeds on the same stored text.
    EXPECT_EQ(store.ZopenSection(code, 0, true, 1, false, false, nullptr, false), err::ConversionFailed);
    EXPECT_FALSE(store.isSectionOpen(code));
    EXPECT_EQ(RixPIOCore::of(store).openSectionAsLineText(code, nullptr), err::ConversionFailed);
    EXPECT_FALSE(store.isSectionOpen(code));
    // The format is fetched first, as writing the edit data needs one. The write must fail before
    // out.spd comes into being.
    const FormatSettings format = store.effectiveSectionFormat(code, 0);
    EXPECT_EQ(RixPIOCore::of(store).writeSectionEditData(code, path("out.spd"), format, 1), err::ConversionFailed);
    EXPECT_FALSE(fileExists(path("out.spd")));
    // The last code is the one noted at the start, so none of the failed attempts appended a
    // section.
    EXPECT_EQ(store.lastSectionCode(slot), last);

    // Without conversion the stored SGML can still be read as it is.
    ASSERT_EQ(store.ZopenSection(code, 0, false, 1, false, true, nullptr, false), err::Ok);
    EXPECT_EQ(store.resetSection(code), err::Ok);
}

// A section added with source type 6 opens with its entry's title in place of the title in the
// stored master.
TEST_F(StructuredSection, ATemplateOpensWithItsEntryInTheHead)
{
    const int slot = newProject();
    std::string sgml = masterFixture("minimal.sgm");
    // The title holds an ampersand and angle brackets, which would read as markup if they reached
    // the parser unescaped. Finding them unchanged in the open text shows that they were escaped
    // on the way in and read back on the way out.
    SectionEntry e = entry("012345", "Roofing & <Cladding>", 6);
    copyToField(e.approvalDate, "2024-01-31");
    codenum code = kNoSection;
    ASSERT_EQ(store.addSectionBuffer(slot, e, "NewSectn.sgm", code, sgml, false, nullptr, 0), err::Ok);
    ASSERT_EQ(store.ZopenSection(code, 0, true, 1, false, false, nullptr, false), err::Ok);
    const std::string& open = *store.runtime(code).open[static_cast<std::size_t>(codeItem(code) - 1)].text;
    EXPECT_NE(open.find("Roofing & <Cladding>"), std::string::npos);
    // The title from the master file must be gone, not merely joined by the new one.
    EXPECT_EQ(open.find("Summary of Work"), std::string::npos);
    EXPECT_EQ(store.resetSection(code), err::Ok);
}

// Fills the four head fields in the order English title, French title, number, date. Texts not
// given here keep their defaults.
HdrTexts headTexts(const char* english, const char* french, const char* number, const char* date)
{
    HdrTexts t;
    copyToField(t.sectionTitleEnglish, english);
    copyToField(t.sectionTitleFrench, french);
    copyToField(t.sectionNumber, number);
    copyToField(t.date, date);
    return t;
}

// Checks the patched head letter for letter, together with the returned growth, which is the
// change in length and can be negative.
TEST(PatchSgmlHead, WritesTheHeadWithItsTextsEscaped)
{
    // Each case starts from a fresh copy of this head, as patchSgmlHead changes the string it is
    // given.
    const std::string head = "<sect ID=\"S000000\"><header><no>00 00 00</no><title><eng>Old</eng><fr>Vieux</fr>"
                             "</title></header><APRVLDT>1999</APRVLDT>";
    struct Case {
        const char* what;
        HdrTexts texts;
        std::string expected;
    };
    // The ID is S followed by the digits of the number alone, so "01 23 45.1" gives S0123451 and a
    // number with markup in it can't break out of the attribute. In element text the ampersand and
    // angle brackets are escaped but quotes stay. Empty titles leave the old ones standing,
    // whereas an empty number or date does empty its element.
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
        // For the plain case the ID grows by 1, the number by 2, the titles by 4 and 2 and the
        // date by 6, so the growth is 15. The case with empty texts loses 6, 8 and 4 characters
        // and gives -18.
        EXPECT_EQ(growth, static_cast<int>(c.expected.size()) - static_cast<int>(head.size())) << c.what;
    }

    // Only the head window is searched.
    std::string late = std::string(430, ' ') + "<no>00</no>";
    // The number tag comes after 430 blanks, beyond the part that is searched. The patch must then
    // report a growth of 0 and leave the text alone.
    const std::string unchanged = late;
    EXPECT_EQ(patchSgmlHead(late, headTexts("", "", "01", "")), 0);
    EXPECT_EQ(late, unchanged);
}

// The conversion works in place: the one string is input and output. Empty input is a success with
// nothing to do, and a failure must leave the caller's text as it was.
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

    // These words are not empty, so getting nothing out of them is a failure and not an empty
    // result.
    std::string words = "no markup here";
    EXPECT_EQ(convertStructuredText(words, options, 0, true, 1), err::ConversionFailed);
    EXPECT_EQ(words, "no markup here");
}

// Text that outgrows the reader's limit must fail the whole conversion, since a shortened result
// would look like a complete section.
TEST(ConvertStructuredText, TextTheReaderCannotHoldFailsTheConversion)
{
    SGMLParser parser;
    // The conversion picks up the installed parser, which is how the limit set on this reader
    // reaches it.
    ScopedAppSingleton<SGMLParser> scope(&parser);
    ParserRunOptions options;
    std::string sgml = masterFixture("minimal.sgm");
    const std::string original = sgml;
    parser.reader().setMaxPendingText(20);
    EXPECT_EQ(convertStructuredText(sgml, options, 0, true, 1), err::ConversionFailed);
    EXPECT_EQ(sgml, original);
    // With the normal limit back, the same parser converts the same text, so the failed run left
    // nothing behind that spoils the next one.
    parser.reader().setMaxPendingText(TagServr::kMaxPendingText);
    EXPECT_EQ(convertStructuredText(sgml, options, 0, true, 1), err::Ok);
}

// Runs one buffer of format line plus SGML through the static conversion for several languages,
// filters and failures. The output must keep the format line's length and carry the conversion's
// language in it.
TEST(ConvertSectionBuffer, ConvertsBehindAFormatLineOfTheConversionsLanguage)
{
    const std::string line = defaultFormatLine();
    // The checks further down read the character at index 45, which is a blank for English and an
    // exclamation mark for French. The input line must be long enough and start out as English for
    // them to mean anything.
    ASSERT_GT(line.size(), 46u);
    ASSERT_EQ(line[45], ' ');
    const std::string minimal = masterFixture("minimal.sgm");
    // A NUL inside the section ID of a section without a header cuts the
    // first lines short; the line writer must still hold the marked lines after them.
    static constexpr char kNulInId[] = "<!doctype rix>\n<sect ID=\"S01\0" "1100\"><sectcon><general><para><text>"
                                       "<eng>Words of the paragraph.</eng></text></para></general></sectcon></sect>";
    // The length is given because a plain C string would end at the NUL, and the final terminator
    // is left out. The literal is split after the escape, as the digits that follow would
    // otherwise be read as part of it.
    const std::string nulInId(kNulInId, sizeof kNulInId - 1);
    // Filter 2 keeps the public paragraph, 1 the private one and 0 both. The failing cases have
    // null for kept and dropped, which is fine because the loop moves on before it reads them.
    struct Case {
        const char* what;
        std::string sgml;
        bool rebuild;
        int filter;
        int language;
        StoreError rc;
        const char* kept;
        const char* dropped;
    } cases[] = {
        {"French, line rebuilt", minimal, true, 0, 1, err::Ok, "Sommaire des travaux", "Summary of Work"},
        {"English, line kept", minimal, false, 0, 0, err::Ok, "Summary of Work", "Sommaire des travaux"},
        {"a NUL in the section ID", nulInId, true, 0, 0, err::Ok, "Words of the paragraph.", "<sect"},
        {"public copy", kFilteredMaster, true, 2, 0, err::Ok, "Public paragraph.", "Private paragraph."},
        {"private copy", kFilteredMaster, true, 1, 0, err::Ok, "Private paragraph.", "Public paragraph."},
        {"fifteen bytes", "<sect>12345678>", true, 0, 0, err::BufferTooShort, nullptr, nullptr},
        {"no markup", "Plain words where a master should be.", true, 0, 0, err::ConversionFailed, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The output starts with old content, so a failed conversion that merely left the string
        // alone would be noticed.
        std::string out = "stale";
        const StoreError rc =
            RixPIO::convertSectionBufferToLineText(out, line + c.sgml, line.size(), c.rebuild, 1, c.filter, c.language);
        // In the case of fifteen bytes the whole buffer has more than 60, as the format line comes
        // first. BufferTooShort is thus decided on the SGML part alone.
        ASSERT_EQ(rc, c.rc);
        if (rc != err::Ok) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        FormatLine parsed;
        const std::size_t prefix = parseFormatLine(parsed, out);
        ASSERT_EQ(prefix, line.size());
        EXPECT_EQ(out[45], c.language == 1 ? '!' : ' ');
        // Everything before the language character must match the input line, whether or not the
        // line was rebuilt.
        EXPECT_EQ(out.substr(0, 45), line.substr(0, 45));
        EXPECT_EQ(out.substr(prefix).find("<sect"), std::string::npos);
        EXPECT_NE(out.find(c.kept), std::string::npos);
        EXPECT_EQ(out.find(c.dropped), std::string::npos);
        // The helper runs the parser without a filter, so whole texts can be compared only for the
        // unfiltered cases.
        if (c.filter == 0) {
            EXPECT_EQ(out.substr(prefix), parserLineText(c.sgml, c.language));
        }
    }
}

// Duplicating a master makes line text cut down by the filter, while duplicating an ordinary
// section copies it. The test then undoes a copy and goes through the refusals, checking along the
// way that the source is neither retired nor changed.
TEST_F(StructuredSection, DuplicateMakesAProjectSectionOfTheFilteredMaster)
{
    const int slot = newProject(2); // a type-2 project header
    // Number and title are deliberately unlike those in the master's head, so the checks on the
    // copy can tell which of the two sources was used.
    SectionEntry e = entry("019999", "Placeholder", 1);
    e.attributeSet = 1;
    e.attributeValues = 1;
    codenum code = kNoSection;
    ASSERT_EQ(store.addSectionBuffer(slot, e, "master.sgm", code, kFilteredMaster, false, nullptr, 0), err::Ok);

    // The flags here are 2 for public and 4 for private, whereas the buffer conversion above takes
    // 1 for private. With 0 both paragraphs stay, so only the SGML tag can serve as the dropped
    // text.
    struct Case {
        int filterFlags;
        const char* kept;
        const char* dropped;
        std::uint8_t bits;
    } cases[] = {
        {2, "Public paragraph.", "Private paragraph.", 0x02},
        {4, "Private paragraph.", "Public paragraph.", 0x04},
        {0, "Private paragraph.", "<sect", 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filterFlags);
        // The request carries the answer as well: the code of the copy comes back in newCode.
        DuplicateRequest request{code, kNoSection, 1, c.filterFlags, 0};
        ASSERT_EQ(store.duplicateSection(request), err::Ok);
        const codenum copy = request.newCode;
        ASSERT_NE(copy, code);
        EXPECT_EQ(store.lastSectionCode(slot), copy);
        const std::string body = storedText(copy);
        EXPECT_NE(body.find(c.kept), std::string::npos);
        EXPECT_EQ(body.find(c.dropped), std::string::npos);
        EXPECT_NE(body.find("For everyone."), std::string::npos);

        const SectionRecord& r = store.getSectionRecord(copy);
        EXPECT_EQ(r.entry.sourceType, 0);
        EXPECT_EQ(r.entry.level, 2);
        // The copy's attributes follow the filter used. The 1 set on the source's entry is not
        // carried over.
        EXPECT_EQ(r.entry.attributeSet, c.bits);
        EXPECT_EQ(r.entry.attributeValues, c.bits);
        EXPECT_EQ(fieldText(r.entry.number), "011100"); // from the converted header
        EXPECT_EQ(title(r.entry), "Summary of Work");
        // The copy points back to its master by a code without the slot, marked with a flag.
        // Asking either the copy or the master for its master code gives that same local code.
        EXPECT_EQ(r.replacedCode, SectionRecord::kReplacedFlag | localCode(code));
        EXPECT_EQ(store.getMasterCode(copy), localCode(code));
        EXPECT_EQ(store.getMasterCode(code), localCode(code));
        // The copy's header is the project's.
        EXPECT_EQ(r.layout.layoutType, 2);
        // The parser of the header has to know the layout first, so the record's layout is set
        // before the body is read.
        HDRUtils header;
        header.classifyLayout(r.layout);
        header.reset();
        ASSERT_TRUE(header.parseSectionHeader({}, body, sectionformat::LineFormat, false, false));
        EXPECT_EQ(header.sectionTitle(), "Summary of Work");
        EXPECT_FALSE(store.isRetired(code));
        EXPECT_FALSE(store.isSectionOpen(code));
    }

    // A section of the project itself keeps its entry and body; its header
    // takes the project's layout.
    const codenum plain = add(slot, "033000", contents(std::string(TAMRIN_TEST_DATA) + "/header_type1_en.mas"));
    // Filter flag 2 is passed here too, but it must not change a section that isn't a master.
    DuplicateRequest request{plain, kNoSection, 1, 2, 0};
    ASSERT_EQ(store.duplicateSection(request), err::Ok);
    const std::string original = storedText(plain);
    const std::string copied = storedText(request.newCode);
    ASSERT_NE(original.find("PART 1"), std::string::npos);
    // The comparison starts at PART 1 because the header before it may be rewritten for the
    // project's layout.
    EXPECT_EQ(copied.substr(copied.find("PART 1")), original.substr(original.find("PART 1")));
    const SectionRecord& copy = store.getSectionRecord(request.newCode);
    EXPECT_EQ(copy.entry.sourceType, 5);
    EXPECT_EQ(copy.entry.level, 4);
    EXPECT_EQ(title(copy.entry), "Title 033000");
    EXPECT_EQ(copy.layout.layoutType, 2);

    // The copy is undone like any added section; the master stays as it was.
    const codenum before = store.lastSectionCode(slot);
    // The duplicate is made under a checkpoint, with one section announced and one committed, so
    // that a single undo takes it out.
    const int pos = chk.beginCheckpoint(slot, cmd::FilterMaster, 1);
    ASSERT_GE(pos, 0);
    DuplicateRequest undone{code, kNoSection, 1, 2, 0};
    ASSERT_EQ(store.duplicateSection(undone), err::Ok);
    ASSERT_TRUE(chk.commitCheckpoint(slot, pos, 1));
    fakes::RecordingViewRefresher views;
    EXPECT_EQ(chk.doUndoLast(slot, &views), cmd::FilterMaster);
    EXPECT_EQ(store.lastSectionCode(slot), before);
    EXPECT_FALSE(store.isRetired(code));
    EXPECT_EQ(store.getSectionRecord(code).entry.sourceType, 1);

    // Refusals change nothing.
    codenum bare = kNoSection;
    // A section added with an empty text has nothing stored to copy. It also becomes the last
    // section, which the final check relies on.
    ASSERT_EQ(store.addSection(slot, entry("012346", "No text"), {}, bare), err::Ok);
    struct Refusal {
        codenum source;
        StoreError rc;
    } refusals[] = {
        {makeCodenum(8, 1, 1), err::BadSlot},
        {bare, err::NoStoredText},
    };
    for (const Refusal& r : refusals) {
        // newCode starts at 0 and not at kNoSection, so the check proves that the refused call
        // itself wrote kNoSection.
        DuplicateRequest refused{r.source, 0, 1, 0, 0};
        EXPECT_EQ(store.duplicateSection(refused), r.rc);
        EXPECT_EQ(refused.newCode, kNoSection);
    }
    // Opened without conversion, so the refusal that follows comes from the section being open and
    // not from its text.
    ASSERT_EQ(store.ZopenSection(code, 0, false, 0, false, true, nullptr, false), err::Ok);
    DuplicateRequest whileOpen{code, kNoSection, 1, 0, 0};
    EXPECT_EQ(store.duplicateSection(whileOpen), err::SectionOpen);
    EXPECT_EQ(store.resetSection(code), err::Ok);
    // The section without text is still the last one, so none of the three refusals appended
    // anything.
    EXPECT_EQ(store.lastSectionCode(slot), bare);
}

} // namespace
} // namespace tamrin::testing
