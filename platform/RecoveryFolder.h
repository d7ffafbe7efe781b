#pragma once
// Where files holding work the user has not taken back are kept when the
// program lets go of them (a section's working file whose edit is still open
// when its project is released or the program exits): a folder of the user's
// own under the data folder, so nothing of theirs is deleted with the private
// temporary folder.
#include <string>

namespace tamrin {

// $XDG_DATA_HOME/Tamrin/recovery, made with mode 0700 when missing. Empty when
// it cannot be made, or when what stands there is not a folder of this user's.
std::string recoveryFolder();

// Moves the regular file at path into the recovery folder under its own name
// (a number added before the extension when that is taken); its bytes and
// modification time are kept. Returns the new path, or empty when nothing was
// moved: the file then stays where it is.
std::string moveToRecoveryFolder(const std::string& path);

} // namespace tamrin
