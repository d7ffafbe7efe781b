#pragma once
// The in-place writes of one save (header, event records, group blocks,
// section records and their count and link words), collected first and then
// put into the project file all or nothing. The record writers write into
// this as into the file; reads go to the file as it stands.
#include "store/file/ProjectFile.h"
#include "store/file/RollbackJournal.h"

#include <string>
#include <vector>

namespace tamrin {

class InPlaceUpdate final : public ProjectFile {
public:
    explicit InPlaceUpdate(ProjectFile& file) : file_(file) {}

    std::uint64_t size() const override { return file_.size(); }
    StoreError readAt(std::uint64_t offset, std::span<std::uint8_t> out, std::size_t& got) override
    {
        return file_.readAt(offset, out, got);
    }
    StoreError writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
    StoreError truncate(std::uint64_t) override { return err::WriteFailed; }
    StoreError sync() override { return err::Ok; }

    bool empty() const { return writes_.empty(); }

    // Puts the writes into the file. savedSize is the file's length at its
    // last completed save: only bytes below it belong to a state a crash
    // must keep, so only those are journalled, in journalPath (empty: a file
    // that needs none, such as one held in memory). Order: the bytes appended
    // since the save are flushed, the journal is written and flushed with its
    // folder, the writes go in, the file is flushed, the journal is removed.
    // On failure the file is put back as it was (or the journal is left for
    // the next open to do so) and the error is returned.
    StoreError commit(const std::string& journalPath, std::uint64_t savedSize);

    // Plays back a journal a failed commit of this session left behind (the
    // file is not cut: what lies past the saved end still belongs to the
    // open project). 0 when there was none or it was played back.
    static StoreError settleLeftoverJournal(ProjectFile& file, const std::string& journalPath);

private:
    struct Write {
        std::uint64_t offset;
        std::vector<std::uint8_t> bytes;
    };
    StoreError apply();

    ProjectFile& file_;
    std::vector<Write> writes_;
};

} // namespace tamrin
