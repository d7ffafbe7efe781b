#pragma once
// A project window's header window as its section list drives it: opens,
// closes and places it, presses its buttons for the project view's header
// commands and shows the current section's layout in the status bar.
#include "projectview/ui/HeaderWindowHost.h"

#include <QPointer>

#include <functional>
#include <string>

class QMdiSubWindow;

namespace tamrin {

class CChildHeaderFrm;
class CChildPFrm;
class RixPIO;
class StatusPanes;
class SYSIO;

class HeaderWindowLink final : public HeaderWindowHost {
public:
    // projectWindow: the project's child window (its MDI area takes the header
    // window); title gives the project's name when a window opens.
    HeaderWindowLink(QMdiSubWindow& projectWindow, CChildPFrm& frame, RixPIO& store, SYSIO& settings,
                     std::function<std::string()> title);
    ~HeaderWindowLink() override;

    void setStatusPanes(StatusPanes* panes) { panes_ = panes; }
    CChildHeaderFrm* window() const;
    // The project's layout changed elsewhere (the main frame's message 211).
    void onHeaderLayoutChanged();

    bool isHeaderWindowOpen() const override;
    QRect headerWindowRect() const override;
    void closeHeaderWindow() override;
    void openHeaderWindow(codenum code, const QRect& place) override;
    void showHeaderLayoutStatus(codenum code, bool rightClick) override;
    int headerWindowMode() const override;
    void pressHeaderButton(bool left) override;

private:
    QMdiSubWindow& projectWindow_;
    CChildPFrm& frame_;
    RixPIO& store_;
    SYSIO& settings_;
    std::function<std::string()> title_;
    StatusPanes* panes_ = nullptr;
    QPointer<CChildHeaderFrm> window_;
};

} // namespace tamrin
