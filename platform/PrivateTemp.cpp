/*
 * Makes one private folder for the process on first use, creates files in it and clears it at
 * exit. Paths marked as kept sit in a set guarded by a mutex; the exit step moves those files to
 * the recovery folder and removes the private folder only if none had to stay behind. That step
 * hangs on the destructor of a static object, while the folder record itself lives on for late
 * callers.
 */
#include "platform/PrivateTemp.h"

#include "platform/RecoveryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <cstdio>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tamrin {
namespace {

// The folder and the files kept from it. Never freed: destructors of other
// static objects may still ask for it after the folder was cleaned up.
struct PrivateFolder {
    PrivateFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string templ = (base && base[0] == '/') ? base : "/tmp";
        while (templ.size() > 1 && templ.back() == '/')
            templ.pop_back();
        templ += "/tamrin-XXXXXX";
        // mkdtemp writes the final name over the X's, so it needs a writable copy ended by NUL.
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data())) // mkdtemp makes the folder 0700
            path = buf.data();
        owner = ::getpid();
    }
    // At exit: kept files go to the recovery folder, the rest with the folder.
    void cleanUp()
    {
        const std::lock_guard<std::mutex> hold(keptLock);
        // Set under the lock, so that a later keepAtExit() adds nothing that no one would move.
        cleanedUp = true;
        // A forked child must not remove its parent's folder.
        if (path.empty() || owner != ::getpid())
            return;
        // Static objects may be gone by now: standard error is what is left
        // to name the files kept.
        bool allMoved = true;
        for (const std::string& file : kept) {
            const std::string moved = moveToRecoveryFolder(file);
            if (!moved.empty()) {
                std::fprintf(stderr, "tamrin: an edit not taken back is kept in %s\n", moved.c_str());
            } else if (std::error_code ec; std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
                // The move failed but the entry is still there. Links are not followed, so a
                // dangling link counts as present; a file already gone does not hold the folder
                // back.
                std::fprintf(stderr, "tamrin: an edit not taken back is kept in %s\n", file.c_str());
                allMoved = false;
            }
        }
        kept.clear();
        if (allMoved) {
            // With an error code a failed removal does not throw, which matters because this runs
            // inside a destructor.
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    }
    std::string path;
    pid_t owner;
    std::mutex keptLock;
    std::set<std::string> kept;
    bool cleanedUp = false;
};

struct CleanUpAtExit {
    explicit CleanUpAtExit(PrivateFolder& f) : folder(f) {}
    ~CleanUpAtExit() { folder.cleanUp(); }
    PrivateFolder& folder;
};

PrivateFolder& folderObject()
{
    static PrivateFolder* const folder = new PrivateFolder;
    // Built after the folder, once even with several threads. Its destructor runs at a normal
    // exit, not after abort() or _exit().
    static CleanUpAtExit cleanUp(*folder);
    return *folder;
}

bool isSafeChar(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '_' ||
           c == '-';
}

// Works byte by byte, so a two-byte UTF-8 letter becomes two '_', and maxLength counts bytes.
std::string mapToSafe(std::string_view text, std::size_t maxLength)
{
    std::string out;
    for (unsigned char c : text) {
        if (out.size() >= maxLength)
            break;
        out += isSafeChar(c) ? static_cast<char>(c) : '_';
    }
    return out;
}

} // namespace

const std::string& privateTempFolder() { return folderObject().path; }

void keepAtExit(const std::string& path)
{
    PrivateFolder& folder = folderObject();
    const std::lock_guard<std::mutex> hold(folder.keptLock);
    if (!folder.cleanedUp)
        folder.kept.insert(path);
}

void releaseAtExit(const std::string& path)
{
    PrivateFolder& folder = folderObject();
    const std::lock_guard<std::mutex> hold(folder.keptLock);
    // Paths are compared as text, so the spelling must be the one given to keepAtExit().
    folder.kept.erase(path);
}

bool privateFolderCleanedUp()
{
    PrivateFolder& folder = folderObject();
    const std::lock_guard<std::mutex> hold(folder.keptLock);
    return folder.cleanedUp;
}

bool isKeptAtExit(const std::string& path)
{
    PrivateFolder& folder = folderObject();
    const std::lock_guard<std::mutex> hold(folder.keptLock);
    return folder.kept.count(path) != 0;
}

std::string safeFileNameComponent(std::string_view text, std::size_t maxLength)
{
    std::string out = mapToSafe(text, maxLength);
    // The first character is replaced, not dropped: ".rc" becomes "_rc".
    if (!out.empty() && (out[0] == '.' || out[0] == '-'))
        out[0] = '_';
    return out.empty() ? std::string("file") : out;
}

TempFile createTempFile(std::string_view prefix, std::string_view suffix)
{
    TempFile result;
    const std::string& folder = privateTempFolder();
    if (folder.empty()) {
        result.error = ENOENT;
        return result;
    }
    const std::string safeSuffix = mapToSafe(suffix, 16); // may start with '.', e.g. ".txt"
    // With at most 64 bytes of prefix, 6 of random part and 16 of suffix, the name stays within 86
    // bytes.
    std::string templ = folder + "/" + (prefix.empty() ? std::string("tmp") : safeFileNameComponent(prefix)) +
                        "XXXXXX" + safeSuffix;
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    // The suffix length tells mkostemps where the X's end: 4 for ".txt". O_CLOEXEC keeps the
    // descriptor from programs started later.
    const int fd = ::mkostemps(buf.data(), static_cast<int>(safeSuffix.size()), O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    result.fd = fd;
    result.path = buf.data();
    return result;
}

} // namespace tamrin
