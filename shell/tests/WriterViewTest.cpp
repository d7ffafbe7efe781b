// The program as a writer meets it: windows that fit the main window and are
// listed in its Window menu, menus whose every item has its own mnemonic in
// both languages, and the demonstration project shipped beside the program.
#include "ShellTestSupport.h"
#include "WindowChecks.h"

#include "platform/CommandIds.h"
#include "platform/DirSelectDialog.h"
#include "platform/FixedField.h"
#include "platform/PrivateTemp.h"
#include "shell/application/FilePrompts.h"
#include "shell/application/HelpPages.h"
#include "projectview/documents/CTamrinPrj.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/ui/CChildPFrm.h"
#include "projectview/ui/CTamrinPView.h"
#include "shell/frame/CMainFrame.h"
#include "shell/frame/ChildWindowLayout.h"
#include "shell/frame/ProjectChildWindow.h"
#include "shell/texts/LanguageTexts.h"
#include "store/settings/SYSIO.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLibraryInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace tamrin::testing {
namespace {

namespace fs = std::filesystem;

class WriterView : public AppFixture {
protected:
    using AppFixture::options;
    std::unique_ptr<CTamrinApp> start()
    {
        auto app = std::make_unique<CTamrinApp>(options());
        EXPECT_TRUE(app->initInstance());
        return app;
    }
};

// The letter after a lone '&', lower-cased; 0 when the text has none.
QChar mnemonic(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '&') {
            if (text[i + 1] != '&')
                return text[i + 1].toLower();
            ++i;
        }
    return QChar();
}

// No two items of a menu (nor two popups of a menu bar) share a mnemonic letter.
void expectUniqueMnemonics(const std::vector<QString>& texts, const std::string& where)
{
    std::map<QChar, QString> seen;
    for (const QString& t : texts) {
        const QChar m = mnemonic(t);
        // Long menus keep some items without one; none may take another's.
        if (m.isNull())
            continue;
        const auto [it, fresh] = seen.emplace(m, t);
        EXPECT_TRUE(fresh) << where << ": \"" << t.toStdString() << "\" and \"" << it->second.toStdString()
                           << "\" share &" << QString(m).toStdString();
    }
}

void walkItems(const std::vector<MenuItemText>& items, Language language, const std::string& where)
{
    std::vector<QString> texts;
    for (const MenuItemText& m : items) {
        if (m.id == 0 || m.id == cmdid::RecentFileFirst)
            continue;
        texts.push_back(QString::fromUtf8(m.text.in(language)));
        if (m.id == MenuItemText::kSubmenu)
            walkItems(m.submenu, language, where + " > " + m.text.english);
    }
    expectUniqueMnemonics(texts, where);
}

TEST_F(WriterView, NoTwoMenuItemsShareAMnemonicInEitherLanguage)
{
    for (int resource = 128; resource <= 134; ++resource)
        for (Language language : {English, French}) {
            const std::string where = std::to_string(resource) + (language == French ? " fr" : " en");
            std::vector<QString> titles;
            for (const PopupText& p : menuResource(resource)) {
                titles.push_back(QString::fromUtf8(p.title.in(language)));
                walkItems(p.items, language, where + " " + p.title.english);
            }
            expectUniqueMnemonics(titles, where);
            for (const QString& t : titles)
                EXPECT_FALSE(mnemonic(t).isNull()) << where << " " << t.toStdString();
        }
}

TEST_F(WriterView, AFrenchInterfaceHasQtsOwnTextsInFrenchToo)
{
    {
        auto app = std::make_unique<CTamrinApp>(options({"-f"}));
        ASSERT_TRUE(app->initInstance());
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_fr.qm"))
            GTEST_SKIP() << "Qt's French texts are not installed (scripts/deps.sh installs qt6-translations-l10n)";
        EXPECT_EQ(QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText), "Suppr");
        EXPECT_EQ(app->frame()->windowTitle(), QString::fromUtf8("Pennart Professionnel - Sans titre"));
    }
    // Gone with the program: an English one after it has English key names.
    EXPECT_EQ(QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText), "Del");
}

TEST_F(WriterView, WindowsOpenInsideTheFrameCascadeLargeAndAreListed)
{
    auto app = start();
    CMainFrame& frame = *app->frame();
    QMdiArea& area = frame.mdiArea();
    for (const QSize screen : {QSize(1280, 800), QSize(1920, 1080)}) {
        frame.showNormal();
        frame.resize(screen);
        QCoreApplication::processEvents();
        app->onFileNew();
        QCoreApplication::processEvents();
        const QRect room(QPoint(0, 0), area.viewport()->size());
        for (QMdiSubWindow* w : area.subWindowList())
            EXPECT_TRUE(room.contains(w->geometry())) << "a new window opens whole inside the frame";

        frame.runCommand(cmdid::WindowCascade);
        QCoreApplication::processEvents();
        for (QMdiSubWindow* w : area.subWindowList()) {
            EXPECT_TRUE(room.contains(w->geometry()));
            EXPECT_GE(w->width(), room.width() * 3 / 4) << "a cascade keeps the windows large";
            EXPECT_GE(w->height(), room.height() * 3 / 4);
        }

        // The tree shows more than a number; the viewer takes the rest of the width.
        ProjectChildWindow* active = frame.activeProjectWindow();
        ASSERT_NE(active, nullptr);
        const QList<int> sizes = active->frame().findChild<QSplitter*>("MainCFHz")->sizes();
        EXPECT_GE(sizes.value(1), 150) << screen.width();
        EXPECT_GE(sizes.value(2), sizes.value(1)) << screen.width();
        EXPECT_TRUE(frame.grab().save(QString("writer_view_%1x%2.png").arg(screen.width()).arg(screen.height())));
    }

    // The Window menu ends with the open windows, the active one checked; choosing one activates it.
    QMenu* windowMenu = nullptr;
    for (QAction* a : frame.menuBar()->actions())
        if (a->menu() && a->menu()->actions().contains(frame.action(cmdid::WindowCascade)))
            windowMenu = a->menu();
    ASSERT_NE(windowMenu, nullptr);
    emit windowMenu->aboutToShow();
    const QList<QMdiSubWindow*> windows = area.subWindowList(QMdiArea::CreationOrder);
    ASSERT_GE(windows.size(), 2);
    QAction* first = windowMenu->findChild<QAction*>("openWindow1");
    QAction* second = windowMenu->findChild<QAction*>("openWindow2");
    if (!first) // actions added to a menu are not its children: look among its actions
        for (QAction* a : windowMenu->actions()) {
            if (a->objectName() == "openWindow1") first = a;
            if (a->objectName() == "openWindow2") second = a;
        }
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->text().startsWith("&1 "));
    EXPECT_TRUE(first->text().endsWith(windows[0]->windowTitle()));
    first->trigger();
    EXPECT_EQ(area.activeSubWindow(), windows[0]);
    emit windowMenu->aboutToShow();
    int listed = 0;
    for (QAction* a : windowMenu->actions())
        if (a->objectName().startsWith("openWindow")) {
            ++listed;
            EXPECT_EQ(a->isChecked(), a->objectName() == "openWindow1");
        }
    EXPECT_EQ(listed, windows.size()) << "shown again, the list is not doubled";
}

TEST_F(WriterView, DraggedColumnWidthsAreKeptForTheNextWindow)
{
    auto app = start();
    CMainFrame& frame = *app->frame();
    frame.resize(1600, 1000);
    QCoreApplication::processEvents();
    ProjectChildWindow* w = frame.activeProjectWindow();
    ASSERT_NE(w, nullptr);
    w->resize(1400, 800);
    QCoreApplication::processEvents();
    auto* split = w->frame().findChild<QSplitter*>("MainCFHz");
    ASSERT_NE(split, nullptr);
    split->setSizes({520, 300, split->width() - 820});
    emit split->splitterMoved(520, 1);
    app->onFileNew();
    QCoreApplication::processEvents();
    ProjectChildWindow* next = frame.activeProjectWindow();
    ASSERT_NE(next, w);
    EXPECT_GE(next->frame().width(), 1100) << "the room the kept widths need";
    const QList<int> sizes = next->frame().findChild<QSplitter*>("MainCFHz")->sizes();
    // The splitter's bars take a few pixels of their own.
    EXPECT_NEAR(sizes.value(0), 520, 4);
    EXPECT_NEAR(sizes.value(1), 300, 4);
}

// What a writer can see of a command's work.
struct Visible {
    std::size_t messages = 0, status = 0, log = 0, textWindows = 0, prompts = 0, help = 0, dialogs = 0, folders = 0;
    int subWindows = 0, topLevels = 0, refreshes = 0, changeState = 0;
    QStringList menuItems;
    QMdiSubWindow* active = nullptr;
    QRect geometry;
    bool toolbar = false, statusBar = false, frameShown = false;
    bool operator==(const Visible&) const = default;
};

// The enabled command items of a menu and its enabled popups, each with the
// path a writer follows to it. The Window menu's list of open windows is
// tested on its own (above).
void enabledItems(QMenu& menu, const QString& path, std::vector<std::pair<QString, QPointer<QAction>>>& out)
{
    emit menu.aboutToShow();
    for (QAction* a : menu.actions()) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled() || a->objectName().startsWith("openWindow"))
            continue;
        const QString here = path + " > " + QString(a->text()).remove('&');
        if (a->menu())
            enabledItems(*a->menu(), here, out);
        else
            out.emplace_back(here, a);
    }
}

// The folder chooser of the exports, counting its questions (each cancelled).
struct CountingFolders final : FolderBrowser {
    std::size_t asked = 0;
    bool browse(QWidget*, const std::string&, std::string&) override { return ++asked, false; }
};

// The items of a menu as a writer reads them (not the list of open windows).
void menuTexts(const QMenu& menu, QStringList& texts)
{
    for (const QAction* a : menu.actions()) {
        if (a->objectName().startsWith("openWindow"))
            continue;
        texts << a->text();
        if (a->menu())
            menuTexts(*a->menu(), texts);
    }
}

// The README's own list of what is not built.
std::string notBuiltSection()
{
    std::ifstream in(std::string(TAMRIN_SOURCE_DIR) + "/README.md");
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const std::size_t at = text.find("## What it does not do");
    return at == std::string::npos ? std::string() : text.substr(at);
}

// Every enabled item of the main window's real menus, in both languages and
// with a project open, runs a handler a writer sees at work: a dialog or
// window, a message, a prompt, the project or the window changed. A handler
// that only says "not available" is allowed for what the README lists as not
// built, by the item's name.
TEST_F(WriterView, EveryEnabledMenuItemDoesSomethingAWriterCanSee)
{
    const std::string readme = notBuiltSection();
    ASSERT_FALSE(readme.empty());
    for (const char* language : {"-e", "-f"}) {
        const std::string file = folder.path() + "/walk" + language + ".spp";
        writeProject(file, {});
        fs::create_directories(folder.path("docs"));
        AppOptions o = options({language, file});
        o.editorFolder = stubEditorProgram(folder.path());
        auto app = std::make_unique<CTamrinApp>(o);
        ASSERT_TRUE(app->initInstance());
        // The program's own folder, with the demonstration project and the section template.
        SystemFolders& f = app->settings()->folders;
        copyToField(f.programFolder, fs::path(TAMRIN_PROGRAM).parent_path().string() + "/");
        copyToField(f.documentsFolder, folder.path("docs"));
        copyToField(f.programFilesFolder, folder.path("programs"));
        CountingFolders folders;
        setFolderBrowser(&folders);
        std::size_t helpShown = 0;
        app->help().opener = [&](const std::string&) { return ++helpShown, true; };
        CMainFrame& frame = *app->frame();
        frame.resize(1280, 800);
        QMdiArea& area = frame.mdiArea();
        ProjectChildWindow* project = frame.activeProjectWindow();
        ASSERT_NE(project, nullptr);
        QMdiSubWindow* projectWindow = area.activeSubWindow();
        // A second window, so that Cascade and Tile have something to lay out.
        app->onNewProject(true);
        area.setActiveSubWindow(projectWindow);
        const QList<QMdiSubWindow*> kept = area.subWindowList();
        int refreshes = 0;
        QObject::connect(&project->frame().listModel(), &PFileViewers::refreshed, [&] { ++refreshes; });
        const int slot = project->document().slot;
        CTamrinPView& view = project->frame().listView();
        std::size_t dialogs = 0;

        auto visible = [&] {
            Visible v;
            v.messages = capture.notifier.shown.size();
            v.status = capture.status.texts.size() + capture.status.stringIds.size();
            v.log = capture.log.lines.size();
            v.textWindows = capture.textWindow.shown.size();
            v.prompts = prompts.filters.size();
            v.help = helpShown;
            v.folders = folders.asked;
            for (QAction* popup : frame.menuBar()->actions())
                if (popup->menu())
                    menuTexts(*popup->menu(), v.menuItems);
            v.dialogs = dialogs;
            v.subWindows = static_cast<int>(area.subWindowList().size());
            for (QWidget* w : QApplication::topLevelWidgets())
                v.topLevels += w->isVisible() ? 1 : 0;
            v.refreshes = refreshes;
            v.changeState = frame.activeProjectWindow() ? app->store()->projectChangeState(slot) : -1;
            v.active = area.activeSubWindow();
            v.geometry = v.active ? v.active->geometry() : QRect();
            v.toolbar = frame.findChild<QToolBar*>() && frame.findChild<QToolBar*>()->isVisible();
            v.statusBar = frame.statusBar()->isVisible();
            v.frameShown = frame.isVisible();
            return v;
        };
        // Back to the project window on its first section, other windows closed.
        auto settle = [&] {
            for (QMdiSubWindow* w : area.subWindowList())
                if (!kept.contains(w))
                    w->close();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != &frame && w->isVisible() && !w->isModal())
                    w->close();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (kept.contains(projectWindow) && area.subWindowList().contains(projectWindow)) {
                area.setActiveSubWindow(projectWindow);
                view.selectRow(0);
                view.makeRowCurrent(0, 0);
            }
        };
        frame.show();
        settle();

        std::vector<std::pair<QString, QPointer<QAction>>> items;
        for (QAction* popup : frame.menuBar()->actions())
            if (popup->menu() && popup->isEnabled())
                enabledItems(*popup->menu(), QString(popup->text()).remove('&'), items);
        ASSERT_GT(items.size(), 40u) << language;
        // What closes the project or the program goes last.
        std::stable_partition(items.begin(), items.end(), [&](const auto& item) {
            const int id = item.second ? item.second->data().toInt() : 0;
            return id != cmdid::FileClose && id != cmdid::AppExit;
        });

        std::set<QString> tried;
        for (const auto& [path, action] : items) {
            if (!action || !tried.insert(path).second)
                continue;
            frame.updateCommands();
            if (!action->isEnabled())
                continue; // an earlier command changed what this one may do
            const Visible before = visible();
            const std::size_t firstMessage = capture.notifier.shown.size();
            // Every dialog the command opens is counted and closed.
            QTimer closer;
            closer.setInterval(0);
            QObject::connect(&closer, &QTimer::timeout, [&] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    ++dialogs;
                    // Each window as a picture to look at, named by its menu item.
                    const QString name = QString(path).replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
                    EXPECT_TRUE(modal->grab().save(QString("menu%1_%2.png").arg(language, name)));
                    expectFitsAndReads(*modal, std::string(language) == "-f", language + (" " + path.toStdString()));
                    // A file dialog starts in the documents folder, not where the program was started.
                    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
                        EXPECT_EQ(files->directory().absolutePath().toStdString(), folder.path("docs")) << path.toStdString();
                    }
                    if (auto* d = qobject_cast<QDialog*>(modal))
                        d->reject();
                    else
                        modal->close();
                }
            });
            closer.start();
            action->trigger();
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            closer.stop();
            const Visible after = visible();
            EXPECT_FALSE(after == before) << language << " " << path.toStdString() << ": nothing a writer can see" ;
            for (std::size_t m = firstMessage; m < capture.notifier.shown.size(); ++m) {
                const std::string& text = capture.notifier.shown[m].text;
                if (text.find("not available") == std::string::npos && text.find("pas disponible") == std::string::npos)
                    continue;
                // The README names commands by their English text.
                const MenuItemText* command = findCommandText(action->data().toInt());
                ASSERT_NE(command, nullptr) << path.toStdString();
                const std::string name = QString::fromUtf8(command->text.english).remove('&').remove("...").toStdString();
                EXPECT_NE(readme.find(name), std::string::npos)
                    << language << " " << path.toStdString() << " answers \"" << text
                    << "\" and the README does not name it as not built";
            }
            if (frame.isVisible())
                settle();
        }
        EXPECT_GT(tried.size(), 40u) << language;
        app.reset();
        setFolderBrowser(nullptr);
    }
    setInterfaceLanguage(English);
}

TEST_F(WriterView, FileDialogsStartInTheLastOrTheDocumentsFolder)
{
    const std::string docs = folder.path("docs"), last = folder.path("jobs"), temp = privateTempFolder();
    fs::create_directories(docs);
    fs::create_directories(last);
    const struct {
        std::string initial, lastFolder, start;
    } cases[] = {
        {last + "/job.spp", "", last + "/job.spp"},              // a real folder is kept
        {temp + "/Untitled", "", docs + "/Untitled"},            // never the temporary folder
        {"/tmp/x/Untitled", last, last + "/Untitled"},
        {"Untitled", "", docs + "/Untitled"},                    // a bare name
        {"*.spp", last, last + "/*.spp"},                        // a pattern
        {"", last, last},
        {folder.path("gone") + "/job.spp", "", docs + "/job.spp"}, // a folder that went
        {"job.spp", folder.path("gone"), docs + "/job.spp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialogStartPath(c.initial, c.lastFolder, docs), c.start) << c.initial << " | " << c.lastFolder;
}

TEST_F(WriterView, TheShippedDemonstrationProjectOpensAndItsSectionsEdit)
{
    auto app = start();
    SystemFolders& f = app->settings()->folders;
    copyToField(f.documentsFolder, folder.path("docs"));
    copyToField(f.programFilesFolder, folder.path("programs"));
    copyToField(f.programFolder, fs::path(TAMRIN_PROGRAM).parent_path().string() + "/");
    app->onOpenDemoProject();
    ProjectChildWindow* w = app->frame()->activeProjectWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->document().title(), "RixProDemo.spp");
    PFileViewers& list = w->frame().listModel();
    std::vector<std::string> numbers;
    for (int row = 0; row < list.rowCount(); ++row)
        if (!isNoSection(list.codenumAt(row)))
            numbers.push_back(list.data(list.index(row, 0)).toString().toStdString());
    EXPECT_EQ(numbers, (std::vector<std::string>{"03 10 00", "03 30 00", "09 21 16", "09 91 00"}));
    // Each section can be edited: Edit is on for it.
    CTamrinPView& view = w->frame().listView();
    for (int row = 0; row < list.rowCount(); ++row) {
        if (isNoSection(list.codenumAt(row)))
            continue;
        view.selectRow(row);
        view.makeRowCurrent(row, 0);
        view.updateCommands();
        ASSERT_NE(view.action(cmdid::SectionEdit), nullptr);
        EXPECT_TRUE(view.action(cmdid::SectionEdit)->isEnabled()) << row;
    }
    EXPECT_TRUE(app->frame()->grab().save("writer_view_demo.png"));
}

} // namespace
} // namespace tamrin::testing
