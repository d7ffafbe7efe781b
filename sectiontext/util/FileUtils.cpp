/*
 * Reads, writes, copies and renames files, reporting most failures as StoreError codes. A write
 * with modeCreate and without modeNoTruncate goes to replaceFile, which works through AtomicFile;
 * other writes go to writeInPlace, which changes the file that openWithFlags opened and locked.
 * Lists of lines are first built into one text in memory, with the marker cut applied, and then
 * written in one go. Reads also pass through openWithFlags and take a size fixed before the first
 * byte is read.
 */
#include "sectiontext/util/FileUtils.h"

#include "platform/AsciiNoCase.h"
#include "platform/AtomicFile.h"
#include "platform/IniDocument.h"
#include "platform/PathParts.h"
#include "platform/PrivateTemp.h"
#include "platform/WriteAll.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tamrin {
namespace {

namespace fs = std::filesystem;

bool isWriteOpen(OpenFlags flags) { return (flags & (openflag::modeWrite | openflag::modeReadWrite)) != 0; }

// ENOENT has two meanings: without modeCreate the file is reported missing, while with it the open
// would have made the file, so the path to it must be at fault.
StoreError openErrorCode(int e, OpenFlags flags)
{
    if (e == ENOENT && !(flags & openflag::modeCreate))
        return err::FileMissingForRead;
    if (e == ENOENT || e == ENOTDIR)
        return err::PathNotFound;
    return err::OpenFailed;
}

// Another program holding the file for writing (or denying writers) makes a
// replacing write fail as an open would.
bool heldByOthers(const std::string& path, LockKind wanted)
{
    // A file that cannot be opened counts as not held, which lets a replacing write create a new
    // one. O_NONBLOCK keeps a FIFO from stalling the test.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool held = testFileLock(fd, wanted) == EAGAIN;
    ::close(fd);
    return held;
}

StoreError replaceFile(const std::string& path, std::string_view bytes, OpenFlags flags)
{
    if (!folderOfPathExists(path) && path.find('/') != std::string::npos)
        return err::PathNotFound;
    // The replacing write does not open path through openWithFlags, so the lock conflict an open
    // would meet has to be looked for here.
    if (!(flags & openflag::shareDenyNone) && heldByOthers(path, LockKind::Exclusive))
        return err::OpenFailed;
    AtomicFile file(path);
    if (!file.ok())
        return openErrorCode(file.errorNumber(), flags);
    if (!file.write(bytes) || !file.commit())
        return err::WriteFailed;
    return err::Ok;
}

StoreError writeInPlace(const std::string& path, std::string_view bytes, OpenFlags flags, bool append)
{
    LockedFile file;
    if (const StoreError rc = openWithFlags(file, path, flags))
        return rc;
    // The file is not opened with O_APPEND, so the offset starts at 0 and must be moved to the end
    // by hand.
    if (append && ::lseek(file.fd(), 0, SEEK_END) < 0)
        return err::WriteFailed;
    // fsync brings out write errors that the system would otherwise meet only after the data had
    // been accepted.
    if (!writeAllToFd(file.fd(), bytes) || ::fsync(file.fd()) != 0)
        return err::WriteFailed;
    return err::Ok;
}

StoreError writeText(const std::string& path, const std::string& text, OpenFlags flags)
{
    // With modeNoTruncate the text is appended. This differs from writeBufferToFile, which writes
    // from offset 0 under the same flag.
    const bool replace = (flags & openflag::modeCreate) && !(flags & openflag::modeNoTruncate);
    if (replace)
        return replaceFile(path, text, flags);
    return writeInPlace(path, text, flags, (flags & openflag::modeNoTruncate) != 0);
}

template <class Lines>
StoreError join(std::string& buffer, std::size_t& length, const Lines& lines, bool crlf)
{
    if (length > kMaxJoinReserve)
        return err::NoName;
    std::size_t total = 0;
    for (std::string_view l : lines)
        total += l.size() + (crlf ? 2 : 0);
    // The joined text follows length NUL bytes, and the earlier content of buffer is dropped. With
    // length 4 and the lines "ab" and "c" plus CR LF, total is 7 and length becomes 11.
    std::string out(length, '\0');
    out.reserve(length + total);
    for (std::string_view l : lines) {
        out += l;
        if (crlf)
            out += "\r\n";
    }
    buffer = std::move(out);
    length += total;
    return err::Ok;
}

} // namespace

// Anything stat can reach counts, folders included. On failure size is set to 0, so a caller never
// sees a stale value.
bool fileExists(const std::string& path, std::uint64_t* size)
{
    struct stat st {};
    const bool found = !path.empty() && ::stat(path.c_str(), &st) == 0;
    if (size)
        *size = found ? static_cast<std::uint64_t>(st.st_size) : 0;
    return found;
}

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat x {};
    struct stat y {};
    if (a.empty() || b.empty() || ::stat(a.c_str(), &x) != 0 || ::stat(b.c_str(), &y) != 0)
        return false;
    // Device and inode identify the file, so hard links, symbolic links and different spellings of
    // one path all match.
    return x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

bool folderOfPathExists(const std::string& path)
{
    const std::string folder = folderPart(path);
    std::error_code ec;
    return !folder.empty() && fs::is_directory(folder, ec);
}

StoreError openWithFlags(LockedFile& file, const std::string& path, OpenFlags flags)
{
    // A file object may be used again: what it held is let go before the new open, even if that
    // open then fails.
    file.close();
    int oflags = O_RDONLY;
    if (flags & openflag::modeReadWrite)
        oflags = O_RDWR;
    else if (flags & openflag::modeWrite)
        oflags = O_WRONLY;
    if (flags & openflag::modeCreate)
        oflags |= O_CREAT | ((flags & openflag::modeNoTruncate) ? 0 : O_TRUNC);
    // Non-blocking so that a FIFO or device in place of a file cannot hang the
    // open; only regular files are worked on.
    const int fd = ::open(path.c_str(), oflags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return openErrorCode(errno, flags);
    struct stat st {};
    // Setting the flags to 0 takes O_NONBLOCK off again once the file is known to be regular;
    // F_SETFL leaves the access mode alone.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return err::OpenFailed;
    }
    // From here the descriptor belongs to file, so a failed lock is undone through file.close().
    file.adopt(fd);
    if (!(flags & openflag::shareDenyNone)) {
        // Readers can share a file with each other, while a writer needs it alone.
        const LockKind kind = isWriteOpen(flags) ? LockKind::Exclusive : LockKind::Shared;
        if (lockFile(fd, kind, false) != 0) {
            file.close();
            return err::OpenFailed;
        }
    }
    return err::Ok;
}

StoreError readFileIntoBuffer(const std::string& path, std::string& buffer, std::size_t maximum, OpenFlags flags)
{
    buffer.clear();
    if (path.empty())
        return err::NoName;
    LockedFile file;
    // modeCreate is masked out so that a read can neither make a missing file nor empty an
    // existing one.
    if (const StoreError rc = openWithFlags(file, path, flags & ~openflag::modeCreate))
        return rc;
    struct stat st {};
    if (::fstat(file.fd(), &st) != 0)
        return err::ReadFailed;
    std::uint64_t wanted = static_cast<std::uint64_t>(st.st_size);
    // A maximum of 0 means the whole file. Otherwise it caps the count before the size limit is
    // tested, so the first 100 bytes of a file above that limit can still be read.
    if (maximum != 0 && maximum < wanted)
        wanted = maximum;
    if (wanted > kMaxWholeFileBytes)
        return err::ReadFailed;
    buffer.resize(static_cast<std::size_t>(wanted));
    std::size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t n = ::read(file.fd(), buffer.data() + got, buffer.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            buffer.clear();
            return err::ReadFailed;
        }
        // End of file before the expected count means the file shrank after fstat; the partial
        // data is dropped and ShortRead returned.
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got < buffer.size()) {
        buffer.clear();
        return err::ShortRead;
    }
    return err::Ok;
}

StoreError readFileIntoStringList(const std::string& path, std::vector<std::string>& lines, OpenFlags flags)
{
    lines.clear();
    std::string text;
    const StoreError rc = readFileIntoBuffer(path, text, 0, flags);
    // An empty path and a short read are both reported as ReadFailed here; other codes pass
    // through. In each failure lines stays empty.
    if (rc == err::NoName || rc == err::ShortRead)
        return err::ReadFailed;
    if (rc)
        return rc;
    lines = splitTextLines(text);
    return err::Ok;
}

// A line feed ends a line and does not start another, so "a", LF, LF, "b", LF gives "a", an empty
// line and "b". Empty text gives no lines.
std::vector<std::string> splitTextLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (nl != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1); // only CR LF is a line end; a lone CR stays text
        lines.emplace_back(line);
    }
    return lines;
}

StoreError writeBufferToFile(const std::string& path, std::string_view buffer, OpenFlags flags)
{
    if (path.empty())
        return err::NoName;
    if ((flags & openflag::modeCreate) && !(flags & openflag::modeNoTruncate))
        return replaceFile(path, buffer, flags);
    // Nothing is truncated on this path, so old bytes past the end of buffer stay in the file.
    return writeInPlace(path, buffer, flags | openflag::modeWrite, false);
}

StoreError writeStringListToFile(const std::string& path, const std::vector<std::string>& lines, OpenFlags flags)
{
    std::string text;
    writeStringListLines(text, lines);
    return writeText(path, text, flags | openflag::modeWrite);
}

StoreError writeStringListsToFile(const std::string& path, const std::vector<std::vector<std::string>>& lists,
                                  int marker, OpenFlags flags)
{
    std::string text;
    for (const auto& list : lists)
        writeStringListLines(text, list, marker);
    return writeText(path, text, flags | openflag::modeWrite);
}

// Only the low eight bits count, so 0xB8 and 0x1B8 give the same escape. The closing blank is part
// of the text, and findRtfHexEscape therefore matches only where a blank follows the digits.
std::string rtfHexEscape(int byte)
{
    // Made for every group of lines an export writes: no formatted print.
    static constexpr char digits[] = "0123456789ABCDEF";
    const unsigned value = static_cast<unsigned>(byte & 0xFF);
    std::string text = "\\'";
    if (value >= 16)
        text += digits[value >> 4];
    text += digits[value & 0x0F];
    text += ' ';
    return text;
}

// Returns the offset of the backslash. The search starts at 1 because a quote at offset 0 has
// nothing before it, and q - 1 would wrap.
std::size_t findRtfHexEscape(std::string_view line, std::string_view escape)
{
    // The hex digits may be written in either case ("\\'b8" or "\\'B8").
    // RTF lines are full of backslashes and have few quotes: the quote is
    // looked for, and the backslash checked before it.
    for (std::size_t q = line.find('\'', 1); q != std::string_view::npos; q = line.find('\'', q + 1))
        if (line[q - 1] == '\\' && equalsNoCase(line.substr(q - 1, escape.size()), escape))
            return q - 1;
    return std::string_view::npos;
}

namespace {

// The group braces of RTF text, in order (escaped ones are text).
void appendGroupBraces(std::string& out, std::string_view rtf)
{
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        // The byte after a backslash is stepped over, so an escaped brace is not counted and an
        // escaped backslash does not hide the brace after it.
        if (rtf[i] == '\\')
            ++i;
        else if (rtf[i] == '{' || rtf[i] == '}')
            out += rtf[i];
    }
}

template <class Lines>
void writeLines(std::string& out, const Lines& lines, int marker)
{
    // An empty marker text switches the search off in writeStringListLine, and the lines go out
    // whole.
    const std::string markerText = marker == kNoMarker ? std::string() : rtfHexEscape(marker);
    for (std::string_view line : lines)
        writeStringListLine(out, line, markerText);
}

} // namespace

void writeStringListLine(std::string& out, std::string_view line, std::string_view markerText)
{
    // With the marker 0xB8, the line "{\b Text\'B8 note}" comes out as "{\b Text}": the escape and
    // what follows are cut, and the closing brace is put back. Without a match p is npos and
    // substr takes the whole line.
    const auto p = markerText.empty() ? std::string_view::npos : findRtfHexEscape(line, markerText);
    out.append(line.substr(0, p));
    // What the cut drops keeps its braces, so every group still closes.
    if (p != std::string_view::npos)
        appendGroupBraces(out, line.substr(p));
    out += "\r\n";
}

void writeStringListLines(std::string& out, const std::vector<std::string>& lines, int marker)
{
    writeLines(out, lines, marker);
}

void writeStringListLines(std::string& out, const LineList& lines, int marker)
{
    // Two bytes a line are added for the CR LF.
    out.reserve(out.size() + lines.storedBytes() + 2 * lines.size());
    // The escape is rare: looked for once in the list's buffer, each line is
    // looked at on its own only when it is there.
    if (marker != kNoMarker && findRtfHexEscape(lines.storedText(), rtfHexEscape(marker)) == std::string_view::npos)
        marker = kNoMarker;
    writeLines(out, lines, marker);
}

StoreError joinStringList(std::string& buffer, std::size_t& length, const std::vector<std::string>& lines)
{
    return join(buffer, length, lines, false);
}

StoreError joinStringListWithCRLF(std::string& buffer, std::size_t& length, const std::vector<std::string>& lines)
{
    return join(buffer, length, lines, true);
}

StoreError joinStringListWithCRLF(std::string& buffer, std::size_t& length, const LineList& lines)
{
    return join(buffer, length, lines, true);
}

StoreError openFileWithRetries(LockedFile& file, const std::string& path, OpenFlags flags, RetryPolicy policy)
{
    // The wait comes before the first try as well, so 3 attempts with a delay of 100 ms can sleep
    // 400 ms in all. A missing file ends the call after the first wait, unless modeCreate is set.
    std::this_thread::sleep_for(policy.delay);
    if (!(flags & openflag::modeCreate) && !fileExists(path))
        return err::FileMissingForRead;
    for (int attempt = 0; attempt < policy.attempts; ++attempt) {
        if (openWithFlags(file, path, flags) == err::Ok)
            return err::Ok;
        std::this_thread::sleep_for(policy.delay);
    }
    // The code of the last attempt is not passed on: whatever made the opens fail, the caller gets
    // OpenFailed. The same holds when policy allows no attempts.
    return err::OpenFailed;
}

// The file is created and left in place, which keeps the name taken; removing it is up to the
// caller. An empty string means it could not be made.
std::string tempFileName(std::string_view prefix)
{
    TempFile t = createTempFile(prefix.empty() ? std::string_view("nmp") : prefix, {});
    if (t.fd < 0)
        return {};
    ::close(t.fd);
    return t.path;
}

std::string tempFolder()
{
    const std::string& folder = privateTempFolder();
    // The slash lets a caller append a name directly. An empty folder stays empty, since a lone
    // slash would name the root.
    return folder.empty() ? folder : folder + "/";
}

bool copyFileKeepTime(const std::string& destination, const std::string& source)
{
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    std::string bytes;
    // shareDenyNone makes openWithFlags skip the lock, so a source that another program has locked
    // can still be copied.
    if (readFileIntoBuffer(source, bytes, 0, openflag::modeRead | openflag::shareDenyNone) != err::Ok)
        return false;
    if (replaceFile(destination, bytes, openflag::modeCreate | openflag::modeWrite) != err::Ok)
        return false;
    // The source's modification time is used for both access and modification time. It is set
    // last, because writing gives the destination a new time; if this step fails, the result is
    // false although the copy is there.
    const struct timespec times[2] = {st.st_mtim, st.st_mtim};
    return ::utimensat(AT_FDCWD, destination.c_str(), times, 0) == 0;
}

bool removeFile(const std::string& path) { return !path.empty() && ::unlink(path.c_str()) == 0; }

bool removeFileIfUnlocked(const std::string& path)
{
    // A shared lock is tested, so a writer's exclusive lock prevents the removal while other
    // readers do not.
    if (fileExists(path) && heldByOthers(path, LockKind::Shared))
        return false;
    return removeFile(path);
}

bool renameFile(const std::string& oldPath, const std::string& newPath)
{
    if (oldPath.empty() || newPath.empty())
        return false;
    // RENAME_NOREPLACE makes the rename fail when newPath exists, so an existing file is not
    // overwritten.
    if (::renameat2(AT_FDCWD, oldPath.c_str(), AT_FDCWD, newPath.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL) // EINVAL: the file system cannot refuse to replace
        return false;
    struct stat st {};
    // lstat does not follow links, so even a dangling symbolic link at newPath counts as taken.
    return ::lstat(newPath.c_str(), &st) != 0 && ::rename(oldPath.c_str(), newPath.c_str()) == 0;
}

bool createFolderPath(const std::string& pathOfFile)
{
    const std::string folder = folderPart(pathOfFile);
    if (folder.empty())
        return true;
    std::error_code ec;
    // The error code is not looked at: the test below decides, and a folder that was there already
    // counts as success.
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec);
}

bool setFileTime(const std::string& path, std::time_t time)
{
    const struct timespec times[2] = {{time, 0}, {time, 0}};
    return !path.empty() && ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool isNewSectionTemplate(const std::string& path, const std::string& folder)
{
    const std::string name = namePart(path);
    // The name may differ in case, but the folder must match byte for byte the form folderPart
    // returns.
    return equalsNoCase(name, "NewSectn.sgm") && folderPart(path) == folder;
}

} // namespace tamrin
