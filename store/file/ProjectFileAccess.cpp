/*
 * Opens, creates, locks and replaces project files, handing each descriptor to a LockedFile once
 * nothing more can fail. Until that adopt call the function holding the descriptor must close it
 * on an error. A Save As runs through FileBeside: create clears stale staged files, makes a locked
 * temporary beside the target, and commit flushes it and renames it over the target. The
 * destructor removes a temporary that was not committed. Paths stored inside a project are turned
 * into local ones separately, by text alone.
 */
#include "store/file/ProjectFileAccess.h"

#include "platform/AtomicFile.h"
#include "platform/InputFile.h"
#include "platform/PathParts.h"
#include "platform/PrivateTemp.h"
#include "store/file/FileWrites.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tamrin {

namespace {

// A regular file, opened without blocking on FIFOs; -1 with the errno in error.
int openRegular(const std::string& path, int flags, int& error)
{
    // The caller owns the returned descriptor and must close it or have it adopted.
    InputFile file = InputFile::open(path, 0, flags);
    error = file.errorNumber();
    return file.release();
}

// Another open of the same file holding the writer's lock?
bool heldByAnotherWriter(const std::string& path)
{
    int error = 0;
    const int fd = openRegular(path, O_RDONLY, error);
    // A target that is missing or cannot be opened counts as not held.
    if (fd < 0)
        return false;
    // The zeros matter: l_start and l_len of 0 cover the whole file, and the F_OFD commands demand
    // an l_pid of 0.
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    // F_OFD_GETLK places no lock: it sets l_type to F_UNLCK when a write lock would be possible
    // and otherwise describes the one in the way. This fresh open also conflicts with a lock this
    // process holds through another open.
    const bool held = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

} // namespace

// file and length are set on success alone, why on failure alone.
StoreError openProjectFileForReading(const std::string& path, LockedFile& file, std::uint64_t& length,
                                     std::string* why)
{
    auto fail = [&](StoreError e, int error) {
        if (why)
            *why = openProblem(error);
        return e;
    };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return fail(errno == ENOENT ? err::FileMissing : err::OpenFailed, errno);
    int error = 0;
    const int fd = openRegular(path, O_RDONLY, error);
    if (fd < 0)
        return fail(error == ENOENT ? err::FileMissing : err::OpenFailed, error);
    // The length comes from the open descriptor, since the path may have come to name another file
    // after the stat above.
    if (::fstat(fd, &st) != 0) {
        error = errno;
        ::close(fd);
        return fail(err::OpenFailed, error);
    }
    if (st.st_size == 0) {
        ::close(fd);
        if (why)
            *why = "is empty";
        return err::ShortRead;
    }
    file.adopt(fd);
    length = static_cast<std::uint64_t>(st.st_size);
    return err::Ok;
}

StoreError openProjectFileForWriting(const std::string& path, LockedFile& file, std::string* why)
{
    int error = 0;
    const int fd = openRegular(path, O_RDWR, error);
    if (fd < 0) {
        if (why)
            *why = openProblem(error);
        return err::OpenFailed;
    }
    if (const int e = lockFile(fd, LockKind::Exclusive, false)) {
        ::close(fd);
        // POSIX lets a lock conflict be reported as either errno. It gets its own error, so the
        // caller can tell a busy file from one that cannot be opened.
        const bool held = e == EAGAIN || e == EACCES;
        if (why)
            *why = held ? "is open for writing in another window of Tamrin" : openProblem(e);
        return held ? err::ReadOnly : err::OpenFailed;
    }
    file.adopt(fd);
    return err::Ok;
}

// The texts have no subject, to follow a file's name; EIO gives "cannot be opened: the disk
// reported an error".
std::string openProblem(int error)
{
    switch (error) {
    case ENOENT: return "does not exist";
    case EISDIR: return "is a folder";
    case EINVAL: return "is not a file (a FIFO, a device or a socket)";
    case EACCES:
    case EPERM: return "cannot be opened: permission was refused";
    case EROFS: return "is on a read-only disk";
    case ELOOP: return "is a symbolic link that leads nowhere";
    default: return "cannot be opened: " + filewrites::causeText(error);
    }
}

StoreError createTemporaryProjectFile(LockedFile& file, std::string& path)
{
    TempFile t = createTempFile("prj", ".spp");
    if (t.fd < 0)
        return err::OpenFailed;
    if (lockFile(t.fd, LockKind::Exclusive, false) != 0) {
        ::close(t.fd);
        ::unlink(t.path.c_str());
        return err::OpenFailed;
    }
    file.adopt(t.fd);
    path = t.path;
    return err::Ok;
}

StoreError createProjectFileAt(const std::string& path, LockedFile& file)
{
    // O_EXCL: whatever already has this name (a file, a link, a FIFO) is
    // left as it is, so a later discard can only ever remove our own file.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return err::OpenFailed;
    if (lockFile(fd, LockKind::Exclusive, false) != 0) {
        ::close(fd);
        ::unlink(path.c_str());
        return err::OpenFailed;
    }
    file.adopt(fd);
    return err::Ok;
}

namespace {

constexpr std::string_view kStagedMark = ".tamrin-save-";
constexpr std::size_t kStagedSuffix = 6; // the XXXXXX of mkostemp

// The staged file of a Save As to target: hidden, and named so that one
// left by a Save As that never finished is known again.
std::string stagedTemplate(const std::string& target)
{
    return folderPart(target) + "." + namePart(target) + std::string(kStagedMark) + std::string(kStagedSuffix, 'X');
}

// Must match what stagedTemplate builds. In ".song.spp.tamrin-save-AbC123" the mark starts at 9,
// and 9 + 13 + 6 is the full length of 28. rfind takes the last mark, so a target whose own name
// contains one is still recognized.
bool isStagedName(const std::string& name)
{
    const auto mark = name.rfind(kStagedMark);
    return name.size() > 1 && name[0] == '.' && mark != std::string::npos &&
           mark + kStagedMark.size() + kStagedSuffix == name.size();
}

} // namespace

int removeStaleStagedFiles(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isStagedName(name))
            continue;
        const std::string path = folder + "/" + name;
        // Only a regular file of this user that no Save As holds any more.
        LockedFile staged;
        // O_NOFOLLOW turns away symbolic links and O_NONBLOCK keeps a FIFO from stalling the scan.
        // Holding the lock until the end of this turn covers the removal below.
        if (staged.open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK, LockKind::Exclusive) != 0)
            continue;
        struct stat st {};
        // The path is compared again under the lock, because a Save As finishing in the meantime
        // may have renamed this file to its target.
        if (::fstat(staged.fd(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || !sameFile(staged.fd(), path))
            continue;
        if (filewrites::remove(path) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

FileBeside::FileBeside(std::string target, int ownFd) : target_(std::move(target)), ownFd_(ownFd) {}

bool FileBeside::targetHeldByOther() const
{
    // The project's own file is ruled out first, as its own lock would look like another writer's.
    // With ownFd_ at -1 sameFile is false and the lock alone decides.
    return !sameFile(ownFd_, target_) && heldByAnotherWriter(target_);
}

FileBeside::~FileBeside()
{
    // A plain unlink leaves lastError as it was, so the cause of a failed save is still there for
    // the message.
    if (!committed_ && !tempPath_.empty())
        ::unlink(tempPath_.c_str());
}

StoreError FileBeside::create()
{
    if (targetHeldByOther())
        return err::OpenFailed;
    removeStaleStagedFiles(folderOf(target_));
    std::string templ = stagedTemplate(target_);
    // mkostemp writes the chosen name over the X's, so it needs a writable, terminated buffer.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    const int fd = ::mkostemp(buf.data(), O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        filewrites::noteError(errno);
        return err::OpenFailed;
    }
    // Set before locking, so the destructor removes the file if a later step fails.
    tempPath_ = buf.data();
    if (lockFile(fd, LockKind::Exclusive, false) != 0) {
        ::close(fd);
        return err::OpenFailed;
    }
    // A project file is not private: a file replaced keeps its permission
    // bits, a new one gets the usual ones.
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        // umask can be read only by setting it, hence the immediate restore. A mask of 022 gives a
        // new file 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    file_.adopt(fd);
    return err::Ok;
}

StoreError FileBeside::commit()
{
    // The contents must be durable before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (!file_.isOpen() || filewrites::sync(file_.fd()) != 0)
        return err::WriteFailed;
    // Asked again because another writer may have locked the target since create.
    if (targetHeldByOther() || filewrites::rename(tempPath_, target_) != 0)
        return err::WriteFailed;
    committed_ = true;
    // The rename has already taken effect, so a failed folder flush shows in lastError but does
    // not undo the success.
    filewrites::syncFolderOf(target_);
    return err::Ok;
}

bool sameFile(int fd, const std::string& path)
{
    struct stat a {}, b {};
    if (fd < 0 || ::fstat(fd, &a) != 0 || ::stat(path.c_str(), &b) != 0)
        return false;
    // Device and inode together identify a file, so hard links match, and so do symbolic links,
    // which stat follows.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// For example "C:\songs\..\mix.spp" becomes "/songs/../mix.spp" once the drive is cut; "songs" is
// pushed and popped again, and the result is mix.spp in the referring project's folder.
std::string localProjectPath(const std::string& stored, const std::string& referringProject)
{
    std::string p = stored;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    if (hasDriveLetter(p))
        p.erase(0, 2); // a drive stands for the referring project's folder
    else if (!p.empty() && p[0] == '/')
        return p;
    // Inside the folder "." and ".." are resolved here; a path that would
    // climb out of the folder names nothing.
    std::vector<std::string_view> parts;
    // parts holds views into p, so p must not change from here on.
    const std::string_view all(p);
    for (std::size_t start = 0; start <= all.size();) {
        std::size_t end = all.find('/', start);
        if (end == std::string_view::npos)
            end = all.size();
        const std::string_view part = all.substr(start, end - start);
        if (part == "..") {
            // "a/../../b" ends here: the second ".." finds nothing left to pop.
            if (parts.empty())
                return {};
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    // An empty path, "." or "a/.." names the folder itself, not a file in it.
    if (parts.empty())
        return {};
    std::string local = folderOf(referringProject);
    for (const std::string_view part : parts)
        local.append("/").append(part);
    return local;
}

} // namespace tamrin
