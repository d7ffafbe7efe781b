#pragma once
// One cell of the section-header window: a header item's text in the cell
// font, with its width ruler, its overflow colour and the editing mode's
// colours; only P, Dt and P2 take typing, and only while a change is open.
#include <QTextEdit>

namespace tamrin {

class HeaderLayoutModel;

class RixHeaderItem : public QTextEdit {
    Q_OBJECT
public:
    RixHeaderItem(HeaderLayoutModel& model, int item, QWidget* parent = nullptr);

    int item() const { return item_; }
    // Writes the model's text of the cell again (without the ruler when asked).
    void refreshCell(bool hideRuler = false);
    // Colours and read-only state for a mode (0 idle, 1 resize, 2 change).
    void setEditMode(int mode);
    void setBackground();
    // What the cell holds now: its lines joined, trailing line breaks dropped.
    QString getCellText() const;

private:
    HeaderLayoutModel& model_;
    int item_;
    int mode_ = 0;
};

} // namespace tamrin
