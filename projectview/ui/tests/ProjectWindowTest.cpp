// The project window offscreen: a project written by the store, opened as a
// document, listed, selected, removed and restored through the view.
#include "platform/CommandIds.h"
#include "platform/StringCatalog.h"
#include "projectview/list/ProjectViewTexts.h"
#include "projectview/documents/CTamrinPrj.h"
#include "projectview/list/FrameWidthRules.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/documents/ProjectDocumentHost.h"
#include "projectview/ui/CChildPFrm.h"
#include "projectview/operations/FindTextRun.h"
#include "projectview/list/ListHeaderWindow.h"
#include "projectview/list/SectionTreeModel.h"
#include "projectview/ui/CTamrinPView.h"
#include "projectview/ui/FrameMessages.h"
#include "projectview/ui/HeaderWindowHost.h"
#include "projectview/ui/ProjectExportDialog.h"
#include "projectview/ui/CopyToProjectDialog.h"
#include "projectview/ui/PrintRangeDialog.h"
#include "projectview/ui/ScopePopupChange.h"
#include "store/project/EditRequest.h"

#include <QLineEdit>
#include <QSpinBox>
#include "projectview/ui/SectionEditing.h"
#include "projectview/ui/StatusPanes.h"
#include "store/settings/SYSIO.h"
#include "store/tests/StoreFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QMenu>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace tamrin {
namespace {

QApplication& app()
{
    // Never destroyed: widgets of several tests share it.
    static int argc = 1;
    // QApplication keeps using argc and argv for as long as it lives, so they are static like the
    // application itself.
    static char name[] = "projectwindow_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// The least a document needs around it: a question for a save path gets no path, and requests to
// close or open other documents do nothing.
class NoHost final : public ProjectDocumentHost {
public:
    std::optional<std::string> askSavePath(const std::string&) override { return std::nullopt; }
    void closeEditingDocument(codenum) override {}
    void openLinkedProjects(int) override {}
};

// Base of the window tests. The store, the undo checkpoints and the captured messages come from
// StoreFixture; the settings are fresh for each test, so a test sets what it needs before it
// builds its window.
class ProjectWindow : public testing::StoreFixture {
protected:
    // Widgets cannot be made before the application exists.
    void SetUp() override { app(); }

    // Adds one section and returns its code. Some fields are taken from the number's characters,
    // so it needs at least four, with a digit in the fourth place for a sensible minute. A failed
    // add is reported but does not stop the test.
    codenum addEntry(int slot, const std::string& number, int sourceType, int level, int kind = 0,
                     std::uint8_t mask = 0)
    {
        SectionEntry e = entry(number, "Title " + number, sourceType, level);
        e.kind = kind;
        e.attributeMask = mask;
        // The second character gives the value: 9 + 8 = 17 for "092000", 3 + 8 = 11 for "031000".
        e.legacyByte = static_cast<std::uint8_t>(number[1] - '0' + 8);
        // The fourth character is the minute: "031000" is dated 09:00, "09 30 00.01" 09:03.
        e.date.set(2026, 12, 16, 9, number[3] - '0', 0);
        codenum code = kNoSection;
        EXPECT_EQ(store.addSectionBuffer(slot, e, "src.mas", code, text(number), false, nullptr, 0), err::Ok);
        return code;
    }

    // A project of plain sections in two divisions, a structured master and an external entry.
    int makeProject(const std::string& file)
    {
        // Added out of order on purpose; the list sorts by number. Without division separators row
        // 0 is 031000, rows 1 and 2 are the other plain sections, row 3 is the structured master
        // and row 4 the external entry. Many tests address rows by these positions.
        int slot = 0;
        EXPECT_EQ(store.createProject(3, slot, 0, 1, false, file, true), err::Ok);
        addEntry(slot, "092000", 0, 4);
        addEntry(slot, "093000", 0, 3);
        addEntry(slot, "094000", 1, 0);
        addEntry(slot, "031000", 0, 4);
        addEntry(slot, "EXT01", 5, 7, 3, 0x08);
        return slot;
    }

    // A shown window of fixed size, since the simulated clicks need rows with real positions. The
    // caller owns it, and its end closes the window.
    std::unique_ptr<CChildPFrm> frame(int slot)
    {
        auto f = std::make_unique<CChildPFrm>(store, settings, nullptr, slot);
        f->resize(1000, 600);
        f->show();
        return f;
    }

    static int selectedSections(CTamrinPView& view)
    {
        int n = 0;
        // A selected separator row adds 0, so only sections are counted.
        for (const QModelIndex& i : view.selectionModel()->selectedRows())
            n += !view.listModel().isSeparator(i.row());
        return n;
    }

    void clickRow(CTamrinPView& view, int row, Qt::KeyboardModifiers keys = {})
    {
        // Column 7 is the title. The row must be scrolled into view, or its centre lies outside
        // the viewport that gets the click.
        const QRect r = view.visualRect(view.model()->index(row, 7));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, keys, r.center());
    }

    SYSIO settings;
    NoHost host;
};

// Goes the whole way from file to screen: the project is written and closed, then opened as a
// document, so what the rows show was read back from disk.
TEST_F(ProjectWindow, OpensAStoredProjectAndShowsItsRows)
{
    const std::string file = path("job.spp");
    ASSERT_EQ(store.closeProject(makeProject(file)), err::Ok);
    CTamrinPrj doc(store, settings, nullptr, host);
    ASSERT_TRUE(doc.onOpenDocument(file));
    auto window = frame(doc.slot);
    doc.setModel(&window->listModel());
    // Lets the pending show and layout events run before sizes and cells are checked.
    QApplication::processEvents();
    const PFileViewers& m = window->listModel();
    ASSERT_EQ(m.rowCount(), 5);
    // 031000 was added fourth but sorts first; its date shows the minute 0 that addEntry took from
    // the number.
    EXPECT_EQ(m.index(0, 0).data().toString(), "03 10 00");
    EXPECT_EQ(m.index(0, 2).data().toString(), "Edited");
    EXPECT_EQ(m.index(0, 4).data().toString(), "2026/12/16  09:00:00");
    EXPECT_EQ(m.index(0, 7).data().toString(), "Title 031000");
    EXPECT_EQ(m.index(3, 2).data().toString(), "Structured");
    EXPECT_EQ(m.index(4, 2).data().toString(), "External");
    EXPECT_EQ(window->countBox().text(), "0");
    // The same 581 that resizeColumns gives the list in the FrameWidths tests.
    EXPECT_EQ(window->mainSplitter().sizes().value(0), 581);
    const QImage shot = window->grab().toImage();
    EXPECT_EQ(shot.width(), 1000);
    EXPECT_TRUE(shot.save("project_window.png"));
    EXPECT_TRUE(doc.closeDocument());
}

// Checks which rows each way of selecting takes, in a list grouped by division, where separator
// rows stand before the sections they head.
TEST_F(ProjectWindow, SelectAllTakesPlainSectionsAndExAddsExternals)
{
    const int slot = makeProject(path("job.spp"));
    settings.settings.ViewSectionListByDivision = 1;
    auto window = frame(slot);
    CTamrinPView& view = window->listView();
    view.setFocus();
    QTest::keySequence(&view, QKeySequence::SelectAll);
    // Two plain sections of division 09 and one of 03; the structured master and the external
    // entry stay out.
    EXPECT_EQ(selectedSections(view), 3);
    ASSERT_FALSE(capture.status.texts.empty());
    EXPECT_EQ(capture.status.texts.back(), formatMessage(loadString(153), {"3"}));
    const PFileViewers& m = view.listModel();
    // The external entry is the last row, so its separator is the one before it.
    const int ex = m.rowCount() - 2;
    ASSERT_TRUE(m.isSeparator(ex));
    ASSERT_EQ(m.cellText(ex, 0).substr(0, 2), "EX");
    // Ctrl keeps the three sections already selected, and the separator adds its one entry: 3 + 1
    // = 4.
    clickRow(view, ex, Qt::ControlModifier);
    EXPECT_EQ(selectedSections(view), 4) << "the external entry joins the selection";
    // A division's separator selects that division's plain sections only.
    clickRow(view, 2);
    ASSERT_TRUE(m.isSeparator(2));
    // Row 2 heads division 09, after the 03 separator and its one section. Without Ctrl the click
    // replaces the old selection, which leaves 092000 and 093000; the master 094000 is in the
    // division but not taken.
    EXPECT_EQ(selectedSections(view), 2);
}

// Takes one section through remove, save, restore and save, and checks at each stage which of the
// three commands is enabled and what the store holds.
TEST_F(ProjectWindow, RemoveRestoreToggleFollowTheCurrentRow)
{
    const int slot = makeProject(path("job.spp"));
    // Keeps the removed section in the list, so its row stays current and Restore has something to
    // act on.
    settings.settings.ViewRetiredSections = 1;
    auto window = frame(slot);
    CTamrinPView& view = window->listView();
    const PFileViewers& m = view.listModel();
    QAction* remove = view.action(cmdid::SectionRemove);
    QAction* restore = view.action(cmdid::SectionRestore);
    QAction* toggle = view.action(cmdid::SectionToggleRemoved);
    EXPECT_FALSE(remove->isEnabled()) << "nothing current";
    EXPECT_FALSE(view.action(cmdid::SectionEdit)->isEnabled()) << "commands built elsewhere stay off";
    clickRow(view, 0);
    const codenum code = m.current().code;
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_FALSE(restore->isEnabled());
    EXPECT_TRUE(toggle->isEnabled());
    remove->trigger();
    EXPECT_TRUE(store.isRetired(code));
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_TRUE(restore->isEnabled());
    // A saved removal, restored, is a change that Save writes: reopened, the
    // section is there again.
    ASSERT_EQ(store.saveProject(slot), err::Ok);
    // Only the low 16 bits are looked at. They must be 0 here, so that a value found after the
    // restore can come from the restore alone.
    EXPECT_EQ(store.projectChangeState(slot) & 0xFFFF, 0);
    // The section is retired at this point, so the toggle restores it.
    toggle->trigger();
    EXPECT_FALSE(store.isRetired(code));
    EXPECT_NE(store.projectChangeState(slot) & 0xFFFF, 0) << "Save is offered for the restore";
    ASSERT_EQ(store.saveProject(slot), err::Ok);
    {
        // A second store reads the file itself, independent of what the first one holds in memory.
        RixPIO again;
        int other = 0;
        ASSERT_EQ(again.openProject(path("job.spp"), ProjectSlot::kReadOnly, other), err::Ok);
        ASSERT_EQ(again.loadProject(other), err::Ok);
        // The project may sit in another slot here, so the code is rebuilt from its low 12 bits,
        // the part that does not depend on the slot.
        EXPECT_FALSE(again.isRetired(codeInSlot(other, code & 0x0FFF)));
        EXPECT_EQ(again.discardProject(other), err::Ok);
    }
    // Two rows selected: all three off.
    view.selectionModel()->select(QItemSelection(m.index(0, 0), m.index(1, 7)),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Called directly, so the check does not depend on when the view updates its commands by
    // itself.
    view.updateCommands();
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(restore->isEnabled());
    EXPECT_FALSE(toggle->isEnabled());
}

// Undoing the addition of the current section must leave no current row behind; otherwise a
// following Remove would act on a code that is no longer valid, or on some other section.
TEST_F(ProjectWindow, UndoThenRemoveRetiresNothing)
{
    const int slot = makeProject(path("job.spp"));
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    // The addition is bracketed by begin and commit, so that doUndoLast takes it back as one
    // command.
    const int pos = chk.beginCheckpoint(slot, cmd::AddTmpSection, 1);
    ASSERT_GE(pos, 0);
    const codenum added = addEntry(slot, "099000", 0, 4);
    ASSERT_TRUE(chk.commitCheckpoint(slot, pos, 1));
    auto window = frame(slot);
    CTamrinPView& view = window->listView();
    PFileViewers& m = view.listModel();
    m.refreshViews(false, 0);
    clickRow(view, m.rowOf(added));
    ASSERT_EQ(m.current().code, added);
    // The model is passed along, so the list follows the undo; the checks below read the current
    // row from it.
    ASSERT_EQ(chk.doUndoLast(slot, &m), cmd::AddTmpSection);
    EXPECT_FALSE(store.isValidCode(added));
    EXPECT_EQ(m.current().code, kNoSection) << "the current row went with its section";
    EXPECT_FALSE(view.action(cmdid::SectionRemove)->isEnabled());
    // Called past the disabled action, to show that the handler itself does nothing when no row is
    // current.
    view.onSectionRemove();
    const SectAttrFilter all = SectAttrFilter::all();
    // Goes through the store rather than the list, because a list may leave retired sections out.
    for (codenum c = store.findFirstSection(slot, false, all); !isNoSection(c); c = store.findNextSection(c, false, all))
        EXPECT_FALSE(store.isRetired(c)) << c;
}

// A click on a column's header sorts by it, and the selection must follow the section, not the row
// number.
TEST_F(ProjectWindow, PagesHeaderClickSortsAndKeepsTheSelection)
{
    const int slot = makeProject(path("job.spp"));
    auto window = frame(slot);
    CTamrinPView& view = window->listView();
    const PFileViewers& m = view.listModel();
    clickRow(view, 1);
    const codenum selected = m.codenumAt(1);
    // Five pixels inside column 5, away from the border where a press would start a resize.
    const int x = view.horizontalHeader()->sectionViewportPosition(5) + 5;
    QTest::mouseClick(view.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_EQ(m.sortMode(), 5);
    const QModelIndexList rows = view.selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    // Compared by code, since the sort may have moved the section to another row.
    EXPECT_EQ(m.codenumAt(rows[0].row()), selected);
}

// Keeps the last text of each pane. Reading a pane that was never written gives an empty string
// too, so a check for empty only proves something after an earlier check saw text there.
class FakePanes final : public StatusPanes {
public:
    std::map<int, QString> texts;
    void setPaneText(int pane, const QString& text) override { texts[pane] = text; }
};

// Records what the list asks to be opened, plain sections and external entries apart. Edit
// commands keep the interface's defaults, so they stay disabled.
class FakeEditing final : public SectionEditing {
public:
    std::vector<std::tuple<codenum, int, int>> edited;
    std::vector<codenum> external;
    void editSection(codenum code, int runMode, int source) override { edited.emplace_back(code, runMode, source); }
    void editExternalSection(codenum code) override { external.push_back(code); }
};

// Logs the calls as short texts, so one comparison checks both their order and their arguments. "
// at" marks a valid place and " right" a right click.
class FakeHeaderHost final : public HeaderWindowHost {
public:
    bool open = false;
    std::vector<std::string> calls;
    bool isHeaderWindowOpen() const override { return open; }
    QRect headerWindowRect() const override { return QRect(10, 20, 300, 200); }
    void closeHeaderWindow() override
    {
        // The fake tracks the open state as a real window would, since the view asks
        // isHeaderWindowOpen() to decide whether to reopen.
        open = false;
        calls.push_back("close");
    }
    void openHeaderWindow(codenum code, const QRect& place) override
    {
        open = true;
        calls.push_back("open " + std::to_string(code) + (place.isValid() ? " at" : ""));
    }
    void showHeaderLayoutStatus(codenum code, bool right) override
    {
        calls.push_back("status " + std::to_string(code) + (right ? " right" : ""));
    }
};

// Keeps the model it was last given; null means the list has let go of it.
class FakeHeaderWindow final : public ListHeaderWindow {
public:
    PFileViewers* model = nullptr;
    int calls = 0;
    void attachListModel(PFileViewers* m) override
    {
        model = m;
        ++calls;
    }
};

// Records every message. handle is the answer to the window: true claims the message, false leaves
// the work to the window.
class FakeMessages final : public FrameMessages {
public:
    bool handle = true;
    std::vector<std::array<std::intptr_t, 3>> sent;
    bool dispatch(int message, std::intptr_t w, std::intptr_t l) override
    {
        sent.push_back({message, w, l});
        return handle;
    }
};

// Stands for the find window: it confirms its dialog at once and notes which sections and language
// a search was given.
class FakeFind final : public FindTextWork {
public:
    std::vector<codenum> searched;
    int language = 0;
    bool runDialog(const FindTextSettings& p, bool, bool, FindTextSettings& chosen) override
    {
        // The earlier settings come back with only the scope changed, and true stands for OK.
        chosen = p;
        chosen.scope = 2;
        return true;
    }
    int findTextInProject(int, const CodenumArray& sections, int count, const FindTextSettings&, int lang, bool) override
    {
        // The codes are cut to their low 16 bits, so they compare directly with the list's codes.
        for (int i = 0; i < count; ++i)
            searched.push_back(static_cast<codenum>(sections[static_cast<std::size_t>(i)] & 0xFFFF));
        language = lang;
        return 1;
    }
};

// What the list's style and delegate need for a column's cells.
int neededWidth(const CTamrinPView& view, int column)
{
    // QTableView has sizeHintForColumn as protected; the using declaration makes it callable here.
    struct Peek : CTamrinPView {
        using QTableView::sizeHintForColumn;
    };
    return static_cast<const Peek&>(view).sizeHintForColumn(column);
}

// Lays the columns out at the list's usual width and checks that no cell needs more than its
// column has, both in the flat list and by division.
TEST_F(ProjectWindow, CellsFitTheirColumnsInTheListFont)
{
    const int slot = makeProject(path("job.spp"));
    // A number with a sub-number is the longest form the number column has to hold.
    addEntry(slot, "09 30 00.01", 0, 4);
    for (int division : {0, 1}) {
        settings.settings.ViewSectionListByDivision = division;
        auto window = frame(slot);
        CTamrinPView& view = window->listView();
        view.setColumnWidths(581);
        // Columns 0 to 6 must fit their cells. The title, column 7, takes what is left, so it is
        // checked through the sum below instead.
        for (int c = 0; c < 7; ++c)
            EXPECT_LE(neededWidth(view, c), view.columnWidth(c)) << "column " << c << " by division " << division;
        int sum = 0;
        for (int c = 0; c < 8; ++c)
            sum += view.columnWidth(c);
        EXPECT_EQ(sum, view.viewport()->width()) << "the title column ends at the list's edge";
        if (division) {
            EXPECT_TRUE(window->grab().save("project_window_by_division.png"));
        }
    }
}

// A column switched off is hidden, and its width goes to the others.
TEST_F(ProjectWindow, AColumnSwitchedOffTakesNoRoom)
{
    const int slot = makeProject(path("job.spp"));
    settings.settings.FileListColumnEnabledSwitches[3] = 0; // User#
    auto window = frame(slot);
    CTamrinPView& view = window->listView();
    view.setColumnWidths(581);
    EXPECT_TRUE(view.isColumnHidden(3));
    // With column 3 hidden, column 4 starts exactly where column 2 ends.
    EXPECT_EQ(view.columnViewportPosition(4), view.columnViewportPosition(2) + view.columnWidth(2));
    EXPECT_EQ(view.columnViewportPosition(7) + view.columnWidth(7), view.viewport()->width());
}

// The first argument of refreshViews decides between keeping the scroll position and starting at
// the top again.
TEST_F(ProjectWindow, RefreshKeepsTheScrollPositionWhenAsked)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(3, slot, 0, 1, false, "", true), err::Ok);
    // Builds six-digit numbers in rising order: i = 0 gives "000000", i = 59 gives "005900".
    // Sorted by number, row i is therefore the section of step i.
    for (int i = 0; i < 60; ++i)
        addEntry(slot, "0" + std::to_string(10000 + i * 10).substr(1) + "0", 0, 4);
    auto window = frame(slot);
    CTamrinPView& view = window->listView();
    PFileViewers& m = view.listModel();
    ASSERT_EQ(m.rowCount(), 60);
    view.scrollTo(m.index(20, 0), QAbstractItemView::PositionAtTop);
    // rowAt(0) is the row at the top edge of the viewport, so it tells how far the list is
    // scrolled.
    ASSERT_EQ(view.rowAt(0), 20);
    m.refreshViews(true, 0);
    EXPECT_EQ(view.rowAt(0), 20);
    m.refreshViews(false, 0);
    EXPECT_EQ(view.rowAt(0), 0) << "a refresh that does not keep starts at the top";
}

// The stored order maps a place on the screen to a column. It is applied when the frame is
// activated and written back when the window goes.
TEST_F(ProjectWindow, ColumnOrderComesFromTheSettingsAndGoesBackOnClose)
{
    const int slot = makeProject(path("job.spp"));
    // Swaps the first and last column: place 0 shows column 7 and place 7 shows column 0.
    settings.settings.FileListColumnOrderIndices[0] = 7;
    settings.settings.FileListColumnOrderIndices[7] = 0;
    {
        auto window = frame(slot);
        // The stored order takes effect here, so the header is read only afterwards.
        window->activateFrame();
        QHeaderView* header = window->listView().horizontalHeader();
        EXPECT_EQ(header->logicalIndex(0), 7);
        EXPECT_EQ(header->logicalIndex(7), 0);
        header->moveSection(header->visualIndex(5), 1); // the user drags Pages to second place
    }
    const int* stored = settings.settings.FileListColumnOrderIndices;
    // The window is gone, so its order is stored. Moving column 5 to place 1 turns 7 1 2 3 4 5 6 0
    // into 7 5 1 2 3 4 6 0; the ninth entry, beyond the list's eight columns, keeps its 8.
    EXPECT_EQ((std::vector<int>(stored, stored + 9)), (std::vector<int>{7, 5, 1, 2, 3, 4, 6, 0, 8}));
    // An order that names a column the list lacks is not used.
    settings.settings.FileListColumnOrderIndices[0] = 8;
    settings.settings.FileListColumnOrderIndices[8] = 7;
    auto window = frame(slot);
    window->activateFrame();
    // The list has columns 0 to 7, so the 8 in first place rejects the stored order as a whole and
    // column 0 comes first again.
    EXPECT_EQ(window->listView().horizontalHeader()->logicalIndex(0), 0);
}

// Widths the user has set must survive a plain refresh and give way only when the number form or
// the division box changes what the columns have to hold.
TEST_F(ProjectWindow, ColumnsAreLaidOutAgainOnlyWhenTheFormOrABoxChanges)
{
    const int slot = makeProject(path("job.spp"));
    auto window = frame(slot);
    CTamrinPView& view = window->listView();
    const int laidOut = view.columnWidth(0);
    // The 40 extra pixels make the user's width differ from the laid-out one, so the two can be
    // told apart below.
    view.horizontalHeader()->resizeSection(0, laidOut + 40); // the user widens it
    view.listModel().refreshViews(true, 0);
    EXPECT_EQ(view.columnWidth(0), laidOut + 40) << "a refresh keeps the user's widths";
    addEntry(slot, "09 30 00.01", 0, 4); // a sub-number widens the number form
    view.listModel().refreshViews(true, 0);
    EXPECT_GT(view.columnWidth(0), laidOut);
    // Wider than the first layout but not the user's width: the columns were laid out anew, not
    // merely kept.
    EXPECT_NE(view.columnWidth(0), laidOut + 40);
    const int subNumbered = view.columnWidth(0);
    // Narrowed to 30 first, so that a width above subNumbered can only come from a new layout.
    view.horizontalHeader()->resizeSection(0, 30);
    // The box is found by its id in decimal, which is its object name.
    window->findChild<QCheckBox*>(QString::number(CChildPFrm::kByDivisionBox))->click();
    EXPECT_GT(view.columnWidth(0), subNumbered) << "by division: indented, laid out again";
}

// The tree's current item follows the list's current section after a click and after a sort, as
// long as TrackListToTree is on.
TEST_F(ProjectWindow, TheTreeFollowsTheCurrentSection)
{
    const int slot = makeProject(path("job.spp"));
    auto window = frame(slot);
    CTamrinPView& view = window->listView();
    const PFileViewers& m = view.listModel();
    QTreeView& tree = window->treeView();
    bool selectingSeen = false;
    // The flag has to be read inside the signal, because it is set only while the model moves the
    // tree's selection; once the click is done it is false again.
    QObject::connect(tree.selectionModel(), &QItemSelectionModel::currentChanged, &tree,
                     [&] { selectingSeen = m.selectingTree(); });
    clickRow(view, 1);
    const codenum code = m.codenumAt(1);
    ASSERT_TRUE(tree.currentIndex().isValid());
    EXPECT_EQ(static_cast<codenum>(tree.currentIndex().data(SectionTreeModel::CodenumRole).toInt()), code);
    EXPECT_TRUE(selectingSeen) << "the tree can tell the model's own selection";
    EXPECT_FALSE(m.selectingTree());
    // The sort by a column keeps the tree on the selected section too.
    tree.setCurrentIndex({});
    // The tree was just cleared, so the check after this click passes only if the sort sets the
    // item again.
    const int x = view.horizontalHeader()->sectionViewportPosition(7) + 5;
    QTest::mouseClick(view.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_EQ(static_cast<codenum>(tree.currentIndex().data(SectionTreeModel::CodenumRole).toInt()), code);
    settings.settings.TrackListToTree = 0;
    tree.setCurrentIndex({});
    clickRow(view, 0);
    // With tracking off the cleared tree stays without a current item.
    EXPECT_FALSE(tree.currentIndex().isValid());
}

// Follows the calls a change of row makes to the header window: with it closed only the status is
// shown, with it open it is closed and opened again for the new section.
TEST_F(ProjectWindow, HeaderWindowFollowsTheCurrentSection)
{
    const int slot = makeProject(path("job.spp"));
    auto window = std::make_unique<CChildPFrm>(store, settings, nullptr, slot);
    FakeHeaderWindow headerWindow;
    window->listModel().attachHeaderWindow(&headerWindow);
    // Attaching hands the model over at once.
    EXPECT_EQ(headerWindow.model, &window->listModel());
    FakeHeaderHost host;
    CTamrinPView& view = window->listView();
    view.setHeaderWindowHost(&host);
    const PFileViewers& m = view.listModel();
    view.makeRowCurrent(0, CTamrinPView::kRightClick);
    const std::string first = std::to_string(m.codenumAt(0));
    // The header window is closed, so a status call is all that comes, marked as a right click.
    EXPECT_EQ(host.calls, std::vector<std::string>{"status " + first + " right"});
    EXPECT_FALSE(view.headerWasOpen());
    host.open = true;
    host.calls.clear();
    view.makeRowCurrent(1);
    const std::string second = std::to_string(m.codenumAt(1));
    // The order matters: the old window closes, the new one opens at a valid place, and only then
    // is the layout status shown.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"close", "open " + second + " at", "status " + second}));
    EXPECT_TRUE(view.headerWasOpen());
    host.calls.clear();
    view.makeRowCurrent(4); // the external entry: reopened, no layout status
    EXPECT_EQ(host.calls, (std::vector<std::string>{"close", "open " + std::to_string(m.codenumAt(4))}));
    host.calls.clear();
    // The window is destroyed while both fakes still exist, because it calls them as it closes.
    window.reset();
    EXPECT_EQ(host.calls, std::vector<std::string>{"close"}) << "the header window closes with its list";
    EXPECT_EQ(headerWindow.model, nullptr) << "the header window lets go of the model with the window";
}

// A double click on a plain section opens the editor, one on an external entry the external
// editing, and one on a master opens it only while the version it would make is missing.
TEST_F(ProjectWindow, DoubleClickEditsOrExplainsWhyNot)
{
    const int slot = makeProject(path("job.spp"));
    const codenum master = addEntry(slot, "095000", 1, 0);
    const codenum version = addEntry(slot, "095000", 0, 4);
    // Makes the 095000 section a version of the master with the same number; the parent codes are
    // then worked out anew from the links.
    store.linkVersion(version, master);
    ASSERT_EQ(store.reassignParentCodes(slot), err::Ok);
    auto window = frame(slot);
    CTamrinPView& view = window->listView();
    const PFileViewers& m = view.listModel();
    FakeEditing editing;
    view.setSectionEditing(&editing);
    // Sends a click before the double click, as a user's mouse does, and looks the row up by code,
    // so it does not depend on row positions.
    auto doubleClick = [&](codenum code) {
        const QRect r = view.visualRect(m.index(m.rowOf(code), 7));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, r.center());
    };
    const codenum plain = m.codenumAt(0);
    doubleClick(plain);
    ASSERT_EQ(editing.edited.size(), 1u);
    EXPECT_EQ(editing.edited[0], std::make_tuple(plain, SectionEditing::kRunEditor, SectionEditing::kFromDoubleClick));
    // The last row is the external entry. It goes to its own call, and the next check of edited
    // shows nothing was added there.
    doubleClick(m.codenumAt(m.rowCount() - 1));
    EXPECT_EQ(editing.external.size(), 1u);
    // The master's one newer version is in the project's language (English): status 177, nothing opens.
    doubleClick(master);
    // Still 1 from the plain section, so the master was not opened.
    EXPECT_EQ(editing.edited.size(), 1u);
    ASSERT_FALSE(capture.status.stringIds.empty());
    EXPECT_EQ(capture.status.stringIds.back(), 177);
    // A French newer version leaves the English one to make: the master opens.
    store.getSectionRecord(version).format.flags = FormatSettings::kValid | FormatSettings::kFrench;
    doubleClick(master);
    ASSERT_EQ(editing.edited.size(), 2u);
    EXPECT_EQ(std::get<0>(editing.edited[1]), master);
    // A double click below the rows opens nothing.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, QPoint(50, view.viewport()->height() - 5));
    EXPECT_EQ(editing.edited.size(), 2u);
}

// The menu is built anew for each current row, so the test changes the row and compares the texts
// by command id.
TEST_F(ProjectWindow, ContextMenuFollowsTheCurrentRow)
{
    int slot = makeProject(path("job.spp"));
    // The removed section must stay listed, as it is made current again at the end.
    settings.settings.ViewRetiredSections = 1;
    auto window = frame(slot);
    CTamrinPView& view = window->listView();
    PFileViewers& m = view.listModel();
    // Collects ids and texts, leaving out the separators. The menu belongs to whoever asked for
    // it, so it is deleted here.
    auto texts = [&](QMenu* menu) {
        std::vector<std::pair<int, std::string>> out;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                out.emplace_back(a->data().toInt(), a->text().toStdString());
        delete menu;
        return out;
    };
    // A command that is not in the menu reads as "(none)", so its absence can be checked like a
    // text.
    auto textOf = [&](const std::vector<std::pair<int, std::string>>& items, int id) {
        for (const auto& [i, t] : items)
            if (i == id)
                return t;
        return std::string("(none)");
    };
    EXPECT_EQ(view.buildContextMenu(), nullptr) << "no current row, no menu";
    // A right click on a row makes it current and keeps the point.
    const QPoint point = view.visualRect(m.index(0, 7)).center();
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, point);
    EXPECT_EQ(view.clickPoint(), point);
    auto items = texts(view.buildContextMenu());
    EXPECT_EQ(textOf(items, cmdid::SectionEdit), catalogString(cmdtext::EditSection, English));
    // A plain section has no master to open, so Open is missing.
    EXPECT_EQ(textOf(items, cmdid::SectionOpen), "(none)");
    EXPECT_EQ(textOf(items, cmdid::SectionToggleRemoved), "&Remove Section");
    // Outside the rows: nothing changes.
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, QPoint(50, view.viewport()->height() - 5));
    EXPECT_EQ(view.clickPoint(), point);
    // A structured master in an English project offers the English version.
    view.makeRowCurrent(m.rowOf(m.codenumAt(3)));
    // Image 7 marks the structured master; asserted first, because the menu text depends on it.
    ASSERT_EQ(m.current().icon, 7);
    items = texts(view.buildContextMenu());
    EXPECT_EQ(textOf(items, cmdid::SectionOpen), catalogString(cmdtext::EditAsEnglish, English));
    // A removed section offers Restore.
    const codenum code = m.codenumAt(0);
    view.makeRowCurrent(0);
    view.onSectionRemove();
    // The code was noted before the removal, so the row is found again wherever the removal has
    // put it.
    view.makeRowCurrent(m.rowOf(code));
    items = texts(view.buildContextMenu());
    EXPECT_EQ(textOf(items, cmdid::SectionToggleRemoved), catalogString(cmdtext::RestoreSection, English));
    EXPECT_TRUE(view.action(cmdid::SectionToggleRemoved)->isEnabled());
}

// Tests the text functions alone, without a window, in both interface languages.
TEST(ProjectViewTexts, ContextMenuAndStatusTextsInBothLanguages)
{
    const auto french = contextMenuItems(7, true, false, true);
    ASSERT_FALSE(french.empty());
    EXPECT_EQ(french[0].text, catalogString(cmdtext::EditSection, French));
    EXPECT_EQ(french[1].id, cmdid::SectionOpen);
    EXPECT_EQ(french[1].text, catalogString(cmdtext::EditAsFrench, French));
    // Image 0 means no current section, and that gives no menu at all.
    EXPECT_TRUE(contextMenuItems(0, false, false, false).empty());
    const auto separator = contextMenuItems(17, false, false, false);
    EXPECT_EQ(separator[0].text, "&Open Section") << "a separator row keeps the menu's own text";
    EXPECT_EQ(separator[1].id, 0) << "and has no master to open";
    // The first argument picks the language that is named, the second the language it is said in.
    EXPECT_EQ(languageStatusText(true, false), "Language: French");
    EXPECT_EQ(languageStatusText(false, true), "Langue : anglais");
    // The second argument tells whether the filter applies to the current row. Without it the text
    // is "n/a", even though a filter value of 2 is passed.
    EXPECT_EQ(filterStatusText(1, true, false), "Filter to: Private");
    EXPECT_EQ(filterStatusText(2, true, true), "Filtrage : public");
    EXPECT_EQ(filterStatusText(2, false, false), "Filter to: n/a");
}

// Follows the pane texts through the life of one window: set up, a row made current, the focus
// moved between list and tree, and the window closed.
TEST_F(ProjectWindow, StatusPanesThroughTheMainWindow)
{
    const int slot = makeProject(path("job.spp"));
    FakePanes panes;
    {
        auto window = frame(slot);
        window->setStatusPanes(&panes);
        // The pane is set to a single blank, not left empty, as soon as the window gets its panes.
        EXPECT_EQ(panes.texts[StatusPanes::HeaderLayout], " ");
        EXPECT_EQ(panes.texts[StatusPanes::Spare], " ");
        CTamrinPView& view = window->listView();
        clickRow(view, 0);
        window->onListActivated();
        EXPECT_EQ(panes.texts[StatusPanes::AutoSave], "AutoSave off");
        EXPECT_EQ(panes.texts[StatusPanes::Language], "Language: English");
        // Row 0 is a plain section, to which the filter does not apply; the structured master
        // further down shows one.
        EXPECT_EQ(panes.texts[StatusPanes::Filter], "Filter to: n/a");
        view.setLanguages(1, 1, 2);
        EXPECT_EQ(panes.texts[StatusPanes::Language], "Language: French");
        view.makeRowCurrent(3); // the structured master
        EXPECT_EQ(panes.texts[StatusPanes::Filter], "Filter to: Public");
        // A click into the list form gives the list the focus and empties the auto-save pane.
        window->treeView().setFocus();
        // A point near the form's right upper corner, so the click meets the form itself and not
        // the list within it.
        QTest::mouseClick(&window->listForm(), Qt::LeftButton, {}, QPoint(window->listForm().width() - 3, 3));
        EXPECT_EQ(window->focusWidget(), &view);
        EXPECT_EQ(panes.texts[StatusPanes::AutoSave], "");
        window->onTreeActivated();
        EXPECT_EQ(panes.texts[StatusPanes::AutoSave], "AutoSave off");
    }
    EXPECT_EQ(panes.texts[StatusPanes::AutoSave], "") << "closing the window empties the auto-save pane";
}

// A click on a list box is first offered to the main frame; the window acts on it only when the
// frame does not take the message.
TEST_F(ProjectWindow, BoxesGoThroughTheMainFrameWhenItHandlesThem)
{
    const int slot = makeProject(path("job.spp"));
    auto window = frame(slot);
    FakeMessages messages;
    window->setFrameMessages(&messages);
    window->findChild<QCheckBox*>(QString::number(CChildPFrm::kByDivisionBox))->click();
    ASSERT_EQ(messages.sent.size(), 1u);
    EXPECT_EQ(messages.sent[0], (std::array<std::intptr_t, 3>{FrameMessages::kListSetting, 1, 1}));
    EXPECT_FALSE(window->listModel().byDivision()) << "the main frame applies it";
    // What a main frame does after taking the message: it calls back into the window with the
    // setting and its value.
    window->applyListSetting(CChildPFrm::kListByDivision, 1);
    EXPECT_TRUE(window->listModel().byDivision());
    messages.handle = false;
    // The box is on since the first click, so this one turns it off, and with handle false the
    // window has to carry that out.
    window->findChild<QCheckBox*>(QString::number(CChildPFrm::kByDivisionBox))->click();
    EXPECT_FALSE(window->listModel().byDivision()) << "unhandled: the window applies it itself";
}

TEST_F(ProjectWindow, OpensMaximisedWhenTheSettingsSaySo)
{
    const int slot = makeProject(path("job.spp"));
    settings.settings.OpenProjectMaximised = 1;
    // Built without frame(), which would give the window a size and show it; only activateFrame()
    // may set the state here.
    auto window = std::make_unique<CChildPFrm>(store, settings, nullptr, slot);
    window->activateFrame();
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
}

// A structured master not yet edited is removed only after a confirmation, and Cancel must leave
// the store as it was.
TEST_F(ProjectWindow, RemovingAnUneditedStructuredMasterAsksFirst)
{
    const int slot = makeProject(path("job.spp"));
    auto window = frame(slot);
    CTamrinPView& view = window->listView();
    const PFileViewers& m = view.listModel();
    const codenum master = m.codenumAt(3);
    ASSERT_TRUE(store.getSectionRecord(master).entry.isMasterDerived());
    view.makeRowCurrent(3);
    // The reply is set up before the command, because the question is asked and answered while
    // trigger() runs.
    capture.notifier.answers = {Answer::Cancel};
    view.action(cmdid::SectionRemove)->trigger();
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_EQ(capture.notifier.shown[0].text, loadString(146));
    EXPECT_EQ(capture.notifier.shown[0].buttons, Buttons::OkCancel);
    EXPECT_FALSE(store.isRetired(master));
    capture.notifier.answers = {Answer::Ok};
    view.action(cmdid::SectionRemove)->trigger();
    EXPECT_TRUE(store.isRetired(master));
    // A plain section is removed without a question.
    view.makeRowCurrent(0);
    view.action(cmdid::SectionRemove)->trigger();
    // Two questions in all, from the cancelled and the confirmed removal of the master; the plain
    // section added none.
    EXPECT_EQ(capture.notifier.shown.size(), 2u);
}

// The find commands change their texts and the change asked of their popup with the selection, and
// are off until the view is given something that can search.
TEST_F(ProjectWindow, FindMenuFollowsTheSelection)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(3, slot, 0, 1, false, "", true), err::Ok);
    addEntry(slot, "031000", 0, 4);
    // One French section among English ones, so both language items have sections to name.
    const codenum french = addEntry(slot, "032000", 0, 4);
    store.getSectionRecord(french).format.flags = FormatSettings::kValid | FormatSettings::kFrench;
    addEntry(slot, "033000", 0, 4);
    auto window = frame(slot);
    CTamrinPView& view = window->listView();
    const PFileViewers& m = view.listModel();
    EXPECT_FALSE(view.action(cmdid::FindSelectedCurrent)->isEnabled()) << "no find without the find window";
    FakeFind find;
    view.setFindTextWork(&find);
    view.updateCommands();
    // The project is English, so "current" names the English sections and "other" the French.
    EXPECT_EQ(view.action(cmdid::FindSelectedCurrent)->text(), "English Sections");
    EXPECT_EQ(view.action(cmdid::FindSelectedOther)->text(), "French Sections");
    // The popup changes are kept for the main window's menus (tested through it).
    const PopupChange added = recordedPopupChange(*view.action(cmdid::FindSelectedCurrent));
    EXPECT_EQ(added.popup, CommandState::Popup::AppendToThree) << "both language items";
    EXPECT_EQ(added.appendId, cmdid::FindSelectedOther);
    // With sections selected: "Selected Sections", and the fourth item goes.
    view.selectionModel()->select(QItemSelection(m.index(0, 0), m.index(1, 7)),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view.updateCommands();
    EXPECT_EQ(view.action(cmdid::FindSelectedCurrent)->text(), "Selected Sections");
    EXPECT_EQ(recordedPopupChange(*view.action(cmdid::FindSelectedCurrent)).popup,
              CommandState::Popup::RemoveFourth);
    view.action(cmdid::FindSelectedCurrent)->trigger();
    // Both selected codes are handed over, the French one included; the language goes along as an
    // argument of its own.
    EXPECT_EQ(find.searched, (std::vector<codenum>{m.codenumAt(0), m.codenumAt(1)}));
    EXPECT_EQ(find.language, kEnglishOnly);
}

// The capacity counts the store's sections (listed or not), and only for a
// project of more than 12 groups of 64.
TEST_F(ProjectWindow, CapacityCountsTheStoredSectionsOfALargeProject)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(3, slot, 0, 1, false, "", true), err::Ok);
    auto addMany = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            // Counting from 100000 keeps the leading zeros: i = 7 gives "100007", whose last five
            // digits behind a 0 make "000007".
            std::string number = std::to_string(100000 + i);
            const codenum c = addEntry(slot, "0" + number.substr(1), 0, 4);
            // Every second section is retired, so a count of the listed rows would come out at
            // about half.
            if (i % 2)
                store.setSectionRetired(c, nullptr); // not listed
        }
    };
    // 768 = 12 x 64, the largest project for which the label stays empty.
    addMany(0, 768);
    auto window = frame(slot);
    EXPECT_EQ(window->capacityLabel().text(), "") << "12 groups: not shown";
    addMany(768, 2000);
    window->listModel().refreshViews(false, 0);
    // 2000 of 4096 is 48.8 percent, cut to 48. The retired half counts too; the listed sections
    // alone would give 24.
    EXPECT_EQ(window->capacityLabel().text(), "48% capacity");
}

// The list takes 581 pixels in each of the wider windows. At 900 this leaves 319, and the tree
// gets half, 159; from 1150 up the tree is between 190 and 320 wide.
TEST(FrameWidths, ColumnsForTheWindowWidth)
{
    // The tree keeps room for a number and the start of a title (at most half the rest).
    const struct {
        int width, tree;
    } trees[] = {{900, 159}, {1150, 190}, {1280, 190}, {1920, 267}, {3000, 320}};
    for (const auto& t : trees) {
        const FrameColumns w = resizeColumns(t.width, 0, 0);
        EXPECT_EQ(w.list, 581) << t.width;
        EXPECT_EQ(w.tree, t.tree) << t.width;
        EXPECT_GE(t.width - w.list - w.tree, t.tree) << "the viewer keeps at least the tree's width";
    }
    FrameColumns c = resizeColumns(900, 0, 0);
    EXPECT_EQ(c.listLayout, 581);
    // The last two arguments are the present list and tree widths. When the list comes out the
    // same, -1 says its columns need no new layout.
    EXPECT_EQ(resizeColumns(900, 581, 159).listLayout, -1) << "unchanged list keeps its columns";
    // In a window this small the list and the tree shrink to 200 and 100, leaving 200 for the
    // viewer.
    c = resizeColumns(500, 0, 0);
    EXPECT_EQ(c.list, 200);
    EXPECT_EQ(c.tree, 100);
    // Here the viewer comes first with 588 pixels: 588 + 190 + 222 = 1000.
    c = fitViewerColumn(1000, 581, 63);
    EXPECT_EQ(c.viewer, 588);
    EXPECT_EQ(c.tree, 190);
    EXPECT_EQ(c.list, 222);
    c = fitViewerColumn(700, 581, 63);
    EXPECT_EQ(c.viewer, 588);
    // Only 700 - 588 = 112 pixels are left, and the tree takes them all, so the list falls to 5.
    EXPECT_EQ(c.tree, 112);
    EXPECT_EQ(c.list, 5);
}

// Widths the user has set are used only while the viewer keeps at least 200 pixels: 1200 - 700 -
// 250 leaves 250, but 1100 - 700 - 250 only 150.
TEST(FrameWidths, KeptWidthsWhileTheyLeaveTheViewerRoom)
{
    ASSERT_TRUE(keptColumns(1200, 700, 250));
    EXPECT_EQ(keptColumns(1200, 700, 250)->tree, 250);
    EXPECT_EQ(keptColumns(1200, 700, 250)->listLayout, 700);
    EXPECT_FALSE(keptColumns(1100, 700, 250)) << "a viewer under 200 pixels: the rules decide";
    EXPECT_FALSE(keptColumns(1200, 0, 250));
    // What is written must read back as the same pair.
    EXPECT_EQ(readKeptColumns(keptColumnsText(640, 210)), (std::pair{640, 210}));
    // Each text has a fault: a number missing, another separator, something after the last number,
    // or a number out of range. None is used even in part.
    for (const char* bad : {"", "640", "640,", ",210", "640;210", "640,210x", "-5,210", "640,99999", "4,210"})
        EXPECT_FALSE(readKeptColumns(bad)) << bad;
}

TEST(FrameWidths, CapacityTexts)
{
    EXPECT_EQ(capacityText(2000, false), "48% capacity");
    // The text is ANSI, with é as the single byte E9.
    EXPECT_EQ(capacityText(2000, true), "capacit\xe9 % 48");
    // 40 sections fill less than one group of 64, far below the size from which the capacity is
    // shown.
    EXPECT_EQ(capacityText(40, false), "");
    EXPECT_EQ(capacityPercent(4096), 100);
}

} // namespace
} // namespace tamrin

namespace tamrin {
namespace {

// Drives the dialog by its control ids in both interface languages; the choice of structured
// masters takes over the scope buttons for as long as it holds.
TEST(ProjectExportDialog, StructuredMastersGoInTheirCurrentVersionOnly)
{
    // A plain TEST has no SetUp, so the application is made here.
    app();
    for (const Language language : {English, French}) {
        // Set before the dialog is built, since its texts are chosen in the interface language of
        // that moment.
        setInterfaceLanguage(language);
        ProjectExportRequest request;
        request.word = true;
        request.projectLanguage = 1;
        request.filter = 2;
        request.autoNumber = true;
        ProjectExport dialog(request);
        dialog.show();
        QApplication::processEvents();
        const char* png = language == French ? "project_export_fr.png" : "project_export.png";
        // The pictures go next to the test program for looking at; the test only checks that they
        // were written.
        EXPECT_TRUE(dialog.grab().save(QString("%1/%2").arg(QCoreApplication::applicationDirPath(), png)));
        auto* languageText = dialog.findChild<QLabel*>("1321");
        ASSERT_NE(languageText, nullptr);
        EXPECT_EQ(languageText->text(), language == French ? "Langue : français" : "Language: French");
        EXPECT_FALSE(languageText->isEnabled());
        EXPECT_TRUE(dialog.control(1157)->isChecked());
        EXPECT_TRUE(dialog.control(1153)->isChecked());
        EXPECT_TRUE(dialog.control(1246)->isChecked());

        // 1155 is chosen first, so that the next click has a scope to throw back: 1161 returns it
        // to 1153 and turns all three scope buttons off.
        dialog.control(1155)->click();
        dialog.control(1161)->click();
        EXPECT_TRUE(dialog.control(1153)->isChecked());
        for (int scope : {1153, 1154, 1155})
            EXPECT_FALSE(dialog.control(scope)->isEnabled()) << scope;
        EXPECT_TRUE(languageText->isEnabled());
        // Choosing 1158 instead gives the scope buttons back and turns the language text off
        // again.
        dialog.control(1158)->click();
        for (int scope : {1153, 1154, 1155})
            EXPECT_TRUE(dialog.control(scope)->isEnabled()) << scope;
        EXPECT_FALSE(languageText->isEnabled());

        dialog.control(1154)->click();
        dialog.control(1160)->click();
        dialog.control(1016)->click();
        dialog.accept();
        // 1154 is the second of the scope buttons, and the scopes count from 0.
        EXPECT_EQ(dialog.choice().scope, 1);
        EXPECT_EQ(dialog.choice().selection, 2);
        EXPECT_TRUE(dialog.choice().externalFiles);
        EXPECT_EQ(request.options.doubleSidedMargins, 0);
    }
    // The interface language is shared by the whole program, so it is put back for the tests that
    // follow.
    setInterfaceLanguage(English);
    // A master export has no page settings; a division holds no structured masters.
    ProjectExportRequest request;
    request.callerKind = kExportDivision;
    ProjectExport dialog(request);
    EXPECT_FALSE(dialog.control(1246)->isEnabled());
    EXPECT_FALSE(dialog.control(1016)->isEnabled());
    EXPECT_FALSE(dialog.control(1161)->isEnabled());
}

// Four of the controls are off until 1180 is chosen. The test checks their state before and after,
// then the choice that OK leaves.
TEST(CopyToProjectDialog, PerSectionChoicesBelongToADragOnly)
{
    app();
    for (const Language language : {English, French}) {
        setInterfaceLanguage(language);
        Copy2Project dialog;
        dialog.show();
        QApplication::processEvents();
        const char* png = language == French ? "copy_to_project_fr.png" : "copy_to_project.png";
        EXPECT_TRUE(dialog.grab().save(QString("%1/%2").arg(QCoreApplication::applicationDirPath(), png)));
        EXPECT_TRUE(dialog.control(1138)->isChecked());
        EXPECT_TRUE(dialog.control(1019)->isChecked());
        EXPECT_TRUE(dialog.control(1178)->isChecked());
        for (int id : {1177, 1146, 1179, 1147})
            EXPECT_FALSE(dialog.control(id)->isEnabled()) << id;
        // Turned off, the two controls still show their default as checked.
        EXPECT_TRUE(dialog.control(1177)->isChecked());
        EXPECT_TRUE(dialog.control(1179)->isChecked());

        dialog.control(1180)->click();
        for (int id : {1177, 1146, 1179, 1147})
            EXPECT_TRUE(dialog.control(id)->isEnabled()) << id;
        // Choosing 1180 does more than enable: the checked ones are now 1146 and 1147.
        EXPECT_TRUE(dialog.control(1146)->isChecked());
        EXPECT_TRUE(dialog.control(1147)->isChecked());
        // Takes one of the two back by hand, so the result below holds one setting kept and one
        // not.
        dialog.control(1177)->click();
        dialog.control(1139)->click();
        dialog.control(1019)->click();
        dialog.accept();
        EXPECT_EQ(dialog.choice().versions, 2);
        EXPECT_FALSE(dialog.choice().structured);
        EXPECT_FALSE(dialog.choice().newProject);
        EXPECT_TRUE(dialog.choice().keepLayout);
        EXPECT_FALSE(dialog.choice().keepFormat);
        // The whole choice packed into the option value that the copy gets.
        EXPECT_EQ(copyOptions(dialog.choice()), 1);
    }
    setInterfaceLanguage(English);
}

// Checks how the choices of the print dialog limit one another, and that OK writes the result into
// the caller's request and form data.
TEST(PrintRangeDialog, ModesAndChoicesFollowTheRulesAndOkFillsTheRequest)
{
    app();
    for (const Language language : {English, French}) {
        setInterfaceLanguage(language);
        PrintRangeData data;
        data.form.language = 1;
        data.projectLanguage = 1;
        EditRequest request;
        // The dialog works on data and request by reference; both are read again after accept().
        PrintRange dialog(data, request);
        dialog.show();
        QApplication::processEvents();
        const char* png = language == French ? "print_range_fr.png" : "print_range.png";
        EXPECT_TRUE(dialog.grab().save(QString("%1/%2").arg(QCoreApplication::applicationDirPath(), png)));
        EXPECT_EQ(dialog.windowTitle(), language == French ? QString::fromUtf8("Imprimer les sections en anglais")
                                                           : QString("Print English Sections"));
        EXPECT_FALSE(dialog.control(1155)->isEnabled());
        EXPECT_FALSE(dialog.pause().isEnabled());
        // 1159 is what makes 1155 and the pause available; both were off just before.
        dialog.control(1159)->click();
        EXPECT_TRUE(dialog.control(1155)->isEnabled());
        EXPECT_TRUE(dialog.pause().isEnabled());
        dialog.control(1155)->click();
        // Choosing the structured masters undoes the earlier choice of 1155, falls back to 1157
        // and turns 1160 and 1161 off.
        dialog.control(1153)->click();
        EXPECT_TRUE(dialog.control(1157)->isChecked()) << "structured masters print in one run";
        EXPECT_FALSE(dialog.control(1155)->isChecked());
        EXPECT_FALSE(dialog.control(1160)->isEnabled());
        EXPECT_FALSE(dialog.control(1161)->isEnabled());
        dialog.control(1152)->click();
        EXPECT_TRUE(dialog.control(1161)->isEnabled());

        // Keys are typed behind what the field already holds, so the 3 after its starting 1 makes
        // page 13; setText below replaces the content instead.
        QTest::keyClicks(&dialog.fromField(), "3");
        EXPECT_TRUE(dialog.control(1146)->isChecked()) << "typing a page chooses the range";
        dialog.toField().setText("5");
        dialog.pause().setValue(4);
        dialog.accept();
        // From 13 to 5 is passed on as entered; the dialog does not put the two pages in order.
        EXPECT_EQ(request.fromPage, 13);
        EXPECT_EQ(request.toPage, 5);
        EXPECT_EQ(request.pauseSeconds, 4);
        // Typing the page chose the range, and that choice is kept in the form data.
        EXPECT_EQ(data.form.choice, 2);
    }
    setInterfaceLanguage(English);
}

} // namespace
} // namespace tamrin
