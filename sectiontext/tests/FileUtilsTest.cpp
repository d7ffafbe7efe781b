/*
 * Runs the file helpers against real files and compares their result codes, the bytes left on disk
 * and the folder's contents. The line-writing, joining and template-name tests work in memory
 * only; the others use the fixture, which gives them a folder and builds paths in it. Mode flags
 * passed to the writers decide between creating, appending and overwriting in place. Contention is
 * staged by a LockedFile that the test itself holds while it calls the helper. Steps in a test
 * build on files left by earlier steps, so their order matters.
 */
#include "platform/AtomicFile.h"
#include "platform/PrivateTemp.h"
#include "sectiontext/util/FileUtils.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrin {
namespace {

namespace fs = std::filesystem;
using namespace openflag;

// Each test works in its own folder inside the private temporary folder.
class FileUtilsTest : public ::testing::Test {
protected:
    // The folder is named after the running test and emptied first, so files from an earlier run
    // can't upset checks for absent files or the file count in the copy test.
    void SetUp() override
    {
        dir_ = privateTempFolder() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    static std::string read(const std::string& p)
    {
        std::string s;
        // The result code is dropped, so a failed read shows up only as a text mismatch in the
        // calling test.
        readWholeFile(p, s, 1 << 24);
        return s;
    }
    std::string dir_;
};

// The marker byte is looked for in its RTF form: backslash, quote, hex digits in either case, then
// a blank. The line is cut from there to its end, except that unescaped braces in the cut part are
// kept so that RTF groups stay balanced. Each line still ends in CR LF, even when nothing else is
// left of it.
TEST(WriteStringListLines, EveryLineIsWrittenWholeAndMarkersCut)
{
    const std::string line336(336, 'x');
    // Five characters with its closing blank, so the marked long row below is 300 + 5 + 2 + 29 =
    // 336 characters, the same length as line336.
    const std::string esc = "\\'B8 ";
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int marker;
        std::string expected;
    };
    // In the row with braces out of order, the cut part is }{\b y\{ and only its first two braces
    // survive, so x}{ is written; the last brace is escaped and goes with the text.
    const Case cases[] = {
        {"plain lines", {"a", "", "bc"}, kNoMarker, "a\r\n\r\nbc\r\n"},
        {"336 characters, no marker", {line336}, kNoMarker, line336 + "\r\n"},
        {"336 characters, marker given but absent", {line336}, 0xB8, line336 + "\r\n"},
        {"336 characters holding the marker", {std::string(300, 'y') + esc + "zz" + std::string(29, 'q')}, 0xB8,
         std::string(300, 'y') + "\r\n"},
        {"marker cuts the rest", {"abc" + esc + "def"}, 0xB8, "abc\r\n"},
        {"marker at the start leaves a bare break", {esc + "def"}, 0xB8, "\r\n"},
        {"marker text only matches its own byte", {"abc\\'B9 def"}, 0xB8, "abc\\'B9 def\r\n"},
        {"the RTF export's lower-case escape is the marker too", {"tra\\'b8 ", "vaux"}, 0xB8, "tra\r\nvaux\r\n"},
        {"an escape without its blank is text", {"tra\\'b8x"}, 0xB8, "tra\\'b8x\r\n"},
        {"single-digit escape", {"a\\'A b"}, 0x0A, "a\r\n"},
        {"a quote of the text before the marker", {"it's \\'b8 x"}, 0xB8, "it's \r\n"},
        {"another escape before the marker", {"caf\\'e9 \\'B8 x"}, 0xB8, "caf\\'e9 \r\n"},
        {"a quote at the start", {"'x\\'"}, 0xB8, "'x\\'\r\n"},
        {"a group the cut line opened still closes", {"{\\b tra\\'b8 \\par}"}, 0xB8, "{\\b tra}\r\n"},
        {"the cut keeps the braces in order, not escaped ones", {"x\\'b8 }{\\b y\\{"}, 0xB8, "x}{\r\n"},
        {"an escape across two lines is in neither", {"tra\\'", "b8 x", "y\\", "'b8 "}, 0xB8,
         "tra\\'\r\nb8 x\r\ny\\\r\n'b8 \r\n"},
        {"only the lines holding the escape are cut", {"a", "b\\'b8 c", "d", "e\\'B8 f"}, 0xB8, "a\r\nb\r\nd\r\ne\r\n"},
    };
    for (const auto& c : cases) {
        std::string out;
        writeStringListLines(out, c.lines, c.marker);
        EXPECT_EQ(out, c.expected) << c.what;
        // The export's line list writes the same bytes.
        LineList list;
        for (const std::string& line : c.lines) list.push_back(line);
        // Text already in the output must stay in front, since the writer appends and does not
        // clear.
        std::string fromList = "kept ";
        writeStringListLines(fromList, list, c.marker);
        EXPECT_EQ(fromList, "kept " + c.expected) << c.what;
    }
}

// A line list keeps what its replaced lines held: an escape there is in no line.
TEST(WriteStringListLines, ALineListsReplacedTextIsNotWritten)
{
    LineList list;
    list.push_back("abc\\'b8 x");
    list.push_back("def");
    list.replace(0, "abc");      // in place: the escape stays behind it
    list.replace(1, "defghijk"); // moved: the old bytes stay behind
    list.push_back("g\\'b8 h");
    std::string out;
    writeStringListLines(out, list, 0xB8);
    EXPECT_EQ(out, "abc\r\ndefghijk\r\ng\r\n");
    // A plain vector of the same lines has no leftover bytes, so equal output shows that the list
    // writer matched the escape only inside current lines.
    std::string plain;
    writeStringListLines(plain, list.strings(), 0xB8);
    EXPECT_EQ(out, plain);
}

// Several lists go into one file in order, and the marker cut applies to their lines as it does in
// memory.
TEST_F(FileUtilsTest, ListsWithMarkerGoToTheFile)
{
    ASSERT_EQ(writeStringListsToFile(path("out.rtf"), {{"abc\\'B8 def", "x"}, {"y"}}, 0xB8, modeCreate | modeReadWrite),
              0);
    EXPECT_EQ(read(path("out.rtf")), "abc\r\nx\r\ny\r\n");
    ASSERT_EQ(writeStringListToFile(path("out.rtf"), {"more"}, modeNoTruncate | modeCreate | modeWrite), 0);
    EXPECT_EQ(read(path("out.rtf")), "abc\r\nx\r\ny\r\nmore\r\n") << "appended";
    // Without modeCreate a missing file is an error even for a write, and the code is the same one
    // a read gives.
    EXPECT_EQ(writeStringListToFile(path("absent.txt"), {"x"}, modeWrite), err::FileMissingForRead);
}

// A maximum of 0 means the whole file, and a smaller maximum than the file's size cuts the data
// and still returns 0: 4 gives 0123. On failure the buffer ends up empty, so old content can't
// pass for file data.
TEST_F(FileUtilsTest, ReadFileIntoBuffer)
{
    ASSERT_EQ(writeFileAtomically(path("f"), "0123456789"), 0);
    ASSERT_EQ(writeFileAtomically(path("empty"), ""), 0);
    struct Case {
        std::string file;
        std::size_t maximum;
        StoreError rc;
        std::string data;
    };
    const Case cases[] = {
        {path("f"), 0, 0, "0123456789"},     {path("f"), 4, 0, "0123"},
        {path("f"), 100, 0, "0123456789"},   {path("empty"), 0, 0, ""},
        {path("missing"), 0, err::FileMissingForRead, ""},
        {"", 0, err::NoName, ""},            {dir_, 0, err::OpenFailed, ""},
        {path("fifo"), 0, err::OpenFailed, ""},
    };
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here;
    // the helper has to return OpenFailed instead.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0); // must not hang the read
    for (const auto& c : cases) {
        std::string buffer = "junk";
        EXPECT_EQ(readFileIntoBuffer(c.file, buffer, c.maximum), c.rc) << c.file << " max " << c.maximum;
        EXPECT_EQ(buffer, c.data) << c.file;
        EXPECT_EQ(buffer.c_str()[buffer.size()], '\0');
    }
}

// A line ends at LF, and one CR right before it is dropped with it; a CR elsewhere, even at the
// end of the file, stays in the text. A last line without a break still counts, a final break adds
// no empty line, and an empty file gives no lines.
TEST_F(FileUtilsTest, ReadFileIntoStringList)
{
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"a\r\nb\r\n", {"a", "b"}}, {"a\nb", {"a", "b"}}, {"", {}}, {"\r\n\r\n", {"", ""}}, {"a\rb\n", {"a\rb"}}, {"a\r", {"a\r"}},
    };
    for (const auto& [text, lines] : cases) {
        ASSERT_EQ(writeFileAtomically(path("t"), text), 0);
        // The old entry must be gone afterwards: the list is replaced, not extended.
        std::vector<std::string> got{"stale"};
        EXPECT_EQ(readFileIntoStringList(path("t"), got), 0);
        EXPECT_EQ(got, lines) << text;
    }
    std::vector<std::string> got;
    EXPECT_EQ(readFileIntoStringList(path("missing"), got), err::FileMissingForRead);
}

// A missing file and a missing folder give different codes: the first arises without modeCreate,
// the second even with it, because folders are not made on the way.
TEST_F(FileUtilsTest, WriteBufferToFileCodes)
{
    EXPECT_EQ(writeBufferToFile(path("absent"), "x", modeReadWrite), err::FileMissingForRead);
    EXPECT_EQ(writeBufferToFile(path("no/folder/f"), "x", modeCreate | modeReadWrite), err::PathNotFound);
    ASSERT_EQ(writeBufferToFile(path("f"), "hello world", modeCreate | modeReadWrite), 0);
    // Five bytes go over the start of an eleven-byte file, and the other six stay.
    ASSERT_EQ(writeBufferToFile(path("f"), "HELLO", modeReadWrite), 0);
    EXPECT_EQ(read(path("f")), "HELLO world") << "without modeCreate the file is written in place";

    // Both opens happen in this one process, so a kind of lock that conflicts only between
    // processes would not make the next write fail.
    LockedFile holder;
    ASSERT_EQ(holder.open(path("f").c_str(), O_RDWR, LockKind::Exclusive), 0);
    EXPECT_EQ(writeBufferToFile(path("f"), "new", modeCreate | modeReadWrite), err::OpenFailed);
    EXPECT_EQ(read(path("f")), "HELLO world");
    // The holder still has its exclusive lock; adding shareDenyNone is what lets the same write
    // through.
    EXPECT_EQ(writeBufferToFile(path("f"), "new", modeCreate | modeReadWrite | shareDenyNone), 0);
}

// On entry length is the number of zero bytes to reserve at the front, and on success it becomes
// the total size: 3 reserved plus abc gives 6. Empty strings add nothing in the plain join, and
// the CRLF form ends each string with a break, the last one too.
TEST(JoinStringList, ReserveAndSeparators)
{
    std::string buffer = "untouched";
    // A reserve this large is refused, and the refusal must leave both buffer and length as they
    // were.
    std::size_t length = 1025;
    EXPECT_EQ(joinStringList(buffer, length, {"a"}), err::NoName);
    EXPECT_EQ(buffer, "untouched");
    EXPECT_EQ(length, 1025u);

    length = 3;
    ASSERT_EQ(joinStringList(buffer, length, {"ab", "", "c"}), 0);
    // The explicit size is needed because the expected text starts with zero bytes, which would
    // otherwise end it at once.
    EXPECT_EQ(buffer, std::string("\0\0\0abc", 6));
    EXPECT_EQ(length, 6u);
    length = 0;
    ASSERT_EQ(joinStringListWithCRLF(buffer, length, {"ab", "c"}), 0);
    EXPECT_EQ(buffer, "ab\r\nc\r\n");
    EXPECT_EQ(length, 7u);
}

TEST_F(FileUtilsTest, OpenFileWithRetriesGivesUpOnAHeldFile)
{
    // A millisecond between tries keeps the test quick, since the first open below has to use up
    // its tries.
    const RetryPolicy fast{3, std::chrono::milliseconds(1)};
    ASSERT_EQ(writeFileAtomically(path("f"), "x"), 0);
    LockedFile holder, file;
    ASSERT_EQ(holder.open(path("f").c_str(), O_RDWR, LockKind::Exclusive), 0);
    EXPECT_EQ(openFileWithRetries(file, path("f"), modeRead | shareDenyWrite, fast), err::OpenFailed);
    holder.close();
    // The failed call must leave file usable, because the same object is opened again once the
    // lock is gone.
    EXPECT_EQ(openFileWithRetries(file, path("f"), modeRead | shareDenyWrite, fast), 0);
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(openFileWithRetries(file, path("missing"), modeRead, fast), err::FileMissingForRead);
}

// Each call creates an empty file and returns its path, so two calls can't give the same name. The
// parent checks show that ../ in a requested name does not lead out of the temporary folder;
// tempFolder ends in a slash, hence the one added here.
TEST_F(FileUtilsTest, TempFileNamesAreFreshPrivateFiles)
{
    const std::string a = tempFileName(), b = tempFileName("../x y");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(fs::exists(a) && fs::is_empty(a)) << "created, so no one else can take the name";
    EXPECT_EQ(fs::path(a).parent_path().string() + "/", tempFolder());
    EXPECT_EQ(fs::path(a).filename().string().rfind("nmp", 0), 0u);
    EXPECT_EQ(fs::path(b).filename().string().find('/'), std::string::npos);
    EXPECT_EQ(fs::path(b).parent_path().string() + "/", tempFolder());
}

TEST_F(FileUtilsTest, CopyFileKeepTimeReplacesBesideAndKeepsTheTime)
{
    ASSERT_EQ(writeFileAtomically(path("src"), "new text"), 0);
    // A fixed time long past, so a copy stamped with the current time can't match by chance.
    ASSERT_TRUE(setFileTime(path("src"), 1000000000));
    ASSERT_EQ(writeFileAtomically(path("dst"), "old text that is longer"), 0);
    // A reader holding the old file keeps reading the old bytes: the copy is a
    // new file renamed over it, never a write into the file being read.
    const int reader = ::open(path("dst").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    struct stat before {};
    ASSERT_EQ(::fstat(reader, &before), 0);
    ASSERT_TRUE(copyFileKeepTime(path("dst"), path("src")));
    EXPECT_EQ(read(path("dst")), "new text");
    struct stat st {};
    ASSERT_EQ(::stat(path("dst").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    // A different inode proves a new file took the name. The open reader keeps the old inode in
    // use, so its number can't have been given out again.
    EXPECT_NE(st.st_ino, before.st_ino);
    char held[64] = {};
    // 23 is the length of the old text; the zeroed array leaves a terminator after it for the
    // string comparison.
    EXPECT_EQ(::pread(reader, held, sizeof held, 0), 23);
    EXPECT_EQ(std::string(held), "old text that is longer");
    ::close(reader);
    // A missing source must fail before the target's name appears in the folder.
    EXPECT_FALSE(copyFileKeepTime(path("dst2"), path("missing")));
    EXPECT_FALSE(fs::exists(path("dst2")));
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_))
        ++files;
    // Only src and dst may remain, so a temporary file left by either copy would raise the count.
    EXPECT_EQ(files, 2) << "nothing left beside";
}

TEST_F(FileUtilsTest, RemoveRenameAndFolders)
{
    ASSERT_EQ(writeFileAtomically(path("a"), "a"), 0);
    ASSERT_EQ(writeFileAtomically(path("b"), "b"), 0);
    // The target exists, so the rename is refused and both files stay, which the steps below rely
    // on.
    EXPECT_FALSE(renameFile(path("a"), path("b"))) << "never replaces";
    EXPECT_EQ(read(path("b")), "b");
    EXPECT_TRUE(renameFile(path("a"), path("c")));
    EXPECT_FALSE(fileExists(path("a")));

    {
        // The lock lasts until this block ends, when writer is destroyed; without the block the
        // removal after it would be refused too.
        LockedFile writer;
        ASSERT_EQ(writer.open(path("c").c_str(), O_RDWR, LockKind::Exclusive), 0);
        EXPECT_FALSE(removeFileIfUnlocked(path("c")));
        EXPECT_TRUE(fileExists(path("c")));
    }
    EXPECT_TRUE(removeFileIfUnlocked(path("c")));
    // The file is already gone, and removing a missing file reports false.
    EXPECT_FALSE(removeFile(path("c")));

    // The part after the last slash is taken as a file name, so this makes x, y and z.
    EXPECT_TRUE(createFolderPath(path("x/y/z/file.txt")));
    EXPECT_TRUE(fs::is_directory(path("x/y/z")));
    EXPECT_TRUE(createFolderPath(path("x/y/z/file.txt"))) << "an existing folder is success";
    // Only the folder part is looked at; the file named at the end need not exist.
    EXPECT_TRUE(folderOfPathExists(path("x/y/z/nothing")));
    EXPECT_FALSE(folderOfPathExists(path("nope/f")));
    EXPECT_FALSE(setFileTime(path("missing"), 0));

    // Preset to a wrong value to show that size is written in both cases: 1 for the one-byte file,
    // and 0 for a missing one.
    std::uint64_t size = 99;
    EXPECT_TRUE(fileExists(path("b"), &size));
    EXPECT_EQ(size, 1u);
    EXPECT_FALSE(fileExists(path("missing"), &size));
    EXPECT_EQ(size, 0u);
}

// The file name must match in full but in either case, so .sgml fails. The folder must match
// exactly, case included, and hold the file directly, so a subfolder fails; an empty folder goes
// with a bare name.
TEST(IsNewSectionTemplate, NameAnyCaseFolderExact)
{
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"/m/NewSectn.sgm", "/m/", true},   {"/m/NEWSECTN.SGM", "/m/", true}, {"/m/NewSectn.sgm", "/M/", false},
        {"/m/sub/NewSectn.sgm", "/m/", false}, {"/m/NewSectn.sgml", "/m/", false}, {"NewSectn.sgm", "", true},
    };
    for (const auto& [path, folder, expected] : cases)
        EXPECT_EQ(isNewSectionTemplate(path, folder), expected) << path << " in " << folder;
}

} // namespace
} // namespace tamrin
