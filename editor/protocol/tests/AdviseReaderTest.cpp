/*
 * Checks the two text formats of the protocol without a connection: reports parsed by readAdvise,
 * and the command words and setting pokes that EditorConversation builds. The first test runs a
 * table of topic, item and data against the expected report, then tries the longest data allowed.
 * The second fills request and settings records and compares the finished strings, so a changed
 * blank or bracket word fails.
 */
#include "editor/protocol/AdviseReader.h"
#include "editor/protocol/EditorConversation.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

// An expected value of nullopt means the report must be refused as a whole. Text with too few
// digits is still accepted, and the numbers it lacks read as 0.
struct AdviseCase {
    const char* topic;
    const char* item;
    std::string data;
    std::optional<AdviseReport> expected;
};

// The data is four digits of count, then three and three: "0012660011" gives 12, 660 and 11. For
// /DOSAVE and for an unknown item the count comes out as 0 whatever the digits say.
TEST(AdviseReader, Table)
{
    const AdviseCase cases[] = {
        {"00002045", "/DOSAVEEXIT", "0012660011", AdviseReport{0x2045, 2, 12, 660, 11}},
        {"00002045", "/DOSAVEEXIT", "0012", AdviseReport{0x2045, 2, 12, 0, 0}},
        {"00002045", "/DOSAVE", "0012660011", AdviseReport{0x2045, 1, 0, 660, 11}},
        {"00002045", "/GETPRINTEDPAGECNT", "0003002000", AdviseReport{0x2045, 7, 3, 2, 0}},
        {"00002045", "/SOMETHING", "0012660011", AdviseReport{0x2045, 0, 0, 660, 11}},
        {"00002045", "/DOSAVEAS", "", AdviseReport{0x2045, 4, 0, 0, 0}},
        {"00002045", "/READYTOPRINT", "xx", AdviseReport{0x2045, 6, 0, 0, 0}},
        // A count over one byte is held at 254, not wrapped to a small one.
        {"00002045", "/DOSAVEEXIT", "0300000000", AdviseReport{0x2045, 2, 254, 0, 0}},
        {"00002045", "/DOSAVEEXIT", std::string(73, '1'), std::nullopt},
        {"0000204G", "/DOSAVE", "0012", std::nullopt},
        {"", "/DOSAVE", "0012", std::nullopt},
    };
    for (const AdviseCase& c : cases)
        EXPECT_EQ(readAdvise(c.topic, c.item, c.data), c.expected) << c.item << " " << c.data;
    // 72 characters pass and the 73 in the table do not, which pins the limit from both sides.
    EXPECT_TRUE(readAdvise("00002045", "/DOSAVE", std::string(72, '1')).has_value());
}

TEST(OpenTexts, CommandWordsAndSettingsAsSent)
{
    DdeEditRequest print;
    print.floatingFooter = true;
    print.fromPage = 1;
    print.toPage = 999;
    print.sendBackPageCount = true;
    print.alignArticleTitles = true;
    EXPECT_EQ(EditorConversation::commandText("/PRINTDOCUMENT", print),
              "/PRINTDOCUMENT N Y 1 999 [SENDBACKPAGECNT] [ALIGNCSCARTICLETITLE]");
    EXPECT_EQ(EditorConversation::commandText("/PRINTDOCUMENT", std::nullopt), "/PRINTDOCUMENT N N 0 0");

    DdeEditRequest open;
    open.alignPartNames = open.alignArticleTitles = true;
    open.suppressReformat = true;
    // With suppressReformat set, the two align words are left out although their flags are still
    // on.
    EXPECT_EQ(EditorConversation::commandText("/FILEOPEN", open), "/FILEOPEN [SUPPRESSREFORMAT]");
    open.suppressReformat = false;
    EXPECT_EQ(EditorConversation::commandText("/FILEOPEN", open), "/FILEOPEN [ALIGNCSCPARTNAME] [ALIGNCSCARTICLETITLE]");
    EXPECT_EQ(EditorConversation::commandText("/NOCOMMAND", std::nullopt), "/FILEOPEN");
    DdeEditRequest wp;
    wp.exportName = "OUT";
    EXPECT_EQ(EditorConversation::commandText("/EXPORTWP6", wp), "/EXPORTWP6 OUT");

    DdeOpenSettings s;
    s.openWindowsFull = s.fitText = s.iconBar = true;
    EXPECT_EQ(EditorConversation::projectSettingsPokes(s, false)[1].second, "[OPENWINDOWSFULL][FITTEXT][ICONBAR]");

    DdePageLayout page;
    // The expected poke does not list these values in item order, so unequal values are needed to
    // show a mix-up.
    const std::uint8_t just[] = {0, 1, 2, 3, 0};
    for (int n = 1; n <= 5; ++n) page.layout.item(n).justification = just[n - 1];
    const auto pokes = EditorConversation::pageLayoutPokes(page);
    EXPECT_EQ(pokes[3], (std::pair<std::string, std::string>{"/SETHEADERJUST", "1 0 3 2 0"}));
    // Five groups such as "01 03 001 025" take 13 characters each, and four blanks part them: 69
    // in all.
    EXPECT_EQ(pokes[1].second.size(), 5u * 13 + 4);
}

} // namespace
} // namespace tamrin
