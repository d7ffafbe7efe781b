/*
 * Takes a project's command lock on construction, remembers whether that worked so release can
 * give it back, and words the messages for a refused command.
 */
#include "store/undo/CommandLock.h"

#include <cctype>

namespace tamrin {

CommandLock::CommandLock(ChkPoint* checkpoints, int slot, CommandId id, CommandLockKind kind)
    : checkpoints_(checkpoints), slot_(slot), id_(id)
{
    // Without a checkpoint store nothing is locked and status_ keeps its initial value.
    if (!checkpoints_)
        return;
    if (slot < 1 || slot > ChkPoint::kSlots) {
        status_ = err::BadSlot;
        return;
    }
    taken_ = checkpoints_->lockCommand(slot, id, static_cast<int>(kind));
    if (!taken_)
        status_ = err::LockNotHeld;
}

std::string commandBusySentence()
{
    std::string text = kCommandBusyText;
    // toupper needs a value in unsigned char range, hence the inner cast.
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text + "; try again in a moment.";
}

std::string commandRefusedText(std::string_view what)
{
    std::string sentence = commandBusySentence();
    // Drops the final period so the error number can close the same sentence.
    sentence.pop_back();
    return "Unable to " + std::string(what) + ". " + sentence + " (error " + std::to_string(err::LockNotHeld) + ").";
}

void CommandLock::release()
{
    if (!taken_)
        return;
    // Cleared first, so a second release does nothing.
    taken_ = false;
    // Only the holder gives it back, so this cannot free another command's lock.
    (void)checkpoints_->unlockCommand(slot_, id_);
}

} // namespace tamrin
