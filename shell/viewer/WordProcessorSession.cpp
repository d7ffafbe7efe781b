// Before any Qt header: the master's layout engine has a member named emit.
#include "master/driver/ParseDriver.h"
#include "master/parser/SGMLParser.h"
#include "shell/viewer/WordProcessorSession.h"

#include "platform/AppSingletons.h"
#include "platform/CodePage1252Qt.h"
#include "platform/PrivateTemp.h"
#include "platform/StringCatalog.h"
#include "platform/WriteAll.h"
#include "store/import/DocumentConverter.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QTextBrowser>
#include <QThread>
#include <QVBoxLayout>

#include <memory>
#include <unistd.h>

namespace tamrin {
namespace {

// Backslash and braces are RTF syntax and get a backslash in front; bytes from 0x80 up become a
// hex escape, so 0xE9 is written as \'e9. The loop variable must be unsigned, or high bytes would
// be negative and miss that branch.
std::string rtfEscaped(std::string_view ansi)
{
    std::string out;
    for (unsigned char c : ansi) {
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x80) {
            static const char hex[] = "0123456789abcdef";
            out += "\\'";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// A file of the private temporary folder holding bytes; empty on failure.
std::string writeTemp(std::string_view prefix, std::string_view suffix, std::string_view bytes)
{
    TempFile f = createTempFile(prefix, suffix);
    if (f.fd < 0)
        return {};
    const bool ok = writeAllToFd(f.fd, bytes);
    // The close comes first in the test so that the descriptor is released even after a failed
    // write. A close error counts as a failure too, and the incomplete file is removed.
    if (::close(f.fd) != 0 || !ok) {
        ::unlink(f.path.c_str());
        return {};
    }
    return f.path;
}

} // namespace

// The date follows the heading directly, so any space between them must be in the heading. 3 May
// 2024 is written 5/3/24, month first and without leading zeros. The size \fs24 is in half points,
// that is 12 points.
std::string wordDocumentRtf(const WordDocumentText& doc, const QDate& date)
{
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 ";
    rtf += doc.bold ? "\\b " : "";
    rtf += rtfEscaped(doc.heading);
    if (doc.insertDate)
        rtf += date.toString("M/d/yy").toStdString();
    rtf += "\\par\\par ";
    rtf += doc.bold ? "\\b " : "\\b0 ";
    rtf += rtfEscaped(doc.text);
    return rtf + "\\par}";
}

// Carries the same heading, date and text as wordDocumentRtf, for display in the window; a change
// to the date format belongs in both.
QString wordDocumentPlain(const WordDocumentText& doc, const QDate& date)
{
    return ansiToQString(doc.heading) + (doc.insertDate ? date.toString("M/d/yy") : QString()) + "\n\n" +
           ansiToQString(doc.text);
}

// Writes the RTF, converts it to a template and stores the output in a second temporary file. The
// RTF is removed whether or not the conversion worked; on success the template stays on disk at
// r.path for the caller. It runs on a worker thread, so it works from its arguments alone and
// reports errors in the result.
WordTemplateResult makeWordTemplate(const std::string& office, int timeLimitMs, const WordDocumentText& doc,
                                    const QDate& date)
{
    WordTemplateResult r;
    const std::string source = writeTemp("WordDoc", ".rtf", wordDocumentRtf(doc, date));
    if (source.empty()) {
        r.error = "The word-processor document could not be written in the temporary folder.";
        return r;
    }
    const DocumentConverter converter(office, timeLimitMs);
    const ConversionResult converted = converter.convert(source, "ott", 64u << 20);
    ::unlink(source.c_str());
    if (!converted.ok) {
        r.error = converted.error;
        return r;
    }
    r.path = writeTemp("WordDoc", ".ott", converted.output);
    if (r.path.empty()) {
        r.error = "The word-processor template could not be written in the temporary folder.";
        return r;
    }
    r.ok = true;
    return r;
}

// Uses the program's parser when there is one, the same object lastReadFilterData reads, and a
// local one otherwise. The parser is given the address of the text, which therefore has to stay
// alive until processBuffer returns.
void showWordTrace(const std::string& text, bool french)
{
    SGMLParser* program = appSingleton<SGMLParser>();
    SGMLParser own;
    SGMLParser& parser = program ? *program : own;
    parser.setInputBuffer(text.data(), text.size());
    ProcessRequest request;
    request.language = french ? 1 : 0;
    request.wordMode = true;
    request.showWordTrace = true;
    processBuffer(parser, request);
}

WordProcessorWindow::WordProcessorWindow(const QString& title, QWidget* parent) : QWidget(parent)
{
    setObjectName("wordSession");
    setWindowTitle(title);
    // Closing the window deletes it, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    status_ = new QLabel(this);
    text_ = new QTextBrowser(this);
    text_->setOpenLinks(false);
    layout->addWidget(status_);
    layout->addWidget(text_);
    resize(520, 300);
}

void WordProcessorWindow::start(const std::string& office, int timeLimitMs,
                                std::function<void(const std::string&)> open)
{
    open_ = std::move(open);
    // The date is taken once and kept, so the document and the text shown by done agree even if
    // midnight passes during the conversion.
    date_ = QDate::currentDate();
    state_ = State::Making;
    status_->setText(interfaceLanguage() == French ? QStringLiteral("Préparation du document...")
                                                   : QStringLiteral("Making the document..."));
    // The worker gets copies and a shared result, so it never touches the window's members while
    // it runs.
    auto result = std::make_shared<WordTemplateResult>();
    const WordDocumentText doc = doc_;
    const QDate date = date_;
    QThread* worker = QThread::create([result, office, timeLimitMs, doc, date] {
        *result = makeWordTemplate(office, timeLimitMs, doc, date);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // With this as the context, done runs in the window's thread and is not called once the window
    // has been destroyed.
    connect(worker, &QThread::finished, this, [this, result] { done(*result); });
    worker->start();
}

// Ends the run in Failed or Written and emits finished in both cases. On success the state, the
// path and the shown text are set before the open callback runs, so it finds the window complete.
void WordProcessorWindow::done(const WordTemplateResult& result)
{
    if (!result.ok) {
        state_ = State::Failed;
        status_->clear();
        warnString(102, {});
        emit finished();
        return;
    }
    templatePath_ = result.path;
    state_ = State::Written;
    status_->setText(interfaceLanguage() == French ? QStringLiteral("Document ouvert dans le traitement de texte :")
                                                   : QStringLiteral("Document opened in the word processor:"));
    QFont bold = text_->font();
    bold.setBold(doc_.bold);
    text_->setFont(bold);
    text_->setPlainText(wordDocumentPlain(doc_, date_));
    if (open_)
        open_(templatePath_);
    emit finished();
}

QString WordProcessorWindow::written() const { return text_->toPlainText(); }

void WordProcessorWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (onClosed) {
        // The callback is moved out and cleared before it is called, so it runs once even if it
        // closes the window again, and it may set a new onClosed without destroying the function
        // being run.
        auto closed = std::move(onClosed);
        onClosed = nullptr;
        closed();
    }
}

} // namespace tamrin
