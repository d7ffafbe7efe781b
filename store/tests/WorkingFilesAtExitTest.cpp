// A working file whose edit is still open when the program exits is kept in
// the recovery folder, not removed with the private temporary folder. The
// exit is a real one: the test runs this program again as a child that exits
// with an edit open.
#include "StoreFixture.h"

#include "platform/PrivateTemp.h"
#include "store/testing/EditorSaves.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

extern char** environ;

namespace tamrin::testing {
namespace {

constexpr const char* kChildVariable = "TAMRIN_EXIT_CHILD";
constexpr const char* kUnsaved = "\x01unsaved at exit\r\n";

TEST(WorkingFilesAtExit, ChildExitsWithAnEditOpen)
{
    const char* out = std::getenv(kChildVariable);
    if (!out)
        GTEST_SKIP() << "the child of AnOpenEditOutlivesTheProgram";
    // Still alive at exit, as in a program that ends without closing its projects.
    auto* store = new RixPIO;
    int slot = 0;
    ASSERT_EQ(store->createProject(0, slot, 0, 0, false, {}, true), err::Ok);
    codenum code = kNoSection;
    ASSERT_EQ(store->addSectionBuffer(slot, StoreFixture::entry("012345", "Kept"), "kept.mas", code,
                                      StoreFixture::text("stored"), false, nullptr, 0),
              err::Ok);
    std::string file;
    ASSERT_EQ(store->createSectionEditFile(code, file, 0, 1), err::Ok);
    ASSERT_TRUE(fakes::editorWritesInPlace(file, kUnsaved));
    ASSERT_TRUE(fakes::editorWritesInPlace(out, file));
    std::exit(0);
}

TEST(WorkingFilesAtExit, AnOpenEditOutlivesTheProgram)
{
    const std::string dir = makeFixtureFolder();
    ASSERT_FALSE(dir.empty());
    const std::string pathFile = dir + "/path.txt";
    const std::string errFile = dir + "/stderr.txt";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back("XDG_DATA_HOME=" + dir + "/data");
    env.push_back(std::string(kChildVariable) + "=" + pathFile);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=WorkingFilesAtExit.ChildExitsWithAnEditOpen";
    char* argv[] = {program.data(), filter.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << StoreFixture::contents(errFile);

    const std::string file = StoreFixture::contents(pathFile);
    ASSERT_FALSE(file.empty());
    const std::string kept = dir + "/data/Tamrin/recovery" + file.substr(file.rfind('/'));
    EXPECT_EQ(StoreFixture::contents(kept), kUnsaved);
    EXPECT_FALSE(std::filesystem::exists(file));
    // The rest of the child's private folder went as always.
    EXPECT_FALSE(std::filesystem::exists(file.substr(0, file.rfind('/'))));
    EXPECT_NE(StoreFixture::contents(errFile).find(kept), std::string::npos) << StoreFixture::contents(errFile);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace tamrin::testing
