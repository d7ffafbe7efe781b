#pragma once
// The project's command lock as a property page takes it: only when it first
// has something to write, under the page's command and lock kind, and given
// back when the page is done. A lock held by another command is refused:
// the page then writes nothing and the refusal is kept for the sheet to say.
#include "store/undo/CommandLock.h"

#include <optional>

namespace tamrin {

class RixPIO;

// What every page's apply works on.
struct SheetContext {
    RixPIO& store;
    ChkPoint* checkpoints; // null: no lock to take (tests of the values alone)
    int slot;
    bool refused = false; // a write was refused for a lock another command holds
};

class SheetLock {
public:
    SheetLock(SheetContext& context, CommandId id) : context_(context), id_(id) {}
    ~SheetLock() { release(); }
    SheetLock(const SheetLock&) = delete;
    SheetLock& operator=(const SheetLock&) = delete;

    // Takes the lock unless this page holds it already; false when refused.
    bool take(CommandLockKind kind);
    bool held() const { return held_; }
    void release();

private:
    SheetContext& context_;
    CommandId id_;
    bool held_ = false;
    std::optional<CommandLock> lock_;
};

// Marks the project changed (its header is written with the next save).
void markProjectModified(SheetContext& context);

} // namespace tamrin
