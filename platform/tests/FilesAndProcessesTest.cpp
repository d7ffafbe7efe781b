/*
 * Exercises private temporary files, atomic replacement, file locks and child processes against
 * the real file system and real programs. Most tests work under the one folder that
 * privateTempFolder returns, so each picks its own file names or makes a subfolder. Several fork
 * children that kill themselves, to leave behind what an interrupted writer would. File functions
 * report 0 or an errno value, which the tests compare directly, while runProcess returns an
 * outcome with a state, an exit status and an errno.
 */
#include "platform/AtomicFile.h"
#include "platform/FileLock.h"
#include "platform/PrivateTemp.h"
#include "platform/Process.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <chrono>
#include <set>
#include <sstream>
#include <thread>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tamrin {
namespace {

namespace fs = std::filesystem;

TEST(PrivateTemp, FolderIsPrivateAndNamesAreUnique)
{
    const std::string& folder = privateTempFolder();
    ASSERT_FALSE(folder.empty());
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The mask keeps the nine permission bits: the owner may do everything, group and others
    // nothing.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());

    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        // The name tries to climb out of the folder. The file comes back open, and the caller
        // closes its descriptor.
        TempFile t = createTempFile("../evil name", ".txt");
        ASSERT_GE(t.fd, 0);
        ::close(t.fd);
        EXPECT_EQ(fs::path(t.path).parent_path(), fs::path(folder));
        EXPECT_EQ(fs::path(t.path).extension(), ".txt");
        // rfind with position 0 tests for a prefix. In "../evil name" the leading dot, the slash
        // and the blank each become '_', giving "_._evil_name"; what follows it differs from file
        // to file.
        EXPECT_EQ(fs::path(t.path).filename().string().rfind("_._evil_name", 0), 0u) << t.path;
        names.insert(t.path);
    }
    EXPECT_EQ(names.size(), 20u);
}

TEST(PrivateTemp, SafeFileNameComponent)
{
    // A dot or dash is replaced at the start but kept further on, while a slash, a blank and a
    // non-ASCII byte are replaced anywhere. So "../../etc/passwd" becomes "_._.._etc_passwd":
    // first dot, then each slash. An empty name becomes "file", so the result can still name a
    // file.
    const std::pair<const char*, const char*> cases[] = {
        {"Report", "Report"}, {"../../etc/passwd", "_._.._etc_passwd"}, {"-rf", "_rf"}, {".hidden", "_hidden"},
        {"", "file"},         {"a b\xE9", "a_b_"},                     {"x.y-z_1", "x.y-z_1"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(safeFileNameComponent(in), out) << in;
    // Long names are cut to 64 bytes.
    EXPECT_EQ(safeFileNameComponent(std::string(200, 'a')).size(), 64u);
}

TEST(AtomicFile, ReplacesWholeOrNotAtAll)
{
    const std::string dir = privateTempFolder();
    const std::string path = dir + "/atomic.txt";
    ASSERT_EQ(writeFileAtomically(path, "old"), 0);
    ::chmod(path.c_str(), 0640);
    {
        // The inner scope matters: the destructor must run before the file is read again below.
        AtomicFile f(path);
        ASSERT_TRUE(f.ok());
        f.write("half");
        // destroyed without commit: the old contents stay
    }
    std::string s;
    ASSERT_EQ(readWholeFile(path, s, 100), 0);
    EXPECT_EQ(s, "old");
    ASSERT_EQ(writeFileAtomically(path, "new contents"), 0);
    ASSERT_EQ(readWholeFile(path, s, 100), 0);
    EXPECT_EQ(s, "new contents");
    struct stat st {};
    ::stat(path.c_str(), &st);
    // The mode was set on the old file, so the replacement must have taken it over.
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "permissions kept";
    std::size_t entries = 0;
    // Counts names that contain the target's name, because a temporary is named after its target:
    // the finished file alone gives 1.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find("atomic.txt") != std::string::npos)
            ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary left behind";
    // The file now holds 12 bytes, over the limit of 5, and is refused rather than cut.
    EXPECT_EQ(readWholeFile(path, s, 5), EFBIG);
    // Opening a FIFO for reading normally waits for a writer, so a reader that did not guard
    // against it would hang the test here.
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
    EXPECT_EQ(readWholeFile(dir + "/fifo", s, 100), EINVAL) << "returns at once, no regular file";
    EXPECT_EQ(writeFileAtomically(dir + "/no/such/folder/x", "x"), ENOENT);
}

TEST(AtomicFile, TheNextWriteRemovesWhatAKilledWriterLeftAndNothingElse)
{
    // A folder of its own each run: the writer reads a folder again only a
    // minute after its last read of that folder.
    std::string templ = privateTempFolder() + "/leftovers-XXXXXX";
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    const std::string dir = templ;
    const std::string path = dir + "/t.txt";
    // Made without the writer: its first look at the folder is the write below.
    std::ofstream(path) << "old";
    // Writers killed half way, each leaving its temporary.
    for (int i = 0; i < 2; ++i) {
        // The writer runs in a child so that SIGKILL ends it without destructors: the AtomicFile
        // cannot clean up and its temporary stays. The parent has not yet used the writer on this
        // folder, so each child starts without any memory of it.
        const pid_t child = ::fork();
        if (child == 0) {
            AtomicFile f(path);
            f.write("half");
            ::kill(::getpid(), SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    auto names = [&] {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            out.insert(e.path().filename().string());
        return out;
    };
    std::set<std::string> left = names();
    left.erase("t.txt");
    // Two writers were killed but one temporary is left, that of the second.
    ASSERT_EQ(left.size(), 1u) << "the second writer removed the first one's on its start";
    // Not ours, or not dead: names of another pattern or target, no regular
    // file, and one a living writer holds.
    const std::set<std::string> kept = {".t.txt.ABCDEFGHIJ.new", ".t.txt.abc.new",  ".other.txt.abcdefghij.new",
                                        "t.txt.abcdefghij.new",  ".t.txt.abcdefghij", ".t.txt.0123456789.new",
                                        ".t.txt.zzzzzzzzzz.new", ".t.txt.heldheldhe.new"};
    // The two skipped names are created below as a folder and a link, which a plain file in their
    // place would prevent.
    for (const std::string& name : kept)
        if (name != ".t.txt.0123456789.new" && name != ".t.txt.zzzzzzzzzz.new")
            std::ofstream(dir + "/" + name) << "x";
    fs::create_directory(dir + "/.t.txt.0123456789.new");
    fs::create_symlink(dir + "/t.txt", dir + "/.t.txt.zzzzzzzzzz.new");
    LockedFile held;
    // The lock is what marks this file as belonging to a living writer; without it the name alone
    // would make it a leftover.
    ASSERT_EQ(held.open((dir + "/.t.txt.heldheldhe.new").c_str(), O_RDWR, LockKind::Exclusive), 0);

    ASSERT_EQ(writeFileAtomically(path, "new"), 0);
    // The remaining temporary of the killed writer is absent from the expected set, so this one
    // comparison checks both the removal and everything that had to be kept.
    std::set<std::string> expected = kept;
    expected.insert("t.txt");
    EXPECT_EQ(names(), expected);
    std::string s;
    ASSERT_EQ(readWholeFile(path, s, 100), 0);
    EXPECT_EQ(s, "new");
    fs::remove_all(dir);
}

// A forked child looks at the folder afresh, though its parent read it a
// moment ago: what a writer killed since then left is its to remove.
TEST(AtomicFile, AForkedWriterSeesWhatTheParentsLastLookMissed)
{
    std::string templ = privateTempFolder() + "/forked-XXXXXX";
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    const std::string dir = templ, path = dir + "/t.txt";
    // Makes the parent read the folder first. A child inherits the parent's memory in the fork,
    // including any note that the folder was read a moment ago, and must not rely on it.
    ASSERT_EQ(writeFileAtomically(path, "parent"), 0);
    // Runs one writer in a child and returns its raw wait status, or -1 when waiting fails. The
    // child leaves through _exit or a signal, so it never returns into the test framework's copy.
    const auto runChild = [&](bool killed) {
        const pid_t child = ::fork();
        if (child == 0) {
            if (!killed)
                ::_exit(writeFileAtomically(path, "child") == 0 ? 0 : 1);
            AtomicFile f(path);
            f.write("half");
            ::kill(::getpid(), SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        return ::waitpid(child, &status, 0) == child ? status : -1;
    };
    ASSERT_TRUE(WIFSIGNALED(runChild(true)));
    // Two entries: t.txt and the killed child's temporary.
    ASSERT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "the killed one's part";
    const int status = runChild(false);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "the part was removed";
    std::string s;
    ASSERT_EQ(readWholeFile(path, s, 100), 0);
    EXPECT_EQ(s, "child");
    fs::remove_all(dir);
}

TEST(FileLock, ExclusiveLocksExcludeOtherOpensEvenInOneProcess)
{
    const std::string path = privateTempFolder() + "/locked.bin";
    ASSERT_EQ(writeFileAtomically(path, "x"), 0);
    // Four separate opens in one process. Classic POSIX record locks belong to the process and
    // would not conflict here, so the lock has to belong to the open file.
    LockedFile writer, other, reader1, reader2;
    ASSERT_EQ(writer.open(path.c_str(), O_RDWR, LockKind::Exclusive), 0);
    // A conflicting lock is refused at once with EAGAIN instead of waiting, and the object stays
    // closed.
    EXPECT_EQ(other.open(path.c_str(), O_RDONLY, LockKind::Shared), EAGAIN);
    EXPECT_FALSE(other.isOpen());
    writer.close();
    ASSERT_EQ(reader1.open(path.c_str(), O_RDONLY, LockKind::Shared), 0);
    EXPECT_EQ(reader2.open(path.c_str(), O_RDONLY, LockKind::Shared), 0);
    // Shared locks admit each other, but while the two readers hold theirs an exclusive one is
    // refused.
    EXPECT_EQ(writer.open(path.c_str(), O_RDWR, LockKind::Exclusive), EAGAIN);
}

struct RunCase {
    const char* what;
    std::string program;
    std::vector<std::string> args;
    ProcessOutcome::State state;
    // The exit code, or the signal number when the state is Signalled, as 9 for kill -9; -1 when
    // nothing was started.
    int exitStatus;
    // The errno of a failed start, otherwise 0.
    int error;
};

TEST(Process, ReportsHowTheProgramEnded)
{
    const std::string missing = privateTempFolder() + "/no-such-program";
    const RunCase cases[] = {
        {"exit 0", "/bin/true", {}, ProcessOutcome::State::Exited, 0, 0},
        {"exit 1", "/bin/false", {}, ProcessOutcome::State::Exited, 1, 0},
        {"argument with blanks passed whole", "/usr/bin/test", {"a b", "=", "a b"}, ProcessOutcome::State::Exited, 0, 0},
        {"no shell expansion", "/usr/bin/test", {"$HOME", "=", "$HOME"}, ProcessOutcome::State::Exited, 0, 0},
        {"exit 3", "/bin/sh", {"-c", "exit 3"}, ProcessOutcome::State::Exited, 3, 0},
        {"killed by a signal", "/bin/sh", {"-c", "kill -9 $$"}, ProcessOutcome::State::Signalled, 9, 0},
        {"missing program", missing, {}, ProcessOutcome::State::NotStarted, -1, ENOENT},
        {"bare name refused", "true", {}, ProcessOutcome::State::NotStarted, -1, EINVAL},
        {"folder is not a program", "/tmp", {}, ProcessOutcome::State::NotStarted, -1, EACCES},
    };
    for (const auto& c : cases) {
        // The last argument asks to wait for the end; the next test passes false and gets Running
        // back.
        const ProcessOutcome o = runProcess(c.program, c.args, true);
        EXPECT_EQ(o.state, c.state) << c.what;
        EXPECT_EQ(o.exitStatus, c.exitStatus) << c.what;
        EXPECT_EQ(o.error, c.error) << c.what;
        EXPECT_EQ(o.succeeded(), c.state == ProcessOutcome::State::Exited && c.exitStatus == 0) << c.what;
    }
}

TEST(Process, NotWaitingStillStartsAndFindsFixedPlaces)
{
    const ProcessOutcome o = runProcess("/bin/true", {}, false);
    EXPECT_EQ(o.state, ProcessOutcome::State::Running);
    // The relative folder is passed over and /nonexistent holds no such program, so the search
    // goes on to /bin.
    EXPECT_EQ(findProgramIn({"relative", "/nonexistent", "/bin"}, "true"), "/bin/true");
    // /bin/../bin/true does exist, but a name that leads out of the listed folder is refused.
    EXPECT_EQ(findProgramIn({"/bin"}, "../bin/true"), "");
    EXPECT_EQ(findProgramIn({"/bin"}, "no-such-program-here"), "");
}

TEST(Process, TimeLimitKillsTheProgramAndWhatItStarted)
{
    // The program's child writes a file when it outlives the kill.
    const std::string marker = privateTempFolder() + "/outlived";
    // The limit is 200 ms. The background subshell would create the marker after one second, so
    // the marker stays absent just when the kill reaches the shell's children as well as the
    // shell.
    const ProcessOutcome hung =
        runProcess("/bin/sh", {"-c", "(sleep 1; touch '" + marker + "') & sleep 30"}, 200);
    EXPECT_EQ(hung.state, ProcessOutcome::State::TimedOut);
    EXPECT_FALSE(hung.succeeded());
    const ProcessOutcome quick = runProcess("/bin/sh", {"-c", "exit 4"}, 5000);
    EXPECT_EQ(quick.state, ProcessOutcome::State::Exited);
    EXPECT_EQ(quick.exitStatus, 4);
    EXPECT_EQ(runProcess("relative", {}, 1000).error, EINVAL);
    // Waits past the one second at which a surviving subshell would have created the marker;
    // checking earlier would prove nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    EXPECT_NE(::access(marker.c_str(), F_OK), 0) << "the hung program's child was left running";
}

TEST(Process, OutputAndErrorsGoToTheNamedFileAndNothingIsRead)
{
    const std::string output = privateTempFolder() + "/output";
    // Text left over from this longer content would show that the file was not emptied first.
    std::ofstream(output) << "an older, longer text than the program writes";
    // The cat would block on an inherited terminal; here it must find its input at an end at once.
    // The -t test then confirms that descriptor 0 is no terminal, and exit 2 shows that the script
    // ran through.
    const ProcessOutcome o = runProcess(
        "/bin/sh", {"-c", "echo out; echo err >&2; cat; [ -t 0 ] || echo no-terminal; exit 2"}, 5000, output);
    EXPECT_EQ(o.state, ProcessOutcome::State::Exited);
    EXPECT_EQ(o.exitStatus, 2);
    std::stringstream written;
    written << std::ifstream(output).rdbuf();
    EXPECT_EQ(written.str(), "out\nerr\nno-terminal\n");
    const ProcessOutcome hung = runProcess("/bin/sh", {"-c", "sleep 30"}, 100, output);
    EXPECT_EQ(hung.state, ProcessOutcome::State::TimedOut);
    // A link in the file's place is not followed.
    const std::string target = privateTempFolder() + "/target", link = privateTempFolder() + "/link";
    // The target does not exist, so following the link would create it, which the access check
    // below would notice.
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    EXPECT_FALSE(runProcess("/bin/sh", {"-c", "echo x"}, 5000, link).succeeded());
    EXPECT_NE(::access(target.c_str(), F_OK), 0);
}

} // namespace
} // namespace tamrin
