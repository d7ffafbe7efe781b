/*
 * Turns a path named by a document into a file below that document's folder and reads it, or
 * reports why it was refused. The path's text is checked and split first, then its names are
 * looked up on disk one after another, links are resolved, and the result is compared with the
 * folder before anything is opened. Later steps rely on earlier ones, so their order must stay. A
 * refusal leaves ok false and puts the reason in error.
 */
#include "sectiontext/tagreader/EntityPath.h"

#include "platform/InputFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <vector>

namespace tamrin {

namespace fs = std::filesystem;

namespace {

// Splits a master's path into its names, or gives the reason it is refused.
bool splitRelative(std::string_view path, std::vector<std::string>& names, std::string& error)
{
    if (path.empty()) { error = "empty path"; return false; }
    if (path.size() > kMaxEntityPathLength) { error = "path longer than " + std::to_string(kMaxEntityPathLength) + " characters"; return false; }
    if (path[0] == '\\' || path[0] == '/') { error = "absolute path"; return false; }
    if (path.size() >= 2 && path[1] == ':') { error = "drive letter"; return false; }
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7F) { error = "control character in path"; return false; }
    std::string name;
    // Ends one name. Empty names and "." are dropped, so "a//./b" gives "a" and "b", while ".."
    // refuses the whole path instead of being resolved.
    auto flush = [&]() -> bool {
        if (name == "..") { error = "'..' in path"; return false; }
        if (!name.empty() && name != ".") names.push_back(name);
        name.clear();
        return true;
    };
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!flush()) return false;
        } else {
            name += c;
        }
    }
    // The last name has no separator after it and must be flushed here.
    if (!flush()) return false;
    if (names.empty()) { error = "no file name"; return false; }
    return true;
}

bool sameNameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// Masters were written where file names ignore case ("S01.SGM" for s01.sgm):
// an exact name wins, else the first entry of the folder that differs only in
// the case of its ASCII letters (in sorted order, so the choice is stable).
fs::path existingName(const fs::path& folder, const std::string& name)
{
    std::error_code ec;
    const fs::path exact = folder / name;
    // symlink_status does not follow links, so a link that leads nowhere still counts as the exact
    // name and no other spelling is tried.
    if (fs::exists(fs::symlink_status(exact, ec))) return exact;
    std::string best;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (sameNameNoCase(candidate, name) && (best.empty() || candidate < best)) best = candidate;
    }
    // With no match the exact path is returned, so the caller's canonical call fails and the name
    // asked for appears in the result.
    return best.empty() ? exact : folder / best;
}

// Compares whole path components, so "/a/doc2" is not inside "/a/doc" as a comparison of
// characters would say. Both paths must already be canonical; the folder itself counts as inside.
bool isInside(const fs::path& folder, const fs::path& p)
{
    auto f = folder.begin();
    auto q = p.begin();
    for (; f != folder.end(); ++f, ++q) {
        if (f->empty()) continue;  // a trailing separator
        if (q == p.end() || *f != *q) return false;
    }
    return true;
}

} // namespace

EntityFile readEntityFile(const std::string& documentFolder, std::string_view entityPath, std::size_t maxBytes)
{
    EntityFile result;
    std::vector<std::string> names;
    if (!splitRelative(entityPath, names, result.error)) {
        result.path = std::string(entityPath);
        return result;
    }
    std::error_code ec;
    const fs::path folder = fs::canonical(documentFolder.empty() ? fs::path(".") : fs::path(documentFolder), ec);
    if (ec) { result.error = "document folder not found"; return result; }
    fs::path local = folder;
    // Each name is matched in the folder found for the names before it, so the case of folders may
    // differ too.
    for (const std::string& n : names) local = existingName(local, n);
    result.path = local.string();
    const fs::path real = fs::canonical(local, ec);
    if (ec) { result.error = std::string(kEntityFileNotFound); return result; }
    // Set before the test below, so a path that leads outside still reports where it led.
    result.realPath = real.string();
    if (!isInside(folder, real)) { result.error = "resolves outside the document folder"; return result; }

    // O_NOFOLLOW: the name checked above cannot be swapped for a link before the open.
    InputFile file = InputFile::open(real.string(), std::clamp<std::size_t>(maxBytes, 1, kMaxEntityFileSize),
                                     O_RDONLY | O_NOFOLLOW);
    if (!file.ok() || !file.readAll(result.content)) {
        result.error = file.error();
        // Lets the caller tell a file over the size limit from other failures.
        result.tooLarge = file.errorNumber() == EFBIG;
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace tamrin
