// The export commands of the project view.
#include "projectview/export/ExportCommandRules.h"
#include "projectview/export/SectionExport.h"
#include "projectview/list/CurrentRow.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/ui/CTamrinPView.h"
#include "projectview/ui/ProjectExportDialog.h"
#include "store/project/RixPIO.h"

#include <QAction>

namespace tamrin {

// Built on first use and kept for the view's lifetime. The callback may hold this because the view
// owns export_.
SectionExport& CTamrinPView::sectionExport()
{
    if (!export_) {
        export_ = std::make_unique<SectionExport>(store_, model_.settings(), this);
        export_->setAskChoice([this](ProjectExportRequest& request) { return ProjectExport::ask(request, this); });
    }
    return *export_;
}

void CTamrinPView::onExport(int id)
{
    QAction* a = action(id);
    refreshCurrent();
    if (!a || !a->isEnabled())
        return;
    const int slot = model_.slot();
    // Word or master is decided apart from one section or the whole project, so the four commands
    // share two calls; the project export passes an empty section list.
    const bool word = id == cmdid::ExportSectionToWord || id == cmdid::ExportSectionsToWord;
    if (id == cmdid::ExportSectionToWord || id == cmdid::ExportSectionAsMaster)
        (void)sectionExport().exportCurrent(model_.current().code, word, slot, selectedSections()); // it reports
    else
        sectionExport().exportSections(slot, word, kExportProject, {});
    updateCommands();
}

// Translates the current row into plain values for the enabling rules. A code the store no longer
// knows counts as no section, and the row is then judged by its division.
void CTamrinPView::updateExportCommands(const CurrentRow& row, bool multiple)
{
    ExportRowState state;
    state.section = !isNoSection(row.code) && store_.isValidCode(row.code);
    state.division = state.section ? -1 : row.division;
    state.multiple = multiple;
    // The record is read only after the code has been found valid; otherwise the source type and
    // attributes keep their defaults.
    if (state.section) {
        const SectionEntry& e = store_.getSectionRecord(row.code).entry;
        state.sourceType = e.sourceType;
        state.attributeMask = e.attributeMask;
        state.attributeSet = e.attributeSet;
        state.attributeValues = e.attributeValues;
    }
    // Each id in kExportCommands needs an action added beforehand, since the map lookup gives a
    // null pointer for an unknown id.
    for (int id : kExportCommands)
        applyCommandState(*actions_[id], exportCommandState(id, state, model_.frenchInterface()));
}

} // namespace tamrin
