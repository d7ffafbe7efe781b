/*
 * Turns what an editor reports into changes of the project and its sessions. A report is first
 * matched to its session to find the section's newest code; saves and discards then go through one
 * helper, which prefers the project's view and falls back to the store. Closing a session goes to
 * the sessions object, which is set after construction and may be absent.
 */
#include "shell/bridge/EditorReportRouter.h"

#include "projectview/editing/EditSession.h"
#include "projectview/editing/SectionEditOps.h"
#include "shell/bridge/EditingSessions.h"
#include "shell/bridge/EditorLibrary.h"
#include "store/project/RixPIO.h"

namespace tamrin {

EditorReportRouter::EditorReportRouter(RixPIO& store, EditSessions& registry, ViewOfSlot views)
    : store_(store), registry_(registry), views_(std::move(views))
{
}

void EditorReportRouter::editorClosed(codenum code)
{
    EditorLibrary::instance().setClosed();
    if (sessions_)
        sessions_->close(code);
}

StoreError EditorReportRouter::terminate(int code, codenum section, EditSession* session, std::uint32_t values)
{
    // The slot is taken from the section's code. Both the lookup and its answer may be empty, and
    // either way the edit is applied straight to the store.
    if (SectionEditOps* view = views_ ? views_(codeSlot(section)) : nullptr)
        return view->editTerminate(code, section, session, values);
    return applyEditTerminate(store_, registry_, code, section, session, values);
}

StoreError EditorReportRouter::editorAdvise(codenum code, AdviseCode advise, std::uint32_t editorValues, bool)
{
    // The editor names the code it was given; saves since moved the section on.
    EditSession* session = registry_.findByEditorCode(code);
    // For example, an editor opened with code A that has saved once still reports A while the
    // session's latest code is B; B is the one to end or count. Without a session the reported
    // code is used as it is.
    const codenum section = session ? session->latestCodenum : code;
    switch (advise) {
    case AdviseCode::SaveAndContinue:
    case AdviseCode::SaveAndClose:
    case AdviseCode::DiscardAndClose:
        return terminate(static_cast<int>(advise), section, session, editorValues);
    case AdviseCode::SendBackPrintedPageCount:
        if (store_.isValidCode(section)) {
            const int pages = unpackEditorValues(editorValues).pageCount;
            // The count is clamped before the cast, which would otherwise wrap a number too large
            // for one byte.
            store_.setPageCount(section, static_cast<std::uint8_t>(clampPageCount(pages)));
        }
        break;
    default:
        break;
    }
    return err::Ok;
}

void EditorReportRouter::forgetSession(codenum code) { registry_.forget(code); }

void EditorReportRouter::sessionEnded(int code, codenum latest)
{
    if (!store_.isValidCode(latest))
        return;
    (void)terminate(code, latest, nullptr, 0); // a failure is told where it happens
    // Runs even when the terminate failed, but not for an invalid code, which returned above.
    if (after_)
        after_(codeSlot(latest));
}

} // namespace tamrin
