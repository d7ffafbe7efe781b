// The program as a writer meets it: windows that fit the main window and are
// listed in its Window menu, menus whose every item has its own mnemonic in
// both languages, and the demonstration project shipped beside the program.
#include "ShellTestSupport.h"

#include "platform/CommandIds.h"
#include "platform/FixedField.h"
#include "platform/PrivateTemp.h"
#include "shell/application/FilePrompts.h"
#include "projectview/documents/CTamrinPrj.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/ui/CChildPFrm.h"
#include "projectview/ui/CTamrinPView.h"
#include "shell/frame/CMainFrame.h"
#include "shell/frame/ChildWindowLayout.h"
#include "shell/frame/ProjectChildWindow.h"
#include "shell/texts/LanguageTexts.h"
#include "store/settings/SYSIO.h"

#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>

#include <filesystem>
#include <map>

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
