// The transaction around a section-changing command (the project's command
// lock) and the auto-save that writes the changed section records at once.
#include "store/project/RixPIO.h"

#include "platform/Services.h"
#include "sectiontext/util/ByteCodec.h"
#include "store/undo/ChkPoint.h"
#include "store/undo/CommandLock.h"

#include <string>

namespace tamrin {

namespace {

// Runs a change to a section record under the command lock, records it for undo where asked, and
// writes changed records into the project file. A property change happens in memory first; the
// lock is released before the save, and a failed save does not take the change back. The auto-save
// methods write records and group data in one writeInPlace call, then move the saved end and
// optionally the undo marks. Projects that may not be written are skipped with an Ok result.
constexpr int kStatusAutoSaving = 203;
constexpr int kStatusAutoSaved = 204;

void updateUndoMarks(int n)
{
    ChkPoint* chk = checkpoints();
    if (!chk)
        return;
    chk->markCurrentSaved(n);
    chk->markSectionsForDisplay(n);
    chk->markUndoableSections(n);
}

} // namespace

StoreError RixPIOCore::finishAutoSave(int n, StoreError rc, bool updateMarks)
{
    // A failed auto-save wrote nothing: the file holds no new state to mark.
    if (rc != err::Ok)
        return rc;
    if (updateMarks)
        updateUndoMarks(n);
    // Everything appended so far is now referenced from the file.
    slot(n).savedEnd = slot(n).writeEnd;
    statusSink().showString(kStatusAutoSaved);
    return err::Ok;
}

// A read-only project can still be written when forcedWrite is set. Callers here treat a refusal
// as nothing to do, not as an error.
bool RixPIOCore::writesAllowed(int n) const
{
    return !(slot(n).openMode == ProjectSlot::kReadOnly && !slot(n).forcedWrite);
}

// A record whose replacement undo has taken back is current again: the file
// must not keep its retired stamp (memory keeps it for a redo).
StoreError RixPIOCore::writeRecordAsStanding(codenum code)
{
    if (!successorDropped(code))
        return writeSectionRecord(code);
    SectionRecord& r = getSectionRecord(code);
    const DateStamp kept = r.isRetired;
    r.isRetired.clear();
    // The result is held so that the stamp goes back into memory even when the write fails.
    const StoreError rc = writeSectionRecord(code);
    r.isRetired = kept;
    return rc;
}

StoreError RixPIOCore::changeSectionProperties(codenum code, CommandId id, const std::function<void()>& change)
{
    const int n = codeSlot(code);
    {
        // The lock lives until the end of this inner block, so it covers the change but not the
        // save. If it is refused, change is not run.
        const CommandLock lock(n, id, CommandLockKind::Sections);
        if (!lock.granted())
            return lock.status();
        change();
    }
    if (!autoSaves(n))
        return err::Ok;
    const StoreError rc = saveSectionIfChanged(code);
    // The caller gets the error as well as the warning, while the changed record stays in memory.
    if (rc != err::Ok) {
        notifier().show(Severity::Warning, "RixPIO::closeTransactionSectionProperties - Error auto-saving '" +
                                               std::string(commandInfo(id).name) + "', rc=" + std::to_string(rc) +
                                               ".");
    }
    return rc;
}

StoreError RixPIOCore::changeSectionUndoably(codenum code, CommandId id, const std::function<void()>& change)
{
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
    // Both images are taken inside the locked callback, directly around the change, so they differ
    // only by what change did.
    const StoreError rc = changeSectionProperties(code, id, [&] {
        before = sectionRecordBytes(code);
        change();
        after = sectionRecordBytes(code);
    });
    // An empty before means the lock was refused or the code was invalid, so there is nothing to
    // undo. A failed auto-save is still recorded, because the record in memory has changed.
    if (ChkPoint* chk = checkpoints(); chk && !before.empty())
        chk->recordSectionChange(codeSlot(code), id, code, std::move(before), std::move(after));
    return rc;
}

std::vector<std::uint8_t> RixPIOCore::sectionRecordBytes(codenum code)
{
    if (!isValidCode(code))
        return {};
    const auto bytes = encodeRecord(getSectionRecord(code));
    return {bytes.begin(), bytes.end()};
}

// Takes an image as made by sectionRecordBytes. An invalid code or a wrong length returns false
// and changes nothing; otherwise the record is marked changed and is left for a later save to
// write.
bool RixPIOCore::putSectionRecordBytes(codenum code, std::span<const std::uint8_t> bytes)
{
    if (!isValidCode(code) || bytes.size() != SectionRecord::kSize)
        return false;
    getSectionRecord(code) = decodeRecord<SectionRecord>(bytes.first<SectionRecord::kSize>());
    markSectionChanged(code);
    return true;
}

StoreError RixPIOCore::saveSectionIfChanged(codenum code)
{
    const int n = codeSlot(code);
    if (!isSlotInUse(n))
        return err::BadSlot;
    // The flags are indexed from 0 and items from 1. An unchanged record returns Ok without
    // touching the file.
    if (!runtime(code).sectionChanged[static_cast<std::size_t>(codeItem(code) - 1)] || !writesAllowed(n))
        return err::Ok;
    return writeInPlace(n, [&] { return writeRecordAsStanding(code); });
}

StoreError RixPIOCore::autoSaveSection(codenum code, codenum second)
{
    const int n = codeSlot(code);
    if (!isSlotInUse(n))
        return err::BadSlot;
    if (!writesAllowed(n))
        return err::Ok;
    statusSink().showString(kStatusAutoSaving);
    const StoreError rc = writeInPlace(n, [&] {
        // Each step runs only if the one before succeeded. The group count follows the records, so
        // a failed record write leaves the count in the file as it was.
        StoreError e = isNoSection(second) ? err::Ok : writeRecordAsStanding(second);
        if (e == err::Ok)
            e = writeRecordAsStanding(code);
        if (e == err::Ok)
            e = writeGroupCount(n, codeGroup(code));
        if (e == err::Ok)
            e = writeGroupLink(code);
        return e;
    });
    return finishAutoSave(n, rc, true);
}

StoreError RixPIOCore::autoSaveSections(const CodenumArray& codes, bool writeGroups, bool updateMarks)
{
    // Leading empty codes are passed over, since the first real code decides which project is
    // written. All codes must therefore belong to that project; a list with no real code returns
    // Ok.
    std::size_t first = 0;
    while (first < codes.size() && isNoSection(static_cast<codenum>(codes[first])))
        ++first;
    if (first == codes.size())
        return err::Ok;
    const codenum lead = static_cast<codenum>(codes[first]);
    const int n = codeSlot(lead);
    if (!isSlotInUse(n))
        return err::BadSlot;
    if (!writesAllowed(n))
        return err::Ok;
    statusSink().showString(kStatusAutoSaving);
    const StoreError rc = writeInPlace(n, [&] {
        StoreError e = err::Ok;
        // Groups are numbered from 1, so 0 means that no group has been started.
        int group = 0;
        codenum last = kNoSection;
        for (std::size_t i = first; i < codes.size() && e == err::Ok; ++i) {
            const codenum code = static_cast<codenum>(codes[i]);
            if (isNoSection(code))
                continue;
            // A change of group closes the old one and opens the next. For codes in groups 1, 1, 2
            // with writeGroups set, the order is link 1, two records, count 1, link 2, one record.
            // Codes of one group should be adjacent, or its count and link are written again.
            if (codeGroup(code) != group) {
                if (group != 0 && writeGroups)
                    e = writeGroupCount(n, group);
                if (e == err::Ok && writeGroups)
                    e = writeGroupLink(code);
                group = codeGroup(code);
            }
            if (e == err::Ok)
                e = writeRecordAsStanding(code);
            last = code;
        }
        // The loop closes a group only when another follows, so the last one gets its count and
        // link here.
        if (e == err::Ok && writeGroups && !isNoSection(last)) {
            e = writeGroupCount(n, codeGroup(last));
            if (e == err::Ok)
                e = writeGroupLink(last);
        }
        return e;
    });
    return finishAutoSave(n, rc, updateMarks);
}

} // namespace tamrin
