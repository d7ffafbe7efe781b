/*
 * Opens regular files for reading and hands over their bytes either as one string or as a seekable
 * stream. InputFile::open refuses what is not a regular file or is too large and puts an errno and
 * a message into the object, which callers test before readAll or inputStream. The descriptor has
 * one owner at a time: InputFile holds it until release passes it to DescriptorStream, whose
 * buffer closes it.
 */
#include "platform/InputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <streambuf>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tamrin {
namespace {

std::string quoted(const std::string& path) { return "'" + path + "'"; }

std::string errorText(int e) { return std::error_code(e, std::generic_category()).message(); }

const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Reads from a descriptor it owns; seeking drops the buffered bytes.
class DescriptorBuffer final : public std::streambuf {
public:
    explicit DescriptorBuffer(int fd) : fd_(fd), buffer_(kBufferBytes) {}
    ~DescriptorBuffer() override { ::close(fd_); }
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

protected:
    // EINTR is retried; other read errors are thrown, which the istream functions turn into
    // badbit. After a read the descriptor's offset matches egptr(), and xsgetn and seekoff rely on
    // that.
    int_type underflow() override
    {
        ssize_t n;
        do {
            n = ::read(fd_, buffer_.data(), buffer_.size());
        } while (n < 0 && errno == EINTR);
        if (n < 0)
            throw std::ios_base::failure("read failed", std::error_code(errno, std::generic_category()));
        setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
        // to_int_type keeps a byte of 0xFF apart from eof().
        return n == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
    }

    // A request at least as large as the buffer is read straight into the
    // caller's memory once the buffered bytes are handed over: the readers
    // that take 64 KiB at a time would otherwise copy every byte twice.
    std::streamsize xsgetn(char* s, std::streamsize n) override
    {
        std::streamsize got = std::min<std::streamsize>(n, egptr() - gptr());
        if (got > 0) {
            std::memcpy(s, gptr(), static_cast<std::size_t>(got));
            setg(eback(), gptr() + got, egptr());
        }
        // A small rest goes through underflow. With 10 bytes buffered, a request for 1,000 leaves
        // 990 for the buffer, while one for 100,000 leaves 99,990, which is at least 65,536 and is
        // read directly; the get area is empty by then, so no byte is skipped or repeated.
        if (n - got < static_cast<std::streamsize>(buffer_.size()))
            return got + std::streambuf::xsgetn(s + got, n - got);
        while (got < n) {
            const ssize_t r = ::read(fd_, s + got, static_cast<std::size_t>(n - got));
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0)
                throw std::ios_base::failure("read failed", std::error_code(errno, std::generic_category()));
            if (r == 0)
                break;
            got += r;
        }
        return got;
    }

    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override
    {
        if (!(which & std::ios_base::in))
            return pos_type(off_type(-1));
        // The descriptor is ahead of the reader: with 65,536 bytes read and 100 taken, a move of 0
        // becomes -65,436 and lands on 100.
        if (dir == std::ios_base::cur)
            off -= egptr() - gptr(); // bytes read ahead but not yet taken
        const off_t at = ::lseek(fd_, off, dir == std::ios_base::beg ? SEEK_SET
                                           : dir == std::ios_base::cur ? SEEK_CUR
                                                                       : SEEK_END);
        if (at < 0)
            return pos_type(off_type(-1));
        // Emptied only after lseek worked, so a failed seek keeps the buffered bytes.
        setg(buffer_.data(), buffer_.data(), buffer_.data());
        return pos_type(at);
    }

    // The base class's seekpos always fails, so seekg to a position needs this one.
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override
    {
        return seekoff(off_type(pos), std::ios_base::beg, which);
    }

private:
    static constexpr std::size_t kBufferBytes = 64 * 1024;
    int fd_;
    std::vector<char> buffer_;
};

class DescriptorStream final : public std::istream {
public:
    // The base is built before buffer_, so it starts with no buffer; rdbuf then attaches it and
    // clears the badbit that a null buffer sets.
    explicit DescriptorStream(int fd) : std::istream(nullptr), buffer_(fd) { rdbuf(&buffer_); }

private:
    DescriptorBuffer buffer_;
};

} // namespace

InputFile InputFile::open(const std::string& path, std::uint64_t maxBytes, int flags)
{
    InputFile file;
    if (path.empty()) {
        file.fail(ENOENT, "no file name given");
        return file;
    }
    // O_NONBLOCK: a FIFO without a writer (or a device) must not hang the
    // open before fstat can refuse it.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Saved first, because building the message may change errno.
        const int e = errno;
        file.fail(e, e == EISDIR ? quoted(path) + " is a directory, not a file"
                                 : "cannot open " + quoted(path) + ": " + errorText(e));
        return file;
    }
    struct stat st {};
    // Checks the descriptor, not the path, so the file examined is the file that is read.
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        file.fail(e, "cannot read " + quoted(path) + ": " + errorText(e));
        return file;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        file.fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, quoted(path) + " is " + kindOf(st.st_mode) + ", not a file");
        return file;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    // 0 means no limit; a file of exactly maxBytes passes.
    if (maxBytes != 0 && size > maxBytes) {
        ::close(fd);
        file.fail(EFBIG, quoted(path) + " is larger than " + std::to_string(maxBytes) + " bytes");
        return file;
    }
    // O_NONBLOCK served the open alone and is taken off before the descriptor is handed out.
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        const int e = errno;
        ::close(fd);
        file.fail(e, "cannot open " + quoted(path) + ": " + errorText(e));
        return file;
    }
    file.fd_ = fd;
    file.size_ = size;
    file.path_ = path;
    return file;
}

InputFile::~InputFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(other.fd_), size_(other.size_), error_(other.error_), message_(std::move(other.message_)),
      path_(std::move(other.path_))
{
    // Without this both objects would close the same descriptor.
    other.fd_ = -1;
}

InputFile& InputFile::operator=(InputFile&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        size_ = other.size_;
        error_ = other.error_;
        message_ = std::move(other.message_);
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

int InputFile::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void InputFile::fail(int error, std::string message)
{
    error_ = error;
    message_ = std::move(message);
}

bool InputFile::readAll(std::string& contents)
{
    // Every byte is read over, so only growth past the old size is filled:
    // a string reused for file after file is not cleared each time.
    contents.resize(static_cast<std::size_t>(size_));
    std::size_t got = 0;
    // One byte more than fstat said: a file that grew since is refused, not cut.
    char probe = 0;
    for (;;) {
        char* at = got < contents.size() ? contents.data() + got : &probe;
        const std::size_t want = got < contents.size() ? contents.size() - got : 1;
        // pread leaves the descriptor's own offset alone, so a stream made afterwards still starts
        // where it would have.
        const ssize_t n = ::pread(fd_, at, want, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            fail(errno, "cannot read " + quoted(path_) + ": " + errorText(errno));
            break;
        }
        // For a 5-byte file the first pass may bring got to 5, and the probe then reads at offset
        // 5: 0 bytes means success, 1 byte means the file grew. 0 bytes while got is 3 means it
        // shrank.
        if (n == 0 && got == contents.size())
            return true;
        if (n == 0 || got == contents.size()) {
            fail(EIO, quoted(path_) + " changed size while it was read");
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    contents.clear();
    return false;
}

bool readInputFile(const std::string& path, std::string& contents, std::uint64_t maxBytes, std::string& error)
{
    // Cleared up front so that a failed open leaves no text of an earlier file.
    contents.clear();
    InputFile file = InputFile::open(path, maxBytes);
    if (!file.ok() || !file.readAll(contents)) {
        error = file.error();
        return false;
    }
    error.clear();
    return true;
}

std::unique_ptr<std::istream> inputStream(InputFile file)
{
    if (!file.ok())
        return nullptr;
    // release empties file, so its destructor does not close what the stream reads from.
    return std::make_unique<DescriptorStream>(file.release());
}

} // namespace tamrin
