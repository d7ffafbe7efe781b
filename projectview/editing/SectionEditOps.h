#pragma once
// The project view's edit operations: handing a section to an editor
// (editSection and its commands), and taking the edit back (editTerminate,
// the write-back of a one-file project). No widgets: the view's actions call
// these, the windows around are reached through EditingHost.
#include "platform/StoreError.h"
#include "projectview/editing/EditorValues.h"
#include "projectview/editing/SectionEditRules.h"
#include "sectiontext/util/EditIndexLine.h"
#include "store/project/Codenum.h"
#include "store/undo/CommandId.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tamrin {

class ChkPoint;
class CTamrinPrj;
class EditingHost;
class EditSession;
class EditSessions;
class PFileViewers;
class RixPIO;
class SYSIO;

namespace editerr {
inline constexpr StoreError IndexFileFailed = -28;
inline constexpr StoreError UnknownAdviseCode = -39;
inline constexpr StoreError UnknownEditorKind = -71;
} // namespace editerr

// Applies an editor's report to the store (codes 1, 2, 3 and 5; -39 for any
// other). Also called by the main frame for a project without a view.
StoreError applyEditTerminate(RixPIO& store, EditSessions& sessions, int code, codenum section, EditSession* session,
                              std::uint32_t editorValues);
// Records a width the editor reported for the section.
void applyEditorPageWidth(RixPIO& store, codenum code, int width, bool overridesWidth, int previousWidth);

class SectionEditOps {
public:
    SectionEditOps(RixPIO& store, SYSIO& settings, ChkPoint& checkpoints, PFileViewers& model, EditSessions& sessions,
                   EditingHost& host);

    // The project document of the view (its change tracking and modified flag).
    void setDocument(CTamrinPrj* document) { document_ = document; }

    // language: 0 English, 1 French, 2 the project's. 1 when handled, 0 when refused or failed.
    int editSection(codenum code, RunMode runMode, int language);
    StoreError startSectionEdit(codenum code, RunMode runMode, bool french, bool projectTracksChanges,
                                int execFileCounter);
    // 1 to go on (code then names the filtered copy), 0 to stop.
    int spawnFilteredSection(codenum& code, bool french);

    // Commands on the list's current section.
    void onSectionEdit();
    void onSectionOpen(); // edit in the other language
    void onEditorFunction(RunMode mode);
    void onPrintSections();
    void onPrintCurrentSection();
    void onPrintCurrentSectionOptions();
    EditTarget currentTarget(bool multipleSelected) const;
    // Runs one of the commands above by its id; false for any other id.
    bool runCommand(int commandId);

    // Taking an edit back.
    // 0 when the report was applied, else the store's error.
    StoreError editTerminate(int code, codenum section, EditSession* session, std::uint32_t editorValues);
    StoreError writeBackSourceFile();
    void updateOpenSectionViews();

    int execFileCounter() const { return execFileCounter_; }
    // The sessions the operations register, by section.
    EditSessions& sessions() const { return sessions_; }
    // Cleared by the first print command after start-up (longer pause for the printer).
    static bool& firstPrint();

private:
    int rowIcon(codenum code) const;
    bool projectFrench(codenum code) const;
    int numberFormat() const;
    EditorKind settingsEditorKind() const;
    // Writes an outside document's section to a fresh file for its own application.
    StoreError exportForItsApplication(codenum code, std::string& dataPath);
    void printWith(codenum code, int toPage, RunMode mode);
    void refreshList();
    void reportWarning(const std::string& text) const;

    RixPIO& store_;
    SYSIO& settings_;
    ChkPoint& checkpoints_;
    PFileViewers& model_;
    EditSessions& sessions_;
    EditingHost& host_;
    CTamrinPrj* document_ = nullptr;
    int execFileCounter_ = 0;
};

} // namespace tamrin
