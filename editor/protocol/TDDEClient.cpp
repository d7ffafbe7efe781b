/*
 * Keeps a fixed table of sessions and talks to their editors over local sockets. A topic is
 * registered first and gets its token, connectTopic opens the socket and greets, and after that
 * the sending calls pass through transact, which numbers the line and stores its completion in the
 * entry's pending map. Answers, timeouts and a dropped conversation take completions out of that
 * map again. Callbacks may drop an entry, so the socket and timer handlers look it up by topic
 * instead of holding a pointer.
 */
#include "editor/protocol/TDDEClient.h"

#include "editor/protocol/AdviseReader.h"
#include "platform/ServiceFolder.h"

#include <QLocalSocket>
#include <QTimer>

#include <charconv>

namespace tamrin {
namespace {

int idOf(const std::string& field)
{
    // -1 matches no transaction, since ids start at 0 with the greeting; finish then ignores an
    // answer whose number is, say, "1x".
    int id = -1;
    const auto [p, ec] = std::from_chars(field.data(), field.data() + field.size(), id);
    return ec == std::errc() && p == field.data() + field.size() ? id : -1;
}

} // namespace

TDDEClient::TDDEClient(std::string serviceFolder, DisconnectFn onDisconnect, TransactionFn onTransactionComplete,
                       AdviseFn onAdviseData, QObject* parent)
    : QObject(parent), service_(std::move(serviceFolder)), onDisconnect_(std::move(onDisconnect)),
      onTransactionComplete_(std::move(onTransactionComplete)), onAdviseData_(std::move(onAdviseData))
{
}

TDDEClient::~TDDEClient()
{
    for (int i = 0; i < count_; ++i)
        if (entries_[static_cast<std::size_t>(i)].inUse) release(entries_[static_cast<std::size_t>(i)]);
}

TDDEClient::Entry* TDDEClient::find(const std::string& topic)
{
    for (int i = 0; i < count_; ++i) {
        Entry& e = entries_[static_cast<std::size_t>(i)];
        if (e.inUse && e.topic == topic) return &e;
    }
    return nullptr;
}

const TDDEClient::Entry* TDDEClient::find(const std::string& topic) const
{
    return const_cast<TDDEClient*>(this)->find(topic);
}

void TDDEClient::recount()
{
    // The highest used slot plus one, not the number of sessions: with slots 0 and 2 in use it is
    // 3. find stops at count_, so taking or freeing a slot has to be followed by a recount.
    count_ = 0;
    for (int i = 0; i < kMaxConversations; ++i)
        if (entries_[static_cast<std::size_t>(i)].inUse) count_ = i + 1;
}

int TDDEClient::registerTopic(const std::string& topic)
{
    if (initFailed()) return 0;
    for (Entry& e : entries_) {
        if (e.inUse) continue;
        e = Entry{};
        e.inUse = true;
        e.topic = topic.substr(0, kMaxTopic);
        e.token = randomToken();
        recount();
        return 1;
    }
    return 0;
}

std::string TDDEClient::tokenOf(const std::string& topic) const
{
    const Entry* e = find(topic);
    return e ? e->token : std::string();
}

// Does not recount; unregisterTopic and dropTopic do so afterwards. A drop from this side is not
// announced through onDisconnect_, but waiting transactions still complete with false.
void TDDEClient::release(Entry& e)
{
    dropConversation(e, false);
    e = Entry{};
}

void TDDEClient::unregisterTopic(const std::string& topic)
{
    if (Entry* e = find(topic)) {
        release(*e);
        recount();
    }
}

int TDDEClient::dropTopic(const std::string& topic)
{
    Entry* e = find(topic);
    if (!e) return 0;
    release(*e);
    recount();
    return 1;
}

void TDDEClient::dropConversation(Entry& e, bool tellDisconnect)
{
    MessageSocket* c = e.conversation;
    if (!c) return;
    // The pointer is cleared and the signals are cut before close, so closing cannot come back
    // here through the lost handler. deleteLater is used because this may run inside one of the
    // conversation's own signals.
    e.conversation = nullptr;
    e.greeted = false;
    c->disconnect(this);
    c->close();
    c->deleteLater();
    // Moved out first, because a completion may call back into the client and change e.pending
    // during the loop.
    auto pending = std::move(e.pending);
    e.pending.clear();
    for (auto& [id, p] : pending) {
        delete p.timer;
        if (p.done) p.done(false);
    }
    if (tellDisconnect && onDisconnect_) onDisconnect_(e.topic, e.closeReported);
}

bool TDDEClient::isConnected(const std::string& topic) const
{
    const Entry* e = find(topic);
    return e && e->conversation && e->greeted;
}

void TDDEClient::connectTopic(const std::string& topic, Done done)
{
    Entry* e = find(topic);
    if (!e || e->conversation || initFailed()) {
        done(false);
        return;
    }
    auto* socket = new QLocalSocket;
    auto* conversation = new MessageSocket(socket, this);
    e->conversation = conversation;
    const std::string name = e->topic;
    // The first call clears entry->conversation, so a later one returns early and done is not run
    // twice.
    auto fail = [this, name, conversation, done] {
        Entry* entry = find(name);
        if (!entry || entry->conversation != conversation) return;
        entry->conversation = nullptr;
        conversation->disconnect(this);
        conversation->deleteLater();
        done(false);
    };
    connect(socket, &QLocalSocket::errorOccurred, this, fail);
    connect(socket, &QLocalSocket::connected, this, [this, name, conversation, socket, fail, done] {
        Entry* entry = find(name);
        if (!entry || entry->conversation != conversation) return;
        // Checked before HELLO, so the token is not sent to a refused user. The signals are cut
        // before abort so that the abort does not set off fail by itself.
        const std::optional<uid_t> uid = conversation->peerUid();
        if (!uid || !acceptPeerUser(*uid)) {
            socket->disconnect(this);
            socket->abort();
            fail();
            return;
        }
        socket->disconnect(this);
        connect(conversation, &MessageSocket::received, this, [this, name](const MessageFields& f) {
            if (Entry* en = find(name)) answer(*en, f);
        });
        // Until the greeting is acknowledged, a loss is told through done(false) alone;
        // onDisconnect_ is kept for greeted conversations.
        auto lost = [this, name, conversation] {
            Entry* en = find(name);
            if (en && en->conversation == conversation) dropConversation(*en, en->greeted);
        };
        connect(conversation, &MessageSocket::malformed, this, lost);
        connect(conversation, &MessageSocket::disconnected, this, lost);
        // The greeting is transaction 0.
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, name] {
            if (Entry* en = find(name)) finish(*en, 0, false);
        });
        entry->pending[0] = Pending{[this, name, conversation](bool ok) {
                                        Entry* en = find(name);
                                        if (!en || en->conversation != conversation) return;
                                        if (ok) en->greeted = true;
                                        else dropConversation(*en, false);
                                    },
                                    timer};
        // Completion is reported after the greeting's own bookkeeping.
        entry->pending[0].done = [inner = entry->pending[0].done, done](bool ok) {
            inner(ok);
            done(ok);
        };
        timer->start(pokeTimeoutMs);
        conversation->send({"HELLO", entry->topic, entry->token});
    });
    socket->connectToServer(QString::fromStdString(service_ + "/" + e->topic));
}

void TDDEClient::transact(const std::string& topic, MessageFields fields, int timeoutMs, Done done, bool async)
{
    Entry* e = find(topic);
    if (!e || !e->conversation || !e->greeted) {
        done(false);
        return;
    }
    const int id = e->nextId++;
    // The id becomes the second field: {"POKE", item, text} with id 7 goes out as POKE, 7, item,
    // text, and the answer is matched by that 7.
    fields.insert(fields.begin() + 1, std::to_string(id));
    if (!e->conversation->send(fields)) {
        done(false);
        return;
    }
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, topic, id] {
        if (Entry* en = find(topic)) finish(*en, id, false);
    });
    timer->start(timeoutMs);
    // Here done(true) says no more than that the line was sent. onTransactionComplete_ follows
    // from finish, on ACK, NAK and timeout alike, without telling which.
    if (async) {
        e->pending[id] = Pending{nullptr, timer, true};
        done(true);
    } else {
        e->pending[id] = Pending{std::move(done), timer, false};
    }
}

void TDDEClient::finish(Entry& e, int id, bool ok)
{
    auto it = e.pending.find(id);
    // An answer that comes after the timeout, or a second one for the same id, finds nothing and
    // is ignored.
    if (it == e.pending.end()) return;
    Pending p = std::move(it->second);
    // Erased, and the topic copied below, before the callbacks run, as they may release the entry.
    // The timer is deleted later because finish may be running from its timeout signal.
    e.pending.erase(it);
    p.timer->deleteLater();
    p.timer->stop();
    const std::string topic = e.topic;
    if (p.notifyComplete && onTransactionComplete_) onTransactionComplete_(topic);
    if (p.done) p.done(ok);
}

void TDDEClient::answer(Entry& e, const MessageFields& f)
{
    // Handled without a look at greeted, since the greeting's own answer comes this way too.
    if (f.size() >= 2 && (f[0] == "ACK" || f[0] == "NAK")) {
        finish(e, idOf(f[1]), f[0] == "ACK");
        return;
    }
    // The four fields are the word, the editor's number, the item and the data; the number goes
    // back in the ACK or NAK.
    if (f.size() == 4 && f[0] == "ADVISE" && e.greeted) {
        const std::string topic = e.topic;
        // Data beyond the advise buffer is refused whole, never cut.
        AdviseAnswer answer(false, "the report is longer than a report may be");
        if (f[3].size() <= kMaxAdviseData && onAdviseData_)
            answer = onAdviseData_(topic, f[2], f[3]);
        // The callback may have dropped the conversation.
        Entry* still = find(topic);
        // Only a close report the program took counts: a refused save leaves
        // the edit open, and its working file the editor's.
        if (still && answer.taken && (f[2] == "/DOSAVEEXIT" || f[2] == "/DODISCARD"))
            still->closeReported = true;
        if (still && still->conversation) {
            if (answer.taken)
                still->conversation->send({"ACK", f[1]});
            else
                still->conversation->send({"NAK", f[1], answer.reason.empty() ? "refused" : answer.reason});
        }
    }
}

void TDDEClient::poke(const std::string& topic, const std::string& item, const std::string& text, Done done)
{
    transact(topic, {"POKE", item, text}, pokeTimeoutMs, std::move(done));
}

void TDDEClient::execute(const std::string& topic, const std::string& command, bool async, Done done)
{
    transact(topic, {"EXEC", command}, executeTimeoutMs, std::move(done), async);
}

// Starting and stopping a link get the execute limit, 3000 ms by default, against 2000 ms for a
// poke.
void TDDEClient::adviseStart(const std::string& topic, const std::string& item, bool hot, Done done)
{
    transact(topic, {"ADVSTART", item, hot ? "HOT" : "WARM"}, executeTimeoutMs, std::move(done));
}

void TDDEClient::adviseStop(const std::string& topic, const std::string& item, Done done)
{
    transact(topic, {"ADVSTOP", item}, executeTimeoutMs, std::move(done));
}

} // namespace tamrin
