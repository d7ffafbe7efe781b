/*
 * Reads a working file into memory and later overwrites that same file in place. A successful open
 * records the path, device and inode, and save compares them with what it finds at the path, so
 * open must succeed before save is called. Save first puts the full text into a temporary copy and
 * syncs it, then writes, cuts and syncs the real file, and removes the copy last. Both report
 * failure by returning false with a phrase in error.
 */
#include "editor/text/InPlaceFile.h"

#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrin {
namespace {

// Closes its descriptor on every return path; copying is deleted because two owners would close
// the same descriptor twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads errno, so it has to run before another system call can change it.
std::string reason(const std::string& what) { return what + " (" + std::strerror(errno) + ")"; }

// Writes from offset 0 whatever the file position is, and goes on after a short write; a result of
// 0 counts as failure so the loop cannot spin.
bool writeAt0(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool InPlaceFile::open(const std::string& path, std::string& content, std::string& error)
{
    // O_NONBLOCK keeps the open from waiting on a pipe, which the regular file test then refuses.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        error = reason("cannot be opened");
        return false;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "is not a regular file";
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_size) > kMaxBytes) {
        error = "is too large for a section";
        return false;
    }
    content.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = reason("cannot be read");
            return false;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
        // Checked again while reading, because the file can grow after fstat.
        if (content.size() > kMaxBytes) {
            error = "is too large for a section";
            return false;
        }
    }
    // Set only after a full read, so a failed open leaves the earlier identity in place, though
    // content may already be changed.
    path_ = path;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    return true;
}

bool InPlaceFile::save(std::string_view bytes, std::string& error)
{
    // Opened without O_TRUNC: the old text must stay until the copy is complete.
    Fd fd(::open(path_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != device_ ||
        st.st_ino != inode_) {
        error = "is no longer the file that was opened";
        return false;
    }
    // The copy beside it holds the whole new text until the file does.
    std::string copy = path_ + ".saving.XXXXXX";
    // mkstemp replaces the X characters inside copy, so copy then holds the real name for the
    // messages and the unlink.
    Fd copyFd(::mkstemp(copy.data()));
    if (copyFd.get() < 0) {
        error = reason("cannot be saved: no copy can be made beside it");
        return false;
    }
    // The sync comes before the real file is touched; otherwise a crash could leave both texts
    // incomplete.
    if (!writeAllToFd(copyFd.get(), bytes) || ::fsync(copyFd.get()) != 0) {
        error = reason("cannot be saved: the copy beside it cannot be written");
        ::unlink(copy.c_str());
        return false;
    }
    // Written before it is cut, so the file is never shorter than needed.
    if (!writeAt0(fd.get(), bytes) || ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0 ||
        ::fsync(fd.get()) != 0) {
        // The copy is left in place here, since the real file may now be half old and half new.
        error = reason("cannot be written; the saved text is kept as " + copy);
        return false;
    }
    ::unlink(copy.c_str());
    return true;
}

} // namespace tamrin
