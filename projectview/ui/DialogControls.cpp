/*
 * Creates the buttons of a dialog and registers each under its control id, so that dialogs can
 * reach them by number instead of holding a member for each. Check boxes and radio buttons both
 * pass through add(), which sets the object name and the map entry together. Qt parents own the
 * widgets; the map only points at them and must not be used after the dialog's widgets are gone.
 * The remaining functions supply the button row and two shared text lines.
 */
#include "projectview/ui/DialogControls.h"

#include "projectview/ui/DialogText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tamrin {

QDialogButtonBox* okCancelButtons(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(uiText("Cancel", "Annuler"));
    // Accept is virtual, so a dialog's own override runs when OK is pressed and can still refuse
    // to close.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// Gives null for an unknown id, where operator[] throws.
QAbstractButton* DialogControls::find(int id) const
{
    const auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

void DialogControls::add(int id, QAbstractButton* button)
{
    button->setObjectName(QString::number(id));
    // A second button with the same id replaces the first in the map, though the first stays in
    // the dialog; ids must be unique within a dialog.
    buttons_[id] = button;
}

QCheckBox* DialogControls::addCheck(QWidget* parent, QBoxLayout* layout, int id, const QString& text, bool on)
{
    auto* check = new QCheckBox(text, parent);
    // Set before the caller can connect to the box, so the initial state triggers no handler.
    check->setChecked(on);
    add(id, check);
    layout->addWidget(check);
    return check;
}

QButtonGroup* DialogControls::addRadios(QWidget* parent, QBoxLayout* layout, const QString& title,
                                        std::initializer_list<std::pair<int, QString>> buttons)
{
    auto* box = new QGroupBox(title, parent);
    auto* inner = new QVBoxLayout(box);
    // The group belongs to its box and makes only these buttons exclusive. None is checked yet, so
    // checkedId() is -1 until the caller picks a default.
    auto* group = new QButtonGroup(box);
    for (const auto& [id, text] : buttons) {
        auto* radio = new QRadioButton(text, box);
        add(id, radio);
        group->addButton(radio, id);
        inner->addWidget(radio);
    }
    layout->addWidget(box);
    return group;
}

QString projectLanguageLine(int language)
{
    // Only 1 reads as French; other values read as English.
    return uiText("Language: ", "Langue : ") +
           (language == 1 ? uiText("French", "français") : uiText("English", "anglais"));
}

QString privatePublicFilterLine(int filter)
{
    // 0 reads as both and 1 as private; other values, such as 2, read as public.
    return uiText("Filter to: ", "Filtrage : ") + (filter == 0   ? uiText("Both", "les deux")
                                                  : filter == 1 ? uiText("Private", "privé")
                                                                : uiText("Public", "public"));
}

} // namespace tamrin
