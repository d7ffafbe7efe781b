#pragma once
// The journal beside a project file that makes an in-place update all or
// nothing, as SQLite's rollback journal does. Before any byte of the saved
// file is overwritten, the bytes it held go into the journal, which is made
// durable together with its folder; removing the journal commits the update.
// A journal found later means the update never completed: its bytes are put
// back and the file is cut to its old length, which leaves the last save.
// A journal cut short or damaged was never complete, so the file was not yet
// touched: it is only removed.
#include "store/file/ProjectFile.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tamrin {

struct JournalRegion {
    std::uint64_t offset = 0;
    std::vector<std::uint8_t> bytes; // what the file held there before the update
};

class RollbackJournal {
public:
    // A journal is a few group blocks; anything larger is no journal of ours.
    static constexpr std::uint64_t kMaxBytes = std::uint64_t{64} << 20;

    enum class State { None, Torn, Valid, Unreadable };

    // Beside the file itself, whatever link or spelling names it: a save
    // and a later open must find the same journal.
    static std::string pathFor(const std::string& projectPath);

    // Writes the journal and flushes it and its folder: 0 or an errno.
    static int write(const std::string& path, std::uint64_t oldSize, const std::vector<JournalRegion>& regions);
    // Reads the journal at path. Unreadable: it exists but cannot be read (why says so).
    static State read(const std::string& path, std::uint64_t& oldSize, std::vector<JournalRegion>& regions,
                      std::string* why = nullptr);
    // Puts the regions back into file and flushes it; with truncate the file
    // is also cut back to oldSize (what lies beyond was never saved).
    static StoreError restore(ProjectFile& file, std::uint64_t oldSize, const std::vector<JournalRegion>& regions,
                              bool truncate);
    // Removes the journal and flushes its folder; when it cannot be removed
    // it is emptied, so that it is never played back over a completed
    // update. 0 or an errno.
    static int discard(const std::string& path);

    // The bytes of a journal, and back: Valid or Torn.
    static std::vector<std::uint8_t> encode(std::uint64_t oldSize, const std::vector<JournalRegion>& regions);
    static State decode(std::span<const std::uint8_t> bytes, std::uint64_t& oldSize,
                        std::vector<JournalRegion>& regions);
};

} // namespace tamrin
