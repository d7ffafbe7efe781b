#pragma once
// Advisory locks on open files (open-file-description locks): they belong to
// the open file, not the process, so two opens in one process exclude each
// other as two programs would. Stand-in for the share modes of file opens.
namespace tamrin {

enum class LockKind { Shared, Exclusive };

// Locks the whole file open on fd. With wait false, fails at once (EAGAIN)
// when another open holds a conflicting lock. Returns 0 or an errno.
int lockFile(int fd, LockKind kind, bool wait);
int unlockFile(int fd);
// 0 when kind could be locked now by another open, EAGAIN when some other open
// holds a conflicting lock, else an errno. Takes no lock; fd may be read-only.
int testFileLock(int fd, LockKind kind);

// An open file with its lock; closing releases both.
class LockedFile {
public:
    LockedFile() = default;
    ~LockedFile() { close(); }
    LockedFile(LockedFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    LockedFile& operator=(LockedFile&& other) noexcept;
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    // Opens path with the open(2) flags given (O_CLOEXEC added) and takes the
    // lock without waiting. Returns 0 or an errno; on failure nothing stays open.
    int open(const char* path, int flags, LockKind kind, int mode = 0666);
    // Takes over an open descriptor without locking it.
    void adopt(int fd);
    int fd() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    void close();

private:
    int fd_ = -1;
};

} // namespace tamrin
