#pragma once
// What handing a section to an editor asks of the windows around the project
// view: opening the index file as an editing session, the section filter,
// print, save-prompt and export dialogs, and ending a session through the
// main frame. The shell implements it; tests fake it.
#include "platform/StoreError.h"
#include "store/project/Codenum.h"

#include <optional>
#include <string>

namespace tamrin {

class EditSession;
struct EditRequest;

class EditingHost {
public:
    virtual ~EditingHost() = default;
    // Opens the index file as an editing session, which starts its editor
    // before this returns; null when no session could be made. A session of
    // one command (a print) ends by itself once its editor has reported.
    virtual EditSession* openEditSession(const std::string& indexPath) = 0;
    // Tells the main frame that the editor of code has closed (it closes the session).
    virtual void endEditSession(codenum code) = 0;
    // An external section is edited through the project it comes from.
    virtual void editExternalSection(codenum code) = 0;
    // The structured-section filter: 0 both, 1 private, 2 public; none on cancel.
    virtual std::optional<int> askSectionFilter(const std::string& caption, int preset) = 0;
    // The print dialog in its single-section form fills request; false on cancel.
    virtual bool askPrintOptions(codenum code, EditRequest& request) = 0;
    // The print dialog in its range form over a division, then the printing itself.
    virtual void printDivision(int slot, int division) = 0;
    // The save prompt for a written-back file: requires an existing folder and
    // confirms an overwrite; none on cancel.
    virtual std::optional<std::string> askWriteBackPath(const std::string& proposed) = 0;
    // The single-section export to path; 0 on success (the export shows its
    // own messages), anything else when cancelled or failed.
    virtual StoreError exportSection(codenum code, const std::string& path) = 0;
};

} // namespace tamrin
