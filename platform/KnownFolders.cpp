#include "platform/KnownFolders.h"

#include "platform/InputFile.h"

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string_view>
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

// $HOME with repeated and trailing slashes dropped, "/" when unset.
std::string homeFolder()
{
    const char* v = std::getenv("HOME");
    const std::string home = v && *v ? v : "/";
    std::string out;
    for (char c : home)
        if (c != '/' || out.empty() || out.back() != '/')
            out += c;
    return withoutTrailingSlash(out);
}

// A user-dirs file holds a line a folder; more is no such file.
constexpr std::uint64_t kUserDirsMaxBytes = 1 << 20;

// The folder xdg-user-dirs names for key ("DOCUMENTS") in
// $XDG_CONFIG_HOME/user-dirs.dirs: its last line XDG_<key>_DIR="...", quotes
// taken off and a leading $HOME replaced (an empty value stays empty); none
// when no line names it.
std::optional<std::string> userDirsEntry(std::string_view key)
{
    const char* v = std::getenv("XDG_CONFIG_HOME");
    const std::string config = v && *v ? std::string(v) : homeFolder() + "/.config";
    std::string text, error;
    if (!readInputFile(config + "/user-dirs.dirs", text, kUserDirsMaxBytes, error))
        return std::nullopt;
    // A byte-order mark is no part of the first line.
    std::istringstream in(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
    std::optional<std::string> found;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The name runs to the last "_DIR=" of the line.
        const std::size_t end = line.rfind("_DIR=");
        if (!line.starts_with("XDG_") || end == std::string::npos || end < 4 ||
            std::string_view(line).substr(4, end - 4) != key)
            continue;
        std::string_view value = std::string_view(line).substr(end + 5);
        if (value.size() > 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        found = value.starts_with("$HOME") ? homeFolder() + std::string(value.substr(5)) : std::string(value);
        if (found->size() > 1 && found->back() == '/')
            found->pop_back();
    }
    return found;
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
    return withoutTrailingSlash(userDirsEntry("DOCUMENTS").value_or(homeFolder() + "/Documents"));
}

std::string runtimeFolder()
{
    const char* v = std::getenv("XDG_RUNTIME_DIR");
    return (v && v[0] == '/') ? withoutTrailingSlash(v) : std::string();
}

} // namespace tamrin
