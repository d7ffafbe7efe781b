// The program's side of the editor conversation: the open sequence of an
// edit (settings, layout, advise links, a print series) under way while the
// editor's end sends the input's bytes as its lines - answers to the
// program's transactions, reports, anything. The program must take or refuse
// each report, end a conversation that breaks the protocol, and finish the
// open one way or the other.
#include "editor/protocol/AdviseReader.h"
#include "editor/protocol/EditorConversation.h"
#include "platform/MessageServer.h"
#include "platform/ServiceFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace tamrin;

namespace {

bool spinUntil(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return done();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_editor_host";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    std::string error;
    const std::string folder = createServiceFolder(error);
    if (folder.empty())
        std::abort();
    {
        int advises = 0;
        TDDEClient client(
            folder, [](const std::string&, bool) {}, [](const std::string&) {},
            [&advises](const std::string& topic, const std::string& item,
                       const std::string& text) -> TDDEClient::AdviseAnswer {
                ++advises;
                const std::optional<AdviseReport> r = readAdvise(topic, item, text);
                if (!r || r->code == 0)
                    return {false, "the program does not know the report " + item};
                return {r->count % 2 == 0, "refused"};
            });
        client.pokeTimeoutMs = 20;
        client.executeTimeoutMs = 20;
        EditorConversation conversation(client, 0x2045, [](std::uint16_t) { return DdePageLayout{}; });
        conversation.tryIntervalMs = 1;
        client.registerTopic(conversation.topic());

        // The editor's end: once greeted, it sends the input as it stands.
        MessageServer editor(conversation.topic(), client.tokenOf(conversation.topic()));
        if (!editor.listen(folder, error))
            std::abort();
        const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        QObject::connect(&editor, &MessageServer::started, [&editor, &bytes] {
            editor.conversation()->socket()->write(bytes);
        });

        DdeOpenSettings settings;
        settings.workingPath = "/w/section.txt";
        settings.sectionName = "081100";
        DdeEditRequest request;
        request.seriesCodes = {0x2045, 0x2046};
        int result = 1;
        conversation.openOverDde(size % 2 ? "/PRINTDOCUMENTSERIES" : "/NOCOMMAND", settings,
                                 size % 3 ? std::optional<DdeEditRequest>(request) : std::nullopt,
                                 [&result](int rc) { result = rc; });
        // Generous: a loaded machine under the sanitizers can take seconds; only a hang fails.
        if (!spinUntil([&result] { return result != 1; }, 30000))
            std::abort(); // the open neither finished nor failed
        spinUntil([] { return false; }, 5); // reports still on their way
        if (advises > static_cast<int>(size))
            std::abort();
        client.unregisterTopic(conversation.topic());
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
