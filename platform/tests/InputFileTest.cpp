/*
 * Checks opening and reading of input files under a size limit, with real files, a FIFO, a folder
 * and a device. InputFile::open either yields an open descriptor or keeps an errno and a message,
 * and readAll, release and inputStream then work from that object. Files are changed between open
 * and readAll to show that the size seen at opening is binding. The helpers put their files into
 * the private temporary folder under fixed names, so tests need distinct names.
 */
#include "platform/InputFile.h"
#include "platform/PrivateTemp.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrin {
namespace {

// The stream is a temporary that closes at the end of its statement, so the bytes are on file
// before the path is returned. An existing file of that name is overwritten.
std::string makeFile(const std::string& name, const std::string& bytes)
{
    const std::string path = privateTempFolder() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Returns an empty string on failure. An earlier entry of that name is removed first, since mkfifo
// fails when the path exists.
std::string makeFifo(const std::string& name)
{
    const std::string path = privateTempFolder() + "/" + name;
    ::unlink(path.c_str());
    return ::mkfifo(path.c_str(), 0600) == 0 ? path : std::string();
}

// Every kind of path a user can name: what is read, or the errno and the
// message, which always names the path. A FIFO without a writer would block
// an ordinary open for ever; here it is refused at once.
TEST(InputFile, ReadsRegularFilesAndRefusesEverythingElseByName)
{
    const std::string fifo = makeFifo("input.fifo");
    ASSERT_FALSE(fifo.empty());
    struct Case {
        std::string path;
        int error;
        const char* says;
        std::string contents;
    };
    // Rows are built in order, and the last one needs input.txt from the first: a path below a
    // regular file gives ENOTDIR, not ENOENT. The 101-byte file is one byte over the limit of 100,
    // and the text with a zero byte shows that contents are not cut there.
    const Case cases[] = {
        {makeFile("input.txt", std::string("a\0b\r\n", 5)), 0, "", std::string("a\0b\r\n", 5)},
        {makeFile("empty.txt", ""), 0, "", ""},
        {makeFile("large.txt", std::string(101, 'x')), EFBIG, "larger than 100 bytes", ""},
        {privateTempFolder(), EISDIR, "is a directory", ""},
        {fifo, EINVAL, "is a FIFO", ""},
        {"/dev/null", EINVAL, "is a device", ""},
        {privateTempFolder() + "/missing.txt", ENOENT, "cannot open", ""},
        {privateTempFolder() + "/input.txt/below", ENOTDIR, "cannot open", ""},
    };
    for (const Case& c : cases) {
        InputFile file = InputFile::open(c.path, 100);
        EXPECT_EQ(file.ok(), c.error == 0) << c.path;
        EXPECT_EQ(file.errorNumber(), c.error) << c.path;
        // Starts non-empty so that a refused read is seen to clear it.
        std::string contents = "stale", error;
        EXPECT_EQ(readInputFile(c.path, contents, 100, error), c.error == 0) << c.path;
        EXPECT_EQ(contents, c.contents) << c.path;
        if (c.error != 0) {
            EXPECT_NE(error.find("'" + c.path + "'"), std::string::npos) << error;
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
            // Both ways in give the same message.
            EXPECT_EQ(error, file.error());
        } else {
            EXPECT_EQ(file.size(), c.contents.size());
            EXPECT_TRUE(error.empty()) << error;
        }
    }
    EXPECT_FALSE(InputFile::open("", 100).ok());
}

TEST(InputFile, DescriptorIsBlockingCloseOnExecAndWritableOnlyWhenAsked)
{
    const std::string path = makeFile("modes.txt", "abc");
    // A limit of 0 means none: the three-byte file opens.
    InputFile reader = InputFile::open(path, 0);
    ASSERT_TRUE(reader.ok());
    const int flags = ::fcntl(reader.fd(), F_GETFL);
    // Reads through this descriptor are to wait as usual, even though opening must not hang on a
    // FIFO.
    EXPECT_EQ(flags & O_NONBLOCK, 0);
    EXPECT_EQ(flags & O_ACCMODE, O_RDONLY);
    EXPECT_NE(::fcntl(reader.fd(), F_GETFD) & FD_CLOEXEC, 0);
    InputFile writer = InputFile::open(path, 0, O_RDWR);
    ASSERT_TRUE(writer.ok());
    EXPECT_EQ(::fcntl(writer.fd(), F_GETFL) & O_ACCMODE, O_RDWR);
    // After release the object no longer counts as open and leaves the closing to the caller, so
    // the close below succeeds.
    const int fd = writer.release();
    EXPECT_FALSE(writer.ok());
    EXPECT_EQ(::close(fd), 0) << "released descriptors are the caller's";
}

TEST(InputFile, FileThatGrewWhileReadIsRefusedNotCut)
{
    const std::string path = makeFile("growing.txt", "1234");
    InputFile file = InputFile::open(path, 100);
    ASSERT_TRUE(file.ok());
    // Appends through a second handle: the size was 4 at opening and is 6 when readAll runs.
    std::ofstream(path, std::ios::app) << "56";
    std::string contents;
    EXPECT_FALSE(file.readAll(contents));
    EXPECT_TRUE(contents.empty());
    EXPECT_NE(file.error().find("changed size"), std::string::npos) << file.error();
}

// A reader keeps one string for file after file: what the last file left
// beyond the new one's end, or in its place, never shows through.
TEST(InputFile, StringReusedForFileAfterFileHoldsEachExactly)
{
    const std::string long1 = std::string(300, 'L') + "end";
    // Lengths go down, to zero, and up again, so leftovers of the 303-byte text would show behind
    // "short".
    const std::string texts[] = {long1, "short", "", std::string("a\0b", 3), std::string(400, 'M'), "xy"};
    std::string contents;
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        const std::string path = makeFile("reused" + std::to_string(i) + ".txt", texts[i]);
        InputFile file = InputFile::open(path, 1000);
        ASSERT_TRUE(file.ok()) << path;
        EXPECT_TRUE(file.readAll(contents)) << file.error();
        EXPECT_EQ(contents, texts[i]) << i;
    }
    const std::string path = makeFile("shrinking.txt", "123456");
    InputFile file = InputFile::open(path, 100);
    ASSERT_TRUE(file.ok());
    // Truncating keeps the same file, so the open descriptor now finds 2 bytes where 6 were
    // expected. The string still holds "xy" from the loop and must come back empty.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "12";
    EXPECT_FALSE(file.readAll(contents));
    EXPECT_TRUE(contents.empty()) << "a cut file leaves nothing of the one before";
}

TEST(InputFile, StreamReadsAcrossItsBufferAndSeeks)
{
    std::string bytes;
    // The letters repeat every 26 bytes, so a read from a slightly wrong offset gives different
    // text.
    for (int i = 0; i < 200000; ++i)
        bytes += static_cast<char>('a' + i % 26);
    const std::string path = makeFile("stream.txt", bytes);
    auto in = inputStream(InputFile::open(path, 0));
    ASSERT_NE(in, nullptr);
    std::string head(10, '\0');
    in->read(head.data(), 10);
    EXPECT_EQ(head, bytes.substr(0, 10));
    EXPECT_EQ(in->tellg(), std::streampos(10));
    in->seekg(150000);
    std::string middle(5, '\0');
    in->read(middle.data(), 5);
    EXPECT_EQ(middle, bytes.substr(150000, 5));
    // Large reads straight after a seek and after buffered bytes: the file's
    // bytes in order, up to its end.
    in->seekg(3);
    std::string block(70000, '\0');
    in->read(block.data(), 70000);
    EXPECT_EQ(block, bytes.substr(3, 70000));
    // 70000 bytes from offset 3 end before 70003, so this is the next byte.
    EXPECT_EQ(in->get(), bytes[70003]);
    // Asks for more than is left: from 70004 there are 129996 bytes, which gcount must report.
    std::string rest(140000, '\0');
    in->read(rest.data(), 140000);
    EXPECT_EQ(in->gcount(), 200000 - 70004);
    EXPECT_EQ(rest.substr(0, 200000 - 70004), bytes.substr(70004));
    EXPECT_TRUE(in->eof());
    // The short read set the fail bit too, and seekg does nothing while that is set.
    in->clear();
    in->seekg(0);
    const std::string all{std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(all, bytes);
    // A file that did not open gives no stream at all, not one in a failed state.
    EXPECT_EQ(inputStream(InputFile::open(privateTempFolder(), 0)), nullptr);
}

} // namespace
} // namespace tamrin
