#include "shell/bridge/EditingSessions.h"

#include "shell/bridge/CChildFrame.h"
#include "shell/bridge/CTamrinDoc.h"
#include "store/project/RixPIO.h"

namespace tamrin {

EditingSessions::EditingSessions(EditSessions& registry, EditorHostServices services)
    : registry_(registry), services_(std::move(services))
{
}

// Sessions still here when this goes are dropped without telling a frame
// that may be gone already (closeAll tells it, while it lives).
EditingSessions::~EditingSessions()
{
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
    return document;
}

std::vector<EditingSessions::Session>::iterator EditingSessions::find(codenum code)
{
    for (auto it = sessions_.begin(); it != sessions_.end(); ++it)
        if (it->document->code == code || it->document->latestCodenum == code)
            return it;
    return sessions_.end();
}

void EditingSessions::end(std::vector<Session>::iterator it)
{
    // Out of the list first: what the end sets off may look for sessions.
    Session s = std::move(*it);
    sessions_.erase(it);
    s.view->destroy();
    registry_.forgetSession(s.document.get());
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
}

CTamrinView* EditingSessions::viewOf(const EditSession& session) const
{
    for (const Session& s : sessions_)
        if (s.document.get() == &session)
            return s.view.get();
    return nullptr;
}

} // namespace tamrin
