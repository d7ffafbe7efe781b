// The print commands of the project view over a language or a division.
#include "platform/AppSingletons.h"
#include "projectview/editing/SectionEditOps.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/printing/PrintCommandRules.h"
#include "projectview/printing/SectionPrint.h"
#include "projectview/ui/CTamrinPView.h"
#include "projectview/ui/PrintRangeDialog.h"
#include "projectview/ui/SectionEditing.h"
#include "sectiontext/databases/DivisionTitles.h"
#include "store/undo/ChkPoint.h"

#include <QAction>

namespace tamrin {

// Gives null while the editing operations or the checkpoints are absent, even if print_ was built
// earlier, so callers must test the result. The object is created once and then reused.
SectionPrint* CTamrinPView::sectionPrint()
{
    SectionEditOps* operations = editing_ ? editing_->operations() : nullptr;
    ChkPoint* checkpoints = appSingleton<ChkPoint>();
    if (!operations || !checkpoints)
        return nullptr;
    if (!print_) {
        print_ = std::make_unique<SectionPrint>(store_, model_.settings(), *checkpoints, *operations,
                                                operations->sessions());
        // Printing goes ahead only if this returns true, which takes an accepted dialog; closing
        // it in another way counts as a refusal.
        print_->setAskRange([this](PrintRangeData& data, EditRequest& request) {
            PrintRange dialog(data, request, this);
            return dialog.exec() == QDialog::Accepted;
        });
        print_->setDivisionTitles(appSingleton<DivisionTitles>());
        print_->setViews(&model_);
    }
    // Set on each call, not just at creation, because the model's number form can change while
    // print_ is kept.
    print_->setNumberForm(model_.numberForm());
    return print_.get();
}

void CTamrinPView::printSectionRange(int language)
{
    if (SectionPrint* print = sectionPrint())
        print->printSectionRange(model_.slot(), language);
    // The views are refreshed whether or not a print object was available.
    model_.refreshViews(true, 0);
}

void CTamrinPView::printDivision(int division)
{
    SectionPrint* print = sectionPrint();
    if (!print)
        return;
    // The selection has to change first, because selectedSections() below reads it to build the
    // list to print.
    selectDivision(division);
    // Here 4 stands in place of the language values 1 to 3 and goes with an explicit list of
    // sections.
    print->printSectionRange(model_.slot(), 4, selectedSections());
    model_.refreshViews(true, 0);
}

void CTamrinPView::onPrint(int id)
{
    QAction* a = action(id);
    if (!a || !a->isEnabled())
        return;
    // The second argument is true when the view's language is French, which settles the variants
    // that depend on the current language.
    printSectionRange(printCommandLanguage(id, language_ == 1));
}

void CTamrinPView::updatePrintCommands()
{
    // These are the same conditions under which sectionPrint() gives an object, so a command isn't
    // offered when there is nothing to carry it out.
    const bool available = editing_ && editing_->operations() && appSingleton<ChkPoint>();
    const ProjectLanguages project = ProjectLanguages::of(model_.counters());
    for (int id : kPrintCommands)
        actions_[id]->setEnabled(available && printCommandEnabled(id, project));
}

} // namespace tamrin
