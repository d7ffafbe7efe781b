// The project window offscreen: a project written by the store, opened as a
// document, listed, selected, removed and restored through the view.
#include "platform/StringCatalog.h"
#include "projectview/CTamrinPrj.h"
#include "projectview/FrameWidthRules.h"
#include "projectview/PFileViewers.h"
#include "projectview/ProjectDocumentHost.h"
#include "projectview/ui/CChildPFrm.h"
#include "projectview/ui/CTamrinPView.h"
#include "store/settings/SYSIO.h"
#include "store/tests/StoreFixture.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

namespace tamrin {
namespace {

QApplication& app()
{
    // Never destroyed: widgets of several tests share it.
    static int argc = 1;
    static char name[] = "projectwindow_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

class NoHost final : public ProjectDocumentHost {
public:
    std::optional<std::string> askSavePath(const std::string&) override { return std::nullopt; }
    void closeEditingDocument(codenum) override {}
    void openLinkedProjects(int) override {}
};

class ProjectWindow : public testing::StoreFixture {
protected:
    void SetUp() override { app(); }

    codenum addEntry(int slot, const std::string& number, int sourceType, int level, int kind = 0,
                     std::uint8_t mask = 0)
    {
        SectionEntry e = entry(number, "Title " + number, sourceType, level);
        e.kind = kind;
        e.attributeMask = mask;
        e.legacyByte = static_cast<std::uint8_t>(number[1] - '0' + 8);
        e.date.set(2026, 12, 16, 9, number[3] - '0', 0);
        codenum code = kNoSection;
        EXPECT_EQ(store.addSectionBuffer(slot, e, "src.mas", code, text(number), false, nullptr, 0), err::Ok);
        return code;
    }

    // A project of plain sections in two divisions, a structured master and an external entry.
    int makeProject(const std::string& file)
    {
        int slot = 0;
        EXPECT_EQ(store.createProject(3, slot, 0, 1, false, file, true), err::Ok);
        addEntry(slot, "092000", 0, 4);
        addEntry(slot, "093000", 0, 3);
        addEntry(slot, "094000", 1, 0);
        addEntry(slot, "031000", 0, 4);
        addEntry(slot, "EXT01", 5, 7, 3, 0x08);
        return slot;
    }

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
        for (const QModelIndex& i : view.selectionModel()->selectedRows())
            n += !view.listModel().isSeparator(i.row());
        return n;
    }

    void clickRow(CTamrinPView& view, int row, Qt::KeyboardModifiers keys = {})
    {
        const QRect r = view.visualRect(view.model()->index(row, 7));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, keys, r.center());
    }

    SYSIO settings;
    NoHost host;
};

TEST_F(ProjectWindow, OpensAStoredProjectAndShowsItsRows)
{
    const std::string file = path("job.spp");
    ASSERT_EQ(store.closeProject(makeProject(file)), err::Ok);
    CTamrinPrj doc(store, settings, nullptr, host);
    ASSERT_TRUE(doc.onOpenDocument(file));
    auto window = frame(doc.slot);
    doc.setModel(&window->listModel());
    QApplication::processEvents();
    const PFileViewers& m = window->listModel();
    ASSERT_EQ(m.rowCount(), 5);
    EXPECT_EQ(m.index(0, 0).data().toString(), "03 10 00");
    EXPECT_EQ(m.index(0, 2).data().toString(), "Edited");
    EXPECT_EQ(m.index(0, 4).data().toString(), "2026/12/16  09:00:00");
    EXPECT_EQ(m.index(0, 7).data().toString(), "Title 031000");
    EXPECT_EQ(m.index(3, 2).data().toString(), "Structured");
    EXPECT_EQ(m.index(4, 2).data().toString(), "External");
    EXPECT_EQ(window->countBox().text(), "0");
    EXPECT_EQ(window->mainSplitter().sizes().value(0), 581);
    const QImage shot = window->grab().toImage();
    EXPECT_EQ(shot.width(), 1000);
    EXPECT_TRUE(shot.save("project_window.png"));
    EXPECT_TRUE(doc.closeDocument());
}

TEST_F(ProjectWindow, SelectAllTakesPlainSectionsAndExAddsExternals)
{
    const int slot = makeProject(path("job.spp"));
    settings.settings.ViewSectionListByDivision = 1;
    auto window = frame(slot);
    CTamrinPView& view = window->listView();
    view.setFocus();
    QTest::keySequence(&view, QKeySequence::SelectAll);
    EXPECT_EQ(selectedSections(view), 3);
    ASSERT_FALSE(capture.status.texts.empty());
    EXPECT_EQ(capture.status.texts.back(), formatMessage(loadString(153), {"3"}));
    const PFileViewers& m = view.listModel();
    const int ex = m.rowCount() - 2;
    ASSERT_TRUE(m.isSeparator(ex));
    ASSERT_EQ(m.cellText(ex, 0).substr(0, 2), "EX");
    clickRow(view, ex, Qt::ControlModifier);
    EXPECT_EQ(selectedSections(view), 4) << "the external entry joins the selection";
    // A division's separator selects that division's plain sections only.
    clickRow(view, 2);
    ASSERT_TRUE(m.isSeparator(2));
    EXPECT_EQ(selectedSections(view), 2);
}

TEST_F(ProjectWindow, RemoveRestoreToggleFollowTheCurrentRow)
{
    const int slot = makeProject(path("job.spp"));
    settings.settings.ViewRetiredSections = 1;
    auto window = frame(slot);
    CTamrinPView& view = window->listView();
    const PFileViewers& m = view.listModel();
    QAction* remove = view.action(CTamrinPView::kSectionRemove);
    QAction* restore = view.action(CTamrinPView::kSectionRestore);
    QAction* toggle = view.action(CTamrinPView::kSectionToggleRemoved);
    EXPECT_FALSE(remove->isEnabled()) << "nothing current";
    EXPECT_FALSE(view.action(32812)->isEnabled()) << "commands built elsewhere stay off";
    clickRow(view, 0);
    const codenum code = m.current().code;
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_FALSE(restore->isEnabled());
    EXPECT_TRUE(toggle->isEnabled());
    remove->trigger();
    EXPECT_TRUE(store.isRetired(code));
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_TRUE(restore->isEnabled());
    toggle->trigger();
    EXPECT_FALSE(store.isRetired(code));
    // Two rows selected: all three off.
    view.selectionModel()->select(QItemSelection(m.index(0, 0), m.index(1, 7)),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view.updateCommands();
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(restore->isEnabled());
    EXPECT_FALSE(toggle->isEnabled());
}

TEST_F(ProjectWindow, UndoThenRemoveRetiresNothing)
{
    const int slot = makeProject(path("job.spp"));
    ASSERT_EQ(store.flushProject(slot), err::Ok);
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
    ASSERT_EQ(chk.doUndoLast(slot, &m), cmd::AddTmpSection);
    EXPECT_FALSE(store.isValidCode(added));
    EXPECT_EQ(m.current().code, kNoSection) << "the current row went with its section";
    EXPECT_FALSE(view.action(CTamrinPView::kSectionRemove)->isEnabled());
    view.onSectionRemove();
    const SectAttrFilter all = SectAttrFilter::all();
    for (codenum c = store.findFirstSection(slot, false, all); !isNoSection(c); c = store.findNextSection(c, false, all))
        EXPECT_FALSE(store.isRetired(c)) << c;
}

TEST_F(ProjectWindow, PagesHeaderClickSortsAndKeepsTheSelection)
{
    const int slot = makeProject(path("job.spp"));
    auto window = frame(slot);
    CTamrinPView& view = window->listView();
    const PFileViewers& m = view.listModel();
    clickRow(view, 1);
    const codenum selected = m.codenumAt(1);
    const int x = view.horizontalHeader()->sectionViewportPosition(5) + 5;
    QTest::mouseClick(view.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_EQ(m.sortMode(), 5);
    const QModelIndexList rows = view.selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(m.codenumAt(rows[0].row()), selected);
}

TEST(FrameWidths, ColumnsForTheWindowWidth)
{
    FrameColumns c = resizeColumns(900, 0, 0);
    EXPECT_EQ(c.list, 581);
    EXPECT_EQ(c.tree, 63);
    EXPECT_EQ(c.listLayout, 581);
    EXPECT_EQ(resizeColumns(900, 581, 63).listLayout, -1) << "unchanged list keeps its columns";
    c = resizeColumns(500, 0, 0);
    EXPECT_EQ(c.list, 200);
    EXPECT_EQ(c.tree, 100);
    c = fitViewerColumn(1000, 581, 63);
    EXPECT_EQ(c.viewer, 588);
    EXPECT_EQ(c.tree, 190);
    EXPECT_EQ(c.list, 222);
    c = fitViewerColumn(700, 581, 63);
    EXPECT_EQ(c.viewer, 588);
    EXPECT_EQ(c.tree, 112);
    EXPECT_EQ(c.list, 5);
}

TEST(FrameWidths, CapacityTexts)
{
    EXPECT_EQ(capacityText(2000, false), "48% capacity");
    EXPECT_EQ(capacityText(2000, true), "capacit\xe9 % 48");
    EXPECT_EQ(capacityText(40, false), "");
    EXPECT_EQ(capacityPercent(4096), 100);
}

} // namespace
} // namespace tamrin
