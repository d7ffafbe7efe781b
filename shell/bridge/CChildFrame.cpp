/*
 * Moves and size changes go one of two ways: with a view they are passed to its editor and the
 * stored rectangle is untouched; without one they are stored, and right and bottom are worked out
 * again from the position and size.
 */
#include "shell/bridge/CChildFrame.h"

#include "shell/bridge/CTamrinView.h"

namespace tamrin {

void CChildFrame::recordPosition(CTamrinView* view)
{
    const int x = window_.left();
    const int y = window_.top() + 1;
    if (view) {
        view->pokeMove(x, y);
        return;
    }
    left = x;
    top = y;
    right = left + width;
    bottom = top + height;
}

void CChildFrame::onMove(CTamrinView* activeView) { recordPosition(activeView); }

void CChildFrame::onSize(CTamrinView* activeView, int cx, int cy, std::string_view state)
{
    // Two are taken off each way before the size is passed on or kept: 640 by 480 becomes 638 by
    // 478.
    cx -= 2;
    cy -= 2;
    if (activeView) {
        activeView->pokeResize(cx, cy, state);
        return;
    }
    width = cx;
    height = cy;
    right = left + width;
    bottom = top + height;
}

} // namespace tamrin
