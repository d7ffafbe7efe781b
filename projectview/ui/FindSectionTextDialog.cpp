/*
 * Builds the find and replace dialog from the stored settings and writes them back on OK. The
 * constructor makes the controls, registering each check box in boxes_ by id, then lets
 * findDialogOpening() decide which scope buttons, replace controls and info lines start enabled.
 * From then on followBoxes() keeps the dependent boxes in step with the boxes they hang on. Until
 * accept() gets past its empty-text check stored_ is only read, so Cancel or an empty find text
 * leaves the settings as they were.
 */
#include "projectview/ui/FindSectionTextDialog.h"

#include "platform/FixedField.h"
#include "platform/Services.h"
#include "projectview/rewrites/FindDialogRules.h"
#include "projectview/rewrites/RewriteStrings.h"
#include "projectview/ui/DialogControls.h"
#include "projectview/ui/DialogText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tamrin {

namespace {

// Eight of the options are stored as 2 for on and 1 for off; a box is ticked for exactly 2, so 0
// and 1 both open unticked. keepCase and logToMessageWindow use 1 and 0 instead, and must not be
// compared with kOn.
constexpr int kOn = 2;
constexpr int kMaxText = 80;

// Parts of a section (bit, id) and kinds of line (bit, id) with their boxes.
struct MaskBox {
    // bit is the shift into partMask or kindMask, id the box's object name and its key in boxes_.
    // The ids do not run in bit order, so neither can be worked out from the other.
    int bit, id;
    const char *english, *french;
};
constexpr MaskBox kParts[] = {{0, 1358, "Section &header", "&En-tête de section"},
                              {1, 1359, "PART &1", "PARTIE &1"},
                              {2, 423, "PART &2", "PARTIE &2"},
                              {3, 1362, "PART &3", "PARTIE &3"}};
constexpr MaskBox kKinds[] = {{0, 1360, "Section &title", "&Titre de section"},
                              {1, 1361, "Title &lines", "Lignes de t&itre"},
                              {2, 1364, "&Paragraphs", "&Paragraphes"},
                              {3, 424, "Spec &notes", "&Notes au rédacteur"},
                              {4, 1365, "T&ables", "T&ableaux"}};

QLineEdit* textEdit(int id, const char* text)
{
    auto* e = new QLineEdit(fromAnsi(text));
    e->setObjectName(QString::number(id));
    e->setMaxLength(kMaxText);
    return e;
}

} // namespace

FindSectionTextDialog::FindSectionTextDialog(FindTextSettings& stored, const FindTextSettings& display, bool replace,
                                             bool radiosEnabled, QWidget* parent)
    : QDialog(parent), stored_(stored), display_(display), radiosEnabled_(radiosEnabled)
{
    setObjectName("423");
    const bool fr = interfaceLanguage() == French;
    setWindowTitle(replace ? fromAnsi(rewriteString(rewritestr::ReplaceCaption)) : uiText("Find Text", "Rechercher"));
    const FindTextSettings& s = stored_;
    auto* top = new QVBoxLayout(this);

    auto* texts = new QGridLayout;
    auto* findLabel = new QLabel(uiText("&Find:", "&Chercher :"));
    texts->addWidget(findLabel, 0, 0);
    find_ = textEdit(1355, s.findText);
    findLabel->setBuddy(find_);
    texts->addWidget(find_, 0, 1);
    auto* replaceLabel = new QLabel(uiText("Replace &with:", "Re&mplacer par :"));
    replaceLabel->setObjectName("1368");
    texts->addWidget(replaceLabel, 1, 0);
    replaceText_ = textEdit(1371, s.replaceText);
    replaceLabel->setBuddy(replaceText_);
    texts->addWidget(replaceText_, 1, 1);
    top->addLayout(texts);

    auto* options = new QGroupBox(uiText("Match", "Correspondance"));
    auto* grid = new QGridLayout(options);
    grid->addWidget(addBox(1356, "Match &case", "Respecter la &casse", s.matchCase == kOn), 0, 0);
    grid->addWidget(addBox(1370, "Match &spaces", "Respecter les &espaces", s.matchSpace == kOn), 0, 1);
    grid->addWidget(addBox(1357, "&Whole words", "&Mots entiers", s.wholeWords == kOn), 1, 0);
    grid->addWidget(addBox(1367, "Case forms &apart", "Formes de casse &distinctes", s.caseFormsApart == kOn), 1, 1);
    grid->addWidget(addBox(1363, "In &brackets", "Entre cro&chets", s.inBrackets == kOn), 2, 0);
    grid->addWidget(addBox(1369, "Alone in brac&kets", "&Seul entre crochets", s.aloneInBrackets == kOn), 2, 1);
    QAbstractButton* keep = addBox(1373, "&Keep the case of each hit", "Garder la casse de chaque &occurrence",
                                   s.keepCase == 1);
    grid->addWidget(keep, 3, 0, 1, 2);
    top->addWidget(options);

    auto* where = new QHBoxLayout;
    auto* parts = new QGroupBox(uiText("Parts", "Parties"));
    auto* partList = new QVBoxLayout(parts);
    for (const MaskBox& b : kParts)
        partList->addWidget(addBox(b.id, b.english, b.french, (s.partMask >> b.bit) & 1));
    auto* kinds = new QGroupBox(uiText("Lines", "Lignes"));
    auto* kindList = new QVBoxLayout(kinds);
    for (const MaskBox& b : kKinds)
        kindList->addWidget(addBox(b.id, b.english, b.french, (s.kindMask >> b.bit) & 1));
    where->addWidget(parts);
    where->addWidget(kinds);
    top->addLayout(where);

    auto* scopeBox = new QGroupBox(uiText("Sections", "Sections"));
    auto* scopeList = new QVBoxLayout(scopeBox);
    scope_ = new QButtonGroup(this);
    const char* scopeTexts[3][2] = {{"&Edited sections", "Sections &modifiées"},
                                    {"All plain sec&tions", "&Toutes les sections"},
                                    {"Structured &masters", "&Sections maîtresses balisées"}};
    // The group id k is the scope value itself: findDialogOpening() answers with it in
    // checkedScope and accept() reads it back through checkedId(). Reordering the texts would make
    // the same number select other sections.
    for (int k = 0; k < 3; ++k) {
        auto* r = new QRadioButton(uiText(scopeTexts[k][0], scopeTexts[k][1]));
        r->setObjectName(QString::number(1350 + k));
        scope_->addButton(r, k);
        scopeList->addWidget(r);
    }
    languageLine_ = new QLabel(fromAnsi(findDialogLanguageLine(display_.spare[1] != 0, fr)));
    languageLine_->setObjectName("languageLine");
    filterLine_ = new QLabel(fromAnsi(findDialogFilterLine(display_.spare[2], fr)));
    filterLine_->setObjectName("filterLine");
    scopeList->addWidget(languageLine_);
    scopeList->addWidget(filterLine_);
    top->addWidget(scopeBox);

    auto* report = new QGroupBox(uiText("Report", "Rapport"));
    auto* reportList = new QVBoxLayout(report);
    reportList->addWidget(addBox(1366, "List e&very section", "Lister chaque secti&on", s.listEverySection == kOn));
    reportList->addWidget(addBox(1375, "Show the line te&xt", "Montrer le te&xte de la ligne", s.showLineText == kOn));
    reportList->addWidget(addBox(1374, "&Log to the message window", "&Journal dans la fenêtre des messages",
                                 s.logToMessageWindow == 1));
    top->addWidget(report);

    auto* buttons = okCancelButtons(this);
    top->addWidget(buttons);

    // The opening state is worked out on a copy: the caller's display values with the stored scope
    // put in, unless the caller forces scope 3. With display scope 0 and stored scope 1,
    // shown.scope is 1; with display scope 3 it stays 3 whatever is stored.
    FindTextSettings shown = display_;
    shown.scope = display_.scope == 3 ? 3 : s.scope;
    const FindDialogOpening opening = findDialogOpening(shown, replace, radiosEnabled);
    for (int k = 0; k < 3; ++k)
        scope_->button(k)->setEnabled(opening.scopeEnabled[k]);
    scope_->button(opening.checkedScope)->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{replaceLabel, replaceText_, keep})
        w->setEnabled(opening.replaceControls);
    languageLine_->setEnabled(opening.infoLines);
    filterLine_->setEnabled(opening.infoLines);
    // idClicked comes from the user's clicks, not from setChecked(), so the lines' first state is
    // set by hand just above.
    connect(scope_, &QButtonGroup::idClicked, this, [this](int id) {
        languageLine_->setEnabled(id == 2);
        filterLine_->setEnabled(id == 2);
    });
    for (int id : {1363, 1356, 1358})
        connect(boxes_[id], &QAbstractButton::toggled, this, [this] { followBoxes(); });
    // The ticks were set before the signals were connected, so the dependents need this first
    // pass.
    followBoxes();
}

// Every check box has to come through here: followBoxes() and accept() look boxes up with
// boxes_[id], which would insert a null pointer for an id that was never added.
QAbstractButton* FindSectionTextDialog::addBox(int id, const char* english, const char* french, bool checked)
{
    auto* b = new QCheckBox(uiText(english, french));
    b->setObjectName(QString::number(id));
    b->setChecked(checked);
    boxes_[id] = b;
    return b;
}

// Uses find() rather than operator[], so an unknown id gives null and adds no entry to the map.
QAbstractButton* FindSectionTextDialog::box(int id) const
{
    const auto it = boxes_.find(id);
    return it == boxes_.end() ? nullptr : it->second;
}

// Recomputes the three dependents from boxes 1363, 1356 and 1358. None of the dependents is itself
// one of these three, so unticking one here cannot call this method again.
void FindSectionTextDialog::followBoxes()
{
    const FindDialogDependents d =
        findDialogDependents(boxes_[1363]->isChecked(), boxes_[1356]->isChecked(), boxes_[1358]->isChecked());
    auto follow = [this](int id, bool enabled) {
        // A box is unticked as well as disabled, because accept() reads ticks without looking at
        // the enabled state. Enabling it again does not bring the earlier tick back.
        if (!enabled)
            boxes_[id]->setChecked(false);
        boxes_[id]->setEnabled(enabled);
    };
    follow(1369, d.aloneEnabled);
    follow(1367, d.caseApartEnabled);
    follow(1360, d.titleEnabled);
}

void FindSectionTextDialog::accept()
{
    const std::string findText = toAnsi(find_->text());
    if (findText.empty()) {
        notifier().show(Severity::Warning, formatMessage(rewriteString(rewritestr::EmptyFindText), {findText}));
        find_->setFocus();
        return;
    }
    FindTextSettings& s = stored_;
    auto onOff = [this](int id) { return boxes_[id]->isChecked() ? kOn : 1; };
    s.matchCase = onOff(1356);
    s.matchSpace = onOff(1370);
    s.wholeWords = onOff(1357);
    s.inBrackets = onOff(1363);
    s.aloneInBrackets = onOff(1369);
    s.caseFormsApart = onOff(1367);
    s.listEverySection = onOff(1366);
    s.showLineText = onOff(1375);
    s.keepCase = boxes_[1373]->isChecked() ? 1 : 0;
    s.logToMessageWindow = boxes_[1374]->isChecked() ? 1 : 0;
    // Rebuilt from zero, so bits without a box are dropped. Ticking PART 1 and PART 3 gives 2 | 8
    // = 10.
    s.partMask = 0;
    for (const MaskBox& b : kParts)
        if (boxes_[b.id]->isChecked())
            s.partMask = static_cast<std::uint16_t>(s.partMask | (1u << b.bit));
    s.kindMask = 0;
    for (const MaskBox& b : kKinds)
        if (boxes_[b.id]->isChecked())
            s.kindMask = static_cast<std::uint16_t>(s.kindMask | (1u << b.bit));
    // s.scope still holds the old value here; findDialogScope() takes it along with the checked
    // button, whether the radios were enabled and whether scope 3 was forced.
    s.scope = findDialogScope(s.scope, scope_->checkedId(), radiosEnabled_, display_.scope == 3);
    // The edits limit the Qt text to 80 characters; the cut here limits the converted text, which
    // is what the fields hold.
    copyToField(s.findText, findText.substr(0, kMaxText));
    copyToField(s.replaceText, toAnsi(replaceText_->text()).substr(0, kMaxText));
    QDialog::accept();
}

} // namespace tamrin
