/*
 * Shows a project's sections as a table and turns clicks, keys and menu choices into commands on
 * the section store. The model holds one current row and the view holds a separate selection, so
 * handlers look up the current section again by its code before they act on it and read the
 * selected rows on their own. Commands are actions kept by id; updateCommands works out their
 * state from the current row, the selection and the helpers set from outside. Handlers check their
 * command again when it fires, then refresh the list or the commands. An editor, header window
 * host, rewriter or status panes may be absent, and what depends on them is then disabled or
 * skipped.
 */
#include "projectview/ui/CTamrinPView.h"
#include "projectview/ui/ScopePopupChange.h"

#include "platform/CodePage1252Qt.h"
#include "platform/CommandIds.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "projectview/export/ExportCommandRules.h"
#include "projectview/export/SectionExport.h"
#include "projectview/copying/SectionDrag.h"
#include "projectview/operations/FindTextRun.h"
#include "projectview/printing/PrintCommandRules.h"
#include "projectview/printing/SectionPrint.h"
#include "projectview/operations/SectionOverrides.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/list/ProjectViewTexts.h"
#include "projectview/list/SectionQueries.h"
#include "projectview/operations/SectionSets.h"
#include "projectview/operations/UppercaseTitles.h"
#include "platform/AppSingletons.h"
#include "projectview/reports/ListOfContents.h"
#include "projectview/reports/RelatedSectionsReport.h"
#include "sectiontext/databases/DivisionTitles.h"
#include "store/undo/ChkPoint.h"
#include "projectview/reports/StandardsReport.h"
#include "projectview/headers/HeaderCommandRules.h"
#include "projectview/ui/HeaderWindowHost.h"
#include "projectview/ui/SectionEditing.h"
#include "projectview/ui/SectionRewriting.h"
#include "projectview/rewrites/RewriteCommandRules.h"
#include "projectview/ui/SectionListDelegate.h"
#include "projectview/ui/StatusPanes.h"
#include "store/file/EntryAttributes.h"
#include "store/project/RixPIO.h"
#include "store/undo/CommandLock.h"
#include "store/settings/SYSIO.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

namespace tamrin {

namespace {

// Command ids of the project view whose work is built in other windows; they
// exist as actions so that menus can carry them, and stay disabled until then.
constexpr int kOtherCommands[] = {cmdid::AddExternalSections, cmdid::LinkToProject};

// The commands that hand the current section to an editor.
constexpr int kEditCommands[] = {
    cmdid::SectionEdit, cmdid::SectionOpen, cmdid::GlobalReplace, cmdid::UpdateStandards, cmdid::SpellCheck,
    cmdid::DropSpecNotes, cmdid::DropOptions, cmdid::Reformat, cmdid::RenumberParagraphs, cmdid::SeparateLanguagesYes,
    cmdid::JoinLanguages, cmdid::SeparateLanguagesNo, cmdid::OpenWithProgram, cmdid::PrintSections,
    cmdid::PrintCurrentSection, cmdid::PrintCurrentSectionOptions};

// The current-section and project rewrites and the text-file conversion.
constexpr int kRewriteCommands[] = {cmdid::UppercaseSectionTitles, cmdid::RenumberSections, cmdid::RenumberTo2004,
                                    cmdid::ConvertNumbersInFile};

// The numbers of these ids matter: onFindText takes the language from (id - FindSelectedBoth) % 3
// and treats ids from ReplaceProjectBoth upwards as replacing. A renumbered or added id must keep
// that pattern.
constexpr int kFindCommands[] = {
    cmdid::FindSelectedBoth, cmdid::FindSelectedCurrent, cmdid::FindSelectedOther, cmdid::ReplaceProjectBoth,
    cmdid::ReplaceProjectCurrent, cmdid::ReplaceProjectOther};
// These ids, like the three groups below, are told apart by comparing them with the "both" and
// "current" ids, so whatever is neither counts as "other". Their numbers need no pattern, unlike
// the find ids.
constexpr int kUppercaseCommands[] = {
    cmdid::UppercaseBoth, cmdid::UppercaseCurrent, cmdid::UppercaseOther};
constexpr int kRelatedCommands[] = {cmdid::RelatedBoth, cmdid::RelatedCurrent, cmdid::RelatedOther};
constexpr int kLocCommands[] = {cmdid::ContentsBoth, cmdid::ContentsCurrent, cmdid::ContentsOther};
constexpr int kStandardsCommands[] = {cmdid::StandardsBoth, cmdid::StandardsCurrent, cmdid::StandardsOther};

} // namespace

// The order of the set-up counts: the model comes first, since the selection model and the
// header's columns come from it.
CTamrinPView::CTamrinPView(RixPIO& store, PFileViewers& model, QWidget* parent)
    : QTableView(parent), store_(store), model_(model)
{
    setModel(&model_);
    // setModel creates the selection model, so it can be handed over only now. A later setModel
    // would create another one and leave the list model holding the old one.
    model_.setSelectionModel(selectionModel());
    // The view does not own its delegate; the parent given here is what deletes it.
    setItemDelegate(new SectionListDelegate(this));
    // Whole-row selection is relied on later: selectedRowNumbers skips ranges that do not reach
    // from the first column to the last.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // One row a scroll step: a kept position is a top row.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setShowGrid(true);
    setWordWrap(false);
    setIconSize(QSize(16, 16));
    verticalHeader()->hide();
    // At least 18 pixels, so that the 16 pixel icon fits with a pixel above and below. A font 13
    // high gives 18, one 20 high gives 24.
    verticalHeader()->setDefaultSectionSize(std::max(18, fontMetrics().height() + 4));
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    // A header click sorts by that column; the selected section stays selected.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Sorting moves rows, so the section is remembered by its code and not by its row number.
        // With several rows selected, the topmost one is kept.
        const std::vector<int> rows = selectedRowNumbers();
        const codenum keep = rows.empty() ? kNoSection : model_.codenumAt(rows.front());
        model_.refreshViews(false, column);
        model_.selectSection(keep);
        if (model_.trackListToTree())
            model_.selectTreeItem(keep);
    });
    // The top row has to be read before the reset, while the view still has its old layout; the
    // refreshed handler below uses it and clears it again. It is kept only when the model asks for
    // it, the list is scrolled down and at least two rows fit on a page. With a viewport 400 high
    // and rows of 18, 22 rows fit, so a top row of 5 is kept. An empty list has row height 0,
    // which the test keeps out of the division.
    connect(&model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        keepTop_ = -1;
        const int top = rowAt(0);
        const int perPage = rowHeight(0) > 0 ? viewport()->height() / rowHeight(0) : 0;
        if (model_.keepPositionAsked() && model_.rowCount() > 1 && top > 0 && perPage > 1)
            keepTop_ = top;
    });
    connect(&model_, &PFileViewers::refreshed, this, [this] {
        // The scroll range follows the new rows only once the view is laid out again.
        updateGeometries();
        // Scrolling goes by rows, so the kept row number is also the scroll bar's value. If the
        // list has become shorter, the scroll bar limits it to its own range.
        if (keepTop_ >= 0)
            verticalScrollBar()->setValue(keepTop_);
        else
            scrollToTop();
        keepTop_ = -1;
        updateCommands();
    });
    addActions();
}

CTamrinPView::~CTamrinPView()
{
    if (headerHost_ && headerHost_->isHeaderWindowOpen())
        headerHost_->closeHeaderWindow();
}

// Creates the actions that the update methods look up with actions_[id]. An id used there but not
// made here would put a null pointer into the map and be called through it, so a new command has
// to be added here as well.
void CTamrinPView::addActions()
{
    // The view is the parent of the action and so deletes it. An action made without work starts
    // disabled, and updateCommands does not enable the ids in kOtherCommands.
    auto make = [this](int id, std::function<void()> work) {
        auto* a = new QAction(this);
        a->setData(id);
        a->setObjectName(QString::number(id));
        if (work)
            connect(a, &QAction::triggered, this, work);
        else
            a->setEnabled(false);
        actions_[id] = a;
        QWidget::addAction(a);
    };
    make(cmdid::SectionRemove, [this] { onSectionRemove(); });
    make(cmdid::SectionRestore, [this] { onSectionRestore(); });
    make(cmdid::SectionToggleRemoved, [this] { onSectionToggleRemoved(); });
    make(cmdid::RefreshList, [this] { onRefreshList(); });
    make(cmdid::ChangeHeaders, [this] { onHeaderChange(); });
    make(cmdid::ResizeHeaders, [this] { onHeaderResize(); });
    make(cmdid::ProjectHeaderWindow, [this] { onHeaderWindow(); });
    for (int id : kOtherCommands)
        make(id, nullptr);
    // The id is captured by value because the loop variable is gone by the time the action fires.
    // The editor is looked at only then, so it may be set or changed after the actions are made.
    for (int id : kEditCommands)
        make(id, [this, id] {
            if (editing_)
                editing_->runEditCommand(id);
        });
    for (int id : kFindCommands)
        make(id, [this, id] { onFindText(id); });
    for (int id : kUppercaseCommands)
        make(id, [this, id] { onUppercaseTitles(id); });
    for (int id : kRewriteCommands)
        make(id, [this, id] { onRewrite(id); });
    for (int id : kRelatedCommands)
        make(id, [this, id] { onRelatedSections(id); });
    for (int id : kStandardsCommands)
        make(id, [this, id] { onReferencedStandards(id); });
    for (int id : kLocCommands)
        make(id, [this, id] { onListOfContents(id); });
    for (int id : overrideCommandIds())
        make(id, [this, id] { onResetOverride(id); });
    for (int id : kExportCommands)
        make(id, [this, id] { onExport(id); });
    make(cmdid::CopySectionsToNewProject, [this] { onCopyToProject(); });
    for (int id : kPrintCommands)
        make(id, [this, id] { onPrint(id); });
}

// Returns null for an unknown id and leaves the map as it is, where actions_[id] would insert an
// empty entry.
QAction* CTamrinPView::action(int id) const
{
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

// Passing null takes the work away again, and the update that follows disables the find and
// replace commands.
void CTamrinPView::setFindTextWork(FindTextWork* work)
{
    findWork_ = work;
    updateCommands();
}

void CTamrinPView::setSectionRewriting(SectionRewriting* rewriting)
{
    rewriting_ = rewriting;
    updateCommands();
}

// The uppercase commands need both pointers; with either one null they are disabled.
void CTamrinPView::setTitleWork(TitleWork* work, ChkPoint* checkpoints)
{
    titleWork_ = work;
    checkpoints_ = checkpoints;
    updateCommands();
}

// Only the value 1 is tested for in both languages; other numbers count as the second case. The
// first language steers the commands, while the status language and the filter mode are used only
// for the status panes.
void CTamrinPView::setLanguages(int language, int statusLanguage, int filterMode)
{
    language_ = language;
    statusLanguage_ = statusLanguage;
    filterMode_ = filterMode;
    updateCommands();
}

// Replaces Qt's own select-all, which Ctrl+A also calls, so that the status line shows the count
// and the commands are updated as after a division is selected.
void CTamrinPView::selectAll() { selectDivision(-1); }

// Separator rows count as well: one section together with a separator row is a multiple selection,
// although selectedSections then gives a single code.
bool CTamrinPView::hasMultipleSelection() const { return selectedRowNumbers().size() > 1; }

// Marks the rows first and collects them afterwards, so the result is in ascending order without
// duplicates, however the ranges lie. Ranges 4 to 6 and 1 to 2 give 1, 2, 4, 5, 6. Callers rely on
// the order: front() is the topmost selected row.
std::vector<int> CTamrinPView::selectedRowNumbers() const
{
    const int rows = model_.rowCount();
    const int lastColumn = model_.columnCount() - 1;
    std::vector<char> taken(static_cast<std::size_t>(rows), 0);
    // A range that covers only part of the columns is not a selected row. The limit on r keeps a
    // range that reaches past the model's last row from writing beyond the marks.
    for (const QItemSelectionRange& range : selectionModel()->selection())
        if (range.isValid() && range.left() == 0 && range.right() == lastColumn)
            for (int r = range.top(); r <= range.bottom() && r < rows; ++r)
                taken[static_cast<std::size_t>(r)] = 1;
    std::vector<int> numbers;
    for (int r = 0; r < rows; ++r)
        if (taken[static_cast<std::size_t>(r)])
            numbers.push_back(r);
    return numbers;
}

// The codes come in list order, without the separator rows, which stand for no section.
std::vector<codenum> CTamrinPView::selectedSections() const
{
    std::vector<codenum> codes;
    for (int row : selectedRowNumbers())
        if (!model_.isSeparator(row))
            codes.push_back(model_.codenumAt(row));
    return codes;
}

// Counts with the same call and the same flags as onFindText, so that the state of a command and
// the request it later makes agree on how many selected sections can be used.
int CTamrinPView::usableSelected() const
{
    return collectSelectedSections(store_, selectedSections(), true, false, nullptr);
}

// Finds the current section again by its code, since a refresh may have moved or dropped its row.
// False means there is no section to work on. If none was current, for example on a separator row,
// the model is left alone and its division stays known; if the section is no longer listed, the
// current row is cleared.
bool CTamrinPView::refreshCurrent()
{
    // A copy, because makeRowCurrent below changes the row that current() refers to.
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

// Has to run after whatever changes the current row, the selection or a helper, because the
// handlers refuse a command whose action is disabled. The current row is refreshed before it is
// read, or the rules would judge a section by outdated values.
void CTamrinPView::updateCommands()
{
    refreshCurrent();
    const bool multiple = hasMultipleSelection();
    const CurrentRow& row = model_.current();
    actions_[cmdid::SectionRemove]->setEnabled(removeEnabled(row, multiple));
    actions_[cmdid::SectionRestore]->setEnabled(restoreEnabled(row, multiple));
    actions_[cmdid::SectionToggleRemoved]->setEnabled(toggleEnabled(row, multiple));
    for (int id : kEditCommands) {
        actions_[id]->setEnabled(editing_ && editing_->editCommandEnabled(id, multiple));
        // An empty text leaves the menu's own.
        actions_[id]->setText(editing_ ? ansiToQString(editing_->editCommandText(id, multiple, model_.frenchInterface()))
                                       : QString());
    }
    updateScopeCommands();
    updateRewriteCommands(row, multiple);
    updateOverrideCommands(row, multiple);
    updateHeaderCommands();
    updateExportCommands(row, multiple);
    actions_[cmdid::CopySectionsToNewProject]->setEnabled(copyEnabled());
    updatePrintCommands();
    updateStatusPanes();
}

// The two section commands get a null entry when the current section is missing, invalid or
// removed. The project command needs only a list that is not empty, and the file conversion needs
// no section at all.
void CTamrinPView::updateRewriteCommands(const CurrentRow& row, bool multiple)
{
    // The order of the tests matters: the record is fetched only for a code that the store has
    // confirmed.
    const bool current = !isNoSection(row.code) && store_.isValidCode(row.code) && row.notRetired;
    const SectionEntry* entry = current ? &store_.getSectionRecord(row.code).entry : nullptr;
    const bool on = rewriting_ != nullptr;
    actions_[cmdid::UppercaseSectionTitles]->setEnabled(on && uppercaseSectionEnabled(entry, multiple));
    actions_[cmdid::RenumberSections]->setEnabled(on && renumberSectionEnabled(entry, multiple));
    actions_[cmdid::RenumberTo2004]->setEnabled(on && model_.total() > 0);
    actions_[cmdid::ConvertNumbersInFile]->setEnabled(on);
}

void CTamrinPView::onRewrite(int id)
{
    QAction* a = action(id);
    if (!rewriting_ || !a || !a->isEnabled())
        return;
    // Taken before refreshCurrent, which keeps this code when it succeeds and clears the current
    // row when the section is gone. In the second case the rewrite is skipped.
    const codenum code = model_.current().code;
    switch (id) {
    case cmdid::UppercaseSectionTitles:
        if (refreshCurrent())
            rewriting_->uppercaseSectionTitles(code);
        break;
    case cmdid::RenumberSections:
        if (refreshCurrent())
            rewriting_->renumberSection(code);
        break;
    case cmdid::RenumberTo2004:
        rewriting_->renumberProject(model_.slot());
        break;
    // Stands for ConvertNumbersInFile. A new id in kRewriteCommands without a case of its own
    // would end up here.
    default:
        rewriting_->convertNumbersInFile();
        break;
    }
    updateCommands();
}

// A removed section still gets its state worked out, so that its check marks can be shown; it is
// only passed on as not usable, as is any section while several rows are selected. Without a valid
// section the commands are disabled and unchecked but keep their last text.
void CTamrinPView::updateOverrideCommands(const CurrentRow& row, bool multiple)
{
    const bool current = !isNoSection(row.code) && store_.isValidCode(row.code);
    const bool usable = current && row.notRetired && !multiple;
    const bool fr = model_.frenchInterface();
    const SectionRecord* record = current ? &store_.getSectionRecord(row.code) : nullptr;
    // The project's layout comes from the slot in the section's code, and is left at its defaults
    // when there is no section to take a slot from.
    const HdrLayout project = current ? effectiveProjectLayout(*store_.slot(codeSlot(row.code)).header) : HdrLayout{};
    for (int id : overrideCommandIds()) {
        QAction* a = actions_[id];
        if (!record) {
            a->setEnabled(false);
            a->setChecked(false);
            continue;
        }
        const OverrideCommandState s = overrideCommandState(id, usable, record->format, record->layout, project, fr);
        a->setEnabled(s.enabled);
        a->setCheckable(s.checked);
        a->setChecked(s.checked);
        if (!s.text.empty())
            a->setText(ansiToQString(s.text));
    }
}

void CTamrinPView::onResetOverride(int id)
{
    QAction* a = action(id);
    const codenum code = model_.current().code;
    if (!a || !a->isEnabled() || isNoSection(code))
        return;
    const StoreError rc = applyOverrideCommand(store_, code, id);
    if (rc == err::LockNotHeld)
        notifier().show(Severity::Warning, "RixPView: " + commandRefusedText("reset the section's format"));
    // A checkable action flips its own mark when it is triggered, so the marks are set again here
    // from what the store now holds.
    updateCommands();
}

void CTamrinPView::updateHeaderCommands()
{
    HeaderCommandInputs in;
    in.hasSections = model_.total() > 0;
    in.windowOpen = headerHost_ && headerHost_->isHeaderWindowOpen();
    in.perSectionLayouts = model_.settings().settings.ViewHeaderSectionLayout != 0;
    // The host is asked for a mode only while its window is open; otherwise the mode is 0.
    in.mode = in.windowOpen ? headerHost_->headerWindowMode() : 0;
    const int slot = model_.slot();
    in.projectKind = store_.isSlotInUse(slot) ? store_.slot(slot).header->kind : 0;
    for (int id : {cmdid::ChangeHeaders, cmdid::ResizeHeaders, cmdid::ProjectHeaderWindow}) {
        const HeaderCommandState state = headerCommandState(id, in);
        // The rule is not told whether there is a host at all, so for the window command that is
        // tested here. The other two act only on an open window, which implies a host.
        actions_[id]->setEnabled(state.enabled && (id == cmdid::ProjectHeaderWindow ? headerHost_ != nullptr : true));
        actions_[id]->setText(ansiToQString(state.text));
    }
}

// Works through the open window's own button: true presses the one for changing, false in
// onHeaderResize the one for resizing.
void CTamrinPView::onHeaderChange()
{
    if (headerHost_ && headerHost_->isHeaderWindowOpen())
        headerHost_->pressHeaderButton(true);
    updateCommands();
}

void CTamrinPView::onHeaderResize()
{
    if (headerHost_ && headerHost_->isHeaderWindowOpen())
        headerHost_->pressHeaderButton(false);
    updateCommands();
}

// Opens the header window, or closes it if it is open.
void CTamrinPView::onHeaderWindow()
{
    if (!headerHost_)
        return;
    if (headerHost_->isHeaderWindowOpen()) {
        // A window in the middle of an edit refuses and stays.
        headerHost_->closeHeaderWindow();
        updateCommands();
        return;
    }
    codenum code = model_.current().code;
    // With no usable current section, the window opens on the first section of the project, in the
    // store's order, whose source type is 0. If there is none, it opens without a section.
    if (isNoSection(code) || !store_.isValidCode(code)) {
        const SectAttrFilter plain = SectAttrFilter::all();
        code = kNoSection;
        for (codenum c = store_.findFirstSection(model_.slot(), true, plain); !isNoSection(c);
             c = store_.findNextSection(c, true, plain))
            if (store_.getSectionRecord(c).entry.sourceType == 0) {
                code = c;
                break;
            }
    } else if (store_.getSectionRecord(code).entry.sourceType == 5) {
        code = kNoSection; // an external document has no header to show
    }
    headerHost_->openHeaderWindow(code, QRect());
    updateCommands();
}

void CTamrinPView::updateScopeCommands()
{
    const ProjectLanguages project = ProjectLanguages::of(model_.counters());
    // Counted once for the whole group, and not at all when neither find nor title work is set;
    // the commands are then given 0.
    const int selected = findWork_ || titleWork_ ? usableSelected() : 0;
    const bool fr = model_.frenchInterface();
    // A command whose helper is missing is only disabled. Its text stays as the last update left
    // it.
    auto update = [&](int id, bool available) {
        QAction* a = actions_[id];
        if (!available)
            a->setEnabled(false);
        else
            applyCommandState(*a, commandScopeState(id, project, selected, language_ == 1, fr));
    };
    for (int id : kFindCommands)
        update(id, findWork_ != nullptr);
    for (int id : kUppercaseCommands)
        update(id, titleWork_ != nullptr && checkpoints_ != nullptr);
    for (int id : kRelatedCommands)
        update(id, true);
    for (int id : kStandardsCommands)
        update(id, true);
    // The contents commands take the application's ChkPoint, not the one given to setTitleWork.
    // onListOfContents asks for it again when it runs.
    for (int id : kLocCommands)
        update(id, appSingleton<ChkPoint>() != nullptr);
}

void CTamrinPView::updateStatusPanes()
{
    if (!panes_)
        return;
    const bool fr = model_.frenchInterface();
    const codenum code = model_.current().code;
    // The filter counts as applying when there is no valid current section, and otherwise only
    // when the section is derived from a master.
    const bool applies = isNoSection(code) || !store_.isValidCode(code) ||
                         store_.getSectionRecord(code).entry.isMasterDerived();
    panes_->setPaneText(StatusPanes::Language, ansiToQString(languageStatusText(statusLanguage_ == 1, fr)));
    panes_->setPaneText(StatusPanes::Filter, ansiToQString(filterStatusText(filterMode_, applies, fr)));
}

// On a separator row there is no section, so the tree and the header window stay as they are, but
// the commands are still updated. The result tells whether the model accepted the row.
bool CTamrinPView::makeRowCurrent(int row, int clickKind)
{
    const bool made = model_.makeRowCurrent(row);
    const codenum code = model_.current().code;
    if (made && !isNoSection(code)) {
        if (model_.trackListToTree())
            model_.selectTreeItem(code);
        followCurrentInHeaderWindow(code, store_.getSectionRecord(code).entry.level == sectionattr::kLevelExternal,
                                    clickKind);
    }
    updateCommands();
    return made;
}

void CTamrinPView::followCurrentInHeaderWindow(codenum code, bool external, int clickKind)
{
    if (!headerHost_)
        return;
    // For an external section an open window is opened anew without its old place, and no layout
    // status is shown.
    if (external) {
        if (headerHost_->isHeaderWindowOpen()) {
            headerHost_->closeHeaderWindow();
            headerHost_->openHeaderWindow(code, QRect());
        }
        return;
    }
    // The window is moved to another section by closing and opening it, so its rectangle has to be
    // read before the close for it to come back in the same place.
    headerWasOpen_ = headerHost_->isHeaderWindowOpen();
    if (headerWasOpen_) {
        headerRect_ = headerHost_->headerWindowRect();
        headerHost_->closeHeaderWindow();
        headerHost_->openHeaderWindow(code, headerRect_);
    }
    // Runs whether or not a window is open, and tells the host whether a right click led here.
    headerHost_->showHeaderLayoutStatus(code, clickKind == kRightClick);
}

// Replaces the selection with the rows of one division, except for the external division, whose
// rows are added to what is already selected.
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

// Counts sections, not rows: a separator selected together with its 12 sections shows 12.
int CTamrinPView::showSelectionCount()
{
    const int count = static_cast<int>(selectedSections().size());
    statusSink().showText(formatMessage(loadString(153), {std::to_string(count)}));
    return count;
}

void CTamrinPView::mousePressEvent(QMouseEvent* event)
{
    // Any click in a project list ends a drag of sections; a left one drops them here.
    const int copied = finishDrag(event->button() == Qt::LeftButton);
    // Looked up after the drag has ended, so the row is found in the list as the drop left it.
    const QModelIndex index = indexAt(event->position().toPoint());
    // A click outside the rows leaves the current row as it was.
    if (!index.isValid()) {
        if (copied >= 0)
            statusSink().showText(formatMessage(loadString(154), {std::to_string(copied)}));
        updateCommands();
        return;
    }
    const bool right = event->button() == Qt::RightButton;
    if (right)
        clickPoint_ = event->position().toPoint();
    // The row becomes current before Qt changes the selection. The current row therefore follows
    // the click even when Ctrl takes that row out of the selection.
    makeRowCurrent(index.row(), right ? kRightClick : kLeftClick);
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        // Has to come after Qt's own handling, which would otherwise reduce the selection to the
        // separator row alone.
        if (model_.byDivision() && model_.isSeparator(index.row()))
            selectDivision(model_.current().division);
        else
            showSelectionCount();
    }
    // makeRowCurrent updated the commands while the old selection still stood, so they are worked
    // out again for the new one.
    updateCommands();
}

void CTamrinPView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    // Only a double click on a row opens something.
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        onDoubleClick();
}

void CTamrinPView::onDoubleClick()
{
    // A separator row has no section, so a double click on it ends here.
    if (!refreshCurrent() || !editing_)
        return;
    const CurrentRow& row = model_.current();
    const codenum code = row.code;
    const SectionEntry& entry = store_.getSectionRecord(code).entry;
    if (entry.level == sectionattr::kLevelExternal) {
        editing_->editExternalSection(code);
        return;
    }
    // A master without successors is opened. With two or more it is refused with a message; with
    // exactly one, the languages decide.
    if (entry.isMasterDerived() && row.successors > 0) {
        // A structured master is opened again only for the language it has no version in yet.
        bool open = false;
        if (row.successors == 1) {
            const codenum newer = firstSuccessor(store_, code);
            const bool frenchProject = store_.slot(codeSlot(code)).header->language == 1;
            const bool newerFrench = !isNoSection(newer) && formatIsFrench(store_.getSectionRecord(newer).format);
            // The section opens when its only successor is in the language the project is not set
            // to. In a French project a French successor refuses it and another one opens it; in
            // other projects it is the reverse.
            open = frenchProject ? !newerFrench : newerFrench;
        }
        if (!open) {
            statusSink().showString(177);
            return;
        }
    }
    editing_->editSection(code, SectionEditing::kRunEditor, SectionEditing::kFromDoubleClick);
}

void CTamrinPView::keyPressEvent(QKeyEvent* event)
{
    // Qt moves the selection first, and the current row then follows it. After Shift+Down over
    // rows 3 to 5 the current row is 3, the topmost. Keys other than Up and Down leave the current
    // row alone.
    QTableView::keyPressEvent(event);
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down)
        return;
    const std::vector<int> rows = selectedRowNumbers();
    if (rows.empty())
        return;
    makeRowCurrent(rows.front());
    if (model_.byDivision() && model_.isSeparator(rows.front()))
        selectDivision(model_.current().division);
}

// Returns null when there is nothing to show. The menu is a child of the view, which deletes it at
// the latest when it is destroyed itself.
QMenu* CTamrinPView::buildContextMenu()
{
    // No section but a known division means that the current row is a separator, so the menu is
    // made to work on that whole division.
    if (model_.byDivision() && isNoSection(model_.current().code) && model_.current().division >= 0)
        selectDivision(model_.current().division);
    // The entries below copy their enabled state from the actions, so these have to be up to date
    // first.
    updateCommands();
    const CurrentRow& row = model_.current();
    const bool frenchProject =
        store_.isSlotInUse(model_.slot()) && store_.slot(model_.slot()).header->language == 1;
    const std::vector<MenuItem> items =
        contextMenuItems(row.icon, frenchProject, row.actionable && !row.notRetired, model_.frenchInterface());
    if (items.empty())
        return nullptr;
    auto* menu = new QMenu(this);
    for (const MenuItem& item : items) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        // An entry is separate from the command's action, because it has a text of its own.
        // Choosing it triggers the action, so both ways lead to the same handler; an id without an
        // action appears disabled.
        QAction* entry = menu->addAction(ansiToQString(item.text));
        entry->setData(item.id);
        QAction* command = action(item.id);
        entry->setEnabled(command && command->isEnabled());
        if (command)
            connect(entry, &QAction::triggered, command, &QAction::trigger);
    }
    return menu;
}

void CTamrinPView::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click outside the rows does nothing.
    if (event->reason() == QContextMenuEvent::Mouse && !indexAt(event->pos()).isValid())
        return;
    QMenu* menu = buildContextMenu();
    if (!menu)
        return;
    // popup returns at once, so the menu cannot be deleted here and has to delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// The narrowest useful width of each column, measured on reference texts in the view's present
// style and font. The last of the eight stays 0, as no minimum is measured for it.
std::array<int, 8> CTamrinPView::columnMinimums() const
{
    const auto texts = columnReferenceTexts(model_.numberForm(), model_.settings().settings.ShowUserNameOverUserNumber != 0,
                                            model_.frenchInterface());
    std::array<int, 8> widths{};
    // What the style needs for the text (and column 0's state icon), plus the grid line.
    auto needed = [this](const std::string& text, bool icon) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.text = ansiToQString(text);
        option.features |= QStyleOptionViewItem::HasDisplay;
        if (icon) {
            option.features |= QStyleOptionViewItem::HasDecoration;
            option.decorationSize = iconSize();
        }
        // Never below the header's own minimum, since the header would not make the column
        // narrower anyway.
        return std::max(style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width() + 1,
                        horizontalHeader()->minimumSectionSize());
    };
    for (std::size_t c = 0; c + 1 < widths.size(); ++c)
        widths[c] = needed(texts[c], c == 0);
    // Column 0 also holds the row's indent, and the separator rows when listing by division.
    const int indents = (model_.byDivision() ? 1 : 0) + (model_.showRetired() ? 1 : 0);
    // With both settings on, column 0 grows by two indent steps; with one, by a single step.
    widths[0] += indents * SectionListDelegate::kIndentStep;
    if (model_.byDivision())
        widths[0] = std::max(widths[0], needed(separatorText(0), true));
    return widths;
}

void CTamrinPView::setColumnWidths(int total)
{
    lastTotal_ = total;
    // The pane's width less the list's frame: the title column ends at the edge.
    const auto widths = model_.columnWidths(std::max(0, total - 2 * frameWidth()), columnMinimums());
    for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
        // The header keeps a column at least at its minimum: a column of width 0 is hidden instead.
        const int width = widths[static_cast<std::size_t>(c)];
        horizontalHeader()->setSectionHidden(c, width == 0);
        if (width > 0)
            horizontalHeader()->resizeSection(c, width);
    }
}

// Stores, for each place from left to right, the column shown there: with the fourth column
// dragged to the front the order begins 3, 0, 1, 2. A header without the full set of columns is
// skipped, so that no partial order replaces the stored one.
void CTamrinPView::saveColumnOrder()
{
    const QHeaderView* header = horizontalHeader();
    if (header->count() != kListColumns)
        return;
    PFileViewers::ColumnOrder order{};
    for (int v = 0; v < kListColumns; ++v)
        order[static_cast<std::size_t>(v)] = header->logicalIndex(v);
    model_.setColumnOrder(order);
}

void CTamrinPView::restoreColumnOrder()
{
    QHeaderView* header = horizontalHeader();
    if (header->count() != kListColumns)
        return;
    const PFileViewers::ColumnOrder& order = model_.columnOrder();
    // Works from left to right, so the places before v are already settled and a move only shifts
    // those after it. For an order beginning 2, 0, 1, column 2 moves to the front, and 0 and 1 are
    // then in place without a move.
    for (int v = 0; v < kListColumns; ++v) {
        const int logical = order[static_cast<std::size_t>(v)];
        if (header->visualIndex(logical) != v)
            header->moveSection(header->visualIndex(logical), v);
    }
}

void CTamrinPView::onSectionRemove()
{
    // The rule is tested again and not just the action's state, because onSectionToggleRemoved
    // calls this directly.
    if (!refreshCurrent() || !removeEnabled(model_.current(), hasMultipleSelection()))
        return;
    const codenum code = model_.current().code;
    const SectionEntry& entry = store_.getSectionRecord(code).entry;
    // Asks only for a section derived from a master that has no successor. Cancel leaves the store
    // and the list untouched.
    if (entry.isMasterDerived() && model_.current().successors == 0 &&
        notifier().show(Severity::Question, loadString(146), Buttons::OkCancel) == Answer::Cancel)
        return;
    const StoreError rc = store_.changeSectionProperties(code, cmd::RetireFile, [&] {
        store_.setSectionRetired(code, nullptr);
    });
    // The list is refreshed even after a refusal, so it shows what the store really holds.
    if (rc == err::LockNotHeld)
        notifier().show(Severity::Warning, commandRefusedText("remove the section"));
    model_.refreshViews(true, 0);
}

void CTamrinPView::onSectionRestore()
{
    if (!refreshCurrent() || !restoreEnabled(model_.current(), hasMultipleSelection()))
        return;
    const codenum code = model_.current().code;
    const StoreError rc = store_.changeSectionProperties(code, cmd::RestoreFile, [&] {
        store_.resetSectionRetired(code, -1);
        // Undoing a removal is a change of its own, saved as the removal was:
        // without the mark the project would keep the section removed.
        store_.markSectionChanged(code);
    });
    if (rc == err::LockNotHeld)
        notifier().show(Severity::Warning, commandRefusedText("restore the section"));
    model_.refreshViews(true, 0);
}

// Both methods test their own rule again, so a toggle that is not allowed changes nothing.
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
    // The parents are assigned before the refresh, so that the list is built from the new ones. If
    // the slot is not in use, only the list is refreshed.
    if (store_.isSlotInUse(model_.slot()))
        (void)store_.reassignParentCodes(model_.slot()); // in use: cannot fail
    model_.refreshViews(false, 0);
}

void CTamrinPView::onFindText(int id)
{
    QAction* a = action(id);
    if (!findWork_ || !a || !a->isEnabled())
        return;
    const bool so = ProjectLanguages::of(model_.counters()).structuredOnly();
    const std::vector<codenum> selected = selectedSections();
    const int usable = collectSelectedSections(store_, selected, true, false, nullptr);
    FindTextRequest request;
    request.slot = model_.slot();
    request.replace = id >= cmdid::ReplaceProjectBoth;
    request.structuredOnly = so;
    const int variant = (id - cmdid::FindSelectedBoth) % 3; // 0 both, 1 current, 2 other
    request.languageSelector = variant == 0 ? 3 : variant;
    request.language = variant == 0   ? kBothLanguages
                       : variant == 1 ? currentLanguage(language_ == 1)
                                      : otherLanguage(language_ == 1);
    // The selection is used only if it holds a usable section, and then depending on the command.
    // With 4 usable sections in a structured-only project, FindSelectedBoth searches those 4,
    // while FindSelectedCurrent and FindSelectedOther do not use them; in other projects it is the
    // other way round. ReplaceProjectBoth ignores the selection, and the two remaining replace
    // commands use it in either kind of project.
    switch (id) {
    case cmdid::FindSelectedBoth:
        request.useSelection = usable > 0 && so;
        break;
    case cmdid::FindSelectedCurrent:
    case cmdid::FindSelectedOther:
        request.useSelection = usable > 0 && !so;
        break;
    case cmdid::ReplaceProjectBoth:
        request.useSelection = false;
        break;
    default:
        request.useSelection = usable > 0;
        break;
    }
    runFindText(store_, model_.settings(), request, selected, *findWork_);
}

void CTamrinPView::onUppercaseTitles(int id)
{
    QAction* a = action(id);
    if (!titleWork_ || !checkpoints_ || !a || !a->isEnabled())
        return;
    const int language = id == cmdid::UppercaseBoth   ? kBothLanguages
                         : id == cmdid::UppercaseCurrent ? currentLanguage(language_ == 1)
                                       : otherLanguage(language_ == 1);
    uppercaseProjectTitles(store_, *checkpoints_, model_.slot(), language, *titleWork_, &model_);
}

// An id that is neither of the two given counts as the other language, so a caller has to pass the
// pair from the id's own group.
int CTamrinPView::commandLanguage(int id, int both, int current) const
{
    return id == both ? kBothLanguages : id == current ? currentLanguage(language_ == 1) : otherLanguage(language_ == 1);
}

// Read from the model's counters when the command runs, so it reflects the list as it is then.
bool CTamrinPView::mastersOnly() const { return ProjectLanguages::of(model_.counters()).structuredOnly(); }

void CTamrinPView::onRelatedSections(int id)
{
    QAction* a = action(id);
    if (!a || !a->isEnabled())
        return;
    xrefRelatedSectionsReport(store_, model_.slot(), commandLanguage(id, cmdid::RelatedBoth, cmdid::RelatedCurrent), mastersOnly());
}

void CTamrinPView::onReferencedStandards(int id)
{
    QAction* a = action(id);
    if (!a || !a->isEnabled())
        return;
    xrefReferencedStandardsReport(store_, model_.slot(), commandLanguage(id, cmdid::StandardsBoth, cmdid::StandardsCurrent), mastersOnly());
}

void CTamrinPView::onListOfContents(int id)
{
    QAction* a = action(id);
    ChkPoint* checkpoints = appSingleton<ChkPoint>();
    if (!a || !a->isEnabled() || !checkpoints)
        return;
    LocRequest request;
    request.slot = model_.slot();
    request.language = commandLanguage(id, cmdid::ContentsBoth, cmdid::ContentsCurrent);
    request.mastersOnly = mastersOnly();
    request.numberForm = model_.numberForm();
    buildListOfContents(store_, *checkpoints, request, appSingleton<DivisionTitles>(), &model_);
}

void applyCommandState(QAction& action, const CommandState& state)
{
    // The menus that show the command are the main window's: it applies the popup change.
    recordPopupChange(action, state);
    // An empty text keeps what the action showed before. For the edit commands, updateCommands
    // does set an empty text.
    if (!state.text.empty())
        action.setText(ansiToQString(state.text));
    action.setEnabled(state.enabled);
}

} // namespace tamrin
