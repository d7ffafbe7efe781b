/*
 * Gives a project file positional reads and writes through one descriptor, so no call depends on a
 * shared file position. openForReading takes the descriptor, then the shared lock, and fills out
 * only when both succeed. System failures come back as store errors, except in size, which has no
 * error to return.
 */
#include "store/file/DiskProjectFile.h"

#include "platform/InputFile.h"
#include "store/file/FileWrites.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrin {

StoreError DiskProjectFile::openForReading(const std::string& path, std::unique_ptr<DiskProjectFile>& out,
                                           std::string* why)
{
    // Read by position and checked record by record, so not bounded in size.
    InputFile input = InputFile::open(path, 0);
    if (!input.ok()) {
        if (why)
            *why = input.error();
        return input.errorNumber() == ENOENT ? err::FileMissing : err::OpenFailed;
    }
    LockedFile file;
    file.adopt(input.release());
    if (lockFile(file.fd(), LockKind::Shared, false) != 0) {
        if (why)
            *why = "'" + path + "' is locked by a writer";
        return err::OpenFailed;
    }
    out = std::make_unique<DiskProjectFile>(std::move(file));
    return err::Ok;
}

std::uint64_t DiskProjectFile::size() const
{
    struct stat st {};
    // A failed query reads as length 0, the same as an empty file.
    if (::fstat(file_.fd(), &st) != 0 || st.st_size < 0)
        return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

StoreError DiskProjectFile::readAt(std::uint64_t offset, std::span<std::uint8_t> out, std::size_t& got)
{
    got = 0;
    // pread may return fewer bytes than asked, so the loop continues from got, and a call
    // interrupted by a signal is repeated. Reaching the end of the file is not an error: asking
    // for 672 bytes where 100 remain returns Ok with got at 100, so callers must compare got with
    // what they need.
    while (got < out.size()) {
        const ssize_t n = ::pread(file_.fd(), out.data() + got, out.size() - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return err::ReadFailed;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return err::Ok;
}

StoreError DiskProjectFile::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    return filewrites::writeAt(file_.fd(), offset, bytes) == 0 ? err::Ok : err::WriteFailed;
}

StoreError DiskProjectFile::truncate(std::uint64_t length)
{
    return filewrites::truncate(file_.fd(), length) == 0 ? err::Ok : err::WriteFailed;
}

StoreError DiskProjectFile::sync() { return filewrites::sync(file_.fd()) == 0 ? err::Ok : err::WriteFailed; }

} // namespace tamrin
