#pragma once
// A project's command lock held for one operation's store calls and released
// on every path. An operation that finds the lock held by another command
// still runs, as the commands always have.
#include "platform/AppSingletons.h"
#include "store/undo/ChkPoint.h"

namespace tamrin {

// Lock kinds: section records directly, or the header and the sections that copy it.
inline constexpr int kLockSections = 132;
inline constexpr int kLockHeaderAndSections = 133;

class CommandLock {
public:
    CommandLock(int slot, CommandId id, int kind) : slot_(slot), id_(id), chk_(appSingleton<ChkPoint>())
    {
        if (chk_)
            chk_->lockCommand(slot_, id_, kind);
    }
    ~CommandLock()
    {
        if (chk_)
            chk_->unlockCommand(slot_, id_);
    }
    CommandLock(const CommandLock&) = delete;
    CommandLock& operator=(const CommandLock&) = delete;

private:
    int slot_;
    CommandId id_;
    ChkPoint* chk_;
};

} // namespace tamrin
