/*
 * Checks the settings store through real INI files in the temporary folders that TempProfileEnv
 * sets up. Most tests write through one Profile object and read through another on the same path,
 * so a value has to pass through the file to be seen. They cover text encoding, merging of
 * writers, batches, files that cannot be read, and the profiles in force with and without the
 * environment object. The env object must outlive each use of the paths and profiles it provides.
 */
#include "platform/AtomicFile.h"
#include "platform/Profile.h"
#include "platform/testing/TempProfileEnv.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace tamrin {
namespace {

// Gives the raw bytes of a file, past the INI reader. The cap of 8 MiB has to stay above
// IniDocument::kMaxBytes, since the oversized-file test compares its whole file through here.
std::string fileText(const std::string& path)
{
    std::string s;
    readWholeFile(path, s, 8 << 20);
    return s;
}

TEST(Profile, PathsFollowXdgVariables)
{
    fakes::TempProfileEnv env;
    EXPECT_EQ(userProfilePath(), env.root() + "/user/ORV/Quillon Professional.ini");
    EXPECT_EQ(machineProfilePath(), env.root() + "/machine/ORV/Quillon Professional.ini");
    // Compares addresses: userProfile() must hand out the very object the environment owns, not
    // another one on the same file.
    EXPECT_EQ(&userProfile(), &env.user());
}

TEST(Profile, ValuesPersistWithTheirSectionNames)
{
    fakes::TempProfileEnv env;
    Profile& p = userProfile();
    EXPECT_FALSE(p.readString("Settings", "OpenProjectPath"));
    // A backslash at the end is the hard case, as it must not be taken for an escape or a line
    // continuation when read back.
    ASSERT_TRUE(p.writeString("Settings", "OpenProjectPath", "C:\\Temp\\"));
    ASSERT_TRUE(p.writeInt("Settings\\Project", "ProjectSFDocWidth", -660));
    ASSERT_TRUE(p.writeString("Installation Folders\\Master", "Target", "caf\xE9")); // ANSI e-acute
    ASSERT_TRUE(p.writeString("Recent File List", "File1", "/p/a.spp"));
    ASSERT_TRUE(p.writeString("Installation Folders\\Ma\xEEtre", "Cible", "x"));

    // A second object on the same path has none of p's memory, so what it reads was really saved.
    IniProfile fresh(userProfilePath());
    // Section and key names are found whatever the case of their letters.
    EXPECT_EQ(fresh.readString("settings", "openprojectpath"), "C:\\Temp\\");
    EXPECT_EQ(fresh.readInt("Settings\\Project", "ProjectSFDocWidth"), -660);
    EXPECT_EQ(fresh.readString("Installation Folders\\Master", "Target"), "caf\xE9");
    const std::string text = fileText(userProfilePath());
    EXPECT_NE(text.find("[Settings\\Project]\n"), std::string::npos);
    EXPECT_NE(text.find("[Recent File List]\n"), std::string::npos);
    EXPECT_NE(text.find("Target=caf\xC3\xA9\n"), std::string::npos) << "UTF-8 in the file";
    EXPECT_NE(text.find("[Installation Folders\\Ma\xC3\xAEtre]\nCible=x\n"), std::string::npos) << "names too";
    EXPECT_EQ(fresh.readString("Installation Folders\\Ma\xEEtre", "Cible"), "x");

    ASSERT_TRUE(p.deleteValue("Settings", "OpenProjectPath"));
    // fresh has already read this value once, so the check also shows that it notices a later
    // change of the file by p.
    EXPECT_FALSE(fresh.readString("Settings", "OpenProjectPath"));
    // Deleting a key that is not there counts as success.
    EXPECT_TRUE(p.deleteValue("Settings", "NeverThere"));
}

TEST(Profile, NonNumberReadsAsZero)
{
    fakes::TempProfileEnv env;
    Profile& p = userProfile();
    p.writeString("Settings", "A", "abc");
    p.writeString("Settings", "B", " 42 ");
    EXPECT_EQ(p.readInt("Settings", "A"), 0);
    EXPECT_EQ(p.readInt("Settings", "B"), 42);
}

TEST(Profile, TwoWritersLoseNothing)
{
    fakes::TempProfileEnv env;
    // Both objects exist before the first write. A writer that saved just its own memory would
    // lose the other's key, so each write has to start from the file's present contents.
    IniProfile a(userProfilePath()), b(userProfilePath());
    ASSERT_TRUE(a.writeString("Settings", "FromA", "1"));
    ASSERT_TRUE(b.writeString("Settings", "FromB", "2"));
    ASSERT_TRUE(a.writeString("Settings", "FromA2", "3"));
    IniProfile c(userProfilePath());
    EXPECT_EQ(c.readString("Settings", "FromA"), "1");
    EXPECT_EQ(c.readString("Settings", "FromB"), "2");
    EXPECT_EQ(c.readString("Settings", "FromA2"), "3");
    EXPECT_EQ(a.readString("Settings", "FromB"), "2") << "a sees b's change";
}

TEST(Profile, BatchWritesOnceAndStillReadsItsOwnValues)
{
    fakes::TempProfileEnv env;
    Profile& p = userProfile();
    {
        ProfileBatch batch(p);
        p.writeInt("Settings", "A", 1);
        p.writeInt("Settings", "B", 2);
        // The value is not in the file yet, so this read must be answered from the pending
        // changes.
        EXPECT_EQ(p.readInt("Settings", "A"), 1);
        EXPECT_FALSE(std::filesystem::exists(userProfilePath())) << "nothing written before the end";
        EXPECT_TRUE(batch.end());
    }
    IniProfile fresh(userProfilePath());
    EXPECT_EQ(fresh.readInt("Settings", "B"), 2);
}

TEST(Profile, UnreadableOrOversizedFileIsNeverOverwritten)
{
    fakes::TempProfileEnv env;
    std::filesystem::create_directories(std::filesystem::path(userProfilePath()).parent_path());
    // The text around the filler adds 14 bytes (13 before, 1 after), so the file is kMaxBytes + 14
    // bytes long and just over the limit.
    const std::string big = "[Settings]\nA=" + std::string(IniDocument::kMaxBytes, 'x') + "\n";
    ASSERT_EQ(writeFileAtomically(userProfilePath(), big), 0);
    IniProfile p(userProfilePath());
    EXPECT_FALSE(p.readString("Settings", "A"));
    EXPECT_NE(p.readError(), 0);
    // Saving now would replace contents that were never loaded, so the write has to fail.
    EXPECT_FALSE(p.writeString("Settings", "B", "1"));
    // A plain comparison inside EXPECT_TRUE keeps a failure from printing both huge texts.
    EXPECT_TRUE(fileText(userProfilePath()) == big) << "file left as it was";
}

TEST(Profile, MachineProfileIsReadOnlyAndNullProfileStoresNothing)
{
    {
        fakes::TempProfileEnv env;
        // The shared machine profile refuses writes, so the value is put in the file through a
        // separate writer.
        IniProfile writer = env.machineWriter();
        ASSERT_TRUE(writer.writeInt("Settings", "DefaultViewLanguage", 1));
        EXPECT_EQ(machineProfile().readInt("Settings", "DefaultViewLanguage"), 1);
        EXPECT_FALSE(machineProfile().writeInt("Settings", "DefaultViewLanguage", 0));
    }
    // The environment object is gone here, so userProfile() is the stand-by that refuses writes
    // and finds no values.
    EXPECT_FALSE(userProfile().writeString("Settings", "A", "1"));
    EXPECT_FALSE(userProfile().readString("Settings", "A"));
}

} // namespace
} // namespace tamrin
