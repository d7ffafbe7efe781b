#pragma once
// What handing a section to an editor asks of the program around the project
// windows: sessions are opened and ended through the program's editing
// sessions and the main frame; the section filter asks the user, and the
// word-processor session runs here; a written-back file goes through the
// section export and a print's pages through the print dialog; a division
// prints through its project window's print run. Ending a session
// asks its editor first; the folder check of a write-back goes through the
// program's message boxes.
#include "projectview/editing/EditingHost.h"
#include "shell/bridge/EditorBridgeLinks.h"

#include <QPointer>

#include <functional>

namespace tamrin {

class CTamrinDoc;
class EditingSessions;
class MainFrameLink;
class WordProcessorWindow;

// The features a request may need that this version does not have.
enum class MissingFeature { ExternalSections };
// The message that says so, in the interface language (UTF-8).
std::string missingFeatureText(MissingFeature feature);
void reportMissingFeature(MissingFeature feature);

class AppEditingHost final : public EditingHost {
public:
    // The save prompt of the program (a file name, or none on cancel).
    using SavePrompt = std::function<std::optional<std::string>(const std::string& proposed)>;

    AppEditingHost(EditingSessions& sessions, MainFrameLink& frame, SavePrompt savePrompt);

    EditSession* openEditSession(const std::string& indexPath) override;
    void endEditSession(codenum code) override;
    void editExternalSection(codenum code) override;
    std::optional<int> askSectionFilter(const std::string& caption, int preset) override;
    bool askPrintOptions(codenum code, EditRequest& request) override;
    void printDivision(int slot, int division) override;
    std::optional<std::string> askWriteBackPath(const std::string& proposed) override;
    StoreError exportSection(codenum code, const std::string& path) override;

    // The word-processor session of document's section (the "MICROSWORD"
    // kind): the trace of its open text, then a new document in the desktop's
    // word processor, shown in the session's window; closing it ends the session.
    void startWordProcessor(CTamrinDoc& document);
    // The converter, its time limit, and how the made template is opened
    // (by default LibreOffice starts a new document from it); tests put their own in.
    std::string wordOffice;
    int wordTimeLimitMs = 120000;
    std::function<void(const std::string& templatePath)> openWordTemplate;
    // The window of the last word-processor session, while it is open.
    WordProcessorWindow* wordWindow() const;

    // Where editing an external section goes once the command exists.
    std::function<void(codenum)> externalSections;
    // The print run of the project window of a slot, over one of its divisions.
    std::function<void(int slot, int division)> divisionPrint;

private:
    EditingSessions& sessions_;
    MainFrameLink& frame_;
    SavePrompt savePrompt_;
    QPointer<WordProcessorWindow> wordWindow_;
};

} // namespace tamrin
