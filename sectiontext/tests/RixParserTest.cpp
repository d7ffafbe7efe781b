/*
 * Checks how RixParser cuts a buffer into records: a kind byte, the text up to a line feed, and an
 * optional attribute line that starts with a byte from 0x40 to 0x7F. The parser puts the current
 * record in its line member, whose texts are views of the buffer, so the buffer must outlive the
 * parser and the copied lines. After the last record comes one closing record of kind 0 with empty
 * text, and then readLine gives 0. The tests go from single records through odd input and stepping
 * back to random buffers.
 */
#include "sectiontext/lineformat/RixParser.h"

#include "platform/testing/CapturingServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tamrin {
namespace {

using namespace std::string_literals;

// Collects copies of the lines, including the closing record, so the result has one entry more
// than the buffer has records. The entries view the parser's buffer.
std::vector<RixLine> readAll(RixParser& p)
{
    std::vector<RixLine> lines;
    while (p.readLine()) lines.push_back(p.line);
    return lines;
}

// A line set from a text keeps its own copy, also in its copies; a line read
// from a buffer is a view of it, and so are its copies.
TEST(RixLine, SetTextsAreOwnedAndReadTextsViewTheBuffer)
{
    std::vector<RixLine> copies;
    {
        std::string text = "  Own text";
        RixLine line(0, text, 0);
        // An indent is given as a column counted from 1, so 22 puts 21 blanks before the text.
        line.setText(2, text, 22);
        line.setAttributeLine(0x42, "**", 22);
        copies.push_back(line);
        RixLine assigned;
        assigned = line;
        copies.push_back(assigned);
        // Overwriting the source, and then the line itself, would show through in any copy that
        // still shared their characters.
        text.assign(text.size(), 'x');
        line.setText(0, "other", 0);
    }
    for (const RixLine& c : copies) {
        EXPECT_EQ(c.kind, 2);
        EXPECT_EQ(c.text, "  Own text");
        EXPECT_EQ(c.indentedText, std::string(21, ' ') + "  Own text");
        EXPECT_EQ(c.attributeText, "**");
        EXPECT_EQ(c.indentedAttributeText, std::string(21, ' ') + "**");
    }
    const std::string buffer = "\x03Read\n\x43*\n";
    RixParser p(0);
    p.setText(buffer);
    ASSERT_EQ(p.readLine(), 1);
    const RixLine copy = p.line;
    // Equal addresses show that nothing was copied: the text starts after the kind byte, and the
    // marks at offset 7, after "Read", the line feed and the attribute byte.
    EXPECT_EQ(copy.text.data(), buffer.data() + 1);
    EXPECT_EQ(copy.attributeText.data(), buffer.data() + 7);
    EXPECT_EQ(copy.indentedText, std::string(31, ' ') + "Read");
    EXPECT_EQ(copy.indentedAttributeText, std::string(31, ' ') + "*");
}

// Cutting and trimming the pieces of an indented text gives what cutting the
// written-out text gives.
TEST(RixLine, IndentedPiecesCutAsTheWrittenOutText)
{
    for (const std::string_view text : {"", "a", "ab  c ", "   ", "1.2  Title  "})
        for (std::size_t blanks : {0u, 1u, 4u}) {
            const IndentedView v{blanks, text};
            const std::string whole = std::string(blanks, ' ') + std::string(text);
            const auto written = [](const IndentedView& piece) {
                // The old content shows that assignTo replaces the string, while appendTo below
                // has to keep it.
                std::string s = "old";
                piece.assignTo(s);
                return s;
            };
            // For a string of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the
            // whole string is erased.
            const auto trimmed = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
            EXPECT_EQ(written(v), whole);
            EXPECT_EQ(v.size(), whole.size());
            EXPECT_EQ(written(v.trimmedOfBlanks()), trimmed(whole)) << blanks << " '" << text << "'";
            // Runs one past the end, so a cut beyond the text is tried as well.
            for (std::size_t n = 0; n <= whole.size() + 1; ++n) {
                EXPECT_EQ(written(v.cutTo(n)), whole.substr(0, n)) << blanks << " '" << text << "' " << n;
                // substr throws when its start lies past the end, hence the min; a length that is
                // too large, as in the line above, is simply cut.
                EXPECT_EQ(written(v.cutFrom(n)), whole.substr(std::min(n, whole.size()))) << blanks << " " << n;
            }
            std::string appended = "x";
            v.appendTo(appended);
            EXPECT_EQ(appended, "x" + whole);
        }
}

TEST(RixParser, NoBufferReadsNothing)
{
    RixParser p(0);
    EXPECT_EQ(p.readLine(), 0);
    EXPECT_EQ(p.endState, 0);
}

TEST(RixParser, EmptyBufferYieldsOneClosingRecord)
{
    // Even an empty buffer gives the closing record first. It is not counted in lineCount, and
    // endState becomes 2 when a read after it finds nothing more.
    const std::string text;
    RixParser p(0);
    p.setText(text);
    ASSERT_EQ(p.readLine(), 1);
    EXPECT_EQ(p.line.kind, 0);
    EXPECT_EQ(p.line.text, "");
    EXPECT_EQ(p.readLine(), 0);
    EXPECT_EQ(p.readLine(), 0);
    EXPECT_EQ(p.lineCount, 0);
    EXPECT_EQ(p.endState, 2);
}

TEST(RixParser, ParagraphKindGetsItsIndent)
{
    const std::string text = "\x01Text\r\n";
    RixParser p(0);
    p.setText(text);
    ASSERT_EQ(p.readLine(), 1);
    EXPECT_EQ(p.line.kind, 1);
    EXPECT_EQ(p.line.text, "Text");
    EXPECT_EQ(p.line.indentedText, std::string(21, ' ') + "Text");
    EXPECT_EQ(p.line.hasAttributes, 0);
    ASSERT_EQ(p.readLine(), 1);
    EXPECT_EQ(p.line.kind, 0);
    EXPECT_EQ(p.line.text, "");
    // endState is 0 while records of the buffer are read and turns to 1 with the closing record.
    EXPECT_EQ(p.endState, 1);
    EXPECT_EQ(p.readLine(), 0);
}

TEST(RixParser, AttributeLineBelongsToTheRecordBefore)
{
    // The literal is split after \x02 because A, b and c are hex digits and would be read as part
    // of the escape.
    const std::string text = "\x02" "Abc\n\x40 *_\n";
    RixParser p(0);
    p.setText(text);
    ASSERT_EQ(p.readLine(), 1);
    EXPECT_EQ(p.line.kind, 2);
    EXPECT_EQ(p.line.text, "Abc");
    EXPECT_EQ(p.line.hasAttributes, 1);
    EXPECT_EQ(p.line.attributeKind, 0x40);
    EXPECT_EQ(p.line.attributeText, " *_");
    EXPECT_EQ(p.line.indentedAttributeText, " *_");
    // The attribute line is counted as a line of its own, although it arrives with its text in one
    // read.
    EXPECT_EQ(p.lineCount, 2);
}

TEST(RixParser, AttributeLineTakesItsLevelIndent)
{
    const std::string text = "\x02" "Abc\n\x42**\n";
    // The parser's argument selects the indents: with 1, level 2 has nine blanks. The low digit of
    // the attribute byte 0x42 is that level, so marks and text line up.
    RixParser p(1);
    p.setText(text);
    ASSERT_EQ(p.readLine(), 1);
    EXPECT_EQ(p.line.indentedAttributeText, std::string(9, ' ') + "**");
    EXPECT_EQ(p.line.indentedText, std::string(9, ' ') + "Abc");
}

TEST(RixParser, OnlyBytes40To7FStartAnAttributeLine)
{
    // 0x3F and 0x80 are the neighbours just outside the range; such a byte starts a new record
    // with that kind.
    for (unsigned char next : {0x81, 0x3F, 0x80, 0xFF, 0x00}) {
        // The s suffix is needed because the text begins with a NUL, where a plain C string would
        // end.
        const std::string text = "\x00" "One\n"s + static_cast<char>(next) + "Two\n";
        RixParser p(0);
        p.setText(text);
        const auto lines = readAll(p);
        ASSERT_EQ(lines.size(), 3u) << int(next);
        EXPECT_EQ(lines[0].hasAttributes, 0);
        EXPECT_EQ(lines[1].kind, next);
        EXPECT_EQ(lines[1].text, "Two");
    }
}

TEST(RixParser, LastRecordWithoutTerminatorKeepsItsText)
{
    const std::string text = "\x00" "First\n\x00" "Last"s;
    RixParser p(0);
    p.setText(text);
    const auto lines = readAll(p);
    // A missing line feed at the end changes nothing: two records and the closing one.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].text, "Last");
    EXPECT_EQ(p.lineCount, 2);
}

TEST(RixParser, TrailingWhiteSpaceIsDropped)
{
    const std::string text = "\x00" "Words \t \n\x40**  \t\n"s;
    RixParser p(0);
    p.setText(text);
    ASSERT_EQ(p.readLine(), 1);
    EXPECT_EQ(p.line.text, "Words");
    EXPECT_EQ(p.line.attributeText, "**");
}

TEST(RixParser, UnknownKindsAndLevelsReadAsPlainLines)
{
    // Kinds and attribute levels beyond the 11 table entries have no indent.
    for (int kind : {0x0C, 0x20, 0x3F, 0x80, 0xBF, 0xC0, 0xC1, 0xC5, 0xFF}) {
        const std::string text = std::string(1, static_cast<char>(kind)) + "Text\n\x4F**\n";
        RixParser p(0);
        p.setText(text);
        ASSERT_EQ(p.readLine(), 1);
        EXPECT_EQ(p.line.kind, kind);
        EXPECT_EQ(p.line.indentedText, "Text") << kind;
        EXPECT_EQ(p.line.indentedAttributeText, "**") << kind;
    }
    // 0x0B is the last kind that still has an indent, and 0x4B the attribute byte for the same
    // level.
    const std::string levels = "\x0B" "Deep\n\x4B*\n";
    RixParser p(0);
    p.setText(levels);
    ASSERT_EQ(p.readLine(), 1);
    EXPECT_EQ(p.line.indentedText, std::string(71, ' ') + "Deep");
    EXPECT_EQ(p.line.indentedAttributeText, std::string(71, ' ') + "*");
}

TEST(RixParser, OverLongLineIsKeptWholeAndReported)
{
    fakes::ScopedCapture capture;
    const std::string longText(300, 'x');
    const std::string text = "\x00"s + longText + "\n\x00" "Next\n"s;
    RixParser p(0);
    p.setText(text);
    const auto lines = readAll(p);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, longText);
    EXPECT_EQ(lines[1].text, "Next");
    // The long line causes one message, which names its length, and the record after it is still
    // read correctly.
    ASSERT_EQ(capture.log.lines.size(), 1u);
    EXPECT_NE(capture.log.lines[0].find("300"), std::string::npos);
}

TEST(RixParser, NulBytesStayInsideTheirLine)
{
    // Wherever a NUL stands (first record, within the last 160 bytes), the
    // line still ends at its own LF, keeps the NUL, and the next record follows.
    struct Case {
        std::string text;
        std::size_t nulRecord;
        std::string nulText;
    } cases[] = {
        {"\x00" "A\0B\n\x00" "Next\n"s, 0, "A\0B"s},
        {"\x00" "Head\n\x00" "A\0B\n\x00" "Next\n"s, 1, "A\0B"s},
        {"\x00" "Head\n\x00" "\0\n\x00" "Next"s, 1, "\0"s},
    };
    for (const auto& c : cases) {
        RixParser p(0);
        p.setText(c.text);
        const auto lines = readAll(p);
        // The records up to and including the one with the NUL, then "Next", then the closing
        // record.
        ASSERT_EQ(lines.size(), c.nulRecord + 3);
        EXPECT_EQ(lines[c.nulRecord].text, c.nulText);
        EXPECT_EQ(lines[c.nulRecord + 1].text, "Next");
    }
}

TEST(RixParser, CrOnlyEndingsStayInTheText)
{
    // A carriage return is dropped just before a line feed, but alone it does not end a line.
    const std::string text = "\x00" "One\rTwo\rThree\n"s;
    RixParser p(0);
    p.setText(text);
    ASSERT_EQ(p.readLine(), 1);
    EXPECT_EQ(p.line.text, "One\rTwo\rThree");
}

TEST(RixParser, RewindGoesBackToTheRememberedRecord)
{
    const std::string text = "\x00" "A\n\x40*\n\x00" "B\n\x00" "C\n"s;
    RixParser p(0);
    p.setText(text);
    ASSERT_TRUE(p.nextRecord());
    p.remember();
    // The remembered place is the start of the current record, so the saved count is the one from
    // before "A" and its attribute line were read.
    EXPECT_EQ(p.savedLineCount, 0);
    ASSERT_TRUE(p.nextRecord());
    ASSERT_TRUE(p.nextRecord());
    ASSERT_TRUE(p.nextRecord());
    EXPECT_EQ(p.endState, 1);
    p.rewind();
    // The reads above had reached the closing record; rewind must also take back endState, or the
    // parser would still count as finished.
    EXPECT_EQ(p.endState, 0);
    ASSERT_TRUE(p.nextRecord());
    EXPECT_EQ(p.line.text, "A");
    EXPECT_EQ(p.lineCount, 2);
    // handBack returns just the current record, so the next call gives "A" again and reading then
    // goes on with "B".
    p.handBack();
    ASSERT_TRUE(p.nextRecord());
    EXPECT_EQ(p.line.text, "A");
    ASSERT_TRUE(p.nextRecord());
    EXPECT_EQ(p.line.text, "B");
}

// Records tile the buffer: each starts where the one before ended, begins
// with its kind byte and its text, and holds at most one line plus one
// attribute line, so no byte is lost and no line is split into several.
TEST(RixParser, RandomBuffersAreReadWithoutLoss)
{
    // The seed is fixed, so each run tests the same buffers and a failure can be repeated.
    std::mt19937 rng(5101);
    const char alphabet[] = {'\n', '\r', '\0', ' ', '\t', 'a', '.', '1', '*', '_', '%', '@', 'A', '\x03', '\xB0', '\xB8'};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int records = static_cast<int>(rng() % 12);
        for (int r = 0; r < records; ++r) {
            text += static_cast<char>(rng() % 256); // any kind byte
            // In every seventh round lines may be up to 399 characters long, so over-long lines
            // are mixed in.
            const int len = static_cast<int>(rng() % (round % 7 == 0 ? 400 : 40));
            for (int i = 0; i < len; ++i) text += alphabet[rng() % sizeof alphabet];
            if (rng() % 4) text += (rng() % 2) ? "\n" : "\r\n";
        }
        RixParser p(static_cast<int>(rng() % 3));
        p.setText(text);
        std::size_t expectedStart = 0;
        int lines = 0;
        // The closing record is left out, as it has no bytes in the buffer to compare with.
        while (p.readLine() && p.endState == 0) {
            ASSERT_EQ(p.recordStart, expectedStart);
            const std::string_view record(text.data() + p.recordStart, p.readPos - p.recordStart);
            EXPECT_EQ(static_cast<unsigned char>(record[0]), p.line.kind);
            EXPECT_EQ(record.substr(1, p.line.text.size()), p.line.text);
            // Counting starts after the kind byte, which may itself be a line feed. The last
            // record can lack its line feed, so the number of breaks is an upper limit.
            const auto breaks = std::count(record.begin() + 1, record.end(), '\n');
            EXPECT_LE(breaks, p.line.hasAttributes ? 2 : 1);
            lines += p.line.hasAttributes ? 2 : 1;
            expectedStart = p.readPos;
        }
        // The last record has to end exactly where the buffer ends, so no bytes are left unread.
        EXPECT_EQ(expectedStart, text.size());
        EXPECT_EQ(p.lineCount, lines);
        EXPECT_EQ(p.readLine(), 0);
    }
}

} // namespace
} // namespace tamrin
