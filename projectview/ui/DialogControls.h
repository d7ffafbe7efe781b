#pragma once
// The buttons of a dialog by control id, each carrying its id as object name,
// and the lines the export and print dialogs share.
#include <QString>

#include <initializer_list>
#include <map>
#include <utility>

class QAbstractButton;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QDialog;
class QDialogButtonBox;
class QWidget;

namespace tamrin {

class DialogControls {
public:
    QAbstractButton* find(int id) const;
    QAbstractButton* operator[](int id) const { return buttons_.at(id); }
    QCheckBox* addCheck(QWidget* parent, QBoxLayout* layout, int id, const QString& text, bool on);
    // A titled box of radio buttons; its group answers the clicked button's control id.
    QButtonGroup* addRadios(QWidget* parent, QBoxLayout* layout, const QString& title,
                            std::initializer_list<std::pair<int, QString>> buttons);
    void add(int id, QAbstractButton* button);

private:
    std::map<int, QAbstractButton*> buttons_;
};

// OK and Cancel under a dialog, answering it; Cancel reads "Annuler" in the
// French interface even where Qt's own French texts are not installed.
QDialogButtonBox* okCancelButtons(QDialog* dialog);

// "Language: French" and "Filter to: Both" in the interface language.
QString projectLanguageLine(int language);
QString privatePublicFilterLine(int filter);

} // namespace tamrin
