#pragma once
// The message window: one child window of the main frame holding a
// read-only rich text log ("Courier New" 11 pt) that the program appends to
// with simple formatting. At most one is open; closing it drops its text,
// and the next append opens a fresh one. Texts come in as ANSI bytes.
#include <QMdiSubWindow>
#include <QPointer>

#include <string>

class QMdiArea;
class QTextEdit;

namespace tamrin {

// The child frame of the log; it takes its size from the log each time it is activated.
class RixMDIFrameMsgs : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit RixMDIFrameMsgs(QWidget* parent = nullptr);
    QTextEdit& richEdit() const { return *edit_; }
    // Width: the log's client width plus 45 pixels; height 412; same top-left.
    void activateFrame();
    // Closed by the user: gone for the log even before Qt deletes it.
    bool closed() const { return closed_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QTextEdit* edit_;
    bool closed_ = false;
};

class MessageWindow {
public:
    explicit MessageWindow(QMdiArea& area) : area_(area) {}

    bool openMessageWindow();
    bool isOpen() const { return live() != nullptr; }
    void activateMessageWindow();
    void repaintMessageWindow();
    bool messageAlignCenter();
    bool messageAlignLeft();
    bool messageBold();
    // Keeps the face, makes the following text 10 points; the argument is not used.
    bool messageFontSize10(int unused = 10);
    void messageCaretToEnd();
    void appendMessageNewLine();
    void appendMessageText(const std::string& text);
    int messageLineCount() const;
    // One trace line at the end of the log in 10 points (the frame's editor traces).
    void appendTraceLine(const std::string& line);

    RixMDIFrameMsgs* frame() const { return live(); }
    QTextEdit* messageEdit() const;

private:
    RixMDIFrameMsgs* live() const { return frame_ && !frame_->closed() ? frame_.data() : nullptr; }

    QMdiArea& area_;
    QPointer<RixMDIFrameMsgs> frame_;
};

} // namespace tamrin
