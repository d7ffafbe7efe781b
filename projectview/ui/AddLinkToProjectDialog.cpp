#include "projectview/ui/AddLinkToProjectDialog.h"

#include "projectview/adding/LinkedProjectInfo.h"
#include "projectview/ui/DialogText.h"
#include "projectview/ui/EntryFilePrompts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tamrin {

namespace {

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
    fileRow->addWidget(makeEdit(1297), 1);
    fileRow->addWidget(makeButton(1298, uiText("Choose...", "Choisir...")));
    form->addRow(uiText("Project file:", "Fichier du projet :"), fileRow);
    form->addRow(uiText("Title:", "Titre :"), makeEdit(1292));
    auto* kindRow = new QHBoxLayout;
    kind_ = makeRadios({{1290, uiText("With its title and issue", "Avec son titre et son édition")},
                        {1291, uiText("Link only", "Lien seulement")}},
                       kindRow);
    form->addRow(uiText("Link:", "Lien :"), kindRow);
    top->addLayout(form);
    top->addWidget(makeCheck(1296, uiText("Count its pages", "Compter ses pages")));
    auto* pathRow = new QHBoxLayout;
    pathKind_ = makeRadios({{1302, uiText("Full path", "Chemin complet")},
                            {1303, uiText("Relative to this project's folder:", "Relatif au dossier de ce projet :")}},
                           pathRow);
    pathRow->addWidget(makeEdit(1304), 1);
    top->addLayout(pathRow);
    top->addLayout(makeButtons());
    edit(1297)->setMinimumWidth(360);

    setText(1297, spec.projectFile);
    setText(1292, spec.title.empty() ? std::string(kNoTitle) : spec.title);
    setRadio(kind_, spec.kind == 2 ? 1 : 0);
    button(1296)->setChecked(spec.linkOption != 0);
    setRadio(pathKind_, spec.pathKind == 2 ? 1 : 0);
    setText(1304, spec.relativePath);
    control(1304)->setEnabled(false);
    connect(pathKind_, &QButtonGroup::idToggled, this,
            [this] { control(1304)->setEnabled(pathKind_->checkedId() == 1); });
    connect(button(1298), &QAbstractButton::clicked, this, [this] {
        if (!prompts_)
            return;
        if (const auto chosen = prompts_->promptProjectFileName("*.spp"); chosen && checkChosenFile(*chosen, false))
            takeChosenProject(*chosen);
    });
}

void AddLinkToProjectDialog::takeChosenProject(const std::string& path)
{
    chosen_ = path;
    setText(1297, path);
    std::string title;
    std::string issue;
    if (readLinkedProjectInfo(store_, path, title, issue)) {
        setText(1292, title);
        issue_ = issue;
    } else {
        setText(1292, kNoTitle);
    }
}

LinkFields AddLinkToProjectDialog::fields() const
{
    LinkFields f;
    f.projectFile = text(1297);
    f.chosenFile = chosen_;
    f.title = text(1292);
    f.issue = issue_;
    f.kind = kind_->checkedId() + 1;
    f.linkOption = checked(1296);
    f.pathKind = pathKind_->checkedId() + 1;
    f.relativePath = text(1304);
    return f;
}

void AddLinkToProjectDialog::accept()
{
    LinkFields f = fields();
    const bool ok = acceptLink(store_, projectPath_, f, spec_);
    setText(1304, f.relativePath);
    if (ok)
        QDialog::accept();
}

} // namespace tamrin
