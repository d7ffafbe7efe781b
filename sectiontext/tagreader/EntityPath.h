#pragma once
// Where an external entity of a master ("<!ENTITY s01 SYSTEM "div01\s01.sgm">")
// may be read from. Masters come from outside, so the path they name is taken
// only as a relative path below the master's own folder, and only a regular
// file of bounded size is read.
#include <cstddef>
#include <string>
#include <string_view>

namespace tamrin {

inline constexpr std::size_t kMaxEntityPathLength = 240;
inline constexpr std::size_t kMaxEntityFileSize = 16u << 20;
// The error of a path that names nothing (other refusals say why).
inline constexpr std::string_view kEntityFileNotFound = "file not found";

struct EntityFile {
    bool ok = false;
    std::string path;     // the local path that was read (or refused)
    std::string realPath; // where it led, links resolved, when it was found
    std::string content;  // the whole file when ok
    std::string error;    // why it was refused, for the trace
    bool tooLarge = false; // refused for its size alone
};

// Turns the master's path (backslashes or slashes) into a local path below
// documentFolder, names matched without regard to the case of ASCII letters
// when no exact name exists, and reads it. Refused: empty or over-long paths, absolute
// paths, drive letters, "..", control characters, anything that resolves
// outside the folder (through links too), and anything but a regular file of
// at most maxBytes bytes (kMaxEntityFileSize unless less is given).
EntityFile readEntityFile(const std::string& documentFolder, std::string_view entityPath,
                          std::size_t maxBytes = kMaxEntityFileSize);

} // namespace tamrin
