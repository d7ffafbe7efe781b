/*
 * Runs the opening and saving of project files against real files in a fresh folder per test, and
 * checks how stored paths become local ones. A writer holds an exclusive lock for as long as its
 * LockedFile is open, and another opening for writing gets err::ReadOnly meanwhile. A save writes
 * a file beside the target and renames it on commit, so its lock carries on under the target's
 * name. The conflicts arise within one process, so the locks must belong to the open file and not
 * to the process.
 */
#include "store/file/ProjectFileAccess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrin {
namespace {

namespace fs = std::filesystem;

class ProjectFileAccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X characters, so this has to be a writable
        // array.
        char templ[] = "/tmp/tamrin-pfa-XXXXXX";
        ASSERT_NE(::mkdtemp(templ), nullptr);
        dir = templ;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string file(const std::string& name, const std::string& bytes)
    {
        const std::string p = dir + "/" + name;
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before its path is used.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    static std::string contents(const std::string& p)
    {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string dir;
};

TEST_F(ProjectFileAccessTest, OneWriterAtATime)
{
    const std::string p = file("a.spp", "data");
    LockedFile first, second;
    ASSERT_EQ(openProjectFileForWriting(p, first), err::Ok);
    EXPECT_EQ(openProjectFileForWriting(p, second), err::ReadOnly);
    EXPECT_FALSE(second.isOpen());
    LockedFile reader;
    std::uint64_t length = 0;
    EXPECT_EQ(openProjectFileForReading(p, reader, length), err::Ok); // readers take no lock
    EXPECT_EQ(length, 4u);
    // Closing gives up the lock, so the opening refused above now succeeds.
    first.close();
    EXPECT_EQ(openProjectFileForWriting(p, second), err::Ok);
}

TEST_F(ProjectFileAccessTest, ReadingRefusesWhatIsNotARegularNonEmptyFile)
{
    LockedFile f;
    std::uint64_t length = 0;
    EXPECT_EQ(openProjectFileForReading(dir + "/missing.spp", f, length), err::FileMissing);
    EXPECT_EQ(openProjectFileForReading(file("empty.spp", ""), f, length), err::ShortRead);
    EXPECT_EQ(openProjectFileForReading(dir, f, length), err::OpenFailed);
    const std::string fifo = dir + "/fifo.spp";
    // A plain read-only open of a FIFO waits for a writer, so the call below must refuse it
    // without blocking.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(openProjectFileForReading(fifo, f, length), err::OpenFailed);
}

TEST_F(ProjectFileAccessTest, FileBesideTouchesTheTargetOnlyOnCommit)
{
    const std::string target = file("t.spp", "old contents");
    {
        FileBeside beside(target);
        ASSERT_EQ(beside.create(), err::Ok);
        ASSERT_EQ(::write(beside.fd(), "new", 3), 3);
    } // not committed
    EXPECT_EQ(contents(target), "old contents");
    // Only the target is left, so the destructor took the uncommitted file away.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    FileBeside beside(target);
    ASSERT_EQ(beside.create(), err::Ok);
    ASSERT_EQ(::write(beside.fd(), "new", 3), 3);
    ASSERT_EQ(beside.commit(), err::Ok);
    // The lock goes with this handle, which has to stay open for the refusal checked below.
    LockedFile kept = beside.release();
    EXPECT_TRUE(sameFile(kept.fd(), target));
    EXPECT_EQ(contents(target), "new");
    LockedFile other; // the renamed file keeps the writer's lock
    EXPECT_EQ(openProjectFileForWriting(target, other), err::ReadOnly);
}

TEST_F(ProjectFileAccessTest, FileBesideRefusesATargetAnotherWriterHolds)
{
    const std::string target = file("held.spp", "theirs");
    LockedFile theirs;
    ASSERT_EQ(openProjectFileForWriting(target, theirs), err::Ok);
    FileBeside beside(target);
    EXPECT_EQ(beside.create(), err::OpenFailed);
    // Given the descriptor that already holds the target's lock, create does not take that lock
    // for another writer's.
    FileBeside own(target, theirs.fd()); // saving a project over its own file
    EXPECT_EQ(own.create(), err::Ok);
}

TEST_F(ProjectFileAccessTest, OnlyStagedFilesNoSaveAsHoldsAreCleanedAway)
{
    const std::string stale = file(".job.spp.tamrin-save-Ab12Cd", std::string(5000, 'x'));
    const std::string live = file(".job.spp.tamrin-save-Zz99Yy", "being written");
    const std::string users = file("job.spp.tamrin-save-Ab12Cd", "not hidden: not ours");
    const std::string other = file(".job.spp.tamrin-save-toolongname", "not ours");
    LockedFile writer;
    // The name has the same form as the stale one, so this lock is what keeps the file from being
    // removed.
    ASSERT_EQ(writer.open(live.c_str(), O_RDWR, LockKind::Exclusive), 0);
    EXPECT_EQ(removeStaleStagedFiles(dir), 1);
    EXPECT_FALSE(fs::exists(stale));
    for (const std::string& kept : {live, users, other})
        EXPECT_TRUE(fs::exists(kept)) << kept;
}

TEST_F(ProjectFileAccessTest, TemporaryProjectFilesArePrivateAndExclusive)
{
    // Both stay open, so the second name is chosen while the first file is still there.
    LockedFile a, b;
    std::string pa, pb;
    ASSERT_EQ(createTemporaryProjectFile(a, pa), err::Ok);
    ASSERT_EQ(createTemporaryProjectFile(b, pb), err::Ok);
    EXPECT_NE(pa, pb);
    struct stat st {};
    ASSERT_EQ(::stat(fs::path(pa).parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    LockedFile other;
    EXPECT_EQ(openProjectFileForWriting(pa, other), err::ReadOnly);
}

TEST(LocalProjectPath, StoredPathsStayInsideTheProjectsFolderUnlessAbsolute)
{
    const struct {
        const char* stored;
        const char* local;
    } cases[] = {
        {"Other.spp", "/p/q/Other.spp"},
        {"sub\\Other.spp", "/p/q/sub/Other.spp"},
        {"C:\\Specs\\Other.spp", "/p/q/Specs/Other.spp"},
        {"/abs/Other.spp", "/abs/Other.spp"},
        {"sub\\..\\Other.spp", "/p/q/Other.spp"},
        {".\\.\\Other.spp", "/p/q/Other.spp"},
        // Climbing out of the project's folder names nothing.
        {"..\\Other.spp", ""},
        {"sub\\..\\..\\q\\Other.spp", ""},
        {"C:\\..\\Other.spp", ""},
        {"..", ""},
    };
    // A path is judged step by step, not by where it ends: sub\..\..\q\Other.spp would land back
    // in /p/q but passes through /p, so it gives an empty string. A drive letter is dropped and
    // the rest is taken from the project's folder.
    for (const auto& c : cases)
        EXPECT_EQ(localProjectPath(c.stored, "/p/q/Main.spp"), c.local) << c.stored;
}

} // namespace
} // namespace tamrin
