/*
 * Checks the settings record itself and the rules for combining records. Encoding and decoding are
 * compared byte for byte, then the tab reset and the font name comparison. Merging brings settings
 * decoded from edited text into a target, using the settings handed out earlier to tell what
 * changed and to set override bits. Those bits then decide, in effectiveFormatSettings, which
 * section values replace the project's. The valid bit gates both steps, so most checks start from
 * validDefaults.
 */
#include "sectiontext/lineformat/FormatSettings.h"
#include "sectiontext/tests/HexBytes.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

using testing::hexBytes;
using testing::toVector;

FormatSettings validDefaults()
{
    FormatSettings s = FormatSettings::makeDefault();
    s.flags |= FormatSettings::kValid;
    return s;
}

TEST(FormatSettings, DefaultsEncodeByteForByte)
{
    // The width comes first, low byte first: 94 02 is 0x0294 = 660. The font name fills 31 bytes
    // with NULs at its end, 0B is size 11 and 03 the spacing. Then come the thirteen stops, 22 to
    // 82 in steps of 5, and their attributes.
    const auto expected = hexBytes(
        "94 02  43 6F 75 72 69 65 72 20 4E 65 77  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
        "00 0B 00 00 03  16 1B 20 25 2A 2F 34 39 3E 43 48 4D 52  11 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(toVector(encodeRecord(FormatSettings::makeDefault())), expected);
}

TEST(FormatSettings, DecodeKeepsEveryByte)
{
    std::array<std::uint8_t, FormatSettings::kSize> raw{};
    // Falling values differ from byte to byte, so two swapped fields would show. None of them is
    // 0, which leaves the font name without a terminator.
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<std::uint8_t>(0xF0 - i);
    const FormatSettings s = decodeRecord<FormatSettings>(raw);
    EXPECT_EQ(s.width, 0xEFF0);
    EXPECT_EQ(encodeRecord(s), raw);
    EXPECT_EQ(s.fontText().size(), 31u); // full field, no terminator
}

TEST(FormatSettings, InitTabsResetsOnlyTheTabBlock)
{
    FormatSettings s = validDefaults();
    s.width = 500;
    s.indent = 9;
    s.tabStops[5] = 1;
    s.tabAttributes[0] = 0;
    s.initTabs();
    // The indent counts as part of the tab block: 9 goes back to the default, as stop 5 goes back
    // to 47, while the width and the flags stay.
    FormatSettings expected = validDefaults();
    expected.width = 500;
    EXPECT_EQ(s, expected);
}

TEST(FormatSettings, FontNamesCompareByTheirTerminators)
{
    FormatSettings a = validDefaults(), b = validDefaults();
    EXPECT_TRUE(sameFontName(a, b));
    b.fontName[20] = 'x'; // after the NUL: not part of the name
    EXPECT_TRUE(sameFontName(a, b));
    // A name that fills the field has no NUL, so the comparison has to stop at the end of the
    // field.
    a.fontName.fill('A');
    EXPECT_FALSE(sameFontName(a, b));
    b.fontName.fill('A');
    EXPECT_TRUE(sameFontName(a, b));
}

TEST(FormatSettings, MergeTakesWhatTheEditorChanged)
{
    // A value counts as changed when the decoded settings differ from the ones handed out. Here
    // the width, font, size, justification and a tab stop all differ, which sets every bit of the
    // override mask.
    FormatSettings handedOut = validDefaults();
    FormatSettings decoded = handedOut;
    decoded.width = 720;
    decoded.setFontName("Arial");
    decoded.fontSize = 12;
    decoded.flags |= FormatSettings::kJustified | FormatSettings::kFrench;
    decoded.tabStops[0] = 30;

    FormatSettings target = validDefaults();
    mergeFormatSettings(target, &handedOut, decoded);
    EXPECT_EQ(target.width, 720);
    EXPECT_EQ(target.fontText(), "Arial");
    EXPECT_EQ(target.fontSize, 12);
    EXPECT_EQ(target.tabStops[0], 30);
    EXPECT_EQ(target.flags, FormatSettings::kValid | FormatSettings::kJustified | FormatSettings::kFrench |
                                FormatSettings::kOverrideMask);
}

TEST(FormatSettings, MergeCases)
{
    struct Case {
        const char* what;
        // Plain function pointers are enough because the lambdas capture nothing; each one works
        // only on the settings passed to it.
        void (*prepare)(FormatSettings& target, FormatSettings& previous, FormatSettings& decoded);
        bool withPrevious;
        void (*check)(const FormatSettings& target);
    };
    const Case cases[] = {
        {"unusable decoded settings change nothing",
         [](FormatSettings&, FormatSettings&, FormatSettings& d) {
             d.width = 100;
             // Clearing the flags also clears the valid bit, so the width of 100 must not reach
             // the target.
             d.flags = 0;
         },
         true, [](const FormatSettings& t) { EXPECT_EQ(t, validDefaults()); }},
        {"a fixed width stays",
         [](FormatSettings& t, FormatSettings& p, FormatSettings& d) {
             p.width = 660 | FormatSettings::kWidthFixed;
             t.width = p.width;
             d.width = 500;
         },
         true,
         [](const FormatSettings& t) {
             // The width keeps both its value and its fixed bit, and the decoded 500 does not
             // count as a change either.
             EXPECT_EQ(t.width, 660 | FormatSettings::kWidthFixed);
             EXPECT_FALSE(t.flags & FormatSettings::kOverrideWidth);
         }},
        {"without previous settings no override bits are set",
         [](FormatSettings&, FormatSettings&, FormatSettings& d) {
             d.width = 500;
             d.fontSize = 9;
         },
         false,
         [](const FormatSettings& t) {
             // With a null previous there is nothing to compare with: the values are still taken
             // over, but none is marked as an override.
             EXPECT_EQ(t.width, 500);
             EXPECT_EQ(t.fontSize, 9);
             EXPECT_EQ(t.flags & FormatSettings::kOverrideMask, 0);
         }},
        {"stops 11-13 come back from the previous settings",
         [](FormatSettings&, FormatSettings&, FormatSettings& d) { d.tabStops[12] = 99; }, true,
         [](const FormatSettings& t) {
             EXPECT_EQ(t.tabStops[12], 82);
             EXPECT_FALSE(t.flags & FormatSettings::kOverrideTabs);
         }},
        {"language always follows the text",
         [](FormatSettings& t, FormatSettings&, FormatSettings&) { t.flags |= FormatSettings::kFrench; }, false,
         [](const FormatSettings& t) { EXPECT_FALSE(t.flags & FormatSettings::kFrench); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormatSettings target = validDefaults(), previous = validDefaults(), decoded = validDefaults();
        c.prepare(target, previous, decoded);
        mergeFormatSettings(target, c.withPrevious ? &previous : nullptr, decoded);
        c.check(target);
    }
}

TEST(FormatSettings, EffectiveSettings)
{
    FormatSettings project = validDefaults();
    project.width = 700;
    project.flags |= FormatSettings::kJustified;
    project.auxFlags = 0x44;

    FormatSettings out;
    effectiveFormatSettings(out, project, FormatSettings::makeDefault()); // section not valid
    // A section without the valid bit adds nothing, whatever it holds; the project's settings
    // apply with their auxFlags cleared.
    FormatSettings expected = project;
    expected.auxFlags = 0;
    EXPECT_EQ(out, expected);

    FormatSettings section = validDefaults();
    section.width = 500;
    section.setFontName("Arial");
    section.fontSize = 14;
    section.indent = 5;
    // Only values with an override bit win. The section's width of 500 and indent of 5 have none,
    // so the project's 700 and 0 remain.
    section.flags |= FormatSettings::kOverrideFont | FormatSettings::kOverrideSize;
    effectiveFormatSettings(out, project, section);
    EXPECT_EQ(out.width, 700);
    EXPECT_TRUE(out.flags & FormatSettings::kJustified);
    EXPECT_EQ(out.fontText(), "Arial");
    EXPECT_EQ(out.fontSize, 14);
    EXPECT_EQ(out.indent, 0);

    section.fontName.fill(0); // an override without a font name takes the project's
    effectiveFormatSettings(out, project, section);
    EXPECT_EQ(out.fontText(), "Courier New");
    // The size falls back together with the name: 14 is dropped for the project's 11 although its
    // override bit is still set.
    EXPECT_EQ(out.fontSize, 11);
}

} // namespace
} // namespace tamrin
