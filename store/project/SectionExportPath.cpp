/*
 * Turns a stored export name into folders and a file name that stay below the export folder, and
 * keeps names within one export distinct. A stored name is split and checked first; the resulting
 * path then goes to makeExportNameUnique, which records it in the set shared by the whole export.
 */
#include "store/project/SectionExportPath.h"

#include "platform/PathParts.h"

#include <algorithm>

namespace tamrin {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

} // namespace

std::string SectionExportPath::relative() const
{
    std::string out;
    for (const std::string& folder : folders)
        out += folder + '/';
    return out + file;
}

std::string_view exportFileNamePart(std::string_view name)
{
    if (hasDriveLetter(name))
        name.remove_prefix(2);
    const auto p = name.find_last_of("\\/");
    return p == std::string_view::npos ? name : name.substr(p + 1);
}

bool isPlainExportPart(std::string_view part)
{
    // The explicit length 4 keeps the NUL in the searched set; without it the literal would end
    // there.
    return !part.empty() && part != "." && part != ".." &&
           part.find_first_of(std::string_view("\\/:\0", 4)) == std::string_view::npos;
}

StoreError splitStoredExportName(std::string_view stored, SectionExportPath& out)
{
    out = {};
    if (hasDriveLetter(stored))
        stored.remove_prefix(2);
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i <= stored.size()) {
        std::size_t j = i;
        while (j < stored.size() && !isSeparator(stored[j]))
            ++j;
        const std::string_view part = stored.substr(i, j - i);
        i = j + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // Never above the folder the export was asked to write into.
            if (parts.empty())
                return err::NoName;
            // A parent step removes the folder before it, so "a/../b.txt" becomes just "b.txt".
            parts.pop_back();
            continue;
        }
        if (!isPlainExportPart(part))
            return err::NoName;
        parts.emplace_back(part);
    }
    // The last part must itself be a file name, not a folder.
    if (parts.empty() || isSeparator(stored.empty() ? '\0' : stored.back()))
        return err::NoName;
    out.file = std::move(parts.back());
    parts.pop_back();
    out.folders = std::move(parts);
    return err::Ok;
}

std::string_view exportExtension(std::string_view file)
{
    const auto p = file.rfind('.');
    // A dot in first place starts the name, not an extension, so ".cfg" is all stem.
    return p == std::string_view::npos || p == 0 ? std::string_view() : file.substr(p);
}

std::string_view exportStem(std::string_view file)
{
    return file.substr(0, file.size() - exportExtension(file).size());
}

void makeExportNameUnique(SectionExportPath& path, UsedExportNames& used)
{
    const std::string stem(exportStem(path.file));
    const std::string extension(exportExtension(path.file));
    // The stem is taken before the loop, so numbers do not pile up: a taken "a.txt" becomes
    // "a_1.txt", then "a_2.txt". Only the file name changes, never the folders.
    for (int n = 1; used.contains(path.relative()); ++n)
        path.file = stem + '_' + std::to_string(n) + extension;
    used.insert(path.relative());
}

} // namespace tamrin
