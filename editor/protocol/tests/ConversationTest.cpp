/*
 * Runs the host's side of the protocol, EditorConversation over TDDEClient, against a
 * ScriptedEditor on a real local socket. A Session registers the topic, starts the editor with
 * that topic's token, and drives an open until its callback reports a code. The tests then compare
 * the editor's transcript line by line, so the order of pokes, links and commands is part of what
 * they fix. Other tests spoil one condition at a time, such as the token, the user check, the line
 * length or the folder's mode, and expect a refusal. The last one fills the client's session
 * table.
 */
#include "ProtocolTestSupport.h"

#include "editor/protocol/EditorConversation.h"
#include "platform/testing/TempFolder.h"

#include <QLocalSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tamrin {
namespace {

using testing::ScriptedEditor;
using testing::spinUntil;

struct Disconnect {
    std::string topic;
    bool closeReported;
};

// A client whose callbacks write down what they are told. The callbacks hold this, so client
// stands last: it is built after the vectors they fill and destroyed before them.
struct Host {
    std::string folder;
    std::vector<Disconnect> disconnects;
    std::vector<std::string> advises;
    bool takeCloses = true;
    TDDEClient client;

    explicit Host(std::string serviceFolder)
        : folder(serviceFolder),
          client(
              serviceFolder, [this](const std::string& t, bool closed) { disconnects.push_back({t, closed}); },
              [](const std::string&) {},
              [this](const std::string& topic, const std::string& item,
                     const std::string& data) -> TDDEClient::AdviseAnswer {
                  // Written down before the answer is chosen, so a refused close report shows up
                  // here too.
                  advises.push_back(topic + " " + item + " " + data);
                  if (!takeCloses && (item == "/DOSAVEEXIT" || item == "/DODISCARD"))
                      return {false, "not now"};
                  return true;
              })
    {
        testing::protocolApp();
        // Half a second keeps the test with a silent editor short, since that open ends by running
        // into this limit.
        client.pokeTimeoutMs = 500;
        client.executeTimeoutMs = 500;
    }
};

// Makes a new folder for each call. The caller has to remove it.
std::string serviceFolder()
{
    std::string error;
    const std::string folder = createServiceFolder(error);
    EXPECT_FALSE(folder.empty()) << error;
    return folder;
}

// One host, one editor and one conversation on the same topic. The conversation keeps using
// host.client, so host must be declared before it.
struct Session {
    Host host;
    std::unique_ptr<ScriptedEditor> editor;
    EditorConversation conversation;
    int result = 1;

    explicit Session(std::uint16_t codenum = 0x2045)
        : host(serviceFolder()), conversation(host.client, codenum, [](std::uint16_t code) {
              // The width tells whose layout was sent: 0x2045 is 8261, so its page is 661 wide,
              // while 0x1001 is 4097 and gives 697.
              DdePageLayout p;
              p.pageWidth = 600 + code % 100;
              return p;
          })
    {
        conversation.tryIntervalMs = 5;
        // The token exists once the topic is registered, so this has to come before the editor is
        // built with tokenOf.
        host.client.registerTopic(conversation.topic());
        editor = std::make_unique<ScriptedEditor>(host.folder, conversation.topic(), host.client.tokenOf(conversation.topic()));
        EXPECT_TRUE(editor->listening);
    }
    ~Session() { std::filesystem::remove_all(host.folder); }
    int open(const std::string& word, const std::optional<DdeEditRequest>& request)
    {
        DdeOpenSettings s;
        s.projectPath = "/p/project.spp";
        s.workingPath = "/w/section.txt";
        s.sectionName = "011000";
        s.marginWords = {10, 20, 30, 40};
        // 1 stands for "no answer yet". The wait below works because the codes these tests expect
        // all differ from it.
        result = 1;
        conversation.openOverDde(word, s, request, [this](int rc) { result = rc; });
        EXPECT_TRUE(spinUntil([this] { return result != 1; }));
        return result;
    }
};

// The eight pokes that begin an open, in sending order. The project path goes out twice, under two
// items, and [ICONBAR] is there because open() leaves the flags at their defaults.
const std::vector<std::string> kSettings = {
    "POKE|/RESETEDITDDE|",       "POKE|/SETSYSTEMFLAGS|[ICONBAR]", "POKE|/SETPROJECTFLAGS|",
    "POKE|/SETPRINTMARGINS|10 20 30 40", "POKE|/SETPROJNAME|/p/project.spp", "POKE|/SETFILENAME|/p/project.spp",
    "POKE|/SETFILESPEC|/w/section.txt", "POKE|/SETSECTIONNAME|011000",
};

// The four layout pokes for one document. The width is the one part that varies, which is enough
// to tell whose layout it is.
std::vector<std::string> layoutOf(int width)
{
    return {"POKE|/SETPAGEWIDTH|" + std::to_string(width),
            "POKE|/SETHEADERMAINLAYOUT|01 03 001 025 01 03 027 055 01 01 057 072 02 02 057 072 03 03 057 072",
            "POKE|/SETHEADERLINES|Y Y", "POKE|/SETHEADERJUST|1 1 1 1 1"};
}

// Joins expected transcripts in reading order. The left side is taken by value, so shared lists
// such as kSettings stay unchanged.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The five reports the host subscribes to, in order. They follow the layout and come before the
// first command, so a report caused by that command already has its link.
const std::vector<std::string> kLinks = {"ADVSTART|/DOSAVE|HOT", "ADVSTART|/DOSAVEEXIT|HOT", "ADVSTART|/DODISCARD|HOT",
                                         "ADVSTART|/READYTOPRINT|HOT", "ADVSTART|/GETPRINTEDPAGECNT|HOT"};

TEST(EditorConversation, OpenSendsTheWholeSequenceInOrder)
{
    Session s;
    ASSERT_EQ(s.open("/FILEOPEN", std::nullopt), kDdeOk);
    EXPECT_TRUE(s.conversation.connected());
    // That makes 8 settings, 4 layout pokes, 5 links and 1 command: 18 lines.
    EXPECT_EQ(s.editor->transcript, kSettings + layoutOf(661) + kLinks + std::vector<std::string>{"EXEC|/FILEOPEN"});
}

TEST(EditorConversation, PrintSeriesReleasesEachDocumentThenStops)
{
    Session s;
    DdeEditRequest r;
    // These codes give widths 697, 698 and 699. The open first sends the session's own layout at
    // 661, then each document's layout just before that document's release.
    r.seriesCodes = {0x1001, 0x1002, 0x1003};
    r.sendBackPageCount = true;
    ASSERT_EQ(s.open("/PRINTDOCUMENTSERIES", r), kDdeOk);
    const std::vector<std::string> expected =
        kSettings + layoutOf(661) + kLinks +
        std::vector<std::string>{"EXEC|/PRINTDOCUMENTSERIES N N 0 0 [SENDBACKPAGECNT]"} + layoutOf(697) +
        std::vector<std::string>{"EXEC|/PRINTRELEASEDOCUMENT 1 [SENDBACKPAGECNT]"} + layoutOf(698) +
        std::vector<std::string>{"EXEC|/PRINTRELEASEDOCUMENT 2 [SENDBACKPAGECNT]"} + layoutOf(699) +
        std::vector<std::string>{"EXEC|/PRINTRELEASEDOCUMENT 3 [SENDBACKPAGECNT]", "EXEC|/STOPPRINTER"};
    EXPECT_EQ(s.editor->transcript, expected);

    // After each print-complete report the next document, and none past the end.
    s.editor->transcript.clear();
    // Five calls for three documents. The first three send four layout pokes and one release each,
    // 15 lines in all; the last two still answer kDdeOk but send nothing.
    for (int i = 0; i < 5; ++i) {
        int rc = 1;
        s.conversation.releaseNextSeriesDocument([&](int r2) { rc = r2; });
        ASSERT_TRUE(spinUntil([&] { return rc != 1; }));
        EXPECT_EQ(rc, kDdeOk);
    }
    EXPECT_EQ(s.editor->transcript.size(), 3u * 5);
    EXPECT_EQ(s.editor->transcript.back(), "EXEC|/PRINTRELEASEDOCUMENT 3 [SENDBACKPAGECNT]");
}

TEST(EditorConversation, ARefusedOrUnansweredStepStopsTheOpen)
{
    {
        Session s;
        // Fields are kind, id, item and value, so f[2] is the item. One NAK must end the open,
        // which is why the refused poke has to be the last line in the transcript.
        s.editor->answer = [](const MessageFields& f) { return f[2] != "/SETPROJNAME"; };
        EXPECT_EQ(s.open("/FILEOPEN", std::nullopt), kDdeFailed);
        EXPECT_EQ(s.editor->transcript.back(), "POKE|/SETPROJNAME|/p/project.spp");
    }
    {
        Session s;
        s.editor->answer = [&](const MessageFields& f) {
            // ScriptedEditor calls answer before it looks at silent, so the very ADVSTART that
            // sets the flag already goes without a reply. The open then fails on the timeout and
            // not on a NAK.
            if (f[0] == "ADVSTART") s.editor->silent = true;
            return true;
        };
        EXPECT_EQ(s.open("/FILEOPEN", std::nullopt), kDdeFailed);
        EXPECT_EQ(s.editor->transcript.back(), "ADVSTART|/DOSAVE|HOT");
    }
}

TEST(EditorConversation, WindowItemsNeedAConnectionAndCloseStopsLinksThenShutsDown)
{
    Session s;
    // Before an open there is nobody to send to, and the call says so at once through its return
    // value.
    EXPECT_EQ(s.conversation.moveEditorWindow(1, 2), kDdeNotConnected);
    ASSERT_EQ(s.open("/FILEOPEN", std::nullopt), kDdeOk);
    s.editor->transcript.clear();
    EXPECT_EQ(s.conversation.moveEditorWindow(4, 23), kDdeOk);
    EXPECT_EQ(s.conversation.resizeEditorWindow("NORM", 300, 200), kDdeOk);
    int rc = 1;
    s.conversation.closeDde([&](int r) { rc = r; });
    // Eight lines are two window pokes, five stopped links and the shutdown command. Waiting for
    // that number lets the whole close arrive before the comparison.
    ASSERT_TRUE(spinUntil([&] { return s.editor->transcript.size() == 8; }));
    EXPECT_EQ(rc, kDdeOk);
    EXPECT_EQ(s.editor->transcript,
              (std::vector<std::string>{"POKE|/RETMOVEWINDOW|4 23", "POKE|/RETRESIZEWINDOW|NORM 300 200",
                                        "ADVSTOP|/DOSAVE", "ADVSTOP|/DOSAVEEXIT", "ADVSTOP|/DODISCARD",
                                        "ADVSTOP|/READYTOPRINT", "ADVSTOP|/GETPRINTEDPAGECNT", "EXEC|/CMDSHUTDOWN"}));
    EXPECT_FALSE(s.conversation.connected());
    // Closing also gives the topic's place in the client's table back.
    EXPECT_EQ(s.host.client.count(), 0);
}

TEST(EditorConversation, AdvisesReachTheHostAndADisconnectSaysWhetherCloseWasReported)
{
    // The close report last sent, and whether the host takes it.
    const struct {
        const char* close;
        bool taken, reported;
    } cases[] = {{nullptr, true, false}, {"/DODISCARD", true, true}, {"/DOSAVEEXIT", true, true},
                 {"/DOSAVEEXIT", false, false}};
    for (const auto& c : cases) {
        Session s;
        s.host.takeCloses = c.taken;
        ASSERT_EQ(s.open("/FILEOPEN", std::nullopt), kDdeOk);
        // Sending through the raw conversation lets the test play the editor's part and choose the
        // report ids itself.
        MessageSocket* peer = s.editor->server.conversation();
        ASSERT_NE(peer, nullptr);
        peer->send({"ADVISE", "1", "/DOSAVE", "0000000000"});
        // Data longer than the advise buffer is refused whole.
        peer->send({"ADVISE", "2", "/DOSAVE", std::string(73, '1')});
        if (c.close) peer->send({"ADVISE", "3", c.close, "0000000000"});
        // An open leaves kSettings.size() + 10 lines: 4 for the layout, 5 links and 1 command. The
        // host's replies start at that index, one for each report sent above.
        ASSERT_TRUE(spinUntil([&] { return s.editor->transcript.size() >= kSettings.size() + 10u + (c.close ? 3 : 2); }));
        EXPECT_EQ(s.host.advises.front(), "00002045 /DOSAVE 0000000000");
        // The overlong report is turned down before the host's callback, so it is missing here
        // although it got a reply.
        EXPECT_EQ(s.host.advises.size(), c.close ? 2u : 1u);
        EXPECT_EQ(s.editor->transcript[kSettings.size() + 10], "ACK");
        EXPECT_EQ(s.editor->transcript[kSettings.size() + 11], "NAK|the report is longer than a report may be");
        if (c.close && !c.taken) {
            EXPECT_EQ(s.editor->transcript[kSettings.size() + 12], "NAK|not now");
        }
        s.editor->server.closeConversation();
        ASSERT_TRUE(spinUntil([&] { return !s.host.disconnects.empty(); }));
        EXPECT_EQ(s.host.disconnects[0].topic, "00002045");
        // A close report the host refused does not count: /DOSAVEEXIT answered "not now" still
        // ends as a disconnect without a close.
        EXPECT_EQ(s.host.disconnects[0].closeReported, c.reported) << (c.close ? c.close : "none") << c.taken;
    }
}

// Each case breaks one of the checks made while connecting and leaves the rest as they were. The
// outcome must be the same for all four: no connection, an empty transcript and no session left in
// the table.
TEST(EditorConversation, WrongTokenTopicOrUserIsRefusedAndNothingIsDone)
{
    struct Case {
        const char* name;
        std::function<void(Session&)> spoil;
    };
    const Case cases[] = {
        {"token", [](Session& s) {
             s.editor = std::make_unique<ScriptedEditor>(s.host.folder, s.conversation.topic(), "not-the-token");
         }},
        {"topic", [](Session& s) {
             // An editor serving another section under this socket's name.
             s.editor.reset();
             // The token is the right one and the rename puts the socket where the host looks for
             // it, so the topic is the one thing left that can give the mismatch away.
             s.editor = std::make_unique<ScriptedEditor>(s.host.folder, "00002046", s.host.client.tokenOf("00002045"));
             std::filesystem::rename(s.host.folder + "/00002046", s.host.folder + "/00002045");
         }},
        {"editor's check of the host", [](Session& s) { s.editor->server.acceptPeerUser = [](uid_t) { return false; }; }},
        {"host's check of the editor", [](Session& s) { s.host.client.acceptPeerUser = [](uid_t) { return false; }; }},
    };
    for (const Case& c : cases) {
        Session s;
        // Three tries at 5 ms apart are enough here, as repeating does not change the outcome.
        s.conversation.connectTries = 3;
        c.spoil(s);
        EXPECT_EQ(s.open("/FILEOPEN", std::nullopt), kDdeNoConnection) << c.name;
        EXPECT_TRUE(s.editor->transcript.empty()) << c.name;
        EXPECT_EQ(s.host.client.count(), 0) << c.name;
    }
}

TEST(EditorConversation, AnOverlongLineEndsTheConversationUnread)
{
    Session s;
    ASSERT_EQ(s.open("/FILEOPEN", std::nullopt), kDdeOk);
    // Taken after the open, so that any command which gets through later shows as growth.
    const std::size_t before = s.editor->transcript.size();
    QLocalSocket raw;
    raw.connectToServer(QString::fromStdString(s.editor->server.socketPath()));
    // A second conversation is refused outright.
    ASSERT_TRUE(spinUntil([&] { return !s.editor->refusals.empty(); }));
    s.editor->server.closeConversation();
    // The server holds one conversation at a time, so the first must be gone before the next
    // client can get as far as its greeting.
    ASSERT_TRUE(spinUntil([&] { return s.editor->server.conversation() == nullptr; }));

    QLocalSocket intruder;
    intruder.connectToServer(QString::fromStdString(s.editor->server.socketPath()));
    ASSERT_TRUE(intruder.waitForConnected(2000));
    // The greeting carries the right topic and token, which leaves the line after it as the cause
    // of the refusal.
    const std::string greeting = "HELLO\t00002045\t" + s.host.client.tokenOf("00002045") + "\n";
    intruder.write(greeting.data(), static_cast<qint64>(greeting.size()));
    intruder.write(std::string(kMaxMessageLine + 10, 'x').c_str());
    // A well-formed command right behind the overlong line. It must not run, and the unchanged
    // transcript length shows that it did not.
    intruder.write("\nEXEC\t1\t/FILEOPEN\n");
    intruder.flush();
    // The first refusal belongs to the second connection tried above, so this client's refusal is
    // number two.
    ASSERT_TRUE(spinUntil([&] { return s.editor->refusals.size() >= 2; }));
    EXPECT_EQ(s.editor->transcript.size(), before);
    EXPECT_EQ(s.editor->refusals.back(), "a malformed line");
}

TEST(EditorConversation, ServiceFolderIsPrivateAndListeningElsewhereIsRefused)
{
    const std::string folder = serviceFolder();
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ::chmod(folder.c_str(), 0755);
    // The folder is now readable by others, and listen has to refuse it for its mode alone, since
    // the topic is a proper one.
    MessageServer server("00002045", "t");
    std::string error;
    EXPECT_FALSE(server.listen(folder, error));
    EXPECT_FALSE(server.listen("/tmp", error));
    ::chmod(folder.c_str(), 0700);
    // This topic would put the socket outside the folder. The mode is back at 0700 by now, so the
    // name is what gets refused.
    MessageServer bad("../x", "t");
    EXPECT_FALSE(bad.listen(folder, error));
    std::filesystem::remove_all(folder);
}

// The topic is registered but no editor listens, so each try fails and the open ends by running
// out of tries.
TEST(EditorConversation, TriesThatAllFailEndInNoConnectionWhileTheLoopRuns)
{
    Host host(serviceFolder());
    EditorConversation conversation(host.client, 0x2045, [](std::uint16_t) { return DdePageLayout{}; });
    conversation.tryIntervalMs = 1;
    host.client.registerTopic(conversation.topic());
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // An interval of 0 fires on each turn of the event loop. More than 120 ticks show that the
    // loop kept turning between tries.
    ticker.start(0);
    int rc = 1;
    conversation.openOverDde("/FILEOPEN", {}, std::nullopt, [&](int r) { rc = r; });
    EXPECT_EQ(rc, 1); // nothing waits: the open answers later
    ASSERT_TRUE(spinUntil([&] { return rc != 1; }));
    EXPECT_EQ(rc, kDdeNoConnection);
    EXPECT_GT(ticks, 120);
    EXPECT_EQ(host.client.count(), 0);
    std::filesystem::remove_all(host.folder);
}

} // namespace
} // namespace tamrin

namespace tamrin {
namespace {

// registerTopic answers 1 when it took the topic and 0 when it did not. The table is filled to its
// limit, one more is refused, and removing one makes room again.
TEST(TDDEClientTable, HoldsAtMost128SessionsAndNoneWithoutAService)
{
    testing::protocolApp();
    // Registering opens no connection, so a folder that does not exist is no hindrance, and the
    // callbacks can be null because no event reaches them.
    TDDEClient client("/nonexistent-service", nullptr, nullptr, nullptr);
    for (int i = 0; i < TDDEClient::kMaxConversations; ++i)
        ASSERT_EQ(client.registerTopic("T" + std::to_string(i)), 1);
    EXPECT_EQ(client.count(), 128);
    EXPECT_EQ(client.registerTopic("one too many"), 0);
    EXPECT_NE(client.tokenOf("T1"), client.tokenOf("T2"));
    client.unregisterTopic("T127");
    EXPECT_EQ(client.count(), 127);
    // T127 has already been removed, so dropping it reports 0 and changes nothing.
    EXPECT_EQ(client.dropTopic("T127"), 0);
    EXPECT_EQ(client.registerTopic("again"), 1);

    // A client whose set-up failed can still be asked, but it takes no topics.
    TDDEClient failed("", nullptr, nullptr, nullptr);
    EXPECT_TRUE(failed.initFailed());
    EXPECT_EQ(failed.registerTopic("00002045"), 0);
}

} // namespace
} // namespace tamrin
