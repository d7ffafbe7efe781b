#pragma once
// The buttons and the line ruler beside the header cells: Change / OK on the
// left button, Resize / Cancel on the right, and the rows of the header.
#include <QWidget>

class QPushButton;
class QTextEdit;

namespace tamrin {

class RixHeaderControls : public QWidget {
    Q_OBJECT
public:
    explicit RixHeaderControls(QWidget* parent = nullptr);

    QPushButton& leftButton() const { return *left_; }
    QPushButton& rightButton() const { return *right_; }
    QTextEdit& lineRuler() const { return *ruler_; }
    // 0 idle, 1 resizing, 2 changing: the captions follow.
    void setState(int state);
    int state() const { return state_; }
    void setLineRuler(int rows);
    void setRulerFont(const QFont& font);

signals:
    void leftPressed();
    void rightPressed();

private:
    QPushButton* left_;
    QPushButton* right_;
    QTextEdit* ruler_;
    int state_ = 0;
};

} // namespace tamrin
