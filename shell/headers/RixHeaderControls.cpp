/*
 * Shows a read-only row ruler beside two buttons and passes their clicks on as signals. A press
 * changes nothing here: whoever receives the signal decides what it means and calls setState,
 * which stores the number and sets the captions. The ruler's text and its font are set separately,
 * and its width depends on the font alone.
 */
#include "shell/headers/RixHeaderControls.h"

#include "platform/CodePage1252Qt.h"
#include "platform/StringCatalog.h"
#include "projectview/headers/HeaderCellText.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tamrin {

RixHeaderControls::RixHeaderControls(QWidget* parent) : QWidget(parent)
{
    setObjectName("194");
    ruler_ = new QTextEdit(this);
    ruler_->setObjectName("1130");
    ruler_->setReadOnly(true);
    ruler_->setFrameStyle(QFrame::NoFrame);
    ruler_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ruler_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without a margin the first row starts at the very top of the ruler.
    ruler_->document()->setDocumentMargin(0);
    // Clicks pass through, so the user cannot select text in the ruler or put a caret there.
    ruler_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // As tall as the header beside it, however many rows that is.
    ruler_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    // palette() gives a copy to change, so it has to be set back. Base is the colour behind the
    // text.
    QPalette p = ruler_->palette();
    p.setColor(QPalette::Base, QColor(192, 192, 192));
    ruler_->setPalette(p);
    left_ = new QPushButton(this);
    left_->setObjectName("1132");
    right_ = new QPushButton(this);
    right_->setObjectName("1131");
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(left_);
    buttons->addWidget(right_);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ruler_);
    layout->addLayout(buttons);
    connect(left_, &QPushButton::clicked, this, &RixHeaderControls::leftPressed);
    connect(right_, &QPushButton::clicked, this, &RixHeaderControls::rightPressed);
    // The buttons have no captions until this call, which needs both of them to exist.
    setState(0);
}

void RixHeaderControls::setState(int state)
{
    state_ = state;
    // The language is read on each call, so a switch of language shows at the next state change.
    const bool french = interfaceLanguage() == French;
    // Every state other than 0 shows OK and Cancel; resizing and changing look alike here.
    if (state == 0) {
        left_->setText(french ? "Modifier" : "Change");
        right_->setText(french ? "Tailler" : "Resize");
    } else {
        left_->setText("OK");
        right_->setText(french ? "Annuler" : "Cancel");
    }
}

void RixHeaderControls::setLineRuler(int rows)
{
    // Replaces the whole ruler text, so the same call serves for more rows or fewer.
    ruler_->setPlainText(ansiToQString(lineRulerText(rows)));
}

void RixHeaderControls::setRulerFont(const QFont& font)
{
    // The ruler is drawn in the cell font: one character wide, one line a row.
    ruler_->setFont(font);
    // One 'M' plus 4 pixels: a character 8 pixels wide gives a ruler of 12. The width is fixed, so
    // a new font must come through here.
    ruler_->setFixedWidth(QFontMetrics(font).horizontalAdvance('M') + 4);
}

} // namespace tamrin
