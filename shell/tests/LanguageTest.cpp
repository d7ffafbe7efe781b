// The interface texts: every id the program shows resolves in both languages,
// every help context has its page in both, and the program without a display
// says what to do.
#include "ShellTestSupport.h"

#include "platform/CodePage1252.h"
#include "platform/CommandIds.h"
#include "platform/StringCatalog.h"
#include "projectview/ui/StatusPanes.h"
#include "shell/application/CommandRules.h"
#include "shell/application/HelpPages.h"
#include "shell/texts/LanguageTexts.h"

#include <QApplication>
#include <QProcess>
#include <QTextBrowser>
#include <QProcessEnvironment>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>

namespace tamrin::testing {
namespace {

// Checks the interface texts at three levels: the string packs, the menu, toolbar and dialog
// tables, and the help pages on disk, with the built program run as a child process for its
// console messages. The table tests compare ids both ways, so a command cannot be in a menu and
// not in the command table, or the reverse. The string test depends on one piece of shared state,
// the installed pack, which this guard sets for a scope and clears at its end, even when a failed
// ASSERT leaves the test early.
struct InstalledPack {
    explicit InstalledPack(LanguagePack p) { installLanguagePack(p); }
    ~InstalledPack() { installStringPack(nullptr); }
};

TEST(Language, EveryNumberedStringInBothLanguages)
{
    for (LanguagePack pack : {LanguagePack::Main, LanguagePack::Installer}) {
        InstalledPack installed(pack);
        const int ids[] = {100, 102, 141, 148, 149, 161, 168, 171, 172, 199, 200, 201, 205, 206, 213, 231, 243,
                           244, 250, StatusPanes::HeaderLayoutWidthText, StatusPanes::AutoSaveWidthText, 61440,
                           61441, 61442};
        // The list runs under each pack in turn, so these ids must be present in both, not just in
        // one of them.
        for (int id : ids) {
            ASSERT_TRUE(catalogHas(id)) << id;
            const std::string en = catalogString(id, English), fr = catalogString(id, French);
            EXPECT_FALSE(en.empty()) << id;
            EXPECT_FALSE(fr.empty()) << id;
            EXPECT_EQ(en.find("(message"), std::string::npos) << id;
        }
        const StringPack& p = stringPack(pack);
        // The whole pack is walked here, beyond the list above. find_first_not_of gives npos for
        // an empty text and for one of spaces only, so a blank French entry fails too.
        for (int i = 0; i < p.count; ++i)
            EXPECT_NE(catalogString(p.entries[i].id, French).find_first_not_of(' '), std::string::npos);
        // Placeholders the callers fill: the same in both languages.
        for (int id : {148, 149, 171, 201, 205})
            for (Language l : {English, French})
                EXPECT_NE(catalogString(id, l).find("%1"), std::string::npos) << id << " " << l;
        EXPECT_EQ(catalogString(61441, French), "Enregistrer sous");
        EXPECT_EQ(catalogString(213, French), "Le projet est plein : il ne peut pas recevoir un autre groupe de sections.");
    }
}

TEST(Language, EveryCommandAndDialogHasItsTexts)
{
    const std::vector<int> ids = allCommandIds();
    EXPECT_GT(ids.size(), 100u);
    // A command may stand in several menus. The set keeps its id once, and the comparisons below
    // need only know whether it is present.
    std::set<int> inMenus;
    for (int resource = 128; resource <= 134; ++resource)
        for (const PopupText& p : menuResource(resource)) {
            EXPECT_STRNE(p.title.english, "");
            EXPECT_STRNE(p.title.french, "");
            // A submenu's title has kSubmenu where a command has its id, so it is checked here and
            // its id is not collected for the comparison with the command table.
            for (const MenuItemText& m : p.items)
                if (m.id == MenuItemText::kSubmenu) {
                    EXPECT_STRNE(m.text.english, "");
                    EXPECT_STRNE(m.text.french, "");
                }
            for (const MenuItemText* m : commandItems(p)) {
                inMenus.insert(m->id);
                EXPECT_STRNE(m->text.english, "") << m->id;
                EXPECT_STRNE(m->text.french, "") << m->id;
            }
        }
    // The command table and the menus name the same commands, each once.
    std::set<std::string_view> names;
    for (const CommandEntry& c : kCommandTable) {
        EXPECT_TRUE(inMenus.count(c.id)) << c.name << " is in no menu";
        // insert reports false in second when the name is already there, which catches two rows of
        // the table sharing a name.
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
    }
    // The other direction: a menu id without a row in the table fails here, while the loop above
    // finds rows without a menu.
    for (int id : inMenus)
        EXPECT_NE(commandEntry(id), nullptr) << id << " is not in the command table";
    for (int id : toolbarResource()) {
        if (id != 0) {
            EXPECT_TRUE(inMenus.count(id)) << "toolbar " << id;
        }
    }
    for (int id : {100, 155, 214, 270, 385}) {
        const DialogText* d = dialogText(id);
        ASSERT_NE(d, nullptr) << id;
        EXPECT_STRNE(d->caption.english, "");
        EXPECT_STRNE(d->caption.french, "");
        for (const Bilingual& line : d->lines)
            EXPECT_STRNE(line.french, "") << id;
    }
    EXPECT_STREQ(dialogText(270)->caption.french, "Message Window") << "the same title in both languages";
}

TEST(Language, EveryHelpContextHasBothPages)
{
    // The pages are looked for in the source tree and beside the built program, so a page that was
    // not copied by the build is noticed. Both folders end in a slash because HelpPages gets them
    // as a prefix.
    for (const std::string& folder : {std::string(TAMRIN_SOURCE_DIR) + "/shell/",
                                      std::filesystem::path(TAMRIN_PROGRAM).parent_path().string() + "/"}) {
        HelpPages help(folder);
        for (int language : {0, 1}) {
            EXPECT_TRUE(help.has(0, language)) << folder << " index " << language;
            for (int context : HelpPages::contexts())
                EXPECT_TRUE(help.has(context, language)) << folder << " " << context << " " << language;
        }
    }
    HelpPages help(std::string(TAMRIN_SOURCE_DIR) + "/shell/");
    std::string shown;
    // The opener stands in for the browser: it notes the path and returns true, which counts as
    // the page having been opened.
    help.opener = [&](const std::string& path) {
        shown = path;
        return true;
    };
    EXPECT_TRUE(help.show(101, 1));
    EXPECT_EQ(shown, std::string(TAMRIN_SOURCE_DIR) + "/shell/help/fr/101.html");
    EXPECT_FALSE(help.show(999, 0)) << "no page, no help";

    // No browser: the page shows in the program's own window, and the program says why.
    fakes::ScopedCapture capture;
    qtApp();
    // An opener that returns false makes show fall back to the program's own window. show still
    // returns true, because the reader did get the page.
    help.opener = [](const std::string&) { return false; };
    EXPECT_TRUE(help.show(101, 0));
    QTextBrowser* window = nullptr;
    // Top-level widgets can include hidden ones, so the name alone is not enough and the window
    // must be visible too.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "helpWindow" && w->isVisible())
            window = qobject_cast<QTextBrowser*>(w);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "The main window");
    EXPECT_TRUE(window->toPlainText().contains("menus carry the commands")) << window->toPlainText().toStdString();
    ASSERT_FALSE(capture.status.texts.empty());
    EXPECT_NE(capture.status.texts.back().find("No web browser"), std::string::npos);
    EXPECT_TRUE(window->grab().save("help_window.png"));
    window->close();
}

// The commands page names every command of the project window's menus (a
// family of commands by the words they start with), in both languages.
TEST(Language, TheCommandsPageSaysWhatEachCommandDoes)
{
    for (Language language : {English, French}) {
        std::ifstream in(std::string(TAMRIN_SOURCE_DIR) + "/shell/help/" + (language == French ? "fr" : "en") +
                         "/commands.html");
        ASSERT_TRUE(in) << language;
        const QString page = QString::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
        QStringList named;
        // The tag <dt> is four characters long, so the term starts at at + 4 and its length is the
        // position of </dt> less at less 4. With <dt> at 10 and </dt> at 20, six characters are
        // taken from 14. The escaped apostrophe is turned back because the menu texts hold a plain
        // one.
        for (qsizetype at = page.indexOf("<dt>"); at >= 0; at = page.indexOf("<dt>", at + 1))
            named << page.mid(at + 4, page.indexOf("</dt>", at) - at - 4).replace("&#x27;", "'");
        for (const PopupText& p : menuResource(129)) {
            QString title = QString::fromUtf8(p.title.in(language)).remove('&');
            EXPECT_TRUE(page.contains("<h2>" + title + "</h2>")) << title.toStdString();
            for (const MenuItemText& m : p.items) {
                // Entries with id 0, the recent file entry and commands that are always off need
                // no line in the page. alwaysOff is asked only about positive ids.
                if (m.id == 0 || m.id == cmdid::RecentFileFirst || (m.id > 0 && alwaysOff(m.id)))
                    continue;
                QString text = QString::fromUtf8(m.text.in(language)).remove('&');
                if (text.endsWith("..."))
                    text.chop(3);
                // The menu text must start with the page's term, not the other way round, so one
                // term such as "Print" would cover each command beginning with that word.
                const bool found = std::any_of(named.begin(), named.end(),
                                               [&](const QString& n) { return text.startsWith(n); });
                EXPECT_TRUE(found) << language << ": " << text.toStdString();
            }
        }
    }
}

TEST(Language, WithoutADisplayTheProgramSaysWhatToDo)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM is removed along with the two display variables; if the tests themselves run
    // offscreen, the child would otherwise inherit a platform that works.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    program.setProcessEnvironment(env);
    program.start(TAMRIN_PROGRAM, {});
    ASSERT_TRUE(program.waitForFinished(20000));
    // Qt aborts the process when it finds no usable platform, which would show as a crash. A
    // normal exit with code 2 means the program noticed the lack of a display itself.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 2);
    const QString said = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(said.contains("graphical display")) << said.toStdString();
    EXPECT_TRUE(said.contains("QT_QPA_PLATFORM=offscreen")) << said.toStdString();
}

TEST(Language, HelpAndVersionPrintAndEndWithoutAWindow)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    const struct {
        QString option;
        QString says;
    } cases[] = {{"--help", "Usage: tamrin"}, {"-h", "--version"}, {"--version", "tamrin 0."}};
    for (const auto& c : cases) {
        QProcess program;
        program.setProcessEnvironment(env);
        // A file name follows the option to show that the option wins: the run must still end with
        // 0 and leave standard error empty, though no such file was made.
        program.start(TAMRIN_PROGRAM, {c.option, "never-opened.spp"});
        ASSERT_TRUE(program.waitForFinished(20000)) << c.option.toStdString();
        EXPECT_EQ(program.exitCode(), 0) << c.option.toStdString();
        const QString said = QString::fromUtf8(program.readAllStandardOutput());
        EXPECT_TRUE(said.contains(c.says)) << said.toStdString();
        EXPECT_TRUE(program.readAllStandardError().isEmpty());
    }
}

} // namespace
} // namespace tamrin::testing
