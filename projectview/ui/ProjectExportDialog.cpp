/*
 * Asks which sections and versions to export and hands the answer back in two ways. accept()
 * writes the three switches into the caller's request, and puts the selection and scope numbers,
 * with the external files switch again, into choice_, which ask() returns. While the dialog is
 * open, onSelection() ties the version scopes and the info lines to the chosen kind of section.
 * Cancel leaves the request untouched.
 */
#include "projectview/ui/ProjectExportDialog.h"

#include "projectview/ui/DialogControls.h"
#include "projectview/ui/DialogText.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tamrin {
namespace {

// Scopes count from 0 and selections from 1 when accept() turns positions into values, so the
// order of both arrays matters.
constexpr int kScope[] = {1153, 1154, 1155};
constexpr int kSelection[] = {1157, 1158, 1161};
constexpr int kDoubleSided = 1016, kExternal = 1160, kAutoNumber = 1246;

} // namespace

ProjectExport::ProjectExport(ProjectExportRequest& request, QWidget* parent) : QDialog(parent), request_(request)
{
    setObjectName("224");
    setWindowTitle(request.word ? uiText("Export Sections to Word", "Exporter les sections vers Word")
                                : uiText("Export Sections as Masters", "Exporter les sections en maîtres"));
    auto* layout = new QVBoxLayout(this);
    QButtonGroup* selection = controls_.addRadios(
        this, layout, uiText("Sections", "Sections"),
        {{kSelection[0], uiText("Edited sections", "Sections modifiées")},
         {kSelection[1], uiText("All sections", "Toutes les sections")},
         {kSelection[2], uiText("Structured master sections", "Sections maîtresses balisées")}});
    languageText_ = new QLabel(projectLanguageLine(request.projectLanguage), this);
    languageText_->setObjectName("1321");
    filterText_ = new QLabel(privatePublicFilterLine(request.filter), this);
    filterText_->setObjectName("1322");
    layout->addWidget(languageText_);
    layout->addWidget(filterText_);
    controls_.addRadios(this, layout, uiText("Versions", "Versions"),
                        {{kScope[0], uiText("Chosen versions only", "Versions choisies seulement")},
                         {kScope[1], uiText("Also the base version", "Aussi la version de base")},
                         {kScope[2], uiText("The whole version chain", "Toute la chaîne de versions")}});
    // The dialog opens on the first selection and the first scope whatever the request holds.
    controls_[kSelection[0]]->setChecked(true);
    controls_[kScope[0]]->setChecked(true);
    controls_.addCheck(this, layout, kDoubleSided, uiText("Double-sided margins", "Marges recto verso"),
                       request.options.doubleSidedMargins);
    controls_.addCheck(this, layout, kExternal, uiText("External sections' files", "Fichiers des sections externes"),
                       request.externalFiles);
    controls_.addCheck(this, layout, kAutoNumber, uiText("Numbered paragraphs", "Paragraphes numérotés"),
                       request.autoNumber);
    auto* buttons = okCancelButtons(this);
    layout->addWidget(buttons);

    // Page settings belong to Word files only; a division holds no structured masters to choose.
    controls_[kAutoNumber]->setEnabled(request.word);
    controls_[kDoubleSided]->setEnabled(request.word);
    if (request.callerKind == kExportDivision)
        controls_[kSelection[2]]->setEnabled(false);
    connect(selection, &QButtonGroup::idClicked, this, &ProjectExport::onSelection);
    // setChecked() above sends no idClicked, so the first enabling is done by calling the slot
    // directly.
    onSelection(kSelection[0]);
}

void ProjectExport::onSelection(int id)
{
    const bool structured = id == kSelection[2];
    languageText_->setEnabled(structured);
    filterText_->setEnabled(structured);
    // Structured masters go in their current version only.
    if (structured)
        controls_[kScope[0]]->setChecked(true);
    // Returning to another selection enables the scopes again but leaves the first one checked.
    for (int scope : kScope)
        controls_[scope]->setEnabled(!structured);
}

void ProjectExport::accept()
{
    choice_.scope = 0;
    // All sections with Also the base version gives scope 1 and selection 2.
    for (int i = 0; i < 3; ++i)
        if (controls_[kScope[i]]->isChecked())
            choice_.scope = i;
    choice_.selection = 0;
    for (int i = 0; i < 3; ++i)
        if (controls_[kSelection[i]]->isChecked())
            choice_.selection = i + 1;
    // A disabled box keeps its tick, so an export to masters passes the request's own margin and
    // numbering settings back as on or off.
    request_.options.doubleSidedMargins = controls_[kDoubleSided]->isChecked() ? 1 : 0;
    request_.externalFiles = choice_.externalFiles = controls_[kExternal]->isChecked();
    request_.autoNumber = controls_[kAutoNumber]->isChecked();
    QDialog::accept();
}

std::optional<ProjectExportChoice> ProjectExport::ask(ProjectExportRequest& request, QWidget* parent)
{
    ProjectExport dialog(request, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // choice() refers into the dialog, which ends with this function; returning it as an optional
    // makes the copy in time.
    return dialog.choice();
}

} // namespace tamrin
