/*
 * Pages through a table that is held wholly in memory. The constructor builds empty, read-only
 * widgets and touches no database; initialUpdate() then opens the set, reads every row into rows_
 * and shows the first. After that the buttons and showRecord() work on rows_ and index_ alone.
 */
#include "sectiontext/ui/SectionTitlesView.h"

#include "platform/CodePage1252Qt.h"
#include "platform/StringCatalog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tamrin {
namespace {

QString text(const char* english, const char* french)
{
    return QString::fromUtf8(interfaceLanguage() == French ? french : english);
}

} // namespace

SectionTitlesView::SectionTitlesView(std::string databasePath, QWidget* parent)
    : QWidget(parent), path_(std::move(databasePath))
{
    setObjectName("169");
    auto* form = new QFormLayout(this);
    const char* labels[][2] = {{"1995 number:", "Numéro 1995 :"},
                               {"2004 number:", "Numéro 2004 :"},
                               {"English title (1995):", "Titre anglais (1995) :"},
                               {"French title (1995):", "Titre français (1995) :"},
                               {"English title (2004):", "Titre anglais (2004) :"},
                               {"French title (2004):", "Titre français (2004) :"}};
    // The label order is the field order: showRecord() fills fields_ by the same positions, and
    // field(n) counts them from 0, so a change here needs the same change there.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i] = new QLineEdit(this);
        fields_[i]->setReadOnly(true);
        form->addRow(text(labels[i][0], labels[i][1]), fields_[i]);
    }
    const char* flagLabels[][2] = {{"1995 number used twice", "Numéro 1995 en double"},
                                   {"English title changed", "Titre anglais modifié"},
                                   {"French title changed", "Titre français modifié"}};
    for (std::size_t i = 0; i < flags_.size(); ++i) {
        flags_[i] = new QCheckBox(text(flagLabels[i][0], flagLabels[i][1]), this);
        // A check box has no read-only mode, so it is disabled to keep the user from changing it.
        flags_[i]->setEnabled(false);
        form->addRow(flags_[i]);
    }
    auto* moves = new QHBoxLayout;
    const char* buttons[][2] = {{"First", "Premier"}, {"Previous", "Précédent"}, {"Next", "Suivant"}, {"Last", "Dernier"}};
    for (int b = 0; b < 4; ++b) {
        auto* button = new QPushButton(text(buttons[b][0], buttons[b][1]), this);
        moves->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, b] {
            // All four targets are worked out on every click and one is picked by b. With 4
            // records and index_ 3, Next gives 4, clamped to 3. With no records last is -1; max()
            // keeps the upper bound at 0, as clamp needs low <= high, and showRecord(0) then does
            // nothing.
            const int last = recordCount() - 1;
            const int to[] = {0, index_ - 1, index_ + 1, last};
            showRecord(std::clamp(to[b], 0, std::max(last, 0)));
        });
    }
    form->addRow(moves);
    resize(560, sizeHint().height());
}

CDAOSectionTitlesSet& SectionTitlesView::recordSet()
{
    if (!set_)
        set_ = std::make_unique<CDAOSectionTitlesSet>(path_);
    return *set_;
}

bool SectionTitlesView::initialUpdate()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CDAOSectionTitlesSet& set = recordSet();
    // Rows are read only once the open has succeeded. On failure the window title and index_ keep
    // their values.
    const bool open = set.openDatabase(true) == err::Ok && set.readRows(rows_);
    if (open) {
        setWindowTitle(QString::fromStdString(set.databasePath()) + ":" + CDAOSectionTitlesSet::kTableName);
        showRecord(0);
    }
    QApplication::restoreOverrideCursor();
    return open;
}

void SectionTitlesView::showRecord(int index)
{
    // An index out of range leaves the shown record and index_ as they were.
    if (index < 0 || index >= recordCount())
        return;
    index_ = index;
    const SectionXrefRow& r = rows_[static_cast<std::size_t>(index)];
    const std::string* texts[] = {&r.mf1995, &r.mf2004, &r.englishTitle1995, &r.frenchTitle1995,
                                  &r.englishTitle2004, &r.frenchTitle2004};
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->setText(ansiToQString(*texts[i]));
    flags_[0]->setChecked(r.duplicate1995);
    flags_[1]->setChecked(r.englishChanged);
    flags_[2]->setChecked(r.frenchChanged);
}

} // namespace tamrin
