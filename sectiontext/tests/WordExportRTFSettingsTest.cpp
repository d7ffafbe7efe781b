/*
 * Sets tab stops and font choices on WordExportRTFSettings and compares the RTF control words it
 * builds from them.
 */
#include "sectiontext/export/WordExportRTFSettings.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

TEST(WordExportRTFSettings, SecondHeaderTabFollowsTheTitleItemUpTo28Columns)
{
    // In these three cases the tab is 3744 plus 144 for each column: 28 columns give 3744 + 4032 =
    // 7776.
    WordExportRTFSettings s;
    s.setTabStop(28);
    EXPECT_EQ(s.headerTab2, "\\tx7776");
    s.setTabStop(29);
    EXPECT_EQ(s.headerTab2, "\\tx7920");
    s.setTabStop(0);
    EXPECT_EQ(s.headerTab2, "\\tx3744");
}

TEST(WordExportRTFSettings, OwnFontDoublesItsPointSizeForEverySize)
{
    // RTF counts \fs in half-points, so 9 points become 18.
    WordExportRTFSettings s;
    s.chooseFonts();
    EXPECT_EQ(s.textFont, "\\f11");
    EXPECT_EQ(s.size1Text, "\\fs24");
    EXPECT_EQ(s.size3Text, "\\fs20");
    s.altFontName = "Arial";
    s.altFontSize = 9;
    s.chooseFonts();
    EXPECT_EQ(s.textFont, "\\f12");
    EXPECT_EQ(s.headerFont, "\\f12");
    EXPECT_EQ(s.size1, 18);
    EXPECT_EQ(s.size2, 18);
    EXPECT_EQ(s.size1Text, "\\fs18");
    EXPECT_EQ(s.size3Text, "\\fs18");
}

} // namespace
} // namespace tamrin
