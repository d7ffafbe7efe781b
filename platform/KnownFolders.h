#pragma once
// The folders the program works with, found the XDG way. Paths come without a
// trailing '/'; empty when a folder cannot be determined.
#include <string>

namespace tamrin {

std::string programFilePath();    // the running executable (from /proc/self/exe)
std::string currentFolder();      // the working directory
std::string userDataFolder();     // $XDG_DATA_HOME/Tamrin ($HOME/.local/share/Tamrin)
std::string userCacheFolder();    // $XDG_CACHE_HOME/Tamrin ($HOME/.cache/Tamrin)
std::string documentsFolder();    // the XDG documents folder ($HOME/Documents by default)
std::string runtimeFolder();      // $XDG_RUNTIME_DIR

} // namespace tamrin
