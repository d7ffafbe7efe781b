#pragma once
// The editor program's protocol as the editing sessions use it: one client
// for the program, one conversation per session topic, the open sequence
// filled from the store, and the editor's reports routed to the main frame.
// The open only starts: its tries and steps run on the event loop, and an
// editor that cannot be reached shows status string 141 when the tries end.
#include "editor/protocol/EditorConversation.h"
#include "shell/bridge/EditorBridgeLinks.h"

#include <map>
#include <memory>
#include <string>

namespace tamrin {

class RixPIO;
class SYSIO;

class SocketEditorProtocol : public QObject, public EditorProtocol {
    Q_OBJECT
public:
    SocketEditorProtocol(RixPIO& store, const SYSIO& settings, MainFrameLink& frame, std::string serviceFolder);
    ~SocketEditorProtocol() override;

    // Registers the topic; until the open the session's service and token
    // stand in this process's environment, so the editor program started for
    // the session inherits them (never its command line).
    void registerTopic(const std::string& topic, codenum code) override;
    void unregisterTopic(const std::string& topic) override;
    int open(const std::string& topic, const std::string& dataPath, std::string_view command,
             const EditRequest* request) override;
    void close(const std::string& topic) override;
    void requestShutdown(const std::string& topic, std::function<void(bool answered)> answered) override;
    void letGo(const std::string& topic) override;
    void execute(const std::string& topic, std::string_view command) override;
    void pokeMove(const std::string& topic, int left, int top) override;
    void pokeResize(const std::string& topic, int width, int height, std::string_view state) override;

    TDDEClient& client() { return client_; }
    EditorConversation* conversation(const std::string& topic) const;
    // The pause between connection tries (tests shorten it).
    int tryIntervalMs = 250;

private:
    DdeOpenSettings openSettings(codenum code, const EditRequest* request) const;
    // An editor gone without its close report may have written the file
    // and died before saying so: a changed file is offered as a new version.
    void editorGone(const std::string& topic, bool closeReported);
    void rememberWorkingFile(const std::string& topic);
    DdePageLayout pageLayout(codenum code) const;
    // Where a print goes when no printer is installed: the documents folder,
    // under the section's number.
    std::string printedPdfPath(codenum code) const;
    TDDEClient::AdviseAnswer advise(const std::string& topic, const std::string& item, const std::string& data);

    RixPIO& store_;
    const SYSIO& settings_;
    MainFrameLink& frame_;
    TDDEClient client_;
    std::map<std::string, std::unique_ptr<EditorConversation>> conversations_;
    struct HandedOut {
        std::string path;
        std::string bytes; // as last taken back (or handed out)
    };
    std::map<std::string, HandedOut> handedOut_;
};

} // namespace tamrin
