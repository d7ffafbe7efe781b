/*
 * Checks the one-line byte form of format settings in both directions: settings are encoded into a
 * FormatLine buffer and written as text, and text is parsed into the buffer and decoded into
 * settings. The short form is 46 bytes plus CR LF; the long form adds the other attribute halves,
 * a font size and a font name. Expected lines are spelled out in hex, so a slip shared by encoder
 * and decoder still shows. Byte 23 holds the state of the buffer: '!' for a usable line, 'U' for
 * none.
 */
#include "sectiontext/lineformat/FormatLine.h"
#include "sectiontext/tests/HexBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace tamrin {
namespace {

using testing::hexBytes;

// Default settings lack the valid bit, and settingsToFormatLine answers such settings with a bare
// 'U' mark, so the encoding checks start from these instead.
FormatSettings validDefaults()
{
    FormatSettings s = FormatSettings::makeDefault();
    s.flags |= FormatSettings::kValid;
    return s;
}

std::string encodeLine(const FormatSettings& s, bool shortForm)
{
    FormatLine line = FormatLine::makeDefault();
    settingsToFormatLine(line, s);
    // The mark is cleared after encoding and before writing; writeFormatLine then ends the line
    // after byte 45 with CR LF.
    if (shortForm)
        line.bytes[FormatLine::kLongMarkByte] = 0;
    return writeFormatLine(line);
}

std::string asText(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

// Numbers are stored as value + 32: a width of 72 columns is hex 68, or 'h'. Bytes 6 to 18 hold
// the thirteen tab stops, 21 the width, 28 the indent, 29 the spacing and 30 to 42 the low halves
// of the tab attributes. The default stops 77 and 82 lie past column 72 and so appear as 68.
const char* const kDefaultShortLine =
    "00 03 21 21 36 20  36 3B 40 45 4A 4F 54 59 5E 63 68 68 68  68 68  68 21 21  20 21 20 21  20 23"
    " 21 20 20 20 20 20 20 20 20 20 20 20 20  20 20 20";

TEST(FormatLine, DefaultSettingsWriteTheHandBuiltLines)
{
    EXPECT_EQ(encodeLine(validDefaults(), true), asText(hexBytes(std::string(kDefaultShortLine) + " 0D 0A")));
    // 62 bytes, 11 of font name, a NUL and CR LF make 76. The NUL is added as a counted string,
    // because a plain literal would end at it.
    const std::string longLine = asText(hexBytes(std::string(kDefaultShortLine) +
                                                 " 21 20 20 20 20 20 20 20 20 20 20 20 20  20 20  2B")) +
                                 std::string("Courier New") + std::string(1, '\0') + "\r\n";
    EXPECT_EQ(encodeLine(validDefaults(), false), longLine);
    EXPECT_EQ(longLine.size(), 65u + 11u);
}

TEST(FormatLine, WidthCharacters)
{
    struct Case {
        int width;
        std::uint8_t expected;
    };
    // The cases fit columns = width * 12 / 110, rounded: 660 gives 72, 665 gives about 72.5 and so
    // 73, or 'i'. For 2173 it is 237, and 237 + 32 = 269 has the low byte 0D.
    const Case cases[] = {
        {660, 'h'}, {665, 'i'}, {661, 'h'}, {0, ' '},
        // Wide documents: the character stays a printable byte instead of
        // wrapping (2,173 used to give a CR inside the line).
        {2044, 0xFF}, {2173, 0xFF}, {3000, 0xFF}, {0x7FFF, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        FormatSettings s = validDefaults();
        s.width = static_cast<std::uint16_t>(c.width);
        const std::string line = encodeLine(s, true);
        ASSERT_EQ(line.size(), 48u);
        EXPECT_EQ(static_cast<std::uint8_t>(line[21]), c.expected);
        EXPECT_EQ(line.find('\r'), 46u);
    }
}

TEST(FormatLine, ValueCharactersAreClampedToOneByte)
{
    FormatSettings s = validDefaults();
    s.indent = 240;
    s.spacing = 250;
    s.fontSize = 230;
    s.tabStops[0] = 250;
    // The width has to be large here: a stop past the width is written as the width, which would
    // hide the one-byte limit on the stop.
    s.width = 0x7FFF;
    FormatLine line = FormatLine::makeDefault();
    settingsToFormatLine(line, s);
    EXPECT_EQ(line.bytes[28], 0xFF);
    EXPECT_EQ(line.bytes[29], 0xFF);
    EXPECT_EQ(line.bytes[61], 0xFF);
    EXPECT_EQ(line.bytes[6], 0xFF);
}

TEST(FormatLine, TabBeyondTheWidthIsWrittenAsTheWidth)
{
    FormatSettings s = validDefaults();
    s.width = 330; // 36 columns
    const std::string line = encodeLine(s, true);
    EXPECT_EQ(line[21], 36 + 32);
    EXPECT_EQ(line[6], 22 + 32);
    EXPECT_EQ(line[9], 36 + 32); // stop 4 is 37
    EXPECT_EQ(line[18], 36 + 32);
    // Byte 20 lies behind the thirteen stops and holds the width as well, as it does in the
    // default line.
    EXPECT_EQ(line[20], 36 + 32);
}

TEST(FormatLine, TextWithoutFormatLine)
{
    FormatLine line = FormatLine::makeDefault();
    // Set to '!' first, because makeDefault already holds 'U' and the change would not show.
    line.bytes[23] = '!';
    // A format line starts with 00 03, so 00 04 is plain text and no bytes are taken. The length
    // is passed because the text begins with a NUL.
    EXPECT_EQ(parseFormatLine(line, std::string("\0\4text\r\n", 8)), 0u);
    EXPECT_EQ(line.bytes[23], 'U');
    FormatSettings s = validDefaults();
    EXPECT_FALSE(formatLineToSettings(s, line, 0));
    EXPECT_FALSE(s.valid());
    EXPECT_EQ(writeFormatLine(line), "");
    EXPECT_EQ(parseFormatLine(line, std::string("\0", 1)), 0u);
    EXPECT_EQ(parseFormatLine(line, ""), 0u);
}

TEST(FormatLine, ShortAndLongFormsDecode)
{
    FormatSettings justifiedFrench = validDefaults();
    justifiedFrench.flags |= FormatSettings::kJustified | FormatSettings::kFrench;
    justifiedFrench.setFontName("Arial");
    justifiedFrench.fontSize = 12;
    justifiedFrench.indent = 4;
    justifiedFrench.tabAttributes[2] = 0x35;

    const std::string shortText = encodeLine(justifiedFrench, true) + "next line\r\n";
    FormatLine parsed;
    ASSERT_EQ(parseFormatLine(parsed, shortText), 48u);
    EXPECT_TRUE(std::all_of(parsed.bytes.begin() + 46, parsed.bytes.end(), [](std::uint8_t b) { return b == 0; }));
    FormatSettings fromShort = FormatSettings::makeDefault();
    // The short form carries only the low halves: 0x35 sends its 5, which joins the 7 set here.
    // The font name and size are not kept in this way; they come back empty and 0.
    fromShort.tabAttributes[2] = 0x70;
    ASSERT_TRUE(formatLineToSettings(fromShort, parsed, 0));
    EXPECT_EQ(fromShort.fontText(), "");
    EXPECT_EQ(fromShort.fontSize, 0);
    EXPECT_EQ(fromShort.width, 660);
    EXPECT_EQ(fromShort.flags, FormatSettings::kValid | FormatSettings::kJustified | FormatSettings::kFrench);
    EXPECT_EQ(fromShort.indent, 4);
    EXPECT_EQ(fromShort.tabAttributes[2], 0x75); // high half kept, low half from the line
    EXPECT_EQ(writeFormatLine(parsed), shortText.substr(0, 48));

    const std::string longLine = encodeLine(justifiedFrench, false);
    ASSERT_EQ(longLine.size(), 65u + 5u);
    FormatLine parsedLong;
    ASSERT_EQ(parseFormatLine(parsedLong, longLine + "rest"), longLine.size());
    // The name starts at byte 62, so Arial puts its NUL at 67 and the CR at 68.
    EXPECT_EQ(parsedLong.bytes[68], 0xFE); // from the CR on
    EXPECT_EQ(parsedLong.bytes[95], 0xFE);
    FormatSettings fromLong;
    ASSERT_TRUE(formatLineToSettings(fromLong, parsedLong, 66));
    EXPECT_EQ(fromLong.fontText(), "Arial");
    EXPECT_EQ(fromLong.fontSize, 12);
    // 0x35 travels as 5 in byte 32 and as 3 in byte 48, so the long form restores the whole value.
    EXPECT_EQ(fromLong.tabAttributes, justifiedFrench.tabAttributes);
    // Stops past the width (72 columns) come back as the width.
    EXPECT_TRUE(std::equal(fromLong.tabStops.begin(), fromLong.tabStops.begin() + 11, justifiedFrench.tabStops.begin()));
    EXPECT_EQ(fromLong.tabStops[11], 72);
    EXPECT_EQ(fromLong.tabStops[12], 72);
    EXPECT_EQ(writeFormatLine(parsedLong), longLine);
}

TEST(FormatLine, DecodeScalesTheWidthByThePageWidth)
{
    FormatSettings s = validDefaults();
    FormatLine line = FormatLine::makeDefault();
    settingsToFormatLine(line, s);
    FormatSettings out;
    // The width scales by page width / 66: 660 * 80 / 66 = 800. A page width of 0 leaves it at
    // 660.
    formatLineToSettings(out, line, 80); // 'h' = 72 columns
    EXPECT_EQ(out.width, 800);
    // The fixed bit shares the width field but does not survive the trip: the decoded width is the
    // plain 660.
    s.width = 660 | FormatSettings::kWidthFixed;
    settingsToFormatLine(line, s);
    formatLineToSettings(out, line, 0);
    EXPECT_EQ(out.width, 660);
}

// A text shorter than the parsed form is copied only as far as it goes, and
// the CR is looked for inside the text alone.
TEST(FormatLine, ParseStaysInsideShortTexts)
{
    struct Case {
        const char* what;
        std::string text;
        std::size_t length;
    };
    const std::string longLine = encodeLine(validDefaults(), false);
    const Case cases[] = {
        {"five bytes", std::string("\0\3abc", 5), 5},
        {"short form without CR LF", longLine.substr(0, 46), 46},
        {"long form cut after its CR", longLine.substr(0, longLine.size() - 1), longLine.size() - 1},
        {"fifty bytes, no CR", std::string("\0\3", 2) + std::string(48, 'x'), 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormatLine line;
        // A filler that no case expects, so a byte the parser leaves unwritten is noticed.
        line.bytes.fill(0xAA);
        EXPECT_EQ(parseFormatLine(line, c.text), c.length);
        EXPECT_EQ(line.bytes[23], '!');
        // Only the five-byte case gets into this loop, for bytes 5 to 45; the other texts fill all
        // 46.
        for (std::size_t i = std::min<std::size_t>(c.text.size(), 46); i < 46; ++i)
            EXPECT_EQ(line.bytes[i], i == 23 ? '!' : 0) << i;
    }
}

TEST(FormatLine, UnusableSettingsOnlyMarkTheLine)
{
    FormatLine line = FormatLine::makeDefault();
    line.bytes[23] = '!';
    const FormatLine before = line;
    settingsToFormatLine(line, FormatSettings::makeDefault()); // no valid bit
    FormatLine expected = before;
    expected.bytes[23] = 'U';
    EXPECT_EQ(line, expected);
}

TEST(FormatLine, DefaultsFillTheStartBuffer)
{
    const FormatLine line = FormatLine::makeDefault();
    const auto expected = hexBytes(std::string(kDefaultShortLine) + " 21 20 20 20 20 20 20 20 20 20 20 20 20  20 20  2B");
    std::vector<std::uint8_t> head(line.bytes.begin(), line.bytes.begin() + 62);
    auto withU = expected;
    // A fresh buffer matches the long default line up to the font size, but is marked unusable and
    // has no font name.
    withU[23] = 'U';
    EXPECT_EQ(head, withU);
    EXPECT_TRUE(std::all_of(line.bytes.begin() + 62, line.bytes.end(), [](std::uint8_t b) { return b == 0; }));
}

} // namespace
} // namespace tamrin
