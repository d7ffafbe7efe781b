/*
 * Builds two dialogs from a section's filter data: SectFilter asks which text to keep and shows
 * citation counts, and SectSummaryList lists the cited standards or sections. Both make their
 * table with makeList and then fill it with addRows, which replaces the first widths by ones that
 * fit the texts. SectFilter keeps its answer in filter_, set from the preset at construction and
 * from the radio buttons on OK. It opens the summary lists on top of itself.
 */
#include "shell/viewer/SectionFilterDialogs.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tamrin {
namespace {

// Columns without a positive width keep the header's default and count as 60 towards the minimum:
// widths 100, 0 and 40 give 200 + 24 = 224.
QTreeWidget* makeList(QWidget* parent, const QString& name, const std::vector<ListColumn>& columns)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setColumnCount(static_cast<int>(columns.size()));
    QStringList titles;
    for (const ListColumn& c : columns)
        titles << c.title;
    list->setHeaderLabels(titles);
    int total = 0;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const ListColumn& c = columns[static_cast<std::size_t>(i)];
        list->headerItem()->setTextAlignment(i, c.alignment | Qt::AlignVCenter);
        if (c.width > 0)
            list->setColumnWidth(i, c.width);
        total += c.width > 0 ? c.width : 60;
    }
    list->header()->setStretchLastSection(true);
    list->setMinimumWidth(total + 24);
    return list;
}

// N, the number of cells in a row, is fixed by the row type. The column list must have at least N
// entries, since columns[i] is read without a check.
template <std::size_t N>
void addRows(QTreeWidget& list, const std::vector<std::array<QString, N>>& rows, const std::vector<ListColumn>& columns)
{
    for (const auto& row : rows) {
        // Creating the item with the list as parent appends it and hands it over to the list, so
        // it is not deleted here.
        auto* item = new QTreeWidgetItem(&list);
        for (std::size_t i = 0; i < N; ++i) {
            item->setText(static_cast<int>(i), row[i]);
            item->setTextAlignment(static_cast<int>(i), columns[i].alignment | Qt::AlignVCenter);
        }
    }
    // The given widths, widened where this font's texts need more.
    int total = 0;
    // The last column is left out because it stretches. A given width of 50 with contents of 60
    // becomes 68, while 80 with contents of 40 stays 80; the two make a minimum of 148 + 80 = 228.
    // Writing i + 1 < N avoids the unsigned wrap that N - 1 would have at zero.
    for (std::size_t i = 0; i + 1 < N; ++i) {
        const int c = static_cast<int>(i);
        list.resizeColumnToContents(c);
        list.setColumnWidth(c, std::max(columns[i].width, list.columnWidth(c) + 8));
        total += list.columnWidth(c);
    }
    list.setMinimumWidth(total + 80);
}

} // namespace

SectFilter::SectFilter(int& filter, std::string_view number, const SectionFilterData& data, int preset, bool french,
                       QWidget* parent)
    : QDialog(parent), filter_(filter), data_(data), french_(french)
{
    setObjectName("172");
    setWindowTitle(filterCaption(number, french));
    // A preset outside 0 to 2 becomes 0. This must happen before the radio buttons are set, as
    // filter_ is then used as an index into radios_.
    filter_ = preset >= 0 && preset <= 2 ? preset : 0;

    auto* layout = new QVBoxLayout(this);
    auto* choices = new QButtonGroup(this);
    const QString texts[3] = {french ? QStringLiteral("Garder le texte privé et public") : "Keep private and public text",
                              french ? QStringLiteral("Texte privé seulement") : "Private text only",
                              french ? QStringLiteral("Texte public seulement") : "Public text only"};
    // The position of a radio button is the filter value: 0 keeps both texts, 1 the private, 2 the
    // public. Reordering the texts would change what choice() returns.
    for (int i = 0; i < 3; ++i) {
        radios_[i] = new QRadioButton(texts[i], this);
        radios_[i]->setObjectName(QString::number(1161 + i));
        choices->addButton(radios_[i], i);
        layout->addWidget(radios_[i]);
    }
    radios_[filter_]->setChecked(true);

    const FilterTotals totals = filterTotals(data);
    auto* grid = new QGridLayout;
    const QString rowNames[2] = {french ? QStringLiteral("Normes citées :") : "Standards cited:",
                                 french ? QStringLiteral("Sections citées :") : "Sections cited:"};
    const QString first = french ? QStringLiteral("d'abord en partie 1 :") : "first in Part 1:";
    const QString again = french ? QStringLiteral("citations répétées :") : "repeated citations:";
    // Labels take the even grid columns and values the odd ones, with the buttons in column 6. The
    // values are not shown in the order of statics: row 1 shows entries 4, 3 and 5 under the names
    // 1078, 1077 and 1079. A name is 1074 plus the entry's index, so ids and values must be
    // changed together.
    for (int r = 0; r < 2; ++r) {
        grid->addWidget(new QLabel(rowNames[r], this), r, 0);
        const int ids[3] = {1075 + 3 * r, 1074 + 3 * r, 1076 + 3 * r};
        const QString values[3] = {totals.statics[static_cast<std::size_t>(1 + 3 * r)],
                                   totals.statics[static_cast<std::size_t>(3 * r)],
                                   totals.statics[static_cast<std::size_t>(2 + 3 * r)]};
        for (int c = 0; c < 3; ++c) {
            if (c > 0)
                grid->addWidget(new QLabel(c == 1 ? first : again, this), r, 2 * c);
            auto* value = new QLabel(values[c], this);
            value->setObjectName(QString::number(ids[c]));
            value->setMinimumWidth(28);
            grid->addWidget(value, r, 2 * c + 1);
        }
    }
    standards_ = new QPushButton(french ? "Normes..." : "Standards...", this);
    standards_->setObjectName("3");
    standards_->setEnabled(totals.standardsButton);
    references_ = new QPushButton(french ? "Sections..." : "References...", this);
    references_->setObjectName("4");
    references_->setEnabled(totals.referencesButton);
    grid->addWidget(standards_, 0, 6);
    grid->addWidget(references_, 1, 6);
    layout->addLayout(grid);

    const auto columns = countColumns(french);
    list_ = makeList(this, "1023", columns);
    addRows(*list_, countRows(data.statistics, french), columns);
    // Makes room for 17 rows: a row of 18 and a header of 22 give 306 + 22 + 4 = 332. It has to
    // follow addRows, because sizeHintForRow returns -1 while the list is empty.
    list_->setMinimumHeight(list_->sizeHintForRow(0) * 17 + list_->header()->sizeHint().height() + 4);
    layout->addWidget(list_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    if (french)
        buttons->button(QDialogButtonBox::Cancel)->setText("Annuler");
    layout->addWidget(buttons);
    // The slot is virtual, so OK runs SectFilter::accept although QDialog::accept is named here.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(standards_, &QPushButton::clicked, this, &SectFilter::openStandards);
    connect(references_, &QPushButton::clicked, this, &SectFilter::openReferences);
}

// The button group lets only one button be checked and the constructor checks one, so the final 0
// is just a fallback.
int SectFilter::choice() const
{
    for (int i = 0; i < 3; ++i)
        if (radios_[i]->isChecked())
            return i;
    return 0;
}

// Stores the choice before the base class closes the dialog and lets exec return. Cancel does not
// come through here and leaves filter_ at the corrected preset: a preset of 7 ends as 0.
void SectFilter::accept()
{
    filter_ = choice();
    QDialog::accept();
}

void SectFilter::openStandards()
{
    // exec returns only when the list is closed, so the dialog can live on the stack, and its
    // result is not needed.
    SectSummaryList dialog(true, data_, french_, this);
    dialog.exec();
}

void SectFilter::openReferences()
{
    SectSummaryList dialog(false, data_, french_, this);
    dialog.exec();
}

// One flag picks the name, caption, columns and rows, which must agree for the cells to fall under
// their titles.
SectSummaryList::SectSummaryList(bool standards, const SectionFilterData& data, bool french, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(standards ? "173" : "174");
    setWindowTitle(standards ? standardsCaption(data.number, french) : referencesCaption(data.number, french));
    auto* layout = new QVBoxLayout(this);
    const auto columns = summaryColumns(standards, french);
    // SectFilter, the parent when opened from there, has labels named 1075 and 1076 too, so a
    // search by name should start at this dialog or give the widget type.
    list_ = makeList(this, standards ? "1075" : "1076", columns);
    addRows(*list_, summaryRows(standards ? data.standards : data.references, standards, french), columns);
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

} // namespace tamrin
