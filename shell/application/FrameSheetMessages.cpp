/*
 * Passes the property sheets' requests on to the main window, mostly as user messages with the
 * slot as last argument, and otherwise by acting on its project windows directly. It holds only a
 * reference, so the frame must outlive it.
 */
#include "shell/application/FrameSheetMessages.h"

#include "shell/frame/CMainFrame.h"
#include "projectview/ui/CChildPFrm.h"
#include "projectview/ui/CTamrinPView.h"
#include "projectview/ui/HeaderWindowHost.h"
#include "shell/frame/ProjectChildWindow.h"

namespace tamrin {

int FrameSheetMessages::lineLength(int slot)
{
    return static_cast<int>(frame_.onUserMessage(CMainFrame::GetPrinterLineLength, 0, slot));
}

void FrameSheetMessages::headerLayoutChanged(int slot)
{
    frame_.onUserMessage(CMainFrame::HeaderLayoutChanged, 0, slot);
}

void FrameSheetMessages::refreshProjectWindows()
{
    frame_.onUserMessage(CMainFrame::ListFilterChanged, 0, 0);
    for (ProjectChildWindow* window : frame_.projectWindows())
        window->updateTitle();
    frame_.refreshTitle();
}

void FrameSheetMessages::closeHeaderWindow(int slot)
{
    ProjectChildWindow* window = frame_.findProjectWindow(slot);
    // A slot without a project window, or one whose header window is absent or closed, needs
    // nothing done.
    if (!window)
        return;
    HeaderWindowHost* host = window->frame().listView().headerWindowHost();
    if (host && host->isHeaderWindowOpen())
        host->closeHeaderWindow();
}

} // namespace tamrin
