/*
 * Makes a fresh, uniquely named private folder for sockets and produces random session tokens. The
 * runtime folder is used when it passes isPrivateFolder, otherwise the private temporary folder;
 * failure comes back as an empty path with the reason in error.
 */
#include "platform/ServiceFolder.h"

#include "platform/KnownFolders.h"
#include "platform/PrivateTemp.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrin {

bool isPrivateFolder(const std::string& path)
{
    struct stat st {};
    // The permission bits must be exactly 0700: 0750 is refused, and so is 0500.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 0777) == 0700;
}

std::string createServiceFolder(std::string& error)
{
    std::string base = runtimeFolder();
    if (base.empty() || !isPrivateFolder(base)) base = privateTempFolder();
    if (base.empty()) {
        error = "no private folder for the editor's socket";
        return {};
    }
    std::string path = base + "/tamrin-editor-XXXXXX";
    // mkdtemp replaces the X characters in path itself and makes the folder with mode 0700.
    if (!::mkdtemp(path.data())) {
        error = "cannot make a folder in " + base + " (" + std::strerror(errno) + ")";
        return {};
    }
    return path;
}

std::string randomToken()
{
    unsigned char bytes[16];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        // getrandom may be interrupted or deliver fewer bytes than asked, so the loop continues
        // from got.
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) std::abort(); // without randomness no session can be protected
        got += static_cast<std::size_t>(n);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        // High half first: the byte 0x3f becomes "3f".
        token.push_back(kHex[b >> 4]);
        token.push_back(kHex[b & 15]);
    }
    return token;
}

} // namespace tamrin
