#include "projectview/ui/EditExternalSectionDialog.h"

#include "projectview/ui/DialogText.h"
#include "projectview/ui/EntryFilePrompts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tamrin {

namespace {

constexpr std::pair<int, std::uint8_t> kOptionBoxes[] = {{1281, 0x08}, {1282, 0x10}, {1283, 0x20}, {1284, 0x40}};

} // namespace

EditExternalSectionDialog::EditExternalSectionDialog(ExternalSectionSpec& spec, bool storedReadsHeader,
                                                     EntryFilePrompts* prompts, QWidget* parent)
    : SectionEntryDialogBase(parent), spec_(spec), storedReadsHeader_(storedReadsHeader), prompts_(prompts)
{
    setObjectName("268");
    setWindowTitle(uiText("Edit External Section", "Modifier la section externe"));
    auto* top = new QVBoxLayout(this);
    addEntryFields(top);

    QBoxLayout* fileLayout = addFileGroup(top, 1323, uiText("New file...", "Nouveau fichier..."), nullptr);
    auto* optionRow = new QHBoxLayout;
    optionRow->addWidget(makeCheck(1281, uiText("Option 1", "Option 1")));
    optionRow->addWidget(makeCheck(1282, uiText("Option 2", "Option 2")));
    optionRow->addWidget(makeCheck(1283, uiText("Option 3", "Option 3")));
    optionRow->addWidget(makeCheck(1284, uiText("Option 4", "Option 4")));
    fileLayout->addLayout(optionRow);
    top->addLayout(makeButtons());

    showEntryFields(spec);
    setText(1195, spec.relativePath);
    if (spec.fileRole >= 1)
        setRadio(role_, spec.fileRole - 1);
    setRadio(pathKind_, spec.pathKind == 2 ? 1 : 0);
    for (const auto& [id, bit] : kOptionBoxes)
        button(id)->setChecked((spec.fileOptions & bit) != 0);

    connect(role_, &QButtonGroup::idToggled, this, [this] { updateEnabling(); });
    connect(edit(1195), &QLineEdit::textChanged, this, [this] { updateEnabling(); });
    connect(button(1203), &QAbstractButton::toggled, this, [this](bool on) {
        if (on) {
            button(1200)->setChecked(false);
            setRadio(role_, 0);
        }
        updateEnabling();
    });
    connect(button(1323), &QAbstractButton::clicked, this, [this] { chooseNewFile(); });
    updateEnabling();
}

EditExternalFields EditExternalSectionDialog::fields() const
{
    EditExternalFields f;
    f.number = text(1188);
    f.title = text(1189);
    f.headerDate = text(1198);
    f.pages = toAnsi(edit(1199)->text().trimmed());
    f.language = languageOf(language_);
    f.countPages = checked(1200);
    f.readFileHeader = checked(1203);
    f.fileRole = role_->checkedId() >= 0 ? role_->checkedId() + 1 : 0;
    f.pathKind = pathKind_->checkedId() + 1;
    f.pathText = text(1195);
    for (const auto& [id, bit] : kOptionBoxes)
        if (checked(id))
            f.fileOptions |= bit;
    f.newFileChosen = newFileChosen_;
    f.newFile = newFile_;
    return f;
}

void EditExternalSectionDialog::updateEnabling()
{
    applyEnabling(editExternalEnabling(spec_.kind, fields(), storedReadsHeader_));
}

void EditExternalSectionDialog::chooseNewFile()
{
    if (!prompts_)
        return;
    const auto chosen = prompts_->promptAnyFileName("*.*");
    if (!chosen)
        return;
    const auto pathText = pathTextForChosenFile(*chosen, text(1195), pathKind_->checkedId() + 1);
    if (!pathText)
        return;
    setText(1195, *pathText);
    newFileChosen_ = true;
    newFile_ = *chosen;
}

void EditExternalSectionDialog::accept()
{
    EditExternalFields f = fields();
    if (acceptEditExternal(f, spec_))
        QDialog::accept();
}

} // namespace tamrin
