/*
 * Exercises sections from their packed entry fields up to their stored texts. The first test works
 * on a bare SectionEntry: numbers, titles, language bits and attributes. The others create a
 * project in a slot, add sections from buffers or files, and check the limit on their number, the
 * filtered walks and what the text records hold. Failed adds are checked too, since they must
 * leave the end of the written data or the caller's code as it was.
 */
#include "StoreFixture.h"

#include "store/project/SectionNumber.h"

namespace tamrin::testing {
namespace {

using Sections = StoreFixture;

TEST(SectionEntryText, NumbersTitlesAndKeys)
{
    SectionEntry e;
    // The result is true only for the text with a suffix. "051200" is stored and still gives
    // false, as refused texts do, so the tests read the number back to see what happened.
    EXPECT_FALSE(setShortNumber(e, ""));
    EXPECT_TRUE(setShortNumber(e, "01 23 45.02"));
    EXPECT_EQ(std::string(e.number.data(), 6), "012345");
    EXPECT_EQ(e.numberSuffix1, 0x82);
    EXPECT_EQ(numberText(e), "01 23 45.02");
    // The flag puts an underscore between number and suffix: "012345_02" with it, "01234502"
    // without.
    EXPECT_EQ(sectionFileKey(e, true), "012345_02");
    EXPECT_EQ(sectionFileKey(e, false), "01234502");
    e.numberSuffix2 = 0x83;
    EXPECT_EQ(numberText(e), "01 23 45.02.03");

    EXPECT_FALSE(setShortNumber(e, "09100"));
    // The shorter number must clear both earlier suffixes, or the text below would still end in
    // ".02.03".
    EXPECT_EQ(e.numberSuffix1, 0);
    EXPECT_EQ(numberText(e), "09100");
    EXPECT_EQ(sectionFileKey(e, true), "09100");
    EXPECT_FALSE(setShortNumber(e, "051200"));
    EXPECT_EQ(numberText(e), "05 12 00");
    // Texts of no number form change nothing (they were read by position).
    for (const char* bad : {"1", "05 1", "0512 00", "05 12 0", "AB  CD EF"}) {
        EXPECT_FALSE(setShortNumber(e, bad)) << bad;
        EXPECT_EQ(numberText(e), "05 12 00") << bad;
    }

    setTitle(e, std::string(100, 'T'));
    // A title keeps at most 79 characters; the rest of the hundred is dropped.
    EXPECT_EQ(title(e), std::string(79, 'T'));
    setTitle(e, "Short");
    EXPECT_EQ(title(e), "Short");
    e.languageBits = 0x15;
    setLanguage(e, 2);
    // The language sits in the top two bits: 0x15 with 0xC0 added is 0xD5. Value 7 clears those
    // bits, and the low six stay 0x15 both times.
    EXPECT_EQ(e.languageBits, 0xD5);
    setLanguage(e, 7);
    EXPECT_EQ(e.languageBits, 0x15);
    e.attributeSet = 0x01;
    e.attributeValues = 0x01;
    EXPECT_EQ(attributeBit(e, 0x01), 1);
    // An attribute missing from attributeSet gives -1, so "not set" stays distinct from a value.
    EXPECT_EQ(attributeBit(e, 0x02), -1);
}

TEST_F(Sections, TheProjectHoldsAtMost4096Sections)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, "", true), err::Ok);
    codenum code = kNoSection;
    // A project has 64 groups of 64 items. This fills all 4096, and the last code must be group
    // 64, item 64.
    for (int i = 0; i < 64 * 64; ++i)
        ASSERT_EQ(store.addSection(slot, entry("010000", "x"), {}, code), err::Ok) << i;
    EXPECT_EQ(code, makeCodenum(slot, 64, 64));
    const std::uint32_t end = store.slot(slot).writeEnd;
    EXPECT_EQ(store.addSection(slot, entry("010000", "x"), {}, code), err::TooManyGroups);
    // The refused add must write nothing: the end of the data and the section count stay as they
    // were.
    EXPECT_EQ(store.slot(slot).writeEnd, end);
    EXPECT_EQ(store.sectionsInUse(slot), 4096);
}

TEST_F(Sections, WalksFiltersKindsAndLanguages)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, "", true), err::Ok);
    const codenum en = add(slot, "010000", text("en"));
    const codenum fr = add(slot, "020000", text("fr"));
    store.getSectionRecord(fr).entry.attributeSet = 0x01;
    store.getSectionRecord(fr).entry.attributeValues = 0x01;
    // Attribute 0x01 is set in both sections but its value is on only in fr. The walks below use
    // this: language 2 finds fr and language 1 finds en.
    store.getSectionRecord(en).entry.attributeSet = 0x01;
    SectionEntry top = entry("000000", "List of Contents");
    top.kind = SectionEntry::kLocTop;
    codenum retiredTop = kNoSection, liveTop = kNoSection;
    ASSERT_EQ(store.addSectionBuffer(slot, top, "loc", retiredTop, text("old loc"), false, nullptr, 0), err::Ok);
    // The retired section comes first in the project, so a search that stopped at the first match
    // of the kind would return it instead of the live one.
    store.setSectionRetired(retiredTop, nullptr);
    ASSERT_EQ(store.addSectionBuffer(slot, top, "loc", liveTop, text("loc"), false, nullptr, 0), err::Ok);
    EXPECT_EQ(store.findSectionOfKind(slot, SectionEntry::kLocTop), liveTop);
    EXPECT_EQ(store.findSectionOfKind(slot, SectionEntry::kLocBottom), kNoSection);

    const SectAttrFilter all = SectAttrFilter::all();
    EXPECT_EQ(store.firstSectionInLanguage(slot, true, all, 2), fr);
    EXPECT_EQ(store.firstSectionInLanguage(slot, true, all, 1), en);
    EXPECT_EQ(store.nextSectionInLanguage(en, true, all, 1), kNoSection);
    // The contents section was added after fr, yet this walk ends at fr.
    EXPECT_EQ(store.lastSectionInLanguage(slot, true, all, 3), fr);
    // A default filter lets no section through; a walk over everything needs
    // SectAttrFilter::all().
    SectAttrFilter none;
    EXPECT_EQ(store.findFirstSection(slot, false, none), kNoSection);

    // Sorting by number ignores letter case.
    EXPECT_LT(store.compareSectionsByNumber(en, fr), 0);
    EXPECT_EQ(store.compareSectionsByNumber(fr, fr), 0);
}

TEST_F(Sections, StoredTextsKeepTheirFormatLineInTheHead)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, "", true), err::Ok);
    std::string line;
    ASSERT_EQ(store.projectFormatLine(slot, line), err::Ok);
    // With an empty line the checks below would pass without showing that the line was taken out
    // and put back.
    ASSERT_FALSE(line.empty());
    const std::string body = text("body", 4);
    const codenum code = add(slot, "010000", line + body);
    SectionTextRecord head;
    std::string name, stored;
    ASSERT_EQ(store.readTextRecord(slot, store.textRecordOffset(code), head, &name, &stored), err::Ok);
    EXPECT_EQ(stored, body); // the line is kept parsed in the head only
    EXPECT_EQ(name, "src/010000.mas");
    EXPECT_TRUE(head.formatLine.usable());
    std::string handedOut;
    ASSERT_EQ(store.readSectionTextRecord(slot, store.textRecordOffset(code), head, nullptr, &handedOut, nullptr),
              err::Ok);
    EXPECT_EQ(handedOut.substr(handedOut.size() - body.size()), body);
    // Only the tail is compared with the body, so the length is what shows that a line of the same
    // size was put back in front.
    EXPECT_EQ(handedOut.size(), body.size() + line.size());
}

TEST_F(Sections, FilesAreStoredCleanedAndEmptyOnesRefused)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, "", true), err::Ok);
    const std::string source = path("import.txt");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // addSection reads it.
    std::ofstream(source, std::ios::binary) << std::string(200, 'x') << "\r\nshort\r\n";
    codenum code = kNoSection;
    SectionEntry imported = entry("010000", "Imported", 0, 2);
    ASSERT_EQ(store.addSection(slot, imported, source, code), err::Ok);
    SectionTextRecord head;
    std::string name, body;
    ASSERT_EQ(store.readTextRecord(slot, store.textRecordOffset(code), head, &name, &body), err::Ok);
    // The 200-byte line is cut to 163 bytes and keeps its line end; the short line is unchanged.
    EXPECT_EQ(body, std::string(163, 'x') + "\r\nshort\r\n");
    EXPECT_EQ(name, source);
    EXPECT_FALSE(store.getSectionRecord(code).entry.date.empty()); // the file's time

    std::ofstream(path("empty.txt"));
    EXPECT_EQ(store.addSection(slot, imported, path("empty.txt"), code), err::ShortRead);
    codenum none = kNoSection;
    EXPECT_EQ(store.addSectionBuffer(slot, imported, "n", none, "", false, nullptr, 0), err::ShortRead);
    // A failed add must not touch the caller's code.
    EXPECT_EQ(none, kNoSection);
}

} // namespace
} // namespace tamrin::testing
