#pragma once
// Where the editors' reports go: the main frame hands each one here. A close
// ends the session (and marks the library to be freed before its next open),
// a save or discard goes to the project view of the section's project (or
// straight to the store when the project has none), a session's end is taken
// back as a save-and-close or a discard, and a printed-page count is stored.
#include "shell/bridge/EditorBridgeLinks.h"

#include <functional>

namespace tamrin {

class EditSession;
class EditSessions;
class EditingSessions;
class RixPIO;
class SectionEditOps;

class EditorReportRouter : public MainFrameLink {
public:
    // The edit operations of the project view showing slot, or null.
    using ViewOfSlot = std::function<SectionEditOps*(int slot)>;
    // Called after a session's end was taken back (the one-file project writes back).
    using AfterSessionEnd = std::function<void(int slot)>;

    EditorReportRouter(RixPIO& store, EditSessions& registry, ViewOfSlot views);
    void setSessions(EditingSessions* sessions) { sessions_ = sessions; }
    void setAfterSessionEnd(AfterSessionEnd after) { after_ = std::move(after); }

    void editorClosed(codenum code) override;
    StoreError editorAdvise(codenum code, AdviseCode advise, std::uint32_t editorValues, bool posted) override;
    void forgetSession(codenum code) override;
    void sessionEnded(int code, codenum latest) override;

private:
    StoreError terminate(int code, codenum section, EditSession* session, std::uint32_t values);

    RixPIO& store_;
    EditSessions& registry_;
    ViewOfSlot views_;
    EditingSessions* sessions_ = nullptr;
    AfterSessionEnd after_;
};

} // namespace tamrin
