/*
 * Asks how selected sections are to be copied and returns the answers as one CopyChoice. The
 * constructor builds the controls, sets the defaults and ties the two target buttons to onTarget,
 * which presets and locks the layout and format choices. Accepting reads the buttons into choice_
 * before the dialog closes, and ask() runs the whole exchange, giving nothing on cancel. Locked
 * buttons keep their checked state, so accept() can read them in the same way for both targets.
 */
#include "projectview/ui/CopyToProjectDialog.h"

#include "projectview/ui/DialogControls.h"
#include "projectview/ui/DialogText.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace tamrin {
namespace {

// The versions radio group: 1137 and the two buttons after it.
constexpr int kVersions[] = {1137, 1138, 1139};
constexpr int kStructured = 1019, kNewProject = 1178, kDragged = 1180;
constexpr int kOwnLayout = 1177, kTargetLayout = 1146, kOwnFormat = 1179, kTargetFormat = 1147;

} // namespace

// The controls must be added before anything looks them up by id, because operator[] throws for an
// id that was never added.
Copy2Project::Copy2Project(QWidget* parent) : QDialog(parent)
{
    setObjectName("219");
    setWindowTitle(uiText("Copy Sections to a Project", "Copier les sections dans un projet"));
    auto* layout = new QVBoxLayout(this);
    controls_.addRadios(this, layout, uiText("Versions", "Versions"),
                        {{kVersions[0], uiText("The selected versions only", "Les versions choisies seulement")},
                         {kVersions[1], uiText("Also the first version of each", "Aussi la première version de chacune")},
                         {kVersions[2], uiText("Each current version and all earlier ones",
                                               "Chaque version courante et toutes les précédentes")}});
    controls_.addCheck(this, layout, kStructured,
                       uiText("Structured master sections too", "Aussi les sections maîtresses balisées"), true);
    controls_.addRadios(this, layout, uiText("Copy into", "Copier dans"),
                        {{kNewProject, uiText("A new project", "Un nouveau projet")},
                         {kDragged, uiText("Another open project (drag the sections onto its list)",
                                           "Un autre projet ouvert (glisser les sections sur sa liste)")}});
    controls_.addRadios(this, layout, uiText("Header layout", "Disposition de l'en-tête"),
                        {{kOwnLayout, uiText("Each section keeps its own", "Chaque section garde la sienne")},
                         {kTargetLayout, uiText("The target project's", "Celle du projet cible")}});
    controls_.addRadios(this, layout, uiText("Format settings", "Réglages de format"),
                        {{kOwnFormat, uiText("Each section keeps its own", "Chaque section garde les siens")},
                         {kTargetFormat, uiText("The target project's", "Ceux du projet cible")}});
    auto* buttons = okCancelButtons(this);
    layout->addWidget(buttons);

    // Accepted unchanged, the dialog answers versions 1, structured masters included, a new
    // project, and own layout and format kept.
    controls_[kVersions[1]]->setChecked(true);
    controls_[kNewProject]->setChecked(true);
    // The clicked signal comes from the user and not from setChecked, so the default set above
    // doesn't trigger it; hence the direct onTarget call at the end.
    connect(controls_[kNewProject], &QAbstractButton::clicked, this, [this] { onTarget(true); });
    connect(controls_[kDragged], &QAbstractButton::clicked, this, [this] { onTarget(false); });
    onTarget(true);
}

// A new project takes the source project's layout and settings whole: the
// per-section choices only apply to a drag.
void Copy2Project::onTarget(bool newProject)
{
    // Each pair is exclusive, so checking one button clears its partner. A new project presets
    // both to the sections' own, a drag to the target's. This runs on each click of a target
    // button, so clicking the drag choice again also discards layout and format choices made
    // since.
    controls_[newProject ? kOwnLayout : kTargetLayout]->setChecked(true);
    controls_[newProject ? kOwnFormat : kTargetFormat]->setChecked(true);
    for (int id : {kOwnLayout, kTargetLayout, kOwnFormat, kTargetFormat})
        controls_[id]->setEnabled(!newProject);
}

void Copy2Project::accept()
{
    // The position in kVersions is the stored value: with 1139 checked, i ends at 2. Reordering
    // the array would change the meaning of versions.
    choice_.versions = 0;
    for (int i = 0; i < 3; ++i)
        if (controls_[kVersions[i]]->isChecked())
            choice_.versions = i;
    choice_.structured = controls_[kStructured]->isChecked();
    choice_.newProject = controls_[kNewProject]->isChecked();
    choice_.keepLayout = controls_[kOwnLayout]->isChecked();
    choice_.keepFormat = controls_[kOwnFormat]->isChecked();
    // The base call comes last because it ends exec(), after which ask() reads choice_.
    QDialog::accept();
}

// The choice is copied into the result before the local dialog is destroyed, so no reference to it
// escapes.
std::optional<CopyChoice> Copy2Project::ask(QWidget* parent)
{
    Copy2Project dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

} // namespace tamrin
