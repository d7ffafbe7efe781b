/*
 * Builds the controls of the section-entry dialogs and finds them again by id: the id in decimal
 * is the control's object name, so only the radio groups need members. A dialog first makes its
 * controls, then fills them and applies the enabling. addEntryFields sets language_ and
 * addFileGroup sets role_ and pathKind_; these are null before, so showEntryFields may run only
 * after addEntryFields.
 */
#include "projectview/ui/SectionEntryWidgets.h"

#include "projectview/ui/DialogText.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>

namespace tamrin {

SectionEntryDialogBase::SectionEntryDialogBase(QWidget* parent) : QDialog(parent) {}

// The search goes through all descendants, so a control is still found after a layout has moved it
// into a group box. It gives null for an id not made; edit() and button() cast the result
// unchecked, so their callers must pass the id of a control that exists and has that type.
QWidget* SectionEntryDialogBase::control(int id) const { return findChild<QWidget*>(QString::number(id)); }

std::string SectionEntryDialogBase::text(int id) const { return toAnsi(edit(id)->text()); }

void SectionEntryDialogBase::setText(int id, const std::string& ansi) { edit(id)->setText(fromAnsi(ansi)); }

void SectionEntryDialogBase::applyEnabling(const Enabling& enabling)
{
    // Ids this dialog has no control for are passed over, so one set of rules can name controls
    // that only some dialogs have.
    for (const auto& [id, on] : enabling)
        if (QWidget* w = control(id))
            w->setEnabled(on);
}

QLineEdit* SectionEntryDialogBase::makeEdit(int id, int maxLength)
{
    // The dialog is the parent from the start, so control() finds the edit even before it is put
    // in a layout.
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::number(id));
    // A length of 0 leaves QLineEdit's own limit in place.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QCheckBox* SectionEntryDialogBase::makeCheck(int id, const QString& text)
{
    auto* c = new QCheckBox(text, this);
    c->setObjectName(QString::number(id));
    return c;
}

QPushButton* SectionEntryDialogBase::makeButton(int id, const QString& text)
{
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::number(id));
    // Push buttons in a QDialog are auto-default, so without this Enter in an edit could press
    // this button instead of OK.
    b->setAutoDefault(false);
    return b;
}

QButtonGroup* SectionEntryDialogBase::makeRadios(std::initializer_list<std::pair<int, QString>> radios, QLayout* into)
{
    auto* group = new QButtonGroup(this);
    int value = 0;
    for (const auto& [id, text] : radios) {
        auto* r = new QRadioButton(text, this);
        r->setObjectName(QString::number(id));
        // A button's value is its place in the list, from 0, so reordering a list changes what
        // checkedId() and setRadio() mean for that group.
        group->addButton(r, value++);
        into->addWidget(r);
    }
    return group;
}

void SectionEntryDialogBase::setRadio(QButtonGroup* group, int value)
{
    // A value with no button leaves the group as it was.
    if (QAbstractButton* b = group->button(value))
        b->setChecked(true);
}

QButtonGroup* SectionEntryDialogBase::makeLanguageRadios(QLayout* into)
{
    // This order fixes the values 0 none, 1 English and 2 French that languageOf and setLanguage
    // count on.
    return makeRadios({{entryctl::LanguageNone, uiText("None", "Aucune")},
                       {entryctl::LanguageEnglish, uiText("English", "Anglais")},
                       {entryctl::LanguageFrench, uiText("French", "Français")}},
                      into);
}

char SectionEntryDialogBase::languageOf(QButtonGroup* group) const
{
    switch (group->checkedId()) {
    case 1: return 'E';
    case 2: return 'F';
    // Covers value 0 and also -1, which checkedId() gives when no button is checked.
    default: return 0;
    }
}

void SectionEntryDialogBase::setLanguage(QButtonGroup* group, char language)
{
    // A letter other than E or F checks None and so reads back as 0.
    setRadio(group, language == 'E' ? 1 : language == 'F' ? 2 : 0);
}

QLayout* SectionEntryDialogBase::makeButtons()
{
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The names make both buttons reachable as control(1) and control(2), like the dialog's other
    // controls.
    box->button(QDialogButtonBox::Ok)->setObjectName("1");
    box->button(QDialogButtonBox::Cancel)->setObjectName("2");
    box->button(QDialogButtonBox::Cancel)->setText(uiText("Cancel", "Annuler"));
    // accept() is virtual, so a dialog that overrides it gets its own version run on OK.
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The row has no parent yet; the caller must add it to the dialog's layout, which then owns
    // it.
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    return row;
}

void SectionEntryDialogBase::addEntryFields(QBoxLayout* top)
{
    auto* form = new QFormLayout;
    form->addRow(uiText("Section number:", "Numéro de section :"), makeEdit(entryctl::Number, 10));
    form->addRow(uiText("Title:", "Titre :"), makeEdit(entryctl::Title));
    form->addRow(uiText("Header date:", "Date de l'en-tête :"), makeEdit(entryctl::HeaderDate, 15));
    form->addRow(uiText("Pages:", "Pages :"), makeEdit(entryctl::Pages, 3));
    auto* languageRow = new QHBoxLayout;
    language_ = makeLanguageRadios(languageRow);
    form->addRow(uiText("Language:", "Langue :"), languageRow);
    top->addLayout(form);
    top->addWidget(
        makeCheck(entryctl::CountPages, uiText("Print with this page count", "Imprimer avec ce nombre de pages")));
    top->addWidget(makeCheck(entryctl::ReadFileHeader, uiText("Read number and title from the file's header",
                                          "Lire le numéro et le titre dans l'en-tête du fichier")));
}

void SectionEntryDialogBase::showEntryFields(const ExternalSectionSpec& spec)
{
    setText(entryctl::Number, spec.number);
    setText(entryctl::Title, spec.title);
    setText(entryctl::HeaderDate, spec.headerDate);
    // The number is padded to three places, so 5 shows as two blanks and a 5; code that reads the
    // field back meets the leading blanks.
    edit(entryctl::Pages)->setText(QString::asprintf("%3d", spec.pages));
    setLanguage(language_, spec.language);
    button(entryctl::CountPages)->setChecked(spec.countPages != 0);
    button(entryctl::ReadFileHeader)->setChecked(spec.readFileHeader != 0);
}

QBoxLayout* SectionEntryDialogBase::addFileGroup(QBoxLayout* top, int buttonId, const QString& buttonText,
                                                 QLineEdit* relativeEdit)
{
    // The edit and buttons are made as children of the dialog and move into this box through its
    // layout.
    auto* file = new QGroupBox(uiText("Outside file", "Fichier externe"), this);
    auto* fileLayout = new QVBoxLayout(file);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(makeEdit(entryctl::OutsideFile), 1);
    fileRow->addWidget(makeButton(buttonId, buttonText));
    fileLayout->addLayout(fileRow);
    auto* roleRow = new QHBoxLayout;
    // The values follow the list: 0 export, 1 print, 2 reference.
    role_ = makeRadios({{entryctl::RoleExport, uiText("Export with the section", "Exporter avec la section")},
                        {entryctl::RolePrint, uiText("Print with the section", "Imprimer avec la section")},
                        {entryctl::RoleReference, uiText("Reference only", "Référence seulement")}},
                       roleRow);
    fileLayout->addLayout(roleRow);
    auto* pathRow = new QHBoxLayout;
    // Value 0 is the full path, 1 the relative one.
    pathKind_ = makeRadios(
        {{entryctl::FullPath, uiText("Full path", "Chemin complet")},
         {entryctl::RelativePath, uiText("Relative to the project's folder", "Relatif au dossier du projet")}},
        pathRow);
    // The caller makes the relative-path edit and may pass null, which leaves the row with the two
    // radio buttons.
    if (relativeEdit)
        pathRow->addWidget(relativeEdit, 1);
    fileLayout->addLayout(pathRow);
    top->addWidget(file);
    return fileLayout;
}

} // namespace tamrin
