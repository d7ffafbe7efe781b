/*
 * Checks the conversion between section bytes and rows without a window. A SectionText is made
 * from bytes, its records() are copied and perhaps changed, and encode() turns them back into
 * bytes for comparison. Untouched rows have to give back the input byte for byte, and an edit in
 * one row must leave the others as they were. The remaining tests look at single characters: what
 * an OEM byte shows as, and which characters can be stored.
 */
#include "editor/text/OemText.h"
#include "editor/text/SectionText.h"

#include <gtest/gtest.h>

#include <functional>

namespace tamrin {
namespace {

using namespace std::string_literals;

// A format line in its short form: kind 0, 0x03, 44 value bytes, CR LF.
std::string formatLine()
{
    // The explicit length is needed because the first byte is zero and would end a C string.
    std::string line("\0\x03", 2);
    line.append(44, '!');
    line += "\r\n";
    return line;
}

struct RoundTrip {
    const char* name;
    std::string bytes;
};

class SectionTextRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(SectionTextRoundTrip, UntouchedRowsSaveTheSameBytes)
{
    const SectionText text(GetParam().bytes);
    const SectionText::Encoded saved = text.encode(text.records());
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.bytes, GetParam().bytes);
}

// A row keeps its own line end, so LF and CR LF can stand side by side (Mixed), and a last row
// without one stays so (NoFinalEnd). OverlongLine has 200 characters and still encodes: the limit
// of 160 that the window sets on typing does not apply here.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, SectionTextRoundTrip,
    ::testing::Values(
        RoundTrip{"LF", ("\0PART 1 - GENERAL\n\x01Text of a paragraph\n"s)},
        RoundTrip{"CRLF", formatLine() + ("\0Header\r\n\0\r\n\x02Body\r\n"s)},
        RoundTrip{"Mixed", ("\0One\r\n\0Two\n\x03Three  \r\n"s)},
        RoundTrip{"Attributes", ("\x02" "Abc\n\x42 *_\n\0Plain\n\x40%%%%\r\n"s)},
        RoundTrip{"HardSpaceAndBreak", ("\0A\xB0" "B~C broken\xB8\n\0word\n"s)},
        RoundTrip{"ReplacementNull", ("\0Value \x03 here\n"s)},
        RoundTrip{"LongFormatLine", ("\0\x03"s) + std::string(60, '"') + "Courier New\r\n" + "\0Text\r\n"},
        RoundTrip{"NoFinalEnd", ("\0First\n\x01Last"s)},
        RoundTrip{"AttributeLineLast", ("\x01" "Bold\n\x41****"s)},
        RoundTrip{"OverlongLine", ("\0"s) + std::string(200, 'x') + "\n\0after\n"},
        RoundTrip{"Empty", std::string()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SectionText, RowsShowLevelsMarksAndUnicode)
{
    const SectionText text(formatLine() + ("\x02" "Caf\x82\xB0" "x\r\n\x42 *_%\r\n"s), 0);
    ASSERT_EQ(text.records().size(), 1u);
    const EditorRecord& row = text.records()[0];
    EXPECT_EQ(row.level, 2);
    EXPECT_EQ(row.text, QString::fromUtf8("Café\u00A0x")) << "the hard space shows as a no-break space";
    // A blank means no mark, * is 1 for bold, _ is 2 for underline, and % is 3 for both. The mark
    // line covers four characters and the text has six, so the list is filled up with zeros to the
    // text's length.
    EXPECT_EQ(row.marks, (std::vector<std::uint8_t>{0, 1, 2, 3, 0, 0}));
    // The format line is kept apart from the records, which is why a single row came out above.
    EXPECT_EQ(text.formatLine(), formatLine());
}

// An edit as the window makes it, on the rows of a text.
using Edit = std::function<void(std::vector<EditorRecord>&)>;

// The before bytes are parsed, edit changes a copy of the rows, and after is what encode() must
// write.
struct EditCase {
    const char* name;
    std::string before;
    Edit edit;
    std::string after;
};

// Marks are counted by the UTF-16 length of the text, not by the bytes passed in: é is two bytes
// of UTF-8 but gets one mark.
EditorRecord row(int level, const char* utf8)
{
    EditorRecord r;
    r.level = level;
    r.text = QString::fromUtf8(utf8);
    r.marks.assign(static_cast<std::size_t>(r.text.size()), Plain);
    return r;
}

class SectionTextEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(SectionTextEdits, SaveWritesExpectedBytes)
{
    const SectionText text(GetParam().before, 0);
    // A copy, because text must keep the original rows and bytes: encode() is called on it with
    // the edited rows.
    std::vector<EditorRecord> rows = text.records();
    GetParam().edit(rows);
    const SectionText::Encoded saved = text.encode(rows);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.bytes, GetParam().after);
}

// Puts a tilde and a hard space in one row, the pair an edit must not mix up. The literal is split
// because c is a hex digit and would join the escape.
const std::string kTilde = "\0a~b\xB0" "c\r\n\x01Second line\r\n"s;

// A mark line's first byte is 0x40 plus the level, so moving a row from level 2 to 4 turns 42 into
// 44. New rows take the line end in use around them; where the text has none, as in
// AppendAfterEndlessLast, both rows get CR LF. Several edits change the text and leave the marks
// alone, so encode() has to accept marks shorter than the text.
INSTANTIATE_TEST_SUITE_P(
    Table, SectionTextEdits,
    ::testing::Values(
        EditCase{"Split", ("\x01Hello world\n"s),
                 [](auto& r) {
                     // The tail starts as a full copy and so inherits level 1. Text and marks are
                     // cut at the same places: 5 stay in front, the blank at index 5 is dropped,
                     // and the tail begins at 6.
                     EditorRecord tail = r[0];
                     tail.text = r[0].text.mid(6);
                     tail.marks.erase(tail.marks.begin(), tail.marks.begin() + 6);
                     r[0].text.truncate(5);
                     r[0].marks.resize(5);
                     r.insert(r.begin() + 1, tail);
                 },
                 ("\x01Hello\n\x01world\n"s)},
        EditCase{"Join", ("\0One\r\n\0Two\r\n"s),
                 [](auto& r) {
                     // The marks are joined along with the text, so that each one stays with its
                     // character.
                     r[0].text += r[1].text;
                     r[0].marks.insert(r[0].marks.end(), r[1].marks.begin(), r[1].marks.end());
                     r.erase(r.begin() + 1);
                 },
                 ("\0OneTwo\r\n"s)},
        EditCase{"InsertLine", ("\0One\r\n\0Two\r\n"s),
                 [](auto& r) { r.insert(r.begin() + 1, row(3, "New")); },
                 ("\0One\r\n\x03New\r\n\0Two\r\n"s)},
        EditCase{"DeleteLine", ("\0One\n\x01Two\n\0Three\n"s),
                 [](auto& r) { r.erase(r.begin() + 1); }, ("\0One\n\0Three\n"s)},
        EditCase{"SetLevel", ("\x02Text\n\x42**\n"s),
                 [](auto& r) { r[0].level = 4; }, ("\x04Text\n\x44**\n"s)},
        EditCase{"LevelToPlainKeepsMarks", ("\x02Text\n\x42_\n"s),
                 [](auto& r) { r[0].level = 0; }, ("\0Text\n\x40_\n"s)},
        EditCase{"MarkAdded", ("\x01Text\n"s),
                 [](auto& r) { r[0].marks[1] = Bold | Underline; }, ("\x01Text\n\x41 %\n"s)},
        // A tilde and a hard space each keep their byte wherever the line is edited.
        EditCase{"TildeBesideHardSpaceEditedAtEnd", kTilde, [](auto& r) { r[0].text += "d"; },
                 ("\0a~b\xB0" "cd\r\n\x01Second line\r\n"s)},
        EditCase{"TildeBesideHardSpaceEditedAtStart", kTilde, [](auto& r) { r[0].text.prepend("z"); },
                 ("\0za~b\xB0" "c\r\n\x01Second line\r\n"s)},
        EditCase{"TildeBesideHardSpaceEditedBetween", kTilde, [](auto& r) { r[0].text.insert(3, 'X'); },
                 ("\0a~bX\xB0" "c\r\n\x01Second line\r\n"s)},
        EditCase{"TypedTildeIsTilde", ("\0ab\n"s), [](auto& r) { r[0].text.insert(1, '~'); }, ("\0a~b\n"s)},
        EditCase{"TypedNoBreakSpaceIsHardSpace", ("\0ab\n"s), [](auto& r) { r[0].text.insert(1, QChar(0xA0)); },
                 ("\0a\xB0" "b\n"s)},
        EditCase{"AccentTypedIsOem", ("\0ab\n"s),
                 [](auto& r) { r[0].text.insert(1, QString::fromUtf8("é")); }, ("\0a\x82" "b\n"s)},
        EditCase{"AppendAfterEndlessLast", ("\0One"s), [](auto& r) { r.push_back(row(1, "Two")); },
                 ("\0One\r\n\x01Two\r\n"s)},
        EditCase{"EditEndlessLast", ("\0One\n\0Two"s), [](auto& r) { r[1].text = "Too"; },
                 ("\0One\n\0Too"s)},
        EditCase{"FarApartEditsKeepRowsBetween",
                 ("\0a\n\0~\n\0b\n\0\xB0\n\0c\n"s),
                 [](auto& r) {
                     // The row put in front moves the others down by one, so the unchanged rows in
                     // between cannot be found by their old index. They must still come out with
                     // their tilde and hard-space bytes.
                     r.insert(r.begin(), row(0, "new"));
                     r.back().text = "C";
                 },
                 ("\0new\n\0a\n\0~\n\0b\n\0\xB0\n\0C\n"s)},
        EditCase{"FormatLineKept", formatLine() + ("\0x\r\n"s), [](auto& r) { r[0].text = "y"; },
                 formatLine() + ("\0y\r\n"s)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SectionText, CharacterWithoutOemByteIsRefused)
{
    const SectionText text(("\0ab\n"s), 0);
    std::vector<EditorRecord> rows = text.records();
    rows[0].text += QString::fromUtf8("€");
    // badRow is the index of the row that holds a character with no OEM byte.
    EXPECT_EQ(text.encode(rows).badRow, 0);
    EXPECT_FALSE(canStore(QString::fromUtf8("x€")));
    EXPECT_FALSE(canStore(QString::fromUtf8("日")));
    // A tab is refused as well, although it is plain ASCII.
    EXPECT_FALSE(canStore(QStringLiteral("\t")));
    EXPECT_TRUE(canStore(QString::fromUtf8("Çà~ é")));
}

TEST(SectionText, HardSpaceShowsAsNoBreakSpaceNeverAsTilde)
{
    const SectionText text(kTilde, 0);
    EXPECT_EQ(text.records()[0].text, QString::fromUtf8("a~b\u00A0c"));
    // The way back has to mirror the display: U+00A0 becomes B0, and a tilde stays a tilde.
    EXPECT_EQ(displayToOem(QChar(0xA0)), '\xB0');
    EXPECT_EQ(displayToOem(QChar('~')), '~');
}

// A row is shown through a table made from the byte-by-byte conversion: every
// byte, alone and inside a text, shows as that conversion gives it.
TEST(SectionText, RowTextShowsEachByteAsItsOwnConversion)
{
    std::string all;
    QString expected;
    for (int b = 0; b < 256; ++b) {
        // Goes through unsigned char because plain char may be signed, which would turn 128 and
        // above into negative values.
        const auto byte = static_cast<unsigned char>(b);
        all.push_back(static_cast<char>(byte));
        expected.append(oemToDisplay(byte));
        // The view covers just the byte added last, so the text conversion is tested on one byte
        // here and on all 256 together after the loop.
        EXPECT_EQ(oemToDisplay(std::string_view(all).substr(all.size() - 1)), QString(oemToDisplay(byte))) << b;
    }
    EXPECT_EQ(oemToDisplay(all), expected);
    EXPECT_EQ(oemToDisplay(std::string_view{}), QString());
    EXPECT_EQ(oemToDisplay("B\x82ton\xB0" "arm\x82"s), QString::fromUtf8("B\u00e9ton\u00A0arm\u00e9"));
}

TEST(SectionText, ACopyStillSavesFromItsOwnBytes)
{
    std::vector<EditorRecord> rows;
    SectionText copy;
    {
        // This object is gone before encode() is called, so the copy must own its bytes; one that
        // still pointed into text would read freed memory.
        const SectionText text("\0ab\n\0cd\n"s, 0);
        rows = text.records();
        copy = text;
    }
    rows[0].text = "aXb";
    // Row 1 was not edited and must come from the copy's own bytes.
    EXPECT_EQ(copy.encode(rows).bytes, "\0aXb\n\0cd\n"s);
}

TEST(SectionText, EmptyTextLeftEmptyStaysEmpty)
{
    const SectionText text(std::string{});
    // An empty document still has one empty row. It must encode to nothing, not to a blank line,
    // or opening and saving an empty file would change it.
    EXPECT_EQ(text.encode({EditorRecord{}}).bytes, "");
    // Once the row has text it gets level byte 0 and CR LF, as there is no earlier line end to
    // follow.
    EXPECT_EQ(text.encode({row(0, "x")}).bytes, ("\0x\r\n"s));
}

} // namespace
} // namespace tamrin
