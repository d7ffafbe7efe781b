#pragma once
// Temporary files written beside their target and then renamed into place:
// hidden, named "." + target + "." + a random part + a suffix, and locked from
// their making until they are renamed or removed. A writer that dies (killed,
// or the machine stopped) leaves its temporary behind with the lock free; the
// next write of the same target removes it.
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace tamrin {

struct TemporaryNaming {
    std::string_view suffix; // ".new"
    // Whether text is a random part this writer makes (never holds a '.').
    bool (*randomPart)(std::string_view text);
};

// Creates path (relative to folderFd, or AT_FDCWD) exclusively for writing,
// never following a link, and locks it. The descriptor, or -1 with errno:
// EEXIST also when a clean-up took the new file first; try another name then.
int createHeldTemporary(int folderFd, const std::string& path, int mode);

// Removes from the folder open as folderFd (at folderPath) the temporaries of
// target that naming makes and that no living writer holds: regular files of
// this user whose lock is free. A folder is read again only a minute after
// its last read in this process (at once in a forked child); calls between
// use what that read found, so an export of thousands of files does not read
// its folder for each. folderStat: the folder's own, where the caller holds
// it already. Returns how many were removed.
int removeStaleTemporaries(int folderFd, const std::string& folderPath, std::string_view target,
                           const TemporaryNaming& naming, const struct stat* folderStat = nullptr);

} // namespace tamrin
