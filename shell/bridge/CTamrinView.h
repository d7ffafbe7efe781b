#pragma once
// The editor host of a session: starts the editor its document names (the
// library, the editor program over the socket protocol, or the data file's
// own application) and, when it goes, tells the main frame that the session
// ended. No window: its log lines go to the program's log.
#include "sectiontext/util/EditIndexLine.h"
#include "shell/bridge/EdiIntrf.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>

namespace tamrin {

class CChildFrame;
class CTamrinDoc;
class EditorProtocol;
class FilePrinter;
class MainFrameLink;
class RixPIO;
class SYSIO;
struct EditRequest;

struct EditorHostServices {
    RixPIO& store;
    SYSIO& settings;
    MainFrameLink& frame;
    EditorProtocol* protocol = nullptr; // none: the editor program cannot be reached
    FilePrinter* printer = nullptr;
    std::string programFolder;          // where "rixedit" is
    std::function<void(CTamrinDoc&)> startWordProcessor;
};

// The socket command of a run mode ("/FILEOPEN", ...).
std::string_view runModeCommand(RunMode mode);

class CTamrinView : public QObject, public EDIIntrf {
    Q_OBJECT
public:
    CTamrinView(CTamrinDoc& document, CChildFrame& frame, EditorHostServices services, QObject* parent = nullptr);
    ~CTamrinView() override;

    CTamrinDoc& document() const { return document_; }
    // Starts the editor.
    void onInitialUpdate();
    // Ends the session (once).
    void destroy();
    // Asks the editor to end the edit: its window asks the writer Save or
    // Discard and reports back, and the session ends when the editor has
    // closed. False when there is no editor to ask (the caller ends the
    // session itself). unanswered runs when the editor does not take the
    // request. The session may already be gone when this returns.
    bool askEditorToClose(std::function<void()> unanswered);
    // The editor no longer answers: the session goes without a word more to
    // it and without taking anything back (the caller keeps the working file).
    void letGo();
    // A session of one command (a print, a batch function): it lives until
    // its editor ends.
    bool oneCommand() const;
    bool destroyed() const { return destroyed_; }
    // Sends the frame's position to the editor.
    void onUpdate();
    // The first activation places the editor program's window.
    void onActivateFrame();
    void onFocus(bool gained);

    void pokeMove(int left, int top);
    void pokeResize(int cx, int cy, std::string_view state);

    std::unique_ptr<EditRequest> editRequest;
    int seriesIndex = 0;
    bool windowSynced = false;

private:
    bool programKind() const;
    void dropSeriesFile();
    void startEditorProgram();
    void openOverProtocol();

    CTamrinDoc& document_;
    CChildFrame& frame_;
    EditorHostServices services_;
    bool destroyed_ = false;
    bool topicRegistered_ = false;
};

} // namespace tamrin
