#pragma once
// The folder and name parts of a local path, split at its last '/'.
#include <string>
#include <string_view>

namespace tamrin {

// The folder as a path to open: "." for a bare name, "/" for a name in the
// root, else everything before the last '/'.
inline std::string folderOf(std::string_view path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

// The folder as a prefix to put a name after: everything up to and with the
// last '/', empty for a bare name.
inline std::string folderPart(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// Everything after the last '/'; the whole path when it has none.
inline std::string namePart(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string(path) : std::string(path.substr(slash + 1));
}

// A stored Windows path that begins with a drive letter ("C:").
constexpr bool hasDriveLetter(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

} // namespace tamrin
