/*
 * Drives an EditorWindow through key strokes, pastes and direct calls, and checks the outcome in
 * three places: the bytes in the section's file, the rows and formats in the document, and the
 * reports the window sends out. The window tests go through Opened, which writes the bytes to a
 * temporary file, builds the window and ties it to the recording sink so that saves get an answer.
 * Keyboard shortcuts need Opened::show() first, while plain typing is sent straight to the edit
 * widget. A few tests leave pictures or a PDF in the working directory to look at.
 */
#include "EditorTestSupport.h"

#include "editor/window/EditorTexts.h"
#include "editor/window/EditorWindow.h"
#include "editor/text/OemText.h"
#include "editor/text/SectionText.h"
#include "editor/window/SectionTextEdit.h"
#include "platform/testing/TempFolder.h"

#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace tamrin {
namespace {

using namespace std::string_literals;

using testing::editorApp;
using testing::RecordingReports;
using testing::Report;

// Reads the raw bytes: binary mode keeps CR LF pairs and zero bytes as stored, which the
// comparisons below depend on. A file that cannot be opened gives an empty string, just as an
// empty file does.
std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One section on disk with a window open on it. The window is given the address of reports, and
// reports holds the address of the window, so an Opened must stay where it was built.
struct Opened {
    ::tamrin::testing::TempFolder folder{"editor"};
    RecordingReports reports;
    std::string path;
    // Declared last so that it is destroyed first, while the sink it was given still exists.
    std::unique_ptr<EditorWindow> window;

    explicit Opened(const std::string& bytes, EditorSettings settings = {})
    {
        // A QApplication has to exist before the first widget is built.
        editorApp();
        path = folder.write("section.txt", bytes);
        settings.sectionName = "01 10 00";
        window = std::make_unique<EditorWindow>(settings, &reports);
        // The sink answers a save through this pointer; while it is null, advise() records the
        // report and the save gets no answer.
        reports.window = window.get();
        QString error;
        // An EXPECT, because GoogleTest's fatal ASSERT macros return from the function and cannot
        // be used in a constructor. A failed open therefore lets the test run on.
        EXPECT_TRUE(window->openFile(QString::fromStdString(path), error)) << error.toStdString();
    }
    SectionTextEdit& edit() { return *window->editor(); }
    // Shortcuts reach only the active window.
    void show()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Row and column both count from 0, the column within its block. A QTextCursor position counts
    // through the whole document, so the block's own start is added. The fresh cursor also drops
    // any selection.
    void cursorTo(int row, int column)
    {
        QTextCursor c(edit().document()->findBlockByNumber(row));
        c.setPosition(c.block().position() + column);
        edit().setTextCursor(c);
    }
};

// The inode tells a file written in place from a new file renamed over the old one; the contents
// alone would look the same in both cases. A failed stat leaves the zeroed struct and gives 0.
ino_t inodeOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

// titleText turns menu text into a title: a single & is dropped, && becomes one &, and the closing
// dots go. nameText has to tell two encodings apart: C3 A9 is valid UTF-8 for é, while E9 followed
// by t is not, so that name is read as Windows-1252.
TEST(EditorWindow, TitlesAndNamesReadAsWritten)
{
    EXPECT_EQ(titleText(editorText(EditorText::PrintToPdf, false)), "Print to PDF");
    EXPECT_EQ(titleText(editorText(EditorText::PrintToPdf, true)), QString::fromUtf8("Imprimer en PDF"));
    EXPECT_EQ(titleText("Fish && &Chips..."), "Fish & Chips");
    const struct {
        std::string bytes;
        const char* shown; // UTF-8
    } names[] = {
        {"03 11 00 B\xC3\xA9ton.sgm", "03 11 00 B\u00e9ton.sgm"}, // a Linux file name
        {"03 11 00 B\xE9ton.mas", "03 11 00 B\u00e9ton.mas"},       // a Windows-1252 one
        {"plain.mas", "plain.mas"},
    };
    for (const auto& n : names)
        EXPECT_EQ(nameText(n.bytes), QString::fromUtf8(n.shown)) << n.bytes;
}

// Row 2 is "First", and its mark line makes characters 2 and 3 bold. Typing at column 5 lands
// behind the marks and leaves their line alone; the later typing at column 0 adds two characters,
// so two more blanks come before the stars.
TEST(EditorWindow, TypingAndCtrlSWriteTheSameFileAndReportASave)
{
    const std::string before = ("\0Header\r\n\0\r\n\x02" "First\r\n\x42  **\r\n\x01Second\r\n"s);
    Opened o(before);
    const ino_t inode = inodeOf(o.path);
    o.show();
    o.cursorTo(2, 5);
    QTest::keyClicks(&o.edit(), " line");
    QTest::keyClick(&o.edit(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(contents(o.path),
              ("\0Header\r\n\0\r\n\x02" "First line\r\n\x42  **\r\n\x01Second\r\n"s));
    // The save writes into the existing file instead of putting a new one in its place.
    EXPECT_EQ(inodeOf(o.path), inode);
    // Code 1 reports a plain save. The sink accepts it within the same call, and an accepted save
    // leaves the window unmodified.
    ASSERT_EQ(o.reports.reports, (std::vector<Report>{{1, 0, 0, 0}}));
    EXPECT_FALSE(o.window->isModified());

    // Marks move with their characters when text is typed before them.
    o.cursorTo(2, 0);
    QTest::keyClicks(&o.edit(), "A ");
    ASSERT_TRUE(o.window->save());
    EXPECT_EQ(contents(o.path),
              ("\0Header\r\n\0\r\n\x02" "A First line\r\n\x42    **\r\n\x01Second\r\n"s));
}

TEST(EditorWindow, LevelsAndMarksShowAndAreSavedAsPicture)
{
    Opened o(testing::sectionText(12));
    o.window->show();
    const QTextBlock body = o.edit().document()->findBlockByNumber(4);
    EXPECT_EQ(body.blockFormat().intProperty(kLevelProperty), 1);
    EXPECT_GT(body.blockFormat().leftMargin(), 0);
    // The difference is negative when level 3 is indented further than level 2.
    EXPECT_LT(o.edit().document()->findBlockByNumber(5).blockFormat().leftMargin() -
                  o.edit().document()->findBlockByNumber(6).blockFormat().leftMargin(), 0);
    EXPECT_TRUE(o.edit().document()->findBlockByNumber(3).begin().fragment().charFormat().fontWeight() >= QFont::Bold);
    QApplication::processEvents();
    EXPECT_TRUE(o.window->grab().toImage().save("editor_window.png"));
}

// The document is filled in one step: every row comes back with its text,
// marks and level, the block formats carry the levels, the open is nothing
// to undo, and a save without edits writes the bytes read.
TEST(EditorWindow, OpeningFillsEveryRowWithItsLevelAndMarks)
{
    // With 0 body rows the document still has the four rows that sectionText() puts ahead of the
    // body.
    for (const int rows : {0, 1, 2000}) {
        const std::string bytes = testing::sectionText(rows);
        Opened o(bytes);
        const SectionText text(bytes);
        // Fatal on failure, since the loop below indexes text.records() by block number and relies
        // on both sides having the same rows.
        ASSERT_EQ(o.edit().records(), text.records()) << rows;
        int k = 0;
        for (QTextBlock b = o.edit().document()->begin(); b.isValid(); b = b.next(), ++k)
            EXPECT_EQ(b.blockFormat().intProperty(kLevelProperty), text.records()[static_cast<std::size_t>(k)].level)
                << rows << " rows, row " << k;
        EXPECT_FALSE(o.edit().document()->isUndoAvailable()) << rows;
        EXPECT_FALSE(o.window->isModified()) << rows;
        ASSERT_TRUE(o.window->save());
        EXPECT_EQ(contents(o.path), bytes) << rows;
    }
}

TEST(EditorWindow, EditsThenUndoingAllGivesTheOriginalBytes)
{
    const std::string before = testing::sectionText(6);
    Opened o(before);
    o.show();
    o.cursorTo(4, 4);
    QTest::keyClick(&o.edit(), Qt::Key_Return);                  // split
    QTest::keyClick(&o.edit(), Qt::Key_3, Qt::ControlModifier);  // level 3
    o.cursorTo(6, 0);
    o.edit().joinLines();
    o.edit().deleteLine();
    o.edit().insertLine();
    QTest::keyClicks(&o.edit(), "new~row");
    o.cursorTo(7, 0);
    QTest::keyClick(&o.edit(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&o.edit(), Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(o.window->isModified());
    const std::vector<EditorRecord> edited = o.edit().records();
    ASSERT_EQ(edited[4].text, "Body");
    EXPECT_EQ(edited[5].level, 3);
    EXPECT_EQ(edited[5].text, " line 1 of the section");

    while (o.edit().document()->isUndoAvailable()) o.edit().undo();
    EXPECT_FALSE(o.window->isModified());
    // This save comes between undo and redo, so the redo loop after it also shows that saving
    // keeps the redo steps.
    ASSERT_TRUE(o.window->save());
    EXPECT_EQ(contents(o.path), before);
    while (o.edit().document()->isRedoAvailable()) o.edit().redo();
    EXPECT_EQ(o.edit().records(), edited);
}

TEST(EditorWindow, RowsLongerThan160CharactersAreRefused)
{
    Opened o(("\0"s) + std::string(159, 'a') + "\n\0"s + std::string(100, 'b') + "\n" +
             ("\0"s) + std::string(170, 'c') + "\n");
    o.cursorTo(0, 159);
    // Row 0 starts with 159 characters, so the x fits and the y and z are refused.
    QTest::keyClicks(&o.edit(), "xyz");
    EXPECT_EQ(o.edit().records()[0].text.size(), 160);
    EXPECT_FALSE(o.window->statusBar()->currentMessage().isEmpty());
    // Joining 160 and 100 characters, by key or command, is refused too.
    o.cursorTo(0, 160);
    QTest::keyClick(&o.edit(), Qt::Key_Delete);
    o.edit().joinLines();
    EXPECT_EQ(o.edit().records().size(), 3u);
    // A longer row read from the file may be shortened, not lengthened.
    o.cursorTo(2, 3);
    QTest::keyClick(&o.edit(), Qt::Key_Backspace);
    // Backspace took row 2 from 170 to 169 characters, which is still above 160, so the d is
    // refused and 169 stays.
    QTest::keyClicks(&o.edit(), "d");
    EXPECT_EQ(o.edit().records()[2].text.size(), 169);
    QMimeData paste;
    paste.setText(QString(200, QLatin1Char('p')));
    o.cursorTo(1, 0);
    // 100 and 200 characters would make 300. The paste is refused whole, not cut to the 60
    // characters that would fit.
    o.edit().insertFromMimeData(&paste);
    EXPECT_EQ(o.edit().records()[1].text.size(), 100);
}

TEST(EditorWindow, CharactersWithoutOemByteAreRefusedAndPastedLinesSplitRows)
{
    Opened o(("\0ab\n"s));
    o.cursorTo(0, 1);
    QMimeData euro;
    euro.setText(QString::fromUtf8("x€y"));
    // One character without an OEM byte turns away the whole paste, so neither the x nor the y
    // arrives.
    o.edit().insertFromMimeData(&euro);
    EXPECT_EQ(o.edit().records()[0].text, "ab");
    EXPECT_TRUE(o.window->statusBar()->currentMessage().contains(QString::fromUtf8("€")));
    QMimeData lines;
    // CR LF and a bare LF each count as one row break. Pasted between a and b, the text gives the
    // rows a1, ç and 2b, and the new rows end in LF like the row they came from.
    lines.setText(QString::fromUtf8("1\r\nç\n2"));
    o.edit().insertFromMimeData(&lines);
    ASSERT_TRUE(o.window->save());
    // The literal is split before 2b because \0 followed by an octal digit would be read as one
    // longer escape.
    EXPECT_EQ(contents(o.path), ("\0a1\n\0\x87\n\0" "2b\n"s));
}

TEST(EditorWindow, FindNextAndPreviousWithAndWithoutCase)
{
    Opened o(("\0Alpha beta\n\x01gamma ALPHA\n\0alpha\n"s));
    struct Step {
        const char* text;
        bool backward, matchCase;
        int row, column; // of the hit, -1 when none
    };
    // The steps share one cursor, so each starts where the one before left it and their order
    // matters. The fourth finds nothing because the search does not wrap round to the hit in row 2
    // again. The fifth goes backward and still finds row 1, so the failed search has not moved the
    // cursor above it.
    const Step steps[] = {
        {"alpha", false, false, 0, 0}, {"alpha", false, false, 1, 6}, {"alpha", false, true, 2, 0},
        {"alpha", false, true, -1, -1}, {"ALPHA", true, true, 1, 6},  {"beta", true, false, 0, 6},
        {"zeta", false, false, -1, -1},
    };
    for (const Step& s : steps) {
        const bool found = o.window->findNext(QString::fromLatin1(s.text), s.backward, s.matchCase);
        ASSERT_EQ(found, s.row >= 0) << s.text;
        if (!found) continue;
        const QTextCursor c = o.edit().textCursor();
        EXPECT_EQ(c.block().blockNumber(), s.row) << s.text;
        EXPECT_EQ(c.selectionStart() - c.block().position(), s.column) << s.text;
    }
}

TEST(EditorWindow, ClosingWithChangesAsksAndReports)
{
    {
        Opened o(("\0ab\n"s));
        o.window->show();
        QTest::keyClicks(&o.edit(), "x");
        o.window->askSaveChanges = [](bool) { return EditorWindow::Choice::Cancel; };
        EXPECT_FALSE(o.window->close());
        o.window->askSaveChanges = [](bool) { return EditorWindow::Choice::Discard; };
        EXPECT_TRUE(o.window->close());
        EXPECT_EQ(contents(o.path), ("\0ab\n"s));
        // The cancelled close leaves no entry; the discarded one is reported with code 3.
        EXPECT_EQ(o.reports.reports, (std::vector<Report>{{3, 0, 0, 0}}));
        EXPECT_EQ(o.reports.closedCount, 1);
    }
    {
        Opened o(testing::sectionText(3));
        o.window->show();
        QTest::keyClicks(&o.edit(), "x");
        // The program's shut-down offers no way to stay.
        bool cancelOffered = true;
        o.window->askSaveChanges = [&](bool allowCancel) {
            cancelOffered = allowCancel;
            return EditorWindow::Choice::Save;
        };
        o.window->shutDown();
        EXPECT_FALSE(cancelOffered);
        // Code 2 reports save and close, and its count is the number of pages, 1 for this short
        // section.
        EXPECT_EQ(o.reports.reports, (std::vector<Report>{{2, 1, 0, 0}}));
        // The format line takes 48 bytes: 2, then 44, then CR LF. Byte 48 is thus the level byte
        // of the first row, and byte 49 is the x typed in front of its text.
        EXPECT_EQ(contents(o.path).substr(48, 2), ("\0x"s));
    }
}

TEST(EditorWindow, ASaveTheProjectRefusesSaysWhyAndKeepsTheWindow)
{
    Opened o(("\0ab\r\n"s));
    o.window->show();
    // A text that is not empty makes the sink answer each save with a refusal.
    o.reports.refusal = QStringLiteral("error -34");
    // The warning box is answered as soon as it shows.
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    QTest::keyClicks(&o.edit(), "x");
    // save() returns true even when the project refuses; the refusal shows in the status line and
    // in isModified() instead.
    ASSERT_TRUE(o.window->save());
    const QString line = o.window->statusBar()->currentMessage();
    EXPECT_TRUE(line.contains(QStringLiteral("did not take the save"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("error -34")));
    EXPECT_FALSE(line.contains(QStringLiteral("Saved.")));
    EXPECT_TRUE(o.window->isModified()) << "still to be saved into the project";

    // Save and close, refused too: the window stays open with its text.
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    ASSERT_TRUE(o.window->saveAndClose());
    EXPECT_TRUE(o.window->isVisible());
    EXPECT_EQ(o.reports.closedCount, 0);
    // Taken at last: "Saved." and the window goes.
    o.reports.refusal.clear();
    ASSERT_TRUE(o.window->saveAndClose());
    EXPECT_EQ(o.window->statusBar()->currentMessage(), QStringLiteral("Saved."));
    EXPECT_FALSE(o.window->isVisible());
    EXPECT_EQ(o.reports.closedCount, 1);
}

// The section is not edited, yet saveAndClose() still reports once. With repagination suppressed
// the count is 0 in place of the 3 pages.
TEST(EditorWindow, SaveAndCloseReportsThePageCountUnlessRepaginationIsSuppressed)
{
    for (const bool suppress : {false, true}) {
        EditorSettings settings;
        settings.suppressRepaginate = suppress;
        Opened o(testing::sectionText(130), settings);
        o.window->show();
        ASSERT_TRUE(o.window->saveAndClose());
        ASSERT_EQ(o.reports.reports.size(), 1u);
        EXPECT_EQ(o.reports.reports[0].code, 2);
        EXPECT_EQ(o.reports.reports[0].count, suppress ? 0 : 3);
        EXPECT_EQ(o.reports.closedCount, 1);
    }
}

// The stored header says PAGE 1 on its single copy; the print has to repeat the header and put
// each page's own number there.
TEST(EditorWindow, PrintsTheHeaderOnEveryPageWithItsNumber)
{
    Opened o(testing::sectionText(130) + ("\0$TABLE 3\r\n\0$page\r\n"s));
    ASSERT_EQ(o.window->pageCount(), 3);
    const std::string pdf = o.folder.path("section.pdf");
    ASSERT_EQ(o.window->printToPdf(QString::fromStdString(pdf)), 3);
    // A copy in the build folder, to look at.
    QFile::remove(QStringLiteral("editor_print.pdf"));
    // QFile::copy does not overwrite, so a copy left by an earlier run has to be removed first.
    QFile::copy(QString::fromStdString(pdf), QStringLiteral("editor_print.pdf"));
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
    // False when pdftotext cannot start or takes longer than ten seconds, so the test needs that
    // tool installed.
    ASSERT_TRUE(p.waitForFinished(10000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext ends each page with a form feed. Skipping empty parts drops the piece after the
    // last one.
    const QStringList pages = text.split(QChar('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(pages[n - 1].contains(QStringLiteral("PROJECT TITLE"))) << n;
        EXPECT_TRUE(pages[n - 1].contains(QStringLiteral("PAGE %1").arg(n))) << pages[n - 1].toStdString();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Body line 130 of the section")));
    EXPECT_FALSE(text.contains(QStringLiteral("$TABLE")));
    // Asks for pages 2 to 2: the result counts the pages printed, not those in the section.
    EXPECT_EQ(o.window->printToPdf(QString::fromStdString(o.folder.path("p2.pdf")), 2, 2), 1);
}

TEST(EditorWindow, HardSpacesPrintAsBlanksAndShowAsAMark)
{
    // The literals are split after \xB0 because the digits that follow would be taken into the hex
    // escape.
    Opened o(("\0Section 03\xB0" "20\xB0" "00 keeps ~ its tilde\r\n"s));
    o.window->resize(600, 200);
    o.show();
    QImage shown = o.window->grab().toImage();
    shown.save(QStringLiteral("editor_hard_space.png"));
    const std::string pdf = o.folder.path("hard.pdf");
    ASSERT_EQ(o.window->printToPdf(QString::fromStdString(pdf)), 1);
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdftotext"), {QString::fromStdString(pdf), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(10000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    // The hard space may come out of the PDF as U+00A0 or as a plain blank, and both are accepted.
    EXPECT_TRUE(text.contains(QString::fromUtf8("Section 03\u00A020\u00A000 keeps ~ its tilde")) ||
                text.contains(QStringLiteral("Section 03 20 00 keeps ~ its tilde")))
        << text.toStdString();
    EXPECT_EQ(text.count(QChar('~')), 1) << "only the real tilde prints";
    // Saved as it came: the hard spaces are still the hard-space bytes.
    o.cursorTo(0, 0);
    QTest::keyClicks(o.window->editor(), QStringLiteral("A"));
    ASSERT_TRUE(o.window->save());
    EXPECT_EQ(contents(o.path), ("\0ASection 03\xB0" "20\xB0" "00 keeps ~ its tilde\r\n"s));
}

} // namespace
} // namespace tamrin
