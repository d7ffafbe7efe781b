/*
 * Provides the program's platform services with Qt dialogs, a main-frame status message and
 * standard error. One object registers itself for all five services when built and sets them back
 * to null when destroyed, and the frame it refers to must outlive it. Message texts arrive as ANSI
 * and are converted for display, while the folder chooser's paths are UTF-8. The report window is
 * built by a free function, which can also be called directly with another parent.
 */
#include "shell/frame/QtServices.h"

#include "platform/CodePage1252.h"
#include "platform/StringCatalog.h"
#include "shell/frame/CMainFrame.h"
#include "shell/texts/LanguageTexts.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPlainTextEdit>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tamrin {
namespace {

QString fromAnsi(std::string_view text) { return QString::fromStdString(ansiToUtf8(text)); }

QMessageBox::StandardButtons standardButtons(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    // Reached only for a value outside the enum; OK still gives the box a button to close it.
    return QMessageBox::Ok;
}

Answer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Ignore: return Answer::Ignore;
    // Covers the OK button and any code not listed above.
    default: return Answer::Ok;
    }
}

QMessageBox::Icon iconOf(Severity s)
{
    switch (s) {
    case Severity::Info: return QMessageBox::Information;
    case Severity::Warning: return QMessageBox::Warning;
    case Severity::Error: return QMessageBox::Critical;
    case Severity::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Reports can be large but not unbounded: a window shows at most this much.
constexpr std::size_t kMaxShownBytes = 64u << 20;

} // namespace

QtServices::QtServices(CMainFrame& frame) : frame_(frame)
{
    setNotifier(this);
    setStatusSink(this);
    setLog(this);
    setTextWindow(this);
    setFolderBrowser(this);
}

// Clearing the registrations keeps later callers from reaching this object once it is gone.
QtServices::~QtServices()
{
    setNotifier(nullptr);
    setStatusSink(nullptr);
    setLog(nullptr);
    setTextWindow(nullptr);
    setFolderBrowser(nullptr);
}

Answer QtServices::show(Severity severity, std::string_view text, Buttons buttons, std::string_view caption)
{
    // Catalog texts are already UTF-8, unlike a caption passed in, so the two take different
    // conversions.
    const QString title = caption.empty() ? QString::fromUtf8(uiText(applicationTitle())) : fromAnsi(caption);
    QMessageBox box(iconOf(severity), title, fromAnsi(text), standardButtons(buttons), &frame_);
    // Enter means Retry in an Abort/Retry/Ignore box; NoButton leaves the default to Qt.
    box.setDefaultButton(buttons == Buttons::AbortRetryIgnore ? QMessageBox::Retry : QMessageBox::NoButton);
    return answerOf(box.exec());
}

void QtServices::showText(std::string_view text)
{
    // The address travels as an integer and points into a temporary string that lives only until
    // this statement ends, so the frame must read the text before it returns. The copy also
    // supplies the closing zero that a string_view need not have.
    frame_.onUserMessage(CMainFrame::StatusText, reinterpret_cast<std::uintptr_t>(std::string(text).c_str()), 0);
}

// Here the text address is 0 and the string's number goes in the last argument.
void QtServices::showString(int stringId) { frame_.onUserMessage(CMainFrame::StatusText, 0, stringId); }

void QtServices::write(std::string_view line)
{
    const std::string utf8 = ansiToUtf8(line);
    std::fprintf(stderr, "tamrin: %s\n", utf8.c_str());
}

bool QtServices::showFile(const std::string& path, std::string_view title, bool deleteAfter)
{
    return openTextFileWindow(path, title, deleteAfter, &frame_) != nullptr;
}

bool QtServices::browse(QWidget* owner, const std::string& prompt, std::string& folder)
{
    const QString chosen = QFileDialog::getExistingDirectory(owner ? owner : &frame_, fromAnsi(prompt),
                                                             QString::fromStdString(folder));
    // An empty result means the chooser was cancelled; folder then keeps the value it came in
    // with.
    if (chosen.isEmpty())
        return false;
    folder = chosen.toStdString();
    return true;
}

QWidget* openTextFileWindow(const std::string& path, std::string_view title, bool deleteAfter, QWidget* parent)
{
    // With an error code the file checks do not throw: a missing path or a directory simply gives
    // a null window.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return nullptr;
    std::string bytes;
    {
        // The inner block closes the stream before the removal below, since some systems refuse to
        // delete an open file.
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return nullptr;
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        // Longer files are cut to their first 67,108,864 bytes (64 << 20). ANSI uses one byte a
        // character, so the cut cannot split one.
        if (bytes.size() > kMaxShownBytes)
            bytes.resize(kMaxShownBytes);
    }
    // The text is in memory by now, so the window does not need the file. A failed removal is
    // ignored.
    if (deleteAfter)
        std::filesystem::remove(path, ec);
    auto* window = new QPlainTextEdit(parent);
    // The flag makes this a top-level window of its own, although the parent still owns it.
    window->setWindowFlag(Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName("textFileWindow");
    window->setReadOnly(true);
    window->setLineWrapMode(QPlainTextEdit::NoWrap);
    window->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    window->setPlainText(fromAnsi(bytes));
    window->setWindowTitle(fromAnsi(title));
    window->resize(700, 500);
    window->show();
    return window;
}

} // namespace tamrin
