#include "platform/KnownFolders.h"
#include "platform/testing/ScopedEnv.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace tamrin {
namespace {

using fakes::ScopedEnv;

TEST(KnownFolders, XdgVariablesCountOnlyWhenAbsolute)
{
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv data("XDG_DATA_HOME", "/data/here/");
        ScopedEnv cache("XDG_CACHE_HOME", "/cache");
        EXPECT_EQ(userDataFolder(), "/data/here/Tamrin");
        EXPECT_EQ(userCacheFolder(), "/cache/Tamrin");
    }
    {
        ScopedEnv data("XDG_DATA_HOME", "relative/path");
        ScopedEnv cache("XDG_CACHE_HOME", nullptr);
        EXPECT_EQ(userDataFolder(), "/home/someone/.local/share/Tamrin");
        EXPECT_EQ(userCacheFolder(), "/home/someone/.cache/Tamrin");
    }
    ScopedEnv runtime("XDG_RUNTIME_DIR", "run/relative");
    EXPECT_EQ(runtimeFolder(), "");
}

TEST(KnownFolders, ProgramAndWorkingFolder)
{
    const std::string exe = programFilePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe.substr(exe.rfind('/') + 1), "platform_tests");
    EXPECT_EQ(currentFolder().front(), '/');
    EXPECT_NE(currentFolder().back(), '/');
    EXPECT_FALSE(documentsFolder().empty());
}

} // namespace
} // namespace tamrin
