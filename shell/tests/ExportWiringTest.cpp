// The export commands from the main window's menus: the current section as a
// master file, and the project's sections to Word through the export dialog.
#include "ShellTestSupport.h"
#include "platform/CommandIds.h"
#include "platform/testing/ScriptedFolderBrowser.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/ui/CChildPFrm.h"
#include "projectview/ui/CTamrinPView.h"
#include "projectview/ui/ProjectExportDialog.h"
#include "shell/frame/CMainFrame.h"
#include "shell/frame/ProjectChildWindow.h"
#include "store/settings/SYSIO.h"

#include <QAbstractButton>
#include <QAction>

namespace tamrin::testing {
namespace {

// Runs two exports one after the other in a running app and checks which files land in a temporary
// folder. The fixture writes a project file, starts the app on it and creates an empty output
// folder. Before each command the test queues that folder as the folder browser's answer, and
// afterwards it lists the folder again. Nothing is cleared between the two exports, so the second
// check depends on the first having run.
class ExportWiring : public AppFixture {
protected:
    void SetUp() override
    {
        const std::string file = folder.path("export.spp");
        writeProject(file, {2});
        app = std::make_unique<CTamrinApp>(options({file}));
        ASSERT_TRUE(app->initInstance());
        window = app->frame()->activeProjectWindow();
        ASSERT_TRUE(window);
        out = folder.path("out");
        std::filesystem::create_directories(out);
    }
    std::vector<std::string> written() const
    {
        std::vector<std::string> names;
        for (const auto& f : std::filesystem::directory_iterator(out))
            names.push_back(f.path().filename().string());
        // directory_iterator promises no order, so the names are sorted before they are compared
        // with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fakes::ScopedFolderBrowser folders;
    std::unique_ptr<CTamrinApp> app;
    ProjectChildWindow* window = nullptr;
    std::string out;
};

TEST_F(ExportWiring, TheCurrentSectionAndTheProjectExportFromTheMenus)
{
    PFileViewers& model = window->frame().listModel();
    // The section commands need a real section as the current row, so rows without a section code
    // are stepped over.
    int row = 0;
    while (row < model.rowCount() && isNoSection(model.codenumAt(row)))
        ++row;
    ASSERT_TRUE(window->frame().listView().makeRowCurrent(row));
    app->frame()->updateCommands();
    for (int id : {cmdid::ExportSectionToWord, cmdid::ExportSectionAsMaster, cmdid::ExportSectionsToWord,
                   cmdid::ExportSectionsAsMasters})
        ASSERT_TRUE(app->frame()->action(id) && app->frame()->action(id)->isEnabled()) << id;

    folders.browser.answers = {out};
    app->frame()->runCommand(cmdid::ExportSectionAsMaster);
    EXPECT_EQ(written(), std::vector<std::string>{"ES011000.mas"});
    ASSERT_FALSE(capture.notifier.shown.empty());
    EXPECT_EQ(capture.notifier.shown.back().severity, Severity::Info);

    folders.browser.answers = {out};
    // The second lambda works the dialog while runCommand is still inside it; the result tells
    // whether the dialog came up at all.
    const bool seen = withModalDialog<ProjectExport>([&] { app->frame()->runCommand(cmdid::ExportSectionsToWord); },
                                                     [](ProjectExport& d) {
                                                         d.control(1158)->click();
                                                         d.accept();
                                                     });
    EXPECT_TRUE(seen);
    // The .mas file is left from the first export; the two .rtf files are the two sections the
    // message counts.
    EXPECT_EQ(written(), (std::vector<std::string>{"ES011000.mas", "ES011000.rtf", "ES021001.rtf"}));
    EXPECT_EQ(capture.notifier.shown.back().text, "2 section(s) exported.");
    // The folder was answered without a final slash but is remembered with one.
    EXPECT_EQ(app->settings()->wordExportFolder, out + "/");
}

} // namespace
} // namespace tamrin::testing
