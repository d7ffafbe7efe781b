/*
 * Lets a test play the editor's end of a session: ScriptedEditor listens as soon as it is built,
 * and each message goes into the transcript before a reply is chosen.
 */
#pragma once
// An editor stand-in for the protocol's tests: serves one session's socket,
// writes down every line it gets and answers as told.
#include "platform/MessageServer.h"
#include "platform/ServiceFolder.h"
#include "platform/testing/SpinEventLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <string>
#include <vector>

namespace tamrin::testing {

inline QCoreApplication& protocolApp()
{
    // Qt keeps a reference to argc and uses argv for as long as the application lives, so they are
    // static. The application itself is created once and shared by the tests.
    static int argc = 1;
    static char name[] = "protocol_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* a = new QCoreApplication(argc, argv);
    return *a;
}


class ScriptedEditor {
public:
    ScriptedEditor(const std::string& folder, const std::string& topic, const std::string& token)
        : server(topic, token)
    {
        std::string error;
        listening = server.listen(folder, error);
        QObject::connect(&server, &MessageServer::message, [this](const MessageFields& f) {
            std::string line = f[0];
            // Field 1 is the message id. It is left out so that transcripts compare equal whatever
            // ids were used.
            for (std::size_t i = 2; i < f.size(); ++i) line += "|" + f[i];
            transcript.push_back(line);
            // answer runs before silent is read, so a test can set silent from inside it. The
            // reply repeats the id, which ties it to its request.
            const bool ok = !answer || answer(f);
            if (!silent) server.send({ok ? "ACK" : "NAK", f.size() > 1 ? f[1] : "0"});
        });
        QObject::connect(&server, &MessageServer::refused, [this](const QString& why) { refusals.push_back(why.toStdString()); });
    }
    MessageServer server;
    bool listening = false;
    bool silent = false;
    std::function<bool(const MessageFields&)> answer;
    std::vector<std::string> transcript;
    std::vector<std::string> refusals;
};

} // namespace tamrin::testing
