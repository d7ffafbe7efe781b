/*
 * Connects a project window's section list to its edit operations, and finds those operations
 * again through the window's child objects.
 */
#include "shell/frame/ProjectEditing.h"

#include "projectview/ui/CChildPFrm.h"
#include "projectview/ui/CTamrinPView.h"
#include "shell/frame/ProjectChildWindow.h"

namespace tamrin {

ProjectEditing::ProjectEditing(ProjectChildWindow& window, RixPIO& store, SYSIO& settings, ChkPoint& checkpoints,
                               EditSessions& sessions, EditingHost& host)
    : QObject(&window), ops_(store, settings, checkpoints, window.frame().listModel(), sessions, host), bridge_(ops_, host)
{
    ops_.setDocument(&window.document());
    window.frame().listView().setSectionEditing(&bridge_);
}

SectionEditOps* ProjectEditing::of(ProjectChildWindow* window)
{
    // An empty name matches a child of any name. The lookup depends on the window being the direct
    // parent, as the constructor sets it.
    auto* editing = window ? window->findChild<ProjectEditing*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return editing ? &editing->ops_ : nullptr;
}

} // namespace tamrin
