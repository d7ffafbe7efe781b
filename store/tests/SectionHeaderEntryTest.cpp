// Section numbers and the number item, as the store takes them from headers.
#include "store/headers/SectionHeaderEntry.h"

#include "platform/FixedField.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

// The number field is six bytes with no terminator, so the length is given. A five-character
// number then compares with its trailing NUL included.
std::string numberOf(const SectionEntry& e) { return std::string(e.number.data(), 6); }

TEST(SectionHeaderEntry, SetNumberAcceptsTheListedFormsOnly)
{
    struct Case {
        const char* text;
        const char* number; // six bytes, NUL-padded
        // A present suffix is stored as 0x80 plus its value: ".10" becomes 0x8A and ".02" becomes
        // 0x82. Zero stands for no suffix.
        std::uint8_t suffix1, suffix2;
        // The result is 1 only in the row with both suffixes. Refused texts below also give 0, so
        // the result does not tell acceptance from refusal.
        int result;
    } cases[] = {
        {"01 23 45.10", "012345", 0x8A, 0, 0},
        {"01 23 45.10.02", "012345", 0x8A, 0x82, 1},
        {"01 23 45", "012345", 0, 0, 0},
        {"012345", "012345", 0, 0, 0},
        {"A1020", "A1020\0", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SectionEntry e;
        // Stale suffixes go in first, so the zeros expected below prove that an accepted number
        // clears what it does not carry.
        e.numberSuffix1 = e.numberSuffix2 = 0x99;
        EXPECT_EQ(setNumber(e, c.text), c.result) << c.text;
        EXPECT_EQ(numberOf(e), std::string(c.number, 6)) << c.text;
        EXPECT_EQ(e.byte63, 0) << c.text;
        EXPECT_EQ(e.numberSuffix1, c.suffix1) << c.text;
        EXPECT_EQ(e.numberSuffix2, c.suffix2) << c.text;
    }
    // Texts of no listed form (shorter than their positions, or not pairs) change nothing.
    for (const char* text : {"", "01 2", "01 23 4", "0123 45", "01 23 45.1", "01 23 45.10.0", "AB CD EF", "01 23 45x10",
                             "01 23 45.10.02.03", "0 23 45"}) {
        SectionEntry e;
        e.number = {'9', '9', '9', '9', '9', '9'};
        e.numberSuffix1 = 0x81;
        EXPECT_EQ(setNumber(e, text), 0) << text;
        EXPECT_EQ(numberOf(e), "999999") << text;
        EXPECT_EQ(e.numberSuffix1, 0x81) << text;
    }
}

TEST(SectionHeaderEntry, FullNumberTextLeavesTheNextByteAlone)
{
    SectionEntry e;
    e.kept207.fill(0x5A);
    // Sixty digits overrun the 47-byte name: it is filled to its last byte without a terminator,
    // and kept207 must keep its 0x5A.
    setHeaderNumberText(e, std::string(60, '7'));
    EXPECT_EQ(std::string(e.name.data(), e.name.size()), std::string(47, '7'));
    EXPECT_EQ(e.kept207[0], 0x5A);
    setHeaderNumberText(e, "03 30 00");
    EXPECT_EQ(std::string(fieldText(e.name)), "03 30 00");
    // A shorter text must also wipe the old digits up to the last byte.
    EXPECT_EQ(e.name[46], '\0');
}

TEST(SectionHeaderEntry, NumberItemWidensOnlyTypeOneLayouts)
{
    HdrLayout layout = HdrLayout::makeDefault();
    layout.setLayoutType(1, false);
    widenNumberItem(layout, 8); // 16 columns hold "Section " and eight
    EXPECT_EQ(layout.item(3).firstColumn, 57);
    // "Section " and fourteen need 22 columns, so the items start at 51 to end at 72, and item 2
    // is cut to 49.
    widenNumberItem(layout, 14);
    EXPECT_EQ(layout.item(2).lastColumn, 49);
    for (int n : {3, 4, 5}) {
        EXPECT_EQ(layout.item(n).firstColumn, 51) << n;
        EXPECT_EQ(layout.item(n).lastColumn, 72) << n;
    }
    HdrLayout type2 = HdrLayout::makeDefault();
    type2.setLayoutType(2, false);
    const HdrLayout before = type2;
    widenNumberItem(type2, 14);
    EXPECT_EQ(type2, before);
}

} // namespace
} // namespace tamrin
