#include "store/file/ProjectFileAccess.h"

#include "platform/AtomicFile.h"
#include "platform/InputFile.h"
#include "platform/PathParts.h"
#include "platform/PrivateTemp.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tamrin {

namespace {

// A regular file, opened without blocking on FIFOs; -1 with the errno in error.
int openRegular(const std::string& path, int flags, int& error)
{
    InputFile file = InputFile::open(path, 0, flags);
    error = file.errorNumber();
    return file.release();
}

// Another open of the same file holding the writer's lock?
bool heldByAnotherWriter(const std::string& path)
{
    int error = 0;
    const int fd = openRegular(path, O_RDONLY, error);
    if (fd < 0)
        return false;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

} // namespace

StoreError openProjectFileForReading(const std::string& path, LockedFile& file, std::uint64_t& length)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? err::FileMissing : err::OpenFailed;
    int error = 0;
    const int fd = openRegular(path, O_RDONLY, error);
    if (fd < 0)
        return error == ENOENT ? err::FileMissing : err::OpenFailed;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return err::OpenFailed;
    }
    if (st.st_size == 0) {
        ::close(fd);
        return err::ShortRead;
    }
    file.adopt(fd);
    length = static_cast<std::uint64_t>(st.st_size);
    return err::Ok;
}

StoreError openProjectFileForWriting(const std::string& path, LockedFile& file)
{
    int error = 0;
    const int fd = openRegular(path, O_RDWR, error);
    if (fd < 0)
        return err::OpenFailed;
    if (const int e = lockFile(fd, LockKind::Exclusive, false)) {
        ::close(fd);
        return (e == EAGAIN || e == EACCES) ? err::ReadOnly : err::OpenFailed;
    }
    file.adopt(fd);
    return err::Ok;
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

FileBeside::FileBeside(std::string target, int ownFd) : target_(std::move(target)), ownFd_(ownFd) {}

bool FileBeside::targetHeldByOther() const
{
    return !sameFile(ownFd_, target_) && heldByAnotherWriter(target_);
}

FileBeside::~FileBeside()
{
    if (!committed_ && !tempPath_.empty())
        ::unlink(tempPath_.c_str());
}

StoreError FileBeside::create()
{
    if (targetHeldByOther())
        return err::OpenFailed;
    std::string templ = target_ + ".XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    const int fd = ::mkostemp(buf.data(), O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return err::OpenFailed;
    tempPath_ = buf.data();
    if (lockFile(fd, LockKind::Exclusive, false) != 0) {
        ::close(fd);
        return err::OpenFailed;
    }
    // A project file is not private: give it the usual permission bits.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    file_.adopt(fd);
    return err::Ok;
}

StoreError FileBeside::commit()
{
    if (!file_.isOpen() || ::fsync(file_.fd()) != 0)
        return err::WriteFailed;
    if (targetHeldByOther() || ::rename(tempPath_.c_str(), target_.c_str()) != 0)
        return err::WriteFailed;
    committed_ = true;
    syncFolderOf(target_);
    return err::Ok;
}

bool sameFile(int fd, const std::string& path)
{
    struct stat a {}, b {};
    if (fd < 0 || ::fstat(fd, &a) != 0 || ::stat(path.c_str(), &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string localProjectPath(const std::string& stored, const std::string& referringProject)
{
    std::string p = stored;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    bool inFolder = true;
    if (p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')))
        p.erase(0, 2); // a drive stands for the referring project's folder
    else if (!p.empty() && p[0] == '/')
        inFolder = false;
    while (!p.empty() && p[0] == '/' && inFolder)
        p.erase(0, 1);
    return inFolder ? folderOf(referringProject) + "/" + p : p;
}

} // namespace tamrin
