#pragma once
// The property sheets' messages as the main window answers them: +212 for
// the printable line length, +211 after a header refit, +210 with 0 to show
// the project windows again (names in captions and lists).
#include "shell/sheets/SheetMessages.h"

namespace tamrin {

class CMainFrame;

class FrameSheetMessages final : public SheetMessages {
public:
    explicit FrameSheetMessages(CMainFrame& frame) : frame_(frame) {}
    int lineLength(int slot) override;
    void headerLayoutChanged(int slot) override;
    void refreshProjectWindows() override;
    void closeHeaderWindow(int slot) override;

private:
    CMainFrame& frame_;
};

} // namespace tamrin
