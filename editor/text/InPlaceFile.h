#pragma once
// The working file the program hands the editor. The program checks that the
// file it takes back is the very file it made (same device and inode), so a
// save writes through that file instead of renaming a new one over it. Before
// the file is touched the whole new text goes to a copy beside it, so that a
// crash in the middle of the write loses nothing of the writer's work.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace tamrin {

class InPlaceFile {
public:
    static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

    // Reads path whole; refuses a link, anything but a regular file, and a
    // file over kMaxBytes. The file's identity is remembered for the saves.
    bool open(const std::string& path, std::string& content, std::string& error);
    // Writes bytes into the same file; refuses when another file now stands
    // at the path.
    bool save(std::string_view bytes, std::string& error);

    const std::string& path() const { return path_; }

private:
    std::string path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

} // namespace tamrin
