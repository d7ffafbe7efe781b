#pragma once
// The process's own temporary folder: made on first use with mode 0700 under
// $TMPDIR (or /tmp), removed with its contents at exit, except for the files
// marked keepAtExit. Files in it get names from mkstemps and are created
// exclusively, so no other user can predict, pre-create or redirect them.
#include <string>
#include <string_view>

namespace tamrin {

// The folder's path without a trailing '/'; empty when it cannot be made.
const std::string& privateTempFolder();

// Reduces text to a file-name component of [0-9A-Za-z._-] (others become '_'),
// never starting with '.' or '-', at most maxLength bytes; "file" when empty.
std::string safeFileNameComponent(std::string_view text, std::size_t maxLength = 64);

struct TempFile {
    int fd = -1;      // open for reading and writing; the caller closes it
    std::string path; // empty on failure
    int error = 0;    // errno on failure
};

// Creates "<prefix>XXXXXX<suffix>" in the private folder (prefix and suffix
// reduced to safe components), exclusively and without following links.
TempFile createTempFile(std::string_view prefix, std::string_view suffix);

// A file that holds work not yet taken back (a working file handed to an
// editor) is marked to be kept: at exit it is moved to the recovery folder and
// named on standard error; when it cannot be moved the private folder stays.
void keepAtExit(const std::string& path);
// The work was taken back or given up: the file goes with the folder.
void releaseAtExit(const std::string& path);
bool isKeptAtExit(const std::string& path);
// True once the program's exit has cleaned the folder up (kept files moved).
bool privateFolderCleanedUp();

} // namespace tamrin
