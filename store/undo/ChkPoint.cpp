/*
 * Keeps a history of checkpoints for each project slot, oldest first, and undoes or redoes them by
 * letting the store drop or put back sections at the slot's end, or by swapping the bytes of one
 * changed record. A command that appends sections begins a checkpoint before its work and commits
 * or discards it afterwards; until then undo and redo refuse. undoPosition counts the undone
 * entries at the end of the history: undo takes entry size - undoPosition - 1, redo entry size -
 * undoPosition. A new checkpoint cuts the undone entries off. A separate lock lets one command at
 * a time hold a slot.
 */
#include "store/undo/ChkPoint.h"

#include "platform/CodePage1252.h"
#include "platform/DecimalText.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "store/undo/ViewRefresher.h"

#include <algorithm>

namespace tamrin {

namespace {

// Tested as a bit, not as a value: codes of slots 1 to 8 stay below 0x8000, so a set top bit means
// there is no code.
constexpr std::uint16_t kNoCode = 0x8000;

// The 12-bit codes a checkpoint appended: after its start code up to its end code.
struct CodeRange {
    // The defaults make an empty range, over which a loop from first to last runs zero times.
    int first = 0; // first 12-bit code, inclusive
    int last = -1; // last 12-bit code, inclusive
    bool empty() const { return last < first; }
};

CodeRange appendedCodes(const UndoRedoInfo& cp)
{
    CodeRange r;
    if (cp.endCode & kNoCode)
        return r;
    // With start 0x1042 and end 0x1045 the range is 0x043 to 0x045, three codes. A slot without
    // sections at the start has no start code and counts from 0. If nothing was appended, first
    // lies one past last and the range is empty.
    r.first = (cp.startCode & kNoCode) ? 0 : (cp.startCode & 0xFFF) + 1;
    r.last = cp.endCode & 0xFFF;
    return r;
}

int codeCount(const CodeRange& r) { return r.empty() ? 0 : r.last - r.first + 1; }

// A group holds 64 codes, so the 4096 codes of a slot make 64 groups and fit one mask. Codes 60 to
// 130 touch groups 0, 1 and 2 and give the mask 7.
std::uint64_t groupBits(const CodeRange& r)
{
    std::uint64_t bits = 0;
    if (r.empty())
        return bits;
    for (int g = r.first >> 6; g <= (r.last >> 6); ++g)
        bits |= std::uint64_t{1} << g;
    return bits;
}

// Slots count from 1 but are stored from 0: slot 2 with code 5 gives 0x1005.
std::uint16_t slotCode(int slot, int code12)
{
    return static_cast<std::uint16_t>(((slot - 1) << 12) | (code12 & 0xFFF));
}

// "&Undo: <text>" or "&Redo: <text>", with "(n others)" when more wait
// behind it; in French where the command has a French text.
std::string historyMenuText(CommandId id, bool redo, long others)
{
    const CommandInfo& info = commandInfo(id);
    // A command without a menu text still gets an entry, in English and without the number of
    // others.
    if (info.undoText.empty())
        return std::string(redo ? "REDO" : "UNDO") + " Available for command " + decimalText(id);
    // Both conditions are needed: a command with no French text keeps the English wording
    // throughout, "others" included.
    const bool french = interfaceLanguage() == French && !info.undoTextFrench.empty();
    std::string out = french ? utf8ToAnsi(redo ? "&Rétablir : " : "&Annuler : ") + utf8ToAnsi(info.undoTextFrench)
                             : std::string(redo ? "&Redo: " : "&Undo: ") + std::string(info.undoText);
    if (others > 0)
        out += " (" + decimalText(others) + (french ? " autres)" : " others)");
    return out;
}

} // namespace

// The hook holds this object's address, so the object must stay where it is while the hook is set,
// and the store must outlive it because the destructor calls it again.
ChkPoint::ChkPoint(CheckpointedStore& store) : store_(store)
{
    // A released slot takes its history with it.
    store_.setReleaseHook([this](int slot) { trimHistory(slot, -1); });
}

// Without this the store would call into a destroyed object at the next released slot.
ChkPoint::~ChkPoint() { store_.setReleaseHook(nullptr); }

// Succeeds without taking the lock while checkpointing is off. Otherwise the slot must be free: a
// second lock fails even for the command that holds it. Zero means free, so a command's id must
// not be zero.
bool ChkPoint::lockCommand(int slot, CommandId id, int kind)
{
    if (!validSlot(slot))
        return false;
    SlotState& s = state(slot);
    if (!s.on)
        return true;
    if (s.lock != 0)
        return false;
    s.lock = static_cast<std::uint16_t>(id);
    s.kind = static_cast<std::uint16_t>(kind);
    return true;
}

// Mirrors lockCommand: true without any effect while checkpointing is off, else only the id that
// took the lock can release it.
bool ChkPoint::unlockCommand(int slot, CommandId id)
{
    if (!validSlot(slot))
        return false;
    SlotState& s = state(slot);
    if (!s.on)
        return true;
    if (s.lock == 0 || s.lock != id)
        return false;
    s.lock = 0;
    s.kind = kLockFree;
    return true;
}

// Turns checkpointing off and keeps the id in the lock, so that resume can ask for the same
// command. While it is off, lockCommand and unlockCommand return early and cannot disturb that id.
bool ChkPoint::suspend(int slot, CommandId id)
{
    if (!validSlot(slot) || state(slot).lock != 0)
        return false;
    SlotState& s = state(slot);
    s.lock = static_cast<std::uint16_t>(id);
    s.on = 0;
    return true;
}

bool ChkPoint::resume(int slot, CommandId id)
{
    if (!validSlot(slot))
        return false;
    SlotState& s = state(slot);
    if (s.lock == 0 || s.lock != id)
        return false;
    s.lock = 0;
    s.kind = kLockFree;
    s.on = 1;
    return true;
}

// Adds an entry holding the state before the change. The reference points into the history vector
// and is good until that vector next changes.
UndoRedoInfo& ChkPoint::pushCheckpoint(int slot, CommandId id)
{
    SlotState& s = state(slot);
    if (s.history) {
        // A new command after undo loses the redo part.
        store_.dropUndoneSections(slot);
        // With nothing undone the count is 0 and this does nothing. A positive count may empty the
        // vector but does not free it, so the push below still has one.
        trimHistory(slot, s.undoPosition);
    } else {
        s.history = std::make_unique<std::vector<UndoRedoInfo>>();
    }
    UndoRedoInfo cp;
    cp.command = static_cast<std::uint8_t>(id);
    cp.startCode = store_.lastSectionCode(slot);
    // Stays without an end code until commit, so an unfinished checkpoint counts as having
    // appended nothing.
    cp.endCode = kNoCode;
    cp.startCountMask = store_.countChangedMask(slot);
    cp.startLinkMask = store_.linkChangedMask(slot);
    s.history->push_back(std::move(cp));
    // At the limit the oldest checkpoint is given up and can no longer be undone. Later entries
    // move down by one, so positions are taken from the size after this.
    if (s.history->size() > kMaxHistory)
        s.history->erase(s.history->begin());
    return s.history->back();
}

// Returns the position that commitCheckpoint must be given, or -1 for a bad slot or while another
// checkpoint is pending.
int ChkPoint::beginCheckpoint(int slot, CommandId id, int value)
{
    if (!validSlot(slot))
        return -1;
    SlotState& s = state(slot);
    if (s.pending)
        return -1;
    s.pending = static_cast<std::uint8_t>(id);
    UndoRedoInfo& cp = pushCheckpoint(slot, id);
    // A provisional count, with negative values taken as 0; commit replaces it with the real one.
    cp.count = static_cast<std::uint32_t>(std::max(value, 0));
    if (commandInfo(id).replacesSections)
        cp.flags |= UndoRedoInfo::kReplacesSections;
    return static_cast<int>(s.history->size()) - 1;
}

bool ChkPoint::recordSectionChange(int slot, CommandId id, std::uint16_t code, std::vector<std::uint8_t> before,
                                   std::vector<std::uint8_t> after)
{
    // An empty before has nothing to put back, and equal bytes would make an undo step that
    // changes nothing. A pending checkpoint must stay the newest entry, so nothing is added behind
    // it.
    if (!validSlot(slot) || !state(slot).on || state(slot).pending || (code & kNoCode) || before.empty() ||
        before == after)
        return false;
    // Complete as soon as it is filled: this kind of entry is never pending and needs no commit.
    UndoRedoInfo& cp = pushCheckpoint(slot, id);
    cp.changedCode = code;
    cp.recordBefore = std::move(before);
    cp.recordAfter = std::move(after);
    return true;
}

bool ChkPoint::swapRecord(const UndoRedoInfo& cp, const std::vector<std::uint8_t>& expected,
                          const std::vector<std::uint8_t>& wanted)
{
    // A later change the history does not hold would be lost: refuse instead.
    if (store_.sectionRecordBytes(cp.changedCode) != expected)
        return false;
    return store_.putSectionRecordBytes(cp.changedCode, wanted);
}

bool ChkPoint::commitCheckpoint(int slot, int position, int count)
{
    if (!validSlot(slot))
        return false;
    SlotState& s = state(slot);
    // The pending checkpoint is the last entry, so any other position means the caller holds an
    // outdated one.
    if (!s.pending || !s.history || position != static_cast<int>(s.history->size()) - 1)
        return false;
    // The command appended nothing, so it leaves no undo step. Undone entries that were cut off
    // when it began do not come back.
    if (count == 0) {
        discardCheckpoint(slot);
        store_.clearRewritePosition(slot);
        return true;
    }
    UndoRedoInfo& cp = s.history->back();
    cp.endCode = store_.lastSectionCode(slot);
    // With start 0x1041 and end 0x1044 the count must be 3.
    if (count < 0 || codeCount(appendedCodes(cp)) != count) {
        // Undo takes out exactly `count` sections from the end: with any
        // other number it would leave or remove sections it should not.
        trimHistory(slot, -1);
        return false;
    }
    cp.count = static_cast<std::uint32_t>(count);
    // Exclusive or keeps the bits that changed: 0101 before and 0111 now give 0010. Flipping that
    // mask leads back to 0101 and flipping it again to 0111, so one mask serves undo and redo.
    cp.countMask = store_.countChangedMask(slot) ^ cp.startCountMask;
    cp.linkMask = store_.linkChangedMask(slot) ^ cp.startLinkMask;
    s.pending = 0;
    return true;
}

bool ChkPoint::discardCheckpoint(int slot)
{
    if (!validSlot(slot))
        return false;
    SlotState& s = state(slot);
    if (!s.pending)
        return false;
    // The pending checkpoint is the newest entry, so removing the last one removes exactly it.
    if (s.history && !s.history->empty())
        s.history->pop_back();
    if (s.history && s.history->empty())
        s.history.reset();
    s.pending = 0;
    return true;
}

// A negative n clears the whole history and any pending checkpoint, 0 changes nothing, and a
// positive n drops that many of the newest entries, at most all of them.
void ChkPoint::trimHistory(int slot, int n)
{
    if (!validSlot(slot) || n == 0)
        return;
    SlotState& s = state(slot);
    if (n < 0) {
        s.pending = 0;
        s.history.reset();
    } else if (s.history) {
        const auto drop = std::min<std::size_t>(static_cast<std::size_t>(n), s.history->size());
        s.history->resize(s.history->size() - drop);
    }
    // The undone entries sit at the end that was just cut, so the position starts again from the
    // newest one left.
    s.undoPosition = 0;
}

bool ChkPoint::undoMenuText(int slot, std::string& out) const
{
    if (!validSlot(slot))
        return false;
    const SlotState& s = state(slot);
    if (!s.history || static_cast<std::size_t>(s.undoPosition) >= s.history->size())
        return false;
    // The index is also the number of older checkpoints still to undo: of 5 with 2 undone, entry 2
    // is next and "(2 others)" wait behind it.
    const std::size_t index = s.history->size() - static_cast<std::size_t>(s.undoPosition) - 1;
    out = historyMenuText((*s.history)[index].command, false, static_cast<long>(index));
    return true;
}

bool ChkPoint::redoMenuText(int slot, std::string& out) const
{
    if (!validSlot(slot))
        return false;
    const SlotState& s = state(slot);
    if (!s.history || s.undoPosition <= 0)
        return false;
    // Of 5 with 2 undone, entry 3 is redone next and one other remains.
    const std::size_t index = s.history->size() - static_cast<std::size_t>(s.undoPosition);
    out = historyMenuText((*s.history)[index].command, true, s.undoPosition - 1);
    return true;
}

// Returns the command undone, or 0 when nothing was: bad slot, pending checkpoint, nothing left,
// or a store that no longer matches the checkpoint.
CommandId ChkPoint::doUndoLast(int slot, ViewRefresher* views)
{
    if (!validSlot(slot))
        return 0;
    SlotState& s = state(slot);
    if (!s.history || s.pending || static_cast<std::size_t>(s.undoPosition) >= s.history->size())
        return 0;
    UndoRedoInfo& cp = (*s.history)[s.history->size() - static_cast<std::size_t>(s.undoPosition) - 1];
    const int n = static_cast<int>(cp.count);
    // Check before dropping anything: a half-done undo would leave the
    // counts and the history disagreeing.
    if (store_.sectionsInUse(slot) < n || (n > 0 && store_.lastSectionCode(slot) != cp.endCode))
        return 0;
    if (cp.changesRecord())
        return changeRecordBack(slot, cp, cp.recordAfter, cp.recordBefore, "Undo", views, 1);
    CodenumArray taken(static_cast<std::size_t>(n));
    CodenumArray replaced(static_cast<std::size_t>(n));
    // Sections leave from the end, so the last one appended comes out first. The code reported in
    // was is kept at the same index in the second list for the save below.
    for (int i = 0; i < n; ++i) {
        std::uint16_t was = kNoCode;
        taken.add(store_.dropLastSection(slot, cp.replacesSections(), was));
        replaced.add(was);
    }
    applyCountMask(slot, cp, true);
    applyLinkMask(slot, cp, true);
    // Moves on only after the sections and masks are back; the refusals above leave the position
    // as it was.
    ++s.undoPosition;
    if (n != 0 && store_.autoSaves(slot))
        autoSaveAfter("Undo", slot, taken, replaced);
    // The slot is in use (its checkpoint was just applied): this cannot fail.
    (void)store_.reassignParentCodes(slot);
    if (views)
        views->refreshViews(true, 0);
    return cp.command;
}

CommandId ChkPoint::doRedoLast(int slot, ViewRefresher* views)
{
    if (!validSlot(slot))
        return 0;
    SlotState& s = state(slot);
    if (!s.history || s.pending || s.undoPosition <= 0)
        return 0;
    UndoRedoInfo& cp = (*s.history)[s.history->size() - static_cast<std::size_t>(s.undoPosition)];
    const int n = static_cast<int>(cp.count);
    // The mirror of undo's check: enough sections must be waiting, and the slot must end where it
    // did when the checkpoint began.
    if (store_.sectionsRestorable(slot) < n || (n > 0 && store_.lastSectionCode(slot) != cp.startCode))
        return 0;
    if (cp.changesRecord())
        return changeRecordBack(slot, cp, cp.recordBefore, cp.recordAfter, "Redo", views, -1);
    CodenumArray restored(static_cast<std::size_t>(n));
    CodenumArray replaced(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::uint16_t was = kNoCode;
        bool leaveUnsaved = false;
        restored.add(store_.restoreNextSection(slot, cp.replacesSections(), was, leaveUnsaved));
        replaced.add(was);
        // The store can report that a restored section is to stay unsaved; the checkpoint then no
        // longer counts as the saved state.
        if (leaveUnsaved)
            cp.saved = 0;
    }
    applyCountMask(slot, cp, false);
    applyLinkMask(slot, cp, false);
    s.undoPosition = std::max(0, s.undoPosition - 1);
    if (n != 0 && store_.autoSaves(slot))
        autoSaveAfter("Redo", slot, restored, replaced);
    // The slot is in use (its checkpoint was just applied): this cannot fail.
    (void)store_.reassignParentCodes(slot);
    if (views)
        views->refreshViews(true, 0);
    return cp.command;
}

// Shared by undo and redo of a changed record: step is 1 for undo and -1 for redo. If the record
// no longer holds the expected bytes, 0 is returned and the position stays.
CommandId ChkPoint::changeRecordBack(int slot, const UndoRedoInfo& cp, const std::vector<std::uint8_t>& expected,
                                     const std::vector<std::uint8_t>& wanted, const char* op, ViewRefresher* views,
                                     int step)
{
    if (!swapRecord(cp, expected, wanted))
        return 0;
    SlotState& s = state(slot);
    s.undoPosition = std::max(0, s.undoPosition + step);
    if (store_.autoSaves(slot)) {
        CodenumArray taken(1);
        CodenumArray replaced(1);
        taken.add(cp.changedCode);
        // The record changed in place, so no second section is involved and the save gets the mark
        // for no code.
        replaced.add(kNoCode);
        autoSaveAfter(op, slot, taken, replaced);
    }
    if (views)
        views->refreshViews(true, 0);
    return cp.command;
}

void ChkPoint::autoSaveAfter(const char* op, int slot, const CodenumArray& taken, const CodenumArray& replaced)
{
    (void)slot;
    if (!autoSaver_)
        return;
    const std::string prefix = std::string("ChkPoint::do") + op + "Last: Error auto-saving the " + op + " command ";
    // A failed save is reported and nothing more: by now the undo or redo has been applied, and it
    // stays applied.
    auto warn = [&](const char* what, int rc) {
        notifier().show(Severity::Warning, prefix + what + ", rc=" + decimalText(rc) + ".");
    };
    if (taken.size() == 1) {
        if (int rc = autoSaver_->autoSaveSection(static_cast<std::uint16_t>(taken[0]),
                                                  static_cast<std::uint16_t>(replaced[0])))
            warn("single section", rc);
        return;
    }
    // Both lists in one save: written apart, a crash between them could leave
    // a section with two current versions, or with none.
    if (int rc = autoSaver_->autoSaveSections(joined(taken, replaced), true, true))
        warn("sections", rc);
}

void ChkPoint::applyCountMask(int slot, const UndoRedoInfo& cp, bool set)
{
    // A zero mask means the bits were equal at the start and at commit. Undo then sets the
    // starting mask outright, while redo leaves the store's mask as it is.
    if (cp.countMask)
        store_.toggleCountChanged(slot, cp.countMask);
    else if (set)
        store_.setCountChanged(slot, cp.startCountMask);
}

void ChkPoint::applyLinkMask(int slot, const UndoRedoInfo& cp, bool set)
{
    if (cp.linkMask)
        store_.toggleLinkChanged(slot, cp.linkMask);
    else if (set)
        store_.setLinkChanged(slot, cp.startLinkMask);
}

void ChkPoint::clearSectionMarks(int slot)
{
    if (!validSlot(slot) || !state(slot).history)
        return;
    for (UndoRedoInfo& cp : *state(slot).history)
        cp.saved = 0;
}

// Marks the newest checkpoint not undone, the one the slot's present state comes from. With no
// history, or with everything undone, there is none to mark.
void ChkPoint::markCurrentSaved(int slot)
{
    if (!validSlot(slot))
        return;
    SlotState& s = state(slot);
    if (!s.history || static_cast<std::size_t>(s.undoPosition) >= s.history->size())
        return;
    UndoRedoInfo& cp = (*s.history)[s.history->size() - static_cast<std::size_t>(s.undoPosition) - 1];
    if (cp.saved)
        return;
    // Clearing the others first keeps at most one checkpoint marked as saved.
    clearSectionMarks(slot);
    cp.saved = 1;
}

void ChkPoint::rebuildDisplayMasks(int /*slot*/, UndoRedoInfo& cp, std::uint16_t exceptGroupBit)
{
    cp.countMask = groupBits(appendedCodes(cp));
    // Codes 130 to 200 lie in groups 2 and 3, a count mask of 12; with group 2 excepted the link
    // mask is 8. The value 0xFFFF excepts none.
    cp.linkMask = cp.countMask & ~static_cast<std::uint64_t>(exceptGroupBit == 0xFFFF ? 0 : std::uint64_t{1} << exceptGroupBit);
}

// Replaces the masks of every checkpoint: zero for all but the two on either side of the undo
// position. With 5 entries and 2 undone those are entries 2 and 3.
void ChkPoint::markSectionsForDisplay(int slot)
{
    if (!validSlot(slot) || !state(slot).history)
        return;
    auto& history = *state(slot).history;
    for (UndoRedoInfo& cp : history) {
        cp.countMask = 0;
        cp.linkMask = 0;
    }
    const auto size = history.size();
    const auto pos = static_cast<std::size_t>(state(slot).undoPosition);
    auto firstGroup = [](const UndoRedoInfo& cp) -> std::uint16_t {
        const CodeRange r = appendedCodes(cp);
        return r.empty() ? 0xFFFF : static_cast<std::uint16_t>(r.first >> 6);
    };
    if (pos < size) { // the newest checkpoint not undone
        const std::size_t i = size - pos - 1;
        // The next checkpoint may begin in the group where this one ends, so its first group is
        // left out of the link mask.
        const std::uint16_t except = (i + 1 < size) ? firstGroup(history[i + 1]) : 0xFFFF;
        rebuildDisplayMasks(slot, history[i], except);
    }
    if (pos > 0) { // the oldest undone checkpoint
        const std::size_t i = size - pos;
        // Here it is the checkpoint's own first group, which it may share with sections appended
        // earlier. The first entry in the history has no earlier one and excepts nothing.
        rebuildDisplayMasks(slot, history[i], i == 0 ? 0xFFFF : firstGroup(history[i]));
    }
}

void ChkPoint::markUndoableSections(int slot)
{
    if (!validSlot(slot))
        return;
    store_.clearPreChangeMasks(slot, 0);
    if (!state(slot).history)
        return;
    const auto& history = *state(slot).history;
    const auto pos = static_cast<std::size_t>(state(slot).undoPosition);
    // With nothing undone this is one past the last index, so the comparison in the loop is never
    // true.
    const std::size_t oldestUndone = pos > 0 ? history.size() - pos : history.size();
    for (std::size_t i = 1; i < history.size(); ++i) {
        const CodeRange r = appendedCodes(history[i]);
        for (int code = r.first; code <= r.last; ++code)
            store_.setPreChangeBit(slotCode(slot, code), i == oldestUndone);
    }
}

// A bad slot number reads as an idle slot here and in the getters below: off, unlocked, nothing
// pending, no history.
bool ChkPoint::checkpointingOn(int slot) const { return validSlot(slot) && state(slot).on != 0; }
CommandId ChkPoint::heldCommand(int slot) const { return validSlot(slot) ? state(slot).lock : 0; }
int ChkPoint::lockKind(int slot) const { return validSlot(slot) ? state(slot).kind : kLockFree; }
CommandId ChkPoint::pending(int slot) const { return validSlot(slot) ? state(slot).pending : 0; }
int ChkPoint::undoPosition(int slot) const { return validSlot(slot) ? state(slot).undoPosition : 0; }

std::size_t ChkPoint::historySize(int slot) const
{
    return validSlot(slot) && state(slot).history ? state(slot).history->size() : 0;
}

const UndoRedoInfo* ChkPoint::checkpointAt(int slot, std::size_t index) const
{
    // Covers a bad slot and a missing history too, since both have size 0. The pointer returned is
    // good until the history next changes.
    if (index >= historySize(slot))
        return nullptr;
    return &(*state(slot).history)[index];
}

const UndoRedoInfo* ChkPoint::currentCheckpoint(int slot) const
{
    const std::size_t size = historySize(slot);
    const auto pos = static_cast<std::size_t>(undoPosition(slot));
    // True when every checkpoint is undone and also when there are none, because 0 is not below 0.
    if (pos >= size)
        return nullptr;
    return checkpointAt(slot, size - pos - 1);
}

} // namespace tamrin
