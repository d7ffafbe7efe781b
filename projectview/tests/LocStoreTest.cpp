// Building and storing the List of Contents in a project made by the store.
#include "ReportTestSupport.h"
#include "platform/FixedField.h"
#include "projectview/reports/ListOfContents.h"
#include "projectview/reports/LocText.h"
#include "projectview/reports/ReportStrings.h"
#include "store/project/SectionEntryText.h"
#include "store/testing/RecordingViewRefresher.h"
#include "store/undo/CommandLock.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

using testing::headedSection;

// Starts each test with a project holding two English sections, Structural Steel first and
// Painting last. Tests call build() to make the list and storedText() to read back what the store
// keeps.
class LocStore : public testing::StoreFixture {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running on a project that was not made.
        ASSERT_EQ(store.createProject(3, slot, 0, 1, false, path("job.spp"), true), err::Ok);
        copyToField(store.slot(slot).header->name, "Harbour Library");
        // Division numbers alone are switched on, which is why the tests look for Division 09 and
        // not for a division title.
        store.slot(slot).header->locFlags = kLocDivisionNumbers;
        addSection("05 12 00", "Structural Steel", 12, 0);
        addSection("09 91 00", "Painting", 3, 0);
    }
    codenum addSection(const char* number, const char* title, int pages, int language)
    {
        std::string stored(number);
        // The entry gets the number without spaces, 051200, while the section's own heading text
        // keeps them.
        stored.erase(std::remove(stored.begin(), stored.end(), ' '), stored.end());
        SectionEntry e = entry(stored, title, 0, 4);
        // The page count is held in one byte, so values above 255 would wrap.
        e.legacyByte = static_cast<std::uint8_t>(pages);
        setLanguage(e, language);
        // Stays at no section if the store refuses, so the caller gets a recognisable result
        // besides the failed check.
        codenum code = kNoSection;
        EXPECT_EQ(store.addSectionBuffer(slot, e, "s.mas", code, headedSection(number, title, {"Text."}), false,
                                         nullptr, 0),
                  err::Ok);
        return code;
    }
    // Language 1 asks for English, 2 for the other language and 3 for both. The result is no
    // section whenever nothing was stored, be it refused or unchanged.
    codenum build(int language = 3, bool forPrinting = false, bool mastersOnly = false)
    {
        LocRequest r;
        r.slot = slot;
        r.language = language;
        r.forPrinting = forPrinting;
        r.mastersOnly = mastersOnly;
        return buildListOfContents(store, chk, r, nullptr, &views);
    }
    std::string storedText(codenum code)
    {
        EXPECT_EQ(store.ZopenSection(code, 0, false, 0, false, true, nullptr, false), err::Ok);
        // The text is copied before the section is reset. The item number in a code starts at 1
        // and the array at 0, hence the subtraction.
        const std::string text = *store.runtime(code).open[static_cast<std::size_t>(codeItem(code) - 1)].text;
        (void)store.resetSection(code);
        return text;
    }
    int slot = 0;
    fakes::RecordingViewRefresher views;
};

TEST_F(LocStore, FirstBuildAddsAMarkedSectionAndASecondChangesNothing)
{
    const codenum loc = build();
    ASSERT_FALSE(isNoSection(loc)) << (capture.notifier.shown.empty() ? "" : capture.notifier.shown[0].text);
    const SectionRecord& r = store.getSectionRecord(loc);
    EXPECT_EQ(r.entry.attributeMask & 0x04, 0x04);
    EXPECT_EQ(r.entry.level, 4);
    EXPECT_EQ(numberText(r.entry), "00 01 11");
    EXPECT_EQ(title(r.entry), "List of Contents");
    // The mask takes in two bits: the high one must be set for the flags to count, and the low
    // one, set for French, must be clear.
    EXPECT_EQ(r.format.flags & 0x81, 0x80) << "English, flags valid";
    const std::string text = storedText(loc);
    EXPECT_NE(text.find("A-RIX000111++"), std::string::npos);
    EXPECT_NE(text.find("05 12 00   Structural Steel"), std::string::npos);
    EXPECT_NE(text.find("Division 09"), std::string::npos);
    EXPECT_EQ(views.refreshes.size(), 1u);

    const int sections = store.sectionsInUse(slot);
    // Cleared so that the single message counted below belongs to the second build.
    capture.notifier.shown.clear();
    EXPECT_TRUE(isNoSection(build()));
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_EQ(capture.notifier.shown[0].text, reportString(reportstr::LocUnchanged));
    EXPECT_EQ(store.sectionsInUse(slot), sections) << "nothing stored";
}

TEST_F(LocStore, OneUndoTakesTheListBack)
{
    // Undo is measured against this count: the list must disappear as one command, named in the
    // menu and returned by its identifier.
    const int before = store.sectionsInUse(slot);
    ASSERT_FALSE(isNoSection(build()));
    std::string menu;
    ASSERT_TRUE(chk.undoMenuText(slot, menu));
    EXPECT_NE(menu.find("List of Contents"), std::string::npos);
    EXPECT_EQ(chk.doUndoLast(slot, nullptr), cmd::ListContents);
    EXPECT_EQ(store.sectionsInUse(slot), before);
}

TEST_F(LocStore, AnUpperCaseTitleIsKeptAndTheNewVersionReplacesIt)
{
    const codenum first = build();
    ASSERT_FALSE(isNoSection(first));
    // Changed in the stored record itself, as if the user had edited the title; the next build
    // must take it over.
    setTitle(store.getSectionRecord(first).entry, "LIST OF CONTENTS");
    // Gives the second build something new to store, since a list that has not changed is refused.
    addSection("07 92 00", "Joint Sealants", 5, 0);
    const codenum second = build();
    ASSERT_FALSE(isNoSection(second));
    // The new version is a section with its own code, though it carries the same number as the old
    // one.
    EXPECT_NE(second, first);
    EXPECT_EQ(numberText(store.getSectionRecord(second).entry), "00 01 11") << "its number is kept";
    EXPECT_NE(storedText(second).find("LIST OF CONTENTS"), std::string::npos);
    EXPECT_NE(storedText(second).find("Joint Sealants"), std::string::npos);
}

TEST_F(LocStore, BothLanguagesInAFrenchProjectDoNotReplaceAnEnglishList)
{
    const codenum english = build(1);
    ASSERT_FALSE(isNoSection(english));
    // Turns the project French after its English list is stored, so the build for both languages
    // now makes a French list. It must not take the English one for its predecessor.
    store.slot(slot).header->language = 1;
    addSection("09 91 01", "Peinture", 2, 1);
    const codenum french = build(3);
    ASSERT_FALSE(isNoSection(french));
    EXPECT_NE(french, english);
    EXPECT_FALSE(store.isRetired(english)) << "the English list stays as it was";
    // The low bit is set for French, the reverse of the first test.
    EXPECT_EQ(store.getSectionRecord(french).format.flags & 0x01, 0x01);
    EXPECT_NE(storedText(french).find("Titre"), std::string::npos);
}

TEST_F(LocStore, PrintingBuildAddsARetiredListWithoutUnknownPageCounts)
{
    // Relies on the order in SetUp: Painting was added last and Structural Steel first.
    const codenum painting = store.lastSectionCode(slot);
    const codenum steel = store.firstSection(slot, true);
    // Differs from the 12 pages given when the section was added, so a 14 in the list can only
    // come from the store's count.
    store.setPageCount(steel, 14);
    store.setPageCount(painting, GroupRuntimeTable::kUnknownPages);
    const codenum loc = build(1, true);
    ASSERT_FALSE(isNoSection(loc));
    // A list built for printing gets level 8, where an ordinary one gets 4.
    EXPECT_EQ(store.getSectionRecord(loc).entry.level, 8);
    EXPECT_TRUE(store.isRetired(loc)) << "retired when stored";
    const std::string text = storedText(loc);
    EXPECT_EQ(text.find("Painting"), std::string::npos);
    // The title fills 16 of its 49 columns and 9 more lie before the count, so 49 - 16 + 9 = 42
    // spaces stand between them.
    EXPECT_NE(text.find("Structural Steel" + std::string(49 - 16 + 9, ' ') + "14\r\n"), std::string::npos)
        << "the store's printed page count";
}

TEST_F(LocStore, RefusalsStoreNothing)
{
    const int before = store.sectionsInUse(slot);
    // Another command holds the lock.
    {
        // Held just for this block; leaving it releases the lock, so the refusals after it have
        // their own causes.
        const CommandLock other(&chk, slot, cmd::UppercaseTitles, CommandLockKind::Sections);
        ASSERT_TRUE(other.granted());
        EXPECT_TRUE(isNoSection(build()));
        ASSERT_FALSE(capture.notifier.shown.empty());
        EXPECT_NE(capture.notifier.shown.back().text.find("Another command"), std::string::npos);
        std::string menu;
        EXPECT_FALSE(chk.undoMenuText(slot, menu)) << "the checkpoint is discarded";
    }
    // A suffix of 999 leaves no number for the other language.
    copyToField(store.slot(slot).header->locSuffix, "999");
    // The other language takes the number after the suffix, and 999 has none.
    EXPECT_TRUE(isNoSection(build(2)));
    // Masters only, with no structured master in the project.
    capture.notifier.shown.clear();
    // The suffix is still 999, but a list for both languages uses that number itself, so the
    // missing masters are what stops this build.
    EXPECT_TRUE(isNoSection(build(3, false, true)));
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_NE(capture.notifier.shown[0].text.find("at least one editable section"), std::string::npos);
    // One count at the end covers all three refusals.
    EXPECT_EQ(store.sectionsInUse(slot), before);
}

} // namespace
} // namespace tamrin
