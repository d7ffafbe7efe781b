/*
 * Checks that moveToRecoveryFolder takes a file away from its place without losing its bytes, its
 * time or an earlier file of the same name. The tests point XDG_DATA_HOME at a fresh temporary
 * folder, so the recovery folder is made below it as Tamrin/recovery. The main test runs the same
 * steps for each data location, and the other puts a symbolic link where the folder should be. An
 * empty string is the answer for a refusal in both.
 */
#include "platform/RecoveryFolder.h"
#include "platform/AtomicFile.h"
#include "platform/testing/ScopedEnv.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tamrin {
namespace {

namespace fs = std::filesystem;

// mkdtemp writes the final name over the X characters of templ, so the string must be writable and
// is itself the result. Empty means the folder could not be made.
std::string freshFolder(const std::string& under)
{
    std::string templ = under + "/tamrin-recovery-XXXXXX";
    return ::mkdtemp(templ.data()) ? templ : std::string();
}

std::string read(const std::string& path)
{
    std::string s;
    readWholeFile(path, s, 1 << 20);
    return s;
}

// Files moved under their own name, numbered when it is taken, with their
// bytes and time; also from another file system, where a rename cannot move.
TEST(RecoveryFolder, KeepsFilesUnderTheirNamesInAPrivateFolder)
{
    struct Case {
        const char* what;
        std::string dataUnder;
    };
    std::vector<Case> cases = {{"same file system", "/tmp"}};
    struct stat shm {}, tmp {};
    // The second case is added just when the device numbers differ. On one device a rename would
    // work, and the case would repeat the first.
    if (::stat("/dev/shm", &shm) == 0 && ::stat("/tmp", &tmp) == 0 && shm.st_dev != tmp.st_dev)
        cases.push_back({"another file system", "/dev/shm"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string work = freshFolder("/tmp");
        const std::string data = freshFolder(c.dataUnder);
        ASSERT_FALSE(work.empty() || data.empty());
        fakes::ScopedEnv dataHome("XDG_DATA_HOME", data.c_str());
        const std::string folder = data + "/Tamrin/recovery";

        ASSERT_EQ(writeFileAtomically(work + "/a.spd", "first"), 0);
        // Sets the access and modification times to a fixed moment long past, so a copy that
        // failed to carry the time over would show the present time instead.
        const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (work + "/a.spd").c_str(), times, 0), 0);
        EXPECT_EQ(moveToRecoveryFolder(work + "/a.spd"), folder + "/a.spd");
        // The same name is used again while the first file is in the recovery folder. The number
        // goes before the extension, a-1.spd, and neither file may replace the other.
        ASSERT_EQ(writeFileAtomically(work + "/a.spd", "second"), 0);
        EXPECT_EQ(moveToRecoveryFolder(work + "/a.spd"), folder + "/a-1.spd");
        EXPECT_FALSE(fs::exists(work + "/a.spd"));
        EXPECT_EQ(read(folder + "/a.spd"), "first");
        EXPECT_EQ(read(folder + "/a-1.spd"), "second");
        struct stat st {};
        ASSERT_EQ(::stat((folder + "/a.spd").c_str(), &st), 0);
        EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        // The mask drops the file type bits, leaving the permissions: the owner has full access
        // and nobody else has any.
        EXPECT_EQ(st.st_mode & 0777, 0700u);

        // Only a regular file is moved; a link stays where it is.
        ASSERT_EQ(::symlink((folder + "/a.spd").c_str(), (work + "/link.spd").c_str()), 0);
        EXPECT_EQ(moveToRecoveryFolder(work + "/link.spd"), "");
        // is_symlink looks at the link and not at its target, so this shows that the link itself
        // was left in place.
        EXPECT_TRUE(fs::is_symlink(work + "/link.spd"));
        EXPECT_EQ(moveToRecoveryFolder(work + "/missing.spd"), "");
        fs::remove_all(work);
        fs::remove_all(data);
    }
}

TEST(RecoveryFolder, RefusesALinkInPlaceOfTheFolder)
{
    const std::string data = freshFolder("/tmp");
    const std::string elsewhere = freshFolder("/tmp");
    fakes::ScopedEnv dataHome("XDG_DATA_HOME", data.c_str());
    // Makes the parent alone, so that the name "recovery" is still free for the link.
    fs::create_directories(data + "/Tamrin");
    ASSERT_EQ(::symlink(elsewhere.c_str(), (data + "/Tamrin/recovery").c_str()), 0);
    // Following the link would put recovered files in a folder of somebody else's choosing.
    EXPECT_EQ(recoveryFolder(), "");
    fs::remove_all(data);
    fs::remove_all(elsewhere);
}

} // namespace
} // namespace tamrin
