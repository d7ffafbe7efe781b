#include "platform/StaleTemporaries.h"

#include "platform/FileLock.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace tamrin {
namespace {

bool sameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The target a temporary's name is made for, or empty when naming did not make it.
std::string_view targetOf(std::string_view name, const TemporaryNaming& naming)
{
    if (name.size() <= naming.suffix.size() + 2 || name[0] != '.' || !name.ends_with(naming.suffix))
        return {};
    const std::string_view middle = name.substr(1, name.size() - 1 - naming.suffix.size());
    const auto dot = middle.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || !naming.randomPart(middle.substr(dot + 1)))
        return {};
    return middle.substr(0, dot);
}

using Found = std::map<std::string, std::vector<std::string>, std::less<>>;

// What the one read of each folder found, by target.
class FolderReads {
public:
    FolderReads() { ::pthread_atfork(nullptr, nullptr, [] { forks_.fetch_add(1, std::memory_order_relaxed); }); }

    // The temporaries of target found in the folder, taken out of the record
    // (each is looked at once); the folder is read on its first use.
    std::vector<std::string> take(int folderFd, const std::string& folderPath, const struct stat& folder,
                                  std::string_view target, const TemporaryNaming& naming)
    {
        const std::lock_guard lock(mutex_);
        // A forked child has the parent's record, but not its view of the folder.
        if (const unsigned forks = forks_.load(std::memory_order_relaxed); forks != seenForks_) {
            seenForks_ = forks;
            reads_.clear();
        }
        const Key key{folderPath, folder.st_dev, folder.st_ino, std::string(naming.suffix)};
        const auto now = std::chrono::steady_clock::now();
        Read& read = reads_[key];
        if (read.when == std::chrono::steady_clock::time_point{} || now - read.when > kReadAgainAfter) {
            read.found = readFolder(folderFd, naming);
            read.when = now;
        }
        const auto names = read.found.find(target);
        if (names == read.found.end())
            return {};
        std::vector<std::string> out = std::move(names->second);
        read.found.erase(names);
        return out;
    }

private:
    // The path too: a folder removed and another made may get its number.
    using Key = std::tuple<std::string, dev_t, ino_t, std::string>;
    struct Read {
        std::chrono::steady_clock::time_point when;
        Found found;
    };
    // What a writer killed since then left is found at a write after this.
    static constexpr std::chrono::minutes kReadAgainAfter{1};

    static Found readFolder(int folderFd, const TemporaryNaming& naming)
    {
        Found found;
        // A descriptor of its own: reading moves the offset the caller's shares.
        const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return found;
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return found;
        }
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (const std::string_view target = targetOf(name, naming); !target.empty()) {
                auto at = found.find(target);
                if (at == found.end())
                    at = found.emplace(std::string(target), std::vector<std::string>{}).first;
                at->second.emplace_back(name);
            }
        }
        ::closedir(dir);
        return found;
    }

    std::mutex mutex_;
    // Counted in the child at each fork, so no call asks for the process id.
    static inline std::atomic<unsigned> forks_{0};
    unsigned seenForks_ = 0;
    std::map<Key, Read> reads_;
};

FolderReads& folderReads()
{
    static FolderReads reads;
    return reads;
}

// Removes name when it is a regular file of this user that no writer holds:
// the read lock taken here is refused while a writer has its own.
bool removeIfStale(int folderFd, const std::string& name)
{
    struct stat seen {};
    if (::fstatat(folderFd, name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode) ||
        seen.st_uid != ::geteuid())
        return false;
    const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat opened {};
    struct stat now {};
    if (lockFile(fd, LockKind::Shared, false) == 0 && ::fstat(fd, &opened) == 0 && sameInode(opened, seen) &&
        ::fstatat(folderFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && sameInode(now, opened))
        removed = ::unlinkat(folderFd, name.c_str(), 0) == 0;
    ::close(fd);
    return removed;
}

} // namespace

int createHeldTemporary(int folderFd, const std::string& path, int mode)
{
    const int fd = ::openat(folderFd, path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    struct stat mine {};
    const bool held = lockFile(fd, LockKind::Exclusive, false) == 0;
    // A clean-up only ever unlinks: the file still has its link, so its name.
    const bool stillNamed = ::fstat(fd, &mine) == 0 && mine.st_nlink > 0;
    if (held && stillNamed)
        return fd;
    // A clean-up got to the new file before its lock: it is no use any more.
    if (stillNamed)
        ::unlinkat(folderFd, path.c_str(), 0);
    ::close(fd);
    errno = EEXIST;
    return -1;
}

int removeStaleTemporaries(int folderFd, const std::string& folderPath, std::string_view target,
                           const TemporaryNaming& naming, const struct stat* folderStat)
{
    struct stat folder {};
    if (folderFd < 0 || target.empty())
        return 0;
    if (folderStat)
        folder = *folderStat;
    else if (::fstat(folderFd, &folder) != 0)
        return 0;
    int removed = 0;
    for (const std::string& name : folderReads().take(folderFd, folderPath, folder, target, naming))
        removed += removeIfStale(folderFd, name) ? 1 : 0;
    return removed;
}

} // namespace tamrin
