/*
 * Replaces a file by writing a locked temporary beside it, flushing that and renaming it over the
 * target. The constructor clears leftovers and opens the temporary, write() fills it, and commit()
 * publishes it; discard() undoes whatever is still uncommitted. The first error is kept in error_
 * and blocks later steps. The read helper fetches a whole file up to a size limit.
 */
#include "platform/AtomicFile.h"

#include "platform/InputFile.h"
#include "platform/PathParts.h"
#include "platform/StaleTemporaries.h"
#include "platform/WriteAll.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrin {
namespace {

constexpr std::size_t kRandomLength = 10;
constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";

std::string randomSuffix()
{
    // One generator per thread, so threads need no lock here.
    thread_local std::mt19937_64 rng{std::random_device{}()};
    std::string s(kRandomLength, '0');
    for (char& c : s)
        c = kDigits[rng() % kDigits.size()];
    return s;
}

// Recognises exactly what randomSuffix() makes; change length or digits in one and old leftovers
// are no longer matched.
const TemporaryNaming kNaming{".new", [](std::string_view text) {
                                  return text.size() == kRandomLength &&
                                         text.find_first_not_of(kDigits) == std::string_view::npos;
                              }};

// What a writer killed before its rename left of path goes first.
void removeLeftovers(const std::string& path)
{
    const std::string folderPath = folderOf(path);
    const int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Clean-up is optional: an unreadable folder does not stop the write.
    if (folder < 0)
        return;
    removeStaleTemporaries(folder, folderPath, namePart(path), kNaming);
    ::close(folder);
}

} // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path))
{
    removeLeftovers(path_);
    // For a name part of a.txt the temporary is called .a.txt.0123456789.new, with ten random
    // digits.
    const std::string prefix = folderOf(path_) + "/." + namePart(path_) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath_ = prefix + randomSuffix() + std::string(kNaming.suffix);
        fd_ = createHeldTemporary(AT_FDCWD, tempPath_, 0666);
        // Only a name already taken is worth another try; other errors would repeat.
        if (fd_ >= 0 || errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        error_ = errno;
        tempPath_.clear();
        return;
    }
    struct stat st {};
    // fchmod is not subject to the umask, so a target with mode 0640 keeps exactly 0640.
    if (::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(fd_, st.st_mode & 07777);
}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard()
{
    // An empty tempPath_ means there is nothing to unlink, which makes a second call harmless.
    if (!tempPath_.empty())
        ::unlink(tempPath_.c_str());
    tempPath_.clear();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool AtomicFile::write(std::string_view bytes)
{
    if (!ok())
        return false;
    // error_ must not stay 0 after a failure, or ok() would still let commit() rename a partial
    // file.
    if (!writeAllToFd(fd_, bytes))
        error_ = errno ? errno : EIO;
    return error_ == 0;
}

bool AtomicFile::commit()
{
    if (!ok()) {
        discard();
        return false;
    }
    // The file stays open (and locked) until renamed, so that no clean-up
    // takes it for one a killed writer left.
    if (::fsync(fd_) != 0 || ::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        // Saved first, since unlink and close in discard() may change errno.
        error_ = errno;
        discard();
        return false;
    }
    // The temporary name is gone now; clearing it keeps the destructor from unlinking it.
    tempPath_.clear();
    ::close(fd_); // written and flushed: nothing is left to fail
    fd_ = -1;
    syncFolderOf(path_);
    return true;
}

void syncFolderOf(const std::string& path)
{
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

int writeFileAtomically(const std::string& path, std::string_view bytes)
{
    AtomicFile file(path);
    if (!file.write(bytes) || !file.commit())
        return file.errorNumber() ? file.errorNumber() : EIO;
    return 0;
}

int readWholeFile(const std::string& path, std::string& out, std::size_t maxBytes)
{
    out.clear();
    // A FIFO or a folder in place of the file is refused at once.
    InputFile file = InputFile::open(path, 0);
    if (!file.ok())
        return file.errorNumber();
    if (file.size() > maxBytes)
        return EFBIG;
    const int fd = file.release();
    out.resize(static_cast<std::size_t>(file.size()));
    std::size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    // If the file shrank from 100 bytes to 60 while being read, the result is EIO and out keeps
    // the 60.
    const int e = (got == out.size()) ? 0 : EIO;
    out.resize(got);
    ::close(fd);
    return e;
}

} // namespace tamrin
