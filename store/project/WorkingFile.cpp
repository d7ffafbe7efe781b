/*
 * Opens, reads and rewrites a file only while its path still leads to the regular file recorded
 * earlier by device and inode. Reading and rewriting both pass through openChecked, which makes
 * its tests on the open descriptor, so a later swap at the path cannot change which file is used.
 * Failures travel back as a WorkingFileProblem, whose code is zero on success and whose text
 * workingFileMessage builds into a sentence. Apart from that path, an abandoned edit's file is
 * moved to the recovery folder.
 */
#include "store/project/WorkingFile.h"

#include "platform/PrivateTemp.h"
#include "platform/RecoveryFolder.h"
#include "platform/Services.h"
#include "platform/WriteAll.h"
#include "store/file/SectionTextRecord.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrin {
namespace {

// Each text starts with a verb because workingFileMessage puts it straight after "The working file
// PATH".
WorkingFileProblem kindProblem(mode_t mode)
{
    if (S_ISDIR(mode))
        return {err::OpenFailed, "is a directory"};
    if (S_ISFIFO(mode))
        return {err::OpenFailed, "is a FIFO"};
    if (S_ISLNK(mode))
        return {err::OpenFailed, "is a symbolic link"};
    return {err::OpenFailed, "is not a regular file"};
}

// ELOOP gets this far only when the lstat in openChecked failed too; otherwise kindProblem has
// already named what was found.
WorkingFileProblem openErrorProblem(int e)
{
    switch (e) {
    case ENOENT: return {err::FileMissingForRead, "no longer exists"};
    case ELOOP: return {err::OpenFailed, "is a symbolic link"};
    case EACCES:
    case EPERM: return {err::ReadFailed, "cannot be read (permission denied)"};
    default: return {err::OpenFailed, "cannot be opened"};
    }
}

// Opens path with flags (never following a link, never blocking) and checks
// that it is still the file made.
WorkingFileProblem openChecked(const std::string& path, const FileIdentity& made, int flags, LockedFile& file)
{
    file.close();
    // O_NONBLOCK keeps the open from waiting on a FIFO with no one at its other end, and O_CLOEXEC
    // keeps the descriptor out of programs started later.
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved first, because the lstat below may overwrite errno.
        const int e = errno;
        // A link refused by O_NOFOLLOW, or a folder or FIFO refused a write open.
        struct stat st {};
        if ((e == ELOOP || e == EISDIR || e == ENXIO) && ::lstat(path.c_str(), &st) == 0)
            return kindProblem(st.st_mode);
        return openErrorProblem(e);
    }
    file.adopt(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        file.close();
        return {err::ReadFailed, "cannot be read"};
    }
    if (!S_ISREG(st.st_mode)) {
        file.close();
        return kindProblem(st.st_mode);
    }
    // An editor that saves by renaming a new file over the path is refused here: the name is the
    // same but the inode differs.
    if (!(identityOf(fd) == made)) {
        file.close();
        return {err::OpenFailed, "is not the file handed to the editor (another file was put in its place)"};
    }
    // F_SETFL ignores the access mode, so 0 clears O_NONBLOCK without changing whether the file is
    // open for reading or writing.
    if (::fcntl(fd, F_SETFL, 0) != 0) { // blocking again for the reads and writes
        file.close();
        return {err::OpenFailed, "cannot be opened"};
    }
    return {};
}

} // namespace

// A failed fstat yields device 0 and inode 0, the same value as a default FileIdentity.
FileIdentity identityOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {};
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

WorkingFileProblem openWorkingFile(const std::string& path, const FileIdentity& made, LockedFile& file)
{
    return openChecked(path, made, O_RDONLY, file);
}

WorkingFileProblem readWorkingFile(const std::string& path, const FileIdentity& made, std::string& content,
                                   std::time_t& modified)
{
    content.clear();
    LockedFile file;
    if (WorkingFileProblem p = openWorkingFile(path, made, file); p.code)
        return p;
    struct stat st {};
    if (::fstat(file.fd(), &st) != 0)
        return {err::ReadFailed, "cannot be read"};
    const auto tooLarge = [] {
        return WorkingFileProblem{err::ReadFailed, "is larger than the " + std::to_string(kMaxSectionTextBytes >> 20) +
                                                       " MiB a section text may have"};
    };
    if (static_cast<std::uint64_t>(st.st_size) > kMaxSectionTextBytes)
        return tooLarge();
    // Taken before the bytes are read, so a write made during the read can leave a newer time on
    // disk than the one returned.
    modified = st.st_mtime;
    // Read to the end, not to the size seen: the editor may still be writing.
    content.resize(static_cast<std::size_t>(st.st_size) + 1);
    // The spare byte lets a file of unchanged size end without growing the buffer: 10 bytes fill
    // 10 of 11, and the next read returns 0.
    std::size_t got = 0;
    for (;;) {
        if (got == content.size()) {
            // The buffer can reach the limit plus one byte. Filling that proves the file too
            // large, while a file of exactly the limit leaves one byte free and is accepted.
            if (content.size() > kMaxSectionTextBytes) {
                content.clear();
                return tooLarge();
            }
            content.resize(std::min(content.size() * 2, kMaxSectionTextBytes + 1));
        }
        const ssize_t n = ::read(file.fd(), content.data() + got, content.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            content.clear();
            return {err::ReadFailed, "cannot be read"};
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    content.resize(got);
    return {};
}

// The file is emptied only after openChecked has accepted it; O_TRUNC in the open flags would wipe
// a foreign file before the identity test. Once ftruncate has succeeded the old content is gone,
// even if the write then fails.
WorkingFileProblem rewriteWorkingFile(const std::string& path, const FileIdentity& made, std::string_view content)
{
    LockedFile file;
    if (WorkingFileProblem p = openChecked(path, made, O_WRONLY, file); p.code)
        return p;
    if (::ftruncate(file.fd(), 0) != 0)
        return {err::WriteFailed, "cannot be written"};
    if (!writeAllToFd(file.fd(), content))
        return {err::WriteFailed, "cannot be written"};
    return {};
}

std::string workingFileMessage(const std::string& path, const WorkingFileProblem& problem, std::string_view outcome)
{
    return "The working file " + path + " " + problem.what + ": " + std::string(outcome);
}

// Returns the new path after a move, the unchanged path when the move failed, and an empty string
// when the exit clean-up has already run or no regular file is there.
std::string keepWorkingFileOfOpenEdit(const std::string& path)
{
    // A store outliving the exit's clean-up: that has kept and named the file.
    if (privateFolderCleanedUp())
        return {};
    // lstat looks at the path itself, so a link is reported as not regular even when its target is
    // a regular file.
    struct stat st {};
    const bool found = ::lstat(path.c_str(), &st) == 0;
    if (!found || !S_ISREG(st.st_mode)) {
        releaseAtExit(path);
        log().write("Warning: the working file " + path + " of an edit not taken back " +
                    (found ? "is not a regular file" : "no longer exists") + "; nothing was kept.");
        return {};
    }
    const std::string moved = moveToRecoveryFolder(path);
    if (moved.empty()) {
        // Left where it is, and still kept when the program exits.
        log().write("Warning: the working file " + path +
                    " of an edit not taken back could not be moved to the recovery folder; it is kept where it is.");
        return path;
    }
    // Released only after the move succeeded, since the old path then has nothing left to keep.
    releaseAtExit(path);
    log().write("Warning: the working file " + path + " of an edit not taken back is kept as " + moved + ".");
    return moved;
}

} // namespace tamrin
