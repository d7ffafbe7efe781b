#pragma once
// The editing surface: one row a record, the row's level shown as the indent
// of the section's format kind, bold and underline as character formats (so
// they move with their characters). Its document keeps the undo history.
// Input that would make a row longer than 160 characters, or that holds a
// character the section cannot store, is refused with a reason. A hard space
// is a no-break space with a faint mark on screen.
#include "editor/text/EditorRecord.h"

#include <QTextEdit>

#include <vector>

namespace tamrin {

class SectionTextEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit SectionTextEdit(QWidget* parent = nullptr);

    void setRecords(const std::vector<EditorRecord>& records, int formatKind);
    std::vector<EditorRecord> records() const;
    int formatKind() const { return formatKind_; }
    void setFrench(bool french) { french_ = french; }

    // Edits of the rows under the cursor or selection, each one undo step.
    void setLevel(int level);
    void toggleMark(Mark mark);
    void insertLine();
    void deleteLine();
    void joinLines();
    // From the cursor on (or back); selects the hit. false when none.
    bool findText(const QString& text, bool backward, bool matchCase);

    // Whether inserting text (lines split at '\n') in place of the selection
    // is allowed; emits refused with the reason when not.
    bool acceptInsert(const QString& text);
    bool acceptReplace(const QTextCursor& selection, const QString& text);
    // Paste and drop come here (public so that tests can paste without a clipboard).
    void insertFromMimeData(const QMimeData* source) override;

signals:
    void refused(const QString& reason);
    // setRecords gives the view a new document (and a new undo history).
    void documentReplaced();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Marks each hard space with a small grey dot: seen on screen, never
    // printed or saved (the printer draws the rows, not this view).
    void paintEvent(QPaintEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;

private:
    void applyLevel(QTextCursor& cursor, int level);
    QTextBlockFormat levelFormat(int level, QTextBlockFormat base = {}) const;
    qreal charWidth() const;

    int formatKind_ = 0;
    bool french_ = false;
    mutable qreal charWidth_ = 0;
};

// The level a row carries in its block format.
inline constexpr int kLevelProperty = 0x100100;

} // namespace tamrin
