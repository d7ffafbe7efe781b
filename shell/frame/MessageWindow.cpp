/*
 * Keeps a text log in an MDI child window that is created on demand. Appending and moving the
 * caret open the window when there is none, while formatting, activating and repainting leave a
 * closed log closed. The methods share the edit's caret and its current character format, so the
 * order of calls decides where text lands and how it looks. Each goes through live(), which stops
 * returning a frame as soon as its close is accepted.
 */
#include "shell/frame/MessageWindow.h"

#include "platform/CodePage1252.h"
#include "shell/frame/AppIcon.h"
#include "shell/texts/LanguageTexts.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QTextCursor>
#include <QTextEdit>

namespace tamrin {

RixMDIFrameMsgs::RixMDIFrameMsgs(QWidget* parent) : QMdiSubWindow(parent)
{
    edit_ = new QTextEdit;
    edit_->setObjectName("c1376");
    edit_->setReadOnly(true);
    // The log only grows, so no undo history is stored for it.
    edit_->setUndoRedoEnabled(false);
    QTextCharFormat format;
    format.setFontFamilies({"Courier New"});
    format.setFontPointSize(11);
    format.setFontWeight(QFont::Normal);
    QFont font("Courier New", 11);
    font.setStyleHint(QFont::Monospace);
    edit_->document()->setDefaultFont(font);
    // The default font covers text without a format of its own; this format is what the next
    // inserted text takes.
    edit_->setCurrentCharFormat(format);
    setWidget(edit_);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(appIcon());
    // The same title in both interface languages.
    setWindowTitle(QString::fromUtf8(dialogText(270)->caption.english));
    resize(600, 412);
}

void RixMDIFrameMsgs::activateFrame()
{
    const QPoint topLeft = geometry().topLeft();
    setGeometry(QRect(topLeft, QSize(edit_->viewport()->width() + 45, 412)));
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    show();
}

void RixMDIFrameMsgs::closeEvent(QCloseEvent* event)
{
    // The base class runs first, as only then is it known whether the close was accepted. Deletion
    // comes later from the event loop, and an append in between must open a new window.
    QMdiSubWindow::closeEvent(event);
    closed_ = event->isAccepted();
}

bool MessageWindow::openMessageWindow()
{
    if (live())
        return true;
    auto* frame = new RixMDIFrameMsgs;
    area_.addSubWindow(frame);
    frame->show();
    // This may replace a pointer to a closed frame still waiting for deletion; the area owns the
    // frames, so nothing is lost.
    frame_ = frame;
    return true;
}

QTextEdit* MessageWindow::messageEdit() const { return live() ? &live()->richEdit() : nullptr; }

void MessageWindow::activateMessageWindow()
{
    if (RixMDIFrameMsgs* f = live())
        f->activateFrame();
}

void MessageWindow::repaintMessageWindow()
{
    if (RixMDIFrameMsgs* f = live())
        f->widget()->repaint();
}

namespace {

bool alignSelection(QTextEdit* edit, Qt::Alignment alignment)
{
    if (!edit)
        return false;
    // Read-only stops the user's typing, not these calls. The alignment goes to the paragraph
    // holding the caret, which need not be the last one.
    edit->setAlignment(alignment);
    return true;
}

} // namespace

bool MessageWindow::messageAlignCenter() { return alignSelection(messageEdit(), Qt::AlignHCenter); }
bool MessageWindow::messageAlignLeft() { return alignSelection(messageEdit(), Qt::AlignLeft); }

bool MessageWindow::messageBold()
{
    QTextEdit* edit = messageEdit();
    if (!edit)
        return false;
    // With nothing selected this sets the weight of the text inserted next. It lasts through later
    // appends and caret moves, trace lines included, as those change only position or size.
    edit->setFontWeight(QFont::Bold);
    return true;
}

bool MessageWindow::messageFontSize10(int)
{
    QTextEdit* edit = messageEdit();
    if (!edit)
        return false;
    edit->setFontPointSize(10);
    return true;
}

void MessageWindow::messageCaretToEnd()
{
    openMessageWindow();
    QTextEdit* edit = messageEdit();
    // Moving the cursor would take the format of the text before it; the
    // formatting chosen for the next text stays.
    const QTextCharFormat format = edit->currentCharFormat();
    edit->moveCursor(QTextCursor::End);
    edit->setCurrentCharFormat(format);
}

void MessageWindow::appendMessageNewLine()
{
    if (!live()) {
        // A fresh log already starts on an empty line, so no break is added.
        openMessageWindow();
        return;
    }
    appendMessageText("\r\n");
}

// Inserts at the caret and replaces a selection, so text meant for the end needs messageCaretToEnd
// first.
void MessageWindow::appendMessageText(const std::string& text)
{
    openMessageWindow();
    std::string utf8 = ansiToUtf8(text);
    // Line ends as the rich edit knew them: CR LF (or a lone CR or LF) is a paragraph break.
    std::string plain;
    plain.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // "a\r\nb\rc" becomes "a\nb\nc", while "\r\r\n" gives two breaks.
        if (utf8[i] == '\r') {
            plain += '\n';
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n')
                ++i;
        } else {
            plain += utf8[i];
        }
    }
    messageEdit()->insertPlainText(QString::fromStdString(plain));
}

int MessageWindow::messageLineCount() const
{
    QTextEdit* edit = messageEdit();
    // Counts paragraphs, not wrapped lines: an empty open log has 1, "a\r\n" makes it 2, and a
    // closed log has 0.
    return edit ? edit->document()->blockCount() : 0;
}

void MessageWindow::appendTraceLine(const std::string& line)
{
    // This comes first because it opens the window; the size change does nothing without one.
    messageCaretToEnd();
    messageFontSize10();
    appendMessageText(line + "\r\n");
}

} // namespace tamrin
