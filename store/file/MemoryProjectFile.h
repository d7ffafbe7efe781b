#pragma once
// A project file held in memory: the image the store builds before a Save As
// commits it, and the file behind tests and fuzzing.
#include "store/file/ProjectFile.h"

#include <vector>

namespace tamrin {

class MemoryProjectFile : public ProjectFile {
public:
    MemoryProjectFile() = default;
    explicit MemoryProjectFile(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::uint64_t size() const override { return bytes_.size(); }
    StoreError readAt(std::uint64_t offset, std::span<std::uint8_t> out, std::size_t& got) override;
    StoreError writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
    StoreError truncate(std::uint64_t length) override;
    StoreError sync() override { return err::Ok; }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace tamrin
