#include "shell/bridge/EditingSessions.h"

#include "shell/bridge/CChildFrame.h"
#include "shell/bridge/CTamrinDoc.h"
#include "platform/CodePage1252.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "store/project/RixPIO.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace tamrin {

EditingSessions::EditingSessions(EditSessions& registry, EditorHostServices services)
    : registry_(registry), services_(std::move(services)), timers_(std::make_unique<QObject>())
{
}

// Sessions still here when this goes are dropped without telling a frame
// that may be gone already (closeAll tells it, while it lives).
EditingSessions::~EditingSessions()
{
    timers_.reset();
    for (Session& s : sessions_)
        registry_.forgetSession(s.document.get());
}

CTamrinDoc* EditingSessions::open(const std::string& indexPath)
{
    Session s;
    s.document = std::make_unique<CTamrinDoc>();
    if (!s.document->readIndexFile(indexPath) || !services_.store.isValidCode(s.document->code))
        return nullptr; // the document removes the index file as it goes
    s.frame = std::make_unique<CChildFrame>();
    s.view = std::make_unique<CTamrinView>(*s.document, *s.frame, services_);
    CTamrinDoc* document = s.document.get();
    CTamrinView* view = s.view.get();
    sessions_.push_back(std::move(s));
    view->onInitialUpdate();
    // A print or a batch function lives until its editor reports and ends;
    // one that never ends is closed at its time limit.
    if (view->oneCommand())
        QTimer::singleShot(oneCommandLimitMs, timers_.get(), [this, document] {
            if (const auto it = findDocument(document); it != sessions_.end())
                end(it);
        });
    return document;
}

std::vector<EditingSessions::Session>::iterator EditingSessions::find(codenum code)
{
    for (auto it = sessions_.begin(); it != sessions_.end(); ++it)
        if (it->document->code == code || it->document->latestCodenum == code)
            return it;
    return sessions_.end();
}

std::vector<EditingSessions::Session>::iterator EditingSessions::findDocument(const CTamrinDoc* document)
{
    for (auto it = sessions_.begin(); it != sessions_.end(); ++it)
        if (it->document.get() == document)
            return it;
    return sessions_.end();
}

void EditingSessions::retire(Session s)
{
    if (!asking_)
        return; // goes now
    retired_.push_back(std::move(s));
    QTimer::singleShot(0, timers_.get(), [this] { retired_.clear(); });
}

void EditingSessions::end(std::vector<Session>::iterator it)
{
    // Out of the list first: what the end sets off may look for sessions.
    Session s = std::move(*it);
    sessions_.erase(it);
    unanswered_.erase(s.document.get());
    s.view->destroy();
    registry_.forgetSession(s.document.get());
    // The end may come from inside the session's own editor call.
    retire(std::move(s));
}

void EditingSessions::letGo(std::vector<Session>::iterator it)
{
    Session s = std::move(*it);
    sessions_.erase(it);
    unanswered_.erase(s.document.get());
    s.view->letGo();
    registry_.forgetSession(s.document.get());
    const codenum code = s.document->latestCodenum;
    const std::string number = services_.store.isValidCode(code) ? services_.store.getSectionNumberText(code) : "";
    const std::string kept = services_.store.isValidCode(code) ? services_.store.keepEditInRecovery(code) : "";
    const bool fr = interfaceLanguage() == French;
    if (!kept.empty())
        notifier().show(Severity::Warning,
                        utf8ToAnsi(fr ? "L'éditeur de section n'a pas répondu à temps : la modification de la section "
                                      : "The section editor did not answer in time: the edit of section ") +
                            number +
                            utf8ToAnsi(fr ? " est gardée dans " : " is kept in ") + kept +
                            utf8ToAnsi(fr ? " et sera proposée au prochain démarrage."
                                          : " and will be offered back at the next start."));
    retire(std::move(s));
}

void EditingSessions::close(codenum code)
{
    if (const auto it = find(code); it != sessions_.end())
        end(it);
}

bool EditingSessions::closeAsking(codenum code, SessionSavePrompt& prompt)
{
    const auto it = find(code);
    if (it == sessions_.end())
        return true;
    if (!it->document->saveModified(prompt))
        return false;
    end(it);
    return true;
}

void EditingSessions::endAsking(const std::vector<codenum>& codes)
{
    std::vector<const CTamrinDoc*> waiting;
    for (const codenum code : codes) {
        const auto it = find(code);
        if (it == sessions_.end())
            continue;
        const CTamrinDoc* document = it->document.get();
        asking_ = true;
        const bool asked = it->view->askEditorToClose([this, document] { unanswered_.insert(document); });
        asking_ = false;
        // The library's window answers within the call: the session may be gone.
        const auto still = findDocument(document);
        if (still == sessions_.end())
            continue;
        if (!asked)
            end(still);
        else
            waiting.push_back(document);
    }
    auto pending = [&] {
        std::erase_if(waiting, [&](const CTamrinDoc* d) { return findDocument(d) == sessions_.end(); });
        return !waiting.empty() &&
               !std::all_of(waiting.begin(), waiting.end(), [&](const CTamrinDoc* d) { return unanswered_.count(d); });
    };
    if (pending()) {
        if (onWaiting)
            onWaiting(true);
        QElapsedTimer clock;
        clock.start();
        while (pending() && clock.elapsed() < answerLimitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        if (onWaiting)
            onWaiting(false);
    }
    for (const CTamrinDoc* document : waiting)
        if (const auto it = findDocument(document); it != sessions_.end())
            letGo(it);
}

void EditingSessions::endAllAsking()
{
    std::vector<codenum> codes;
    for (const Session& s : sessions_)
        codes.push_back(s.document->latestCodenum);
    endAsking(codes);
}

void EditingSessions::destroyView(EditSession& session)
{
    for (auto it = sessions_.begin(); it != sessions_.end(); ++it)
        if (it->document.get() == &session) {
            end(it);
            return;
        }
}

void EditingSessions::closeAll()
{
    while (!sessions_.empty())
        end(sessions_.end() - 1);
    retired_.clear();
}

CTamrinView* EditingSessions::viewOf(const EditSession& session) const
{
    for (const Session& s : sessions_)
        if (s.document.get() == &session)
            return s.view.get();
    return nullptr;
}

} // namespace tamrin
