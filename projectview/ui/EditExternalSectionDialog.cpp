/*
 * Edits the entry of an external section: the fields are filled from the given spec, and the
 * user's values are handed back through it on acceptance. The constructor loads the widgets first
 * and connects their signals afterwards. From then on, a change of role, path text or header
 * reading goes through updateEnabling(), which takes a fresh snapshot with fields() and applies
 * the resulting rules. The same snapshot is what accept() submits, so what is enabled and what is
 * stored are judged from the same values.
 */
#include "projectview/ui/EditExternalSectionDialog.h"

#include "projectview/ui/DialogText.h"
#include "projectview/ui/EntryFilePrompts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tamrin {

namespace {

// Pairs each box with its bit for both loading and reading back, so the two directions can't drift
// apart. The first and third boxes checked give 0x08 | 0x20 = 0x28.
constexpr std::pair<int, std::uint8_t> kOptionBoxes[] = {{entryctl::FileOption1, 0x08},
                                                         {entryctl::FileOption2, 0x10},
                                                         {entryctl::FileOption3, 0x20},
                                                         {entryctl::FileOption4, 0x40}};

} // namespace

EditExternalSectionDialog::EditExternalSectionDialog(ExternalSectionSpec& spec, bool storedReadsHeader,
                                                     EntryFilePrompts* prompts, QWidget* parent)
    : SectionEntryDialogBase(parent), spec_(spec), storedReadsHeader_(storedReadsHeader), prompts_(prompts)
{
    setObjectName("268");
    setWindowTitle(uiText("Edit External Section", "Modifier la section externe"));
    auto* top = new QVBoxLayout(this);
    addEntryFields(top);

    QBoxLayout* fileLayout =
        addFileGroup(top, entryctl::ChooseNewFile, uiText("New file...", "Nouveau fichier..."), nullptr);
    auto* optionRow = new QHBoxLayout;
    optionRow->addWidget(makeCheck(entryctl::FileOption1, uiText("Option 1", "Option 1")));
    optionRow->addWidget(makeCheck(entryctl::FileOption2, uiText("Option 2", "Option 2")));
    optionRow->addWidget(makeCheck(entryctl::FileOption3, uiText("Option 3", "Option 3")));
    optionRow->addWidget(makeCheck(entryctl::FileOption4, uiText("Option 4", "Option 4")));
    fileLayout->addLayout(optionRow);
    top->addLayout(makeButtons());

    showEntryFields(spec);
    setText(entryctl::OutsideFile, spec.relativePath);
    // Roles count from 1 and the buttons from 0: role 3 checks button 2, and fields() adds the 1
    // back. Role 0 means none, so no button is checked here.
    if (spec.fileRole >= 1)
        setRadio(role_, spec.fileRole - 1);
    // Only 2 selects the second button. Other values select the first, which fields() reports as
    // 1.
    setRadio(pathKind_, spec.pathKind == 2 ? 1 : 0);
    for (const auto& [id, bit] : kOptionBoxes)
        button(id)->setChecked((spec.fileOptions & bit) != 0);

    // Connected after the fields are filled, so loading them doesn't recompute the enabling for
    // each value; the single call at the end covers it.
    connect(role_, &QButtonGroup::idToggled, this, [this] { updateEnabling(); });
    connect(edit(entryctl::OutsideFile), &QLineEdit::textChanged, this, [this] { updateEnabling(); });
    connect(button(entryctl::ReadFileHeader), &QAbstractButton::toggled, this, [this](bool on) {
        // Reading the file's header rules out counting pages and forces the first role. Switching
        // it off again doesn't bring back the earlier settings.
        if (on) {
            button(entryctl::CountPages)->setChecked(false);
            setRadio(role_, 0);
        }
        updateEnabling();
    });
    connect(button(entryctl::ChooseNewFile), &QAbstractButton::clicked, this, [this] { chooseNewFile(); });
    updateEnabling();
}

// Reads the widgets without changing anything, so it can be called on each edit as well as on
// acceptance.
EditExternalFields EditExternalSectionDialog::fields() const
{
    EditExternalFields f;
    f.number = text(entryctl::Number);
    f.title = text(entryctl::Title);
    f.headerDate = text(entryctl::HeaderDate);
    f.pages = toAnsi(edit(entryctl::Pages)->text().trimmed());
    f.language = languageOf(language_);
    f.countPages = checked(entryctl::CountPages);
    f.readFileHeader = checked(entryctl::ReadFileHeader);
    // With no button checked, checkedId() is -1 and the role becomes 0.
    f.fileRole = role_->checkedId() >= 0 ? role_->checkedId() + 1 : 0;
    f.pathKind = pathKind_->checkedId() + 1;
    f.pathText = text(entryctl::OutsideFile);
    for (const auto& [id, bit] : kOptionBoxes)
        if (checked(id))
            f.fileOptions |= bit;
    f.newFileChosen = newFileChosen_;
    f.newFile = newFile_;
    return f;
}

void EditExternalSectionDialog::updateEnabling()
{
    // The stored header setting is passed beside the current fields, so the rules can tell what
    // was saved from what is checked now.
    applyEnabling(editExternalEnabling(spec_.kind, fields(), storedReadsHeader_));
}

// Each early return, whether for absent prompts, a cancelled prompt or a file that yields no path
// text, leaves the earlier path and choice as they were.
void EditExternalSectionDialog::chooseNewFile()
{
    if (!prompts_)
        return;
    const auto chosen = prompts_->promptAnyFileName("*.*");
    if (!chosen)
        return;
    // The path kind is passed in its stored form, counted from 1, as in fields().
    const auto pathText = pathTextForChosenFile(*chosen, text(entryctl::OutsideFile), pathKind_->checkedId() + 1);
    if (!pathText)
        return;
    setText(entryctl::OutsideFile, *pathText);
    newFileChosen_ = true;
    newFile_ = *chosen;
}

void EditExternalSectionDialog::accept()
{
    // A refusal leaves the dialog open with the user's entries still in the widgets.
    EditExternalFields f = fields();
    if (acceptEditExternal(f, spec_))
        QDialog::accept();
}

} // namespace tamrin
