#pragma once
// Where the main window's child windows go: a new one inside the frame's
// room, a cascade that keeps them large, and the Window menu's list of them.
#include <vector>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QRect;

namespace tamrin {

// The rectangle of the n-th of count cascaded windows in an area of size room.
QRect cascadedRect(const QRect& room, int n, int count);
// Gives a window the next cascade step, whole inside the area.
void placeInside(QMdiArea& area, QMdiSubWindow& window);
// Cascades the open windows, each large and whole inside the area.
void cascadeInside(QMdiArea& area);
// Ends menu with one numbered item per open window (the active one checked),
// in place of the items listed before.
void listOpenWindows(QMenu& menu, QMdiArea& area, std::vector<QAction*>& listed);

} // namespace tamrin
