/*
 * Gives each trace name one current file per run and keeps its path in a map keyed by the reduced
 * name. Appends look the path up, or create the file first, then open and close it on each call,
 * so no descriptor stays open in between. A copy takes a fresh file and replaces the map entry,
 * which later appends then follow.
 */
#include "master/driver/TraceFiles.h"

#include "platform/KnownFolders.h"
#include "platform/PrivateTemp.h"
#include "platform/WriteAll.h"
#include "sectiontext/util/FileUtils.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace tamrin {

TraceFiles::TraceFiles(bool enabled, std::string folder) : enabled_(enabled), folder_(std::move(folder))
{
    if (enabled_ && folder_.empty()) {
        const std::string cache = userCacheFolder();
        if (!cache.empty()) folder_ = cache + "/trace";
    }
    // Without a folder tracing goes off, so create cannot build a path that starts at the root.
    if (folder_.empty()) enabled_ = false;
}

std::string TraceFiles::pathOf(std::string_view name) const
{
    const auto it = made_.find(safeFileNameComponent(name));
    return it == made_.end() ? std::string() : it->second;
}

std::string TraceFiles::create(const std::string& safeName)
{
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    ::chmod(folder_.c_str(), 0700);
    // The number goes before the last extension: a.b.txt becomes a.b-1.txt. A leading dot starts
    // no extension, so .log becomes .log-1.
    const std::size_t dot = safeName.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? safeName : safeName.substr(0, dot);
    const std::string ext = dot == std::string::npos || dot == 0 ? std::string() : safeName.substr(dot);
    for (int k = 0; k < 100; ++k) {
        const std::string path = folder_ + "/" + (k == 0 ? safeName : stem + "-" + std::to_string(k) + ext);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Another number helps only against a taken name; other errors end the search at once.
        if (errno != EEXIST) return {};
    }
    return {};
}

std::string TraceFiles::fileFor(std::string_view name)
{
    if (!enabled_) return {};
    const std::string safe = safeFileNameComponent(name);
    auto it = made_.find(safe);
    if (it == made_.end()) {
        std::string path = create(safe);
        if (path.empty()) return {};
        it = made_.emplace(safe, std::move(path)).first;
    }
    return it->second;
}

bool TraceFiles::append(std::string_view name, std::string_view text)
{
    const std::string path = fileFor(name);
    if (path.empty()) return false;
    // Without O_CREAT, a file removed since its creation makes the append fail instead of coming
    // back.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = writeAllToFd(fd, text);
    // The close stands first in the test so that it also runs after a failed write.
    return ::close(fd) == 0 && ok;
}

bool TraceFiles::copyIn(const std::string& source, std::string_view name)
{
    std::error_code ec;
    if (!enabled_ || !std::filesystem::is_regular_file(source, ec)) return false;
    const std::string safe = safeFileNameComponent(name);
    const std::string path = create(safe);
    if (path.empty()) return false;
    made_[safe] = path;
    return copyFileKeepTime(path, source);
}

} // namespace tamrin
