/*
 * Keeps files in a per-user folder, where a file may be paired with a note at the same path plus
 * ".about". Moving a file in tries a rename that refuses to overwrite, then a copy where such a
 * rename is not possible, numbering the name until a free one is found; the note follows once the
 * file has arrived. Listing and moving both start with recoveryFolder, which makes the folder on
 * demand, and they stop when it returns an empty path.
 */
#include "platform/RecoveryFolder.h"

#include "platform/KnownFolders.h"
#include "platform/PathParts.h"
#include "platform/WriteAll.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrin {
namespace {

// lstat does not follow links, so a link to a folder fails here even when its target belongs to
// the user.
bool isOwnFolder(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// "name.ext" -> "name-1.ext" for attempt 1, and so on.
std::string numberedName(std::string_view name, int attempt)
{
    if (attempt == 0)
        return std::string(name);
    // "report.txt" with attempt 1 gives "report-1.txt", and "a.tar.gz" gives "a.tar-1.gz". A dot
    // in first place starts no extension: ".profile" becomes ".profile-1".
    const auto dot = name.rfind('.');
    const std::string_view stem = dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string_view ext = stem.size() == name.size() ? std::string_view() : name.substr(stem.size());
    return std::string(stem) + "-" + std::to_string(attempt) + std::string(ext);
}

// Across file systems a rename cannot move the file: copy it into a new file
// made exclusively, flushed, and only then delete the old one.
bool copyAcross(const std::string& from, const std::string& to)
{
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer; fstat then checks the
    // very file that was opened.
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    // O_EXCL fails when the name is taken, so the unlink at the end can only concern a file made
    // here.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (n > 0 && !writeAllToFd(out, std::string_view(buffer, static_cast<std::size_t>(n))))) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
    }
    // Set after the last write, which would change the modification time again; listRecoveryFolder
    // sorts by that time.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ok = ok && ::futimens(out, times) == 0 && ::fsync(out) == 0;
    // close stands first so that it runs even after a failure, and its own error counts as one.
    ok = (::close(out) == 0) && ok;
    ::close(in);
    if (!ok)
        ::unlink(to.c_str());
    return ok;
}

} // namespace

std::string recoveryFolder()
{
    const std::string data = userDataFolder();
    if (data.empty())
        return {};
    const std::string folder = data + "/recovery";
    std::error_code ec;
    // The parents get default permissions; the last folder is made by mkdir so that it can be
    // given 0700. One that already exists is accepted and its owner checked below.
    std::filesystem::create_directories(data, ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    return isOwnFolder(folder) ? folder : std::string();
}

std::string recoveryNotePath(const std::string& file) { return file + ".about"; }

namespace {

// The name must be longer than the six characters of the ending, so a file called just ".about" is
// not a note.
bool isNoteName(std::string_view name) { return name.size() > 6 && name.substr(name.size() - 6) == ".about"; }

// The note follows its file; one that cannot is dropped, never left to
// describe another file.
void moveNote(const std::string& from, const std::string& to)
{
    const std::string note = recoveryNotePath(from);
    struct stat st {};
    if (::lstat(note.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    const std::string target = recoveryNotePath(to);
    if (::renameat2(AT_FDCWD, note.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return;
    // EXDEV means another file system, EINVAL one without support for RENAME_NOREPLACE. After
    // other errors, such as EEXIST, nothing is copied and the unlink below drops the note.
    if (errno == EXDEV || errno == EINVAL)
        copyAcross(note, target);
    ::unlink(note.c_str());
}

} // namespace

std::vector<RecoveredFile> listRecoveryFolder()
{
    std::vector<RecoveredFile> out;
    const std::string folder = recoveryFolder();
    if (folder.empty())
        return out;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    // Notes and skipped entries count towards the 1000 as well. An error while iterating ends the
    // loop and keeps what was gathered so far.
    for (int seen = 0; !ec && it != end && seen < 1000; it.increment(ec), ++seen) {
        const std::string name = it->path().filename().string();
        if (isNoteName(name))
            continue;
        struct stat st {};
        const std::string path = it->path().string();
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        RecoveredFile f;
        f.path = path;
        f.modified = static_cast<long long>(st.st_mtime);
        struct stat ns {};
        const std::string note = recoveryNotePath(path);
        // A file whose note is too large is still listed, with empty text. The limit of 65536
        // bytes also bounds the buffer made below.
        if (::lstat(note.c_str(), &ns) == 0 && S_ISREG(ns.st_mode) && ns.st_size <= (64 << 10)) {
            const int fd = ::open(note.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                std::string text(static_cast<std::size_t>(ns.st_size), '\0');
                const ssize_t n = ::read(fd, text.data(), text.size());
                text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
                f.note = std::move(text);
                ::close(fd);
            }
        }
        out.push_back(std::move(f));
    }
    // Equal times fall back to the path, so the order does not depend on how the directory was
    // read.
    std::sort(out.begin(), out.end(), [](const RecoveredFile& a, const RecoveredFile& b) {
        return a.modified != b.modified ? a.modified < b.modified : a.path < b.path;
    });
    return out;
}

bool removeRecoveredFile(const std::string& path)
{
    // A file already gone counts as removed and its leftover note goes too; a file that stays
    // keeps its note.
    const bool removed = ::unlink(path.c_str()) == 0 || errno == ENOENT;
    if (removed)
        ::unlink(recoveryNotePath(path).c_str());
    return removed;
}

std::string moveToRecoveryFolder(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    const std::string folder = recoveryFolder();
    if (folder.empty())
        return {};
    const std::string name = namePart(path);
    // Attempt 0 is the plain name, followed by -1 to -99; when all are taken the file is left
    // unmoved.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string target = folder + "/" + numberedName(name, attempt);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            moveNote(path, target);
            return target;
        }
        if (errno == EEXIST)
            continue;
        if (errno != EXDEV && errno != EINVAL)
            return {};
        // EXDEV and EINVAL do not tell whether the target exists. Looking first lets a taken name
        // lead to the next number, where copyAcross would fail and end the search.
        struct stat taken {};
        if (::lstat(target.c_str(), &taken) == 0)
            continue;
        if (!copyAcross(path, target))
            return {};
        ::unlink(path.c_str());
        moveNote(path, target);
        return target;
    }
    return {};
}

} // namespace tamrin
