#pragma once
// Files that come from outside the program (a master, a section file, a
// project file named by the user) are opened here and nowhere else: only a
// regular file is accepted, the open never blocks on a FIFO or a device, and
// the size is checked against the reader's bound before anything is read.
// Every refusal comes with a message that names the path.
#include <cstdint>
#include <istream>
#include <memory>
#include <string>

namespace tamrin {

class InputFile {
public:
    // maxBytes 0: no bound (a file read by position, never held whole).
    // flags: O_RDONLY or O_RDWR, with O_NOFOLLOW where a link must not be followed.
    static InputFile open(const std::string& path, std::uint64_t maxBytes, int flags = 0);

    InputFile() = default;
    ~InputFile();
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // Hands the descriptor to the caller, who then closes it.
    int release();
    std::uint64_t size() const { return size_; }
    // Why the open failed: an errno (ENOENT, EISDIR, EINVAL for another kind
    // of file, EFBIG over the bound, ...) and a message naming the path.
    int errorNumber() const { return error_; }
    const std::string& error() const { return message_; }

    // Reads the whole file from the start; false with error() set on a read
    // error or when the file changed size while being read.
    bool readAll(std::string& contents);

private:
    void fail(int error, std::string message);

    int fd_ = -1;
    std::uint64_t size_ = 0;
    int error_ = 0;
    std::string message_;
    std::string path_;
};

// The whole of an outside file of at most maxBytes (not 0): false (contents
// empty) with the reason in error.
bool readInputFile(const std::string& path, std::string& contents, std::uint64_t maxBytes, std::string& error);

// A seekable stream over an opened file, for readers that take their input
// piece by piece; the stream owns the descriptor.
std::unique_ptr<std::istream> inputStream(InputFile file);

} // namespace tamrin
