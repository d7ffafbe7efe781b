// The message window: one child window of the main frame, opened by the first
// append, formatted as its writers ask, closed and opened fresh.
#include "ShellTestSupport.h"

#include "platform/Profile.h"
#include "shell/frame/CMainFrame.h"
#include "shell/frame/MessageWindow.h"

#include <QMdiArea>
#include <QTextBlock>
#include <QTextEdit>

namespace tamrin::testing {
namespace {

// Drives the message log through the main frame and checks both the log's state and the text
// widget behind it. The fixture builds one frame per test, and the log starts closed, so each test
// opens its window by writing to it. Format calls act at the caret and carry on into later
// appends, which is why the order of calls matters. Window changes are read only after Qt's event
// queue has run.
class Messages : public ::testing::Test {
protected:
    void SetUp() override
    {
        qtApp();
        frame.resize(900, 700);
        frame.show();
    }
    // The character format of the text at a position of the log.
    QTextCharFormat formatAt(int position)
    {
        QTextCursor c(log().messageEdit()->document());
        // QTextCursor::charFormat describes the character before the cursor, so the cursor goes
        // one past the wanted position: for position 0 it stands at 1.
        c.setPosition(position + 1);
        return c.charFormat();
    }
    MessageWindow& log() { return frame.messages(); }

    // Members are built in declaration order, so this one creates the application object before
    // the frame, which is a widget and needs it. It must stay above frame.
    bool appReady = (qtApp(), true);
    fakes::TempProfileEnv profileEnv;
    CMainFrame frame{profileEnv.user(), nullptr, nullptr};
};

TEST_F(Messages, NewLineOnAClosedWindowOnlyOpensIt)
{
    EXPECT_FALSE(log().isOpen());
    EXPECT_EQ(log().messageLineCount(), 0) << "nothing to count without a window";
    EXPECT_FALSE(log().messageBold()) << "formatting needs an open window";
    log().appendMessageNewLine();
    ASSERT_TRUE(log().isOpen());
    EXPECT_EQ(log().messageEdit()->toPlainText(), "");
    EXPECT_EQ(log().messageLineCount(), 1);
    // The first call only opened the window and left one empty line; this one finds it open and
    // really adds a line, so the count goes from 1 to 2.
    log().appendMessageNewLine();
    EXPECT_EQ(log().messageLineCount(), 2);
    QTextEdit* edit = log().messageEdit();
    EXPECT_EQ(edit->objectName(), "c1376");
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->currentFont().family(), "Courier New");
    EXPECT_EQ(edit->currentFont().pointSize(), 11);
    EXPECT_EQ(frame.mdiArea().subWindowList().size(), 1);
}

TEST_F(Messages, ClosingAndAppendingGivesAFreshWindow)
{
    log().appendMessageText("first report\r\n");
    QMdiSubWindow* first = log().frame();
    first->close();
    QApplication::processEvents();
    EXPECT_FALSE(log().isOpen());
    log().appendMessageText("second");
    ASSERT_TRUE(log().isOpen());
    EXPECT_NE(log().frame(), nullptr);
    EXPECT_EQ(log().messageEdit()->toPlainText(), "second") << "a new, empty log";
    EXPECT_EQ(log().frame()->windowTitle(), "Message Window");
    EXPECT_EQ(frame.mdiArea().subWindowList().size(), 1);
}

TEST_F(Messages, BoldStaysAndTheFaceStaysAt10Points)
{
    // A report as the find-and-replace command writes it.
    log().messageCaretToEnd();
    // The bold expected below needs an open window at this point, since messageBold returns false
    // on a closed one.
    log().messageBold();
    log().messageAlignCenter();
    // The accented letters go in as single bytes, E9 each, and the line ends as CR LF. The widget
    // must return é and one paragraph break.
    log().appendMessageText("Find and Replace \xE9t\xE9\r\n");
    log().appendMessageText("still bold\r\n");
    log().messageFontSize10();
    log().messageAlignLeft();
    log().appendMessageText("small");
    QTextEdit* edit = log().messageEdit();
    const QString text = edit->toPlainText();
    EXPECT_EQ(text, QString::fromUtf8("Find and Replace été\nstill bold\nsmall"));
    EXPECT_EQ(formatAt(0).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(static_cast<int>(text.indexOf("still"))).fontWeight(), QFont::Bold);
    const QTextCharFormat small = formatAt(static_cast<int>(text.indexOf("small")));
    EXPECT_EQ(small.fontPointSize(), 10);
    EXPECT_EQ(small.fontWeight(), QFont::Bold) << "until the format is changed again";
    EXPECT_EQ(edit->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(edit->document()->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QFont face = edit->currentFont();
    EXPECT_EQ(face.family(), "Courier New") << "the face set at creation stays";
    EXPECT_EQ(log().messageLineCount(), 3);
    log().activateMessageWindow();
    QApplication::processEvents();
    EXPECT_TRUE(log().frame()->grab().save("messagewindow.png"));
}

TEST_F(Messages, ActivatingResizesTheFrameToTheLog)
{
    log().appendMessageText("x");
    RixMDIFrameMsgs* f = log().frame();
    f->setGeometry(30, 40, 200, 150); // the user made it small
    QApplication::processEvents();
    // Measured before activating, because activating changes the frame's width. A log 180 wide
    // would give a frame of 225.
    const int logWidth = f->richEdit().viewport()->width();
    ASSERT_LT(logWidth, 200);
    log().activateMessageWindow();
    QApplication::processEvents();
    EXPECT_EQ(f->geometry().topLeft(), QPoint(30, 40));
    EXPECT_EQ(f->height(), 412);
    EXPECT_EQ(f->width(), logWidth + 45) << "the log's width plus 45";
}

} // namespace
} // namespace tamrin::testing
