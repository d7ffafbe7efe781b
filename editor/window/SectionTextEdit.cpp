/*
 * Edits a section as rows in a QTextEdit: each text block is a row, its level a block property,
 * its bold and underline marks character formats. setRecords builds a new document from rows, and
 * records reads the rows back out of the current one. Plain typing and deletion keys, pasting and
 * joinLines first ask acceptReplace whether the resulting rows can be stored; a refusal emits a
 * message and leaves the text alone.
 */
#include "editor/window/SectionTextEdit.h"

#include "editor/window/EditorTexts.h"
#include "editor/window/RowFill.h"
#include "editor/text/OemText.h"
#include "editor/text/SectionText.h"
#include "sectiontext/lineformat/IndentTable.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <array>

namespace tamrin {
namespace {

// Line ends of pasted text become row breaks; Qt's own separators too.
QString normalisedLines(QString text)
{
    // The pair goes first: replacing '\r' alone would turn "a\r\nb" into "a\n\nb", with an empty
    // row too many.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    text.replace(QChar::LineSeparator, QChar('\n'));
    text.replace(QChar::ParagraphSeparator, QChar('\n'));
    return text;
}

} // namespace

SectionTextEdit::SectionTextEdit(QWidget* parent) : QTextEdit(parent)
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(10);
    // The document needs the font as well as the widget: charWidth measures it there, and
    // setRecords copies it to each new document.
    document()->setDefaultFont(font);
    setFont(font);
    // A row stays one line on the screen, whatever its length.
    setLineWrapMode(QTextEdit::NoWrap);
    setTabChangesFocus(true);
    // Pasted formatting has no place in a row, which knows only a level and two marks.
    setAcceptRichText(false);
}

// Draws a dot in each no-break space (U+00A0), which would otherwise look like an ordinary space.
// The base class paints first so that the dots lie on top.
void SectionTextEdit::paintEvent(QPaintEvent* event)
{
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Disabled, QPalette::Text));
    const qreal dot = std::max<qreal>(1.5, charWidth() / 5);
    const int bottom = viewport()->height();
    // Starts at the topmost visible row and stops below the viewport, so the work depends on what
    // is shown and not on the section's length.
    for (QTextBlock block = cursorForPosition(QPoint(0, 0)).block(); block.isValid(); block = block.next()) {
        const QRect first = cursorRect(QTextCursor(block));
        if (first.top() > bottom)
            break;
        const QString text = block.text();
        for (qsizetype i = text.indexOf(QChar(0xA0)); i >= 0; i = text.indexOf(QChar(0xA0), i + 1)) {
            QTextCursor at(block);
            at.setPosition(block.position() + static_cast<int>(i));
            const QRect r = cursorRect(at);
            painter.drawEllipse(QPointF(r.left() + charWidth() / 2, r.center().y() + r.height() / 4.0), dot, dot);
        }
    }
}

qreal SectionTextEdit::charWidth() const
{
    // Measured once and kept, so the default font must not change after the first call, or margins
    // and dots would no longer fit the text.
    if (charWidth_ <= 0) charWidth_ = QFontMetricsF(document()->defaultFont()).horizontalAdvance(QLatin1Char('x'));
    return charWidth_;
}

QTextBlockFormat SectionTextEdit::levelFormat(int level, QTextBlockFormat f) const
{
    // This property is what records() reads back; the margin below only shows the level. Columns
    // count from 1, so column 5 gives a margin of 4 character widths.
    f.setProperty(kLevelProperty, level);
    const int column = indentColumn(formatKind_, level);
    f.setLeftMargin(column > 0 ? (column - 1) * charWidth() : 0);
    return f;
}

void SectionTextEdit::applyLevel(QTextCursor& cursor, int level)
{
    // Starts from the block's present format, so its other properties survive.
    cursor.setBlockFormat(levelFormat(level, cursor.blockFormat()));
}

void SectionTextEdit::setRecords(const std::vector<EditorRecord>& records, int formatKind)
{
    // Set before the level formats are made, because levelFormat takes its columns from it.
    formatKind_ = formatKind;
    // Filled before the view lays it out: a document given whole is laid out
    // lazily, as far as it is shown, so a long section opens at once.
    auto* doc = new QTextDocument(this);
    doc->setDefaultFont(document()->defaultFont());
    // Filling is no step the writer could undo. The history is switched on again afterwards and
    // the modified flag cleared, so a section just loaded counts as unchanged.
    doc->setUndoRedoEnabled(false);
    RowFormats formats;
    for (int level = 0; level <= kIndentLevels; ++level)
        formats.levels[static_cast<std::size_t>(level)] = levelFormat(level);
    fillRows(*doc, records, formats);
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);
    // The view's first document goes with setDocument; later ones are ours.
    QTextDocument* old = document();
    // Asked before setDocument, which may delete the view's first document; old may be used
    // afterwards only if it is ours.
    const bool ours = old->parent() == this;
    // No page yet: the layout that setDocument makes, and the text options
    // it sets, lay nothing out until the view gives the document its page.
    doc->setPageSize(QSizeF(0, 0));
    setDocument(doc);
    if (ours) old->deleteLater();
    setTextCursor(QTextCursor(doc));
    // Comes last, when document() already gives the new one, so that listeners can connect to it.
    emit documentReplaced();
}

std::vector<EditorRecord> SectionTextEdit::records() const
{
    std::vector<EditorRecord> out;
    out.reserve(static_cast<std::size_t>(document()->blockCount()));
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        EditorRecord r;
        // A block that was never given a level answers 0, the plain row.
        r.level = b.blockFormat().intProperty(kLevelProperty);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid()) continue;
            const QString t = frag.text();
            r.text += t;
            // One mark for each character, so marks and text have the same length. An empty block
            // gives a record with neither.
            r.marks.insert(r.marks.end(), static_cast<std::size_t>(t.size()), markOfFormat(frag.charFormat()));
        }
        out.push_back(std::move(r));
    }
    return out;
}

bool SectionTextEdit::acceptInsert(const QString& text) { return acceptReplace(textCursor(), text); }

// Judges what the rows would be if text replaced the selection of c, and changes nothing itself.
// Emits refused with the reason when it answers false.
bool SectionTextEdit::acceptReplace(const QTextCursor& c, const QString& text)
{
    // Row breaks are not stored as characters, so they are left out of the check.
    const QString flat = QString(text).remove(QChar('\n'));
    if (const qsizetype bad = firstUnstorable(flat); bad >= 0) {
        emit refused(editorText(EditorText::NoOemByte, french_).arg(flat[bad]));
        return false;
    }
    const QTextBlock first = document()->findBlock(c.selectionStart());
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    qsizetype current = 0;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        // length() counts the block's end too, hence the -1.
        current = std::max<qsizetype>(current, b.length() - 1);
        if (b == last) break;
    }
    // before and after are the characters kept on either side of the selection. In the row
    // "ABCDEF" with "CD" selected both are 2; replacing it with "x\nyz" makes rows of 3 and 4, so
    // longest is 4.
    const int before = c.selectionStart() - first.position();
    const int after = last.position() + last.length() - 1 - c.selectionEnd();
    // An empty text still splits into one empty line, so a plain deletion is measured as before +
    // after. That is how joined rows are checked.
    const QStringList lines = text.split(QChar('\n'));
    qsizetype longest = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        qsizetype n = lines[i].size();
        if (i == 0) n += before;
        if (i == lines.size() - 1) n += after;
        longest = std::max(longest, n);
    }
    // A row read longer from the file may still be shortened, never lengthened.
    if (longest > SectionText::kMaxTextLength && longest > current) {
        emit refused(editorText(EditorText::TooLong, french_));
        return false;
    }
    return true;
}

void SectionTextEdit::keyPressEvent(QKeyEvent* event)
{
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !command) {
        // Shift+Return would put a line separator inside the row.
        QTextCursor c = textCursor();
        // Needs no acceptReplace: a split, even one that replaces a selection, makes no row
        // longer.
        c.insertBlock();
        setTextCursor(c);
        ensureCursorVisible();
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && !command) {
        // Removing a line end joins two rows, which must still fit.
        QTextCursor c = textCursor();
        // c is a copy, so widening it by one character shows what the key would remove without
        // moving the visible cursor.
        if (!c.hasSelection())
            c.movePosition(event->key() == Qt::Key_Delete ? QTextCursor::NextCharacter : QTextCursor::PreviousCharacter,
                           QTextCursor::KeepAnchor);
        if (!acceptReplace(c, QString())) {
            event->accept();
            return;
        }
    }
    const QString typed = event->text();
    // Keys without printable text, such as the arrows, and command keys pass on to the base class
    // unchecked.
    if (!command && !typed.isEmpty() && typed[0].isPrint() && !acceptInsert(typed)) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

bool SectionTextEdit::canInsertFromMimeData(const QMimeData* source) const { return source->hasText(); }

void SectionTextEdit::insertFromMimeData(const QMimeData* source)
{
    const QString text = normalisedLines(source->text());
    // A paste is taken whole or refused whole.
    if (text.isEmpty() || !acceptInsert(text)) return;
    QTextCursor c = textCursor();
    // insertText turns each '\n' into a new block, and so into a new row.
    c.insertText(text);
    setTextCursor(c);
}

void SectionTextEdit::setLevel(int level)
{
    QTextCursor c = textCursor();
    const int start = c.selectionStart(), end = c.selectionEnd();
    // One edit block, so a single undo takes back the level of all the rows.
    c.beginEditBlock();
    // The end is included: a row that the selection only reaches the start of changes too.
    for (QTextBlock b = document()->findBlock(start); b.isValid() && b.position() <= end; b = b.next()) {
        QTextCursor bc(b);
        applyLevel(bc, std::clamp(level, 0, kIndentLevels));
    }
    c.endEditBlock();
}

void SectionTextEdit::toggleMark(Mark mark)
{
    // The format at the cursor decides for the whole selection, so a mixed selection ends up all
    // on or all off.
    const std::uint8_t now = markOfFormat(textCursor().charFormat());
    QTextCharFormat f;
    if (mark == Bold) f.setFontWeight((now & Bold) ? QFont::Normal : QFont::Bold);
    else f.setFontUnderline((now & Underline) == 0);
    // f holds just the one property, so merging leaves the other mark as it is.
    mergeCurrentCharFormat(f);
}

void SectionTextEdit::insertLine()
{
    QTextCursor c = textCursor();
    // Goes to the row's end first, so the row is not split wherever the cursor stands. The new row
    // takes over its level.
    c.movePosition(QTextCursor::EndOfBlock);
    c.insertBlock();
    setTextCursor(c);
}

void SectionTextEdit::deleteLine()
{
    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.movePosition(QTextCursor::StartOfBlock);
    if (c.block().next().isValid()) {
        // From this row's start to the next one's takes the line end along.
        c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    } else if (c.block().previous().isValid()) {
        // The last row: take the line end before it with it.
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        // With rows "ab" and "cd", c covers 3 to 5 and back covers 2 to 5, so "ab" remains without
        // an empty row after it.
        QTextCursor back(c.block().previous());
        back.movePosition(QTextCursor::EndOfBlock);
        back.setPosition(c.position(), QTextCursor::KeepAnchor);
        c = back;
    } else {
        // The only row is just emptied, as a document keeps at least one block.
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    }
    c.removeSelectedText();
    c.endEditBlock();
    setTextCursor(c);
}

void SectionTextEdit::joinLines()
{
    QTextCursor c = textCursor();
    const QTextBlock next = c.block().next();
    if (!next.isValid()) return;
    c.clearSelection();
    c.movePosition(QTextCursor::EndOfBlock);
    // Selects nothing but the line end. Rows of 30 and 40 characters are thus checked as one of
    // 70, and if that is refused both stay as they are.
    c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    if (!acceptReplace(c, QString())) return;
    c.removeSelectedText();
    setTextCursor(c);
}

bool SectionTextEdit::findText(const QString& text, bool backward, bool matchCase)
{
    QTextDocument::FindFlags flags;
    if (backward) flags |= QTextDocument::FindBackward;
    if (matchCase) flags |= QTextDocument::FindCaseSensitively;
    // Searches from the cursor to the document's end, or its start when backward, and does not
    // wrap round. A hit becomes the selection, so the next search goes on beyond it; a miss leaves
    // the cursor in place.
    const QTextCursor hit = document()->find(text, textCursor(), flags);
    if (hit.isNull()) return false;
    setTextCursor(hit);
    return true;
}

} // namespace tamrin
