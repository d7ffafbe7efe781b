/*
 * Tests the editor from the side of the program that uses it, by two routes. Over the socket,
 * Host's client and conversation talk to an EditorService in this process or to a separately
 * started program; through the C entry point, records are handed to a library loaded with dlopen,
 * which reports back through callbacks. Both routes collect their reports in vectors, which the
 * tests compare with the bytes left in the section file or with the pages of the printed PDF.
 * Socket answers arrive only while the event loop runs, so those tests spin it until a condition
 * holds before they check anything.
 */
#include "EditorTestSupport.h"

#include "editor/EdiIFace.h"
#include "editor/service/EditorService.h"
#include "editor/window/SectionTextEdit.h"
#include "editor/protocol/EditorConversation.h"
#include "platform/ServiceFolder.h"
#include "platform/testing/TempFolder.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>
#include <QMainWindow>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>

#include "platform/testing/SpinEventLoop.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tamrin {
namespace {

using ::tamrin::testing::spinUntil;

using namespace std::string_literals;
using testing::editorApp;


// Reads in binary, so the zero bytes inside a section file come through unchanged. A file that
// cannot be opened gives an empty string.
std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts pages by the form feed that pdftotext puts after each page; the "-" sends its text to
// standard output. Returns -1 when the tool does not start or takes over ten seconds.
int pdfPages(const std::string& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdftotext"), {QString::fromStdString(path), QStringLiteral("-")});
    if (!p.waitForFinished(10000)) return -1;
    return static_cast<int>(QString::fromUtf8(p.readAllStandardOutput()).count(QChar('\f')));
}

// The program's side, as the editing session drives it.
struct Host {
    ::tamrin::testing::TempFolder files{"editor-e2e"};
    // Members are built in this order and the constructor relies on it: client needs service, and
    // conversation needs client. The two vectors come before client, so they outlive it and its
    // callbacks.
    std::string service;
    std::vector<std::string> advises;
    std::vector<std::pair<std::string, bool>> disconnects;
    TDDEClient client;
    EditorConversation conversation;
    // 1 means no answer yet; open() waits for any other value.
    int result = 1;

    Host()
        : service([] {
              std::string error;
              return createServiceFolder(error);
          }()),
          client(
              service, [this](const std::string& t, bool reported) { disconnects.emplace_back(t, reported); },
              [](const std::string&) {},
              [this](const std::string&, const std::string& item, const std::string& data) {
                  // Item and data are joined by one space, which gives the strings the tests
                  // compare, such as "/DOSAVE 0000000000". The answer is true for every item.
                  advises.push_back(item + " " + data);
                  return true;
              }),
          conversation(client, 0x2045, [](std::uint16_t) { return DdePageLayout{}; })
    {
        // Tests make their Host before the EditorService, so the application is set up before any
        // editor window is created.
        editorApp();
        conversation.tryIntervalMs = 20;
        client.registerTopic(conversation.topic());
    }
    ~Host() { std::filesystem::remove_all(service); }

    // Sends one command word for file and blocks, with the event loop running, until the
    // conversation's callback stores a result code. If none comes in time the expectation fails
    // and 1 is returned. Only the print tests pass a pdf path.
    int open(const std::string& word, const std::string& file, const std::optional<DdeEditRequest>& request,
             const std::string& pdf = {})
    {
        DdeOpenSettings s;
        s.projectPath = files.path("project.spp");
        s.workingPath = file;
        s.pdfPath = pdf;
        s.sectionName = "011000";
        s.marginWords = {50, 50, 50, 50};
        // Reset first, because a code left from an earlier open would end the wait at once.
        result = 1;
        conversation.openOverDde(word, s, request, [this](int rc) { result = rc; });
        EXPECT_TRUE(spinUntil([this] { return result != 1; }));
        return result;
    }
};

TEST(EditorService, EditsSavesAndClosesOverTheSocket)
{
    Host host;
    const std::string file = host.files.write("section.txt", testing::sectionText(4));
    // The token is asked for under the code number written as eight hex digits, so 0x2045 becomes
    // "00002045". It must be the number the conversation in Host was built with.
    EditorService editor(0x2045, false, host.client.tokenOf("00002045"));
    bool finished = false;
    QObject::connect(&editor, &EditorService::finished, [&] { finished = true; });
    std::string error;
    ASSERT_TRUE(editor.listen(host.service, error)) << error;

    ASSERT_EQ(host.open("/FILEOPEN", file, std::nullopt), kDdeOk);
    ASSERT_NE(editor.window(), nullptr);
    SectionTextEdit& edit = *editor.window()->editor();
    QTest::keyClicks(&edit, "X");
    ASSERT_TRUE(editor.window()->save());
    ASSERT_TRUE(spinUntil([&] { return host.advises.size() == 1; }));
    EXPECT_EQ(host.advises[0], "/DOSAVE 0000000000");
    // Byte 48 is a zero and the text follows it, so the typed X now stands before the section's
    // original first letter, P. The s suffix keeps the leading zero byte, at which a plain C
    // string would end.
    EXPECT_EQ(contents(file).substr(48, 3), "\0XP"s);

    QTest::keyClicks(&edit, "Y");
    ASSERT_TRUE(editor.window()->saveAndClose());
    // The end of the service and the client's notice of the disconnect are separate events, so
    // both are awaited before the second advise is read.
    ASSERT_TRUE(spinUntil([&] { return finished && !host.disconnects.empty(); }));
    EXPECT_EQ(host.advises[1], "/DOSAVEEXIT 0001000000");
    EXPECT_TRUE(host.disconnects[0].second);
}

TEST(EditorService, ShutDownAsksAndBatchFunctionsAreRefused)
{
    {
        Host host;
        const std::string file = host.files.write("section.txt", testing::sectionText(2));
        EditorService editor(0x2045, true, host.client.tokenOf("00002045"));
        // Set before the window opens, so the question about unsaved text is answered with Discard
        // and no dialog has to be operated.
        editor.askSaveChanges = [](bool) { return EditorWindow::Choice::Discard; };
        std::string error;
        ASSERT_TRUE(editor.listen(host.service, error));
        ASSERT_EQ(host.open("/FILEOPEN", file, std::nullopt), kDdeOk);
        QTest::keyClicks(editor.window()->editor(), "unsaved");
        int rc = 1;
        host.conversation.closeDde([&](int r) { rc = r; });
        // Waits for the answer to the host as well as for the window to vanish, since neither
        // alone shows that the shutdown is complete.
        ASSERT_TRUE(spinUntil([&] { return rc != 1 && !editor.window()->isVisible(); }));
        // The file still equals its starting text, so the typed "unsaved" was not written.
        EXPECT_EQ(contents(file), testing::sectionText(2));
    }
    {
        Host host;
        const std::string file = host.files.write("section.txt", testing::sectionText(2));
        EditorService editor(0x2045, false, host.client.tokenOf("00002045"));
        std::string error;
        ASSERT_TRUE(editor.listen(host.service, error));
        DdeEditRequest r;
        r.exportName = "OUT";
        EXPECT_EQ(host.open("/EXPORTWP6", file, r), kDdeFailed);
        // The refusal comes before any window is made for the file.
        EXPECT_EQ(editor.window(), nullptr);
    }
}

TEST(EditorService, EndsWhenNoHostComesAndDropsAPeerThatNeverGreets)
{
    Host host;
    EditorService editor(0x2045, false, host.client.tokenOf("00002045"));
    // The greeting limit of 150 ms is well below the host limit of 600 ms, so the silent peer is
    // refused while the service is still waiting. Bringing the two close together would make the
    // check that finished is still false unreliable.
    editor.hostTimeoutMs = 600;
    editor.server().greetingTimeoutMs = 150;
    std::vector<std::string> refusals;
    QObject::connect(&editor.server(), &MessageServer::refused,
                     [&](const QString& why) { refusals.push_back(why.toStdString()); });
    bool finished = false;
    QObject::connect(&editor, &EditorService::finished, [&] { finished = true; });
    std::string error;
    ASSERT_TRUE(editor.listen(host.service, error)) << error;
    // Connects and sends nothing, so it never counts as a host that greeted.
    QLocalSocket silent;
    silent.connectToServer(QString::fromStdString(editor.server().socketPath()));
    ASSERT_TRUE(spinUntil([&] { return !refusals.empty(); }, 3000));
    EXPECT_EQ(refusals[0], "a peer that did not greet in time");
    // Dropping one silent peer must not end the session; only the host limit does that.
    EXPECT_FALSE(finished);
    ASSERT_TRUE(spinUntil([&] { return finished; }, 3000)) << "no host greeted: the editor ends";
}

// Starts from the system environment, so the child keeps the usual paths, and adds the service
// folder and token it needs to meet this host. The offscreen platform lets it run without a
// display.
QProcessEnvironment editorEnvironment(const Host& host)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAMRIN_EDITOR_SERVICE"), QString::fromStdString(host.service));
    env.insert(QStringLiteral("TAMRIN_EDITOR_TOKEN"), QString::fromStdString(host.client.tokenOf("00002045")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Writes the one-line index file whose path is the started program's only argument. The run mode
// is PRINT for one section or PRINTALL for a series, and the path of the data file ends the line.
// The leading number must match the one used for the token.
std::string indexFile(Host& host, const std::string& runMode, const std::string& data)
{
    return host.files.write("index.spd", "00002045 3 02 06 QUILLON " + runMode + " ENG 0 " + data + "\r\n");
}

// Gives the four bytes of v, lowest first: 3 becomes 03 00 00 00, and 276 (0x114) becomes 14 01 00
// 00. The braces build the string from single characters, so zero bytes are kept.
std::string int32(std::uint32_t v)
{
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
}

TEST(RixeditProgram, PrintsASectionAndASeriesToPdfAndEnds)
{
    {
        Host host;
        const std::string file = host.files.write("section.txt", testing::sectionText(130));
        QProcess editor;
        editor.setProcessEnvironment(editorEnvironment(host));
        // start() returns at once, so the open that follows begins while the program may still be
        // starting up.
        editor.start(QStringLiteral(TAMRIN_RIXEDIT_PATH), {QString::fromStdString(indexFile(host, "PRINT", file))});
        DdeEditRequest r;
        r.sendBackPageCount = true;
        // A documents folder that does not exist yet is made.
        ASSERT_EQ(host.open("/PRINTDOCUMENT", file, r, host.files.path("Documents/out.pdf")), kDdeOk);
        ASSERT_TRUE(spinUntil([&] { return editor.state() == QProcess::NotRunning; }));
        EXPECT_EQ(editor.exitCode(), 0);
        // The page count stands in the first four digits, 0003 for the three pages that the PDF
        // check below finds as well.
        EXPECT_EQ(host.advises, (std::vector<std::string>{"/READYTOPRINT 0000000000", "/GETPRINTEDPAGECNT 0003000000"}));
        EXPECT_EQ(pdfPages(host.files.path("Documents/out.pdf")), 3);
    }
    {
        Host host;
        // The sizes give one, two and three pages, so a document printed out of order or under the
        // wrong name shows up in the counts.
        const std::string texts[] = {testing::sectionText(10), testing::sectionText(80), testing::sectionText(130)};
        std::string series = int32(3);
        // The first document begins after the count and three offsets of four bytes each: 4 + 3 *
        // 4 = 16. Each later offset adds the size of the text before it. A fourth text would need
        // a count of 4 and a start of 20.
        std::uint32_t at = 16;
        for (const std::string& t : texts) {
            series += int32(at);
            at += static_cast<std::uint32_t>(t.size());
        }
        for (const std::string& t : texts) series += t;
        const std::string file = host.files.write("series.txt", series);
        QProcess editor;
        editor.setProcessEnvironment(editorEnvironment(host));
        editor.start(QStringLiteral(TAMRIN_RIXEDIT_PATH), {QString::fromStdString(indexFile(host, "PRINTALL", file))});
        DdeEditRequest r;
        r.sendBackPageCount = true;
        // One code for each document in the series file, in the same order.
        r.seriesCodes = {0x1001, 0x1002, 0x1003};
        ASSERT_EQ(host.open("/PRINTDOCUMENTSERIES", file, r, host.files.path("batch.pdf")), kDdeOk);
        ASSERT_TRUE(spinUntil([&] { return editor.state() == QProcess::NotRunning; }));
        EXPECT_EQ(editor.exitCode(), 0);
        EXPECT_EQ(host.advises, (std::vector<std::string>{"/READYTOPRINT 0000000000", "/GETPRINTEDPAGECNT 0001001000",
                                                          "/READYTOPRINT 0000000000", "/GETPRINTEDPAGECNT 0002002000",
                                                          "/READYTOPRINT 0000000000", "/GETPRINTEDPAGECNT 0003003000"}));
        // Each document gets its own file: the number goes before the extension, so batch.pdf
        // becomes batch-1.pdf to batch-3.pdf.
        EXPECT_EQ(pdfPages(host.files.path("batch-1.pdf")), 1);
        EXPECT_EQ(pdfPages(host.files.path("batch-2.pdf")), 2);
        EXPECT_EQ(pdfPages(host.files.path("batch-3.pdf")), 3);
    }
}

// Receives the library's callbacks. They are static so that they fit the record's plain function
// pointers, and they find their object through the user pointer. The object must therefore outlive
// each window opened with it.
struct LibraryReports {
    std::vector<std::vector<int>> advises;
    std::vector<int> closes;
    static void onClose(void* user, int codenum) { static_cast<LibraryReports*>(user)->closes.push_back(codenum); }
    static void onAdvise(void* user, int codenum, int code, int count, int value, int extra)
    {
        static_cast<LibraryReports*>(user)->advises.push_back({codenum, code, count, value, extra});
    }
    // The answered form of the report: 0 accepts it, while 1 refuses it and copies the reason into
    // the caller's buffer, cut to size. The report is recorded either way.
    static int onAdviseResult(void* user, int codenum, int code, int count, int value, int extra, char* reason,
                              int size)
    {
        auto* self = static_cast<LibraryReports*>(user);
        self->advises.push_back({codenum, code, count, value, extra});
        if (self->refusal.empty()) return 0;
        std::snprintf(reason, static_cast<std::size_t>(size), "%s", self->refusal.c_str());
        return 1;
    }
    // Empty means that reports are accepted.
    std::string refusal;
};

// A record for the section at file, as the program fills it.
std::unique_ptr<EdiIFace> libraryRecord(const std::string& file, LibraryReports& reports, int codenum)
{
    auto record = std::make_unique<EdiIFace>();
    // Fields not set below stay zero. That leaves onAdviseResult null, so reports go to onAdvise
    // unless a test sets the answered callback.
    std::memset(record.get(), 0, sizeof(EdiIFace));
    record->size = sizeof(EdiIFace);
    record->version = EDIIFACE_VERSION;
    record->command = EDI_COMMAND_OPEN;
    record->codenum = static_cast<std::uint16_t>(codenum);
    record->pageWidth = 660;
    std::snprintf(record->dataPath, sizeof record->dataPath, "%s", file.c_str());
    record->user = &reports;
    record->onClose = &LibraryReports::onClose;
    record->onAdvise = &LibraryReports::onAdvise;
    return record;
}

// Finds the first visible main window with part in its title, or null. The library's windows live
// in this process, so the application's own list contains them, and a window already closed is
// passed over.
QWidget* libraryWindowTitled(const QString& part)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QMainWindow") && w->windowTitle().contains(part)) return w;
    return nullptr;
}

TEST(ScrivoLibrary, ExportsOnlyTheEntryAndEditsThroughItsCallbacks)
{
    editorApp();
    // RTLD_NOW makes an unresolved function fail here and not in the middle of a test; RTLD_LOCAL
    // keeps the library's symbols out of the lookup of others.
    void* lib = ::dlopen(TAMRIN_SCRIVO_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
    auto entry = reinterpret_cast<EdiEntryPoint>(::dlsym(lib, EDIIFACE_ENTRY_NAME));
    ASSERT_NE(entry, nullptr);
    // An internal C++ constructor must not be found by its mangled name.
    EXPECT_EQ(::dlsym(lib, "_ZN6tamrin11SectionTextC1ENSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEi"), nullptr);

    ::tamrin::testing::TempFolder files{"scrivo"};
    const std::string file = files.write("section.txt", testing::sectionText(130));
    LibraryReports reports;
    auto record = libraryRecord(file, reports, 0x2045);

    // A copy that differs in the version alone, so the refusal can only come from that field.
    EdiIFace stale = *record;
    stale.version = 99;
    EXPECT_EQ(entry(&stale), EDI_RESULT_BAD_RECORD);
    ASSERT_EQ(entry(record.get()), EDI_RESULT_OK);
    // The call returned with the window open; the record may go now.
    record.reset();
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QMainWindow")) window = w;
    ASSERT_NE(window, nullptr);
    auto* edit = window->findChild<QTextEdit*>();
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "Z");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    // The callback is a direct call in this process, so the report is there as soon as the key
    // click returns and no spinning is needed.
    ASSERT_EQ(reports.advises, (std::vector<std::vector<int>>{{0x2045, 1, 0, 0, 0}}));
    EXPECT_EQ(contents(file).substr(48, 2), "\0Z"s);
    QTest::keyClicks(edit, "W");

    EdiIFace shutdown{};
    shutdown.size = sizeof(EdiIFace);
    shutdown.version = EDIIFACE_VERSION;
    shutdown.command = EDI_COMMAND_SHUTDOWN;
    // Names no single section, unlike the close command in the next test, which carries a
    // section's code number.
    shutdown.codenum = EDI_CODENUM_NONE;
    // The shut-down asks Save or Discard: the box's default, Save, is taken.
    QTimer::singleShot(200, [] {
        if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Return);
    });
    ASSERT_EQ(entry(&shutdown), EDI_RESULT_OK);
    ASSERT_TRUE(spinUntil([&] { return !reports.closes.empty(); }));
    // A save on shutdown reports code 2 with count 3; closing one section in the next test gives
    // the same code with count 1.
    EXPECT_EQ(reports.advises.back(), (std::vector<int>{0x2045, 2, 3, 0, 0}));
    EXPECT_EQ(reports.closes, std::vector<int>{0x2045});
    EXPECT_EQ(contents(file).substr(48, 3), "\0ZW"s);
    QCoreApplication::processEvents();
    // processEvents() does not carry out deleteLater() requests here, so they are sent explicitly.
    // Windows waiting for deletion then go while reports still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ScrivoLibrary, ClosesOneSectionAndSaysWhetherTheProgramTookTheSave)
{
    editorApp();
    void* lib = ::dlopen(TAMRIN_SCRIVO_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
    auto entry = reinterpret_cast<EdiEntryPoint>(::dlsym(lib, EDIIFACE_ENTRY_NAME));
    ASSERT_NE(entry, nullptr);
    ::tamrin::testing::TempFolder files{"scrivo2"};
    const std::string first = files.write("first.txt", testing::sectionText(3));
    const std::string second = files.write("second.txt", testing::sectionText(3));
    LibraryReports reports;
    // The first section through the answered report of version 2.
    auto one = libraryRecord(first, reports, 0x1001);
    // With this set, the first section's saves can be refused; the second record leaves it null.
    one->onAdviseResult = &LibraryReports::onAdviseResult;
    // The section name appears in the window title, by which the two windows are told apart below.
    std::snprintf(one->sectionName, sizeof one->sectionName, "%s", "FIRST");
    ASSERT_EQ(entry(one.get()), EDI_RESULT_OK);
    // The second by a program of the first version: a shorter record.
    auto two = libraryRecord(second, reports, 0x1002);
    // The memory is still a full record, but version and size tell the library to treat it as the
    // shorter one.
    two->version = EDIIFACE_VERSION_1;
    two->size = EDIIFACE_VERSION_1_SIZE;
    std::snprintf(two->sectionName, sizeof two->sectionName, "%s", "SECOND");
    ASSERT_EQ(entry(two.get()), EDI_RESULT_OK);
    auto* firstWindow = qobject_cast<QMainWindow*>(libraryWindowTitled(QStringLiteral("FIRST")));
    auto* secondWindow = qobject_cast<QMainWindow*>(libraryWindowTitled(QStringLiteral("SECOND")));
    ASSERT_TRUE(firstWindow && secondWindow);

    // A save the program refuses is not "Saved.".
    reports.refusal = "the project is full";
    QTest::keyClicks(firstWindow->findChild<QTextEdit*>(), "Q");
    // Shortcuts reach only the active window.
    firstWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(firstWindow));
    // Queued before the key click, because the message box about the refused save holds up that
    // call until something closes it.
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    QTest::keyClick(firstWindow->findChild<QTextEdit*>(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(firstWindow->statusBar()->currentMessage().contains(QStringLiteral("the project is full")))
        << firstWindow->statusBar()->currentMessage().toStdString();

    // The program ends the first edit only: its window asks, the save is taken, it closes.
    reports.refusal.clear();
    // Copying the first record keeps its code number, 0x1001, which selects the section to close.
    // The refusal has to be cleared before this, or the save would be turned down again.
    EdiIFace close = *one;
    close.command = EDI_COMMAND_CLOSE;
    QTimer::singleShot(100, [] {
        if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Return);
    });
    ASSERT_EQ(entry(&close), EDI_RESULT_OK);
    ASSERT_TRUE(spinUntil([&] { return !reports.closes.empty(); }));
    EXPECT_EQ(reports.closes, std::vector<int>{0x1001});
    EXPECT_EQ(reports.advises.back(), (std::vector<int>{0x1001, 2, 1, 0, 0}));
    // The Q typed before the refused save was still in the editor and is in the file after this
    // one.
    EXPECT_EQ(contents(first).substr(48, 2), "\0Q"s);
    EXPECT_NE(libraryWindowTitled(QStringLiteral("SECOND")), nullptr) << "the other section stays open";
    // A first-version record cannot close one section.
    EdiIFace oldClose = *two;
    oldClose.command = EDI_COMMAND_CLOSE;
    EXPECT_EQ(entry(&oldClose), EDI_RESULT_FAILED);
    // Nothing was typed in the second window, so it closes without a save question and no timer is
    // needed to answer one.
    secondWindow->close();
    ASSERT_TRUE(spinUntil([&] { return reports.closes.size() == 2; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace tamrin
