#pragma once
#include "platform/StoreError.h"
#include "store/file/ProjectFile.h"

#include <cstdint>
#include <memory>
#include <span>

namespace tamrin::testing {

// A project file that stops taking bytes after `room` of them, as a full
// disk would, or whose flush fails.
class FailingFile final : public ProjectFile {
public:
    FailingFile(std::unique_ptr<ProjectFile> inner, std::uint64_t room, bool failSync)
        : inner_(std::move(inner)), room_(room), failSync_(failSync)
    {
    }
    std::uint64_t size() const override { return inner_->size(); }
    StoreError readAt(std::uint64_t offset, std::span<std::uint8_t> out, std::size_t& got) override
    {
        return inner_->readAt(offset, out, got);
    }
    StoreError writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override
    {
        if (offset + bytes.size() <= room_)
            return inner_->writeAt(offset, bytes);
        // What fits goes in first; the failure after it is the point.
        if (offset < room_)
            (void)inner_->writeAt(offset, bytes.first(static_cast<std::size_t>(room_ - offset)));
        return err::WriteFailed;
    }
    StoreError truncate(std::uint64_t length) override { return inner_->truncate(length); }
    StoreError sync() override { return failSync_ ? err::WriteFailed : inner_->sync(); }

private:
    std::unique_ptr<ProjectFile> inner_;
    std::uint64_t room_;
    bool failSync_;
};

} // namespace tamrin::testing
