/*
 * Turns the model's roles into Qt's standard item drawing. The base class's paint calls
 * initStyleOption itself, so the colour and image set there meet the indent that paint has already
 * put into the rectangle.
 */
#include "projectview/ui/SectionListDelegate.h"

#include "projectview/list/PFileViewers.h"
#include "projectview/ui/SectionImages.h"

#include <QPainter>

namespace tamrin {

void SectionListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Only the text colour changes; the row stays enabled and can still be selected.
    if (index.data(PFileViewers::GhostedRole).toBool())
        option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Disabled, QPalette::Text));
    if (index.column() != 0)
        return;
    // The base class sets this feature only when the model supplies a decoration, and without it
    // the style draws no icon.
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->icon = SectionImages::icon(index.data(PFileViewers::IconRole).toInt());
    option->decorationSize = QSize(16, 16);
    option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
}

void SectionListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem shifted = option;
    // Only the left edge moves: an indent of 2 starts the cell 24 pixels further right.
    if (index.column() == 0)
        shifted.rect.adjust(index.data(PFileViewers::IndentRole).toInt() * kIndentStep, 0, 0, 0);
    QStyledItemDelegate::paint(painter, shifted, index);
    // Drawn after the base class so that the dot lies on top of the image.
    if (index.column() == 0 && index.data(PFileViewers::OverlayRole).toBool())
        SectionImages::icon(SectionImages::kOverlay).paint(painter, QRect(shifted.rect.left() + 3, shifted.rect.top() + 1, 16, 16));
}

} // namespace tamrin
