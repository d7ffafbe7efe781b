#include "store/file/InPlaceUpdate.h"

#include <algorithm>

namespace tamrin {

StoreError InPlaceUpdate::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    writes_.push_back({offset, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
    return err::Ok;
}

StoreError InPlaceUpdate::apply()
{
    for (const Write& w : writes_)
        if (const StoreError e = file_.writeAt(w.offset, w.bytes))
            return e;
    return file_.sync();
}

StoreError InPlaceUpdate::settleLeftoverJournal(ProjectFile& file, const std::string& journalPath)
{
    std::uint64_t oldSize = 0;
    std::vector<JournalRegion> regions;
    switch (RollbackJournal::read(journalPath, oldSize, regions)) {
    case RollbackJournal::State::None:
        return err::Ok;
    case RollbackJournal::State::Unreadable:
        return err::WriteFailed;
    case RollbackJournal::State::Torn:
        break;
    case RollbackJournal::State::Valid:
        if (const StoreError e = RollbackJournal::restore(file, oldSize, regions, false))
            return e;
        break;
    }
    return RollbackJournal::discard(journalPath) == 0 ? err::Ok : err::WriteFailed;
}

StoreError InPlaceUpdate::commit(const std::string& journalPath, std::uint64_t savedSize)
{
    if (writes_.empty())
        return err::Ok;
    if (!journalPath.empty())
        if (const StoreError e = settleLeftoverJournal(file_, journalPath))
            return e;
    std::vector<JournalRegion> regions;
    for (const Write& w : writes_) {
        if (w.offset >= savedSize)
            continue;
        JournalRegion r{w.offset, std::vector<std::uint8_t>(std::min<std::uint64_t>(w.bytes.size(), savedSize - w.offset))};
        if (const StoreError e = file_.readExact(w.offset, r.bytes))
            return e;
        regions.push_back(std::move(r));
    }
    // Writes that touch no saved byte cannot spoil the last save, whatever
    // order they reach the disk in.
    if (journalPath.empty() || regions.empty())
        return apply();

    // The records about to be pointed at must be on disk before anything points at them.
    if (const StoreError e = file_.sync())
        return e;
    if (RollbackJournal::write(journalPath, savedSize, regions) != 0)
        return err::WriteFailed;
    if (const StoreError e = apply()) {
        // Put the saved bytes back at once; when even that fails, the
        // journal stays for the next save or open to do it.
        if (RollbackJournal::restore(file_, savedSize, regions, false) == err::Ok)
            RollbackJournal::discard(journalPath);
        return e;
    }
    // The commit point.
    return RollbackJournal::discard(journalPath) == 0 ? err::Ok : err::WriteFailed;
}

} // namespace tamrin
