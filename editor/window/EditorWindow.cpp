/*
 * Runs the section editor's main window around a text widget that holds the rows. openFile reads
 * the bytes into text_, whose records fill the widget; write goes the other way, encoding the
 * widget's rows through text_ and saving them with file_. A save has two steps when there is a
 * report sink: reportSave sets pending_ and reports, and saveAnswered later clears it and may
 * close the window. closeEvent decides whether the window may go, and closing_ tells it that the
 * decision has already been made.
 */
#include "editor/window/EditorWindow.h"

#include "editor/window/EditorTexts.h"
#include "editor/window/SectionPrinter.h"
#include "editor/window/SectionTextEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

namespace tamrin {

EditorWindow::EditorWindow(const EditorSettings& settings, EditorReportSink* reports, QWidget* parent)
    : QMainWindow(parent), settings_(settings), reports_(reports)
{
    // The widget must exist before buildMenus, which calls watchDocument and so reads
    // edit_->document().
    edit_ = new SectionTextEdit(this);
    edit_->setFrench(settings_.french);
    setCentralWidget(edit_);
    connect(edit_, &SectionTextEdit::refused, this, &EditorWindow::status);
    connect(edit_, &SectionTextEdit::documentReplaced, this, &EditorWindow::watchDocument);
    // Captures this, not copies, so the box shows the language, title and section name in force
    // when it is asked. With allowCancel false there is no Cancel button; an answer that is
    // neither Save nor Discard still counts as Cancel.
    askSaveChanges = [this](bool allowCancel) {
        const auto buttons = QMessageBox::Save | QMessageBox::Discard | (allowCancel ? QMessageBox::Cancel : QMessageBox::NoButton);
        QMessageBox box(QMessageBox::Question, windowTitle(),
                        editorText(EditorText::AskSave, settings_.french).arg(settings_.sectionName), buttons, this);
        box.setDefaultButton(QMessageBox::Save);
        // Keys for the keyboard: Alt+S saves, Alt+D discards.
        box.button(QMessageBox::Save)->setText(editorText(EditorText::SaveButton, settings_.french));
        box.button(QMessageBox::Discard)->setText(editorText(EditorText::DiscardButton, settings_.french));
        const int answer = box.exec();
        return answer == QMessageBox::Save ? Choice::Save : answer == QMessageBox::Discard ? Choice::Discard : Choice::Cancel;
    };
    buildMenus();
    buildFindBar();
    statusBar();
    resize(760, 560);
    retitle();
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::buildMenus()
{
    const bool fr = settings_.french;
    // Adds one menu entry wired to slot and hands the action back, so that undo_ and redo_ can be
    // kept for enabling. An empty key leaves the entry without a shortcut.
    auto add = [this](QMenu* menu, EditorText text, const QKeySequence& key, auto slot) {
        QAction* a = menu->addAction(editorText(text, settings_.french));
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu* file = menuBar()->addMenu(editorText(EditorText::File, fr));
    add(file, EditorText::Save, QKeySequence::Save, [this] { save(); });
    add(file, EditorText::SaveAndClose, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { saveAndClose(); });
    add(file, EditorText::CloseWithoutSaving, QKeySequence(), [this] { discardAndClose(); });
    file->addSeparator();
    add(file, EditorText::Print, QKeySequence::Print, [this] { printToPrinter(); });
    add(file, EditorText::PrintToPdf, QKeySequence(), [this] {
        // A cancelled dialog gives an empty path, and then nothing is printed.
        const QString path = QFileDialog::getSaveFileName(this, titleText(editorText(EditorText::PrintToPdf, settings_.french)),
                                                          settings_.pdfPath, QStringLiteral("PDF (*.pdf)"));
        if (!path.isEmpty()) printToPdf(path);
    });

    QMenu* edit = menuBar()->addMenu(editorText(EditorText::Edit, fr));
    undo_ = add(edit, EditorText::Undo, QKeySequence::Undo, [this] { edit_->undo(); });
    redo_ = add(edit, EditorText::Redo, QKeySequence::Redo, [this] { edit_->redo(); });
    // Only possible here, once undo_ and redo_ are both set: watchDocument uses them at once.
    watchDocument();
    edit->addSeparator();
    add(edit, EditorText::InsertLine, QKeySequence(Qt::CTRL | Qt::Key_Return), [this] { edit_->insertLine(); });
    add(edit, EditorText::DeleteLine, QKeySequence(Qt::CTRL | Qt::Key_L), [this] { edit_->deleteLine(); });
    add(edit, EditorText::JoinLines, QKeySequence(Qt::CTRL | Qt::Key_J), [this] { edit_->joinLines(); });
    edit->addSeparator();
    add(edit, EditorText::Find, QKeySequence::Find, [this] {
        findBar_->show();
        findText_->setFocus();
        // The old search text is selected so that typing replaces it.
        findText_->selectAll();
    });
    add(edit, EditorText::FindNext, QKeySequence::FindNext,
        [this] { findNext(findText_->text(), false, matchCase_->isChecked()); });
    add(edit, EditorText::FindPrevious, QKeySequence::FindPrevious,
        [this] { findNext(findText_->text(), true, matchCase_->isChecked()); });

    QMenu* format = menuBar()->addMenu(editorText(EditorText::Format, fr));
    add(format, EditorText::Bold, QKeySequence::Bold, [this] { edit_->toggleMark(Bold); });
    add(format, EditorText::Underline, QKeySequence::Underline, [this] { edit_->toggleMark(Underline); });

    QMenu* level = menuBar()->addMenu(editorText(EditorText::Level, fr));
    add(level, EditorText::Plain, QKeySequence(Qt::CTRL | Qt::Key_0), [this] { edit_->setLevel(0); });
    // Levels 1 to 9 get Ctrl and their digit: n = 3 gives Key_0 + 3, which is Key_3. Levels 10 and
    // 11 have no single digit key and are reached by the menu alone.
    for (int n = 1; n <= 11; ++n) {
        QAction* a = level->addAction(editorText(EditorText::LevelN, fr).arg(n));
        if (n <= 9) a->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + n)));
        connect(a, &QAction::triggered, this, [this, n] { edit_->setLevel(n); });
    }
}

// Runs once while the menus are built and again for each documentReplaced: setRecords puts a new
// QTextDocument in the widget, and connections made to the former one do not carry over.
void EditorWindow::watchDocument()
{
    QTextDocument* doc = edit_->document();
    // Set by hand first, because the signals below tell only of later changes.
    undo_->setEnabled(doc->isUndoAvailable());
    redo_->setEnabled(doc->isRedoAvailable());
    connect(doc, &QTextDocument::undoAvailable, undo_, &QAction::setEnabled);
    connect(doc, &QTextDocument::redoAvailable, redo_, &QAction::setEnabled);
    // Keeps the " *" in the title in step with the document's modified flag.
    connect(doc, &QTextDocument::modificationChanged, this, [this] { retitle(); });
}

void EditorWindow::buildFindBar()
{
    // The texts are shared with the menus, so the mnemonic mark is taken out for the tool bar.
    findBar_ = addToolBar(editorText(EditorText::Find, settings_.french).remove(QLatin1Char('&')));
    findBar_->setObjectName(QStringLiteral("findBar"));
    findText_ = new QLineEdit(findBar_);
    findText_->setObjectName(QStringLiteral("findText"));
    findBar_->addWidget(findText_);
    auto button = [this](EditorText text, bool backward) {
        auto* b = new QToolButton(findBar_);
        b->setText(editorText(text, settings_.french).remove(QLatin1Char('&')));
        connect(b, &QToolButton::clicked, this,
                [this, backward] { findNext(findText_->text(), backward, matchCase_->isChecked()); });
        findBar_->addWidget(b);
    };
    button(EditorText::FindPrevious, true);
    button(EditorText::FindNext, false);
    matchCase_ = new QCheckBox(editorText(EditorText::MatchCase, settings_.french).remove(QLatin1Char('&')), findBar_);
    findBar_->addWidget(matchCase_);
    // Return in the field searches forward, like the FindNext button.
    connect(findText_, &QLineEdit::returnPressed, this,
            [this] { findNext(findText_->text(), false, matchCase_->isChecked()); });
}

void EditorWindow::setSettings(const EditorSettings& settings)
{
    const int kind = settings_.formatKind;
    settings_ = settings;
    // A negative formatKind means "keep the one in use": with 2 in use, incoming settings holding
    // -1 leave it at 2. The rows are not reloaded; only the title is refreshed.
    if (settings_.formatKind < 0) settings_.formatKind = kind;
    retitle();
}

// When the file cannot be opened, text_, settings_ and the rows shown stay as they were, and error
// holds the path followed by the reason.
bool EditorWindow::openFile(const QString& path, QString& error)
{
    std::string bytes, reason;
    if (!file_.open(path.toStdString(), bytes, reason)) {
        error = path + QLatin1Char(' ') + QString::fromStdString(reason);
        return false;
    }
    text_ = SectionText(std::move(bytes), settings_.formatKind);
    // Read back from text_ so that the settings, the widget and the printer all work with the kind
    // that text_ holds.
    settings_.formatKind = text_.formatKind();
    // The name appears in the title and in the question about saving, so the path stands in when
    // none was given.
    if (settings_.sectionName.isEmpty()) settings_.sectionName = path;
    edit_->setRecords(text_.records(), text_.formatKind());
    retitle();
    return true;
}

void EditorWindow::retitle()
{
    setWindowTitle(editorText(EditorText::Title, settings_.french).arg(settings_.sectionName) +
                   (isModified() ? QStringLiteral(" *") : QString()));
}

// The message disappears by itself after 8000 ms, or earlier when another replaces it.
void EditorWindow::status(const QString& text) { statusBar()->showMessage(text, 8000); }

void EditorWindow::setFindBarShown(bool shown) { findBar_->setVisible(shown); }

// The document's own flag is the one record of unsaved text: edits set it, write clears it, and a
// refused save sets it again in saveAnswered.
bool EditorWindow::isModified() const { return edit_->document()->isModified(); }

void EditorWindow::report(int code, int count)
{
    // Width and character size are not reported: the text stays OEM.
    if (reports_) reports_->advise(code, count, 0, 0);
}

// Encodes all rows before touching the file, so a character without an OEM byte stops the save
// with nothing written. Either failure leaves text_ and the modified flag alone, and the callers
// then report no save.
bool EditorWindow::write()
{
    const SectionText::Encoded encoded = text_.encode(edit_->records());
    if (!encoded.ok()) {
        status(editorText(EditorText::NoOemByte, settings_.french).arg(QStringLiteral("?")));
        return false;
    }
    std::string error;
    if (!file_.save(encoded.bytes, error)) {
        const QString message =
            editorText(EditorText::SaveFailed, settings_.french).arg(QString::fromStdString(file_.path() + " " + error));
        status(message);
        QMessageBox::warning(this, windowTitle(), message);
        return false;
    }
    // Only after the file is saved does text_ take the new bytes; they are what savedBytes gives
    // out and what the next encode works from.
    text_ = SectionText(encoded.bytes, text_.formatKind());
    // Cleared as soon as the file is written, before the program has answered; saveAnswered puts
    // it back if the save is refused.
    edit_->document()->setModified(false);
    return true;
}

void EditorWindow::reportSave(bool andClose)
{
    if (!reports_) {
        // Nobody to take it: the file is all there is.
        status(editorText(EditorText::Saved, settings_.french));
        if (andClose) {
            // Lets closeEvent accept without asking or reporting a discard.
            closing_ = true;
            close();
        }
        return;
    }
    // Both pending_ and the "Saving" message are set before the report, because a sink may answer
    // from within advise. Set afterwards, such an answer would be dropped as unexpected, and
    // pending_ would then hold the window open.
    pending_ = andClose ? Pending::SaveAndClose : Pending::Save;
    status(editorText(EditorText::Saving, settings_.french));
    // The page count goes along only when the window is to close, and is 0 when suppressRepaginate
    // is set.
    if (andClose) report(AdviseSaveExit, settings_.suppressRepaginate ? 0 : pageCount());
    else report(AdviseSave, 0);
}

void EditorWindow::saveAnswered(bool taken, const QString& reason)
{
    const Pending was = pending_;
    // Cleared first, so that the close() below does not run into closeEvent's wait for an answer.
    // An answer with no save pending is ignored.
    pending_ = Pending::None;
    if (was == Pending::None) return;
    if (!taken) {
        const QString message = editorText(EditorText::SaveRefused, settings_.french).arg(reason);
        // The status line has room for one line; the message box shows the whole reason. After a
        // refusal the window stays, even if the save was meant to close it.
        status(message.section(QLatin1Char('\n'), 0, 0));
        // The text is not lost, but the writer must know it is not in the project.
        edit_->document()->setModified(true);
        QMessageBox::warning(this, windowTitle(), message);
        return;
    }
    status(editorText(EditorText::Saved, settings_.french));
    if (was == Pending::SaveAndClose) {
        closing_ = true;
        close();
    }
}

bool EditorWindow::save()
{
    if (!write()) return false;
    reportSave(false);
    return true;
}

// Counts the rows as they stand in the widget, unsaved changes included.
int EditorWindow::pageCount() const
{
    return SectionPrinter(settings_, text_.formatKind()).pageCount(edit_->records());
}

bool EditorWindow::saveAndClose()
{
    if (!write()) return false;
    reportSave(true);
    return true;
}

void EditorWindow::discardAndClose()
{
    // Reported before close(), so the sink hears of the discard before closed(). With closing_
    // set, closeEvent neither asks nor reports it a second time.
    report(AdviseDiscard, 0);
    closing_ = true;
    close();
}

void EditorWindow::shutDown()
{
    // Only takes Cancel out of the question. A close that meets an unanswered save is still put
    // off until saveAnswered.
    shuttingDown_ = true;
    close();
}

void EditorWindow::closeEvent(QCloseEvent* event)
{
    if (!closing_) {
        // A save on its way to the program: the window goes with its answer.
        if (pending_ != Pending::None) {
            event->ignore();
            return;
        }
        // Unmodified text takes the Discard path without a question, so closing it is reported as
        // AdviseDiscard.
        Choice choice = Choice::Discard;
        if (isModified()) choice = askSaveChanges(!shuttingDown_);
        if (choice == Choice::Cancel) {
            event->ignore();
            return;
        }
        if (choice == Choice::Save) {
            // A failed write keeps the window (and the text) whatever asked
            // for the close: only the writer throws an edit away.
            if (write()) reportSave(true);
            // closing_ is already true here if there is no sink or the sink answered at once with
            // a yes. Otherwise the write failed or the answer is still to come, and the window
            // stays.
            if (!closing_) {
                event->ignore();
                return;
            }
        } else {
            report(AdviseDiscard, 0);
            closing_ = true;
        }
    }
    event->accept();
    // closed() is sent at most once for a window, however many close events are accepted.
    if (!closedReported_) {
        closedReported_ = true;
        if (reports_) reports_->closed();
    }
}

int EditorWindow::printToPdf(const QString& path, int firstPage, int lastPage)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // Prints the rows in the widget, saved or not. Zero for firstPage or lastPage means the first
    // or the last page, and a result of 0 pages is shown as a failure.
    const int pages = SectionPrinter(settings_, text_.formatKind()).print(edit_->records(), printer, firstPage, lastPage);
    status(pages > 0 ? editorText(EditorText::Printed, settings_.french).arg(pages)
                     : editorText(EditorText::PrintFailed, settings_.french));
    return pages;
}

int EditorWindow::printToPrinter()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // Cancelling also answers 0, but without the failure message.
    if (dialog.exec() != QDialog::Accepted) return 0;
    const int pages = SectionPrinter(settings_, text_.formatKind()).print(edit_->records(), printer);
    status(pages > 0 ? editorText(EditorText::Printed, settings_.french).arg(pages)
                     : editorText(EditorText::PrintFailed, settings_.french));
    return pages;
}

bool EditorWindow::findNext(const QString& text, bool backward, bool matchCase)
{
    // Nothing to look for: no search and no message, and the cursor stays put.
    if (text.isEmpty()) return false;
    const bool found = edit_->findText(text, backward, matchCase);
    if (!found) status(editorText(EditorText::NotFound, settings_.french).arg(text));
    return found;
}

} // namespace tamrin
