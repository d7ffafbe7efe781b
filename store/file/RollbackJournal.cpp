/*
 * Keeps the bytes an update is about to overwrite and puts them back when the update did not
 * finish. write() builds the whole image in memory with encode() and reports success only once it
 * is durable; read() sorts what lies at the path into a state, leaving the bytes to decode(), and
 * restore() plays a Valid journal back. discard() belongs last, after the update or the restore is
 * flushed, because nothing can be undone from then on. No state is kept between calls: path, old
 * size and regions travel through the arguments.
 */
#include "store/file/RollbackJournal.h"

#include "platform/InputFile.h"
#include "store/file/FileWrites.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace tamrin {

namespace {

// Layout: magic, version, region count, the file's length before the
// update, the journal's own length, a checksum of everything else; then per
// region its offset, its length, 4 zero bytes and the old bytes.
constexpr std::array<std::uint8_t, 8> kMagic{'T', 'a', 'm', 'r', 'i', 'n', 'R', 'J'};
constexpr std::uint32_t kVersion = 1;
// Head offsets: magic 0, version 8, region count 12, old file length 16, journal length 24,
// checksum 32; the first region starts at 40.
constexpr std::size_t kHeadSize = 40;
constexpr std::size_t kChecksumAt = 32;
constexpr std::size_t kRegionHeadSize = 16;

// FNV-1a over the journal without its checksum field: a journal cut short
// or holding stale blocks never matches.
std::uint64_t checksum(std::span<const std::uint8_t> bytes)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Skipping bytes 32 to 39 gives encode() and decodeJournal() the same sum, although the
        // field is still zero in one and filled in the other.
        if (i >= kChecksumAt && i < kChecksumAt + 8)
            continue;
        h = (h ^ bytes[i]) * 0x100000001b3ull;
    }
    return h;
}

// Stores the lowest byte first whatever the machine's byte order; out must already reach at + 8.
void put64(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint64_t get64(std::span<const std::uint8_t> in, std::size_t at)
{
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | in[at + static_cast<std::size_t>(i)];
    return v;
}

std::uint32_t get32(std::span<const std::uint8_t> in, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | in[at + static_cast<std::size_t>(i)];
    return v;
}

// On false, oldSize and regions may already hold part of the journal, so they count only when the
// result is true.
bool decodeJournal(std::span<const std::uint8_t> in, std::uint64_t& oldSize, std::vector<JournalRegion>& regions)
{
    // The size test comes first because the reads at fixed offsets need all 40 head bytes. The
    // stored length then rejects a shortened file before the checksum is computed.
    if (in.size() < kHeadSize || !std::equal(kMagic.begin(), kMagic.end(), in.begin()) ||
        get32(in, 8) != kVersion || get64(in, 24) != in.size() || get64(in, kChecksumAt) != checksum(in))
        return false;
    const std::uint32_t count = get32(in, 12);
    oldSize = get64(in, 16);
    regions.clear();
    // at never passes in.size(), since each step is checked before it is taken; the unsigned
    // subtractions below therefore cannot wrap.
    std::size_t at = kHeadSize;
    for (std::uint32_t r = 0; r < count; ++r) {
        if (in.size() - at < kRegionHeadSize)
            return false;
        JournalRegion region;
        // With oldSize 1000, a region at 900 holding 200 bytes is refused because 200 > 1000 -
        // 900. Subtracting avoids the sum offset + length, which could wrap for a huge offset.
        region.offset = get64(in, at);
        const std::uint32_t length = get32(in, at + 8);
        at += kRegionHeadSize;
        // Only bytes of the saved file are journalled.
        if (in.size() - at < length || region.offset > oldSize || length > oldSize - region.offset)
            return false;
        region.bytes.assign(in.begin() + static_cast<std::ptrdiff_t>(at),
                            in.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
        regions.push_back(std::move(region));
    }
    // Bytes left over after the last counted region also make the journal invalid.
    return at == in.size();
}

} // namespace

std::string RollbackJournal::pathFor(const std::string& projectPath)
{
    // realpath allocates the result, hence the free, which accepts null. It fails for a path that
    // does not resolve, and the spelling given is then used.
    char* real = ::realpath(projectPath.c_str(), nullptr);
    const std::string file = real ? std::string(real) : projectPath;
    std::free(real);
    return file + "-journal";
}

std::vector<std::uint8_t> RollbackJournal::encode(std::uint64_t oldSize, const std::vector<JournalRegion>& regions)
{
    std::size_t total = kHeadSize;
    for (const JournalRegion& r : regions)
        total += kRegionHeadSize + r.bytes.size();
    std::vector<std::uint8_t> out(total, 0);
    std::copy(kMagic.begin(), kMagic.end(), out.begin());
    put32(out, 8, kVersion);
    put32(out, 12, static_cast<std::uint32_t>(regions.size()));
    put64(out, 16, oldSize);
    put64(out, 24, total);
    std::size_t at = kHeadSize;
    for (const JournalRegion& r : regions) {
        put64(out, at, r.offset);
        put32(out, at + 8, static_cast<std::uint32_t>(r.bytes.size()));
        at += kRegionHeadSize;
        std::copy(r.bytes.begin(), r.bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
        at += r.bytes.size();
    }
    // Must stay the last store, as the sum covers every other byte. Two regions of 100 and 50
    // bytes give 40 + 2 * 16 + 150 = 222 bytes.
    put64(out, kChecksumAt, checksum(out));
    return out;
}

int RollbackJournal::write(const std::string& path, std::uint64_t oldSize, const std::vector<JournalRegion>& regions)
{
    const std::vector<std::uint8_t> bytes = encode(oldSize, regions);
    // O_TRUNC drops an earlier journal of that name, and O_NOFOLLOW makes the open fail when the
    // name is a symbolic link.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return filewrites::noteError(errno);
    int error = filewrites::writeAt(fd, 0, bytes);
    if (error == 0)
        error = filewrites::sync(fd);
    ::close(fd);
    // The journal counts only once its name is durable too.
    if (error == 0)
        error = filewrites::syncFolderOf(path);
    // A journal that failed halfway is taken away again; error was saved before, so the result of
    // unlink does not replace it.
    if (error != 0)
        ::unlink(path.c_str());
    return error;
}

RollbackJournal::State RollbackJournal::read(const std::string& path, std::uint64_t& oldSize,
                                             std::vector<JournalRegion>& regions, std::string* why)
{
    // Only ENOENT means there is no journal. Another failure goes on to the open, which can report
    // the reason.
    if (::access(path.c_str(), F_OK) != 0 && errno == ENOENT)
        return State::None;
    InputFile in = InputFile::open(path, kMaxBytes, O_RDONLY | O_NOFOLLOW);
    std::string bytes;
    // The file may have vanished between the two calls.
    if (!in.ok() && in.errorNumber() == ENOENT)
        return State::None;
    if (!in.ok() && in.errorNumber() == EFBIG)
        return State::Torn; // larger than any journal written here
    if (!in.ok() || !in.readAll(bytes)) {
        if (why)
            *why = in.error();
        return State::Unreadable;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return decode({data, bytes.size()}, oldSize, regions);
}

RollbackJournal::State RollbackJournal::decode(std::span<const std::uint8_t> bytes, std::uint64_t& oldSize,
                                               std::vector<JournalRegion>& regions)
{
    return decodeJournal(bytes, oldSize, regions) ? State::Valid : State::Torn;
}

StoreError RollbackJournal::restore(ProjectFile& file, std::uint64_t oldSize, const std::vector<JournalRegion>& regions,
                                    bool truncate)
{
    // Stops at the first error and leaves the journal alone, so a restore can be repeated: writing
    // the same old bytes twice gives the same file.
    for (const JournalRegion& r : regions)
        if (const StoreError e = file.writeAt(r.offset, r.bytes))
            return e;
    // Only ever shortens the file; one already at or below oldSize keeps its length.
    if (truncate && file.size() > oldSize)
        if (const StoreError e = file.truncate(oldSize))
            return e;
    return file.sync();
}

int RollbackJournal::discard(const std::string& path)
{
    // A journal that is already gone counts as discarded.
    int error = filewrites::remove(path);
    if (error == ENOENT)
        return 0;
    if (error != 0) {
        // Left as it is, the journal would undo the update at the next open.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return error;
        // An empty file is shorter than the 40-byte head, so a later read() finds it Torn, not
        // Valid.
        error = filewrites::truncate(fd, 0);
        if (error == 0)
            error = filewrites::sync(fd);
        ::close(fd);
        return error;
    }
    filewrites::syncFolderOf(path);
    return 0;
}

} // namespace tamrin
