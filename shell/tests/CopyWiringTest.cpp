// Copying sections from the main window: into a new project, and by a drag
// from one project's list onto another's, ended by the next click in any list.
#include "ShellTestSupport.h"
#include "platform/CommandIds.h"
#include "platform/StringCatalog.h"
#include "projectview/documents/CTamrinPrj.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/ui/CChildPFrm.h"
#include "projectview/ui/CTamrinPView.h"
#include "projectview/ui/CopyToProjectDialog.h"
#include "shell/frame/CMainFrame.h"
#include "shell/frame/ProjectChildWindow.h"
#include "store/project/ProjectSlot.h"
#include "store/project/RixPIO.h"

#include <QAbstractButton>
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace tamrin::testing {
namespace {

// Opens two projects, a source with two sections and a target with one, and offers the steps
// shared by the tests: counting sections, running the copy command through its dialog, and
// clicking in a list. The expected counts all start from these two numbers.
class CopyWiring : public AppFixture {
protected:
    void SetUp() override
    {
        const std::string first = folder.path("first.spp"), second = folder.path("second.spp");
        writeProject(first, {2});
        writeProject(second, {1});
        app = std::make_unique<CTamrinApp>(options({first}));
        ASSERT_TRUE(app->initInstance());
        // The active window has to be read before the second file opens, since that file's window
        // then becomes the active one.
        source = app->frame()->activeProjectWindow();
        ASSERT_TRUE(app->openDocumentFile(second));
        target = app->frame()->activeProjectWindow();
        ASSERT_TRUE(source && target && source != target);
    }
    // Counts only the rows that stand for a section, because the list has other rows too and
    // rowCount alone would be too high.
    static int sections(ProjectChildWindow* w)
    {
        PFileViewers& model = w->frame().listModel();
        int n = 0;
        for (int row = 0; row < model.rowCount(); ++row)
            n += isNoSection(model.codenumAt(row)) ? 0 : 1;
        return n;
    }
    // Selects every section of the source and runs Copy to Project with the dialog's choice.
    void copyWith(const std::function<void(Copy2Project&)>& choose)
    {
        CTamrinPView& view = source->frame().listView();
        view.selectAll();
        // The command works on the active window, and an earlier click in the target may have made
        // that one active. The update after it refreshes the action's state for the source.
        app->frame()->mdiArea().setActiveSubWindow(source);
        app->frame()->updateCommands();
        QAction* copy = app->frame()->action(cmdid::CopySectionsToNewProject);
        ASSERT_TRUE(copy && copy->isEnabled());
        // The command does not return until its dialog is closed, so the second function does its
        // work while the first is still running. The choice is made before accept, which ends the
        // dialog.
        EXPECT_TRUE(withModalDialog<Copy2Project>([&] { app->frame()->runCommand(cmdid::CopySectionsToNewProject); },
                                                  [&](Copy2Project& d) {
                                                      choose(d);
                                                      d.accept();
                                                  }));
    }
    // Clicks the middle of the first row. Which row is hit does not matter to the tests, only
    // which list and which button.
    void click(ProjectChildWindow* w, Qt::MouseButton button)
    {
        CTamrinPView& view = w->frame().listView();
        QTest::mouseClick(view.viewport(), button, {}, view.visualRect(view.model()->index(0, 1)).center());
    }

    // As a member of the derived class, the application is destroyed before anything the base
    // fixture holds.
    std::unique_ptr<CTamrinApp> app;
    ProjectChildWindow* source = nullptr;
    ProjectChildWindow* target = nullptr;
};

TEST_F(CopyWiring, ANewProjectTakesTheSectionsAndTheSourcesSettings)
{
    const auto before = app->frame()->mdiArea().subWindowList().size();
    // Nothing is changed in the dialog, so this is the default choice: a new project and no drag.
    copyWith([](Copy2Project&) {});
    const auto windows = app->frame()->mdiArea().subWindowList();
    ASSERT_EQ(windows.size(), before + 1);
    auto* made = qobject_cast<ProjectChildWindow*>(windows.back());
    ASSERT_TRUE(made);
    EXPECT_EQ(sections(made), 2);
    EXPECT_TRUE(made->isVisible());
    // The font size stands in for the settings carried over from the source.
    EXPECT_EQ(app->store()->slot(made->document().slot).header->format.fontSize,
              app->store()->slot(source->document().slot).header->format.fontSize);
}

TEST_F(CopyWiring, ADragDropsOnALeftClickOnlyAndEndsWithItsSource)
{
    SectionDrag& drag = app->frame()->sectionDrag();
    auto startDrag = [&] {
        // Choosing this control makes the command start a drag instead of a new project. Nothing
        // is copied until a list is clicked.
        copyWith([](Copy2Project& d) { d.control(1180)->click(); });
        ASSERT_TRUE(drag.dragging());
        EXPECT_EQ(drag.sourceSlot(), source->document().slot);
    };
    startDrag();
    click(target, Qt::RightButton);
    EXPECT_FALSE(drag.dragging()) << "a right click cancels";
    EXPECT_EQ(sections(target), 1);

    startDrag();
    // The selection may change meanwhile: the drag copies what it started with.
    source->frame().listView().clearSelection();
    click(target, Qt::LeftButton);
    EXPECT_FALSE(drag.dragging());
    // The target's one section plus the two that were selected when the drag began.
    EXPECT_EQ(sections(target), 3);

    startDrag();
    click(source, Qt::LeftButton);
    EXPECT_EQ(sections(source), 4) << "dropped on its own list, the sections are copied again";

    // A project with nothing to save is the source of the last drag.
    const std::string third = folder.path("third.spp");
    writeProject(third, {1});
    ASSERT_TRUE(app->openDocumentFile(third));
    // startDrag works on whatever source points to, so from here on the third project is the one
    // dragged and closed.
    source = app->frame()->activeProjectWindow();
    startDrag();
    source->close();
    EXPECT_FALSE(drag.dragging()) << "the source closing ends the drag";
    click(target, Qt::LeftButton);
    // The count is still 3 from the earlier drop, so the click after the source closed copied
    // nothing.
    EXPECT_EQ(sections(target), 3);
}

// A section whose header layout is not the target project's keeps its own
// after a drag with the header-layout option, and takes the target's without.
TEST_F(CopyWiring, ADragWithTheLayoutOptionGivesHeaderOverrides)
{
    RixPIO& store = *app->store();
    ProjectHeader& header = *store.slot(target->document().slot).header;
    if (header.headerStyleBits() == 0)
        header.headerStyle |= 1;
    PFileViewers& model = source->frame().listModel();
    // Widens one header item by two columns in every source section, through the store's own
    // records, so that their layout differs from the target's.
    for (int row = 0; row < model.rowCount(); ++row)
        if (const codenum code = model.codenumAt(row); !isNoSection(code))
            store.getSectionRecord(code).layout.item(1).lastColumn += 2;
    auto copiesHaveOverrides = [&](bool keepOwn) {
        const int before = sections(target);
        copyWith([&](Copy2Project& d) {
            d.control(1180)->click();
            d.control(keepOwn ? 1177 : 1146)->click();
        });
        click(target, Qt::LeftButton);
        PFileViewers& list = target->frame().listModel();
        // The records are read through the target's list, which is refreshed first so that the new
        // copies have rows.
        list.refreshViews(false, 0);
        EXPECT_EQ(sections(target), before + 2);
        int overridden = 0;
        // This counts overrides over the whole target, not just the latest copies. The run without
        // the option must come first: it leaves 0, so the 2 found afterwards belong to the second
        // pair.
        for (int row = 0; row < list.rowCount(); ++row)
            if (const codenum code = list.codenumAt(row); !isNoSection(code))
                overridden += (store.getSectionRecord(code).format.auxFlags & FormatSettings::kAuxOwnHeader) ? 1 : 0;
        return overridden;
    };
    EXPECT_EQ(copiesHaveOverrides(false), 0) << "without the option the copies take the target's layout";
    EXPECT_EQ(copiesHaveOverrides(true), 2) << "each copy keeps its own layout";
}

} // namespace
} // namespace tamrin::testing
