/*
 * Draws the icon with vector strokes once for each of four sizes and puts the pixmaps into one
 * QIcon, so that each size has its own sharp drawing.
 */
#include "shell/frame/AppIcon.h"

#include <QPainter>
#include <QPixmap>

namespace tamrin {
namespace {

// A page with a folded corner and three lines of text: a specification section.
QPixmap drawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Coordinates are laid out on a grid of 32 units: at size 16 the scale is 0.5, so the page's
    // left edge at 6 falls on pixel 3.
    const qreal s = size / 32.0;
    QPolygonF page({QPointF(6 * s, 2 * s), QPointF(21 * s, 2 * s), QPointF(27 * s, 8 * s), QPointF(27 * s, 30 * s),
                    QPointF(6 * s, 30 * s)});
    p.setPen(QPen(QColor(0x6b, 0x5b, 0x3e), 1.5 * s));
    p.setBrush(QColor(0xf4, 0xf1, 0xe8));
    p.drawPolygon(page);
    p.drawLine(QPointF(21 * s, 2 * s), QPointF(21 * s, 8 * s));
    p.drawLine(QPointF(21 * s, 8 * s), QPointF(27 * s, 8 * s));
    p.setPen(QPen(QColor(0x2f, 0x55, 0x8c), 2 * s));
    for (int y : {13, 18, 23})
        p.drawLine(QPointF(10 * s, y * s), QPointF((y == 23 ? 18 : 23) * s, y * s));
    return pixmap;
}

} // namespace

QIcon appIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(drawIcon(size));
    return icon;
}

} // namespace tamrin
