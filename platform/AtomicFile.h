#pragma once
// Whole-file writes that never leave a half-written file behind: the new
// contents go to a file beside the target, are flushed, then renamed over it.
#include "platform/WriteAll.h"

#include <string>
#include <string_view>

namespace tamrin {

class AtomicFile {
public:
    // Creates the temporary file beside path (exclusively, not following links),
    // held under a lock until it is renamed or removed; first removes those a
    // writer of path left when it was killed.
    // ok() tells whether that worked; errorNumber() gives the errno otherwise.
    explicit AtomicFile(std::string path);
    ~AtomicFile(); // an uncommitted file is removed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool ok() const { return fd_ >= 0 && error_ == 0; }
    int errorNumber() const { return error_; }
    bool write(std::string_view bytes);
    // Flushes, renames over the target and flushes the folder. The target keeps
    // its permission bits; a new target gets the usual ones (0666 less umask).
    bool commit();

private:
    void discard();
    std::string path_;
    std::string tempPath_;
    int fd_ = -1;
    int error_ = 0;
};

// Flushes the folder that holds path: a rename into it is durable only then.
// Best effort: a folder that cannot be opened is passed over.
void syncFolderOf(const std::string& path);

// One-call form; returns 0 on success, else the errno of the failing step.
int writeFileAtomically(const std::string& path, std::string_view bytes);

// Reads a whole regular file of at most maxBytes. Returns 0, or an errno
// (EFBIG when the file is larger than maxBytes).
int readWholeFile(const std::string& path, std::string& out, std::size_t maxBytes);

} // namespace tamrin
