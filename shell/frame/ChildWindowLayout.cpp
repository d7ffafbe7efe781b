/*
 * Computes staggered rectangles for the child windows of an MDI area and keeps the tail of a menu
 * listing them. Placing one window and cascading them all both go through cascadedRect, with the
 * viewport as the room. The menu items are rebuilt on each call, so the caller must hand back the
 * same vector each time.
 */
#include "shell/frame/ChildWindowLayout.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <algorithm>

namespace tamrin {

namespace {
constexpr int kStep = 28;
} // namespace

QRect cascadedRect(const QRect& room, int n, int count)
{
    // Every window keeps at least three quarters of the room; the steps wrap
    // round before a window would reach past the room's edge.
    const int steps = std::max(1, std::min(count, 1 + std::min(room.width(), room.height()) / 4 / kStep));
    // At least one step is kept, so a count of 0 cannot make this a division by zero.
    const int k = n % steps;
    // All steps share one size, so the last one ends exactly at the room's edge: a room of 1000 by
    // 700 with count 4 gives 916 by 616, and step 3 starts at 84, 84. There n = 5 wraps to step 1,
    // at 28, 28.
    const QSize size(room.width() - (steps - 1) * kStep, room.height() - (steps - 1) * kStep);
    return QRect(room.topLeft() + QPoint(k * kStep, k * kStep), size);
}

void placeInside(QMdiArea& area, QMdiSubWindow& window)
{
    int others = 0;
    for (QMdiSubWindow* w : area.subWindowList())
        if (w != &window && w->isVisible() && !w->isMinimized())
            ++others;
    const QRect room(QPoint(0, 0), area.viewport()->size());
    // A count of at least 4 gives the first four windows the same size, instead of a first one
    // that fills the room.
    const QRect r = cascadedRect(room, others, std::max(4, others + 1));
    window.setGeometry(r);
}

void cascadeInside(QMdiArea& area)
{
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* w : area.subWindowList(QMdiArea::CreationOrder))
        if (w->isVisible()) {
            // A minimized window still counts as visible; it must be restored before it gets its
            // rectangle.
            w->showNormal();
            shown.push_back(w);
        }
    const QRect room(QPoint(0, 0), area.viewport()->size());
    for (int i = 0; i < shown.size(); ++i) {
        shown[i]->setGeometry(cascadedRect(room, i, static_cast<int>(shown.size())));
        // Raised in creation order, each window covers the one before and leaves its title bar
        // showing.
        shown[i]->raise();
    }
    if (!shown.isEmpty())
        area.setActiveSubWindow(shown.back());
}

void listOpenWindows(QMenu& menu, QMdiArea& area, std::vector<QAction*>& listed)
{
    for (QAction* a : listed) {
        menu.removeAction(a);
        // Deleted from the event loop, so an item whose own signal is still running stays valid
        // until it returns.
        a->deleteLater();
    }
    listed.clear();
    const QList<QMdiSubWindow*> windows = area.subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    listed.push_back(menu.addSeparator());
    int n = 0;
    for (QMdiSubWindow* w : windows) {
        ++n;
        // Only the first nine get a mnemonic digit; an ampersand in a title stays as typed.
        QString title = w->windowTitle();
        title.replace('&', "&&");
        // The title goes in last, so a "%1" within it is not taken for a placeholder. A second
        // window "A&B" reads "&2 A&&B".
        QAction* a = menu.addAction(n <= 9 ? QString("&%1 %2").arg(n).arg(title) : title);
        a->setObjectName(QString("openWindow%1").arg(n));
        a->setCheckable(true);
        a->setChecked(w == area.activeSubWindow());
        QObject::connect(a, &QAction::triggered, &area, [&area, w] {
            // The window may have closed since the list was built; the pointer is only compared
            // until it is found among the open ones.
            if (area.subWindowList().contains(w)) {
                if (w->isMinimized())
                    w->showNormal();
                area.setActiveSubWindow(w);
            }
        });
        listed.push_back(a);
    }
}

} // namespace tamrin
