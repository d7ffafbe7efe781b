/*
 * Asks which titles to capitalise through three radio buttons whose group ids are the choices
 * themselves. askTitleChoice runs the dialog and hands the choice out only after OK.
 */
#include "projectview/ui/Titles2UppercaseDialog.h"

#include "projectview/ui/DialogControls.h"
#include "projectview/ui/DialogText.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tamrin {

Titles2UppercaseDialog::Titles2UppercaseDialog(int choice, QWidget* parent) : QDialog(parent)
{
    setObjectName("274");
    setWindowTitle(uiText("Uppercase Titles", "Titres en majuscules"));
    auto* layout = new QVBoxLayout(this);
    group_ = new QButtonGroup(this);
    const char* texts[3][2] = {{"&Both titles", "Les &deux titres"},
                               {"The &header's title", "Le titre de l'&en-tête"},
                               {"The &title lines of the text", "Les lignes de &titre du texte"}};
    for (int k = 0; k < 3; ++k) {
        auto* b = new QRadioButton(uiText(texts[k][0], texts[k][1]));
        b->setObjectName(QString::number(1201 + k));
        // The id is the index into texts, so the order of that table fixes what each choice means;
        // k = 2 is button 1203.
        group_->addButton(b, k);
        layout->addWidget(b);
        b->setChecked(k == choice);
    }
    auto* buttons = okCancelButtons(this);
    layout->addWidget(buttons);
}

// checkedId() is -1 when no button is checked, which max turns into 0.
int Titles2UppercaseDialog::choice() const { return std::max(0, group_->checkedId()); }

bool askTitleChoice(QWidget* parent, int& choice)
{
    // The dialog starts at 0 whatever the caller's variable holds, and a cancel leaves that
    // variable untouched.
    Titles2UppercaseDialog dialog(0, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = dialog.choice();
    return true;
}

} // namespace tamrin
