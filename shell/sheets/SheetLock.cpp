/*
 * Takes a page's lock at most once at a time and records a refusal in the shared context, where it
 * stops later takes without another attempt.
 */
#include "shell/sheets/SheetLock.h"

#include "store/project/RixPIO.h"
#include "store/undo/ChkPoint.h"

namespace tamrin {

bool SheetLock::take(CommandLockKind kind)
{
    if (held_)
        return true;
    if (context_.refused)
        return false;
    lock_.emplace(context_.checkpoints, context_.slot, id_, kind);
    if (!lock_->granted()) {
        // Drop the ungranted lock, so that lock_ stays filled only while held_.
        lock_.reset();
        context_.refused = true;
        return false;
    }
    held_ = true;
    return true;
}

void SheetLock::release()
{
    if (!held_)
        return;
    lock_.reset();
    held_ = false;
}

void markProjectModified(SheetContext& context) { context.store.slot(context.slot).headerChanged = 1; }

} // namespace tamrin
