#pragma once
// The session's frame: never shown (the editor has its own window), it keeps
// the rectangle that the editor program's window is given and passes moves
// and size changes on to the editor.
#include <QObject>
#include <QRect>

#include <string_view>

namespace tamrin {

class CTamrinView;

class CChildFrame : public QObject {
    Q_OBJECT
public:
    explicit CChildFrame(QObject* parent = nullptr) : QObject(parent) {}

    // Where the frame's window would be, in screen co-ordinates.
    void setWindowRect(const QRect& rect) { window_ = rect; }
    // With a view: tells its editor the position; without: remembers it.
    void recordPosition(CTamrinView* view);
    void onMove(CTamrinView* activeView);
    // state: "MAX", "MIN" or "NORM".
    void onSize(CTamrinView* activeView, int cx, int cy, std::string_view state);

    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

private:
    QRect window_;
};

} // namespace tamrin
