#pragma once
// The program's side of the editor protocol: one object for the whole
// program, a table of up to 128 sessions named by their topic, each a
// conversation over a local socket in the service folder. Transactions are
// numbered lines answered by ACK or NAK within their time limit; every
// operation reports through its completion function, never by waiting.
#include "platform/MessageSocket.h"

#include <QObject>

#include <array>
#include <functional>
#include <map>
#include <string>

class QTimer;

namespace tamrin {

class TDDEClient : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxConversations = 128;
    static constexpr std::size_t kMaxTopic = 20;

    using Done = std::function<void(bool ok)>;
    // The editor's conversation ended; closeReported when it had reported a
    // save-and-close or a discard before.
    using DisconnectFn = std::function<void(const std::string& topic, bool closeReported)>;
    using TransactionFn = std::function<void(const std::string& topic)>;
    // What the program made of an advise: taken (the editor sees ACK), or
    // refused with a reason the editor shows (NAK).
    struct AdviseAnswer {
        AdviseAnswer(bool t = false, std::string why = {}) : taken(t), reason(std::move(why)) {}
        bool taken;
        std::string reason;
    };
    using AdviseFn =
        std::function<AdviseAnswer(const std::string& topic, const std::string& item, const std::string& data)>;

    // serviceFolder empty: the client failed to initialise.
    TDDEClient(std::string serviceFolder, DisconnectFn onDisconnect, TransactionFn onTransactionComplete,
               AdviseFn onAdviseData, QObject* parent = nullptr);
    ~TDDEClient() override;

    bool initFailed() const { return service_.empty(); }
    const std::string& service() const { return service_; }
    int count() const { return count_; }

    // 1, or 0 when the client failed or all entries are in use. Each session
    // gets its own random token, which its editor must present.
    int registerTopic(const std::string& topic);
    std::string tokenOf(const std::string& topic) const;
    void unregisterTopic(const std::string& topic);
    int dropTopic(const std::string& topic);

    // One try: connect, check the peer's user, greet with topic and token.
    void connectTopic(const std::string& topic, Done done);
    bool isConnected(const std::string& topic) const;

    void poke(const std::string& topic, const std::string& item, const std::string& text, Done done);
    // Asynchronous: done(true) once sent; onTransactionComplete on its answer.
    void execute(const std::string& topic, const std::string& command, bool async, Done done);
    void adviseStart(const std::string& topic, const std::string& item, bool hot, Done done);
    void adviseStop(const std::string& topic, const std::string& item, Done done);

    // Which peer users are talked to; this user unless a test says otherwise.
    std::function<bool(uid_t)> acceptPeerUser = isOwnUser;
    int pokeTimeoutMs = 2000;
    int executeTimeoutMs = 3000;

private:
    struct Pending {
        Done done;
        QTimer* timer = nullptr;
        bool notifyComplete = false;
    };
    struct Entry {
        bool inUse = false;
        std::string topic;
        std::string token;
        MessageSocket* conversation = nullptr;
        bool greeted = false;
        bool closeReported = false;
        int nextId = 1;
        std::map<int, Pending> pending;
    };

    Entry* find(const std::string& topic);
    const Entry* find(const std::string& topic) const;
    void release(Entry& e);
    void dropConversation(Entry& e, bool tellDisconnect);
    void transact(const std::string& topic, MessageFields fields, int timeoutMs, Done done, bool async = false);
    void answer(Entry& e, const MessageFields& fields);
    void finish(Entry& e, int id, bool ok);
    void recount();

    std::string service_;
    DisconnectFn onDisconnect_;
    TransactionFn onTransactionComplete_;
    AdviseFn onAdviseData_;
    std::array<Entry, kMaxConversations> entries_{};
    int count_ = 0;
};

} // namespace tamrin
