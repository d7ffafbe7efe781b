/*
 * Keeps a file image in a vector that grows on writes and is held to 32-bit lengths.
 */
#include "store/file/MemoryProjectFile.h"

#include <algorithm>
#include <cstring>

namespace tamrin {

namespace {
// A project file's offsets are 32-bit; nothing may grow an image past that.
constexpr std::uint64_t kMaxImage = 0xFFFFFFFFull;
} // namespace

StoreError MemoryProjectFile::readAt(std::uint64_t offset, std::span<std::uint8_t> out, std::size_t& got)
{
    got = 0;
    // Reading at or past the end succeeds with got 0; this also keeps the subtraction below from
    // wrapping.
    if (offset >= bytes_.size())
        return err::Ok;
    got = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), bytes_.size() - offset));
    std::memcpy(out.data(), bytes_.data() + offset, got);
    return err::Ok;
}

StoreError MemoryProjectFile::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    // Subtracting avoids an overflowing sum: at offset 0xFFFFFFF0 at most 15 bytes fit.
    if (offset > kMaxImage || bytes.size() > kMaxImage - offset)
        return err::WriteFailed;
    const std::uint64_t end = offset + bytes.size();
    // resize fills a gap between the old end and offset with zeros.
    if (end > bytes_.size())
        bytes_.resize(static_cast<std::size_t>(end));
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
    return err::Ok;
}

StoreError MemoryProjectFile::truncate(std::uint64_t length)
{
    if (length > kMaxImage)
        return err::WriteFailed;
    bytes_.resize(static_cast<std::size_t>(length));
    return err::Ok;
}

} // namespace tamrin
