// libscrivo.so: the section editor as a library in the program's own process.
// SCRIVO_Editor opens a non-modal editor window on the program's
// QApplication and returns at once; the window reports through the record's
// callbacks. It exports nothing else.
#include "editor/EdiIFace.h"
#include "editor/window/EditorTexts.h"
#include "editor/window/EditorWindow.h"
#include "editor/protocol/AdviseReader.h"
#include "platform/CodePage1252.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace tamrin {
namespace {

// One open section: its window and the callbacks it reports through.
class LibrarySession : public EditorReportSink {
public:
    LibrarySession(const EdiIFace& record, bool answers)
        : codenum_(record.codenum), user_(record.user), onClose_(record.onClose), onAdvise_(record.onAdvise),
          onAdviseResult_(answers ? record.onAdviseResult : nullptr) {}

    void advise(int code, int count, int value, int extra) override
    {
        // The count travels in one byte of the program's report.
        count = std::min(count, kMaxAdviseCount);
        bool taken = true;
        char reason[256] = {};
        if (onAdviseResult_)
            taken = onAdviseResult_(user_, codenum_, code, count, value, extra, reason, sizeof reason) == 0;
        else if (onAdvise_)
            onAdvise_(user_, codenum_, code, count, value, extra);
        // A host of the first version cannot refuse: its saves count as taken.
        if (window && (code == AdviseSave || code == AdviseSaveExit || code == AdviseSaveAs)) {
            reason[sizeof reason - 1] = '\0';
            window->saveAnswered(taken, QString::fromUtf8(reason));
        }
    }
    void closed() override;

    QPointer<EditorWindow> window;

private:
    int codenum_;
    void* user_;
    EdiCloseCallback onClose_;
    EdiAdviseCallback onAdvise_;
    EdiAdviseResultCallback onAdviseResult_;
};

std::map<int, std::unique_ptr<LibrarySession>>& sessions()
{
    static std::map<int, std::unique_ptr<LibrarySession>> all;
    return all;
}

void LibrarySession::closed()
{
    const int code = codenum_;
    EdiCloseCallback onClose = onClose_;
    void* user = user_;
    // The window goes once its close event is over; the session with it.
    if (window) window->deleteLater();
    if (auto it = sessions().find(code); it != sessions().end() && it->second.get() == this) {
        LibrarySession* self = it->second.release();
        sessions().erase(it);
        QMetaObject::invokeMethod(qApp, [self] { delete self; }, Qt::QueuedConnection);
    }
    if (onClose) onClose(user, code);
}

std::string textOf(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}

EditorSettings settingsOf(const EdiIFace& r)
{
    EditorSettings s;
    s.codenum = r.codenum;
    s.formatKind = r.paraFormat ? 1 : 0;
    s.pageWidth = r.pageWidth > 0 ? r.pageWidth : 660;
    // The record carries the margins as left, top, right, bottom.
    for (int i = 0; i < 4; ++i)
        s.margins[static_cast<std::size_t>(i)] = std::clamp(r.margins[i], 0, 500);
    applyHeaderLineStyle(s, r.headerLayout[0]);
    s.suppressRepaginate = r.suppressRepaginate != 0;
    s.french = r.language == EDI_LANGUAGE_FRENCH;
    s.sectionName = nameText(textOf(r.sectionName, sizeof r.sectionName));
    s.pdfPath = QString::fromStdString(textOf(r.pdfPath, sizeof r.pdfPath));
    return s;
}

int open(const EdiIFace& r, bool answers)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return EDI_RESULT_FAILED;
    if (auto it = sessions().find(r.codenum); it != sessions().end() && it->second->window) {
        it->second->window->raise();
        it->second->window->activateWindow();
        return EDI_RESULT_OK;
    }
    std::string path = textOf(r.dataPath, sizeof r.dataPath);
    if (path.empty()) path = textOf(r.workingPath, sizeof r.workingPath);
    auto session = std::make_unique<LibrarySession>(r, answers);
    auto* window = new EditorWindow(settingsOf(r), session.get());
    QString error;
    if (path.empty() || !window->openFile(QString::fromStdString(path), error)) {
        delete window;
        return EDI_RESULT_FAILED;
    }
    session->window = window;
    sessions()[r.codenum] = std::move(session);
    window->show();
    window->raise();
    return EDI_RESULT_OK;
}

int closeOne(int codenum)
{
    const auto it = sessions().find(codenum);
    if (it == sessions().end() || !it->second->window) return EDI_RESULT_FAILED;
    // The window may go (and its session with it) while it closes.
    QPointer<EditorWindow> window = it->second->window;
    window->shutDown();
    return EDI_RESULT_OK;
}

int shutDown()
{
    // Each window asks Save or Discard for unsaved text, then reports.
    std::vector<QPointer<EditorWindow>> windows;
    for (auto& [code, session] : sessions())
        windows.push_back(session->window);
    for (const QPointer<EditorWindow>& w : windows)
        if (w) w->shutDown();
    return EDI_RESULT_OK;
}

} // namespace
} // namespace tamrin

extern "C" __attribute__((visibility("default"))) int SCRIVO_Editor(EdiIFace* record)
{
    if (!record) return EDI_RESULT_BAD_RECORD;
    const bool v1 = record->version == EDIIFACE_VERSION_1 && record->size >= EDIIFACE_VERSION_1_SIZE;
    const bool v2 = record->version == EDIIFACE_VERSION && record->size >= sizeof(EdiIFace);
    if (!v1 && !v2) return EDI_RESULT_BAD_RECORD;
    // Only the fields of the record's own version are read.
    EdiIFace copy;
    std::memset(&copy, 0, sizeof copy);
    std::memcpy(&copy, record, v2 ? sizeof(EdiIFace) : EDIIFACE_VERSION_1_SIZE);
    if (copy.command == EDI_COMMAND_SHUTDOWN) return tamrin::shutDown();
    if (copy.command == EDI_COMMAND_CLOSE && v2) return tamrin::closeOne(copy.codenum);
    if (copy.command != EDI_COMMAND_OPEN && copy.command != 0) return EDI_RESULT_FAILED;
    return tamrin::open(copy, v2);
}
