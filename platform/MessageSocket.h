#pragma once
// One end of a local-socket conversation carrying message lines. A malformed
// or oversized line ends the conversation; nothing of it is acted on.
#include "platform/MessageLine.h"

#include <QObject>

#include <functional>
#include <optional>
#include <sys/types.h>

class QLocalSocket;

namespace tamrin {

// The user at the other end of a connected local socket (SO_PEERCRED).
std::optional<uid_t> peerUid(int socketDescriptor);
// The check both ends make: the peer runs as this user.
bool isOwnUser(uid_t uid);

class MessageSocket : public QObject {
    Q_OBJECT
public:
    // Takes the socket over (as a child).
    explicit MessageSocket(QLocalSocket* socket, QObject* parent = nullptr);
    ~MessageSocket() override;

    bool send(const MessageFields& fields);
    void close();
    bool isOpen() const;
    std::optional<uid_t> peerUid() const;
    QLocalSocket* socket() const { return socket_; }

signals:
    void received(const tamrin::MessageFields& fields);
    void malformed();
    void disconnected();

private:
    void readAvailable();

    QLocalSocket* socket_;
    MessageLineReader reader_;
    bool broken_ = false;
};

} // namespace tamrin
