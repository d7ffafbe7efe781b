#pragma once
// The splash window shown while the program starts: centred on the screen,
// gone after 2500 ms of idle time or at the first key or mouse press (which
// still reaches its window); none when the program opens a file at start.
#include <QDialog>
#include <QEvent>
#include <QRect>

namespace tamrin {

class Splash : public QDialog {
    Q_OBJECT
public:
    static constexpr qint64 kShowMs = 2500;
    explicit Splash(QWidget* parent = nullptr);
    void centreOn(const QRect& screen);
};

// Integer halves of the free room on each side; the size stays.
QPoint splashTopLeft(const QRect& screen, const QSize& size);
// Idle time removes the splash only once more than 2500 ms have passed.
bool splashExpired(qint64 elapsedMs);
// A key or mouse-button press removes it.
bool eventRemovesSplash(QEvent::Type type);

} // namespace tamrin
