#pragma once
// The title dialog (template 274): which titles to turn into capitals, the
// header's, the text's title lines, or both. Buttons 1201-1203 carry their
// ids as object names.
#include <QDialog>

class QButtonGroup;

namespace tamrin {

class Titles2UppercaseDialog : public QDialog {
    Q_OBJECT
public:
    // choice 0 both, 1 the header's title, 2 the title lines; another checks none.
    explicit Titles2UppercaseDialog(int choice, QWidget* parent = nullptr);
    // The checked button's choice, 0 when none is.
    int choice() const;

private:
    QButtonGroup* group_;
};

// Runs the dialog; false when cancelled, else the choice.
bool askTitleChoice(QWidget* parent, int& choice);

} // namespace tamrin
