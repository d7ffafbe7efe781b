#pragma once
// The project's header window as the section list drives it: while it is
// open it shows the current section, so a new current section reopens it.
#include "store/project/Codenum.h"

#include <QRect>

namespace tamrin {

class HeaderWindowHost {
public:
    virtual ~HeaderWindowHost() = default;
    virtual bool isHeaderWindowOpen() const = 0;
    // The header window frame's place in its parent.
    virtual QRect headerWindowRect() const = 0;
    // Asks the window to close; it stays open while it is editing.
    virtual void closeHeaderWindow() = 0;
    // Opens it for code; at place when that is valid.
    virtual void openHeaderWindow(codenum code, const QRect& place) = 0;
    // The section's header layout in status pane 1; rightClick for a right click.
    virtual void showHeaderLayoutStatus(codenum code, bool rightClick) = 0;
    // The open window's editing mode: 0 idle, 1 resizing, 2 changing.
    virtual int headerWindowMode() const { return 0; }
    // Change Header and Resize Header press the window's left and right buttons.
    virtual void pressHeaderButton(bool /*left*/) {}
};

} // namespace tamrin
