#pragma once
// A project file on disk, read and written by position through its locked
// descriptor. Whoever opens the project chooses the open mode and lock.
#include "platform/FileLock.h"
#include "store/file/ProjectFile.h"

#include <memory>
#include <string>

namespace tamrin {

class DiskProjectFile : public ProjectFile {
public:
    explicit DiskProjectFile(LockedFile file) : file_(std::move(file)) {}

    // Opens an existing regular file for reading under a shared lock: 0, -42
    // when it does not exist, -48 when it cannot be opened (a directory, a
    // FIFO, a device, a writer's lock); why, when given, says which.
    static StoreError openForReading(const std::string& path, std::unique_ptr<DiskProjectFile>& out,
                                     std::string* why = nullptr);

    std::uint64_t size() const override;
    StoreError readAt(std::uint64_t offset, std::span<std::uint8_t> out, std::size_t& got) override;
    StoreError writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
    StoreError truncate(std::uint64_t length) override;
    StoreError sync() override;

    int fd() const { return file_.fd(); }

private:
    LockedFile file_;
};

} // namespace tamrin
