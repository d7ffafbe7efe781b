#pragma once
// The serving end of one editing session's conversation: a socket named by
// the session's topic in a private service folder. A peer is taken only when
// it runs as this user and its first line is HELLO with the topic and the
// session's token; one conversation at a time, any other is refused.
#include "platform/MessageSocket.h"

#include <QObject>

#include <functional>
#include <string>

class QLocalServer;

namespace tamrin {

class MessageServer : public QObject {
    Q_OBJECT
public:
    MessageServer(std::string topic, std::string token, QObject* parent = nullptr);
    ~MessageServer() override;

    // Listens on folder/topic; the folder must be private to this user.
    bool listen(const std::string& folder, std::string& error);
    std::string socketPath() const { return path_; }

    // The conversation once HELLO has passed, else null.
    MessageSocket* conversation() const { return conversation_; }
    bool send(const MessageFields& fields);
    void closeConversation();

    // Which peer users are served; this user by default (tests inject others).
    std::function<bool(uid_t)> acceptPeerUser = isOwnUser;
    // A peer that has not greeted within this time is dropped, so that a
    // silent one cannot hold the only conversation.
    int greetingTimeoutMs = 5000;

signals:
    void started();
    void message(const tamrin::MessageFields& fields);
    void ended();
    // A peer was turned away (wrong user, topic or token, a bad line).
    void refused(const QString& why);

private:
    void accept();
    void greet(MessageSocket* peer, const MessageFields& fields);

    std::string topic_, token_, path_;
    QLocalServer* server_;
    MessageSocket* pending_ = nullptr;
    MessageSocket* conversation_ = nullptr;
};

// Compares without stopping at the first difference.
bool sameToken(const std::string& a, const std::string& b);

} // namespace tamrin
