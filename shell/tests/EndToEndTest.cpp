// The program as a writer uses it, on a virtual X display: the real tamrin
// with the real rixedit (or the editor library in its own process), driven
// by xdotool as keys and clicks. An edit left open when its project window or
// the main window closes is asked for in the editor, and the writer's answer
// decides what the project holds; a section prints to a PDF without a
// printer. Every wait is for something the test can see (a window, a file,
// a process ending) and has a time limit; keys and clicks reach the program
// in the order they are sent, so none waits on a pause. Without Xvfb or
// xdotool the tests are skipped.
#include "ShellTestSupport.h"

#include "platform/IniDocument.h"
#include "platform/RecoveryFolder.h"
#include "store/file/SectionTextRecord.h"
#include "store/project/ProjectSlot.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrin::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr const char* kXdotool = "/usr/bin/xdotool";
// The main window's title (with its active project's), and the program's
// message boxes' (the application's name alone).
const QString kMainWindow = QStringLiteral("^Quillon Professional - ");
const QString kMessageBox = QStringLiteral("^Quillon Professional$");

std::size_t filesIn(const std::string& folder)
{
    std::error_code ec;
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder, ec))
        n += e.is_regular_file() ? 1 : 0;
    return n;
}

bool executable(const char* path) { return ::access(path, X_OK) == 0; }

// An X server of its own for the test, on the first free display number.
class VirtualDisplay {
public:
    bool start()
    {
        for (int n = 91; n < 140; ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            fs::create_directories(frames_);
            // -noreset: by default the server resets when its last client goes
            // (each xdotool call is one), and a client connecting meanwhile is
            // refused or cut off, which under load failed the program's start.
            server_.start(kXvfb, {QString(":%1").arg(n), "-noreset", "-nolisten", "tcp", "-screen", "0", "1280x1024x24", "-fbdir",
                                  QString::fromStdString(frames_)});
            if (!server_.waitForStarted(5000))
                return false;
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 5000 && server_.state() == QProcess::Running && !fs::exists(socket))
                QThread::msleep(20);
            // Up once a client can talk to it.
            while (t.elapsed() < 10000 && server_.state() == QProcess::Running) {
                QProcess probe;
                QProcessEnvironment env;
                env.insert("DISPLAY", QString(":%1").arg(n));
                probe.setProcessEnvironment(env);
                probe.start(kXdotool, {"getdisplaygeometry"});
                if (probe.waitForFinished(3000) && probe.exitCode() == 0) {
                    // Another test may have started a server on the same number
                    // a moment earlier; ours then failed, and the probe talked to
                    // theirs. The lock file names the server that holds it.
                    if (!holdsLock(n))
                        break;
                    name_ = ":" + std::to_string(n);
                    return true;
                }
                QThread::msleep(50);
            }
            server_.kill();
            server_.waitForFinished(2000);
        }
        return false;
    }
    ~VirtualDisplay()
    {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(3000))
                server_.kill();
            server_.waitForFinished(2000);
        }
        std::error_code ec;
        fs::remove_all(frames_, ec);
    }
    const std::string& name() const { return name_; }
    bool running() const { return server_.state() == QProcess::Running; }
    bool holdsLock(int n) const
    {
        std::ifstream lock("/tmp/.X" + std::to_string(n) + "-lock");
        qint64 pid = 0;
        lock >> pid;
        return lock && pid == server_.processId();
    }

    // The screen as the server holds it (an XWD frame buffer), saved as a
    // PNG in the build folder to look at.
    // Waits (up to two seconds) for two reads of the frame buffer 100 ms
    // apart to agree, so a window that just showed is painted.
    void saveScreen(const QString& png) const
    {
        QByteArray data = frame();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 2000) {
            QThread::msleep(100);
            QByteArray next = frame();
            if (next == data)
                break;
            data = std::move(next);
        }
        auto word = [&](int i) {
            const auto* p = reinterpret_cast<const unsigned char*>(data.constData()) + 4 * i;
            return static_cast<quint32>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        };
        if (data.size() < 100)
            return;
        const quint32 header = word(0), width = word(4), height = word(5), bpp = word(11), line = word(12),
                      colors = word(19);
        const qsizetype start = static_cast<qsizetype>(header + colors * 12);
        if (bpp != 32 || start + static_cast<qsizetype>(line) * height > data.size())
            return;
        QImage image(reinterpret_cast<const uchar*>(data.constData() + start), static_cast<int>(width),
                     static_cast<int>(height), static_cast<qsizetype>(line), QImage::Format_RGB32);
        image.copy().save(png);
    }

private:
    QByteArray frame() const
    {
        QFile f(QString::fromStdString(frames_ + "/Xvfb_screen0"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QProcess server_;
    std::string name_;
    std::string frames_ = fs::temp_directory_path().string() + "/tamrin-e2e-fb-" + std::to_string(::getpid());
};

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        qtApp();
        if (!executable(kXvfb) || !executable(kXdotool))
            GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/deps.sh installs xvfb and xdotool)";
        if (!display_.start())
            GTEST_SKIP() << "no virtual display could be started";
        for (const char* d : {"cfg", "data", "docs", "home", "tmp", "run"}) {
            fs::create_directories(folder.path() + "/" + d);
            ::chmod((folder.path() + "/" + d).c_str(), 0700);
        }
        project = folder.path() + "/job.spp";
        writeProject(project, {1});
        original = newestText();
    }
    void TearDown() override
    {
        // The program and the editor program it started share a process group
        // of their own: both go, so no editor outlives its display.
        if (group_ > 0)
            ::kill(-group_, SIGKILL);
        if (program_.state() != QProcess::NotRunning)
            program_.waitForFinished(5000);
    }

    // The profile of the program: which editor kind it uses.
    void useEditor(int kind)
    {
        IniDocument ini;
        ini.set("Settings", "DefaultProjectEditor", std::to_string(kind));
        const std::string dir = folder.path() + "/cfg/ORV";
        fs::create_directories(dir);
        std::ofstream(dir + "/Quillon Professional.ini") << ini.serialize();
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env;
        const QString root = QString::fromStdString(folder.path());
        env.insert("PATH", "/usr/bin:/bin");
        env.insert("DISPLAY", QString::fromStdString(display_.name()));
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("HOME", root + "/home");
        env.insert("XDG_CONFIG_HOME", root + "/cfg");
        env.insert("XDG_CONFIG_DIRS", root + "/cfg");
        env.insert("XDG_DATA_HOME", root + "/data");
        env.insert("XDG_DOCUMENTS_DIR", root + "/docs");
        env.insert("XDG_RUNTIME_DIR", root + "/run");
        env.insert("TMPDIR", root + "/tmp");
        return env;
    }

    void startProgram()
    {
        std::ofstream(folder.path() + "/cfg/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << folder.path() << "/docs\"\n";
        program_.setProcessEnvironment(environment());
        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        program_.setChildProcessModifier([] { ::setpgid(0, 0); });
        program_.start(TAMRIN_PROGRAM, {QString::fromStdString(project)});
        ASSERT_TRUE(program_.waitForStarted(10000));
        group_ = static_cast<pid_t>(program_.processId());
    }

    // The main window with its project, waited for; empty (and a failure
    // saying why) when the program or the display ended first.
    std::string mainWindow()
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000 && program_.state() == QProcess::Running && display_.running())
            if (std::string id = window(kMainWindow, 500); !id.empty())
                return id;
        ADD_FAILURE() << "the main window did not show: "
                      << (!display_.running()                         ? "the X server ended"
                          : program_.state() != QProcess::Running ? "the program ended with " +
                                                                        std::to_string(program_.exitCode())
                                                                  : "time limit");
        display_.saveScreen(QString("e2e_no_main_%1.png")
                                .arg(::testing::UnitTest::GetInstance()->current_test_info()->name())
                                .replace('/', '_'));
        return {};
    }

    // xdotool with its arguments; its output, or nothing when it failed or
    // ran out of time.
    std::optional<std::string> xdo(const QStringList& args, int limitMs = 15000)
    {
        QProcess p;
        QProcessEnvironment env;
        env.insert("DISPLAY", QString::fromStdString(display_.name()));
        p.setProcessEnvironment(env);
        p.start(kXdotool, args);
        if (!p.waitForFinished(limitMs)) {
            p.kill();
            p.waitForFinished(2000);
            return std::nullopt;
        }
        if (p.exitCode() != 0)
            return std::nullopt;
        return p.readAllStandardOutput().toStdString();
    }

    // The newest visible window whose title holds part, waited for.
    std::string window(const QString& part, int limitMs = 20000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < limitMs) {
            if (const auto ids = xdo({"search", "--onlyvisible", "--name", part}, 5000); ids && !ids->empty()) {
                std::string id = *ids;
                id.pop_back();
                return id.substr(id.rfind('\n') + 1);
            }
            QThread::msleep(100);
        }
        return {};
    }
    // A visible window whose title holds part and that is none of before
    // (a dialog titled like the window it belongs to), waited for.
    std::string newWindow(const QString& part, const std::set<std::string>& before, int limitMs = 20000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < limitMs) {
            if (const auto ids = xdo({"search", "--onlyvisible", "--name", part}, 5000))
                for (std::size_t at = 0, nl; (nl = ids->find('\n', at)) != std::string::npos; at = nl + 1)
                    if (std::string id = ids->substr(at, nl - at); !before.contains(id))
                        return id;
            QThread::msleep(100);
        }
        return {};
    }
    // Keys go to the window in order: a menu a key opens takes the next one.
    void keys(const std::string& id, const QStringList& sequence)
    {
        ASSERT_TRUE(xdo({"windowfocus", "--sync", QString::fromStdString(id)})) << "focus " << id;
        for (const QString& k : sequence)
            ASSERT_TRUE(xdo({"key", "--clearmodifiers", k})) << k.toStdString();
    }
    void type(const std::string& id, const QString& text)
    {
        ASSERT_TRUE(xdo({"windowfocus", "--sync", QString::fromStdString(id)}));
        ASSERT_TRUE(xdo({"type", "--delay", "30", text}));
    }

    // The newest version of the project's only section, as its file holds it.
    std::string newestText()
    {
        RixPIO store;
        int slot = 0;
        if (store.openProject(project, ProjectSlot::kReadOnly, slot) != err::Ok)
            return {};
        std::string text;
        if (store.loadProject(slot) == err::Ok) {
            const codenum code = store.lastSectionCode(slot);
            if (store.ZopenSection(code, 0, false, 0, false, true, nullptr, false) == err::Ok) {
                text = *store.runtime(code).open[static_cast<std::size_t>(codeItem(code) - 1)].text;
                (void)store.resetSection(code); // cleanup after the read
            }
        }
        (void)store.discardProject(slot); // cleanup; a slot not opened is refused
        return text;
    }
    // The project, remade with sections sections of 130 body lines: three
    // printed pages each.
    void writePrintProject(int sections)
    {
        std::string body;
        for (int i = 1; i <= 130; ++i)
            body += "\x01" "Body line " + std::to_string(i) + " of the section\r\n";
        ProjectSpec spec;
        spec.sections = sections;
        spec.body = body;
        fs::remove(project);
        writeProject(project, spec);
    }

    bool programEnds(int limitMs = 30000)
    {
        return program_.state() == QProcess::NotRunning || program_.waitForFinished(limitMs);
    }

    // Clicks the project list's first row (twice: edits its section). The
    // row lies below the project window's title, check boxes and list header.
    void clickFirstRow(const std::string& main, int clicks)
    {
        const auto geometry = xdo({"getwindowgeometry", "--shell", QString::fromStdString(main)});
        ASSERT_TRUE(geometry);
        int x = 0, y = 0;
        std::sscanf(geometry->c_str() + geometry->find("X="), "X=%d", &x);
        std::sscanf(geometry->c_str() + geometry->find("Y="), "Y=%d", &y);
        xdo({"mousemove", "--sync", QString::number(x + 60), QString::number(y + 136)});
        xdo({"click", "--repeat", QString::number(clicks), "--delay", "80", "1"});
    }

    // Opens the project's section in the editor and types a line into it;
    // the editor's window.
    std::string editAndType(const QString& line, bool inProcess)
    {
        const std::string main = mainWindow();
        if (main.empty())
            return {};
        clickFirstRow(main, 2);
        const std::string editor = window("Section Editor");
        if (editor.empty()) {
            const auto focus = xdo({"getwindowfocus", "getwindowname"});
            const auto all = xdo({"search", "--onlyvisible", "--name", "."});
            std::string names;
            if (all)
                for (std::size_t at = 0, nl; (nl = all->find('\n', at)) != std::string::npos; at = nl + 1)
                    if (auto n = xdo({"getwindowname", QString::fromStdString(all->substr(at, nl - at))}))
                        names += *n;
            display_.saveScreen("e2e_no_editor.png");
            ADD_FAILURE() << "focus: " << focus.value_or("?") << "windows:\n" << names;
        }
        EXPECT_FALSE(editor.empty()) << "the section editor did not show";
        if (editor.empty())
            return {};
        (void)inProcess;
        type(editor, line);
        return editor;
    }

    TempFolder folder{"tamrin-e2e"};
    std::string project;
    std::string original;

    VirtualDisplay display_;

private:
    QProcess program_;
    pid_t group_ = 0;
};

// How the edit is ended, and what the writer answers in the editor.
struct CloseCase {
    const char* name;
    int editorKind;       // 0 the editor program, 1 the library in the program's process
    bool mainWindow;      // the main window closes (else the project window)
    bool save;            // Save (else Discard)
};

class EndToEndClose : public EndToEnd, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(EndToEndClose, TheEditorAsksAndTheWritersAnswerDecides)
{
    const CloseCase& c = GetParam();
    useEditor(c.editorKind);
    startProgram();
    const std::string editor = editAndType("E2E TYPED LINE ", c.editorKind == 1);
    ASSERT_FALSE(editor.empty());
    const std::string main = mainWindow();
    ASSERT_FALSE(main.empty());
    // File > Close, or File > Exit, from the keyboard.
    keys(main, {"alt+f", c.mainWindow ? "x" : "c"});
    // The editor asks, in a box titled as its window; the writer answers there.
    const std::string question = newWindow("Section Editor", {editor});
    if (question.empty())
        display_.saveScreen(QString("e2e_editor_no_question_%1.png").arg(c.name));
    ASSERT_FALSE(question.empty()) << "the editor did not ask";
    display_.saveScreen(QString("e2e_editor_asks_%1.png").arg(c.name));
    keys(question, {c.save ? "alt+s" : "alt+d"});
    if (c.mainWindow) {
        // The project's own save question, if it comes, is answered yes.
        QElapsedTimer t;
        t.start();
        while (!programEnds(300) && t.elapsed() < 30000)
            if (const std::string box = window(kMessageBox, 300); !box.empty())
                keys(box, {"alt+y"});
        ASSERT_TRUE(programEnds(1000)) << "the program did not end";
    } else {
        QElapsedTimer t;
        t.start();
        bool closed = false;
        while (!closed && t.elapsed() < 30000) {
            closed = window("job", 300).empty();
            if (!closed)
                if (const std::string box = window(kMessageBox, 300); !box.empty())
                    keys(box, {"alt+y"});
        }
        if (!closed)
            display_.saveScreen("e2e_not_closed.png");
        ASSERT_TRUE(closed) << "the project window did not close";
    }
    const std::string stored = newestText();
    if (c.save)
        EXPECT_NE(stored.find("E2E TYPED LINE "), std::string::npos) << "the project holds the typed line";
    else
        EXPECT_EQ(stored, original) << "nothing stored";
    EXPECT_EQ(filesIn(folder.path() + "/data/Tamrin/recovery"), 0u) << "nothing left in recovery";
}

INSTANTIATE_TEST_SUITE_P(Kinds, EndToEndClose,
                         ::testing::Values(CloseCase{"ProgramProjectWindowSave", 0, false, true},
                                           CloseCase{"ProgramMainWindowSave", 0, true, true},
                                           CloseCase{"ProgramProjectWindowDiscard", 0, false, false},
                                           CloseCase{"LibraryProjectWindowSave", 1, false, true},
                                           CloseCase{"LibraryMainWindowSave", 1, true, true},
                                           CloseCase{"LibraryProjectWindowDiscard", 1, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A section of three pages printed without a printer, by each editor kind:
// Print Current Section asks for its first page, Print Sections for all.
struct PrintCase {
    const char* name;
    int editorKind;
    bool current;
    int pages;
};

class EndToEndPrint : public EndToEnd, public ::testing::WithParamInterface<PrintCase> {};

std::vector<std::string> pdfsIn(const std::string& folder)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".pdf")
            out.push_back(e.path().string());
    return out;
}

int pdfPages(const std::string& pdf)
{
    QProcess p;
    p.start("/usr/bin/pdfinfo", {QString::fromStdString(pdf)});
    if (!p.waitForFinished(10000))
        return -1;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const qsizetype at = out.indexOf("Pages:");
    return at < 0 ? -1 : out.mid(at + 6).section('\n', 0, 0).trimmed().toInt();
}

TEST_P(EndToEndPrint, ASectionPrintsToAPdfAndItsSessionEnds)
{
    const PrintCase& c = GetParam();
    writePrintProject(1);
    useEditor(c.editorKind);
    startProgram();
    const std::string main = mainWindow();
    ASSERT_FALSE(main.empty());
    // The click makes the row current before the menu keys arrive.
    clickFirstRow(main, 1);
    keys(main, c.current ? QStringList{"alt+s", "c"} : QStringList{"ctrl+p"});
    // The PDF, written whole, and the session gone with its index file.
    const std::string docs = folder.path() + "/docs";
    QElapsedTimer t;
    t.start();
    int pages = -1;
    while (t.elapsed() < 40000 && pages != c.pages) {
        const std::vector<std::string> pdfs = pdfsIn(docs);
        if (!pdfs.empty())
            pages = pdfPages(pdfs.front());
        QThread::msleep(200);
    }
    if (pages != c.pages)
        display_.saveScreen(QString("e2e_print_%1.png").arg(c.name));
    ASSERT_EQ(pages, c.pages) << "pdfinfo counts the printed pages";
    auto indexFiles = [&] {
        std::size_t n = 0;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(folder.path() + "/tmp", ec))
            n += e.path().filename().string().rfind("PXR", 0) == 0 ? 1 : 0;
        return n;
    };
    t.restart();
    while (t.elapsed() < 20000 && indexFiles() != 0)
        QThread::msleep(100);
    EXPECT_EQ(indexFiles(), 0u) << "the print session ended after its editor's report";
    EXPECT_EQ(pdfsIn(docs).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EndToEndPrint,
                         ::testing::Values(PrintCase{"ProgramCurrent", 0, true, 1},
                                           PrintCase{"ProgramSections", 0, false, 3},
                                           PrintCase{"LibraryCurrent", 1, true, 1},
                                           PrintCase{"LibrarySections", 1, false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A structured section, added from a master file (kind 1) or made by New
// Section from the shipped template (kind 6), opens in the editor through the
// filter dialog as a filtered copy, which the project keeps.
struct StructuredCase {
    const char* name;
    int sourceType;
};

class EndToEndStructured : public EndToEnd, public ::testing::WithParamInterface<StructuredCase> {};

TEST_P(EndToEndStructured, TheFilterDialogHandsAFilteredCopyToTheEditor)
{
    const StructuredCase& c = GetParam();
    std::string sgml = kStructuredMaster;
    if (c.sourceType == 6) {
        std::ifstream in(std::string(TAMRIN_SOURCE_DIR) + "/data/NewSectn.sgm", std::ios::binary);
        sgml.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_FALSE(sgml.empty());
    }
    fs::remove(project);
    writeProject(project, {0});
    auto sectionsInFile = [&] {
        RixPIO store;
        int slot = 0;
        int n = -1;
        if (store.openProject(project, ProjectSlot::kReadOnly, slot) == err::Ok && store.loadProject(slot) == err::Ok)
            n = store.sectionsInUse(slot);
        (void)store.discardProject(slot); // cleanup; a slot not opened is refused
        return n;
    };
    addStructuredSection(project, "011100", sgml, c.sourceType);
    ASSERT_EQ(sectionsInFile(), 1);
    useEditor(0);
    startProgram();
    const std::string main = mainWindow();
    ASSERT_FALSE(main.empty());
    clickFirstRow(main, 2);
    const std::string filter = window("Filter structured section");
    if (filter.empty())
        display_.saveScreen(QString("e2e_no_filter_%1.png").arg(c.name));
    ASSERT_FALSE(filter.empty()) << "the filter dialog did not show";
    display_.saveScreen(QString("e2e_filter_%1.png").arg(c.name));
    keys(filter, {"Return"});
    const std::string editor = window("Section Editor");
    if (editor.empty())
        display_.saveScreen(QString("e2e_filter_no_editor_%1.png").arg(c.name));
    ASSERT_FALSE(editor.empty()) << "the filtered copy did not reach the editor";
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000 && sectionsInFile() != 2)
        QThread::msleep(200);
    EXPECT_EQ(sectionsInFile(), 2) << "the filtered copy is kept by the project";
}

INSTANTIATE_TEST_SUITE_P(Kinds, EndToEndStructured,
                         ::testing::Values(StructuredCase{"FromMasterFile", 1}, StructuredCase{"NewSection", 6}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tamrin::testing

namespace tamrin::testing {
namespace {

// The project printed as one print run: three sections of three pages go to
// the editor program in one print-all file and come out as PDFs without a
// printer; the file is gone once the editor is done.
class EndToEndPrintRun : public EndToEnd {};

// The pages of every PDF in folder, as pdfinfo counts them.
int pagesIn(const std::string& folder)
{
    int pages = 0;
    for (const std::string& pdf : pdfsIn(folder))
        pages += std::max(0, pdfPages(pdf));
    return pages;
}

// Files below folder whose names start with prefix.
std::size_t filesNamed(const std::string& folder, const std::string& prefix)
{
    std::size_t n = 0;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
        n += e.path().filename().string().rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

// Polls done until it holds or limitMs has passed.
bool waitFor(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() >= limitMs)
            return false;
        QThread::msleep(200);
    }
    return true;
}

TEST_F(EndToEndPrintRun, ThreeSectionsPrintInOneRunToPdfs)
{
    writePrintProject(3);
    useEditor(0);
    startProgram();
    const std::string main = window(kMainWindow);
    ASSERT_FALSE(main.empty());
    // Reports, its last item (Print Both Languages, Interleaved), then OK in the print dialog.
    keys(main, {"alt+r", "Up", "Return"});
    const std::string dialog = window("^Print Sections");
    ASSERT_FALSE(dialog.empty()) << "the print dialog did not show";
    keys(dialog, {"Return"});
    const std::string docs = folder.path() + "/docs";
    const bool printed = waitFor([&] { return pdfsIn(docs).size() == 3 && pagesIn(docs) == 9; }, 60000);
    if (!printed)
        display_.saveScreen("e2e_print_run.png");
    EXPECT_EQ(pdfsIn(docs).size(), 3u) << "one PDF a section";
    ASSERT_EQ(pagesIn(docs), 9) << "pdfinfo counts three pages a section";
    const std::string temporary = folder.path() + "/tmp";
    EXPECT_TRUE(waitFor([&] { return filesNamed(temporary, "PXR") == 0; }, 20000))
        << "the print-all file and the index file go with the session";
}

} // namespace
} // namespace tamrin::testing
