/*
 * Changes the process environment through ScopedEnv and checks that the folder functions answer to
 * it. XDG overrides are compared with fixed paths. The documents folder is compared with what
 * QStandardPaths answers under the same HOME, XDG_CONFIG_HOME and user-dirs.dirs, so Qt is the
 * reference and the table holds inputs without expected results. The last test looks at the
 * running process itself. A variable must still be set when the function under test is called,
 * which is why the ScopedEnv objects are named locals.
 */
#include "platform/KnownFolders.h"
#include "platform/testing/ScopedEnv.h"
#include "platform/testing/TempFolder.h"

#include <QFile>
#include <QStandardPaths>

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <optional>
#include <string>

namespace tamrin {
namespace {

using fakes::ScopedEnv;

TEST(KnownFolders, XdgVariablesCountOnlyWhenAbsolute)
{
    // Stays set for the whole test, because the second block expects the fallbacks to be built
    // from it.
    ScopedEnv home("HOME", "/home/someone");
    {
        // The slash at the end must not be doubled: "/data/here/" gives "/data/here/Tamrin", the
        // same form as "/cache" without one.
        ScopedEnv data("XDG_DATA_HOME", "/data/here/");
        ScopedEnv cache("XDG_CACHE_HOME", "/cache");
        EXPECT_EQ(userDataFolder(), "/data/here/Tamrin");
        EXPECT_EQ(userCacheFolder(), "/cache/Tamrin");
    }
    {
        // A relative value counts as no value, just like the unset cache variable beside it, so
        // both answers come from HOME.
        ScopedEnv data("XDG_DATA_HOME", "relative/path");
        ScopedEnv cache("XDG_CACHE_HOME", nullptr);
        EXPECT_EQ(userDataFolder(), "/home/someone/.local/share/Tamrin");
        EXPECT_EQ(userCacheFolder(), "/home/someone/.cache/Tamrin");
    }
    // The runtime folder has no fallback under HOME: a relative value gives the empty string.
    ScopedEnv runtime("XDG_RUNTIME_DIR", "run/relative");
    EXPECT_EQ(runtimeFolder(), "");
}

// The documents folder is found without Qt (so the command-line tool loads no
// Qt); it must be the folder Qt names, in every form the user-dirs file and
// the environment take.
TEST(KnownFolders, DocumentsFolderIsTheOneQtNames)
{
    const testing::TempFolder temp;
    const std::string home = temp.path("home"), config = temp.path("config");
    // Both folders must exist before the loop, which writes user-dirs.dirs into them and reaches
    // the second one through "~/../config".
    std::filesystem::create_directories(home + "/.config");
    std::filesystem::create_directories(config);
    struct Case {
        const char* home;   // "~": the temporary home
        const char* config; // XDG_CONFIG_HOME: "~/..." under the home, nullptr unset
        const char* dirs;   // user-dirs.dirs in the config folder, nullptr none
    };
    // Each row is one environment to compare with Qt. An empty string sets the variable to nothing
    // while nullptr removes it, and the two are tried separately for HOME and for XDG_CONFIG_HOME.
    const Case cases[] = {
        {"~", nullptr, nullptr},
        {"~", nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n"},
        {"~", "~/../config", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n"},
        {"~", "~/../config", nullptr},
        {"~", "", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n"},
        {"~", "relative/config", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n"},
        {"~/", nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/Docs/\"\n"},
        {"~//", nullptr, "XDG_DOCUMENTS_DIR=\"$HOME\"\n"},
        {"~", nullptr, "XDG_DOCUMENTS_DIR=\"/elsewhere/papers/\"\r\n"},
        {"~", nullptr, "XDG_DOCUMENTS_DIR=/unquoted/path\n"},
        {"~", nullptr, "XDG_DOCUMENTS_DIR=\"\"\n"},
        {"~", nullptr, "XDG_DOCUMENTS_DIR=\n"},
        {"~", nullptr, "XDG_DOCUMENTS_DIR=\"/\"\n"},
        {"~", nullptr, "XDG_DOCUMENTS_DIR=\"$HOMEfolder\"\n"},
        {"~", nullptr, "XDG_DOCUMENTS_DIR=\"${HOME}/Docs\"\n"},
        {"~", nullptr, "XDG_DOCUMENTS_DIR=\"relative\"\n"},
        {"~", nullptr, "# XDG_DOCUMENTS_DIR=\"/commented\"\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n"},
        {"~", nullptr, "XDG_DOCUMENTS_DIR=\"/first\"\nXDG_DOCUMENTS_DIR=\"/second\"\n"},
        {"~", nullptr, "XDG_DOCUMENTS_DIR=\"/a_DIR=b\"\n"},
        {"~", nullptr, " XDG_DOCUMENTS_DIR=\"/indented\"\n"},
        {"~", nullptr, "XDG_DOCUMENTS_DIR =\"/spaced\"\n"},
        {"~", nullptr, "XDG_DOCUMENTS_DIR=\"/no/end\""},
        {"~", nullptr, "XDG_DOCUMENTS_DIR=\"/Dokumente/\xc3\xa9t\xc3\xa9\"\n"},
        {"~", nullptr, "\xEF\xBB\xBFXDG_DOCUMENTS_DIR=\"/after/mark\"\n"},
        {"", nullptr, nullptr},
        {nullptr, nullptr, nullptr},
        {"/", nullptr, nullptr},
    };
    // Replaces just the leading "~", so "~//" becomes the temporary home followed by two slashes.
    // No value stays apart from an empty one, so that a row can unset a variable.
    const auto expand = [&](const char* text) -> std::optional<std::string> {
        if (!text)
            return std::nullopt;
        const std::string s = text;
        return s.starts_with("~") ? home + s.substr(1) : s;
    };
    for (const Case& c : cases) {
        const auto homeValue = expand(c.home), configValue = expand(c.config);
        SCOPED_TRACE(std::string(c.home ? c.home : "(no HOME)") + " | " + (c.config ? c.config : "(unset)") + " | " +
                     (c.dirs ? c.dirs : "(no file)"));
        const ScopedEnv homeEnv("HOME", homeValue ? homeValue->c_str() : nullptr);
        const ScopedEnv configEnv("XDG_CONFIG_HOME", configValue ? configValue->c_str() : nullptr);
        // The file goes into both possible config folders, so a row tests how the file is read
        // whichever folder its XDG_CONFIG_HOME leads to. Removing it first keeps the text of the
        // row before out of a row that has no file.
        for (const std::string& folder : {home + "/.config", config}) {
            std::filesystem::remove(folder + "/user-dirs.dirs");
            if (c.dirs)
                temp.write(std::filesystem::relative(folder, temp.path()).string() + "/user-dirs.dirs", c.dirs);
        }
        std::string qt = QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                             .toStdString();
        // Qt may keep a slash at the end that documentsFolder drops, so "/elsewhere/papers/" is
        // compared as "/elsewhere/papers". The size check keeps the root folder "/" from becoming
        // empty.
        while (qt.size() > 1 && qt.back() == '/')
            qt.pop_back();
        EXPECT_EQ(documentsFolder(), qt);
    }
    // A folder or a FIFO in the file's place (Qt would wait on the FIFO) is no file.
    const ScopedEnv homeEnv("HOME", home.c_str());
    const ScopedEnv configEnv("XDG_CONFIG_HOME", config.c_str());
    const std::string dirs = config + "/user-dirs.dirs";
    std::filesystem::remove(dirs);
    std::filesystem::create_directory(dirs);
    EXPECT_EQ(documentsFolder(), home + "/Documents");
    // The folder is empty, so remove can delete it; mkfifo fails when the name is still taken.
    std::filesystem::remove(dirs);
    // Opening a FIFO for reading waits until a writer opens it, and none does here, so a plain
    // blocking open would hang the test.
    ASSERT_EQ(::mkfifo(dirs.c_str(), 0600), 0);
    EXPECT_EQ(documentsFolder(), home + "/Documents");
}

TEST(KnownFolders, ProgramAndWorkingFolder)
{
    const std::string exe = programFilePath();
    ASSERT_FALSE(exe.empty());
    // Ties the test to the name of the test program: renaming that build target means changing
    // this text too.
    EXPECT_EQ(exe.substr(exe.rfind('/') + 1), "platform_tests");
    EXPECT_EQ(currentFolder().front(), '/');
    EXPECT_NE(currentFolder().back(), '/');
    EXPECT_FALSE(documentsFolder().empty());
}

} // namespace
} // namespace tamrin
