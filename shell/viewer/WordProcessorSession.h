#pragma once
// The word-processor session of a section: the parser's word-processor trace
// of the section's open text goes to the program's text window, and a new
// document holding the session's heading and text is made as a text template
// on a worker thread, then opened by the desktop's word processor as a new,
// untitled document (so a save asks where). The session's window shows what
// was written; closing it ends the session.
#include <QDate>
#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QTextBrowser;

namespace tamrin {

// What a session writes: the heading, the date as "M/d/yy", two line breaks
// and the text, all in bold.
struct WordDocumentText {
    std::string heading = "Text Header";
    std::string text = "Column Heading";
    bool bold = true;
    bool insertDate = true;
};
// The document as RTF, and as the plain text a reader sees (UTF-8).
std::string wordDocumentRtf(const WordDocumentText& doc, const QDate& date);
QString wordDocumentPlain(const WordDocumentText& doc, const QDate& date);

struct WordTemplateResult {
    bool ok = false;
    std::string path;  // the template in the private temporary folder
    std::string error; // why not
};
// Writes the document and turns it into a text template with the converter
// at office (none: fails at once). Blocks: run it off the interface thread.
WordTemplateResult makeWordTemplate(const std::string& office, int timeLimitMs, const WordDocumentText& doc,
                                    const QDate& date);

// The word-processor trace of text (the program's parser in word mode): it
// goes to the program's text window, unwaited.
void showWordTrace(const std::string& text, bool french);

class WordProcessorWindow : public QWidget {
    Q_OBJECT
public:
    enum class State { Making, Written, Failed };
    explicit WordProcessorWindow(const QString& title, QWidget* parent = nullptr);

    // Makes the template on a worker thread; then opens it (open) and shows
    // what was written, or shows message 102 and stays empty.
    void start(const std::string& office, int timeLimitMs, std::function<void(const std::string& path)> open);
    State state() const { return state_; }
    QString written() const;
    const std::string& templatePath() const { return templatePath_; }

    // Called once when the window closes.
    std::function<void()> onClosed;

signals:
    void finished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void done(const WordTemplateResult& result);

    QLabel* status_ = nullptr;
    QTextBrowser* text_ = nullptr;
    State state_ = State::Making;
    std::string templatePath_;
    WordDocumentText doc_;
    QDate date_;
    std::function<void(const std::string&)> open_;
};

} // namespace tamrin
