#include "store/project/ExportFolder.h"

#include "platform/PathParts.h"
#include "platform/StaleTemporaries.h"
#include "platform/WriteAll.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrin {

namespace {

class ScopedFd {
public:
    explicit ScopedFd(int fd, int keep) : fd_(fd), keep_(keep) {}
    ~ScopedFd()
    {
        if (fd_ >= 0 && fd_ != keep_)
            ::close(fd_);
    }
    ScopedFd(const ScopedFd&) = delete;
    ScopedFd& operator=(const ScopedFd&) = delete;
    int get() const { return fd_; }
    // Hands the descriptor over: it is no longer closed here.
    void release() { fd_ = -1; }

private:
    int fd_;
    int keep_;
};

std::string tempNameFor(const std::string& file)
{
    static std::mt19937_64 random{std::random_device{}()};
    return "." + file + "." + std::to_string(random() % 1000000000ULL) + ".part";
}

const TemporaryNaming kNaming{".part", [](std::string_view text) {
                                  return !text.empty() && text.size() <= 9 &&
                                         text.find_first_not_of("0123456789") == std::string_view::npos;
                              }};

// File systems without hard links (FAT, many network and FUSE ones) refuse
// the link itself rather than the name.
bool linkRefused(int e) { return e == EPERM || e == EOPNOTSUPP || e == ENOSYS || e == EMLINK; }

// A file system without the no-replace rename refuses the flag itself.
bool renameFlagRefused(int e) { return e == EINVAL || e == ENOSYS || e == EOPNOTSUPP; }

// Puts temp in place as file unless something has that name: an atomic
// no-replace rename where the file system has one, else a look and a rename.
StoreError renameNoReplace(int at, const std::string& temp, const std::string& file)
{
    if (ExportFolder::renameNoReplaceCall(at, temp.c_str(), at, file.c_str(), RENAME_NOREPLACE) == 0)
        return err::Ok;
    if (errno == EEXIST)
        return err::FileMissing;
    if (!renameFlagRefused(errno))
        return err::WriteFailed;
    struct stat st {};
    if (::fstatat(at, file.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return err::FileMissing;
    return ::renameat(at, temp.c_str(), at, file.c_str()) == 0 ? err::Ok : err::WriteFailed;
}

} // namespace

ExportFolder::RenameCall ExportFolder::renameNoReplaceCall = &::renameat2;
ExportFolder::LinkCall ExportFolder::linkCall = &::linkat;

ExportFolder::ExportFolder(const std::string& folder) : folder_(folder)
{
    while (folder_.size() > 1 && folder_.back() == '/')
        folder_.pop_back();
    fd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    statted_ = fd_ >= 0 && ::fstat(fd_, &stat_) == 0;
}

ExportFolder::~ExportFolder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::string ExportFolder::fullPath(const SectionExportPath& where) const
{
    return (folder_ == "/" ? std::string() : folder_) + "/" + where.relative();
}

int ExportFolder::enter(const SectionExportPath& where, bool create, StoreError& error)
{
    error = err::Ok;
    if (fd_ < 0) {
        error = err::PathNotFound;
        return -1;
    }
    int at = fd_;
    for (const std::string& part : where.folders) {
        int next = ::openat(at, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && create && ::mkdirat(at, part.c_str(), 0777) == 0)
            next = ::openat(at, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (at != fd_)
            ::close(at);
        if (next < 0) {
            // A link or a file where a folder should be is no way in.
            error = err::PathNotFound;
            return -1;
        }
        at = next;
    }
    return at;
}

bool ExportFolder::exists(const SectionExportPath& where)
{
    StoreError e = err::Ok;
    const ScopedFd at(enter(where, false, e), fd_);
    struct stat st {};
    return at.get() >= 0 && ::fstatat(at.get(), where.file.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

namespace {

// Puts the written temp file in place as file; the temporary name is ours
// alone, and after a rename it is already gone. takenToo: a name taken since
// the caller looked is replaced as well.
StoreError placeFile(int at, const std::string& temp, const std::string& file, bool replace, bool takenToo = false)
{
    const auto renameOver = [&] { return ::renameat(at, temp.c_str(), at, file.c_str()) == 0; };
    StoreError rc = err::Ok;
    if (replace) {
        if (renameOver())
            return err::Ok;
        rc = err::WriteFailed;
    } else if (ExportFolder::renameNoReplaceCall(at, temp.c_str(), at, file.c_str(), RENAME_NOREPLACE) == 0) {
        // One call where the file system has the no-replace rename: whatever
        // appeared under the name meanwhile stays.
        return err::Ok;
    } else if (errno == EEXIST) {
        rc = err::FileMissing;
    } else if (!renameFlagRefused(errno)) {
        rc = err::WriteFailed;
    } else if (ExportFolder::linkCall(at, temp.c_str(), at, file.c_str(), 0) != 0) {
        // A link never replaces either.
        const int e = errno;
        rc = e == EEXIST ? err::FileMissing : linkRefused(e) ? renameNoReplace(at, temp, file) : err::WriteFailed;
    }
    if (rc == err::FileMissing && takenToo) {
        if (renameOver())
            return err::Ok;
        rc = err::WriteFailed;
    }
    // The folder is not flushed: a crash may lose the new name, never a whole file.
    ::unlinkat(at, temp.c_str(), 0);
    return rc;
}

} // namespace

StoreError ExportFolder::write(const SectionExportPath& where, std::string_view bytes, bool replace,
                               bool createFolders, ExportBatch* batch)
{
    StoreError e = err::Ok;
    ScopedFd at(enter(where, createFolders, e), fd_);
    if (at.get() < 0)
        return e;
    // What an export killed before its rename left of this file goes first.
    removeStaleTemporaries(at.get(), folderOf(fullPath(where)), where.file, kNaming,
                           at.get() == fd_ && statted_ ? &stat_ : nullptr);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temp = tempNameFor(where.file);
        fd = createHeldTemporary(at.get(), temp, 0666);
        if (fd < 0 && errno != EEXIST)
            return err::OpenFailed;
    }
    if (fd < 0)
        return err::NoTempName;
    const bool written = writeAllToFd(fd, bytes) && (batch || ::fsync(fd) == 0);
    if (!written) {
        ::unlinkat(at.get(), temp.c_str(), 0);
        ::close(fd);
        return err::WriteFailed;
    }
    if (!batch) {
        const StoreError rc = placeFile(at.get(), temp, where.file, replace);
        // Its lock goes last, so no clean-up takes it for a dead writer's first.
        ::close(fd);
        return rc;
    }
    // The batch holds the file (and its lock) until it is in place, and the
    // folder: a sub-folder's descriptor is handed over, a kept folder stays
    // open as long as the batch, and another's is copied.
    int folder = at.get();
    bool ownsFolder = folder != fd_;
    if (!ownsFolder && !batch->keeps(this)) {
        folder = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        ownsFolder = true;
        if (folder < 0) {
            ::unlinkat(fd_, temp.c_str(), 0);
            ::close(fd);
            return err::OpenFailed;
        }
    }
    batch->pending_.push_back({folder, ownsFolder, fd, temp, where.file, replace});
    at.release();
    return err::Ok;
}

ExportBatch::~ExportBatch() { discardFrom(0); }

void ExportBatch::discardFrom(std::size_t first)
{
    for (std::size_t i = first; i < pending_.size(); ++i)
        ::unlinkat(pending_[i].folder, pending_[i].temp.c_str(), 0);
    for (const Pending& p : pending_) {
        ::close(p.file);
        if (p.ownsFolder)
            ::close(p.folder);
    }
    pending_.clear();
    folders_.clear();
}

bool ExportBatch::keeps(const ExportFolder* folder) const
{
    return std::any_of(folders_.begin(), folders_.end(), [&](const auto& kept) { return kept.get() == folder; });
}

ExportFolder& ExportBatch::folder(const std::string& path)
{
    for (const auto& kept : folders_)
        if (kept->ok() && kept->path() == path)
            return *kept;
    folders_.push_back(std::make_unique<ExportFolder>(path));
    return *folders_.back();
}

StoreError ExportBatch::commit(bool overwrite, std::size_t& placed)
{
    placed = 0;
    // One flush of each file system the files are on (a sub-folder may be
    // another's mount point).
    std::vector<dev_t> flushed;
    std::vector<int> looked; // folders already looked at: files often share one
    for (const Pending& p : pending_) {
        if (std::find(looked.begin(), looked.end(), p.folder) != looked.end())
            continue;
        looked.push_back(p.folder);
        struct stat st {};
        if (::fstat(p.folder, &st) != 0) {
            discardFrom(0);
            return err::WriteFailed;
        }
        if (std::find(flushed.begin(), flushed.end(), st.st_dev) != flushed.end())
            continue;
        if (::syncfs(p.folder) != 0) {
            discardFrom(0);
            return err::WriteFailed;
        }
        flushed.push_back(st.st_dev);
    }
    StoreError rc = err::Ok;
    for (; placed < pending_.size(); ++placed) {
        const Pending& p = pending_[placed];
        rc = placeFile(p.folder, p.temp, p.name, p.replace, overwrite);
        if (rc)
            break;
    }
    discardFrom(placed);
    return rc;
}

StoreError ExportFolder::remove(const SectionExportPath& where)
{
    StoreError e = err::Ok;
    const ScopedFd at(enter(where, false, e), fd_);
    struct stat st {};
    if (at.get() < 0 || ::fstatat(at.get(), where.file.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return err::NothingToRemove;
    if (!S_ISREG(st.st_mode))
        return err::WorkingFileUndeletable;
    return ::unlinkat(at.get(), where.file.c_str(), 0) == 0 ? err::Ok : err::WorkingFileUndeletable;
}

bool ExportFolder::setTime(const SectionExportPath& where, long long seconds)
{
    StoreError e = err::Ok;
    const ScopedFd at(enter(where, false, e), fd_);
    if (at.get() < 0)
        return false;
    const struct timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    return ::utimensat(at.get(), where.file.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace tamrin
