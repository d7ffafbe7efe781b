#pragma once
// The folder sections are exported into, held open so that every file and
// sub-folder is reached from it: sub-folders are entered without following a
// link, and a file is written beside its name and linked or renamed into
// place, so a failed write never leaves half a file where a good one stood.
#include "platform/StoreError.h"
#include "store/project/SectionExportPath.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace tamrin {

// Files of an export written beside their names but not yet in place. Their
// bytes are flushed to the disk together, once, before any takes its name: a
// crash still leaves each name with its old file or the whole new one, and a
// batch of files costs one flush instead of one each.
class ExportFolder;

class ExportBatch {
public:
    ExportBatch() = default;
    ~ExportBatch(); // what was never put in place is removed
    ExportBatch(const ExportBatch&) = delete;
    ExportBatch& operator=(const ExportBatch&) = delete;

    std::size_t size() const { return pending_.size(); }
    // Flushes every file, then puts each in place in the order written, as
    // ExportFolder::write would have (with overwrite, a name taken meanwhile
    // is replaced). Stops at the first failure, removing the files after it;
    // placed tells how many are in place. The batch is empty afterwards.
    StoreError commit(bool overwrite, std::size_t& placed);

    // The export folder at path, opened once for the files of the batch
    // (each file's folder stays open until the file is in place).
    ExportFolder& folder(const std::string& path);

private:
    friend class ExportFolder;
    struct Pending {
        int folder; // the file's folder: a sub-folder's own descriptor, or a kept folder's
        bool ownsFolder;
        int file;   // the written file, held (and locked) until in place
        std::string temp;
        std::string name;
        bool replace;
    };
    bool keeps(const ExportFolder* folder) const;
    void discardFrom(std::size_t first);
    std::vector<Pending> pending_;
    std::vector<std::unique_ptr<ExportFolder>> folders_;
};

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
    // With a batch the file is written but left for the batch to flush and
    // put in place; only a failure to write it is answered here.
    StoreError write(const SectionExportPath& where, std::string_view bytes, bool replace, bool createFolders,
                     ExportBatch* batch = nullptr);
    // Deletes a regular file (never a folder, never what a link points to).
    // NothingToRemove when there is none, WorkingFileUndeletable when it fails.
    StoreError remove(const SectionExportPath& where);
    // Gives the file a time as its access and modification time.
    bool setTime(const SectionExportPath& where, long long seconds);

    // The calls that put a new file in place without replacing another: a
    // rename that refuses a taken name, else a link (tests stand in a file
    // system without them).
    using RenameCall = int (*)(int, const char*, int, const char*, unsigned);
    static RenameCall renameNoReplaceCall;
    using LinkCall = int (*)(int, const char*, int, const char*, int);
    static LinkCall linkCall;

private:
    // The sub-folder's descriptor (the folder's own for none), or -1.
    int enter(const SectionExportPath& where, bool create, StoreError& error);
    std::string folder_;
    int fd_ = -1;
    // The open folder's own stat, taken once: its files' clean-up needs it.
    struct stat stat_ {};
    bool statted_ = false;
};

} // namespace tamrin
