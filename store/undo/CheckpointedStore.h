#pragma once
// What the checkpoint store asks of the project store: the sections a
// command appended, taking them back and putting them back, and the group
// masks that undo and redo flip. The project store implements it; the
// checkpoint store lies below the project and sees only this. A record changed
// in place travels as its file bytes. Section codes
// are codenums: slot, group and item in 16 bits.
#include "platform/StoreError.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace tamrin {

class CheckpointedStore {
public:
    using ReleaseHook = std::function<void(int slot)>;

    virtual ~CheckpointedStore() = default;

    // Called for every released slot.
    virtual void setReleaseHook(ReleaseHook hook) = 0;
    virtual std::uint16_t lastSectionCode(int slot) const = 0;
    virtual void clearPreChangeMasks(int slot, int flag) = 0;
    virtual StoreError reassignParentCodes(int slot) = 0;
    virtual std::uint16_t dropLastSection(int slot, bool restore, std::uint16_t& replaced) = 0;
    virtual std::uint16_t restoreNextSection(int slot, bool restore, std::uint16_t& replaced,
                                             bool& leaveUnsaved) = 0;
    virtual void setPreChangeBit(std::uint16_t code, bool clear) = 0;
    virtual void dropUndoneSections(int slot) = 0;
    virtual void clearRewritePosition(int slot) = 0;
    virtual int sectionsInUse(int slot) const = 0;
    virtual int sectionsRestorable(int slot) const = 0;
    virtual bool autoSaves(int slot) const = 0;
    virtual std::uint64_t countChangedMask(int slot) const = 0;
    virtual std::uint64_t linkChangedMask(int slot) const = 0;
    virtual void toggleCountChanged(int slot, std::uint64_t mask) = 0;
    virtual void toggleLinkChanged(int slot, std::uint64_t mask) = 0;
    virtual void setCountChanged(int slot, std::uint64_t mask) = 0;
    virtual void setLinkChanged(int slot, std::uint64_t mask) = 0;
    // A section record's bytes; empty for a code not in use.
    virtual std::vector<std::uint8_t> sectionRecordBytes(std::uint16_t code) = 0;
    // Puts a record's bytes back and marks the section changed; false when
    // the code is not in use or the bytes are not a whole record.
    virtual bool putSectionRecordBytes(std::uint16_t code, std::span<const std::uint8_t> bytes) = 0;
};

} // namespace tamrin
