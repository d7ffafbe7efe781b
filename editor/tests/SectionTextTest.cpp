#include "editor/OemText.h"
#include "editor/SectionText.h"

#include <gtest/gtest.h>

#include <functional>

namespace tamrin {
namespace {

// A format line in its short form: kind 0, 0x03, 44 value bytes, CR LF.
std::string formatLine()
{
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

INSTANTIATE_TEST_SUITE_P(
    Fixtures, SectionTextRoundTrip,
    ::testing::Values(
        RoundTrip{"LF", std::string("\0PART 1 - GENERAL\n\x01Text of a paragraph\n", 38)},
        RoundTrip{"CRLF", formatLine() + std::string("\0Header\r\n\0\r\n\x02Body\r\n", 20)},
        RoundTrip{"Mixed", std::string("\0One\r\n\0Two\n\x03Three  \r\n", 22)},
        RoundTrip{"Attributes", std::string("\x02" "Abc\n\x42 *_\n\0Plain\n\x40%%%%\r\n", 24)},
        RoundTrip{"HardSpaceAndBreak", std::string("\0A\xB0" "B~C broken\xB8\n\0word\n", 21)},
        RoundTrip{"ReplacementNull", std::string("\0Value \x03 here\n", 14)},
        RoundTrip{"LongFormatLine", std::string("\0\x03", 2) + std::string(60, '"') + "Courier New\r\n" + "\0Text\r\n"},
        RoundTrip{"NoFinalEnd", std::string("\0First\n\x01Last", 12)},
        RoundTrip{"AttributeLineLast", std::string("\x01" "Bold\n\x41****", 11)},
        RoundTrip{"OverlongLine", std::string("\0", 1) + std::string(200, 'x') + "\n\0after\n"},
        RoundTrip{"Empty", std::string()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SectionText, RowsShowLevelsMarksAndUnicode)
{
    const SectionText text(formatLine() + std::string("\x02" "Caf\x82\xB0" "x\r\n\x42 *_%\r\n", 14), 0);
    ASSERT_EQ(text.records().size(), 1u);
    const EditorRecord& row = text.records()[0];
    EXPECT_EQ(row.level, 2);
    EXPECT_EQ(row.text, QString::fromUtf8("Café~x"));
    EXPECT_EQ(row.marks, (std::vector<std::uint8_t>{0, 1, 2, 3, 0, 0}));
    EXPECT_EQ(text.formatLine(), formatLine());
}

// An edit as the window makes it, on the rows of a text.
using Edit = std::function<void(std::vector<EditorRecord>&)>;

struct EditCase {
    const char* name;
    std::string before;
    Edit edit;
    std::string after;
};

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
    std::vector<EditorRecord> rows = text.records();
    GetParam().edit(rows);
    const SectionText::Encoded saved = text.encode(rows);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.bytes, GetParam().after);
}

const std::string kTilde("\0a~b\xB0" "c\r\n\x01Second line\r\n", 21);

INSTANTIATE_TEST_SUITE_P(
    Table, SectionTextEdits,
    ::testing::Values(
        EditCase{"Split", std::string("\x01Hello world\n", 13),
                 [](auto& r) {
                     EditorRecord tail = r[0];
                     tail.text = r[0].text.mid(6);
                     tail.marks.erase(tail.marks.begin(), tail.marks.begin() + 6);
                     r[0].text.truncate(5);
                     r[0].marks.resize(5);
                     r.insert(r.begin() + 1, tail);
                 },
                 std::string("\x01Hello\n\x01world\n", 14)},
        EditCase{"Join", std::string("\0One\r\n\0Two\r\n", 12),
                 [](auto& r) {
                     r[0].text += r[1].text;
                     r[0].marks.insert(r[0].marks.end(), r[1].marks.begin(), r[1].marks.end());
                     r.erase(r.begin() + 1);
                 },
                 std::string("\0OneTwo\r\n", 9)},
        EditCase{"InsertLine", std::string("\0One\r\n\0Two\r\n", 12),
                 [](auto& r) { r.insert(r.begin() + 1, row(3, "New")); },
                 std::string("\0One\r\n\x03New\r\n\0Two\r\n", 18)},
        EditCase{"DeleteLine", std::string("\0One\n\x01Two\n\0Three\n", 17),
                 [](auto& r) { r.erase(r.begin() + 1); }, std::string("\0One\n\0Three\n", 12)},
        EditCase{"SetLevel", std::string("\x02Text\n\x42**\n", 10),
                 [](auto& r) { r[0].level = 4; }, std::string("\x04Text\n\x44**\n", 10)},
        EditCase{"LevelToPlainKeepsMarks", std::string("\x02Text\n\x42_\n", 9),
                 [](auto& r) { r[0].level = 0; }, std::string("\0Text\n\x40_\n", 9)},
        EditCase{"MarkAdded", std::string("\x01Text\n", 6),
                 [](auto& r) { r[0].marks[1] = Bold | Underline; }, std::string("\x01Text\n\x41 %\n", 10)},
        // The reader cannot tell '~' from the hard space once shown; edited at
        // the other end of the line both keep their bytes.
        EditCase{"TildeBesideHardSpaceEditedAtEnd", kTilde, [](auto& r) { r[0].text += "d"; },
                 std::string("\0a~b\xB0" "cd\r\n\x01Second line\r\n", 22)},
        EditCase{"TildeBesideHardSpaceEditedAtStart", kTilde, [](auto& r) { r[0].text.prepend("z"); },
                 std::string("\0za~b\xB0" "c\r\n\x01Second line\r\n", 22)},
        EditCase{"TypedTildeIsHardSpace", std::string("\0ab\n", 4), [](auto& r) { r[0].text.insert(1, '~'); },
                 std::string("\0a\xB0" "b\n", 5)},
        EditCase{"AccentTypedIsOem", std::string("\0ab\n", 4),
                 [](auto& r) { r[0].text.insert(1, QString::fromUtf8("é")); }, std::string("\0a\x82" "b\n", 5)},
        EditCase{"AppendAfterEndlessLast", std::string("\0One", 4), [](auto& r) { r.push_back(row(1, "Two")); },
                 std::string("\0One\r\n\x01Two\r\n", 12)},
        EditCase{"EditEndlessLast", std::string("\0One\n\0Two", 9), [](auto& r) { r[1].text = "Too"; },
                 std::string("\0One\n\0Too", 9)},
        EditCase{"FarApartEditsKeepRowsBetween",
                 std::string("\0a\n\0~\n\0b\n\0\xB0\n\0c\n", 15),
                 [](auto& r) {
                     r.insert(r.begin(), row(0, "new"));
                     r.back().text = "C";
                 },
                 std::string("\0new\n\0a\n\0~\n\0b\n\0\xB0\n\0C\n", 20)},
        EditCase{"FormatLineKept", formatLine() + std::string("\0x\r\n", 4), [](auto& r) { r[0].text = "y"; },
                 formatLine() + std::string("\0y\r\n", 4)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SectionText, CharacterWithoutOemByteIsRefused)
{
    const SectionText text(std::string("\0ab\n", 4), 0);
    std::vector<EditorRecord> rows = text.records();
    rows[0].text += QString::fromUtf8("€");
    EXPECT_EQ(text.encode(rows).badRow, 0);
    EXPECT_FALSE(canStore(QString::fromUtf8("x€")));
    EXPECT_FALSE(canStore(QString::fromUtf8("日")));
    EXPECT_FALSE(canStore(QStringLiteral("\t")));
    EXPECT_TRUE(canStore(QString::fromUtf8("Çà~ é")));
}

TEST(SectionText, EmptyTextLeftEmptyStaysEmpty)
{
    const SectionText text(std::string{});
    EXPECT_EQ(text.encode({EditorRecord{}}).bytes, "");
    EXPECT_EQ(text.encode({row(0, "x")}).bytes, std::string("\0x\r\n", 4));
}

} // namespace
} // namespace tamrin
