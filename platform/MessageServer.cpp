/*
 * Admits one local-socket peer at a time and relays its lines as signals. After listen(), accept()
 * checks a new peer's user and holds it in pending_ until greet() sees a valid HELLO and moves it
 * to conversation_. From then on greet() passes its lines on through message(). While either slot
 * is filled, newcomers are turned away.
 */
#include "platform/MessageServer.h"

#include "platform/ServiceFolder.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

namespace tamrin {

bool sameToken(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

MessageServer::MessageServer(std::string topic, std::string token, QObject* parent)
    : QObject(parent), topic_(std::move(topic)), token_(std::move(token)), server_(new QLocalServer(this))
{
    // Must be set before listen(), which creates the socket file with this access.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &MessageServer::accept);
}

MessageServer::~MessageServer()
{
    if (conversation_) conversation_->disconnect(this);
    if (pending_) pending_->disconnect(this);
}

bool MessageServer::listen(const std::string& folder, std::string& error)
{
    if (!isPrivateFolder(folder)) {
        error = folder + " is not a folder that only this user can enter";
        return false;
    }
    // The topic becomes the last part of the path: a '/' would lead out of the folder, and the dot
    // test also rules out "." and "..".
    if (topic_.empty() || topic_.find('/') != std::string::npos || topic_[0] == '.') {
        error = "the topic is not a plain name";
        return false;
    }
    path_ = folder + "/" + topic_;
    // A socket file left by a run that crashed would make listen() fail.
    QLocalServer::removeServer(QString::fromStdString(path_));
    if (!server_->listen(QString::fromStdString(path_))) {
        error = server_->errorString().toStdString();
        return false;
    }
    return true;
}

void MessageServer::accept()
{
    // The peer owns the socket, so deleting the peer later frees both.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        auto* peer = new MessageSocket(socket, this);
        const std::optional<uid_t> uid = peer->peerUid();
        if (conversation_ || pending_ || !uid || !acceptPeerUser(*uid)) {
            emit refused(conversation_ || pending_ ? QStringLiteral("a second conversation")
                                                   : QStringLiteral("a peer of another user"));
            socket->abort();
            peer->deleteLater();
            continue;
        }
        pending_ = peer;
        connect(peer, &MessageSocket::received, this, [this, peer](const MessageFields& f) { greet(peer, f); });
        // A malformed line is followed by disconnected(), so this can run twice; the test keeps
        // the second run from clearing a slot that a newer peer has taken.
        auto drop = [this, peer] {
            if (pending_ == peer) pending_ = nullptr;
            peer->deleteLater();
        };
        connect(peer, &MessageSocket::malformed, this, [this, drop] {
            emit refused(QStringLiteral("a malformed line"));
            drop();
        });
        connect(peer, &MessageSocket::disconnected, this, drop);
        // The guard turns null if the peer is deleted first, and a peer that has greeted is no
        // longer in pending_; in both cases the timer does nothing.
        QTimer::singleShot(greetingTimeoutMs, this, [this, guard = QPointer<MessageSocket>(peer)] {
            if (!guard || pending_ != guard)
                return;
            emit refused(QStringLiteral("a peer that did not greet in time"));
            pending_ = nullptr;
            guard->disconnect(this);
            guard->close();
            guard->deleteLater();
        });
    }
}

void MessageServer::greet(MessageSocket* peer, const MessageFields& fields)
{
    if (conversation_ == peer) {
        emit message(fields);
        return;
    }
    const bool ok = fields.size() == 3 && fields[0] == "HELLO" && fields[1] == topic_ && sameToken(fields[2], token_);
    if (!ok) {
        peer->send({"NAK", "0"});
        emit refused(QStringLiteral("a greeting without this session's topic and token"));
        pending_ = nullptr;
        peer->disconnect(this);
        peer->close();
        peer->deleteLater();
        return;
    }
    pending_ = nullptr;
    conversation_ = peer;
    // The pending-stage handlers clear only pending_, so they are replaced by ones that end the
    // conversation.
    peer->disconnect(this);
    connect(peer, &MessageSocket::received, this, [this, peer](const MessageFields& f) { greet(peer, f); });
    auto end = [this, peer] {
        // After a malformed line the disconnect calls this again; the test lets ended() go out
        // once.
        if (conversation_ != peer) return;
        conversation_ = nullptr;
        peer->deleteLater();
        emit ended();
    };
    connect(peer, &MessageSocket::malformed, this, [this, end] {
        emit refused(QStringLiteral("a malformed line"));
        end();
    });
    connect(peer, &MessageSocket::disconnected, this, end);
    // Sent before started(), so that ACK precedes anything a handler of that signal sends.
    peer->send({"ACK", "0"});
    emit started();
}

bool MessageServer::send(const MessageFields& fields) { return conversation_ && conversation_->send(fields); }

void MessageServer::closeConversation()
{
    // conversation_ is cleared by the disconnected handler, not here.
    if (conversation_) conversation_->close();
}

} // namespace tamrin
