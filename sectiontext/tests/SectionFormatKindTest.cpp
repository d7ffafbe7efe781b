#include "sectiontext/lineformat/SectionFormatKind.h"

#include "sectiontext/lineformat/FormatSettings.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

TEST(SectionFormatKind, NarrowLayoutsReadWithTheSecondIndentRow)
{
    FormatSettings standard = FormatSettings::makeDefault();
    EXPECT_EQ(sectionFormatKind(standard), 0);

    FormatSettings second = standard;
    second.spacing = 2;
    for (int i = 0; i < 13; ++i)
        second.tabStops[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(5 + 5 * i);
    EXPECT_EQ(sectionFormatKind(second), 1);

    FormatSettings narrow = standard; // spacing 3, first stop at column 5
    narrow.tabStops[0] = 5;
    EXPECT_EQ(sectionFormatKind(narrow), 1);

    FormatSettings wideOther = standard; // not standard, but its first stop is at column 6
    wideOther.tabStops[0] = 6;
    EXPECT_EQ(sectionFormatKind(wideOther), 0);

    FormatSettings attributes = second; // the second standard needs tab 1's attribute
    attributes.tabAttributes[0] = 0;
    attributes.tabStops[0] = 7;
    EXPECT_EQ(sectionFormatKind(attributes), 0);
}

} // namespace
} // namespace tamrin
