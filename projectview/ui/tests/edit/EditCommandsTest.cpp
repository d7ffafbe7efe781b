// The project view's edit commands: enabled by the current row, and run
// through the edit operations.
#include "platform/CommandIds.h"
#include "projectview/tests/EditTestSupport.h"
#include "projectview/ui/CTamrinPView.h"
#include "projectview/ui/SectionEditingBridge.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

namespace tamrin::testing {
namespace {

// This program's application: a widgets one, made before the fixture's.
struct WidgetsApplication {
    WidgetsApplication()
    {
        static int argc = 1;
        static char name[] = "edit_commands_tests";
        static char* argv[] = {name, nullptr};
        static QApplication* a = QCoreApplication::instance() ? nullptr : new QApplication(argc, argv);
        (void)a;
    }
};

class EditCommands : public WidgetsApplication, public EditFixture {};

TEST_F(EditCommands, ActionsFollowTheCurrentRowAndHandTheSectionOver)
{
    const codenum code = addSection("012345");
    CTamrinPView view(store, *model);
    view.updateCommands();
    ASSERT_FALSE(view.action(cmdid::SectionEdit)->isEnabled()); // nothing hands over without the edit operations
    SectionEditingBridge bridge(*editing, host);
    view.setSectionEditing(&bridge);
    ASSERT_TRUE(view.makeRowCurrent(model->rowOf(code)));
    EXPECT_TRUE(view.action(cmdid::SectionEdit)->isEnabled());
    EXPECT_FALSE(view.action(cmdid::SectionOpen)->isEnabled()); // not a structured section
    EXPECT_FALSE(view.action(cmdid::GlobalReplace)->isEnabled());
    EXPECT_TRUE(view.action(cmdid::Reformat)->isEnabled());
    EXPECT_TRUE(view.action(cmdid::PrintCurrentSection)->isEnabled());
    view.action(cmdid::SectionEdit)->trigger();
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0].codenum, code);
    EXPECT_EQ(host.lines[0].runMode, RunMode::Editor);

    // A double click edits in the project's language.
    const codenum other = addSection("012346");
    bridge.editSection(other, SectionEditing::kRunEditor, SectionEditing::kFromDoubleClick);
    ASSERT_EQ(host.lines.size(), 2u);
    EXPECT_EQ(host.lines[1].codenum, other);
}

} // namespace
} // namespace tamrin::testing
