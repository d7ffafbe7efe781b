/*
 * Runs the system calls that change a file, letting an optional hook answer first, and reports 0
 * or an errno. admitted asks the hook and can end a call before the system is reached; finish
 * stores a nonzero outcome in a slot of the calling thread. A success leaves that slot alone, so
 * whoever wants the cause of one operation calls clearError before it and lastError after it.
 */
#include "store/file/FileWrites.h"

#include "platform/PathParts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tamrin::filewrites {

namespace {

// Built on first use, so a hook set during static initialization finds it constructed. Threads
// share this one hook without a lock: set it while no call is running.
Hook& hook()
{
    static Hook h;
    return h;
}

thread_local int lastFailure = 0;

// Runs the hook; true when the call is to go ahead, else result holds 0 (a
// skipped sync) or the injected error.
bool admitted(const Call& call, int& result)
{
    if (!hook())
        return true;
    const int verdict = hook()(call);
    if (verdict == 0)
        return true;
    // kSkip becomes 0, so the caller returns success with nothing done; another nonzero verdict is
    // passed on as the errno.
    result = verdict == kSkip ? 0 : verdict;
    return false;
}

int finish(int error)
{
    if (error != 0)
        lastFailure = error;
    return error;
}

} // namespace

void setHook(Hook h) { hook() = std::move(h); }

int lastError() { return lastFailure; }

int noteError(int error) { return finish(error); }

void clearError() { lastFailure = 0; }

int writeAt(int fd, std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    int result = 0;
    if (!admitted({Op::Write, fd, offset, bytes, nullptr}, result))
        return finish(result);
    std::size_t done = 0;
    // pwrite may take fewer bytes than asked: if 1000 of 4096 go in, the next turn writes 3096 at
    // offset + 1000. An empty span makes no system call.
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            // A signal came before any byte was written; done is unchanged, so the same range is
            // tried again.
            if (errno == EINTR)
                continue;
            return finish(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int sync(int fd)
{
    int result = 0;
    if (!admitted({Op::Sync, fd, 0, {}, nullptr}, result))
        return finish(result);
    return finish(::fsync(fd) == 0 ? 0 : errno);
}

int truncate(int fd, std::uint64_t length)
{
    int result = 0;
    if (!admitted({Op::Truncate, fd, length, {}, nullptr}, result))
        return finish(result);
    return finish(::ftruncate(fd, static_cast<off_t>(length)) == 0 ? 0 : errno);
}

int rename(const std::string& from, const std::string& to)
{
    int result = 0;
    if (!admitted({Op::Rename, -1, 0, {}, &from}, result))
        return finish(result);
    return finish(::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno);
}

int remove(const std::string& path)
{
    int result = 0;
    if (!admitted({Op::Remove, -1, 0, {}, &path}, result))
        return finish(result);
    return finish(::unlink(path.c_str()) == 0 ? 0 : errno);
}

int syncFolderOf(const std::string& path)
{
    int result = 0;
    if (!admitted({Op::SyncFolder, -1, 0, {}, &path}, result))
        return finish(result);
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return finish(errno);
    // The errno is taken before close, which may overwrite it.
    const int error = ::fsync(dir) == 0 ? 0 : errno;
    ::close(dir);
    // Some file systems cannot flush a folder; the rename is then as durable as they make it.
    return finish(error == EINVAL ? 0 : error);
}

std::string causeText(int error)
{
    switch (error) {
    case 0: return "the reason is not known";
    case ENOSPC: return "the disk is full";
    case EDQUOT: return "the disk quota is used up";
    case EROFS: return "the disk is read-only";
    case EACCES:
    case EPERM: return "permission was refused";
    case EIO: return "the disk reported an error";
    case EFBIG: return "the file would grow too large";
    case ENOENT: return "the file or its folder does not exist";
    case EISDIR: return "it is a folder";
    default: {
        char text[160];
        std::snprintf(text, sizeof text, "the system reported error %d (%s)", error, std::strerror(error));
        return text;
    }
    }
}

} // namespace tamrin::filewrites
