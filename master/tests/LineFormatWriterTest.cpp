#include "master/layout/LineFormatWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamrin {
namespace {

// A line described as text plus one attribute letter per cell:
// '.' 16 plain, 'p' 112 blank/fill, 'e' 0x20 emphasis, 'f' 0x40, 'u' 16|0x80, 'U' 0x20|0x80.
std::vector<AttrCell> cellsOf(std::string_view text, std::string_view attrs)
{
    std::vector<AttrCell> cells;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char a = i < attrs.size() ? attrs[i] : '.';
        std::uint8_t v = 16;
        switch (a) {
        case 'p': v = 112; break;
        case 'e': v = 0x20; break;
        case 'f': v = 0x40; break;
        case 'u': v = 16 | 0x80; break;
        case 'U': v = 0x20 | 0x80; break;
        case 'x': v = 0x10; break;
        default: break;
        }
        cells.push_back(AttrCell{text[i], v});
    }
    return cells;
}

std::string lvl(int n) { return std::string(1, static_cast<char>(n)); }

struct Line {
    std::string text;
    std::string attrs;
    int flag;
};

struct WriterCase {
    const char* name;
    std::vector<Line> lines;
    std::string expected;
};

std::string run(const std::vector<Line>& lines)
{
    std::string out;
    LineFormatWriter w;
    w.setOutput(&out);
    const OutputCallback cb = w.callback();
    for (const Line& l : lines) {
        auto cells = cellsOf(l.text, l.attrs);
        // Cells are handed from a start index inside a wider array, as the engine does.
        std::vector<AttrCell> wide(3);
        wide.insert(wide.end(), cells.begin(), cells.end());
        cb(0, wide.data(), 3, static_cast<int>(cells.size()), l.flag);
    }
    return out;
}

TEST(LineFormatWriter, LevelsUnderlinesAndBraces)
{
    const std::string soft(3, static_cast<char>(0xB6));
    const std::vector<WriterCase> cases = {
        {"26 leading blanks give level 2 and the text from column 27",
         {{std::string(26, ' ') + "Text", "", 1}}, lvl(2) + "Text\r\n"},
        {"20 leading blanks keep their blanks at level 0",
         {{std::string(20, ' ') + "Text", "", 1}}, lvl(0) + std::string(20, ' ') + "Text\r\n"},
        {"21 leading blanks give level 1 and skip all 21",
         {{std::string(21, ' ') + "Text", "", 1}}, lvl(1) + "Text\r\n"},
        {"70 leading blanks still give level 9", {{std::string(70, ' ') + "X", "", 1}},
         lvl(9) + std::string(70 - 61, ' ') + "X\r\n"},
        {"attribute 112 throughout is written plainly", {{"ab cd", "ppppp", 0}}, lvl(0) + "ab cd\r\n"},
        {"trailing soft fillers never reach the output", {{"word" + soft, "....ppp", 1}}, lvl(0) + "word\r\n"},
        {"underlined cells give a second record", {{"PART 1", "uuuuuu", 1}}, lvl(0) + "PART 1\r\n@______\r\n"},
        {"underline under an indented line takes its own level",
         {{std::string(26, ' ') + "Ab", std::string(26, '.') + "uu", 1}}, lvl(2) + "Ab\r\n" + "\x42__\r\n"},
        {"an empty line is one empty record", {{"", "", 1}}, lvl(0) + "\r\n"},
        {"plain, marked, plain runs with an emphasised cell, line flag set",
         {{"aaBBcc", "eexxee", 1}}, "}aa{BB}cc{\r\n"},
        {"marked runs only around emphasis end with a line end", {{"aaBB", "..ee", 1}}, "aa}BB{\r\n"},
        {"emphasis at the end of a line that does not end the paragraph waits for the next line",
         {{"aaBB", "..ee", 0}, {"CC", "ee", 1}}, "aa}BB\r\nCC{\r\n"},
        {"a marked run after a pending line replaces the pending text",
         {{"aaBB", "..ee", 0}, {"xxCC", "..ee", 1}}, "aa}BB\r\nxxCC{\r\n"},
        {"a plain line after a pending line first closes the brace",
         {{"aaBB", "..ee", 0}, {"plain", ".....", 1}}, "aa}BB{\r\n" + lvl(0) + "plain\r\n"},
        {"0x40 counts as emphasis too", {{"aF", ".f", 1}}, "a}F{\r\n"},
        {"an indented list marker becomes a plain directive line",
         {{std::string(31, ' ') + "$LISTEND 2", "", 1}}, lvl(0) + "$LISTEND 2\r\n"},
    };
    for (const WriterCase& c : cases) EXPECT_EQ(run(c.lines), c.expected) << c.name;
}

TEST(LineFormatWriter, OneWriterOverLinesOfEveryKindInTurn)
{
    // The plain path and the marked path share the writer's work buffer: a
    // long plain line first must leave room for the attributes of a marked
    // line after it (front matter ends a text element and goes on with a list).
    const std::string longPlain(60, 'p');
    const std::vector<WriterCase> cases = {
        {"plain then marked", {{longPlain, "", 1}, {"aaBB", "..ee", 1}}, lvl(0) + longPlain + "\r\n" + "aa}BB{\r\n"},
        {"plain then underlined",
         {{longPlain, "", 1}, {"PART 1", "uuuuuu", 1}}, lvl(0) + longPlain + "\r\n" + lvl(0) + "PART 1\r\n@______\r\n"},
        {"marked, longer plain, marked again",
         {{"aB", ".e", 1}, {longPlain + longPlain, "", 1}, {longPlain + "Z", std::string(60, '.') + "e", 1}},
         "a}B{\r\n" + lvl(0) + longPlain + longPlain + "\r\n" + longPlain + "}Z{\r\n"},
        {"a line cut short by a NUL after a long plain line",
         {{longPlain, "", 1}, {std::string("ab\0cd", 5), "..e..", 1}}, lvl(0) + longPlain + "\r\n" + lvl(0) + "ab\r\n"},
    };
    for (const WriterCase& c : cases) EXPECT_EQ(run(c.lines), c.expected) << c.name;
}

TEST(LineFormatWriter, FastPathsAgreeWithThePlainOnes)
{
    // The cell summary and the copy of the characters made in the same
    // pass: sixteen cells a step (the last step overlapping), four a step and
    // one at a time agree on every length and wherever the interesting cell stands.
    struct Mark {
        const char* name;
        char ch;
        std::uint8_t attr;
    };
    const Mark marks[] = {{"plain", 'x', 16},        {"emphasis", 'x', 0x20},     {"list run", 'x', 0x40},
                          {"both bits", 'x', 0x60},  {"underlined", 'x', 0x90},   {"underlined emphasis", 'x', 0xC0},
                          {"fill", 'x', 112},        {"NUL", '\0', 16},            {"NUL emphasised", '\0', 0x20},
                          {"high byte", '\xB6', 0x7F}};
    for (const Mark& m : marks)
        for (int count = 0; count <= 80; ++count)
            for (int at = -1; at < count; ++at) {
                std::vector<AttrCell> cells(static_cast<std::size_t>(count), AttrCell{'a', 16});
                for (int k = 0; k < count; ++k) cells[static_cast<std::size_t>(k)].ch = static_cast<char>('a' + k % 26);
                if (at >= 0) cells[static_cast<std::size_t>(at)] = AttrCell{m.ch, m.attr};
                std::string expected;
                for (const AttrCell& c : cells) expected.push_back(c.ch);
                const auto summarise = [&](SummaryPath path, std::string& chars) {
                    chars.assign(static_cast<std::size_t>(count), '?');
                    return summariseCells(cells.data(), count, chars.data(), path);
                };
                std::string scalarChars, wordChars, vectorChars;
                const CellSummary scalar = summarise(SummaryPath::Scalar, scalarChars);
                EXPECT_EQ(summarise(SummaryPath::Word, wordChars), scalar) << m.name << count << at;
                EXPECT_EQ(summarise(SummaryPath::Vector, vectorChars), scalar) << m.name << count << at;
                EXPECT_EQ(scalarChars, expected) << m.name << count << at;
                EXPECT_EQ(wordChars, expected) << m.name << count << at;
                EXPECT_EQ(vectorChars, expected) << m.name << count << at;
                if (at >= 0) {
                    const unsigned v = m.attr & 0x7Fu;
                    EXPECT_EQ(scalar.marked, v == 0x20 || v == 0x40) << m.name;
                    EXPECT_EQ(scalar.nul, m.ch == '\0') << m.name;
                    EXPECT_EQ(scalar.attrs, (count > 1 ? 16u : 0u) | m.attr) << m.name;
                }
            }
    // A plain line goes straight from the cells to the record, counting its
    // leading blanks a word at a time; the general path gives the same record.
    for (int blanks = 0; blanks <= 72; ++blanks)
        for (const std::string text : {"", "x", "Text of a line", "$LISTEND 2", "word\xB6\xB6"}) {
            const std::string line = std::string(static_cast<std::size_t>(blanks), ' ') + text;
            if (line.size() > 123) continue;
            std::string fast, general;
            LineFormatWriter a, b;
            a.setOutput(&fast);
            b.setOutput(&general);
            auto cells = cellsOf(line, "");
            a.lineFormatCallback(0, cells.data(), 0, static_cast<int>(cells.size()), 1);
            b.writeLineFormatRecord(line, std::string(line.size(), '\x10'), 1);
            EXPECT_EQ(fast, general) << blanks << " " << text;
        }
}

TEST(LineFormatWriter, UnderlinedLinesWrittenFromTheirCellsAreWhatThePlainWriterWrites)
{
    // The underline bits read sixteen cells a step and one at a time agree,
    // on every length and wherever the underlined cells stand.
    for (int count = 0; count <= 80; ++count)
        for (int first = -1; first < count; ++first)
            for (const int last : {first, (first + count) / 2, count - 1}) {
                if (first < 0 && last >= 0) continue;
                std::vector<AttrCell> cells(static_cast<std::size_t>(count), AttrCell{'a', 112});
                for (int k = std::max(first, 0); first >= 0 && k <= last; k += 3)
                    cells[static_cast<std::size_t>(k)].attr = 0x90;
                if (last >= 0) cells[static_cast<std::size_t>(last)].attr = 0xC0;
                const auto n = static_cast<std::size_t>(count);
                const UnderlineSpan scalar = underlineSpan(cells.data(), n, SummaryPath::Scalar);
                EXPECT_EQ(underlineSpan(cells.data(), n, SummaryPath::Vector), scalar) << count << " " << first;
                EXPECT_EQ(scalar.first, first < 0 ? n : static_cast<std::size_t>(first)) << count << " " << first;
                EXPECT_EQ(scalar.end, static_cast<std::size_t>(last + 1)) << count << " " << first;
                std::string wide(n, '?'), narrow(n, '!');
                underlineMarks(cells.data(), n, wide.data(), SummaryPath::Vector);
                underlineMarks(cells.data(), n, narrow.data(), SummaryPath::Scalar);
                EXPECT_EQ(wide, narrow) << count << " " << first;
            }
    // Whole records: a title's underline beside its text, underlined fillers
    // dropped from the text but not from the underline, an underline that
    // starts among the blanks, a line of nothing but underlined fillers.
    const std::pair<std::string, std::string> lines[] = {
        {"TITLE", "uuuuu"},
        {"TITLE   the text", "uuuuu..........."},
        {"ab\xB6\xB6\xB6", "..uuu"},
        {"\xB6\xB6", "uu"},
        {"x", "u"},
        {"a b c", "u.u.u"},
        {"$LISTEND 2", "uuuuuuuuuu"},
        {"word next", "UUUU....."},
        {std::string(60, 'w') + " tail", std::string(60, 'u') + "....."},
    };
    for (int blanks = 0; blanks <= 72; ++blanks)
        for (const bool underlinedBlanks : {false, true})
            for (const auto& [text, marks] : lines) {
                const std::string line = std::string(static_cast<std::size_t>(blanks), ' ') + text;
                std::string attrs(static_cast<std::size_t>(blanks), 'p');
                if (underlinedBlanks && blanks >= 2) attrs.replace(attrs.size() - 2, 2, "uu");
                attrs += marks;
                const auto cells = cellsOf(line, attrs);
                std::string attrBytes;
                for (const AttrCell& c : cells) attrBytes.push_back(static_cast<char>(c.attr));
                std::string fast, general;
                LineFormatWriter a, b;
                a.setOutput(&fast);
                b.setOutput(&general);
                // Twice each: the second line reuses the writer's buffers.
                for (int k = 0; k < 2; ++k) {
                    a.lineFormatCallback(0, cells.data(), 0, static_cast<int>(cells.size()), 1);
                    b.writeLineFormatRecord(line, attrBytes, 1);
                }
                EXPECT_EQ(fast, general) << blanks << " " << underlinedBlanks << " " << text;
            }
}

TEST(LineFormatWriter, AnEmptyRecordFirstIsAnEmptyLine)
{
    // The work buffer is made on the first record, even an empty one.
    std::string out;
    LineFormatWriter w;
    w.setOutput(&out);
    w.writeLineFormatRecord("", "", 1);
    auto cells = cellsOf("text", "....");
    w.lineFormatCallback(0, cells.data(), 0, 4, 1);
    EXPECT_EQ(out, lvl(0) + "\r\n" + lvl(0) + "text\r\n");
}

TEST(LineFormatWriter, AnswersOnlyTheLineFormatQuery)
{
    LineFormatWriter w;
    for (int q : {'o', 'q', 't', 'u', 'v', 'w'}) EXPECT_EQ(w.lineFormatCallback(q, nullptr, 0, 0, 0), 0) << q;
    EXPECT_EQ(w.lineFormatCallback('r', nullptr, 0, 0, 0), 1);
}

TEST(LineFormatWriter, WithoutOutputLinesAreAcceptedAndDropped)
{
    LineFormatWriter w;
    auto cells = cellsOf("text", "....");
    EXPECT_EQ(w.lineFormatCallback(0, cells.data(), 0, 4, 1), 1);
    EXPECT_EQ(w.output(), nullptr);
}

TEST(LineFormatWriter, OutputGrowsBeyondAnyFixedBuffer)
{
    // The store once sized the buffer as input + 425 bytes; a short input
    // laid out into many lines must still come out whole.
    std::string out;
    LineFormatWriter w;
    w.setOutput(&out);
    const std::string line(72, 'x');
    auto cells = cellsOf(line, std::string(72, '.'));
    for (int i = 0; i < 5000; ++i) w.lineFormatCallback(0, cells.data(), 0, 72, 1);
    EXPECT_EQ(out.size(), 5000u * (1 + 72 + 2));
}

TEST(LineFormatWriter, ResetClearsThePendingRun)
{
    std::string out;
    LineFormatWriter w;
    w.setOutput(&out);
    auto cells = cellsOf("aaBB", "..ee");
    w.lineFormatCallback(0, cells.data(), 0, 4, 0);
    EXPECT_TRUE(w.pending());
    w.resetLineFormatWriter();
    EXPECT_FALSE(w.pending());
    auto plain = cellsOf("z", ".");
    w.lineFormatCallback(0, plain.data(), 0, 1, 1);
    EXPECT_EQ(out, "aa}BB" + lvl(0) + "z\r\n");
}

} // namespace
} // namespace tamrin
