/*
 * Shows one header cell as a text box whose text is taken from the shared layout model and whose
 * colours follow the editing mode. refreshCell writes the model's text into the box, setBackground
 * picks the base colour from the overflow flags, and setEditMode combines both with the mode's own
 * colours and input rules. Typed text stays in the box until the owner reads it with getCellText,
 * and the next refresh overwrites it.
 */
#include "shell/headers/RixHeaderItem.h"

#include "platform/CodePage1252Qt.h"
#include "projectview/headers/HeaderCellText.h"
#include "projectview/headers/HeaderLayoutModel.h"

namespace tamrin {

namespace {
const QColor kIdleText(52, 52, 52);
const QColor kOverflow(255, 192, 192);
const QColor kPlain(224, 224, 192);
const QColor kResizing(192, 224, 224);
const QColor kTyping(192, 224, 192);
} // namespace

RixHeaderItem::RixHeaderItem(HeaderLayoutModel& model, int item, QWidget* parent)
    : QTextEdit(parent), model_(model), item_(item)
{
    setObjectName(QString("item%1").arg(item));
    setReadOnly(true);
    setFrameStyle(QFrame::NoFrame);
    setLineWrapMode(QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(0);
    setAcceptRichText(false);
    setTextColor(kIdleText);
    setBackground();
}

void RixHeaderItem::refreshCell(bool hideRuler)
{
    const HdrLayout& layout = model_.edited();
    const HdrLayoutItem& cell = layout.item(item_);
    // The ruler takes a line of its own in the box, so it is left out while typing; otherwise
    // getCellText would return it as part of the text.
    const bool ruler = !hideRuler && HeaderLayoutModel::showsRuler(model_.layoutType(), item_);
    const std::string shown =
        cellWindowText(model_.cellText(item_), layout.itemHeight(item_), layout.itemWidth(item_), cell.justification, ruler);
    setPlainText(ansiToQString(shown));
    document()->setModified(false);
}

void RixHeaderItem::setBackground()
{
    const bool overflow = model_.widthOverflow(item_) || model_.heightOverflow(item_);
    QPalette p = palette();
    p.setColor(QPalette::Base, overflow ? kOverflow : kPlain);
    setPalette(p);
}

void RixHeaderItem::setEditMode(int mode)
{
    const bool typing = mode == HeaderLayoutModel::Changing && HeaderLayoutModel::editableInChange(item_);
    QPalette p = palette();
    p.setColor(QPalette::Text, mode == HeaderLayoutModel::Idle ? kIdleText : Qt::black);
    setPalette(p);
    // The overflow or plain colour goes in first and the mode colours then replace it, so a
    // resizing or typing cell does not show overflow, while a locked cell in change mode still
    // does.
    setBackground();
    if (mode == HeaderLayoutModel::Resizing) {
        p = palette();
        p.setColor(QPalette::Base, kResizing);
        setPalette(p);
    } else if (typing) {
        p = palette();
        p.setColor(QPalette::Base, kTyping);
        setPalette(p);
    }
    setReadOnly(!typing);
    // Only a cell being typed into takes the mouse; elsewhere the window's bars do.
    setAttribute(Qt::WA_TransparentForMouseEvents, !typing);
    setFocusPolicy(typing ? Qt::StrongFocus : Qt::NoFocus);
    refreshCell(typing);
    mode_ = mode;
}

QString RixHeaderItem::getCellText() const
{
    QString text = toPlainText();
    // A text of "AB\n\n" comes back as "AB"; breaks between lines are kept.
    while (text.endsWith('\n'))
        text.chop(1);
    return text;
}

} // namespace tamrin
