/*
 * Lets the user set up a print run and turns the answers into an edit request. The section choice,
 * the batch mode and the external and contents boxes go into data_.form at each click, after which
 * the two radio groups call applyLive() to match the controls to the form. The page range, pause,
 * separator and footer stay in their controls until accept() gathers them in a PrintRangeEntry for
 * applyPrintRange(). Both data_ and request_ are references, so the caller's objects must outlive
 * the dialog.
 */
#include "projectview/ui/PrintRangeDialog.h"

#include "projectview/ui/DialogControls.h"
#include "projectview/ui/DialogText.h"
#include "store/project/EditRequest.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace tamrin {
namespace {

constexpr int kAllPages = 1145, kRange = 1146, kFrom = 1147, kTo = 1148, kPause = 1179;
// Order counts here and in kChoices: position i stands for the value i + 1 in the form, so 1159 is
// mode 2 and 1153 is choice 3.
constexpr int kModes[] = {1157, 1159, 1161};
constexpr int kChoices[] = {1151, 1152, 1153};
constexpr int kExternals = 1155, kContents = 1160;
constexpr int kSeparator = 1, kFooter = 2; // the two page options have no ids of their own

// 1, 2 or 3 for the buttons of a group of three.
int indexOf(const int (&ids)[3], int id) { return id == ids[2] ? 3 : id == ids[1] ? 2 : 1; }

} // namespace

PrintRange::PrintRange(PrintRangeData& data, EditRequest& request, QWidget* parent)
    : QDialog(parent), data_(data), request_(request)
{
    setObjectName("221");
    const bool fr = interfaceLanguage() == French;
    setWindowTitle(fromAnsi(printRangeCaption(toAnsi(uiText("Print Sections", "Imprimer les sections")),
                                              data.form.language, fr)));
    auto* layout = new QVBoxLayout(this);

    auto* pages = new QGroupBox(uiText("Pages", "Pages"), this);
    auto* grid = new QGridLayout(pages);
    // These two buttons are made outside addRadios(); they exclude each other because they share
    // the parent pages.
    auto* all = new QRadioButton(uiText("All", "Toutes"), pages);
    auto* range = new QRadioButton(uiText("From", "De"), pages);
    controls_.add(kAllPages, all);
    controls_.add(kRange, range);
    all->setChecked(true);
    from_ = new QLineEdit("1", pages);
    to_ = new QLineEdit("999", pages);
    from_->setObjectName(QString::number(kFrom));
    to_->setObjectName(QString::number(kTo));
    grid->addWidget(all, 0, 0);
    grid->addWidget(range, 1, 0);
    grid->addWidget(from_, 1, 1);
    grid->addWidget(new QLabel(uiText("to", "à"), pages), 1, 2);
    grid->addWidget(to_, 1, 3);
    layout->addWidget(pages);
    // Typing a page chooses the range.
    for (QLineEdit* field : {from_, to_})
        connect(field, &QLineEdit::textEdited, this, [range] { range->setChecked(true); });

    QButtonGroup* choices = controls_.addRadios(
        this, layout, uiText("Sections", "Sections"),
        {{kChoices[0], uiText("Edited sections", "Sections modifiées")},
         {kChoices[1], uiText("All sections", "Toutes les sections")},
         {kChoices[2], uiText("Structured master sections", "Sections maîtresses balisées")}});
    // idClicked reports user clicks alone, so the setChecked() calls here and in applyLive() do
    // not come back into this handler.
    connect(choices, &QButtonGroup::idClicked, this, [this](int id) {
        choosePrintChoice(data_.form, indexOf(kChoices, id));
        applyLive();
    });
    // A choice outside 1 to 3 opens on the nearest button, 0 on Edited sections for instance.
    controls_[kChoices[std::clamp(data.form.choice, 1, 3) - 1]]->setChecked(true);
    languageText_ = new QLabel(projectLanguageLine(data.projectLanguage), this);
    filterText_ = new QLabel(privatePublicFilterLine(data.filter), this);
    layout->addWidget(languageText_);
    layout->addWidget(filterText_);
    QButtonGroup* modes =
        controls_.addRadios(this, layout, uiText("Print runs", "Impressions"),
                            {{kModes[0], uiText("All in one print run", "Tout en une impression")},
                             {kModes[1], uiText("Each section by itself", "Chaque section séparément")},
                             {kModes[2], uiText("One print run a division", "Une impression par division")}});
    connect(modes, &QButtonGroup::idClicked, this, [this](int id) {
        choosePrintMode(data_.form, indexOf(kModes, id));
        applyLive();
    });
    // Written back clamped, since applyLive() indexes kModes with mode - 1: a mode of 0 would read
    // before the array, and becomes 1. This has to come before the applyLive() call that ends the
    // constructor.
    data_.form.mode = std::clamp(data.form.mode, 1, 3);

    controls_.addCheck(this, layout, kExternals, uiText("External sections too", "Aussi les sections externes"),
                       data.form.externals);
    controls_.addCheck(this, layout, kContents, uiText("List of Contents first", "Table des matières d'abord"),
                       data.form.contents);
    controls_.addCheck(this, layout, kSeparator, uiText("Separator pages", "Pages de séparation"), data.separatorPages);
    controls_.addCheck(this, layout, kFooter, uiText("Floating footer", "Pied de page flottant"), data.floatingFooter);
    // toggled also fires when applyLive() sets the box, but then the value comes from the form and
    // writing it back changes nothing.
    connect(controls_[kExternals], &QAbstractButton::toggled, this, [this](bool on) { data_.form.externals = on; });
    connect(controls_[kContents], &QAbstractButton::toggled, this, [this](bool on) { data_.form.contents = on; });

    auto* pauseRow = new QHBoxLayout;
    pauseRow->addWidget(new QLabel(uiText("Pause between sections (seconds)", "Pause entre les sections (secondes)"), this));
    pause_ = new QSpinBox(this);
    pause_->setObjectName(QString::number(kPause));
    pause_->setRange(0, 9);
    pauseRow->addWidget(pause_);
    layout->addLayout(pauseRow);

    auto* buttons = okCancelButtons(this);
    layout->addWidget(buttons);
    applyLive();
}

void PrintRange::applyLive()
{
    // The enabled flags all come from the form as it stands, so a handler must update data_.form
    // before calling applyLive().
    const PrintRangeLive live = printRangeLive(data_.form);
    for (int i = 0; i < 3; ++i) {
        controls_[kModes[i]]->setEnabled(live.modes[i]);
        controls_[kChoices[i]]->setEnabled(live.choices[i]);
    }
    // The controls are set from the form, so if choosePrintMode() or choosePrintChoice() altered
    // the mode or a box's value there, the change shows.
    controls_[kModes[data_.form.mode - 1]]->setChecked(true);
    controls_[kExternals]->setChecked(data_.form.externals);
    controls_[kExternals]->setEnabled(live.externals);
    controls_[kContents]->setChecked(data_.form.contents);
    controls_[kContents]->setEnabled(live.contents);
    controls_[kSeparator]->setEnabled(live.separatorPages);
    pause_->setEnabled(live.pause);
    languageText_->setEnabled(live.infoLines);
    filterText_->setEnabled(live.infoLines);
}

void PrintRange::accept()
{
    PrintRangeEntry entry;
    entry.allPages = controls_[kAllPages]->isChecked();
    // The page texts are handed over unparsed and together with allPages, since the fields keep
    // their numbers even when All is chosen.
    entry.from = from_->text().toStdString();
    entry.to = to_->text().toStdString();
    entry.pause = pause_->value();
    entry.separatorPages = controls_[kSeparator]->isChecked();
    entry.floatingFooter = controls_[kFooter]->isChecked();
    applyPrintRange(entry, data_.form.withOptions, request_);
    // These two are written to data_ only on OK; the pages and the pause go to applyPrintRange()
    // alone, so a new dialog starts at 1, 999 and 0.
    data_.separatorPages = entry.separatorPages;
    data_.floatingFooter = entry.floatingFooter;
    QDialog::accept();
}

} // namespace tamrin
