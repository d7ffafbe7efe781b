/*
 * Wraps fcntl's open-file-description commands, turning each result into 0 or an errno.
 * LockedFile::open stores its descriptor only once the lock is held, so a failed open leaves the
 * object closed.
 */
#include "platform/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tamrin {

int lockFile(int fd, LockKind kind, bool wait)
{
    // Zeroing matters: l_pid must be 0 for these commands, and l_start and l_len of 0 cover the
    // whole file, however far it grows.
    struct flock fl {};
    fl.l_type = kind == LockKind::Shared ? F_RDLCK : F_WRLCK;
    fl.l_whence = SEEK_SET;
    int rc;
    do {
        rc = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

int unlockFile(int fd)
{
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0 ? 0 : errno;
}

int testFileLock(int fd, LockKind kind)
{
    struct flock fl {};
    fl.l_type = kind == LockKind::Shared ? F_RDLCK : F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0)
        return errno;
    // F_OFD_GETLK overwrites l_type: F_UNLCK means nothing conflicts, anything else describes the
    // lock in the way.
    return fl.l_type == F_UNLCK ? 0 : EAGAIN;
}

LockedFile& LockedFile::operator=(LockedFile&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

int LockedFile::open(const char* path, int flags, LockKind kind, int mode)
{
    close();
    const int fd = ::open(path, flags | O_CLOEXEC, mode);
    if (fd < 0)
        return errno;
    if (const int e = lockFile(fd, kind, false)) {
        ::close(fd);
        return e;
    }
    fd_ = fd;
    return 0;
}

void LockedFile::adopt(int fd)
{
    close();
    fd_ = fd;
}

void LockedFile::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

} // namespace tamrin
