// The section-header window offscreen, through the main frame's commands: its
// bars dragged with the mouse, its buttons and modes, its close refusal, the
// redraw on message 211 and the project view's header commands.
#include "ShellTestSupport.h"

#include "platform/CommandIds.h"
#include "projectview/documents/CTamrinPrj.h"
#include "projectview/documents/ProjectDocumentHost.h"
#include "projectview/headers/HeaderLayoutModel.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/ui/CChildPFrm.h"
#include "projectview/ui/CTamrinPView.h"
#include "shell/frame/CMainFrame.h"
#include "shell/frame/ProjectChildWindow.h"
#include "shell/headers/CChildHeaderFrm.h"
#include "shell/headers/HeaderWindowLink.h"
#include "shell/headers/RixHeaderControls.h"
#include "shell/headers/RixHeaderItem.h"
#include "shell/headers/StdHeadSplit.h"
#include "store/settings/SYSIO.h"
#include "store/tests/StoreFixture.h"

#include <QAction>
#include <QMdiArea>
#include <QPushButton>
#include <QSplitter>
#include <QTest>

namespace tamrin::testing {
namespace {

using namespace hdritem;

// Drives the section-header window with frame commands and simulated mouse and key events, then
// compares what it shows with the layout model and the store. openProject builds a project in the
// store, closes it and reopens the file as a document in a frame window; openHeader then opens the
// header window on it. For drags, a separate model is given the same layout and metrics and must
// reach the same result as the widget. The window's two buttons change meaning with the mode,
// Change and Resize when idle, OK and Cancel during an edit, so the order of clicks matters.
// NoHost turns down or ignores what the document asks of its host.
class NoHost final : public ProjectDocumentHost {
public:
    std::optional<std::string> askSavePath(const std::string&) override { return std::nullopt; }
    void closeEditingDocument(codenum) override {}
    void openLinkedProjects(int) override {}
};

class HeaderWindow : public StoreFixture {
protected:
    // Widgets need the application object, so it is made sure of before a test builds the frame.
    void SetUp() override { qtApp(); }
    void TearDown() override
    {
        // An edit still running would make the header window refuse to close, so it is cancelled
        // before the sub-windows are closed and the frame is destroyed.
        if (window && window->headerLink().window())
            window->headerLink().window()->editor().model().onCommand(HeaderLayoutModel::kCancel);
        if (frame)
            frame->mdiArea().closeAllSubWindows();
        frame.reset();
    }

    // A project of three line-format sections with headers, in a window of the frame.
    void openProject(int headerStyle = 1)
    {
        const std::string file = path("job.spp");
        const std::string headed = contents(std::string(TAMRIN_SOURCE_DIR) + "/store/tests/data/" +
                                            (headerStyle > 1 ? "header_type2_en.mas" : "header_type1_en.mas"));
        int n = 0;
        ASSERT_EQ(store.createProject(0, n, 0, headerStyle, false, file, true), err::Ok);
        for (const char* number : {"033000", "034000", "035000"}) {
            // Each section carries the layout of the project's header style.
            const codenum code = add(n, number, headed, 0);
            store.getSectionRecord(code).layout.changeLayoutType(headerStyle > 1 ? 2 : 1, 3);
            // The layout was changed directly in the record, so the store is told of it before the
            // project is closed.
            store.markSectionChanged(code);
        }
        // The project is closed so that the document below opens it from its file, as a user
        // would.
        ASSERT_EQ(store.closeProject(n), err::Ok);
        frame = std::make_unique<CMainFrame>(profileEnv.user(), &store, &settings);
        frame->resize(1200, 800);
        frame->show();
        auto doc = std::make_unique<CTamrinPrj>(store, settings, nullptr, host);
        ASSERT_TRUE(doc->onOpenDocument(file));
        // Copied now because the document is moved into the window on the next line.
        slot = doc->slot;
        window = new ProjectChildWindow(std::move(doc), 129, store, settings, nullptr);
        // The MDI area takes the window over, so the fixture keeps only a plain pointer to it.
        frame->mdiArea().addSubWindow(window);
        window->show();
        frame->mdiArea().setActiveSubWindow(window);
    }
    CTamrinPView& view() { return window->frame().listView(); }
    // Refreshes the command states first, so the returned action has the text and enabled state
    // that fit this moment.
    QAction& command(int id)
    {
        view().updateCommands();
        return *view().action(id);
    }
    // The command is a toggle, so this must be called while the header window is closed. Pending
    // events are processed before returning, so that the cells have their final geometry when a
    // test asks for bar points.
    StdHeadSplit& openHeader()
    {
        frame->runCommand(cmdid::ProjectHeaderWindow);
        CChildHeaderFrm* header = window->headerLink().window();
        EXPECT_NE(header, nullptr);
        QApplication::processEvents();
        return header->editor();
    }
    // The model's answer to the same drag, from the layout before it.
    static HeaderLayoutModel predicted(const StdHeadSplit& editor)
    {
        HeaderLayoutModel m;
        m.setLayout(const_cast<StdHeadSplit&>(editor).model().edited());
        m.setMetrics(const_cast<StdHeadSplit&>(editor).model().charWidth(),
                     const_cast<StdHeadSplit&>(editor).model().lineHeight());
        m.onCommand(HeaderLayoutModel::kStartResize);
        return m;
    }
    // All positions are in the coordinates of w. The move is sent separately, so the widget sees
    // the button held at the new place before the release.
    static void drag(QWidget& w, QPoint from, QPoint to)
    {
        QTest::mousePress(&w, Qt::LeftButton, {}, from);
        QTest::mouseMove(&w, to);
        QTest::mouseRelease(&w, Qt::LeftButton, {}, to);
    }
    void shoot(const char* name)
    {
        QApplication::processEvents();
        EXPECT_TRUE(window->headerLink().window()->grab().save(name));
    }

    // Members are destroyed in reverse order, so the frame goes before the host, settings and
    // profile that it and its documents were given.
    fakes::TempProfileEnv profileEnv;
    SYSIO settings;
    NoHost host;
    std::unique_ptr<CMainFrame> frame;
    ProjectChildWindow* window = nullptr;
    int slot = 0;
};

TEST_F(HeaderWindow, TheHeaderCommandsFollowTheirRules)
{
    openProject();
    EXPECT_FALSE(command(cmdid::ChangeHeaders).isEnabled()) << "no header window yet";
    EXPECT_FALSE(command(cmdid::ResizeHeaders).isEnabled());
    EXPECT_TRUE(command(cmdid::ProjectHeaderWindow).isEnabled());
    EXPECT_EQ(command(cmdid::ProjectHeaderWindow).text().toStdString(), "Show &Header Window");
    StdHeadSplit& editor = openHeader();
    EXPECT_TRUE(command(cmdid::ChangeHeaders).isEnabled());
    EXPECT_EQ(command(cmdid::ChangeHeaders).text().toStdString(), "Change Header");
    EXPECT_EQ(command(cmdid::ProjectHeaderWindow).text().toStdString(), "Hide &Header Window");
    // During an edit the two menu commands stand for the window's buttons: Change becomes OK and
    // Resize becomes Cancel. That is why running the same Resize command again returns to Idle.
    frame->runCommand(cmdid::ResizeHeaders);
    EXPECT_EQ(editor.model().mode(), HeaderLayoutModel::Resizing) << "Resize Header is the right button";
    EXPECT_EQ(command(cmdid::ChangeHeaders).text().toStdString(), "   Resize Header: OK");
    EXPECT_EQ(command(cmdid::ResizeHeaders).text().toStdString(), "   Resize Header: Cancel");
    frame->runCommand(cmdid::ResizeHeaders);
    EXPECT_EQ(editor.model().mode(), HeaderLayoutModel::Idle);
    // Change Header works on the project's header, so it is disabled while per-section layouts are
    // shown, even with the window open.
    settings.settings.ViewHeaderSectionLayout = 1;
    EXPECT_FALSE(command(cmdid::ChangeHeaders).isEnabled()) << "per-section layouts are shown";
    settings.settings.ViewHeaderSectionLayout = 0;
    frame->runCommand(cmdid::ProjectHeaderWindow);
    QApplication::processEvents();
    EXPECT_FALSE(window->headerLink().isHeaderWindowOpen());
}

TEST_F(HeaderWindow, DraggedBarsChangeTheLayoutAsTheModelSaysAndCancelRestores)
{
    openProject();
    StdHeadSplit& editor = openHeader();
    EXPECT_NE(editor.cell(P)->toPlainText().indexOf("Harbour Library"), -1) << "the first section's header";
    // A copy, not a reference, so it still holds the starting layout after the drags.
    const HdrLayout before = editor.model().edited();
    QTest::mouseClick(&editor.controls().rightButton(), Qt::LeftButton);
    ASSERT_EQ(editor.model().mode(), HeaderLayoutModel::Resizing);
    const int cw = editor.model().charWidth();
    const int lh = editor.model().lineHeight();
    ASSERT_GT(cw, 0);

    HeaderLayoutModel expected = predicted(editor);
    const QPoint column = editor.columnBarPoint(-1, 0);
    // Drags by whole characters: with a character width of 8, the bar moves 24 pixels and the item
    // becomes 3 characters wider.
    const QPoint columnTo = column + QPoint(3 * cw, 0);
    // The model measures a column position from the left edge of the cell, so that edge is
    // subtracted from the mouse position.
    expected.dragColumn(-1, 0, columnTo.x() - editor.cellRect(P).left());
    drag(editor, column, columnTo);
    EXPECT_EQ(editor.model().edited(), expected.edited());
    EXPECT_EQ(editor.model().edited().itemWidth(P), before.itemWidth(P) + 3);

    // Three rows leave the page no line to give: the header grows by one first.
    expected = predicted(editor);
    const QPoint bottom = editor.headerBarPoint();
    // The header's height counts from below the top margin, so the margin is taken off the mouse
    // position. One line height of movement turns three rows into four.
    expected.dragHeaderHeight(bottom.y() + lh - StdHeadSplit::kMargin);
    drag(editor, bottom, bottom + QPoint(0, lh));
    EXPECT_EQ(editor.model().edited(), expected.edited());
    ASSERT_EQ(editor.model().edited().rows, 4);

    expected = predicted(editor);
    const QPoint row = editor.rowBarPoint(0);
    const QPoint rowTo = row + QPoint(0, lh);
    // Measured from the top of the section number cell. Moving the bar down by one line gives that
    // cell 2 lines, which the fourth row made possible.
    expected.dragRow(0, rowTo.y() - editor.cellRect(SectionNumber).top());
    drag(editor, row, rowTo);
    EXPECT_EQ(editor.model().edited(), expected.edited());
    EXPECT_EQ(editor.model().edited().itemHeight(SectionNumber), 2);
    EXPECT_EQ(editor.model().edited().itemHeight(Page), 1) << "the page keeps its bottom edge";
    shoot("header-type1.png");

    QTest::mouseClick(&editor.controls().rightButton(), Qt::LeftButton); // Cancel
    EXPECT_EQ(editor.model().mode(), HeaderLayoutModel::Idle);
    // Cancel takes back all three drags at once, not just the last one.
    EXPECT_EQ(editor.model().edited(), before);
    EXPECT_EQ(editor.controls().rightButton().text().toStdString(), "Resize");
}

TEST_F(HeaderWindow, ResizeOkWithoutADragStillAppliesTheLayout)
{
    openProject();
    StdHeadSplit& editor = openHeader();
    HdrLayout* project = nullptr;
    // The return value tells whether the project has a layout of its own: 0 here, and 1 once OK
    // has stored one. The pointer is read only in the second case.
    EXPECT_EQ(store.getProjectHdrLayout(slot, project), 0) << "no custom layout yet";
    QTest::mouseClick(&editor.controls().rightButton(), Qt::LeftButton);
    QTest::mouseClick(&editor.controls().leftButton(), Qt::LeftButton); // OK
    EXPECT_EQ(editor.model().mode(), HeaderLayoutModel::Idle);
    ASSERT_EQ(store.getProjectHdrLayout(slot, project), 1);
    EXPECT_EQ(*project, editor.model().edited());
    std::string menu;
    ASSERT_TRUE(chk.undoMenuText(slot, menu));
    EXPECT_EQ(menu, "&Undo: Resize Header") << "every section took the layout";
}

TEST_F(HeaderWindow, InChangeModeOnlyTheProjectTextsTakeTyping)
{
    openProject();
    StdHeadSplit& editor = openHeader();
    std::vector<std::pair<std::string, std::uint32_t>> calls;
    // The recorder takes the place of the real owner, so the test sees each call the editor makes
    // without the store being changed. Returning 1 tells the editor that the call was accepted.
    editor.model().setOwner([&calls](const std::string& text, std::uint32_t code) {
        calls.emplace_back(text, code);
        return 1;
    });
    QTest::mouseClick(&editor.controls().leftButton(), Qt::LeftButton);
    ASSERT_EQ(editor.model().mode(), HeaderLayoutModel::Changing);
    EXPECT_EQ(editor.controls().leftButton().text().toStdString(), "OK");
    // Of items 1 to 5, only the project text and the date may be edited; the others must be
    // read-only.
    for (int item = 1; item <= 5; ++item)
        EXPECT_EQ(editor.cell(item)->isReadOnly(), !(item == P || item == Date)) << item;
    RixHeaderItem& cell = *editor.cell(P);
    cell.setFocus();
    cell.moveCursor(QTextCursor::End);
    QTest::keyClicks(&cell, " West");
    QTest::keyClicks(editor.cell(SectionNumber), "ignored");
    // Drops what was reported on entering the mode and while typing, leaving only the calls that
    // OK makes.
    calls.clear();
    QTest::mouseClick(&editor.controls().leftButton(), Qt::LeftButton);
    ASSERT_EQ(calls.size(), 5u);
    // Codes 250 and 251 frame the three item calls. Only the item that was typed into carries the
    // TextChanged bit, added to its code 1; items 5 and 6 are reported without it.
    EXPECT_EQ(calls[0].second, 250u);
    EXPECT_EQ(calls[1].second, 1u | hdrowner::TextChanged);
    EXPECT_NE(calls[1].first.find(" West"), std::string::npos);
    EXPECT_EQ(calls[2].second, 5u);
    EXPECT_EQ(calls[3].second, 6u);
    EXPECT_EQ(calls[4].second, 251u);
    EXPECT_EQ(editor.cell(SectionNumber)->toPlainText().indexOf("ignored"), -1);
}

TEST_F(HeaderWindow, ChangeOkMakesNewVersionsAndShowsTheNewHeader)
{
    openProject();
    StdHeadSplit& editor = openHeader();
    // Remembers which section supplies the header now. OK creates new section versions with new
    // codes, so the list must point to another code afterwards.
    const codenum shown = window->frame().listModel().headerSection();
    ASSERT_FALSE(isNoSection(shown));
    frame->runCommand(cmdid::ChangeHeaders); // Change
    RixHeaderItem& cell = *editor.cell(P);
    // With everything selected, the typed text replaces the old one instead of being added to it.
    cell.selectAll();
    QTest::keyClicks(&cell, "City Hall");
    frame->runCommand(cmdid::ChangeHeaders); // OK
    std::string menu;
    ASSERT_TRUE(chk.undoMenuText(slot, menu));
    EXPECT_EQ(menu, "&Undo: Change Header");
    EXPECT_NE(window->frame().listModel().headerSection(), shown) << "the header follows the new version";
    // rfind with position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_TRUE(editor.model().cellText(P).rfind("City Hall", 0) == 0) << editor.model().cellText(P);
}

TEST_F(HeaderWindow, TheWindowWillNotCloseDuringAnEdit)
{
    openProject();
    StdHeadSplit& editor = openHeader();
    QTest::mouseClick(&editor.controls().rightButton(), Qt::LeftButton);
    // The request is refused because the resize is still running: the window stays open and a
    // warning is shown. The next click on the right button cancels the resize, after which the
    // same request succeeds.
    window->headerLink().closeHeaderWindow();
    QApplication::processEvents();
    EXPECT_TRUE(window->headerLink().isHeaderWindowOpen());
    ASSERT_FALSE(capture.notifier.shown.empty());
    EXPECT_EQ(capture.notifier.shown.back().text.rfind("Warning: Your header change(s) were not saved", 0), 0u);
    QTest::mouseClick(&editor.controls().rightButton(), Qt::LeftButton);
    window->headerLink().closeHeaderWindow();
    QApplication::processEvents();
    EXPECT_FALSE(window->headerLink().isHeaderWindowOpen());
}

TEST_F(HeaderWindow, AChangedProjectLayoutRedrawsTheWindow)
{
    openProject();
    StdHeadSplit& editor = openHeader();
    HdrLayout wider = editor.model().edited();
    // The item P now covers columns 1 to 30. S starts at 32 with a gap of 1, which leaves column
    // 31 free between them.
    wider.item(P).lastColumn = 30;
    wider.item(S).firstColumn = 32;
    wider.item(S).gap = 1;
    store.setProjectHdrLayout(slot, wider);
    // The layout was changed in the store behind the window's back; this message, carrying the
    // project's slot, is what makes the window take it over.
    frame->onUserMessage(CMainFrame::HeaderLayoutChanged, 0, slot);
    EXPECT_EQ(editor.model().edited().itemWidth(P), 30);
    // A cell is 2 pixels wider than its characters, so 30 characters take 30 character widths plus
    // 2.
    EXPECT_EQ(editor.cellRect(P).width(), 30 * editor.model().charWidth() + 2);
}

TEST_F(HeaderWindow, TypeTwoShowsItsThreeRowsOfPairs)
{
    openProject(2);
    StdHeadSplit& editor = openHeader();
    EXPECT_EQ(editor.model().layoutType(), 2);
    EXPECT_TRUE(editor.cell(P2)->isVisible());
    // The tops are compared only with each other, so the order of rows is checked without relying
    // on font sizes.
    EXPECT_LT(editor.cellRect(Date).top(), editor.cellRect(P).top());
    EXPECT_LT(editor.cellRect(P).top(), editor.cellRect(P2).top());
    shoot("header-type2.png");
}

TEST_F(HeaderWindow, TheListFormKeepsItsHeightWhenItsBarIsDragged)
{
    openProject();
    QWidget& form = window->frame().listForm();
    const int height = form.height();
    auto* split = window->frame().findChild<QSplitter*>("ViewCFVt");
    ASSERT_NE(split, nullptr);
    // Asks for 120 pixels more than the form has, and later for 0. Both requests must leave the
    // height as it was, so the form can be neither stretched nor collapsed.
    split->setSizes({height + 120, 100});
    QApplication::processEvents();
    EXPECT_EQ(form.height(), height);
    split->setSizes({0, 300});
    QApplication::processEvents();
    EXPECT_EQ(form.height(), height) << "it cannot be collapsed either";
}

} // namespace
} // namespace tamrin::testing
