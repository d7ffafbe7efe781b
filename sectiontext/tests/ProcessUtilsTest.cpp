/*
 * Checks the helpers that start programs, show text in a window and open files, by running real
 * programs and writing real files in the private temp folder. A ScopedCapture collects message
 * boxes, log lines and text-window requests, so a test calls a helper and then reads what was
 * collected. The lists grow through a test, so counts and indexes carry over from one step to the
 * next.
 */
#include "platform/AtomicFile.h"
#include "platform/PrivateTemp.h"
#include "platform/testing/CapturingServices.h"
#include "sectiontext/util/ProcessUtils.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tamrin {
namespace {

namespace fs = std::filesystem;

TEST(RunProgram, SuccessMeansExitStatusZero)
{
    fakes::ScopedCapture capture;
    EXPECT_TRUE(runProgram("/bin/true", {}, true));
    EXPECT_FALSE(runProgram("/bin/false", {}, true)) << "ran, exited 1: a failure";
    EXPECT_FALSE(runProgram("/bin/sh", {"-c", "exit 7"}, true));
    // Both operands hold a blank and a semicolon, so test sees three arguments and exits 0 only if
    // no shell splits them.
    EXPECT_TRUE(runProgram("/usr/bin/test", {"a; b", "=", "a; b"}, true)) << "the argument arrives whole";
    EXPECT_TRUE(capture.notifier.shown.empty()) << "exit statuses are not boxes";
    // The two lines come from /bin/false and the exit 7 run; the runs that ended with 0 add
    // nothing to the log.
    ASSERT_EQ(capture.log.lines.size(), 2u);
    EXPECT_NE(capture.log.lines[0].find("status 1"), std::string::npos);
}

TEST(RunProgram, MissingProgramIsReportedUnlessQuiet)
{
    fakes::ScopedCapture capture;
    const std::string missing = privateTempFolder() + "/not-here";
    EXPECT_FALSE(runProgram(missing, {}, true));
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_EQ(capture.notifier.shown[0].text, "Error locating / running executable!");
    EXPECT_EQ(capture.notifier.shown[0].severity, Severity::Warning);

    // The fourth argument is the quiet flag: the same missing path fails again, but the box count
    // stays at 1.
    EXPECT_FALSE(runProgram(missing, {}, true, true));
    EXPECT_FALSE(runProgram("true", {}, true, true)) << "bare names are not searched for";
    EXPECT_EQ(capture.notifier.shown.size(), 1u);

    // Quiet does not cover this case: a file that exists but may not be executed still raises a
    // box, so the count goes from 1 to 2.
    const std::string notExecutable = privateTempFolder() + "/plain.txt";
    ASSERT_EQ(writeFileAtomically(notExecutable, "x"), 0);
    EXPECT_FALSE(runProgram(notExecutable, {}, true, true));
    ASSERT_EQ(capture.notifier.shown.size(), 2u);
    EXPECT_EQ(capture.notifier.shown[1].text, "Error: file access permission violation!");
}

TEST(ShowTextInNotepad, WritesAPrivateFileAndHandsItToTheTextWindow)
{
    fakes::ScopedCapture capture;
    ASSERT_TRUE(showTextInNotepad({"line 1", "line 2"}, "../Report: x", true));
    ASSERT_EQ(capture.textWindow.shown.size(), 1u);
    const auto shown = capture.textWindow.shown[0]; // a copy: the list grows below
    EXPECT_EQ(fs::path(shown.path).parent_path(), fs::path(privateTempFolder()));
    // The first dot, the slash, the colon and the blank each become an underscore, so the title
    // names no other folder. rfind from position 0 tests the start alone and leaves the rest of
    // the name open.
    EXPECT_EQ(fs::path(shown.path).filename().string().rfind("_._Report__x", 0), 0u) << shown.path;
    EXPECT_EQ(fs::path(shown.path).extension(), ".txt");
    EXPECT_EQ(shown.title, "../Report: x");
    EXPECT_TRUE(shown.deleteAfter);
    std::string text;
    ASSERT_EQ(readWholeFile(shown.path, text, 1000), 0);
    EXPECT_EQ(text, "line 1\r\nline 2\r\n");

    ASSERT_TRUE(showTextInNotepad({"x"}, "Report", false));
    EXPECT_NE(capture.textWindow.shown[1].path, shown.path) << "each call gets its own file";
}

TEST(ShowTextInNotepad, WithoutATextWindowTheFileIsNotLeftBehind)
{
    // The entries are counted before and after, since the folder may hold files of other tests. No
    // capture is set up here, which leaves the call without a text window.
    const auto before = std::distance(fs::directory_iterator(privateTempFolder()), fs::directory_iterator());
    EXPECT_FALSE(showTextInNotepad({"x"}, "Orphan", true));
    const auto after = std::distance(fs::directory_iterator(privateTempFolder()), fs::directory_iterator());
    EXPECT_EQ(before, after);
}

TEST(ShellExecute, FilesBecomeFileUrlsAndErrorsAreNamed)
{
    EXPECT_EQ(shellTarget("-rf", "/tmp/docs"), "file:///tmp/docs/-rf") << "never an option";
    EXPECT_EQ(shellTarget("/a b/c#d.rtf", ""), "file:///a%20b/c%23d.rtf");
    EXPECT_EQ(shellTarget("../x.txt", "/tmp/docs"), "file:///tmp/x.txt");
    EXPECT_EQ(shellTarget("https://example.org/s?q=1", ""), "https://example.org/s?q=1");
    EXPECT_EQ(shellTarget("javascript:alert(1)", "/d"), "file:///d/javascript:alert(1)");

    std::string error = "stale";
    const std::string dir = privateTempFolder();
    // The folder exists and the file does not; in the next call the folder itself is missing,
    // which gives the path message instead.
    EXPECT_FALSE(shellExecuteWithMessage("open", "absent.rtf", "", dir, error));
    EXPECT_EQ(error, "The specified file was not found.");
    EXPECT_FALSE(shellExecuteWithMessage("open", "absent.rtf", "", dir + "/no-folder", error));
    EXPECT_EQ(error, "The specified path was not found.");
    ASSERT_EQ(writeFileAtomically(dir + "/doc.rtf", "x"), 0);
    EXPECT_FALSE(shellExecuteWithMessage("print", "doc.rtf", "", dir, error));
    EXPECT_EQ(error, "There is no application associated with the given file name extension.");

    const std::pair<int, const char*> texts[] = {
        {0, "The operating system is out of memory or resources."},
        {26, "A sharing violation occurred."},
        {32, "A sharing violation occurred."},
        {1155, "There is no application associated with the given file name extension."},
        {1223, "The function prompted the user for additional information, but the user canceled the request."},
        {4, "Error (unknown) running ShellExecute!"},
    };
    for (const auto& [result, text] : texts)
        EXPECT_EQ(shellExecuteErrorText(result), text) << result;
}

TEST(SystemErrorText, NamesTheError)
{
    EXPECT_EQ(systemErrorText(ENOENT), "No such file or directory");
}

} // namespace
} // namespace tamrin
