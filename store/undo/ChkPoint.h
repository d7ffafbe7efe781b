#pragma once
// Undo and redo of project-wide commands. Most commands append new records,
// so undoing them only takes those out of the counts again and puts back the
// group flags they changed; redo puts them back. A command that changes one
// section's record in place keeps the record's bytes from before and after
// instead. Per project slot this keeps the command lock, the checkpoint being
// recorded and the history with its undo position.
#include "platform/AppSingletons.h"
#include "store/undo/CheckpointedStore.h"
#include "store/undo/CodenumArray.h"
#include "store/undo/CommandId.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class ViewRefresher;

// One recorded command.
struct UndoRedoInfo {
    static constexpr std::uint8_t kReplacesSections = 0x08;

    std::uint8_t command = 0;
    // Value given at begin; at commit the sections appended. A command may
    // append every record a project can hold, far more than a byte counts.
    std::uint32_t count = 0;
    std::uint8_t flags = 0;
    std::uint8_t saved = 0;  // the project file holds the state after this checkpoint
    std::uint16_t startCode = 0x8000;
    std::uint16_t endCode = 0x8000;
    std::uint64_t countMask = 0;
    std::uint64_t startCountMask = 0;
    std::uint64_t linkMask = 0;
    std::uint64_t startLinkMask = 0;
    // A record changed in place: its code and its bytes before and after.
    std::uint16_t changedCode = 0x8000;
    std::vector<std::uint8_t> recordBefore;
    std::vector<std::uint8_t> recordAfter;

    bool replacesSections() const { return (flags & kReplacesSections) != 0; }
    bool changesRecord() const { return (changedCode & 0x8000) == 0; }
};

// Writes the records undo or redo touched when the project auto-saves. The
// section-transaction layer provides it; without one nothing is written early
// and the next save writes the changes as usual.
class SectionAutoSaver {
public:
    virtual ~SectionAutoSaver() = default;
    virtual int autoSaveSection(std::uint16_t code, std::uint16_t second) = 0;
    virtual int autoSaveSections(const CodenumArray& codes, bool writeGroups, bool updateMarks) = 0;
};

class ChkPoint {
public:
    static constexpr int kSlots = 8;
    static constexpr std::uint16_t kLockFree = 130;
    // The undo position was one byte; more checkpoints than this drop the oldest.
    static constexpr std::size_t kMaxHistory = 100;

    explicit ChkPoint(CheckpointedStore& store);
    ~ChkPoint();
    ChkPoint(const ChkPoint&) = delete;
    ChkPoint& operator=(const ChkPoint&) = delete;

    bool suspend(int slot, CommandId id);
    bool resume(int slot, CommandId id);

    // Returns the new checkpoint's position in the history, -1 when one is pending.
    int beginCheckpoint(int slot, CommandId id, int value);
    // False when nothing is pending, or when count is not the number of
    // sections appended since begin: that command could not be undone, so
    // its checkpoint and the history before it are dropped.
    bool commitCheckpoint(int slot, int position, int count);
    bool discardCheckpoint(int slot);
    // Records a finished command that changed one section's record in place;
    // false (nothing recorded) when the bytes are equal, checkpointing is off
    // or a checkpoint is pending.
    bool recordSectionChange(int slot, CommandId id, std::uint16_t code, std::vector<std::uint8_t> before,
                             std::vector<std::uint8_t> after);
    // Removes the newest n checkpoints; -1 removes all, the history and the pending id.
    void trimHistory(int slot, int n);

    bool undoMenuText(int slot, std::string& out) const;
    bool redoMenuText(int slot, std::string& out) const;
    // The command undone or redone; 0 when nothing could be (and nothing changed).
    CommandId doUndoLast(int slot, ViewRefresher* views);
    CommandId doRedoLast(int slot, ViewRefresher* views);

    // After a flush: which history state the file holds, and the masks that
    // a later undo or redo needs.
    void clearSectionMarks(int slot);
    void markCurrentSaved(int slot);
    void markSectionsForDisplay(int slot);
    void markUndoableSections(int slot);

    void applyCountMask(int slot, const UndoRedoInfo& cp, bool set);
    void applyLinkMask(int slot, const UndoRedoInfo& cp, bool set);

    // Called right before every change of project data; records nothing.
    static void traceChange(int /*slot*/, int /*kind*/, std::string_view /*tag*/) {}

    void setAutoSaver(SectionAutoSaver* saver) { autoSaver_ = saver; }

    // State the store reads.
    bool checkpointingOn(int slot) const;
    CommandId heldCommand(int slot) const;
    int lockKind(int slot) const;
    CommandId pending(int slot) const;
    int undoPosition(int slot) const;
    std::size_t historySize(int slot) const;
    const UndoRedoInfo* checkpointAt(int slot, std::size_t index) const;
    // The newest checkpoint not undone, or null.
    const UndoRedoInfo* currentCheckpoint(int slot) const;

private:
    // The command lock, taken and given back only through CommandLock. With
    // checkpointing suspended both succeed without touching it.
    friend class CommandLock;
    bool lockCommand(int slot, CommandId id, int kind);
    // Releases the lock only when `id` is the command that holds it.
    bool unlockCommand(int slot, CommandId id);

    struct SlotState {
        int on = 1;
        std::uint16_t lock = 0;
        std::uint16_t kind = kLockFree;
        std::uint8_t pending = 0;
        std::unique_ptr<std::vector<UndoRedoInfo>> history;
        int undoPosition = 0;
    };

    static bool validSlot(int slot) { return slot >= 1 && slot <= kSlots; }
    SlotState& state(int slot) { return slots_[static_cast<std::size_t>(slot - 1)]; }
    const SlotState& state(int slot) const { return slots_[static_cast<std::size_t>(slot - 1)]; }
    UndoRedoInfo& pushCheckpoint(int slot, CommandId id);
    // Puts back a changed record's bytes when it still holds `expected`.
    bool swapRecord(const UndoRedoInfo& cp, const std::vector<std::uint8_t>& expected,
                    const std::vector<std::uint8_t>& wanted);
    // Undo (step 1) or redo (step -1) of a record changed in place.
    CommandId changeRecordBack(int slot, const UndoRedoInfo& cp, const std::vector<std::uint8_t>& expected,
                               const std::vector<std::uint8_t>& wanted, const char* op, ViewRefresher* views,
                               int step);
    void autoSaveAfter(const char* op, int slot, const CodenumArray& taken, const CodenumArray& replaced);
    void rebuildDisplayMasks(int slot, UndoRedoInfo& cp, std::uint16_t exceptFirstGroupOf);

    CheckpointedStore& store_;
    SectionAutoSaver* autoSaver_ = nullptr;
    std::array<SlotState, kSlots> slots_{};
};

// The application's checkpoint store; null until the shell installs one.
inline ChkPoint* checkpoints() { return appSingleton<ChkPoint>(); }

} // namespace tamrin
