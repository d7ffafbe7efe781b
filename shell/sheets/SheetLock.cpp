#include "shell/sheets/SheetLock.h"

#include "store/project/RixPIO.h"
#include "store/undo/ChkPoint.h"

namespace tamrin {

bool SheetLock::take(int kind)
{
    if (held_)
        return true;
    if (context_.refused)
        return false;
    if (context_.checkpoints && !context_.checkpoints->lockCommand(context_.slot, id_, kind)) {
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
    if (context_.checkpoints)
        context_.checkpoints->unlockCommand(context_.slot, id_);
    held_ = false;
}

void markProjectModified(SheetContext& context) { context.store.slot(context.slot).headerChanged = 1; }

} // namespace tamrin
