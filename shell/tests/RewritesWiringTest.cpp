// Find and replace, upper-cased titles and renumbering from the main
// window's menus: the find dialog's rules, offscreen, and the commands of a
// project window with their dialogs answered.
#include "ShellTestSupport.h"
#include "projectview/tests/ReportTestSupport.h"
#include "platform/CommandIds.h"
#include "platform/FixedField.h"
#include "projectview/rewrites/RewriteStrings.h"
#include "projectview/ui/CChildPFrm.h"
#include "projectview/ui/CTamrinPView.h"
#include "projectview/ui/FindSectionTextDialog.h"
#include "projectview/ui/Titles2UppercaseDialog.h"
#include "shell/frame/CMainFrame.h"
#include "shell/frame/ProjectChildWindow.h"
#include "shell/viewer/CHTMLFormView.h"
#include "shell/viewer/RixTreeView.h"
#include "shell/viewer/SectionViewer.h"
#include "shell/viewer/ViewerBrowser.h"
#include "store/file/SectionEntry.h"
#include "store/project/SectionEntryText.h"
#include "projectview/list/PFileViewers.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace tamrin::testing {
namespace {

// Runs answer on the next modal dialog once it shows.
void whenDialogShows(std::function<void(QDialog&)> answer)
{
    // The zero timer only queues the answer, so call this before the command that opens the
    // dialog: the command blocks in the dialog's own event loop, and that loop fires the timer.
    // The function is captured by value because this call has returned by then; whatever it refers
    // to must still be alive.
    QTimer::singleShot(0, [answer] {
        // The dialog may not be the active modal widget at the first look, so events are processed
        // between tries. After 200 tries the test fails instead of waiting for ever.
        for (int k = 0; k < 200; ++k) {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                answer(*d);
                return;
            }
            QApplication::processEvents();
        }
        ADD_FAILURE() << "no dialog showed";
    });
}

class FindDialog : public AppFixture {};

TEST_F(FindDialog, OpeningRulesAsATable)
{
    struct Case {
        const char* name;
        bool replace, radiosEnabled;
        int scope, languageSelector;
        bool enabled[3];
        int checked; // 1350 + checked
        bool replaceControls;
    };
    // Button 1352 is open to choice only in the first row: one language or a replace disables it,
    // and with one language scope 3 falls back to 1350. When the radios are disabled the check
    // still follows the scope: 3 gives 1352 and 2 gives 1351.
    const Case cases[] = {
        {"find, both languages, free choice", false, true, 3, 3, {true, true, true}, 2, false},
        {"find, one language, free choice", false, true, 3, 1, {true, true, false}, 0, false},
        {"find, forced structured", false, false, 3, 3, {false, false, false}, 2, false},
        {"find, selection, all plain", false, false, 2, 1, {false, false, false}, 1, false},
        {"replace, free choice", true, true, 0, 3, {true, true, false}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FindTextSettings stored;
        // Scope 3 is given through the display settings only, and the stored ones then hold 0. Any
        // other scope goes into both, as the 2 of the fourth row does.
        stored.scope = c.scope == 3 ? 0 : c.scope;
        FindTextSettings display;
        display.scope = c.scope;
        display.languageSelector = c.languageSelector;
        FindSectionTextDialog d(stored, display, c.replace, c.radiosEnabled);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(d.findChild<QAbstractButton*>(QString::number(1350 + k))->isEnabled(), c.enabled[k]) << k;
        EXPECT_TRUE(d.findChild<QAbstractButton*>(QString::number(1350 + c.checked))->isChecked());
        EXPECT_EQ(d.replaceEdit()->isEnabled(), c.replaceControls);
        // The language line goes with the check on 1352, not with that button being enabled: in
        // the third row the button is disabled but checked, and the line is enabled.
        EXPECT_EQ(d.findChild<QWidget*>("languageLine")->isEnabled(), c.checked == 2);
    }
}

TEST_F(FindDialog, BoxesFollowEachOtherAndAnEmptyTextKeepsItOpen)
{
    FindTextSettings stored;
    stored.inBrackets = 2;
    stored.aloneInBrackets = 2;
    FindSectionTextDialog d(stored, FindTextSettings{}, true, true);
    d.show();
    struct Step {
        int box;
        bool checked;
        int follower;
        bool followerEnabled;
    };
    // Each box is driven both ways. Checking 1363 or 1358 enables its follower, while 1356 works
    // the other way round and disables 1367. The pairs end with 1363 and 1358 checked and 1356
    // clear, and the dialog goes on from that state.
    for (const Step& s : {Step{1363, false, 1369, false}, Step{1363, true, 1369, true}, Step{1356, true, 1367, false},
                          Step{1356, false, 1367, true}, Step{1358, false, 1360, false}, Step{1358, true, 1360, true}}) {
        d.box(s.box)->setChecked(s.checked);
        EXPECT_EQ(d.box(s.follower)->isEnabled(), s.followerEnabled) << s.box << " -> " << s.follower;
        // A disabled follower must lose its check as well, or it would show an option the user
        // could no longer clear.
        if (!s.followerEnabled) {
            EXPECT_FALSE(d.box(s.follower)->isChecked());
        }
    }
    EXPECT_TRUE(d.grab().save("find-dialog.png"));
    d.accept();
    EXPECT_TRUE(d.isVisible()) << "an empty text keeps the dialog open";
    // The refused accept leaves one message in the capture. This is an ASSERT because the next
    // line reads the first element.
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_EQ(capture.notifier.shown[0].text, rewriteString(rewritestr::EmptyFindText));
    d.findEdit()->setText("steel");
    d.replaceEdit()->setText("iron");
    // Clearing 1358 also clears its follower 1360. Both masks then come back with the lowest bit
    // clear: 14 is binary 1110 and 30 is binary 11110.
    d.box(1358)->setChecked(false);
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Accepting writes into the stored settings the dialog was built on, so the results are read
    // from there and not from the dialog.
    EXPECT_STREQ(stored.findText, "steel");
    EXPECT_STREQ(stored.replaceText, "iron");
    EXPECT_EQ(stored.partMask, 14);
    EXPECT_EQ(stored.kindMask, 30) << "the section title went with the header part";
    EXPECT_EQ(stored.inBrackets, 2);
}

class RewritesWiring : public AppFixture {
protected:
    // Two English sections, and a French one when asked.
    std::unique_ptr<CTamrinApp> openProject(bool withFrench = false)
    {
        const std::string file = folder.path("Job.spp");
        {
            // The file is written through a store of its own in this inner block. The singleton,
            // the checkpoint store and the store go away in that order at its end, before the
            // application below opens the same file.
            RixPIO store;
            ChkPoint chk(store);
            ScopedAppSingleton<ChkPoint> installed(&chk);
            int slot = 0;
            // Failures here are EXPECTs because ASSERT returns without a value, which a function
            // returning a pointer cannot do.
            EXPECT_EQ(store.createProject(3, slot, 0, 1, false, file, true), err::Ok);
            std::vector<const char*> numbers = {"05 12 00", "09 91 00"};
            if (withFrench)
                numbers.push_back("09 91 01");
            for (const char* number : numbers) {
                const int language = std::string(number) == "09 91 01" ? 1 : 0;
                SectionEntry e;
                e.level = 4;
                // The entry takes the number without spaces while the heading in the text keeps
                // them: "05 12 00" is stored as "051200".
                std::string stored(number);
                stored.erase(std::remove(stored.begin(), stored.end(), ' '), stored.end());
                setShortNumber(e, stored);
                setTitle(e, "Steel Work");
                setLanguage(e, language);
                codenum code = kNoSection;
                EXPECT_EQ(store.addSectionBuffer(slot, e, "s.mas", code,
                                                 headedSection(number, "Steel Work", {"Galvanised steel."}), false,
                                                 nullptr, 0),
                          err::Ok);
                // The record is written directly through the returned reference, so the section is
                // marked changed afterwards. The language goes into the low bit: 0x80 for English,
                // 0x81 for French.
                store.getSectionRecord(code).format.flags = static_cast<std::uint8_t>(0x80 | language);
                store.markSectionChanged(code);
            }
            store.slot(slot).headerChanged = 1;
            EXPECT_EQ(store.closeProject(slot), err::Ok);
        }
        auto app = std::make_unique<CTamrinApp>(options({file}));
        EXPECT_TRUE(app->initInstance());
        app->frame()->updateCommands();
        return app;
    }
    // Needs openProject to have left a project window active, since the pointer is dereferenced as
    // it comes.
    static ProjectChildWindow& window(CTamrinApp& app) { return *app.frame()->activeProjectWindow(); }
    // Makes the first section row current.
    static void pickSection(CTamrinApp& app)
    {
        // Separator rows are passed over, as they are no sections. The commands are updated at the
        // end because some of them depend on the current row.
        CTamrinPView& view = window(app).frame().listView();
        for (int row = 0; row < view.listModel().rowCount(); ++row)
            if (!view.listModel().isSeparator(row)) {
                view.makeRowCurrent(row);
                break;
            }
        app.frame()->updateCommands();
    }
};

TEST_F(RewritesWiring, TheThirteenCommandsAreEnabledByTheirRules)
{
    auto app = openProject();
    // With sections in one language the Both forms are on and the Current and Other forms off. The
    // two remaining disabled commands wait for a current section, which pickSection supplies after
    // the loop.
    const struct {
        int id;
        bool enabled; // English sections only, no row current
    } cases[] = {
        {cmdid::FindSelectedBoth, true},         {cmdid::FindSelectedCurrent, false},
        {cmdid::FindSelectedOther, false},       {cmdid::ReplaceProjectBoth, true},
        {cmdid::ReplaceProjectCurrent, false},   {cmdid::ReplaceProjectOther, false},
        {cmdid::UppercaseBoth, true},            {cmdid::UppercaseCurrent, false},
        {cmdid::UppercaseOther, false},          {cmdid::UppercaseSectionTitles, false},
        {cmdid::RenumberSections, false},        {cmdid::RenumberTo2004, true},
        {cmdid::ConvertNumbersInFile, true},
    };
    for (const auto& c : cases) {
        QAction* a = app->frame()->action(c.id);
        ASSERT_TRUE(a) << c.id << " is on the menus";
        EXPECT_EQ(a->isEnabled(), c.enabled) << c.id;
    }
    pickSection(*app);
    EXPECT_TRUE(app->frame()->action(cmdid::UppercaseSectionTitles)->isEnabled());
    EXPECT_TRUE(app->frame()->action(cmdid::RenumberSections)->isEnabled());
}

TEST_F(RewritesWiring, ReplaceFromTheMenuShowsItsReportAndIsOneUndo)
{
    auto app = openProject();
    ProjectChildWindow& w = window(*app);
    // Opening the project may already have shown pages, so the count is taken here and only the
    // page added by the replace is measured.
    const int shownBefore = viewerTree(w.frame())->pagesShown();
    whenDialogShows([](QDialog& d) {
        auto& find = static_cast<FindSectionTextDialog&>(d);
        find.findEdit()->setText("steel");
        find.replaceEdit()->setText("iron");
        find.accept();
    });
    app->frame()->runCommand(cmdid::ReplaceProjectBoth);
    EXPECT_EQ(viewerTree(w.frame())->pagesShown(), shownBefore + 1);
    const QString page = viewerForm(w.frame())->browser().toPlainText();
    EXPECT_TRUE(page.contains("occurrences of 'steel'")) << page.toStdString();
    // The text of the undo item is read after an update, so that it names the step the replace has
    // just left.
    app->frame()->updateCommands();
    EXPECT_EQ(app->frame()->action(cmdid::EditUndo)->text().toStdString().find("Replace Section Text") !=
                  std::string::npos,
              true)
        << app->frame()->action(cmdid::EditUndo)->text().toStdString();
    ViewerBrowser& browser = viewerForm(w.frame())->browser();
    browser.resize(800, 400);
    EXPECT_TRUE(browser.grab().save("replace-report.png"));
}

TEST_F(RewritesWiring, UppercaseTheCurrentSectionFromTheMenu)
{
    auto app = openProject();
    // This has to come first: without a current row the command is disabled, as the table of the
    // thirteen commands shows.
    pickSection(*app);
    whenDialogShows([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "274");
        d.grab().save("titles-dialog.png");
        d.accept();
    });
    app->frame()->runCommand(cmdid::UppercaseSectionTitles);
    app->frame()->updateCommands();
    EXPECT_NE(app->frame()->action(cmdid::EditUndo)->text().toStdString().find("Uppercase Titles"), std::string::npos);
}

// The Reports menu's find and replace popups follow the project window's
// rules: while a selection counts the current-language item reads "Selected
// Sections" and the other-language item leaves the popup; without one both
// language items are there, and the one put back runs its command.
TEST_F(RewritesWiring, TheScopePopupsOfTheMainMenuFollowTheSelection)
{
    auto app = openProject(true);
    CMainFrame& frame = *app->frame();
    CTamrinPView& view = window(*app).frame().listView();
    // Separators become "-", so that one comparison of lists checks texts, order and separators
    // together.
    auto items = [](QMenu& menu) {
        QStringList texts;
        for (QAction* a : menu.actions())
            texts << (a->isSeparator() ? QString("-") : a->text());
        return texts;
    };
    // Unlike exec, popup returns at once, so events are processed to let the menu paint before it
    // is grabbed. It is hidden again so that no open popup takes the input of later steps.
    auto shot = [&](QMenu& menu, const char* file) {
        menu.popup(frame.mapToGlobal(QPoint(40, 40)));
        QApplication::processEvents();
        EXPECT_TRUE(menu.grab().save(file));
        menu.hide();
    };
    QMenu* find = frame.menuBar()->findChild<QMenu*>(QString("popup%1").arg(cmdid::FindSelectedBoth));
    QMenu* replace = frame.menuBar()->findChild<QMenu*>(QString("popup%1").arg(cmdid::ReplaceProjectBoth));
    ASSERT_TRUE(find && replace);
    const QStringList both = {"-", "English Sections", "French Sections"};
    frame.updateCommands();
    EXPECT_EQ(items(*find), QStringList("Entire Project") + both);
    EXPECT_EQ(items(*replace), QStringList("&Both Languages") + both);
    shot(*find, "find-popup.png");
    // A parent that is not a menu only costs the picture; it is no failure.
    if (auto* reports = qobject_cast<QMenu*>(find->parent()))
        shot(*reports, "reports-menu.png");

    int row = 0;
    while (view.listModel().isSeparator(row))
        ++row;
    // The row is selected here, where pickSection only makes one current: the popups change with
    // the selection.
    view.selectRow(row);
    frame.updateCommands();
    EXPECT_EQ(items(*find), QStringList({"Entire Project", "-", "Selected Sections"}));
    EXPECT_EQ(items(*replace), QStringList({"&Both Languages", "-", "Selected Sections"}));
    EXPECT_TRUE(frame.action(cmdid::FindSelectedCurrent)->isEnabled());
    shot(*find, "find-popup-selection.png");
    // The first update has already taken the other-language item out. Running it again must
    // neither remove nor add anything, so the three entries compared above remain.
    frame.updateCommands();
    EXPECT_EQ(find->actions().size(), 3) << "a second update changes nothing";

    view.clearSelection();
    frame.updateCommands();
    EXPECT_EQ(items(*find), QStringList("Entire Project") + both);
    for (auto [menu, id, replacing] : {std::tuple{find, cmdid::FindSelectedOther, false},
                                       std::tuple{replace, cmdid::ReplaceProjectOther, true}}) {
        // The other-language item is the last one when nothing is selected. Comparing pointers
        // shows that the popup holds the frame's action itself; a copy with the same text would
        // not prove that triggering it reaches the command.
        QAction* other = menu->actions().back();
        ASSERT_EQ(other, frame.action(id)) << "the main window's own action, connected";
        ASSERT_TRUE(other->isEnabled());
        bool shown = false;
        // The flag can be captured by reference because trigger returns only after the dialog has
        // closed. Find and replace share dialog 423, so the state of the replace edit tells which
        // one opened. Rejecting leaves the project as it was for the second round.
        whenDialogShows([&](QDialog& d) {
            shown = true;
            EXPECT_EQ(d.objectName(), "423");
            EXPECT_EQ(static_cast<FindSectionTextDialog&>(d).replaceEdit()->isEnabled(), replacing);
            d.reject();
        });
        other->trigger();
        EXPECT_TRUE(shown) << id;
    }
}

} // namespace
} // namespace tamrin::testing
