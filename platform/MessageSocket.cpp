/*
 * Wraps a connected local socket so that fields go out as encoded lines and come in as signals.
 * Arriving bytes pass through readAvailable() into the line reader, and received() is emitted for
 * each whole line until more bytes are needed, the socket closes or a line is malformed. The
 * kernel is asked which user is at the other end.
 */
#include "platform/MessageSocket.h"

#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace tamrin {

std::optional<uid_t> peerUid(int socketDescriptor)
{
    struct ucred cred {};
    socklen_t length = sizeof cred;
    if (socketDescriptor < 0 || ::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
        return std::nullopt;
    return cred.uid;
}

bool isOwnUser(uid_t uid) { return uid == ::geteuid(); }

MessageSocket::MessageSocket(QLocalSocket* socket, QObject* parent) : QObject(parent), socket_(socket)
{
    socket_->setParent(this);
    connect(socket_, &QLocalSocket::readyRead, this, &MessageSocket::readAvailable);
    connect(socket_, &QLocalSocket::disconnected, this, &MessageSocket::disconnected);
}

MessageSocket::~MessageSocket()
{
    // No signals from a socket going away with its owner.
    socket_->disconnect(this);
}

bool MessageSocket::send(const MessageFields& fields)
{
    const std::string line = encodeMessageLine(fields);
    // Even a line without fields has its LF, so an empty one means the message was too long.
    if (line.empty() || socket_->state() != QLocalSocket::ConnectedState) return false;
    const qint64 n = socket_->write(line.data(), static_cast<qint64>(line.size()));
    socket_->flush();
    // True means the socket took all the bytes, not that the peer has read them.
    return n == static_cast<qint64>(line.size());
}

// Unlike abort(), this lets bytes still waiting go out first, such as a refusal just sent.
void MessageSocket::close() { socket_->disconnectFromServer(); }

bool MessageSocket::isOpen() const { return socket_->state() == QLocalSocket::ConnectedState; }

std::optional<uid_t> MessageSocket::peerUid() const
{
    return tamrin::peerUid(static_cast<int>(socket_->socketDescriptor()));
}

void MessageSocket::readAvailable()
{
    if (broken_) return;
    const QByteArray bytes = socket_->readAll();
    reader_.append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    MessageFields fields;
    for (;;) {
        switch (reader_.next(fields)) {
        case MessageLineReader::Result::NeedMore: return;
        case MessageLineReader::Result::Malformed:
            // Set before the signal; abort() comes after it, so malformed() is seen before
            // disconnected().
            broken_ = true;
            emit malformed();
            socket_->abort();
            return;
        case MessageLineReader::Result::Message: emit received(fields); break;
        }
        // A handler may have closed the conversation.
        if (socket_->state() != QLocalSocket::ConnectedState) return;
    }
}

} // namespace tamrin
