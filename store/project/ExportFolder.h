#pragma once
// The folder sections are exported into, held open so that every file and
// sub-folder is reached from it: sub-folders are entered without following a
// link, and a file is written beside its name and linked or renamed into
// place, so a failed write never leaves half a file where a good one stood.
#include "platform/StoreError.h"
#include "store/project/SectionExportPath.h"

#include <string>
#include <string_view>

namespace tamrin {

class ExportFolder {
public:
    // Opens folder (the user's choice, so a link to it is followed).
    explicit ExportFolder(const std::string& folder);
    ~ExportFolder();
    ExportFolder(const ExportFolder&) = delete;
    ExportFolder& operator=(const ExportFolder&) = delete;

    bool ok() const { return fd_ >= 0; }
    const std::string& path() const { return folder_; }
    // The full path of a file inside the folder.
    std::string fullPath(const SectionExportPath& where) const;

    // True when something (a file, a folder or a link) has the file's name.
    bool exists(const SectionExportPath& where);
    // Writes bytes as the file. Without replace an existing file is left alone
    // (FileMissing, the store's "already exists"); with it the new file is
    // renamed over the old. PathNotFound when a sub-folder is missing and
    // createFolders is off, or is not a real folder.
    StoreError write(const SectionExportPath& where, std::string_view bytes, bool replace, bool createFolders);
    // Deletes a regular file (never a folder, never what a link points to).
    // NothingToRemove when there is none, WorkingFileUndeletable when it fails.
    StoreError remove(const SectionExportPath& where);
    // Gives the file a time as its access and modification time.
    bool setTime(const SectionExportPath& where, long long seconds);

    // The link call that puts a new file in place (tests stand in a file
    // system without hard links).
    using LinkCall = int (*)(int, const char*, int, const char*, int);
    static LinkCall linkCall;

private:
    // The sub-folder's descriptor (the folder's own for none), or -1.
    int enter(const SectionExportPath& where, bool create, StoreError& error);
    std::string folder_;
    int fd_ = -1;
};

} // namespace tamrin
