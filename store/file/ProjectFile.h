#pragma once
// The bytes of a project file as the store reads and writes them: positioned
// reads and writes, so every record access names its offset and length. The
// disk file and an in-memory image (tests, fuzzing, Save As staging) share it.
#include "platform/StoreError.h"

#include <cstdint>
#include <span>

namespace tamrin {

class ProjectFile {
public:
    virtual ~ProjectFile() = default;

    virtual std::uint64_t size() const = 0;
    // Reads up to out.size() bytes at offset; got says how many came (fewer at
    // the end of the file). -53 when the read itself fails.
    virtual StoreError readAt(std::uint64_t offset, std::span<std::uint8_t> out, std::size_t& got) = 0;
    // Writes all of bytes at offset, growing the file as needed; -55 on failure.
    virtual StoreError writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
    virtual StoreError truncate(std::uint64_t length) = 0;
    // Makes what was written durable.
    virtual StoreError sync() = 0;

    // Reads exactly out.size() bytes: -53 on a failed read, -54 when fewer came.
    StoreError readExact(std::uint64_t offset, std::span<std::uint8_t> out)
    {
        std::size_t got = 0;
        if (const StoreError e = readAt(offset, out, got))
            return e;
        return got == out.size() ? err::Ok : err::ShortRead;
    }
};

} // namespace tamrin
