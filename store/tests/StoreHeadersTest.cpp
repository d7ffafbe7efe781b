// Section headers in the store: entries from headers, the project's header
// written into an open section, number display and the number item.
#include "store/headers/HDRUtils.h"
#include "store/project/RixPIO.h"
#include "store/headers/SectionHeaderEntry.h"
#include "store/testing/SampleProject.h"

#include "HeaderTestSupport.h"
#include "platform/FixedField.h"
#include "platform/testing/CapturingServices.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

using testing::layoutOfType;
using testing::readFixture;

// Reads headers from files and from memory. The fields that are filled must be right, and the rest
// of the entry must keep its bytes.
TEST(StoreHeaders, HeaderFileFillsTheEntry)
{
    RixPIO store;
    SectionEntry entry;
    // A marker in kept207 shows whether filling the name runs on into the bytes that must be kept.
    entry.kept207.fill(0x33);
    ASSERT_TRUE(store.readHeaderIntoEntry(1, testing::dataPath("header_type1_fr.mas"), layoutOfType(1), &entry));
    // The number is packed without blanks, while name keeps the text as the header shows it, "03
    // 30 00".
    EXPECT_EQ(std::string(entry.number.data(), 6), "033000");
    EXPECT_EQ(entry.numberSuffix1, 0);
    EXPECT_EQ(fieldText(entry.approvalDate), "15-10-2006");
    EXPECT_EQ(fieldText(entry.title), "B\xe9ton coul\xe9 en place Coffrages"); // shown in ANSI
    // The top two bits hold the language: 0x80 for this French header, 0x40 for the English one
    // below.
    EXPECT_EQ(entry.languageBits & 0xC0, 0x80);
    EXPECT_EQ(fieldText(entry.name), "03 30 00");
    EXPECT_EQ(entry.kept207[0], 0x33);

    SectionEntry untouched;
    // A title full of 'x' makes a partial write visible. When the file cannot be read, the whole
    // entry must compare equal to its copy.
    untouched.title.fill('x');
    const SectionEntry before = untouched;
    EXPECT_FALSE(store.readHeaderIntoEntry(0, testing::dataPath("missing.mas"), layoutOfType(1), &untouched));
    EXPECT_EQ(untouched, before);
    // The entry may be null: the call then only tells whether the header can be read.
    EXPECT_TRUE(store.readHeaderIntoEntry(0, testing::dataPath("header_type2_en.mas"), layoutOfType(2), nullptr));

    SectionEntry fromText;
    fromText.sourceType = 0;
    ASSERT_TRUE(
        RixPIOCore::of(store).parseHeaderIntoEntry(0, readFixture("header_type2_en.mas"), layoutOfType(2), fromText));
    EXPECT_EQ(fieldText(fromText.title), "Cast-in-Place Concrete");
    EXPECT_EQ(fromText.languageBits & 0xC0, 0x40);
}

// Gives each test a section in slot 1 whose open text starts with a real type 1 header. The
// section's layout and the project's header style both begin as type 1; a test changes the one it
// is about.
class OpenSectionHeaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The slot has to be occupied before a section can be added to it.
        testing::occupyMemorySlot(store, 1);
        code = testing::addSampleSection(store, 1, "033000", "Cast-in-Place Concrete", "x\r\n");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with
        // kNoSection as its code.
        ASSERT_NE(code, kNoSection);
        store.getSectionRecord(code).layout = layoutOfType(1);
        store.slot(1).header->headerStyle = 1;
        openText() = readFixture("header_type1_en.mas");
    }
    // Returns the stored text itself, not a copy, so a test can replace it before a merge and see
    // the merged bytes afterwards.
    std::optional<std::string>& openText() { return store.runtime(code).open[static_cast<std::size_t>(codeItem(code) - 1)].text; }

    // Parses the merged text afresh, so the checks see what was written and not what the merge
    // held in memory. The type must match the layout used for writing.
    static HDRUtils reread(const std::string& text, int type) { return testing::headerOf(text, type); }

    RixPIO store;
    codenum code = kNoSection;
    fakes::ScopedCapture capture;
};

// The sample section is an edited one (source type 5): its open text is read
// as the line format it holds.
TEST_F(OpenSectionHeaders, ProjectNameAndDateGoIntoTheOpenText)
{
    HdrTexts project;
    project.setProjectName("City Hall", false);
    project.setDateText("2024-02-29");
    project.setBits |= HdrTexts::ProjectNameSet;
    HdrLayout used;
    // With the last argument false the section's own layout is used, and it is handed back through
    // used.
    ASSERT_TRUE(store.mergeProjectHeaderIntoSection(code, &project, 9, 0, &used, false));
    EXPECT_EQ(used, layoutOfType(1));
    HDRUtils again = reread(*openText(), 1);
    EXPECT_EQ(fieldText(again.texts.projectNameEnglish), "City Hall");
    EXPECT_EQ(fieldText(again.texts.date), "2024-02-29");
    // The merge replaces the project's texts only; the section's title comes through from the old
    // header.
    EXPECT_EQ(again.sectionTitle(), "Cast-in-Place Concrete Forming and Accessories");
    // The length is kept beside the text, so it must follow when the new header changes the size.
    EXPECT_EQ(store.runtime(code).open[static_cast<std::size_t>(codeItem(code) - 1)].length, openText()->size());
}

TEST_F(OpenSectionHeaders, ProjectLayoutOfTheStylesClassIsUsedWhenAsked)
{
    // The section's layout is still type 1. Only the true passed as the last argument below makes
    // the merge take type 2 from the project's style.
    store.slot(1).header->headerStyle = 2; // type-2 style, no custom layout
    HdrTexts project;
    project.setProjectName("City Hall", false);
    project.setSecondProjectLine("Phase 3");
    project.setBits |= HdrTexts::ProjectNameSet;
    HdrLayout used;
    ASSERT_TRUE(store.mergeProjectHeaderIntoSection(code, &project, 9, 0, &used, true));
    EXPECT_EQ(used.layoutType, 2);
    HDRUtils again = reread(*openText(), 2);
    EXPECT_EQ(fieldText(again.texts.projectNameEnglish), "City Hall");
    EXPECT_EQ(fieldText(again.texts.secondProjectLine), "Phase 3");
    // The section number must survive the move from the type 1 layout to type 2.
    EXPECT_EQ(fieldText(again.texts.sectionNumber), "Section 03 30 00");
}

TEST_F(OpenSectionHeaders, ATextWithoutHeaderIsLeftAloneWithAWarning)
{
    // The length 7 is needed because the text begins with a NUL; a plain literal would end there
    // and give an empty string.
    openText() = std::string("\0\x03!! \r\n", 7) + std::string(8, '\0');
    const std::string before = *openText();
    HdrTexts project;
    EXPECT_FALSE(store.mergeProjectHeaderIntoSection(code, &project, 0, 0, nullptr, false));
    // A failed merge must leave every byte in place, and the caller is told by the result and by
    // one warning.
    EXPECT_EQ(*openText(), before);
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_NE(capture.notifier.shown[0].text.find("RixPIO::mergeProjectHeaderIntoSection::storeRix1Header::"),
              std::string::npos);
}

TEST_F(OpenSectionHeaders, NumberItemWidensForLongNumbers)
{
    SectionRecord& record = store.getSectionRecord(code);
    record.entry.numberSuffix1 = 0x81;
    record.entry.numberSuffix2 = 0x82;
    HdrLayout layout = layoutOfType(1);
    int format = 3;
    store.adjustNumberItemWidth(code, layout, format); // "03 30 00.01.02": 14 columns and "Section "
    // The item needs 8 + 14 = 22 columns. Ending at column 72 it starts at 51, and item 2 gives
    // way by ending at 49.
    EXPECT_EQ(layout.item(3).firstColumn, 51);
    EXPECT_EQ(layout.item(2).lastColumn, 49);
    format = 1;
    // A fresh layout is taken because the first is already widened. Format 1 needs four columns
    // fewer, so the item starts at 55, not 51.
    HdrLayout compact = layoutOfType(1);
    store.adjustNumberItemWidth(code, compact, format);
    EXPECT_EQ(compact.item(3).firstColumn, 55);
}

} // namespace
} // namespace tamrin
