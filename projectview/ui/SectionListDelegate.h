#pragma once
// Draws a section row's state image, indent, overlay and ghosting from the
// model's roles.
#include <QStyledItemDelegate>

namespace tamrin {

class SectionListDelegate : public QStyledItemDelegate {
public:
    // Pixels of one indent step of column 0.
    static constexpr int kIndentStep = 12;

    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace tamrin
