#pragma once
// The main frame's questions about editing sessions, answered from the
// program's sessions: the registry the project views share, the sessions
// with their documents and views, and the edit operations of each project
// window (through a lookup by slot; a project without a window has none and
// its edits go straight to the store).
#include "shell/bridge/EditorReports.h"

#include <functional>

namespace tamrin {

class EditSessions;
class EditingSessions;
class RixPIO;
class SectionEditOps;

class EditorSessionReports final : public EditorReports {
public:
    using ViewOfSlot = std::function<SectionEditOps*(int slot)>;

    EditorSessionReports(RixPIO& store, EditSessions& registry, EditingSessions& sessions, ViewOfSlot views);

    int editTerminate(int slot, int endCode, codenum code, void* document, std::uint32_t values) override;
    int applyEditTerminate(int endCode, codenum code) override;
    int writeBackSourceFile(int slot, codenum code) override;
    bool closeEditingDocument(codenum code) override;
    void forgetEditor(codenum code) override;
    void destroyEditorView(codenum code) override;
    std::optional<EditDocumentRef> documentByFirstCodenum(int slot, codenum code) override;
    // Print batches belong to the print dialog's series, which keeps none
    // here: the frame then takes a print report as the end of its section.
    std::optional<EditDocumentRef> printBatchDocument(int) override { return std::nullopt; }
    void releaseNextSeriesDocument(void*) override {}
    std::optional<std::vector<codenum>> printSeries(codenum code) override;
    void editorClosed() override;
    void updateOpenSectionViews(int slot) override;

private:
    RixPIO& store_;
    EditSessions& registry_;
    EditingSessions& sessions_;
    ViewOfSlot views_;
};

} // namespace tamrin
