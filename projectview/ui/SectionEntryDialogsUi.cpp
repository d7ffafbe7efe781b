/*
 * Runs the section-entry dialogs modally, each built on the stack over the caller's spec and gone
 * when the call returns. The result only tells OK from Cancel. The free function at the end
 * adjusts a menu and shares no state with the dialogs.
 */
#include "projectview/ui/SectionEntryDialogsUi.h"

#include "platform/CommandIds.h"
#include "projectview/ui/AddExternalSectionDialog.h"
#include "projectview/ui/AddLinkToProjectDialog.h"
#include "projectview/ui/AddNewSectionDialog.h"
#include "projectview/ui/EditExternalSectionDialog.h"
#include "projectview/adding/ExternalEntry.h"
#include "store/file/EntryAttributes.h"
#include "store/project/RixPIO.h"

#include <QAction>
#include <QMenu>

namespace tamrin {

SectionEntryDialogsUi::SectionEntryDialogsUi(QWidget* parent, RixPIO& store, int slot, EntryFilePrompts* prompts)
    : parent_(parent), store_(store), slot_(slot), prompts_(prompts)
{
}

bool SectionEntryDialogsUi::runNewSection(ExternalSectionSpec& spec)
{
    AddNewSectionDialog dialog(spec, parent_);
    return dialog.exec() == QDialog::Accepted;
}

bool SectionEntryDialogsUi::runAddExternalSection(ExternalSectionSpec& spec)
{
    AddExternalSectionDialog dialog(spec, prompts_, parent_);
    return dialog.exec() == QDialog::Accepted;
}

bool SectionEntryDialogsUi::runEditExternalSection(ExternalSectionSpec& spec, const SectionEntry& entry)
{
    // The flag comes from the stored entry's attribute mask, not from the spec, so the dialog is
    // told what the entry had before this edit.
    const bool readsHeader = (entry.attributeMask & sectionattr::kExtReadFileHeader) != 0;
    EditExternalSectionDialog dialog(spec, readsHeader, prompts_, parent_);
    return dialog.exec() == QDialog::Accepted;
}

bool SectionEntryDialogsUi::runLinkToProject(ProjectLinkSpec& spec)
{
    // The project's path is asked of the store at each run, so a path changed since this object
    // was made is picked up.
    AddLinkToProjectDialog dialog(spec, store_, store_.projectPath(slot_), prompts_, parent_);
    return dialog.exec() == QDialog::Accepted;
}

void updateAddExternalSectionsMenu(QMenu& menu)
{
    for (QAction* a : menu.actions()) {
        const int id = a->data().toInt();
        // The entries are hidden, not deleted, so the menu still holds them and the other items
        // keep their positions.
        if (id == cmdid::LinkToProject || id == cmdid::RefreshList)
            a->setVisible(false);
        if (id == cmdid::AddExternalSections)
            a->setEnabled(true);
    }
}

} // namespace tamrin
