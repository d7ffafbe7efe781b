#pragma once
// Building blocks of the section-entry dialogs: controls named by their ids,
// radio groups, and reading or enabling a control by its id.
#include "projectview/adding/SectionEntryDialogRules.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <initializer_list>
#include <utility>

class QBoxLayout;
class QGridLayout;
class QLayout;

namespace tamrin {

class SectionEntryDialogBase : public QDialog {
public:
    explicit SectionEntryDialogBase(QWidget* parent);

    QWidget* control(int id) const;
    QLineEdit* edit(int id) const { return static_cast<QLineEdit*>(control(id)); }
    QAbstractButton* button(int id) const { return static_cast<QAbstractButton*>(control(id)); }
    bool checked(int id) const { return button(id)->isChecked(); }
    std::string text(int id) const;
    void setText(int id, const std::string& ansi);
    void applyEnabling(const Enabling& enabling);

protected:
    QLineEdit* makeEdit(int id, int maxLength = 0);
    QCheckBox* makeCheck(int id, const QString& text);
    QPushButton* makeButton(int id, const QString& text);
    // Radio buttons of one group, each with its id and the value it stands for.
    QButtonGroup* makeRadios(std::initializer_list<std::pair<int, QString>> radios, QLayout* into);
    int radioValue(QButtonGroup* group) const { return group->checkedId(); }
    void setRadio(QButtonGroup* group, int value);
    // The language group: none, English, French.
    QButtonGroup* makeLanguageRadios(QLayout* into);
    char languageOf(QButtonGroup* group) const;
    void setLanguage(QButtonGroup* group, char language);
    // OK and Cancel, OK running accept().
    QLayout* makeButtons();

    // The fields both external-section dialogs show: number, title, header
    // date, pages, language, and the check boxes CountPages and ReadFileHeader.
    void addEntryFields(QBoxLayout* top);
    void showEntryFields(const ExternalSectionSpec& spec);
    // The outside-file group: path edit OutsideFile with its button, the file
    // roles and the path kinds (a relative-path edit after them when given).
    // Returns the group's layout for rows of the dialog's own.
    QBoxLayout* addFileGroup(QBoxLayout* top, int buttonId, const QString& buttonText, QLineEdit* relativeEdit);

    QButtonGroup* language_ = nullptr;
    QButtonGroup* role_ = nullptr;
    QButtonGroup* pathKind_ = nullptr;
};

} // namespace tamrin
