#include "projectview/ui/AddExternalSectionDialog.h"

#include "projectview/ui/DialogText.h"
#include "projectview/ui/EntryFilePrompts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tamrin {

AddExternalSectionDialog::AddExternalSectionDialog(ExternalSectionSpec& spec, EntryFilePrompts* prompts, QWidget* parent)
    : SectionEntryDialogBase(parent), spec_(spec), prompts_(prompts)
{
    setObjectName("261");
    setWindowTitle(uiText("Add External Sections", "Ajouter des sections externes"));
    auto* top = new QVBoxLayout(this);

    auto* kindRow = new QHBoxLayout;
    kind_ = makeRadios({{1182, uiText("Number and title", "Numéro et titre")},
                        {1183, uiText("Number and title with a file", "Numéro et titre avec un fichier")}},
                       kindRow);
    top->addLayout(kindRow);

    auto* list = new QGroupBox(uiText("List file", "Fichier de liste"), this);
    auto* listRow = new QHBoxLayout(list);
    listRow->addWidget(makeCheck(1185, uiText("Add from a list file", "Ajouter d'un fichier de liste")));
    listRow->addWidget(makeEdit(1197), 1);
    listRow->addWidget(makeButton(1196, uiText("Choose...", "Choisir...")));
    top->addWidget(list);

    addEntryFields(top);

    addFileGroup(top, 1194, uiText("Choose...", "Choisir..."), makeEdit(1204));
    top->addLayout(makeButtons());

    // The group values are the record's: kind 1-2, role 1-3, path kind 1-2.
    setRadio(kind_, spec.kind == 2 ? 1 : 0);
    showEntryFields(spec);
    button(1185)->setChecked(spec.useListFile != 0);
    setText(1197, spec.listFile);
    setText(1195, spec.externalFile);
    setRadio(role_, spec.fileRole > 0 ? spec.fileRole - 1 : 0);
    setRadio(pathKind_, spec.pathKind == 2 ? 1 : 0);
    setText(1204, spec.relativePath);

    for (QButtonGroup* g : {kind_, pathKind_})
        connect(g, &QButtonGroup::idToggled, this, [this] { updateEnabling(); });
    connect(button(1185), &QAbstractButton::toggled, this, [this] { updateEnabling(); });
    connect(button(1203), &QAbstractButton::toggled, this, [this](bool on) { onReadFileHeader(on); });
    connect(button(1196), &QAbstractButton::clicked, this, [this] { chooseListFile(); });
    connect(button(1194), &QAbstractButton::clicked, this, [this] { chooseOutsideFile(); });
    updateEnabling();
}

AddExternalFields AddExternalSectionDialog::fields() const
{
    AddExternalFields f;
    f.kind = radioValue(kind_) + 1;
    f.useListFile = checked(1185);
    f.listFile = text(1197);
    f.number = text(1188);
    f.title = text(1189);
    f.headerDate = text(1198);
    f.pages = toAnsi(edit(1199)->text().trimmed());
    f.language = languageOf(language_);
    f.countPages = checked(1200);
    f.readFileHeader = checked(1203);
    f.externalFile = text(1195);
    f.fileRole = radioValue(role_) + 1;
    f.pathKind = radioValue(pathKind_) + 1;
    f.relativePath = text(1204);
    return f;
}

void AddExternalSectionDialog::updateEnabling() { applyEnabling(addExternalEnabling(fields())); }

void AddExternalSectionDialog::onReadFileHeader(bool on)
{
    if (on) {
        // The file is chosen again; its header is read on OK.
        button(1200)->setChecked(false);
        setRadio(role_, 0);
        setRadio(pathKind_, 0);
        edit(1195)->clear();
        spec_.externalFile.clear();
    }
    updateEnabling();
}

void AddExternalSectionDialog::chooseListFile()
{
    if (!prompts_)
        return;
    const auto chosen = prompts_->promptTextFileName("*.txt");
    if (chosen && checkChosenFile(*chosen, false))
        setText(1197, *chosen);
}

void AddExternalSectionDialog::chooseOutsideFile()
{
    if (!prompts_)
        return;
    std::vector<std::string> chosen;
    if (checked(1203)) {
        chosen = prompts_->promptFileNames("*.*");
    } else if (auto one = prompts_->promptAnyFileName("*.*")) {
        chosen.push_back(*one);
    }
    bool first = true;
    for (const std::string& path : chosen) {
        if (!checkChosenFile(path, true))
            continue;
        if (first)
            setText(1195, path);
        first = false;
    }
}

void AddExternalSectionDialog::accept()
{
    AddExternalFields f = fields();
    const bool ok = acceptAddExternal(f, spec_);
    setText(1204, f.relativePath);
    if (ok)
        QDialog::accept();
}

} // namespace tamrin
