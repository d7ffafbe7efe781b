#include "projectview/ui/CTamrinPView.h"

#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "projectview/PFileViewers.h"
#include "projectview/ui/SectionListDelegate.h"
#include "store/project/RixPIO.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace tamrin {

namespace {

// Command ids of the project view whose work is built in other windows; they
// exist as actions so that menus can carry them, and stay disabled until then.
constexpr int kOtherCommands[] = {
    32775, 32777, 32780, 32781, 32785, 32797, 32798, 32800, 32801, 32802, 32803, 32804, 32805, 32806, 32807,
    32808, 32809, 32812, 32821, 32824, 32830, 32835, 32836, 32837, 32838, 32842, 32847, 32850, 32852, 32853,
    32854, 32855, 32856, 32857, 32859, 32860, 32862, 32863, 32865, 32866, 32867, 32868, 32869, 32870, 32871,
    32872, 32873, 32874, 32875, 32877, 32890, 32891, 32894, 32895, 32896, 32897, 32898, 32901, 32902, 32903,
    32904, 32905, 32906, 32909, 32910, 32911, 32912, 32913, 32914};

} // namespace

CTamrinPView::CTamrinPView(RixPIO& store, PFileViewers& model, QWidget* parent)
    : QTableView(parent), store_(store), model_(model)
{
    setModel(&model_);
    model_.setSelectionModel(selectionModel());
    setItemDelegate(new SectionListDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(true);
    setWordWrap(false);
    setIconSize(QSize(16, 16));
    // The column widths are the list's own pixel widths, made for a small
    // interface font: the list uses one of that size.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    horizontalHeader()->setFont(small);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    // A header click sorts by that column; the selected section stays selected.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        const QModelIndexList rows = selectionModel()->selectedRows();
        const codenum keep = rows.isEmpty() ? kNoSection : model_.codenumAt(rows.first().row());
        model_.refreshViews(false, column);
        model_.selectSection(keep);
    });
    connect(&model_, &PFileViewers::refreshed, this, &CTamrinPView::updateCommands);
    addActions();
}

void CTamrinPView::addActions()
{
    auto make = [this](int id, void (CTamrinPView::*slot)()) {
        auto* a = new QAction(this);
        a->setData(id);
        a->setObjectName(QString::number(id));
        if (slot)
            connect(a, &QAction::triggered, this, slot);
        else
            a->setEnabled(false);
        actions_[id] = a;
        QWidget::addAction(a);
    };
    make(kSectionRemove, &CTamrinPView::onSectionRemove);
    make(kSectionRestore, &CTamrinPView::onSectionRestore);
    make(kSectionToggleRemoved, &CTamrinPView::onSectionToggleRemoved);
    make(kRefreshList, &CTamrinPView::onRefreshList);
    for (int id : kOtherCommands)
        make(id, nullptr);
}

QAction* CTamrinPView::action(int id) const
{
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void CTamrinPView::selectAll() { selectDivision(-1); }

bool CTamrinPView::hasMultipleSelection() const { return selectionModel()->selectedRows().size() > 1; }

bool CTamrinPView::refreshCurrent()
{
    const CurrentRow before = model_.current();
    if (isNoSection(before.code))
        return false;
    const int row = model_.rowOf(before.code);
    if (row < 0 || !model_.makeRowCurrent(row)) {
        model_.clearCurrent();
        return false;
    }
    return true;
}

void CTamrinPView::updateCommands()
{
    refreshCurrent();
    const bool multiple = hasMultipleSelection();
    const CurrentRow& row = model_.current();
    actions_[kSectionRemove]->setEnabled(removeEnabled(row, multiple));
    actions_[kSectionRestore]->setEnabled(restoreEnabled(row, multiple));
    actions_[kSectionToggleRemoved]->setEnabled(toggleEnabled(row, multiple));
}

bool CTamrinPView::makeRowCurrent(int row)
{
    const bool made = model_.makeRowCurrent(row);
    updateCommands();
    return made;
}

void CTamrinPView::selectDivision(int division)
{
    QItemSelectionModel* selection = selectionModel();
    if (division != kExternalDivision)
        selection->clearSelection();
    // One selection of row ranges: a large project selects in one pass.
    selection->select(model_.divisionSelection(division), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    showSelectionCount();
    updateCommands();
}

int CTamrinPView::showSelectionCount()
{
    int count = 0;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        if (!model_.isSeparator(index.row()))
            ++count;
    statusSink().showText(formatMessage(loadString(153), {std::to_string(count)}));
    return count;
}

void CTamrinPView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A click outside the rows leaves the current row as it was.
    if (!index.isValid())
        return;
    makeRowCurrent(index.row());
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        if (model_.byDivision() && model_.isSeparator(index.row()))
            selectDivision(model_.current().division);
        else
            showSelectionCount();
    }
    updateCommands();
}

void CTamrinPView::keyPressEvent(QKeyEvent* event)
{
    QTableView::keyPressEvent(event);
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down)
        return;
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    makeRowCurrent(rows.first().row());
    if (model_.byDivision() && model_.isSeparator(rows.first().row()))
        selectDivision(model_.current().division);
}

void CTamrinPView::onSectionRemove()
{
    if (!refreshCurrent() || !removeEnabled(model_.current(), hasMultipleSelection()))
        return;
    const codenum code = model_.current().code;
    const SectionEntry& entry = store_.getSectionRecord(code).entry;
    if (entry.isMasterDerived() && model_.current().successors == 0 &&
        notifier().show(Severity::Question, loadString(146), Buttons::OkCancel) == Answer::Cancel)
        return;
    store_.openTransaction(code, cmd::RetireFile);
    store_.setSectionRetired(code, nullptr);
    store_.closeTransactionSectionProperties(code, cmd::RetireFile);
    model_.refreshViews(true, 0);
}

void CTamrinPView::onSectionRestore()
{
    if (!refreshCurrent() || !restoreEnabled(model_.current(), hasMultipleSelection()))
        return;
    const codenum code = model_.current().code;
    store_.openTransaction(code, cmd::RestoreFile);
    store_.resetSectionRetired(code, -1);
    store_.closeTransactionSectionProperties(code, cmd::RestoreFile);
    model_.refreshViews(true, 0);
}

void CTamrinPView::onSectionToggleRemoved()
{
    if (!refreshCurrent())
        return;
    if (model_.current().notRetired)
        onSectionRemove();
    else
        onSectionRestore();
}

void CTamrinPView::onRefreshList()
{
    if (store_.isSlotInUse(model_.slot()))
        store_.reassignParentCodes(model_.slot());
    model_.refreshViews(false, 0);
}

} // namespace tamrin
