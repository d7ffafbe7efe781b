// The cross-reference reports from the main window's menus: enabled by the
// project's languages, and shown in the text window.
#include "ShellTestSupport.h"
#include "projectview/tests/ReportTestSupport.h"
#include "platform/CommandIds.h"
#include "platform/FixedField.h"
#include "shell/frame/CMainFrame.h"
#include "projectview/documents/CTamrinPrj.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/ui/CChildPFrm.h"
#include "projectview/ui/CTamrinPView.h"
#include "shell/frame/ProjectChildWindow.h"
#include "store/file/SectionEntry.h"

#include <QAction>

namespace tamrin::testing {
namespace {

// Runs the report commands through the main frame, as the menus do, on a project written for each
// test. The fixture first builds and closes the project file with a store of its own, then starts
// the application on that file and refreshes its commands. Which commands are enabled depends on
// whether the project holds sections in both languages. Related-section and standards reports
// arrive in the captured text window as files, while a list of contents becomes a new section of
// the project.
class ReportsWiring : public AppFixture {
protected:
    // A project whose English sections cite each other and standards, with
    // one French section when asked.
    void writeReportProject(const std::string& file, bool withFrench)
    {
        RixPIO store;
        ChkPoint chk(store);
        // Makes chk the application's check point while the project is written. Declared after
        // chk, it is destroyed first, so the registration ends before the object it refers to.
        ScopedAppSingleton<ChkPoint> installed(&chk);
        int slot = 0;
        ASSERT_EQ(store.createProject(3, slot, 0, 1, false, file, true), err::Ok);
        const struct {
            const char* number;
            const char* title;
            std::string body;
            int language;
        } sections[] = {
            {"05 12 00", "Structural Steel", paragraphs({"Section 09 91 00 - Painting.", "Steel: to ASTM C150-01."}), 0},
            {"09 91 00", "Painting", paragraphs({"Section 05 12 00 - Structural Steel."}), 0},
            {"09 91 01", "Peinture", paragraphs({"Section 05 12 00 - Acier."}), 1},
        };
        for (const auto& s : sections) {
            if (s.language == 1 && !withFrench)
                continue;
            SectionEntry e;
            e.level = 4;
            std::string stored(s.number);
            // The number is stored without its spaces, 05 12 00 as 051200, while the section's
            // text keeps the spaced form.
            stored.erase(std::remove(stored.begin(), stored.end(), ' '), stored.end());
            setShortNumber(e, stored);
            setTitle(e, s.title);
            setLanguage(e, s.language);
            codenum code = kNoSection;
            ASSERT_EQ(store.addSectionBuffer(slot, e, "s.mas", code,
                                             sectionWithBody(s.number, s.title, partStart(1, "GENERAL", "REFERENCES") + s.body),
                                             false, nullptr, 0),
                      err::Ok);
            // A section's language is its format's.
            store.getSectionRecord(code).format.flags = static_cast<std::uint8_t>(0x80 | s.language);
            store.markSectionChanged(code);
        }
        store.slot(slot).headerChanged = 1;
        // The file must be complete and closed before the application opens it with another store.
        ASSERT_EQ(store.closeProject(slot), err::Ok);
    }
    std::unique_ptr<CTamrinApp> openProject(bool withFrench)
    {
        const std::string file = folder.path(withFrench ? "Both.spp" : "English.spp");
        writeReportProject(file, withFrench);
        auto app = std::make_unique<CTamrinApp>(options({file}));
        // A failure is only recorded here, because an ASSERT returns without a value and cannot be
        // used in a function that returns the application.
        EXPECT_TRUE(app->initInstance());
        // Brings the enabled state of the menu actions up to date with the project just opened;
        // the tests read it straight away.
        app->frame()->updateCommands();
        return app;
    }
    FixedReportClock clock;
};

TEST_F(ReportsWiring, CommandsFollowTheProjectsLanguages)
{
    const std::vector<int> all = {cmdid::ContentsBoth,   cmdid::ContentsCurrent,  cmdid::ContentsOther,
                                  cmdid::RelatedBoth,    cmdid::RelatedCurrent,   cmdid::RelatedOther,
                                  cmdid::StandardsBoth,  cmdid::StandardsCurrent, cmdid::StandardsOther};
    const struct {
        bool withFrench;
        // With English alone only the reports over both languages are offered. Current and other
        // need a second language to choose between.
        std::vector<int> enabled;
    } cases[] = {{false, {cmdid::ContentsBoth, cmdid::RelatedBoth, cmdid::StandardsBoth}}, {true, all}};
    for (const auto& c : cases) {
        // Each case has its own application, which ends with the loop's round, before the next
        // project is written and opened.
        auto app = openProject(c.withFrench);
        for (int id : all) {
            QAction* a = app->frame()->action(id);
            ASSERT_TRUE(a) << id << " is on the menus";
            const bool expected = std::find(c.enabled.begin(), c.enabled.end(), id) != c.enabled.end();
            EXPECT_EQ(a->isEnabled(), expected) << id << (c.withFrench ? " bilingual" : " English only");
        }
    }
}

TEST_F(ReportsWiring, ReportsFromTheMenusReachTheTextWindow)
{
    auto app = openProject(true);
    const struct {
        int id;
        const char* title;
        const char* inside; // only the sections of the chosen language are read
        const char* outside;
    } cases[] = {
        {cmdid::RelatedBoth, "XREF Related Sections Report", "Section 09 91 01 - Peinture", ""},
        {cmdid::RelatedCurrent, "XREF Related Sections Report", "Section 09 91 00 - Painting", "Peinture"},
        {cmdid::RelatedOther, "XREF Related Sections Report", "Section 09 91 01 - Peinture", "Painting"},
        {cmdid::StandardsBoth, "XREF Referenced Standards Report", "ASTM", ""},
    };
    for (const auto& c : cases) {
        // Forgets the report of the round before, so that exactly one entry proves this command
        // showed one window.
        capture.textWindow.shown.clear();
        app->frame()->runCommand(c.id);
        ASSERT_EQ(capture.textWindow.shown.size(), 1u) << c.id;
        const auto& shown = capture.textWindow.shown[0];
        EXPECT_EQ(shown.title, c.title);
        // The window is asked to delete the file after showing it. The capture has left it in
        // place, so the test can read it and then removes it itself.
        EXPECT_TRUE(shown.deleteAfter);
        std::ifstream in(shown.path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(c.inside), std::string::npos) << c.id;
        // An empty text means nothing is excluded. Searching for it would match at position 0 and
        // fail the check.
        if (*c.outside) {
            EXPECT_EQ(text.find(c.outside), std::string::npos) << c.id;
        }
        std::remove(shown.path.c_str());
    }
    EXPECT_TRUE(app->frame()->grab().save("reports_wiring.png"));
}

TEST_F(ReportsWiring, ListOfContentsFromTheMenusIsStoredAndListed)
{
    auto app = openProject(false);
    RixPIO& store = *app->store();
    const int slot = app->frame()->activeProjectWindow()->document().slot;
    // Counted before the command, because the list of contents is added as a section and the
    // project must then have exactly one more.
    const int before = store.sectionsInUse(slot);
    app->frame()->runCommand(cmdid::ContentsBoth);
    // If no section was added, the first message shown to the user is printed as the likely
    // reason.
    ASSERT_EQ(store.sectionsInUse(slot), before + 1)
        << (capture.notifier.shown.empty() ? "" : capture.notifier.shown[0].text);
    // The section just added is the project's last one, which is how the test gets its code.
    const codenum loc = store.lastSectionCode(slot);
    EXPECT_EQ(store.getSectionRecord(loc).entry.attributeMask & 0x04, 0x04);
    PFileViewers& list = app->frame()->activeProjectWindow()->frame().listView().listModel();
    EXPECT_GE(list.rowOf(loc), 0) << "the list shows it";
    // Enabled states are not read live: without this refresh the Undo action could still show its
    // state from before the command.
    app->frame()->updateCommands();
    EXPECT_TRUE(app->frame()->action(cmdid::EditUndo)->isEnabled()) << "and Undo can take it back";
    EXPECT_TRUE(app->frame()->grab().save("loc_wiring.png"));
}

} // namespace
} // namespace tamrin::testing
