/*
 * Answers the main frame's questions by looking sessions up in the shared registry and acting
 * through the sessions object, a project's view or the store. Documents cross this interface as
 * untyped pointers that are really registry sessions: the lookup by first code hands one out and
 * the end of an edit takes it back. Operations given a slot ask the view lookup first, and a null
 * view means the project has no window.
 */
#include "shell/bridge/EditorSessionReports.h"

#include "projectview/editing/EditSession.h"
#include "projectview/editing/SectionEditOps.h"
#include "shell/bridge/EditingSessions.h"
#include "shell/bridge/EditorLibrary.h"
#include "store/project/EditRequest.h"
#include "store/project/RixPIO.h"

namespace tamrin {

// The views function must be callable, since the methods call it without a test; it may return
// null.
EditorSessionReports::EditorSessionReports(RixPIO& store, EditSessions& registry, EditingSessions& sessions,
                                           ViewOfSlot views)
    : store_(store), registry_(registry), sessions_(sessions), views_(std::move(views))
{
}

int EditorSessionReports::editTerminate(int slot, int endCode, codenum code, void* document, std::uint32_t values)
{
    // Valid only for a pointer to an EditSession, such as documentByFirstCodenum gives, or for
    // null.
    auto* session = static_cast<EditSession*>(document);
    if (SectionEditOps* view = views_(slot))
        return view->editTerminate(endCode, code, session, values);
    // The qualification is needed: the member of the same name hides the free function.
    return tamrin::applyEditTerminate(store_, registry_, endCode, code, session, values);
}

int EditorSessionReports::applyEditTerminate(int endCode, codenum code)
{
    return tamrin::applyEditTerminate(store_, registry_, endCode, code, nullptr, 0);
}

int EditorSessionReports::writeBackSourceFile(int slot, codenum)
{
    SectionEditOps* view = views_(slot);
    return view ? int{view->writeBackSourceFile()} : 0;
}

bool EditorSessionReports::closeEditingDocument(codenum code)
{
    // Looks under any code of the session, so an older code still finds it. The test is what lets
    // the frame learn that there was nothing to close.
    if (!registry_.findByAnyCode(code))
        return false;
    sessions_.close(code);
    return true;
}

void EditorSessionReports::forgetEditor(codenum code) { registry_.forget(code); }

// Removes the view and leaves the session registered; forgetEditor is the call that drops it from
// the registry.
void EditorSessionReports::destroyEditorView(codenum code)
{
    if (EditSession* session = registry_.findByAnyCode(code))
        sessions_.destroyView(*session);
}

// The slot must match as well as the first code, so a session of another project is passed over.
// hasView may be false: a session can be registered without a view.
std::optional<EditDocumentRef> EditorSessionReports::documentByFirstCodenum(int slot, codenum code)
{
    // Before its first save-and-continue a session has no first code: the
    // editor's code is then the section's own and needs no mapping.
    for (EditSession* session : registry_.all())
        if (!isNoSection(session->firstCodenum) && session->firstCodenum == code &&
            codeSlot(session->latestCodenum) == slot)
            return EditDocumentRef{session, session->latestCodenum, sessions_.viewOf(*session) != nullptr};
    return std::nullopt;
}

std::optional<std::vector<codenum>> EditorSessionReports::printSeries(codenum code)
{
    // The session keeps its own copy of the request once the editor has it.
    const EditRequest* request = nullptr;
    if (EditSession* session = registry_.findByAnyCode(code))
        if (CTamrinView* view = sessions_.viewOf(*session))
            request = view->editRequest.get();
    // Asked of the store only when no view holds a request, and only for a valid code.
    if (!request && store_.isValidCode(code))
        request = store_.editRequest(code);
    if (!request)
        return std::nullopt;
    // A copy, so the caller's list outlives the request. A request without a series gives an empty
    // list, which differs from the nullopt given for no request.
    return std::vector<codenum>(request->seriesCodes.begin(), request->seriesCodes.end());
}

void EditorSessionReports::editorClosed() { EditorLibrary::instance().setClosed(); }

void EditorSessionReports::updateOpenSectionViews(int slot)
{
    if (SectionEditOps* view = views_(slot))
        view->updateOpenSectionViews();
}

} // namespace tamrin
