/*
 * Checks how TraceFiles names, creates and extends files, using a real temporary folder. Each test
 * takes a path from Folder, points a TraceFiles at it with tracing on or off, appends lines and
 * then looks at the disk. append reports whether the line was written. pathOf gives the path
 * really used, which can differ from the name asked for, so appended text is read back through it.
 */
#include "master/driver/TraceFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace tamrin {
namespace {

namespace fs = std::filesystem;

// The process id and the test's name in the path keep parallel runs apart. The constructor clears
// leftovers but creates nothing, and the test with tracing off relies on that.
struct Folder {
    fs::path path;
    Folder()
    {
        path = fs::temp_directory_path() / ("tamrin-trace-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
    }
    ~Folder() { fs::remove_all(path); }
    std::string read(const std::string& p) const
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST(TraceFiles, NothingIsWrittenWhileTracingIsOff)
{
    Folder f;
    TraceFiles off(false, f.path.string());
    EXPECT_FALSE(off.append("PSECT.TRC", "line\n"));
    EXPECT_FALSE(fs::exists(f.path));
}

TEST(TraceFiles, NamesAreReducedAndStayInsideTheFolder)
{
    Folder f;
    TraceFiles t(true, f.path.string());
    ASSERT_TRUE(t.append("../../etc/X01 11 00.TRC", "a\n"));
    const std::string p = t.pathOf("../../etc/X01 11 00.TRC");
    EXPECT_EQ(fs::path(p).parent_path(), f.path);
    const std::string name = fs::path(p).filename().string();
    EXPECT_EQ(name.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz._-"),
              std::string::npos);
    // Compared for equality, so a single permission bit for group or others fails the test.
    EXPECT_EQ(fs::status(f.path).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(TraceFiles, FirstUseCreatesLaterUsesAppendAndOldFilesAreNeverReused)
{
    Folder f;
    fs::create_directories(f.path);
    { std::ofstream(f.path / "PDIV.TRC") << "someone else's\n"; }
    // A link planted under the name of another trace file is not followed.
    fs::create_symlink(f.path / "elsewhere", f.path / "PMINI.TRC");

    TraceFiles t(true, f.path.string());
    ASSERT_TRUE(t.append("PDIV.TRC", "one\n"));
    ASSERT_TRUE(t.append("PDIV.TRC", "two\n"));
    EXPECT_EQ(f.read((f.path / "PDIV.TRC").string()), "someone else's\n");
    EXPECT_EQ(fs::path(t.pathOf("PDIV.TRC")).filename(), "PDIV-1.TRC");
    EXPECT_EQ(f.read(t.pathOf("PDIV.TRC")), "one\ntwo\n");

    ASSERT_TRUE(t.append("PMINI.TRC", "m\n"));
    // exists follows links, so a write through the planted link would make this true.
    EXPECT_FALSE(fs::exists(f.path / "elsewhere"));
    EXPECT_EQ(fs::path(t.pathOf("PMINI.TRC")).filename(), "PMINI-1.TRC");
}

} // namespace
} // namespace tamrin
