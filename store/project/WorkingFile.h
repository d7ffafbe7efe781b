#pragma once
// A section's working file as the store made it. The editor writes into that
// very file; whatever else is found at its path (a link, a folder, a FIFO, a
// file put there in its place) is refused by name, never read or deleted.
#include "platform/FileLock.h"
#include "platform/StoreError.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace tamrin {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(int fd);

// What was wrong with a working file: the store's code and, for the message,
// what was found at the path ("is a symbolic link", ...).
struct WorkingFileProblem {
    StoreError code = 0;
    std::string what;
};

// Opens the working file at path for reading, without following a link and
// without blocking; refuses anything but the regular file made (-48), a file
// that cannot be read (-53) and a missing one (-40).
WorkingFileProblem openWorkingFile(const std::string& path, const FileIdentity& made, LockedFile& file);

// Reads the working file whole: its bytes and modification time. A file over
// kMaxSectionTextBytes is refused (-53), never cut.
WorkingFileProblem readWorkingFile(const std::string& path, const FileIdentity& made, std::string& content,
                                   std::time_t& modified);

// Writes the working file anew in place (the editor may hold it open), after
// the same checks as openWorkingFile; -55 when the write fails.
WorkingFileProblem rewriteWorkingFile(const std::string& path, const FileIdentity& made, std::string_view content);

// "The working file PATH is a symbolic link, not the file handed to the
// editor: " followed by what the caller did about it.
std::string workingFileMessage(const std::string& path, const WorkingFileProblem& problem, std::string_view outcome);

// The edit of a working file was not taken back and its project lets go of it:
// the file goes to the recovery folder (or, when that fails, stays to be kept
// at exit) and a warning in the log names where it is. The kept path, or
// empty when the file stayed where it was (or was no file).
std::string keepWorkingFileOfOpenEdit(const std::string& path);

} // namespace tamrin
