/*
 * Asks for another project file to link to and writes the choice into the caller's
 * ProjectLinkSpec. Choosing a file leads to takeChosenProject, which reads that project's title
 * and issue through the store and shows the title. On OK, fields() gathers the controls together
 * with the remembered file and issue, and acceptLink decides whether the dialog may close. The
 * spec and the store are held by reference and must outlive the dialog.
 */
#include "projectview/ui/AddLinkToProjectDialog.h"

#include "projectview/adding/LinkedProjectInfo.h"
#include "projectview/ui/DialogText.h"
#include "projectview/ui/EntryFilePrompts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tamrin {

namespace {

// Stands in the title edit when the spec has no title or a chosen project could not be read.
constexpr const char* kNoTitle = "PROJECT TITLE";

} // namespace

AddLinkToProjectDialog::AddLinkToProjectDialog(ProjectLinkSpec& spec, RixPIO& store, std::string projectPath,
                                               EntryFilePrompts* prompts, QWidget* parent)
    : SectionEntryDialogBase(parent), spec_(spec), store_(store), projectPath_(std::move(projectPath)),
      prompts_(prompts)
{
    setObjectName("335");
    setWindowTitle(uiText("Link to a Project", "Lier à un projet"));
    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(makeEdit(entryctl::LinkProjectFile), 1);
    fileRow->addWidget(makeButton(entryctl::LinkChooseFile, uiText("Choose...", "Choisir...")));
    form->addRow(uiText("Project file:", "Fichier du projet :"), fileRow);
    form->addRow(uiText("Title:", "Titre :"), makeEdit(entryctl::LinkTitle));
    auto* kindRow = new QHBoxLayout;
    kind_ = makeRadios({{entryctl::LinkWithTitle, uiText("With its title and issue", "Avec son titre et son édition")},
                        {entryctl::LinkOnly, uiText("Link only", "Lien seulement")}},
                       kindRow);
    form->addRow(uiText("Link:", "Lien :"), kindRow);
    top->addLayout(form);
    top->addWidget(makeCheck(entryctl::LinkCountPages, uiText("Count its pages", "Compter ses pages")));
    auto* pathRow = new QHBoxLayout;
    pathKind_ = makeRadios({{entryctl::LinkFullPath, uiText("Full path", "Chemin complet")},
                            {entryctl::LinkRelativePath,
                             uiText("Relative to this project's folder:", "Relatif au dossier de ce projet :")}},
                           pathRow);
    pathRow->addWidget(makeEdit(entryctl::LinkRelativeFolder), 1);
    top->addLayout(pathRow);
    top->addLayout(makeButtons());
    edit(entryctl::LinkProjectFile)->setMinimumWidth(360);

    setText(entryctl::LinkProjectFile, spec.projectFile);
    setText(entryctl::LinkTitle, spec.title.empty() ? std::string(kNoTitle) : spec.title);
    // Kind 2 selects the second button, link only, and any other value the first; fields() adds
    // the one back. The path kind below works the same way.
    setRadio(kind_, spec.kind == 2 ? 1 : 0);
    button(entryctl::LinkCountPages)->setChecked(spec.linkOption != 0);
    setRadio(pathKind_, spec.pathKind == 2 ? 1 : 0);
    setText(entryctl::LinkRelativeFolder, spec.relativePath);
    control(entryctl::LinkRelativeFolder)->setEnabled(false);
    // Button 1 is the relative path. The state is read from the group and not from the signal,
    // which also comes for the button being turned off.
    connect(pathKind_, &QButtonGroup::idToggled, this,
            [this] { control(entryctl::LinkRelativeFolder)->setEnabled(pathKind_->checkedId() == 1); });
    connect(button(entryctl::LinkChooseFile), &QAbstractButton::clicked, this, [this] {
        if (!prompts_)
            return;
        // A cancelled prompt or a file that fails the check leaves the file, title and issue of
        // the earlier choice in place.
        if (const auto chosen = prompts_->promptProjectFileName("*.spp"); chosen && checkChosenFile(*chosen, false))
            takeChosenProject(*chosen);
    });
}

// Kept apart from the button's handler so that a file can be taken without the prompt. It does no
// file check itself; the handler makes that check before calling.
void AddLinkToProjectDialog::takeChosenProject(const std::string& path)
{
    // Kept beside the edit's text, which the user can still change. fields() passes on both, so a
    // typed path can be told from a chosen one.
    chosen_ = path;
    setText(entryctl::LinkProjectFile, path);
    std::string title;
    std::string issue;
    if (readLinkedProjectInfo(store_, path, title, issue)) {
        setText(entryctl::LinkTitle, title);
        issue_ = issue;
    } else {
        // Replaces the title of an earlier choice, which would not belong to this file.
        setText(entryctl::LinkTitle, kNoTitle);
    }
}

// Takes a snapshot for acceptLink without checking it. The issue has no control of its own and
// comes from the last project that was read.
LinkFields AddLinkToProjectDialog::fields() const
{
    LinkFields f;
    f.projectFile = text(entryctl::LinkProjectFile);
    f.chosenFile = chosen_;
    f.title = text(entryctl::LinkTitle);
    f.issue = issue_;
    f.kind = kind_->checkedId() + 1;
    f.linkOption = checked(entryctl::LinkCountPages);
    f.pathKind = pathKind_->checkedId() + 1;
    f.relativePath = text(entryctl::LinkRelativeFolder);
    return f;
}

void AddLinkToProjectDialog::accept()
{
    LinkFields f = fields();
    const bool ok = acceptLink(store_, projectPath_, f, spec_);
    // acceptLink gets f to alter as well as to read, so the relative folder is shown again whether
    // or not the link was accepted. On refusal the dialog stays open with the user's input.
    setText(entryctl::LinkRelativeFolder, f.relativePath);
    if (ok)
        QDialog::accept();
}

} // namespace tamrin
