#pragma once
// What the editing sessions ask of the rest of the program: the main frame
// (its editor messages), the socket protocol of the editor program, the save
// prompt and the printing of an outside document. Each is a small interface
// so that the frame and the protocol, built elsewhere, plug in, and tests
// fake them.
#include "platform/Services.h"
#include "platform/StoreError.h"
#include "projectview/editing/EditorValues.h"
#include "store/project/Codenum.h"

#include <functional>
#include <string>
#include <string_view>

namespace tamrin {

struct EditRequest;

class MainFrameLink {
public:
    virtual ~MainFrameLink() = default;
    // The editor of code has closed (the frame closes the session and sets the
    // library-closed flag).
    virtual void editorClosed(codenum code) = 0;
    // An editor's save, discard or print report; posted is set for the print
    // completion, which the frame handles after the library call returns.
    // 0 when the project took it, else the store's error (the editor then
    // says the save was not taken).
    virtual StoreError editorAdvise(codenum code, AdviseCode advise, std::uint32_t editorValues, bool posted) = 0;
    // Forget the session of code.
    virtual void forgetSession(codenum code) = 0;
    // The session ended: 2 save and close (the user said yes), 5 discard if open.
    virtual void sessionEnded(int code, codenum latest) = 0;
};

// The socket conversation with the editor program, one topic a session.
class EditorProtocol {
public:
    static constexpr int kNoConnection = -11;
    virtual ~EditorProtocol() = default;
    virtual void registerTopic(const std::string& topic, codenum code) = 0;
    virtual void unregisterTopic(const std::string& topic) = 0;
    // Sends the run mode's command (with the request where it takes one);
    // kNoConnection when the editor could not be reached.
    virtual int open(const std::string& topic, const std::string& dataPath, std::string_view command,
                     const EditRequest* request) = 0;
    virtual void close(const std::string& topic) = 0;
    // Asks the editor to end the edit (the writer answers Save or Discard
    // there) with its reports still flowing; answered(false) when the editor
    // did not take the request.
    virtual void requestShutdown(const std::string& topic, std::function<void(bool answered)> answered) = 0;
    // Lets the conversation go without a word more (an editor that no longer answers).
    virtual void letGo(const std::string& topic) = 0;
    virtual void execute(const std::string& topic, std::string_view command) = 0;
    virtual void pokeMove(const std::string& topic, int left, int top) = 0;
    virtual void pokeResize(const std::string& topic, int width, int height, std::string_view state) = 0;
};

// The "save changes?" question for a session, naming it by its short name:
// Yes, No or Cancel.
class SessionSavePrompt {
public:
    virtual ~SessionSavePrompt() = default;
    virtual Answer askSave(const std::string& shortName) = 0;
};

// Printing a data file by its own application.
class FilePrinter {
public:
    virtual ~FilePrinter() = default;
    // Empty when printing started, else why not.
    virtual std::string print(const std::string& path) = 0;
};

} // namespace tamrin
