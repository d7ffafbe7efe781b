#include "platform/KnownFolders.h"

#include <QFile>
#include <QStandardPaths>

#include <cstdlib>
#include <limits.h>
#include <unistd.h>

namespace tamrin {
namespace {

// An XDG variable counts only when it holds an absolute path.
std::string xdgOr(const char* variable, const char* homeRelative)
{
    const char* v = std::getenv(variable);
    if (v && v[0] == '/')
        return v;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
        return {};
    return std::string(home) + homeRelative;
}

std::string withoutTrailingSlash(std::string s)
{
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

} // namespace

std::string programFilePath()
{
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

std::string currentFolder()
{
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) ? withoutTrailingSlash(buf) : std::string();
}

std::string userDataFolder()
{
    const std::string base = xdgOr("XDG_DATA_HOME", "/.local/share");
    return base.empty() ? base : withoutTrailingSlash(base) + "/Tamrin";
}

std::string userCacheFolder()
{
    const std::string base = xdgOr("XDG_CACHE_HOME", "/.cache");
    return base.empty() ? base : withoutTrailingSlash(base) + "/Tamrin";
}

std::string documentsFolder()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return withoutTrailingSlash(QFile::encodeName(docs).toStdString());
}

std::string runtimeFolder()
{
    const char* v = std::getenv("XDG_RUNTIME_DIR");
    return (v && v[0] == '/') ? withoutTrailingSlash(v) : std::string();
}

} // namespace tamrin
