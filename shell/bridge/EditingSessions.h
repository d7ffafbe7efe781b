#pragma once
// The editing sessions of the program: each a document, its host view and
// its hidden frame, made when the project view opens an index file and gone
// when the editor closes or the session is closed. Answers the store's
// question whether a working file is still an editor's.
//
// The program ends an edit by asking its editor (endAsking): the writer
// answers Save or Discard there, the answer reaches the project, and only
// then does the session end. An editor that does not answer in time is let
// go and its working file kept in the recovery folder, never deleted.
#include "projectview/editing/EditSession.h"
#include "shell/bridge/CTamrinView.h"
#include "store/project/WorkingFileGuard.h"

#include <QObject>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace tamrin {

class CChildFrame;
class CTamrinDoc;
class SessionSavePrompt;

class EditingSessions : public WorkingFileGuard {
public:
    EditingSessions(EditSessions& registry, EditorHostServices services);
    ~EditingSessions() override;

    // Reads the index file and starts the session's editor; null when the
    // file names no section the store has (the index file is then removed).
    CTamrinDoc* open(const std::string& indexPath);
    // Ends the session of code (its view goes, the main frame hears of the
    // end, the document removes its index file).
    void close(codenum code);
    // Asks about keeping the edit first; false when the user cancelled.
    bool closeAsking(codenum code, SessionSavePrompt& prompt);
    // Asks the editors of the sessions of codes to end their edits and waits,
    // the event loop running, until every one has ended or answerLimitMs has
    // passed; those left are let go with their working files in recovery.
    void endAsking(const std::vector<codenum>& codes);
    // The same for every session.
    void endAllAsking();
    // Ends the view of a one-command session at once.
    void destroyView(EditSession& session);
    // At program exit, before the frame goes.
    void closeAll();

    CTamrinView* viewOf(const EditSession& session) const;
    std::size_t count() const { return sessions_.size(); }

    bool isHeld(const std::string& path) const override { return registry_.holds(path); }

    // How long a writer has to answer the editor's Save or Discard.
    int answerLimitMs = 120000;
    // How long a one-command session (a print) may wait for its editor's end.
    int oneCommandLimitMs = 120000;
    // Told when the program starts and stops waiting for editors (the main
    // window takes no input meanwhile).
    std::function<void(bool waiting)> onWaiting;

private:
    struct Session {
        std::unique_ptr<CTamrinDoc> document;
        std::unique_ptr<CChildFrame> frame;
        std::unique_ptr<CTamrinView> view;
    };
    std::vector<Session>::iterator find(codenum code);
    std::vector<Session>::iterator findDocument(const CTamrinDoc* document);
    void end(std::vector<Session>::iterator it);
    // The editor did not end in time: the session goes, its edit kept.
    void letGo(std::vector<Session>::iterator it);
    // Sessions that ended while their own code was running are deleted later.
    void retire(Session s);

    EditSessions& registry_;
    EditorHostServices services_;
    std::vector<Session> sessions_;
    std::vector<Session> retired_;
    std::set<const CTamrinDoc*> unanswered_;
    // Set while an editor is being asked: a session that ends meanwhile is
    // deleted after the call, not under it.
    bool asking_ = false;
    // Parent of the timers that work for the sessions, gone with them.
    std::unique_ptr<QObject> timers_;
};

} // namespace tamrin
