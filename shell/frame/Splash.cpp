/*
 * Builds the start-up window from dialog text 155 and holds the rules for its place and its
 * removal. The constructor fits the size to the labels, and centreOn relies on that size. The
 * expiry and event tests only answer yes or no; they neither measure time nor close the window.
 */
#include "shell/frame/Splash.h"

#include "shell/texts/LanguageTexts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tamrin {

Splash::Splash(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("splash155");
    const DialogText* text = dialogText(155);
    setWindowTitle(QString::fromUtf8(uiText(text->caption)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 30);
    bool first = true;
    for (const Bilingual& line : text->lines) {
        auto* label = new QLabel(QString::fromUtf8(uiText(line)));
        label->setAlignment(Qt::AlignCenter);
        // Only the first line is the heading: bold and twice the point size, so 9 becomes 18.
        if (first) {
            QFont f = label->font();
            f.setPointSize(f.pointSize() * 2);
            f.setBold(true);
            label->setFont(f);
            first = false;
        }
        layout->addWidget(label);
    }
    // The selector uses the object name set above, so the border and background go on the dialog
    // and not on its labels.
    setStyleSheet("QDialog#splash155 { background: #f4f1e8; border: 2px solid #6b5b3e; }");
    adjustSize();
}

void Splash::centreOn(const QRect& screen) { move(splashTopLeft(screen, size())); }

QPoint splashTopLeft(const QRect& screen, const QSize& size)
{
    // The screen's own corner is added so that a second monitor works: left 1920, width 1920 and a
    // 500-wide splash give 1920 + 710 = 2630.
    return {screen.left() + (screen.width() - size.width()) / 2, screen.top() + (screen.height() - size.height()) / 2};
}

bool splashExpired(qint64 elapsedMs) { return elapsedMs > Splash::kShowMs; }

bool eventRemovesSplash(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
        return true;
    default:
        return false;
    }
}

} // namespace tamrin
