#include "shell/sheets/SheetLock.h"

#include "store/project/RixPIO.h"
#include "store/undo/ChkPoint.h"

namespace tamrin {

bool SheetLock::take(int kind)
{
    if (lock_)
        return true;
    if (context_.refused)
        return false;
    lock_.emplace(context_.checkpoints, context_.slot, id_, static_cast<CommandLockKind>(kind));
    if (!lock_->granted()) {
        lock_.reset();
        context_.refused = true;
        return false;
    }
    return true;
}

void markProjectModified(SheetContext& context) { context.store.slot(context.slot).headerChanged = 1; }

} // namespace tamrin
