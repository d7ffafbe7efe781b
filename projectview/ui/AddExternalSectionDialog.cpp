/*
 * Lets the user describe one external section, or name a list file, and writes the result into the
 * caller's ExternalSectionSpec. The constructor builds the controls, fills them from the spec and
 * only then connects the signals. From then on fields() is the one place where the controls are
 * read: updateEnabling uses it to decide what is enabled, and accept passes it on to be checked
 * and stored. The spec must outlive the dialog, which holds it by reference.
 */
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
    kind_ = makeRadios(
        {{entryctl::KindNumberTitle, uiText("Number and title", "Numéro et titre")},
         {entryctl::KindWithFile, uiText("Number and title with a file", "Numéro et titre avec un fichier")}},
        kindRow);
    top->addLayout(kindRow);

    auto* list = new QGroupBox(uiText("List file", "Fichier de liste"), this);
    auto* listRow = new QHBoxLayout(list);
    listRow->addWidget(
        makeCheck(entryctl::UseListFile, uiText("Add from a list file", "Ajouter d'un fichier de liste")));
    listRow->addWidget(makeEdit(entryctl::ListFile), 1);
    listRow->addWidget(makeButton(entryctl::ChooseListFile, uiText("Choose...", "Choisir...")));
    top->addWidget(list);

    addEntryFields(top);

    addFileGroup(top, entryctl::ChooseOutsideFile, uiText("Choose...", "Choisir..."),
                 makeEdit(entryctl::RelativeFolder));
    top->addLayout(makeButtons());

    // The group values are the record's: kind 1-2, role 1-3, path kind 1-2.
    setRadio(kind_, spec.kind == 2 ? 1 : 0);
    showEntryFields(spec);
    button(entryctl::UseListFile)->setChecked(spec.useListFile != 0);
    setText(entryctl::ListFile, spec.listFile);
    setText(entryctl::OutsideFile, spec.externalFile);
    // A role of 0, not yet set, selects the first button; role 3 selects button 2, which fields()
    // turns back into 3.
    setRadio(role_, spec.fileRole > 0 ? spec.fileRole - 1 : 0);
    setRadio(pathKind_, spec.pathKind == 2 ? 1 : 0);
    setText(entryctl::RelativeFolder, spec.relativePath);

    // idToggled comes for the button going off as well as the one going on, so this runs twice for
    // a change. Each run reads all the controls afresh.
    for (QButtonGroup* g : {kind_, pathKind_})
        connect(g, &QButtonGroup::idToggled, this, [this] { updateEnabling(); });
    connect(button(entryctl::UseListFile), &QAbstractButton::toggled, this, [this] { updateEnabling(); });
    connect(button(entryctl::ReadFileHeader), &QAbstractButton::toggled, this,
            [this](bool on) { onReadFileHeader(on); });
    connect(button(entryctl::ChooseListFile), &QAbstractButton::clicked, this, [this] { chooseListFile(); });
    connect(button(entryctl::ChooseOutsideFile), &QAbstractButton::clicked, this, [this] { chooseOutsideFile(); });
    // The filling above ran before the connections were made, so the enabling has to be worked out
    // once here.
    updateEnabling();
}

// Takes a snapshot of the controls without checking it. Button numbers go up by one to give the
// record's values, and the page count stays text, trimmed of blanks.
AddExternalFields AddExternalSectionDialog::fields() const
{
    AddExternalFields f;
    f.kind = radioValue(kind_) + 1;
    f.useListFile = checked(entryctl::UseListFile);
    f.listFile = text(entryctl::ListFile);
    f.number = text(entryctl::Number);
    f.title = text(entryctl::Title);
    f.headerDate = text(entryctl::HeaderDate);
    f.pages = toAnsi(edit(entryctl::Pages)->text().trimmed());
    f.language = languageOf(language_);
    f.countPages = checked(entryctl::CountPages);
    f.readFileHeader = checked(entryctl::ReadFileHeader);
    f.externalFile = text(entryctl::OutsideFile);
    f.fileRole = radioValue(role_) + 1;
    f.pathKind = radioValue(pathKind_) + 1;
    f.relativePath = text(entryctl::RelativeFolder);
    return f;
}

void AddExternalSectionDialog::updateEnabling() { applyEnabling(addExternalEnabling(fields())); }

// Turning the option on resets what belongs to the file chosen so far; turning it off restores
// nothing.
void AddExternalSectionDialog::onReadFileHeader(bool on)
{
    if (on) {
        // The file is chosen again; its header is read on OK.
        button(entryctl::CountPages)->setChecked(false);
        setRadio(role_, 0);
        setRadio(pathKind_, 0);
        edit(entryctl::OutsideFile)->clear();
        // The caller's spec is cleared at once and not on OK, so the old file name is gone from it
        // even if the dialog is then cancelled.
        spec_.externalFile.clear();
    }
    // Needed when the option goes off, and when the path kind was already at its first button so
    // that no toggle came from the reset.
    updateEnabling();
}

// Without prompts the button does nothing. A cancelled prompt or a file that fails the check
// leaves the edit as it was.
void AddExternalSectionDialog::chooseListFile()
{
    if (!prompts_)
        return;
    const auto chosen = prompts_->promptTextFileName("*.txt");
    if (chosen && checkChosenFile(*chosen, false))
        setText(entryctl::ListFile, *chosen);
}

// Several files can be picked only while the header is to be read from the file; otherwise there
// is at most one.
void AddExternalSectionDialog::chooseOutsideFile()
{
    if (!prompts_)
        return;
    std::vector<std::string> chosen;
    if (checked(entryctl::ReadFileHeader)) {
        chosen = prompts_->promptFileNames("*.*");
    } else if (auto one = prompts_->promptAnyFileName("*.*")) {
        chosen.push_back(*one);
    }
    bool first = true;
    for (const std::string& path : chosen) {
        if (!checkChosenFile(path, true))
            continue;
        // The edit takes the first path that passes the check, not the first one picked: if the
        // first of three fails, the second is shown. Later paths are still checked but not shown.
        if (first)
            setText(entryctl::OutsideFile, path);
        first = false;
    }
}

void AddExternalSectionDialog::accept()
{
    AddExternalFields f = fields();
    const bool ok = acceptAddExternal(f, spec_);
    // acceptAddExternal may alter the relative path in f, so it is shown again even when the input
    // is refused and the dialog stays open.
    setText(entryctl::RelativeFolder, f.relativePath);
    if (ok)
        QDialog::accept();
}

} // namespace tamrin
