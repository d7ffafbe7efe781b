#pragma once
// The edit operations of one project window and the section list's way to
// them. It lives as a child of the project's window, so it goes with it, and
// after the window's list and document, which never reach it while going.
#include "projectview/editing/SectionEditOps.h"
#include "projectview/ui/SectionEditingBridge.h"

#include <QObject>

namespace tamrin {

class ProjectChildWindow;

class ProjectEditing : public QObject {
    Q_OBJECT
public:
    // Makes the operations for window and hands them to its section list.
    ProjectEditing(ProjectChildWindow& window, RixPIO& store, SYSIO& settings, ChkPoint& checkpoints,
                   EditSessions& sessions, EditingHost& host);

    SectionEditOps& operations() { return ops_; }
    // The operations of a project window, or null when it has none.
    static SectionEditOps* of(ProjectChildWindow* window);

private:
    SectionEditOps ops_;
    SectionEditingBridge bridge_;
};

} // namespace tamrin
