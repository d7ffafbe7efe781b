#pragma once
// How the store reaches project files on disk. There are no share modes here:
// one writer per project file is kept by an advisory lock on the open file, a
// second opener for writing is turned away, and readers take no lock.
#include "platform/FileLock.h"
#include "platform/StoreError.h"

#include <cstdint>
#include <string>

namespace tamrin {

// Open modes of a project file.
namespace openmode {
inline constexpr int Created = 0;
inline constexpr int ReadOnly = 1;
inline constexpr int Exclusive = 2; // write, others denied writing
inline constexpr int Shared = 3;    // write; read-only when another writer has it
} // namespace openmode

// Opens an existing project file for reading only. Only regular files are
// accepted (a FIFO or device would block or mislead the readers).
// Errors: -42 missing, -54 empty, -48 cannot be opened or not a regular file;
// why, when given, says it of the file ("is a folder").
StoreError openProjectFileForReading(const std::string& path, LockedFile& file, std::uint64_t& length,
                                     std::string* why = nullptr);

// Reopens path for reading and writing under the writer's lock. Returns 0,
// or -11 when another writer holds the file, or -48; why as above.
StoreError openProjectFileForWriting(const std::string& path, LockedFile& file, std::string* why = nullptr);

// What an errno of opening a project file says of it ("is a folder").
std::string openProblem(int error);

// A fresh, exclusively created and locked project file in the process's
// private temporary folder; -48 when none can be made.
StoreError createTemporaryProjectFile(LockedFile& file, std::string& path);

// Creates a new project file at path, under the writer's lock. A path that
// already names anything is refused: -48, and nothing there is touched.
StoreError createProjectFileAt(const std::string& path, LockedFile& file);

// A new file written beside `target` and renamed over it only once complete,
// so an error never touches what the target held before. The target keeps
// its permission bits. Creating one first removes, from the target's folder,
// the staged files of Save As runs that never finished (a crash), which
// nothing holds any more.
class FileBeside {
public:
    // ownFd: the file of the project being saved, whose own lock on the
    // target (saving over itself) does not count as another writer's.
    explicit FileBeside(std::string target, int ownFd = -1);
    ~FileBeside(); // removes the file unless committed
    FileBeside(const FileBeside&) = delete;
    FileBeside& operator=(const FileBeside&) = delete;

    // Creates the file and takes the writer's lock; -48 when that fails or
    // when another writer holds the target.
    StoreError create();
    int fd() const { return file_.fd(); }
    // Flushes, renames over the target and flushes the folder; -55 on failure.
    // The open, locked file then is the target.
    StoreError commit();
    // Hands the open file over after commit.
    LockedFile release() { return std::move(file_); }

private:
    bool targetHeldByOther() const;

    std::string target_;
    int ownFd_;
    std::string tempPath_;
    LockedFile file_;
    bool committed_ = false;
};

// Removes the staged files of unfinished Save As runs from folder (regular
// files of this user that no Save As holds); returns how many.
int removeStaleStagedFiles(const std::string& folder);

// True when the open file and the path name the same file (a rename or a
// delete of path then acts on this file).
bool sameFile(int fd, const std::string& path);

// The local path of a project path kept in a project file: backslashes become
// separators, and a drive-letter or relative path is taken inside the folder
// of the project that refers to it; one that would climb out of that folder
// gives an empty path (it names nothing). An absolute path stays as it is:
// callers take it only where the user chose one.
std::string localProjectPath(const std::string& stored, const std::string& referringProject);

} // namespace tamrin
