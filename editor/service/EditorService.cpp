/*
 * Serves one editing session to the program that started it: pokes store settings, commands open
 * the window or print, and reports go back as advises. Each request passes through handle, which
 * answers ACK or NAK with the request's id. Reports from the window and the printing code share
 * one queue and go out singly, each waiting for its answer or a timeout. A save's outcome is
 * passed on to the window. The session ends through finish, and a requested end waits in
 * endWhenIdle until the reports are settled.
 */
#include "editor/service/EditorService.h"

#include "editor/window/EditorTexts.h"
#include "editor/window/SectionPrinter.h"
#include "editor/text/SectionText.h"
#include "editor/text/SeriesFile.h"
#include "editor/window/SectionTextEdit.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>

#include <charconv>
#include <cstdio>
#include <sstream>

namespace tamrin {
namespace {

// Splits at white space, so it suits flags and numbers. Paths are taken from the raw value
// instead, because they may contain blanks.
std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The whole text has to be a number that fits an int: "12" gives 12, while "12a", an empty word or
// an overflow gives the fallback. A minus sign is accepted, so callers check ranges themselves.
int number(const std::string& text, int fallback = 0)
{
    int n = fallback;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc() && p == text.data() + text.size() ? n : fallback;
}

bool hasWord(const std::vector<std::string>& w, std::string_view word)
{
    for (const std::string& x : w)
        if (x == word) return true;
    return false;
}

// The batch functions of the old editor program, which this one does not do.
bool isBatchFunction(std::string_view word)
{
    static constexpr std::string_view kWords[] = {"/GLOBREPL",   "/STDSCHECK",  "/SPELLCHECK", "/DROPSPECS",
                                                  "/DROPOPTIONS", "/REFORMAT",   "/RENUMBER",   "/SEPARATE_Y",
                                                  "/SEPARATE_N", "/UNSEPARATE", "/EXPORTWP6"};
    for (std::string_view w : kWords)
        if (w == word) return true;
    return false;
}

// The wire names of the window's report codes. A code without a name gives nullptr, and advise
// then drops the report.
const char* itemOfCode(int code)
{
    switch (code) {
    case AdviseSave: return "/DOSAVE";
    case AdviseSaveExit: return "/DOSAVEEXIT";
    case AdviseDiscard: return "/DODISCARD";
    case AdviseSaveAs: return "/DOSAVEAS";
    case AdvisePrinted: return "/READYTOPRINT";
    case AdvisePageCount: return "/GETPRINTEDPAGECNT";
    default: return nullptr;
    }
}

// 256 MiB. The same limit applies to a single section and to a series file.
constexpr std::size_t kMaxSeriesBytes = std::size_t{256} << 20;
// Pages 999 to 999 with a page count asked for: count, print nothing.
constexpr int kCountOnlyPage = 999;

} // namespace

EditorService::EditorService(std::uint16_t codenum, bool french, std::string token, QObject* parent)
    : QObject(parent), codenum_(codenum), server_([codenum] {
          // Eight hex digits and the closing NUL fill the nine bytes: 0x2045 becomes "00002045",
          // the form the host uses for its topic.
          char topic[9];
          std::snprintf(topic, sizeof topic, "%8.8X", static_cast<unsigned>(codenum));
          return std::string(topic);
      }(), std::move(token)),
      adviseTimer_(new QTimer(this))
{
    settings_.codenum = codenum;
    settings_.french = french;
    adviseTimer_->setSingleShot(true);
    // Silence is treated like a refusal of the report now in flight, so the window gets its answer
    // and the queue moves on.
    connect(adviseTimer_, &QTimer::timeout, this,
            [this] { adviseAnswered(adviseInFlight_, false, "the program did not answer in time"); });
    connect(&server_, &MessageServer::message, this, &EditorService::handle);
    connect(&server_, &MessageServer::ended, this, [this] {
        // Without the program an open window stays for the writer to save;
        // the session ends with it.
        std::deque<std::pair<std::string, std::string>> unsent;
        // The queue and the report in flight are taken out before anything is answered, because
        // saveAnswered calls into the window and must find no old reports waiting here.
        unsent.swap(advises_);
        const std::string inFlight = adviseItemInFlight_;
        // With this empty, a timer that is still running does no harm: adviseAnswered ignores an
        // empty id.
        adviseInFlight_.clear();
        adviseItemInFlight_.clear();
        if (!inFlight.empty()) answerSave(inFlight, false, "the program is no longer connected");
        for (const auto& [item, data] : unsent) answerSave(item, false, "the program is no longer connected");
        if (!window_ || !window_->isVisible()) finish();
    });
}

EditorService::~EditorService() = default;

bool EditorService::listen(const std::string& serviceFolder, std::string& error)
{
    // The wait for the host starts after this has succeeded. A failure returns with error filled
    // in and no timer left behind.
    if (!server_.listen(serviceFolder, error))
        return false;
    // A host that never comes (it gave up, or died before it connected)
    // must not leave the editor waiting for ever.
    auto* waitForHost = new QTimer(this);
    waitForHost->setSingleShot(true);
    connect(waitForHost, &QTimer::timeout, this, [this] {
        // An open conversation or an existing window means the editor is in use, and then the
        // timeout does nothing.
        if (!server_.conversation() && !window_)
            finish();
    });
    connect(&server_, &MessageServer::started, waitForHost, &QTimer::stop);
    waitForHost->start(hostTimeoutMs);
    return true;
}

// The fields are word, id, item and value. The number of fields is checked along with the word, so
// a message of the wrong length falls through to a NAK.
void EditorService::handle(const MessageFields& f)
{
    // These answer our own reports. They return early, since replying to a reply would set off an
    // endless exchange.
    if (f.size() >= 2 && (f[0] == "ACK" || f[0] == "NAK")) {
        adviseAnswered(f[1], f[0] == "ACK", f.size() > 2 ? f[2] : std::string("the program refused it"));
        return;
    }
    bool ok = false;
    if (f.size() == 4 && f[0] == "POKE") ok = poke(f[2], f[3]);
    else if (f.size() == 3 && f[0] == "EXEC") ok = execute(f[2]);
    else if (f.size() == 4 && f[0] == "ADVSTART") ok = links_.insert(f[2]).second || true;
    else if (f.size() == 3 && f[0] == "ADVSTOP") ok = links_.erase(f[2]) > 0;
    server_.send({ok ? "ACK" : "NAK", f.size() > 1 ? f[1] : "0"});
    // This follows the reply on purpose, as ending closes the conversation the reply has to travel
    // on.
    if (ending_) endWhenIdle();
}

// Mostly stores values for later: openWindow and printSection use what has been gathered by then,
// so the host pokes first and commands after. False becomes a NAK, also for an unknown item.
bool EditorService::poke(const std::string& item, const std::string& value)
{
    const std::vector<std::string> w = words(value);
    if (item == "/RESETEDITDDE") {
        // The language and the section's code come from the constructor and not from pokes, so
        // they are carried over the reset.
        const bool french = settings_.french;
        settings_ = EditorSettings{};
        settings_.codenum = codenum_;
        settings_.french = french;
        return true;
    }
    if (item == "/SETSYSTEMFLAGS") {
        openFull_ = value.find("[OPENWINDOWSFULL]") != std::string::npos;
        iconBar_ = value.find("[ICONBAR]") != std::string::npos;
        return true;
    }
    // Acknowledged but not stored. A NAK here would matter, because the host gives up its open at
    // the first refused step.
    if (item == "/SETPROJECTFLAGS" || item == "/SETPROJNAME" || item == "/SETHEADERMAINLAYOUT" ||
        item == "/SETHEADERJUST")
        return true;
    if (item == "/SUPPRESSREPAGINATE") {
        settings_.suppressRepaginate = true;
        return true;
    }
    if (item == "/SETPRINTMARGINS") {
        if (w.size() != 4) return false;
        // The project's words are left, right, top, bottom.
        settings_.margins = {number(w[0], 25), number(w[2], 25), number(w[1], 25), number(w[3], 25)};
        return true;
    }
    if (item == "/SETFILENAME") {
        fileName_ = value;
        return true;
    }
    if (item == "/SETFILESPEC") {
        fileSpec_ = value;
        // An empty path is stored as well as refused, and /FILEOPEN then fails until a new path
        // arrives.
        return !value.empty();
    }
    if (item == "/SETSECTIONNAME") {
        settings_.sectionName = nameText(value);
        return true;
    }
    if (item == "/SETPAGEWIDTH") {
        // The fallback of -1 sends text that is not a number into the range check, which accepts 1
        // to 32767.
        const int width = number(value, -1);
        if (width <= 0 || width > 0x7FFF) return false;
        settings_.pageWidth = width;
        return true;
    }
    if (item == "/SETHEADERLINES") {
        if (w.size() != 2) return false;
        settings_.ruleBelow = w[0] == "Y";
        settings_.ruleAbove = w[1] == "Y";
        return true;
    }
    if (item == "/RETMOVEWINDOW") {
        if (w.size() != 2) return false;
        // Without a window the poke is still acknowledged, provided it has the right number of
        // words.
        if (window_) window_->move(number(w[0]), number(w[1]));
        return true;
    }
    if (item == "/RETRESIZEWINDOW") {
        if (w.size() != 3) return false;
        if (window_) {
            // Words other than MAX and MIN mean a plain size, held to at least 200 by 150: "NORM
            // 50 50" gives 200 by 150.
            if (w[0] == "MAX") window_->showMaximized();
            else if (w[0] == "MIN") window_->showMinimized();
            else window_->resize(std::max(200, number(w[1])), std::max(150, number(w[2])));
        }
        return true;
    }
    return false;
}

// The first call builds the window and reads the file. Later calls pass on new settings without
// reading the file again, so text being edited is kept.
bool EditorService::openWindow()
{
    if (!window_) {
        window_ = std::make_unique<EditorWindow>(settings_, this);
        if (askSaveChanges) window_->askSaveChanges = askSaveChanges;
        QString error;
        if (!window_->openFile(QString::fromStdString(fileSpec_), error)) {
            // Dropping the window after a failed read lets the next /FILEOPEN start afresh instead
            // of finding an empty one.
            window_.reset();
            return false;
        }
    } else {
        window_->setSettings(settings_);
    }
    window_->setFindBarShown(iconBar_);
    if (openFull_) window_->showMaximized();
    else window_->show();
    window_->raise();
    window_->activateWindow();
    return true;
}

// The first word chooses the action and the rest are its arguments. The result becomes the ACK or
// NAK, so work done here is finished before the host hears back.
bool EditorService::execute(const std::string& command)
{
    const std::vector<std::string> w = words(command);
    if (w.empty()) return false;
    const std::string& word = w[0];
    if (isBatchFunction(word)) return false;
    if (word == "/FILEOPEN") return !fileSpec_.empty() && openWindow();
    if (word == "/RETACTIVEWINDOW" || word == "/RETINACTIVEWINDOW") {
        if (window_ && word == "/RETACTIVEWINDOW") window_->raise();
        return true;
    }
    if (word == "/CMDSHUTDOWN") {
        // Answered at once; the writer's Save or Discard comes as a report.
        if (window_ && window_->isVisible())
            QTimer::singleShot(0, this, [this] {
                // Checked again because the window may have been closed between the command and
                // this call.
                if (window_ && window_->isVisible()) window_->shutDown();
            });
        else ending_ = true;
        return true;
    }
    if (word == "/PRINTDOCUMENT" || word == "/PRINTDOCUMENTSERIES") {
        // The command, two Y or N words and two page numbers, as in "/PRINTDOCUMENT N Y 1 999".
        // The pages are therefore words 3 and 4, and the bracketed flags may follow.
        if (w.size() < 5) return false;
        fromPage_ = number(w[3]);
        toPage_ = number(w[4]);
        sendBackPageCount_ = hasWord(w, "[SENDBACKPAGECNT]");
        if (word == "/PRINTDOCUMENTSERIES") return startSeries();
        std::string bytes;
        if (readWholeFile(fileSpec_, bytes, kMaxSeriesBytes) != 0) return false;
        const bool ok = printSection(bytes, 0, fromPage_, toPage_, pdfPathFor(0));
        // A one-command session ends once its reports are answered.
        ending_ = ok;
        return ok;
    }
    if (word == "/PRINTRELEASEDOCUMENT") {
        if (w.size() < 2) return false;
        // Once asked for, the page count stays on for the later releases too, even if their
        // commands leave the word out.
        sendBackPageCount_ = sendBackPageCount_ || hasWord(w, "[SENDBACKPAGECNT]");
        return releaseDocument(number(w[1], -1));
    }
    if (word == "/STOPPRINTER") {
        // Only marks the end. handle replies first, then closes when the waiting reports are
        // settled.
        ending_ = true;
        return true;
    }
    return false;
}

// An empty result means the printer. A file name ending in .pdf comes first, then an installed
// printer, then a PDF beside the section. Documents of a series get their number: "out.pdf" gives
// "out-2.pdf" for document 2, and 0 stands for a single document.
std::string EditorService::pdfPathFor(int document) const
{
    std::string base;
    if (fileName_.size() > 4 && QString::fromStdString(fileName_).endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        base = fileName_.substr(0, fileName_.size() - 4);
    else if (!QPrinterInfo::availablePrinters().isEmpty())
        return {}; // the default printer
    else
        base = fileSpec_;
    return document > 0 ? base + "-" + std::to_string(document) + ".pdf" : base + ".pdf";
}

// Prints or counts one document and queues its reports. Ready goes before the page count, and
// position tells the host which document of a series the count belongs to. False means no pages
// came out, and then nothing is reported.
bool EditorService::printSection(std::string_view bytes, int position, int fromPage, int toPage,
                                 const std::string& pdfPath)
{
    const SectionText text{std::string(bytes), settings_.formatKind};
    if (sendBackPageCount_ && fromPage == kCountOnlyPage && toPage == kCountOnlyPage) {
        // A page-count pass: the pages are counted, nothing is printed.
        const int pages = SectionPrinter(settings_, text.formatKind()).pageCount(text.records());
        if (pages <= 0) return false;
        queueAdvise("/READYTOPRINT", 0, 0, 0);
        queueAdvise("/GETPRINTEDPAGECNT", pages, position, 0);
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!pdfPath.empty()) {
        // The documents folder may not exist yet on a new account: make it
        // rather than lose the print.
        QDir().mkpath(QFileInfo(QString::fromStdString(pdfPath)).absolutePath());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdfPath));
    }
    const int pages = SectionPrinter(settings_, text.formatKind()).print(text.records(), printer, fromPage, toPage);
    if (pages <= 0) return false;
    printedTo_ = pdfPath;
    queueAdvise("/READYTOPRINT", 0, 0, 0);
    if (sendBackPageCount_) queueAdvise("/GETPRINTEDPAGECNT", pages, position, 0);
    return true;
}

// Reads and splits the series file but prints nothing; each document waits for its own release.
bool EditorService::startSeries()
{
    seriesFile_.clear();
    if (readWholeFile(fileSpec_, seriesFile_, kMaxSeriesBytes) != 0) return false;
    std::optional<std::vector<std::string_view>> documents = readSeriesDocuments(seriesFile_);
    if (!documents) return false;
    // The documents are views into seriesFile_, so its bytes must stay in place for as long as
    // documents are released.
    documents_ = std::move(*documents);
    printed_.assign(documents_.size(), false);
    return true;
}

bool EditorService::releaseDocument(int n)
{
    // Documents count from 1. A word that was not a number arrives as -1 and is refused here, as
    // is a release before a series has started.
    if (n < 1 || n > static_cast<int>(documents_.size())) return false;
    // Each document once, however often it is released.
    if (printed_[static_cast<std::size_t>(n - 1)]) return true;
    // Marked before printing, so a second release is acknowledged without another try, whatever
    // came of the first.
    printed_[static_cast<std::size_t>(n - 1)] = true;
    const std::string_view text = documents_[static_cast<std::size_t>(n - 1)];
    // An empty document keeps its number in the series but prints nothing and sends no report.
    if (text.empty()) return true;
    return printSection(text, n, fromPage_, toPage_, pdfPathFor(n));
}

void EditorService::advise(int code, int count, int value, int extra)
{
    if (const char* item = itemOfCode(code)) queueAdvise(item, count, value, extra);
}

void EditorService::closed()
{
    // Usually the window has just queued its last report, so the end is noted here and may come
    // later, from adviseAnswered.
    ending_ = true;
    endWhenIdle();
}

// Tells the window how a save went. Other items pass without effect, so callers need not sort them
// first.
void EditorService::answerSave(const std::string& item, bool taken, const std::string& reason)
{
    if (window_ && (item == "/DOSAVE" || item == "/DOSAVEEXIT" || item == "/DOSAVEAS"))
        window_->saveAnswered(taken, QString::fromStdString(reason));
}

void EditorService::queueAdvise(const char* item, int count, int value, int extra)
{
    // A report needs both a conversation and a link the host has set for that item. Without them a
    // save is answered as not taken straight away, so the window is not left waiting.
    if (!server_.conversation() || !links_.count(item)) {
        // Nobody takes it: a save stays in the working file only.
        answerSave(item, false, "the program is no longer connected");
        return;
    }
    char data[16];
    // Fixed widths of 4, 3 and 3 digits: 12, 660 and 11 become "0012660011". The clamping keeps a
    // large or negative number from shifting the fields behind it.
    std::snprintf(data, sizeof data, "%04d%03d%03d", std::clamp(count, 0, 9999), std::clamp(value, 0, 999),
                  std::clamp(extra, 0, 999));
    advises_.emplace_back(item, data);
    sendNextAdvise();
}

void EditorService::sendNextAdvise()
{
    // One report at a time. An answer to the current one calls this again, which keeps the reports
    // in order.
    if (!adviseInFlight_.empty() || advises_.empty()) return;
    // A copy, not a reference, because the entry is removed on the next line.
    const auto [item, data] = advises_.front();
    advises_.pop_front();
    adviseInFlight_ = std::to_string(nextAdviseId_++);
    adviseItemInFlight_ = item;
    if (!server_.send({"ADVISE", adviseInFlight_, item, data})) {
        adviseInFlight_.clear();
        adviseItemInFlight_.clear();
        answerSave(item, false, "the program is no longer connected");
        return;
    }
    adviseTimer_->start(adviseTimeoutMs);
}

void EditorService::adviseAnswered(const std::string& id, bool taken, const std::string& reason)
{
    // A late answer to a report that already timed out carries an old id and is dropped, so it
    // cannot settle the report sent after it.
    if (id.empty() || id != adviseInFlight_) return;
    adviseTimer_->stop();
    const std::string item = adviseItemInFlight_;
    // The timer passes adviseInFlight_ itself as id, so id may be empty from here on and must not
    // be read below. Clearing comes before answerSave so that a report queued from there can go
    // out at once.
    adviseInFlight_.clear();
    adviseItemInFlight_.clear();
    answerSave(item, taken, reason);
    sendNextAdvise();
    if (ending_) endWhenIdle();
}

void EditorService::endWhenIdle()
{
    // Waits for the report in flight and for those queued. adviseAnswered comes back here after
    // each answer while the session is ending.
    if (!adviseInFlight_.empty() || !advises_.empty()) return;
    server_.closeConversation();
    finish();
}

void EditorService::finish()
{
    // Several paths lead here: the host's timeout, a lost connection and a regular end. The flag
    // keeps the signal to a single one.
    if (finished_) return;
    finished_ = true;
    emit finished();
}

} // namespace tamrin
