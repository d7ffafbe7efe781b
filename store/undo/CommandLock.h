#pragma once
// A project's command lock held for one operation and given back on every
// path. The lock is refused while another command holds it: the operation
// must then not run, and the caller reports err::LockNotHeld (-34). Without a
// checkpoint store, or with checkpointing suspended, the lock is granted
// without being taken, as ChkPoint does.
#include "platform/StoreError.h"
#include "store/undo/ChkPoint.h"

#include <string>
#include <string_view>
#include <utility>

namespace tamrin {

// What a command changes while it holds the lock: the project header only,
// section records directly, or the header and the sections that copy its settings.
enum class CommandLockKind : int {
    Header = 131,
    Sections = 132,
    HeaderAndSections = 133,
};

// Why a command was refused, for the user.
inline constexpr const char* kCommandBusyText = "another command is at work on the project";
// "Another command is at work on the project; try again in a moment."
std::string commandBusySentence();
// "Unable to <what>. Another command is at work on the project; try again in a moment (error -34)."
std::string commandRefusedText(std::string_view what);

class CommandLock {
public:
    CommandLock(ChkPoint* checkpoints, int slot, CommandId id, CommandLockKind kind);
    // With the application's checkpoint store.
    CommandLock(int slot, CommandId id, CommandLockKind kind) : CommandLock(checkpoints(), slot, id, kind) {}
    ~CommandLock() { release(); }
    CommandLock(const CommandLock&) = delete;
    CommandLock& operator=(const CommandLock&) = delete;

    // err::Ok when granted, err::LockNotHeld when another command holds it,
    // err::BadSlot for a slot that has no lock.
    [[nodiscard]] StoreError status() const { return status_; }
    [[nodiscard]] bool granted() const { return status_ == err::Ok; }
    // Gives the lock back early (before an auto-save, say); later calls do nothing.
    void release();

private:
    ChkPoint* checkpoints_;
    int slot_;
    CommandId id_;
    StoreError status_ = err::Ok;
    bool taken_ = false;
};

// Runs operation under the lock for id; its result, or the lock's refusal
// without running it.
template <class Operation>
[[nodiscard]] StoreError underCommandLock(int slot, CommandId id, CommandLockKind kind, Operation&& operation)
{
    const CommandLock lock(slot, id, kind);
    if (!lock.granted())
        return lock.status();
    return std::forward<Operation>(operation)();
}

} // namespace tamrin
