#pragma once
// The editing sessions of the program: each a document, its host view and
// its hidden frame, made when the project view opens an index file and gone
// when the editor closes or the session is closed. Answers the store's
// question whether a working file is still an editor's.
#include "projectview/editing/EditSession.h"
#include "shell/bridge/CTamrinView.h"
#include "store/project/WorkingFileGuard.h"

#include <QObject>

#include <memory>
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
    // Ends the view of a one-command session at once.
    void destroyView(EditSession& session);
    // At program exit, before the frame goes.
    void closeAll();

    CTamrinView* viewOf(const EditSession& session) const;
    std::size_t count() const { return sessions_.size(); }

    bool isHeld(const std::string& path) const override { return registry_.holds(path); }

private:
    struct Session {
        std::unique_ptr<CTamrinDoc> document;
        std::unique_ptr<CChildFrame> frame;
        std::unique_ptr<CTamrinView> view;
    };
    std::vector<Session>::iterator find(codenum code);
    void end(std::vector<Session>::iterator it);

    EditSessions& registry_;
    EditorHostServices services_;
    std::vector<Session> sessions_;
};

} // namespace tamrin
