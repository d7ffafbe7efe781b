#pragma once
// Where a section's exported file goes, relative to the folder the user chose
// to export into. Names come from the project file (a stored source name, a
// section key), so they are normalised and never leave that folder: no
// absolute part, no drive, no climbing above it.
#include "platform/StoreError.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tamrin {

struct SectionExportPath {
    std::vector<std::string> folders; // sub-folders under the export folder, outermost first
    std::string file;                 // the file name with its extension

    // "a/b/file.rtf" (or just the file name).
    std::string relative() const;
};

// The file-name part of a name written with '\' or '/' separators (and maybe a drive).
std::string_view exportFileNamePart(std::string_view name);

// Splits a stored name ("X:\dir\sub\file.doc", or with '/') into its folders
// and file name. The drive and any leading separator are dropped (the name is
// then read from the export folder); "." parts are skipped, ".." takes back the
// part before it. NoName when the name climbs above its start, has a part with
// a ':' or a NUL, or has no file name.
StoreError splitStoredExportName(std::string_view stored, SectionExportPath& out);

// True when part is usable as one name inside a folder.
bool isPlainExportPart(std::string_view part);

// The file's stem and extension ("doc.docx" -> "doc", ".docx").
std::string_view exportStem(std::string_view file);
std::string_view exportExtension(std::string_view file);

// The names (relative paths) one batch has used: looked up once a file, so a
// set, not a list.
using UsedExportNames = std::unordered_set<std::string>;

// Within one batch a name already used gets "_1", "_2", ... before its
// extension until it is new; the name used is added to used.
void makeExportNameUnique(SectionExportPath& path, UsedExportNames& used);

} // namespace tamrin
