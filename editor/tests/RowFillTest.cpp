/*
 * Compares two ways of filling a QTextDocument from section rows, the single insertion of
 * fillRows() and the row-by-row fillRowsOneByOne(), and takes the second as the measure.
 * expectSameFill() runs both and turns each document into a list of BlockPicture, so that a
 * difference in text, format, user state or fragment borders shows. The sections in kCases are
 * also opened in an EditorWindow and saved untouched, where the file must keep its bytes. One long
 * section is shown on screen to check its layout and scroll bar.
 */
#include "EditorTestSupport.h"

#include "editor/text/SectionText.h"
#include "editor/window/EditorWindow.h"
#include "editor/window/RowFill.h"
#include "editor/window/SectionTextEdit.h"
#include "platform/testing/TempFolder.h"

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tamrin {
namespace {

using namespace std::string_literals;

// Gives each level from 0 to kIndentLevels, both included, its own property value and margin
// (level 2 gets 15), so a block filled with another level's format cannot compare equal.
RowFormats someFormats()
{
    RowFormats f;
    for (int level = 0; level <= kIndentLevels; ++level) {
        f.levels[static_cast<std::size_t>(level)].setProperty(kLevelProperty, level);
        f.levels[static_cast<std::size_t>(level)].setLeftMargin(level * 7.5);
    }
    return f;
}

// Everything the view and the save read of a filled document, block by block:
// text, block format, the block's own character format, user state, and each
// fragment with its format.
struct BlockPicture {
    QString text;
    QTextBlockFormat format;
    QTextCharFormat charFormat;
    // Qt returns -1 for a block whose state was not set.
    int userState = -1;
    std::vector<std::pair<QString, QTextCharFormat>> fragments;
    // Fragments are compared in order, so the same text cut into different runs counts as a
    // difference.
    bool operator==(const BlockPicture&) const = default;
};

std::vector<BlockPicture> picture(const QTextDocument& doc)
{
    std::vector<BlockPicture> out;
    // A QTextDocument has at least one block, so a fill with no rows still gives one picture.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        BlockPicture p{b.text(), b.blockFormat(), b.charFormat(), b.userState(), {}};
        for (auto it = b.begin(); !it.atEnd(); ++it)
            p.fragments.emplace_back(it.fragment().text(), it.fragment().charFormat());
        out.push_back(std::move(p));
    }
    return out;
}

// Names the first difference for the failure message, or gives an empty string when the lists are
// equal. The sizes are compared first so that b[i] stays in range.
std::string describe(const std::vector<BlockPicture>& a, const std::vector<BlockPicture>& b)
{
    if (a.size() != b.size()) return std::to_string(a.size()) + " blocks against " + std::to_string(b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) return "block " + std::to_string(i) + " \"" + a[i].text.toStdString() + "\" differs";
    return {};
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The s suffix keeps the zero bytes: as a plain C string the literal would end at its first byte
// and add nothing.
std::string header() { return testing::shortFormatLine() + "\0PROJECT                SECTION 03 30 00   PAGE 1\r\n\0\r\n"s; }

// Accented letters are OEM bytes, such as 82 for é and 87 for ç. A literal is split where a hex
// escape is followed by a letter that is also a hex digit, as in \x82 before "fabriqu".
std::string frenchSection()
{
    return header() + "\0PARTIE 1 - G\x90N\x90RALIT\x90S\r\n\x01" "B\x82ton arm\x82 \xB0 b\x82ton pr\x82" "fabriqu\x82\r\n"
                "\x42" "  ******\r\n\x02\x8A la fa\x87on d'\x88tre, \x93uvre \x85 l'\x82tage\r\n"s;
}

// The name ends up in the test's own name, so GoogleTest needs it unique and made of letters,
// digits or underscores. Mark lines need not fit their text: LongLine marks 200 of its 230
// characters, and the last mark line of MarksEverywhere runs past a row of 32.
struct FillCase {
    const char* name;
    std::string bytes;
};
// GoogleTest finds this overload by the argument's type and prints the name where it would
// otherwise dump the struct's bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

// Sections shaped as the master's conversion writes them, and the odd ones.
const FillCase kCases[] = {
    {"Empty", ""},
    {"FormatLineOnly", testing::shortFormatLine()},
    {"OneRow", "\x01Only row\r\n"s},
    {"Levels", testing::sectionText(40)},
    {"LevelsOutOfRangeAndUnchanged", header() + "\x0CKind twelve\r\n\x0FKind fifteen\r\n\0plain\r\n\0plain again\r\n"s},
    {"MarksEverywhere",
     header() + "\0PART 1 - GENERAL\r\n\x40****************\r\n\x02" "Bold and under at the ends\r\n\x42**" "            __\r\n"
                "\x03Both %%% and a mark past the end\r\n\x43%%%%%_____*************************************************\r\n"s},
    {"Table",
     header() + "\0$TABLE 1\r\n\0$COLS 3 R 1\r\n\0Item       Thickness    Finish\r\n\x40____       _________    ______\r\n"
                "\0Board      12.7 mm      Level 4\r\n\0$TABLEEND 1\r\n"s},
    {"French", frenchSection()},
    {"EmptyLines", header() + "\0\r\n\0\r\n\x01\r\n\0Text\r\n\0\r\n"s},
    {"LongLine", header() + "\x01" + std::string(230, 'x') + "\r\n\x41" + std::string(200, '*') + "\r\n\0after\r\n"s},
    {"LfAndNoFinalLineEnd", "\0first\n\x01second\n\x41*\n\x02last"s},
};

void expectSameFill(const std::vector<EditorRecord>& rows)
{
    testing::editorApp();
    const RowFormats formats = someFormats();
    QTextDocument plain, fast;
    fillRowsOneByOne(plain, rows, formats);
    fillRows(fast, rows, formats);
    const auto a = picture(fast), b = picture(plain);
    EXPECT_TRUE(a == b) << describe(a, b);
    EXPECT_EQ(fast.toPlainText(), plain.toPlainText());
}

// TEST_P cases run once for each entry of kCases. Inside this namespace plain "testing" means
// tamrin::testing; the leading colons reach GoogleTest.
class RowFill : public ::testing::TestWithParam<FillCase> {};

// The one-insertion fill gives the very document the row-by-row fill gives.
TEST_P(RowFill, AtOnceGivesTheDocumentOfRowByRow) { expectSameFill(SectionText(GetParam().bytes).records()); }

// Characters that an insertion takes as block ends (a carriage return inside
// a record, separators in rows made elsewhere) leave it to the row-by-row fill.
TEST(RowFill, RowsHoldingBlockEndsFillAsRowByRow)
{
    expectSameFill(SectionText(header() + "\x01" "before\rafter\r\n\x02next\r\n"s).records());
    // QTextDocument uses 0xFDD0 and 0xFDD1 itself to mark where frames begin and end.
    for (const char16_t end : {u'\n', u'\r', char16_t(0x2028), char16_t(0x2029), char16_t(0xFDD0), char16_t(0xFDD1)}) {
        std::vector<EditorRecord> rows(3);
        rows[0] = {1, QStringLiteral("first"), std::vector<std::uint8_t>(5, Bold)};
        // The end character sits in the middle and the b after it is underlined, so a different
        // cut shows in the blocks or in the fragments. Marks hold one entry per character, here
        // three.
        rows[1] = {2, QStringLiteral("a") + QChar(end) + QStringLiteral("b"), {Plain, Plain, Underline}};
        rows[2] = {0, QStringLiteral("last"), std::vector<std::uint8_t>(4, Plain)};
        expectSameFill(rows);
    }
}

// Opened in the window and saved untouched, a section keeps its bytes, and
// every row comes back with its level and marks.
TEST_P(RowFill, OpenedAndSavedKeepsTheBytes)
{
    testing::editorApp();
    ::tamrin::testing::TempFolder folder("rowfill");
    const std::string path = folder.write("section.txt", GetParam().bytes);
    // There is no sink here: save() must still write the file and return true.
    EditorWindow window(EditorSettings{}, nullptr);
    QString error;
    ASSERT_TRUE(window.openFile(QString::fromStdString(path), error)) << error.toStdString();
    const SectionText text(GetParam().bytes);
    // An empty file or a lone format line gives no records, while the document keeps its one empty
    // block, so the two lists are not compared.
    if (!text.records().empty()) {
        EXPECT_EQ(window.editor()->records(), text.records());
    }
    EXPECT_FALSE(window.editor()->document()->isUndoAvailable());
    ASSERT_TRUE(window.save());
    EXPECT_EQ(readAll(path), GetParam().bytes);
}

// A long section is given its page by the view once shown: the rows in sight
// are laid out and the scroll bar reaches the end.
TEST(RowFill, ALongSectionShowsLaidOutWithItsScrollBar)
{
    testing::editorApp();
    ::tamrin::testing::TempFolder folder("rowfill");
    // The second format line is cut off, as a section has one at its start. That leaves 5 + 4 +
    // 3000 = 3009 rows, above the 3000 checked below.
    const std::string bytes = frenchSection() + testing::sectionText(3000).substr(testing::shortFormatLine().size());
    const std::string path = folder.write("section.txt", bytes);
    EditorWindow window(EditorSettings{}, nullptr);
    QString error;
    ASSERT_TRUE(window.openFile(QString::fromStdString(path), error)) << error.toStdString();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    const QTextDocument& doc = *window.editor()->document();
    EXPECT_GT(doc.blockCount(), 3000);
    EXPECT_FALSE(doc.pageSize().isNull());
    EXPECT_GT(doc.begin().layout()->lineCount(), 0);
    EXPECT_GT(window.editor()->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(window.grab().toImage().save("editor_window_long.png"));
}

// ValuesIn reads kCases during static initialization, so the array has to stay defined earlier in
// this same source file.
INSTANTIATE_TEST_SUITE_P(Sections, RowFill, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tamrin
