// Slots, section codes, accessors and the store's format and layout operations.
#include "store/testing/SampleProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace tamrin {
namespace {

using testing::addSampleSection;
using testing::occupyMemorySlot;

// Slot, group and item are stored less one, in 3, 6 and 6 bits: slot 2, group 3, item 4 gives
// 0x1000 + 0x80 + 3 = 0x1083. The local code is the low 12 bits, without the slot, so codeInSlot
// can move it to another slot. Bit 15 stays clear even for the highest code, 0x7FFF.
TEST(Codenum, FieldsPackIntoSixteenBits)
{
    const codenum code = makeCodenum(8, 64, 64);
    EXPECT_EQ(code, 0x7FFF);
    EXPECT_EQ(codeSlot(code), 8);
    EXPECT_EQ(codeGroup(code), 64);
    EXPECT_EQ(codeItem(code), 64);
    EXPECT_EQ(makeCodenum(2, 3, 4), 0x1083);
    EXPECT_EQ(localCode(makeCodenum(2, 3, 4)), 0x083);
    EXPECT_EQ(codeInSlot(5, 0x083), makeCodenum(5, 3, 4));
    EXPECT_TRUE(isNoSection(kNoSection));
}

// Gives each test slot 3 with one group of three sections. codes[i] is item i + 1 of group 1, and
// the tests rely on that when they index the runtime arrays with i.
class StoreWithSections : public ::testing::Test {
protected:
    void SetUp() override
    {
        occupyMemorySlot(store, 3);
        for (int i = 0; i < 3; ++i)
            codes.push_back(addSampleSection(store, 3, "0100" + std::to_string(i), "Title", "text"));
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests don't
        // run on a missing section.
        ASSERT_NE(codes.back(), kNoSection);
    }
    RixPIO store;
    std::vector<codenum> codes;
};

// The false cases fail on one part each: item 4 is past the count, group 2 doesn't exist and slot
// 1 is not in use. The last one is a good code with bit 15 added, which must be refused although
// its slot, group and item are all valid.
TEST_F(StoreWithSections, IsValidCodeChecksEveryField)
{
    struct Case {
        codenum code;
        bool valid;
    };
    const Case cases[] = {
        {makeCodenum(3, 1, 1), true},  {makeCodenum(3, 1, 3), true},  {makeCodenum(3, 1, 4), false},
        {makeCodenum(3, 2, 1), false}, {makeCodenum(1, 1, 1), false}, {kNoSection, false},
        {static_cast<codenum>(makeCodenum(3, 1, 1) | 0x8000), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store.isValidCode(c.code), c.valid) << std::hex << c.code;
}

TEST_F(StoreWithSections, LastAndNextCodes)
{
    EXPECT_EQ(store.lastSectionCode(3), makeCodenum(3, 1, 3));
    EXPECT_EQ(RixPIOCore::of(store).nextFreeCode(3), makeCodenum(3, 1, 4));
    // Raising the count makes the group look full without adding 61 sections. The next code then
    // moves to group 2, item 1, although that group doesn't exist yet; as a number it simply goes
    // from 0x203F to 0x2040.
    store.slot(3).sections->itemCount(1) = 64;
    EXPECT_EQ(store.lastSectionCode(3), makeCodenum(3, 1, 64));
    EXPECT_EQ(RixPIOCore::of(store).nextFreeCode(3), makeCodenum(3, 2, 1));
}

// The setters return 1 when they stored the value and 0 for kNoSection. A page count that isn't
// known reads as 255, which is also what resetPageCounts puts back, and a section without a link
// reads 0xFFFF.
TEST_F(StoreWithSections, SettersIgnoreNoSection)
{
    EXPECT_EQ(store.setListPosition(kNoSection, 5), 0);
    EXPECT_EQ(store.setPageCount(kNoSection, 5), 0);
    EXPECT_EQ(store.setLinkedSlot(kNoSection, 5), 0);
    EXPECT_EQ(store.setListPosition(codes[1], 7), 1);
    EXPECT_EQ(RixPIOCore::of(store).getListPosition(codes[1]), 7);
    EXPECT_EQ(store.getPageCount(codes[1]), 255);
    EXPECT_EQ(store.setPageCount(codes[1], 12), 1);
    EXPECT_EQ(store.getPageCount(codes[1]), 12);
    RixPIOCore::of(store).resetPageCounts(3);
    EXPECT_EQ(store.getPageCount(codes[1]), 255);
    EXPECT_EQ(store.linkedSlot(codes[0]), 0xFFFFu);
    store.clearListPositions(3);
    EXPECT_EQ(RixPIOCore::of(store).getListPosition(codes[1]), 0);
    // A section with no other base gives its own local code, without the slot bits: 0x2002 becomes
    // 0x002.
    EXPECT_EQ(store.getBaseCode(codes[2]), localCode(codes[2]));
    EXPECT_EQ(store.getMasterCode(codes[2]), kUnassignedCode);
}

// No section counts as retired but has no stamp, hence the null pointer. A current section does
// have one, and it is empty, so callers must tell null from empty.
TEST_F(StoreWithSections, RetiredStamps)
{
    EXPECT_TRUE(store.isRetired(kNoSection));
    EXPECT_EQ(RixPIOCore::of(store).retiredStamp(kNoSection), nullptr);
    const DateStamp* stamp = RixPIOCore::of(store).retiredStamp(codes[0]);
    ASSERT_NE(stamp, nullptr);
    EXPECT_TRUE(stamp->empty());
    store.getSectionRecord(codes[0]).isRetired.set(2026, 5, 6, 7, 8, 9);
    EXPECT_TRUE(store.isRetired(codes[0]));
    EXPECT_EQ(RixPIOCore::of(store).retiredStamp(codes[0])->dateText(), "2026/05/06");

    // Replaced by item 3, which undo then drops: current again.
    store.runtime(codes[0]).firstSuccessor[0] = localCode(codes[2]);
    EXPECT_TRUE(store.isRetired(codes[0]));
    // The successor is item 3, and a count of 2 puts it out of range. The link is then ignored and
    // the stamp reported for the section is empty again, although nothing reset firstSuccessor.
    store.slot(3).sections->itemCount(1) = 2;
    EXPECT_FALSE(store.isRetired(codes[0]));
    EXPECT_TRUE(RixPIOCore::of(store).retiredStamp(codes[0])->empty());
    // A master-derived record stays retired.
    store.getSectionRecord(codes[0]).entry.sourceType = 6;
    EXPECT_TRUE(store.isRetired(codes[0]));
}

// runtime() returns the table of the code's whole group, so the arrays are indexed by item - 1:
// codes[1] is item 2 and uses open[1].
TEST_F(StoreWithSections, MarksAndOpenSectionBuffers)
{
    EXPECT_TRUE(store.isSectionUnmarked(codes[0]));
    store.runtime(codes[0]).selectionMark[0] = 2;
    EXPECT_FALSE(store.isSectionUnmarked(codes[0]));
    store.clearSectionMarks(3);
    EXPECT_TRUE(store.isSectionUnmarked(codes[0]));

    OpenSection& open = store.runtime(codes[1]).open[1];
    open.layout = std::make_unique<HdrLayout>(HdrLayout::makeDefault());
    open.format = std::make_unique<FormatSettings>();
    open.text = "text";
    open.length = 4;
    open.name = "name";
    EXPECT_EQ(store.openSectionHdrLayout(codes[1]), open.layout.get());
    // With true, the text, its length and the name go but the format stays for further use. With
    // false, the format and the layout are released too.
    store.freeOpenSectionBuffers(codes[1], true);
    EXPECT_FALSE(open.text);
    EXPECT_EQ(open.length, 0u);
    EXPECT_FALSE(open.name);
    EXPECT_NE(store.openSectionFormat(codes[1]), nullptr);
    store.freeOpenSectionBuffers(codes[1], false);
    EXPECT_EQ(store.openSectionFormat(codes[1]), nullptr);
    EXPECT_EQ(store.openSectionHdrLayout(codes[1]), nullptr);
}

TEST(RixPIO, ReleasingASlotRunsTheHook)
{
    RixPIO store;
    std::vector<int> released;
    RixPIOCore::of(store).setReleaseHook([&](int slot) { released.push_back(slot); });
    occupyMemorySlot(store, 2);
    addSampleSection(store, 2, "01000", "One", "one");
    // The search starts at slot 1, so a gap below an occupied slot is found first.
    EXPECT_EQ(store.firstFreeSlot(), 1);
    RixPIOCore::of(store).releaseSlot(2);
    EXPECT_EQ(released, std::vector<int>{2});
    EXPECT_FALSE(store.isSlotInUse(2));
    EXPECT_EQ(store.slot(2).parentCode, kNoSection);
}

// Slots are numbered from 1, which leaves 0 free to mean that none is left.
TEST(RixPIO, AllSlotsInUse)
{
    RixPIO store;
    for (int n = 1; n <= RixPIO::kSlots; ++n) {
        EXPECT_EQ(store.firstFreeSlot(), n);
        occupyMemorySlot(store, n);
    }
    EXPECT_EQ(store.firstFreeSlot(), 0);
}

TEST_F(StoreWithSections, FlagSettersMarkOnlyRealChanges)
{
    std::vector<std::string> tags;
    RixPIOCore::of(store).setTraceHook([&](int, int, const char* tag) { tags.emplace_back(tag); });
    GroupRuntimeTable& rt = store.runtime(codes[0]);
    // The flags are written straight into the record, so the setup itself goes through no setter
    // and can't leave a change mark or a trace.
    store.getSectionRecord(codes[0]).format.flags = FormatSettings::kValid | FormatSettings::kJustified;
    store.setFlagVal(codes[0], FormatSettings::kJustified, true);
    EXPECT_EQ(rt.sectionChanged[0], 0u);
    EXPECT_TRUE(tags.empty());
    store.setFlagVal(codes[0], FormatSettings::kJustified, false);
    EXPECT_EQ(rt.sectionChanged[0], 1u);
    EXPECT_FALSE(RixPIOCore::of(store).testFlagVal(codes[0], FormatSettings::kJustified));
    store.setAuxFlagVal(codes[0], FormatSettings::kAuxOwnHeader, true);
    // Comparing the whole byte also shows whether the setter disturbed the bits beside its own.
    EXPECT_EQ(store.getSectionRecord(codes[0]).format.auxFlags, 0x84);
    EXPECT_EQ(tags, (std::vector<std::string>{"setFlagVal", "setAuxFlagVal"}));
}

// One section per outcome: the first overrides the font, so it keeps Courier New but takes the
// width 720; the second has source type 1 and is left alone, still 660 wide; the third takes both
// settings.
TEST_F(StoreWithSections, PropagationRespectsOverrides)
{
    for (codenum code : codes)
        store.getSectionRecord(code).format = FormatSettings::makeDefault();
    FormatSettings& project = store.slot(3).header->format;
    project.setFontName("Arial");
    project.width = 720;
    SectionRecord& own = store.getSectionRecord(codes[0]);
    own.format.flags |= FormatSettings::kOverrideFont;
    SectionRecord& master = store.getSectionRecord(codes[1]);
    master.entry.sourceType = 1;
    // Clearing the marks first means that those found afterwards come from the propagation alone.
    for (int i = 0; i < 3; ++i)
        store.runtime(codes[i]).sectionChanged.fill(0);

    ASSERT_EQ(store.propagateProjectSettings(3, FormatSettings::kOverrideFont | FormatSettings::kOverrideWidth), 0);
    EXPECT_EQ(own.format.fontText(), "Courier New");
    EXPECT_EQ(own.format.width, 720);
    EXPECT_EQ(master.format.fontText(), "Courier New");
    EXPECT_EQ(master.format.width, 660);
    const SectionRecord& plain = store.getSectionRecord(codes[2]);
    EXPECT_EQ(plain.format.fontText(), "Arial");
    EXPECT_TRUE(plain.format.valid());
    EXPECT_EQ(store.runtime(codes[2]).sectionChanged[2], 1u);
    EXPECT_EQ(store.runtime(codes[1]).sectionChanged[1], 0u);
    EXPECT_TRUE(project.flags & FormatSettings::kOverrideFont);
    EXPECT_EQ(store.propagateProjectSettings(4, 0), err::BadSlot);
}

// The line is 46 bytes of format followed by CR and LF. It begins with a NUL, so the expected text
// needs an explicit length. Byte 23 is '!' here, where the format line inside a fresh section text
// record has 'U'.
TEST_F(StoreWithSections, ProjectFormatLineIsTheShortForm)
{
    std::string line;
    ASSERT_EQ(store.projectFormatLine(3, line), 0);
    ASSERT_EQ(line.size(), 48u);
    EXPECT_EQ(line.substr(0, 6), std::string("\0\3!!6 ", 6));
    EXPECT_EQ(line[21], 'h');
    EXPECT_EQ(line[23], '!');
    EXPECT_EQ(line.substr(46), "\r\n");
    EXPECT_EQ(store.projectFormatLine(5, line), err::BadSlot);
}

TEST_F(StoreWithSections, ProjectHeaderLayout)
{
    ProjectHeader& header = *store.slot(3).header;
    header.layout.packedType2 = 0xC92CC93E;
    // Cleared so that the 1 checked below can only come from setProjectHdrLayout.
    store.slot(3).headerChanged = 0;
    HdrLayout standard = HdrLayout::makeDefault();
    standard.setLayoutType(1, false);
    // The call returns the header when the layout changed and null when it was already the same,
    // in which case the change mark isn't touched either.
    ASSERT_EQ(store.setProjectHdrLayout(3, standard), &header);
    EXPECT_EQ(header.customLayout, 1);
    EXPECT_EQ(header.layout.packedType2, 0xC92CC93Eu); // kept from before
    EXPECT_EQ(store.slot(3).headerChanged, 1);
    store.slot(3).headerChanged = 0;
    HdrLayout same = header.layout;
    EXPECT_EQ(store.setProjectHdrLayout(3, same), nullptr);
    EXPECT_EQ(store.slot(3).headerChanged, 0);

    // Style 2 with a type-1 layout: the cells are packed and rebuilt as type 2.
    header.headerStyle = 2;
    // Returns 1 if it had to convert and 0 if style and layout type already agree, so a second
    // call does nothing. Item 3 shows which type is in force: it starts at column 58 in type 2 and
    // at 57 in type 1.
    EXPECT_EQ(store.convertHeaderLayoutType(3), 1);
    EXPECT_EQ(header.layout.layoutType, 2);
    EXPECT_EQ(header.layout.packedType1, 0xC124F718u);
    EXPECT_EQ(header.layout.item(3).firstColumn, 58);
    EXPECT_EQ(store.convertHeaderLayoutType(3), 0);
    // Back to style 1: rebuilt as type 1 from the type-1 word.
    header.headerStyle = 0x81;
    // Style 0x81 is handled as style 1: the high bit has no part in the choice and is still there
    // afterwards.
    EXPECT_EQ(store.convertHeaderLayoutType(3), 1);
    EXPECT_EQ(header.layout.layoutType, 1);
    EXPECT_EQ(header.layout.item(3).firstColumn, 57);
    EXPECT_EQ(header.headerStyle, 0x81);
}

} // namespace
} // namespace tamrin
