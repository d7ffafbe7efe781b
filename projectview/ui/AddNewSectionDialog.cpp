/*
 * Asks for the number, title and header date of a new section. The constructor shows the values of
 * the caller's spec, and accept writes the edited ones back through acceptNewSection; cancelling
 * leaves the spec alone.
 */
#include "projectview/ui/AddNewSectionDialog.h"

#include "projectview/ui/DialogText.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace tamrin {

AddNewSectionDialog::AddNewSectionDialog(ExternalSectionSpec& spec, QWidget* parent)
    : SectionEntryDialogBase(parent), spec_(spec)
{
    setObjectName("389");
    setWindowTitle(uiText("New Section", "Nouvelle section"));
    auto* form = new QFormLayout;
    form->addRow(uiText("Section number:", "Numéro de section :"), makeEdit(entryctl::Number, 10));
    form->addRow(uiText("Title:", "Titre :"), makeEdit(entryctl::Title));
    form->addRow(uiText("Header date:", "Date de l'en-tête :"), makeEdit(entryctl::HeaderDate, 15));
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(makeButtons());
    setText(entryctl::Number, spec.number);
    setText(entryctl::Title, spec.title);
    setText(entryctl::HeaderDate, spec.headerDate);
    // Only kind 1 may be edited. For other kinds the values are shown disabled, and accept still
    // reads and passes them on.
    for (const int id : {entryctl::Number, entryctl::Title, entryctl::HeaderDate})
        control(id)->setEnabled(spec.kind == 1);
    edit(entryctl::Title)->setMinimumWidth(320);
}

// Nothing here refuses the input: the dialog closes on OK whatever the edits hold.
void AddNewSectionDialog::accept()
{
    acceptNewSection(text(entryctl::Number), text(entryctl::Title), text(entryctl::HeaderDate), spec_);
    QDialog::accept();
}

} // namespace tamrin
