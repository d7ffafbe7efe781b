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
    form->addRow(uiText("Section number:", "Numéro de section :"), makeEdit(1188, 10));
    form->addRow(uiText("Title:", "Titre :"), makeEdit(1189));
    form->addRow(uiText("Header date:", "Date de l'en-tête :"), makeEdit(1198, 15));
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(makeButtons());
    setText(1188, spec.number);
    setText(1189, spec.title);
    setText(1198, spec.headerDate);
    for (const int id : {1188, 1189, 1198})
        control(id)->setEnabled(spec.kind == 1);
    edit(1189)->setMinimumWidth(320);
}

void AddNewSectionDialog::accept()
{
    acceptNewSection(text(1188), text(1189), text(1198), spec_);
    QDialog::accept();
}

} // namespace tamrin
