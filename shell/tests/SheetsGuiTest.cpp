// The property sheets as the running program offers them: reached from the
// main window's commands, shown in both languages (each page saved as a PNG
// in the build folder), and what OK and Cancel leave in the project.
#include "HelpCoverage.h"
#include "ShellTestSupport.h"

#include "platform/CodePage1252Qt.h"
#include "platform/CommandIds.h"
#include "platform/Profile.h"
#include "projectview/documents/CTamrinPrj.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/list/SectionTreeModel.h"
#include "projectview/ui/CChildPFrm.h"
#include "projectview/ui/CTamrinPView.h"
#include "projectview/ui/InstallerSheets.h"
#include "sectiontext/util/ByteCodec.h"
#include "platform/StringCatalog.h"
#include "shell/frame/CMainFrame.h"
#include "shell/frame/ProjectChildWindow.h"
#include "shell/sheets/FontPage.h"
#include "shell/sheets/ProjectPropertySheet.h"
#include "shell/sheets/SystemPropertySheet.h"
#include "store/settings/SYSIO.h"
#include "store/project/ProjectDefaults.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace tamrin::testing {
namespace {

// Starts the application on a two-section project and works its property sheets through their
// controls. A sheet is modal, so the call that opens it returns only once it is closed; runSheet
// therefore queues a timer that hands the open sheet to the test's lambda, and the lambda has to
// close it. The checks after that read the live store, the settings and the captured messages.
// Controls are found by their numeric ids, and the project through the slot that SetUp took from
// its window.
class SheetsGui : public AppFixture {
protected:
    void SetUp() override
    {
        // The {2} sets the number of sections; kind, text and the rest keep ProjectSpec's
        // defaults. writeProject closes its own store before the application opens the file.
        file = folder.path() + "/sheets.spp";
        writeProject(file, {2});
        app = std::make_unique<CTamrinApp>(options({file}));
        // A failed ASSERT here keeps the test's body from running, so the tests can use app,
        // window and slot without checking them again.
        ASSERT_TRUE(app->initInstance());
        window = app->frame()->activeProjectWindow();
        ASSERT_TRUE(window);
        slot = window->document().slot;
    }
    void TearDown() override
    {
        // The window pointer belongs to the application's frame and must not be used after this.
        app.reset();
        // Puts English back whatever language the test ended in; TearDown also runs after a failed
        // assertion.
        setInterfaceLanguage(English);
    }
    // Has the frame bring its commands up to date before it reads the action, so the answer fits
    // the project as it is now. The update also renews the action's text, which the undo test
    // relies on when it reads a text after calling this.
    bool enabled(int id)
    {
        app->frame()->updateCommands();
        return app->frame()->action(id)->isEnabled();
    }
    // Runs a command; the sheet it opens is handed to work, which closes it.
    template <class Sheet>
    bool runSheet(int id, std::function<void(Sheet&)> work)
    {
        // Stays false when the command opened no dialog or one of another class, so callers must
        // check the result: without it, expectations inside work that never ran would go
        // unnoticed.
        bool seen = false;
        // Local, so a shot still pending when the command opened nothing dies with this call and
        // cannot reach a later sheet through references that are gone.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // The cast gives null both for a dialog of another class and for no dialog.
            if (auto* sheet = qobject_cast<Sheet*>(QApplication::activeModalWidget())) {
                seen = true;
                work(*sheet);
            } else if (QWidget* other = QApplication::activeModalWidget()) {
                // Closing the unexpected dialog lets runCommand return, and the test then fails on
                // the result instead of hanging.
                other->close();
            }
        });
        // Has to be started before the command, which blocks while the sheet is up. A zero timeout
        // fires as soon as an event loop runs, here the sheet's own.
        timer.start(0);
        app->frame()->runCommand(id);
        return seen;
    }
    // Every page of a sheet as a PNG beside the test program.
    static void savePages(SheetDialog& sheet, const std::string& name)
    {
        // Every tab in view at once, whichever page is open.
        const QTabBar& bar = *sheet.tabs().tabBar();
        // A tab bar too narrow for its tabs would leave some of their rectangles outside its own.
        for (int i = 0; i < sheet.tabs().count(); ++i)
            EXPECT_TRUE(bar.rect().contains(bar.tabRect(i))) << name << ": tab " << i << " out of view";
        for (int i = 0; i < sheet.tabs().count(); ++i) {
            sheet.tabs().setCurrentIndex(i);
            // Lets the newly chosen page be laid out and painted before the picture is taken.
            QApplication::processEvents();
            // A relative path, so the pictures land in the working directory. The six pages saved
            // as "project_en" become sheet_project_en_0.png to sheet_project_en_5.png.
            const QString path = QStringLiteral("sheet_%1_%2.png").arg(QString::fromStdString(name)).arg(i);
            EXPECT_TRUE(sheet.grab().save(path)) << path.toStdString();
        }
        // The sheet goes back to its first page, so a test can tell a later change of page from
        // what this loop left.
        sheet.tabs().setCurrentIndex(0);
    }
    template <class W>
    static W* control(QWidget& sheet, int id)
    {
        // Controls carry the object name "c" and their id, such as c1175. The search goes down
        // through all children and gives null when no W has that name; an id used on two pages
        // must be looked up from the page itself and not from the sheet.
        return sheet.findChild<W*>(QStringLiteral("c%1").arg(id));
    }
    // Looks the header up anew on each call and gives a reference into the store, so a test can
    // both change the project through it and see what a sheet stored.
    ProjectHeader& head() { return *app->store()->slot(slot).header; }
    codenum firstListedSection()
    {
        PFileViewers& model = window->frame().listModel();
        // Starts as no section and goes down the rows until one has a section's code, since a row
        // may have none. An empty list, or one without sections, returns kNoSection, which the
        // callers assert against.
        codenum code = kNoSection;
        for (int row = 0; row < model.rowCount() && isNoSection(code); ++row)
            code = model.codenumAt(row);
        return code;
    }

    std::string file;
    std::unique_ptr<CTamrinApp> app;
    ProjectChildWindow* window = nullptr;
    int slot = 0;
};

// One sheet goes through a refused OK and then an accepted one, so the test also covers that a
// refusal stores nothing final and keeps what was typed on the other pages.
TEST_F(SheetsGui, ProjectPropertiesStoresWhatOkTakes)
{
    ASSERT_TRUE(enabled(cmdid::ProjectProperties));
    const bool seen = runSheet<ProjectPropertySheet>(cmdid::ProjectProperties, [&](ProjectPropertySheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), "Project Properties");
        EXPECT_EQ(sheet.tabs().count(), 6);
        savePages(sheet, "project_en");
        // Typed before the refused OK and not typed again; the name checked at the end shows that
        // it outlived the refusal.
        control<QLineEdit>(sheet, 1175)->setText("Renamed Project");
        control<QLineEdit>(sheet, 1040)->setText("abc");
        control<QPushButton>(sheet, 1)->click(); // refused: the width is no number
        EXPECT_TRUE(sheet.isVisible());
        // savePages left page 0 in front, so it is the refused OK that turned to page 1.
        EXPECT_EQ(sheet.tabs().currentIndex(), 1);
        // The width is stored in hundredths: 7.00 becomes the 700 checked below.
        control<QLineEdit>(sheet, 1040)->setText("7.00");
        sheet.tabs().setCurrentIndex(2);
        control<QPushButton>(sheet, 1248)->click(); // the CSC table
        // The button goes grey once its table is in use. The first tab stop is then expected to be
        // 5 in the stored header.
        EXPECT_FALSE(control<QPushButton>(sheet, 1248)->isEnabled());
        control<QPushButton>(sheet, 1)->click();
    });
    ASSERT_TRUE(seen);
    ASSERT_FALSE(capture.notifier.shown.empty());
    // The first message captured is the one from the refused OK, and it has to name the field at
    // fault.
    EXPECT_NE(capture.notifier.shown.front().text.find("Document width"), std::string::npos);
    EXPECT_EQ(std::string(head().name.data()), "Renamed Project");
    EXPECT_EQ(head().format.width, 700);
    EXPECT_EQ(head().format.tabStops[0], 5);
    EXPECT_EQ(app->store()->slot(slot).headerChanged, 1);
}

TEST_F(SheetsGui, CancelAfterKeepingDefaultsLeavesTheProjectAlone)
{
    // Told apart from the built-in defaults: a size the project set itself.
    head().format.fontSize = 13;
    // The flag marks the size as the project's own; the number alone would not count as an
    // override.
    head().format.flags |= FormatSettings::kOverrideSize;
    // A copy, taken after the size was changed, so the comparison at the end covers the whole
    // header and fails on any field the sheet touched.
    const ProjectHeader before = head();
    const bool seen = runSheet<ProjectPropertySheet>(cmdid::ProjectProperties, [&](ProjectPropertySheet& sheet) {
        control<QLineEdit>(sheet, 1175)->setText("Never stored");
        auto* keep = control<QPushButton>(sheet, 1177);
        ASSERT_TRUE(keep->isEnabled());
        // Writes to the profile at once, outside what OK and Cancel decide about the project.
        keep->click(); // the question is answered OK
        control<QPushButton>(sheet, 2)->click();
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(head(), before);
    // Reads the kept defaults back by starting from the built-in header and laying the profile's
    // values over it. A size of 13 can then only have come from the click in the sheet, as this
    // header never saw the project.
    ProjectHeader defaults = builtInDefaultsHeader();
    ProfileDefaultsSource source(userProfile());
    applyProjectDefaults(defaults, source);
    EXPECT_EQ(defaults.format.fontSize, 13) << "the defaults stay kept";
}

TEST_F(SheetsGui, ProjectPropertiesInFrench)
{
    // Set before the command runs, so the sheet is built with French texts.
    setInterfaceLanguage(French);
    const bool seen = runSheet<ProjectPropertySheet>(cmdid::ProjectProperties, [&](ProjectPropertySheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QString::fromUtf8("Propriétés du projet"));
        EXPECT_EQ(control<QPushButton>(sheet, 2)->text(), "Annuler");
        EXPECT_EQ(control<QPushButton>(sheet, 9)->text(), "Aide");
        EXPECT_EQ(control<QPushButton>(sheet, 1)->text(), "OK");
        savePages(sheet, "project_fr");
        // Closes the sheet as Cancel does, which ends the modal loop that runSheet waits in.
        sheet.reject();
    });
    EXPECT_TRUE(seen);
}

TEST_F(SheetsGui, OverrideCommandsFollowTheCurrentSection)
{
    PFileViewers& model = window->frame().listModel();
    const codenum code = firstListedSection();
    ASSERT_FALSE(isNoSection(code));
    // A reference into the store's record, so the flags read after the reset are those the command
    // left.
    FormatSettings& format = app->store()->getSectionRecord(code).format;
    // One single override, so that exactly one of the reset commands, besides the one for all, has
    // something to do.
    format.flags = FormatSettings::kValid | FormatSettings::kOverrideSize;
    format.fontSize = 11;
    // The reset commands work on the list's current row; without this they would not be about the
    // section prepared above.
    ASSERT_TRUE(window->frame().listView().makeRowCurrent(model.rowOf(code)));
    EXPECT_TRUE(enabled(cmdid::ResetFontSize));
    EXPECT_EQ(app->frame()->action(cmdid::ResetFontSize)->text(), "Font Size: 11");
    EXPECT_TRUE(enabled(cmdid::ResetAllOverrides));
    // None of these fifteen has an override behind it, so each must stay grey although the section
    // has one of another kind.
    for (int id : {cmdid::ResetDocumentWidth, cmdid::ResetFont, cmdid::ResetJustification, cmdid::ResetTabs,
                   cmdid::ResetHeaderLayout, cmdid::ResetHeaderHeight, cmdid::ResetHeaderStyle, cmdid::ResetHeaderWidth,
                   cmdid::ResetHeaderUnderline, cmdid::ResetProjectField, cmdid::ResetSecondTitleField,
                   cmdid::ResetSectionTitleField, cmdid::ResetSectionNumberField, cmdid::ResetPageField,
                   cmdid::ResetDateField})
        EXPECT_FALSE(enabled(id)) << id;
    app->frame()->runCommand(cmdid::ResetFontSize);
    // The reset takes away its own bit and leaves kValid standing.
    EXPECT_EQ(format.flags, FormatSettings::kValid);
    EXPECT_FALSE(enabled(cmdid::ResetFontSize));
    // The size was the last override, so resetting all has nothing left to do either.
    EXPECT_FALSE(enabled(cmdid::ResetAllOverrides));
}

TEST_F(SheetsGui, ResetsAreUndoneAndRedoneFromTheEditMenu)
{
    PFileViewers& model = window->frame().listModel();
    const codenum code = firstListedSection();
    ASSERT_FALSE(isNoSection(code));
    SectionRecord& record = app->store()->getSectionRecord(code);
    record.format.flags = FormatSettings::kValid | FormatSettings::kOverrideSize;
    record.format.fontSize = 11;
    // A width of the section's own in the layout, beside the font size in the format, gives two
    // separate resets to undo.
    record.layout.width = 80;
    // The encoded bytes stand for the whole record, so the comparisons after undo and redo also
    // catch a change in a field the test does not name.
    const auto own = encodeRecord(record);
    ASSERT_TRUE(window->frame().listView().makeRowCurrent(model.rowOf(code)));
    ASSERT_TRUE(enabled(cmdid::ResetHeaderWidth));
    app->frame()->runCommand(cmdid::ResetHeaderWidth);
    ASSERT_TRUE(enabled(cmdid::ResetFontSize));
    app->frame()->runCommand(cmdid::ResetFontSize);
    // The second snapshot, after both resets, is what two redos have to bring back.
    const auto reset = encodeRecord(record);
    ASSERT_EQ(record.format.flags, FormatSettings::kValid);
    ASSERT_NE(record.layout.width, 80);

    // Also renews the texts of Undo and Redo, which are compared next.
    ASSERT_TRUE(enabled(cmdid::EditUndo));
    QAction& undo = *app->frame()->action(cmdid::EditUndo);
    QAction& redo = *app->frame()->action(cmdid::EditRedo);
    // Two resets can be undone: the next one is named and the other counted, hence "1 others".
    EXPECT_EQ(undo.text(), "&Undo: Reset to Project Format (1 others)");
    setInterfaceLanguage(French);
    // The call renews the texts after the change of language; the same two steps are now described
    // in French.
    EXPECT_TRUE(enabled(cmdid::EditUndo));
    EXPECT_EQ(undo.text(), QString::fromUtf8("&Annuler : Retour au format du projet (1 autres)"));
    EXPECT_EQ(redo.text(), QString::fromUtf8("Rien à rétablir"));
    setInterfaceLanguage(English);
    app->frame()->runCommand(cmdid::EditUndo);
    // Each reset is a step of its own, so the record is back to its own bytes only after the
    // second undo.
    app->frame()->runCommand(cmdid::EditUndo);
    EXPECT_EQ(encodeRecord(record), own);
    EXPECT_TRUE(enabled(cmdid::ResetFontSize));
    EXPECT_TRUE(enabled(cmdid::ResetHeaderWidth));
    EXPECT_TRUE(app->frame()->grab().save(QStringLiteral("reset_undone.png")));
    ASSERT_TRUE(enabled(cmdid::EditRedo));
    // Both steps have moved over: Redo now names one and counts one, and Undo has none.
    EXPECT_EQ(redo.text(), "&Redo: Reset to Project Format (1 others)");
    EXPECT_EQ(undo.text(), "Nothing to Undo");
    app->frame()->runCommand(cmdid::EditRedo);
    app->frame()->runCommand(cmdid::EditRedo);
    EXPECT_EQ(encodeRecord(record), reset);
    EXPECT_FALSE(enabled(cmdid::ResetFontSize));
}

TEST_F(SheetsGui, SystemPreferencesInBothLanguages)
{
    ASSERT_TRUE(enabled(cmdid::SystemPreferences));
    SYSIO& sysio = *app->settings();
    // Both settings start opposite to what OK is expected to store: 0 becomes 1 through the box
    // ticked below, and 1 becomes 0 because the editor program is the one choice left.
    sysio.settings.AutoSaveSectionEdits = 0;
    sysio.settings.DefaultProjectEditor = 1;
    bool formsShown = false;
    bool seen = runSheet<SystemPropertySheet>(cmdid::SystemPreferences, [&](SystemPropertySheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), "System Preferences");
        EXPECT_EQ(sheet.tabs().count(), 8);
        savePages(sheet, "system_en");
        // No editor library beside the program: only the editor program.
        // Control ids are a page's own: look on the page.
        QWidget& system = *sheet.tabs().widget(0);
        // Checked although the setting was 1: the choice falls back to the program when the other
        // button cannot be used.
        EXPECT_TRUE(control<QRadioButton>(*sheet.tabs().widget(1), 1077)->isChecked());
        EXPECT_FALSE(control<QRadioButton>(*sheet.tabs().widget(1), 1078)->isEnabled());
        EXPECT_FALSE(control<QCheckBox>(*sheet.tabs().widget(4), 1021)->isEnabled());
        control<QCheckBox>(system, 1018)->setChecked(true);
        // The forms of section numbers, in their own dialog.
        QTimer close;
        // The click on 1335 blocks in a dialog of its own, inside the work of the sheet.
        // runSheet's timer has already fired its single shot, so closing this inner dialog takes a
        // second one.
        close.setSingleShot(true);
        QObject::connect(&close, &QTimer::timeout, [&] {
            // The name is checked so that the sheet itself, which is also modal, is never taken
            // for the forms dialog.
            if (QWidget* d = QApplication::activeModalWidget(); d && d->objectName() == "dialog385") {
                formsShown = true;
                d->close();
            }
        });
        // Started before the click, which does not return until the dialog is closed.
        close.start(0);
        control<QPushButton>(sheet, 1335)->click();
        control<QPushButton>(sheet, 1)->click();
    });
    ASSERT_TRUE(seen);
    EXPECT_TRUE(formsShown);
    EXPECT_EQ(sysio.settings.AutoSaveSectionEdits, 1);
    EXPECT_EQ(sysio.settings.DefaultProjectEditor, 0);
    ASSERT_FALSE(capture.notifier.shown.empty());
    const std::string name(head().name.data());
    // Looks for the project's name alone, so the rest of the message may change its wording.
    EXPECT_NE(capture.notifier.shown.back().text.find(name), std::string::npos) << capture.notifier.shown.back().text;

    setInterfaceLanguage(French);
    seen = runSheet<SystemPropertySheet>(cmdid::SystemPreferences, [&](SystemPropertySheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QString::fromUtf8("Préférences du système"));
        EXPECT_EQ(control<QPushButton>(sheet, 2)->text(), "Annuler");
        savePages(sheet, "system_fr");
        sheet.reject();
    });
    EXPECT_TRUE(seen);
}

// Help on each page opens the page's help, which names each of its controls.
TEST_F(SheetsGui, EachPagesHelpNamesItsControls)
{
    for (Language language : {English, French}) {
        setInterfaceLanguage(language);
        auto checkPages = [&](SheetDialog& sheet, const std::string& name) {
            std::vector<int> asked;
            // Takes the place of the help viewer and notes the context asked for, so no help
            // window opens during the test.
            sheet.showHelp = [&](int context) { asked.push_back(context); };
            for (int i = 0; i < sheet.tabs().count(); ++i) {
                sheet.tabs().setCurrentIndex(i);
                // The number of requests before the click; if it has not grown afterwards, the
                // page has no help.
                const std::size_t before = asked.size();
                control<QPushButton>(sheet, 9)->click();
                const std::string where = name + " " + std::to_string(i) + (language == French ? " fr" : " en");
                if (asked.size() == before) {
                    EXPECT_EQ(i, 0) << where << ": only the project's General page has no help";
                    continue;
                }
                // The last request is the one this page just made. The controls are looked for on
                // the page and not on the whole sheet.
                expectHelpNamesControls(*sheet.tabs().widget(i), asked.back(), language, where);
            }
            sheet.reject();
        };
        // The lambda takes the exact sheet class that runSheet casts to and passes it on as a
        // SheetDialog, so both sheets share one check.
        EXPECT_TRUE(runSheet<SystemPropertySheet>(cmdid::SystemPreferences,
                                                  [&](SystemPropertySheet& s) { checkPages(s, "system"); }));
        EXPECT_TRUE(runSheet<ProjectPropertySheet>(cmdid::ProjectProperties,
                                                   [&](ProjectPropertySheet& s) { checkPages(s, "project"); }));
    }
}

TEST_F(SheetsGui, ProjectTreeBoxTakesTheProjectRowAwayAndBack)
{
    // The same model is read before and after both changes, so the setting has to act on the open
    // window and not just on the next one.
    SectionTreeModel& tree = window->frame().treeModel();
    const QString name = ansiToQString(head().name.data());
    ASSERT_EQ(tree.rowCount(), 1);
    ASSERT_EQ(tree.index(0, 0).data().toString(), name);
    // The rows under the project are counted while its row is shown; this number has to become the
    // top level's count without it, and the child count again afterwards.
    const int chains = tree.rowCount(tree.index(0, 0));
    ASSERT_GT(chains, 0);

    // Opens the sheet, sets the box and presses OK; true when the sheet was seen.
    auto setBox = [&](bool on, const char* png) {
        return runSheet<SystemPropertySheet>(cmdid::SystemPreferences, [&](SystemPropertySheet& sheet) {
            sheet.tabs().setCurrentIndex(5);
            QWidget& viewer = *sheet.tabs().widget(5);
            QCheckBox* box = control<QCheckBox>(viewer, 1135);
            QCheckBox* reserved = control<QCheckBox>(viewer, 1024);
            EXPECT_TRUE(box->isEnabled());
            // The box must show the opposite of what is about to be set, which proves that it
            // reflects the present setting and that the OK changes it.
            EXPECT_NE(box->isChecked(), on);
            EXPECT_FALSE(reserved->isEnabled());
            EXPECT_FALSE(reserved->isChecked());
            box->setChecked(on);
            EXPECT_TRUE(sheet.grab().save(QString::fromLatin1(png)));
            control<QPushButton>(sheet, 1)->click();
        });
    };
    ASSERT_TRUE(setBox(false, "sheet_project_tree_off.png"));
    EXPECT_EQ(app->settings()->projectTree, 0);
    ASSERT_EQ(tree.rowCount(), chains) << "the chains are the top rows";
    for (int r = 0; r < chains; ++r) {
        EXPECT_NE(tree.index(r, 0).data().toString(), name);
        // An invalid parent is how the model says that a row is at the top.
        EXPECT_FALSE(tree.parent(tree.index(r, 0)).isValid());
    }
    EXPECT_TRUE(app->frame()->grab().save(QStringLiteral("project_tree_off.png")));

    ASSERT_TRUE(setBox(true, "sheet_project_tree_on.png"));
    EXPECT_EQ(app->settings()->projectTree, 1);
    ASSERT_EQ(tree.rowCount(), 1);
    EXPECT_EQ(tree.index(0, 0).data().toString(), name);
    EXPECT_EQ(tree.rowCount(tree.index(0, 0)), chains);
}

TEST_F(SheetsGui, InstallerSheetsThroughTheApplication)
{
    app->settings()->settings.DefaultWordExportUseProjectAttributes = 1;
    bool seen = false;
    // These sheets are opened by a call on the application and not by a command id, so runSheet
    // does not fit and the test does the same with a timer of its own.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* sheet = qobject_cast<InstallerPropertySheet*>(QApplication::activeModalWidget())) {
            seen = true;
            EXPECT_EQ(sheet->windowTitle(), "Installer Preferences");
            EXPECT_FALSE(control<QRadioButton>(*sheet, 1339)->isEnabled());
            EXPECT_FALSE(control<QRadioButton>(*sheet, 1339)->isChecked());
            savePages(*sheet, "installer_en");
            control<QPushButton>(*sheet, 1)->click();
        }
    });
    timer.start(0);
    // True reports that the sheet was ended with OK; the font sheet below is rejected and gives
    // false.
    EXPECT_TRUE(app->installerSheets().runPreferences(app->frame()));
    EXPECT_TRUE(seen);
    // Still 1 after OK, although radio button 1339 was neither checked nor enabled.
    EXPECT_EQ(app->settings()->settings.DefaultWordExportUseProjectAttributes, 1);

    seen = false;
    // Added to the first handler, which stays connected. Both run at the next shot, and the class
    // each one casts to tells the sheets apart.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* sheet = qobject_cast<InstallerWordTextFontPropertySheet*>(QApplication::activeModalWidget())) {
            seen = true;
            EXPECT_EQ(sheet->windowTitle(), "Text Font");
            // The label has to show the font of the project in the slot passed to runTextFont.
            EXPECT_EQ(control<QLabel>(*sheet, 1026)->text().toStdString(), std::string(head().format.fontText()));
            savePages(*sheet, "installer_font_en");
            sheet->reject();
        }
    });
    timer.start(0);
    EXPECT_FALSE(app->installerSheets().runTextFont(slot, app->frame()));
    EXPECT_TRUE(seen);
}

} // namespace
} // namespace tamrin::testing
