/*
 * Shows the division titles of one MasterFormat edition in a list and lets the user edit a row's
 * English and French titles. open admits one window at a time and hands it an opened database set.
 * Each fill reads all rows again and keeps those of the chosen edition in shown_, in the same
 * order as the list, so a row number leads to its record. An edit goes to the database first, then
 * to the shared titles object, and last back into the list.
 */
#include "sectiontext/ui/DivisionTitlesWindow.h"

#include "platform/CodePage1252Qt.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "sectiontext/databases/DivisionTitles.h"
#include "sectiontext/ui/EditTitleDialog.h"

#include <QHeaderView>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTreeWidget>

namespace tamrin {
namespace {

// Raised by the constructor and lowered by the destructor; open refuses while it is above zero.
int gOpenWindows = 0;

QString text(const char* english, const char* french)
{
    return QString::fromUtf8(interfaceLanguage() == French ? french : english);
}

} // namespace

// Gives null both when a window is already open and when the database can't be opened. The window
// deletes itself on closing, so the caller must not delete it after that.
DivisionTitlesWindow* DivisionTitlesWindow::open(const std::string& databasePath, DivisionTitles* titles,
                                                 QWidget* parent)
{
    if (gOpenWindows > 0)
        return nullptr;
    auto set = std::make_unique<CDAODivisionSet>(databasePath);
    if (set->openDatabase(false) != err::Ok)
        return nullptr;
    return new DivisionTitlesWindow(std::move(set), titles, parent);
}

int DivisionTitlesWindow::openCount()
{
    return gOpenWindows;
}

DivisionTitlesWindow::DivisionTitlesWindow(std::unique_ptr<CDAODivisionSet> set, DivisionTitles* titles,
                                           QWidget* parent)
    : QWidget(parent), set_(std::move(set)), titles_(titles), list_(new QTreeWidget(this)),
      edition2_(new QRadioButton(text("MasterFormat 2004", "MasterFormat 2004"), this)),
      edition1_(new QRadioButton(text("MasterFormat 1995", "MasterFormat 1995"), this))
{
    ++gOpenWindows;
    setObjectName("199");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(text("Division Titles", "Titres de divisions"));
    // editRow runs its dialog through this member, so assigning another function replaces the
    // modal exec.
    runDialog = [](EditTitleDialog& d) { return d.exec(); };

    edition2_->setObjectName(QString::number(kEdition2Radio));
    edition1_->setObjectName(QString::number(kEdition1Radio));
    edition2_->move(10, 10);
    edition1_->move(180, 10);
    // setChecked does not emit clicked, so this fills nothing; the first fill is at the end of the
    // constructor.
    edition2_->setChecked(true);
    connect(edition2_, &QRadioButton::clicked, this, [this] { chooseEdition(2); });
    connect(edition1_, &QRadioButton::clicked, this, [this] { chooseEdition(1); });

    list_->setObjectName("1001");
    list_->setRootIsDecorated(false);
    list_->setAllColumnsShowFocus(true);
    list_->setHeaderLabels({text("Division", "Division"), text("English Title", "Titre anglais"),
                            text("French Title", "Titre français")});
    list_->header()->setSectionsMovable(true);
    list_->headerItem()->setTextAlignment(0, Qt::AlignCenter);
    list_->setColumnWidth(0, 50);
    list_->setColumnWidth(1, 250);
    list_->setColumnWidth(2, 250);
    // Rows count from 1 in editRow. An item that is not found has index -1 and becomes row 0,
    // which editRow ignores.
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { editRow(list_->indexOfTopLevelItem(item) + 1); });
    resize(600, 420);
    fillList(edition_, 1);
}

DivisionTitlesWindow::~DivisionTitlesWindow()
{
    --gOpenWindows;
}

void DivisionTitlesWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Leaves room for the radio buttons above: a window of 600 by 420 gets a list of 575 by 365.
    list_->setGeometry(10, 40, event->size().width() - 25, event->size().height() - 55);
}

void DivisionTitlesWindow::fillList(int edition, int selectRow)
{
    list_->clear();
    // Cleared together with the list, because both must keep the same length and order.
    shown_.clear();
    std::vector<DivisionRow> rows;
    set_->readRows(rows);
    for (DivisionRow& r : rows) {
        if (r.catalogId != edition)
            continue;
        auto* item = new QTreeWidgetItem(
            QStringList{ansiToQString(r.division), ansiToQString(r.englishTitle), ansiToQString(r.frenchTitle)});
        item->setTextAlignment(0, Qt::AlignCenter);
        list_->addTopLevelItem(item);
        // Moved only after the item has taken its texts from the row.
        shown_.push_back(std::move(r));
    }
    // topLevelItem gives null outside the list, so an empty edition selects nothing.
    if (QTreeWidgetItem* chosen = list_->topLevelItem(selectRow - 1)) {
        list_->setCurrentItem(chosen);
        chosen->setSelected(true);
    }
}

void DivisionTitlesWindow::chooseEdition(int edition)
{
    edition_ = edition;
    edition2_->setChecked(edition == 2);
    edition1_->setChecked(edition == 1);
    fillList(edition, 1);
    list_->viewport()->update();
}

void DivisionTitlesWindow::editRow(int row)
{
    if (row < 1 || row > static_cast<int>(shown_.size()))
        return;
    // A copy, so the old titles and the key stay valid even if shown_ is filled again while the
    // dialog runs.
    const DivisionRow r = shown_[static_cast<std::size_t>(row - 1)];
    EditTitleDialog dialog(r.division, r.englishTitle, r.frenchTitle, this);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    const std::string english = dialog.englishTitle();
    const std::string french = dialog.frenchTitle();
    // An unset value means that title was not changed. If only the French title differs,
    // newEnglish stays unset.
    std::optional<std::string> newEnglish, newFrench;
    if (english != r.englishTitle)
        newEnglish = english;
    if (french != r.frenchTitle)
        newFrench = french;
    if (!newEnglish && !newFrench)
        return;
    // The row is found by its edition and code, never by its place in the list.
    if (set_->updateTitles(r.catalogId, r.division, newEnglish, newFrench) != 0) {
        notifier().show(Severity::Warning, "CDAODivisionView: Unable to update the titles of division " + r.division +
                                               " (edition " + std::to_string(r.catalogId) + ").");
        return;
    }
    // titles_ may be null. A failed reload only warns, since the database already holds the new
    // titles, and the list is still refilled.
    if (titles_)
        if (const StoreError rc = titles_->reload())
            notifier().show(Severity::Warning, "CDAODivisionView: The titles were updated, but could not be read "
                                               "again from the division-titles database, rc=" +
                                                   std::to_string(rc) + ".");
    // Reads the titles back from the database and selects the edited row again.
    fillList(edition_, row);
}

} // namespace tamrin
