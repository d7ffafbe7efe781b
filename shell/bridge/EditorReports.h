#pragma once
// What the main frame asks of the editing sessions when the editor reports
// back (window messages +200 to +203 and +209). The editor bridge implements
// it; until it is installed, NoEditorReports answers that no session exists.
#include "store/project/Codenum.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tamrin {

// An open editing document of a section, as the frame needs to know it.
struct EditDocumentRef {
    void* document = nullptr;
    codenum latestCodenum = kNoSection; // the section's newest version
    bool hasView = false;
};

class EditorReports {
public:
    virtual ~EditorReports() = default;
    // Hands an editor's end of edit to the project's section list (its
    // editTerminate); values carry value | count << 16 | extra << 24.
    virtual int editTerminate(int slot, int endCode, codenum code, void* document, std::uint32_t values) = 0;
    // The same for a project without a window.
    virtual int applyEditTerminate(int endCode, codenum code) = 0;
    // The temporary one-file project writes its section back to its file.
    virtual int writeBackSourceFile(int slot, codenum code) = 0;
    // Closes the open editing document of a section; false when none.
    virtual bool closeEditingDocument(codenum code) = 0;
    virtual void forgetEditor(codenum code) = 0;
    virtual void destroyEditorView(codenum code) = 0;
    // The document whose first reported code is code (after a save and continue).
    virtual std::optional<EditDocumentRef> documentByFirstCodenum(int slot, codenum code) = 0;
    // The first section of a print batch with an open editing document.
    virtual std::optional<EditDocumentRef> printBatchDocument(int slot) = 0;
    virtual void releaseNextSeriesDocument(void* document) = 0;
    // The print series of the section's edit request; none without a request.
    virtual std::optional<std::vector<codenum>> printSeries(codenum code) = 0;
    // The editor library has closed (its loader may free a previous copy).
    virtual void editorClosed() = 0;
    // The main window moved: the open editors' windows of a project follow it.
    virtual void updateOpenSectionViews(int slot) = 0;
};

class NoEditorReports final : public EditorReports {
public:
    int editTerminate(int, int, codenum, void*, std::uint32_t) override { return 0; }
    int applyEditTerminate(int, codenum) override { return 0; }
    int writeBackSourceFile(int, codenum) override { return 0; }
    bool closeEditingDocument(codenum) override { return false; }
    void forgetEditor(codenum) override {}
    void destroyEditorView(codenum) override {}
    std::optional<EditDocumentRef> documentByFirstCodenum(int, codenum) override { return std::nullopt; }
    std::optional<EditDocumentRef> printBatchDocument(int) override { return std::nullopt; }
    void releaseNextSeriesDocument(void*) override {}
    std::optional<std::vector<codenum>> printSeries(codenum) override { return std::nullopt; }
    void editorClosed() override {}
    void updateOpenSectionViews(int) override {}
};

} // namespace tamrin
