#pragma once
// Where files holding work the user has not taken back are kept when the
// program lets go of them (a section's working file whose edit is still open
// when its project is released or the program exits): a folder of the user's
// own under the data folder, so nothing of theirs is deleted with the private
// temporary folder.
#include <string>
#include <vector>

namespace tamrin {

// $XDG_DATA_HOME/Tamrin/recovery, made with mode 0700 when missing. Empty when
// it cannot be made, or when what stands there is not a folder of this user's.
std::string recoveryFolder();

// Moves the regular file at path into the recovery folder under its own name
// (a number added before the extension when that is taken); its bytes and
// modification time are kept, and its note (below) goes with it. Returns the
// new path, or empty when nothing was moved: the file then stays where it is.
std::string moveToRecoveryFolder(const std::string& path);

// A kept file's note: a small INI text beside it (its name and ".about")
// saying whose work it holds, so that it can be offered back.
std::string recoveryNotePath(const std::string& file);

// A file found in the recovery folder: its path, its note's text (empty when
// it has none or the note is not a file of at most 64 KiB) and its last
// modification time.
struct RecoveredFile {
    std::string path;
    std::string note;
    long long modified = 0;
};
// The kept files, oldest first; at most 1000 are looked at.
std::vector<RecoveredFile> listRecoveryFolder();
// Deletes a kept file and its note; false when the file stays.
bool removeRecoveredFile(const std::string& path);

} // namespace tamrin
