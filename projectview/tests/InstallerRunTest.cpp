// The installation run over packages the store wrote, into temporary trees.
#include "platform/PrivateTemp.h"
#include "platform/testing/CapturingServices.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/TempFolder.h"
#include "projectview/installer/InstallProgress.h"
#include "projectview/installer/InstallerStrings.h"
#include "projectview/installer/MasterInstallRun.h"
#include "projectview/testing/InstallerPackage.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>

namespace tamrin {
namespace {

namespace fs = std::filesystem;
using namespace installer;
using testing::PackageEntry;

// A file that can't be opened gives an empty string, not an error, so comparing with expected text
// fails for a missing file just as for a wrong one.
std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Read on the first call and kept for the whole process. The packages carry this text as their
// master, so a structured file can be compared with it byte for byte.
const std::string& masterText()
{
    static const std::string text = contents(std::string(TAMRIN_SOURCE_DIR) + "/master/tests/data/minimal.sgm");
    return text;
}

// Stands in for the progress window: it keeps what the run reports and plays the user who cancels.
// A test sets cancelAfter before the run and reads the other fields after it.
struct RecordingProgress final : InstallProgress {
    int range = 0;
    std::vector<int> values;
    int pumps = 0;
    int cancelAfter = -1; // pumps answered before the user cancels
    bool finished = false;
    void setRange(int maximum) override { range = maximum; }
    void setValue(int value) override { values.push_back(value); }
    // With cancelAfter negative the left side ends the test, so the run is not cancelled and pumps
    // stays 0. With cancelAfter 2, calls one and two answer false and the third makes pumps 3,
    // which is above 2, and cancels.
    bool pump() override { return cancelAfter >= 0 && ++pumps > cancelAfter; }
    void finish() override { finished = true; }
};

// "relative/path yyyy/mm/dd hh:mm:ss" per file under root, sorted.
std::string listing(const std::string& root)
{
    std::vector<std::string> lines;
    // Throws when root does not exist, so a test that calls this needs a run or a planted file to
    // have made the tree.
    for (const auto& f : fs::recursive_directory_iterator(root)) {
        if (!f.is_regular_file())
            continue;
        struct stat st {};
        ::stat(f.path().c_str(), &st);
        char when[32];
        // The modification time is formatted in local time, so the times expected by the tests are
        // local times too. The text takes 19 characters plus the terminator, well within the
        // buffer.
        std::strftime(when, sizeof when, "%Y/%m/%d %H:%M:%S", std::localtime(&st.st_mtime));
        lines.push_back(fs::relative(f.path(), root).string() + " " + when);
    }
    // Directory iteration has no defined order; without the sort the expected listings would match
    // by luck.
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

// Gives each test an empty temporary folder, a store and a capture of the messages shown. A test
// writes a package with package(), describes the targets with choice(), runs the installation,
// then looks at the tree under root and at the captured messages.
class InstallerRun : public ::testing::Test {
protected:
    testing::TempFolder temp{"tamrin-install"};
    // Built from temp, so it must stay declared after it. The slash at the end lets tests append
    // relative paths directly.
    std::string root = temp.path("tree") + "/";
    fakes::ScopedCapture capture;
    RixPIO store;

    // Writes to one fixed path, so a test that needs a second package closes the slot of the first
    // before calling again. The checks are EXPECT because ASSERT can't be used in a function that
    // returns a value.
    int package(const std::vector<PackageEntry>& entries)
    {
        const std::string path = temp.path("RixLum_2010.spp");
        EXPECT_TRUE(testing::writeInstallerPackage(path, entries, masterText()));
        const int slot = testing::openInstallerPackage(store, path);
        EXPECT_GT(slot, 0);
        return slot;
    }

    InstallChoice choice(std::initializer_list<int> products)
    {
        InstallChoice c;
        for (int p : products)
            c.products[static_cast<std::size_t>(p)] = true;
        // Both lists run in the order structured, Word, WordPerfect, Plus. The first French folder
        // is empty because structured files go to a single tree, which is why a structured master
        // counts once per place and the others twice.
        c.english = {root + "RixS2010/", root + "word/Rix2010/", root + "wp/Rix2010/", root + "plus/Rix2010/"};
        c.french = {"", root + "word/Lum2010/", root + "wp/Lum2010/", root + "plus/Lum2010/"};
        return c;
    }

    // Keeps the order of showing, so tests can take the first message by index and the last with
    // back().
    std::vector<std::string> shownOf(Severity severity) const
    {
        std::vector<std::string> v;
        for (const auto& m : capture.notifier.shown)
            if (m.severity == severity)
                v.push_back(m.text);
        return v;
    }

    void plant(const std::string& relative, const std::string& bytes = "old")
    {
        fs::create_directories(fs::path(root + relative).parent_path());
        // The unnamed stream closes at the end of the statement, so the bytes are on disk before
        // the run starts. An existing file is overwritten.
        std::ofstream(root + relative, std::ios::binary) << bytes;
    }
};

TEST_F(InstallerRun, WritesTheIssueTreeByDivisionCollectionAndLanguage)
{
    // 033000 has one place, division 3. 051200 has two, division 5 and collection 1, which becomes
    // Architectural in the structured tree and EARC or FARC in the others. 052100 is a deletion.
    // 019000 is a product entry for Word and Plus in English. The last number sets the day of the
    // file time: 4 gives 2020/05/04.
    const int slot = package({
        {"033000", {3}, {}, false, 0, -1, 1, "SECTION.sgm", 4},
        {"051200", {5}, {1}, false, 0, -1, 6, "SECTION.sgm", 5},
        {"052100", {5}, {}, true},
        {"019000", {}, {}, false, productBit(Word) | productBit(Plus), 0, 1, "SECTION.sgm", 6},
    });
    for (const char* old : {"RixS2010/05/052100.sgm", "word/Rix2010/E05/ES052100.rtf", "word/Lum2010/F05/FD052100.rtf",
                            "plus/Rix2010/E05/ES052100.mas", "plus/Lum2010/F05/FD052100.mas"})
        plant(old);
    // Shares a folder with a file to be deleted, so a run that cleared the folder instead of the
    // named file would be noticed.
    plant("plus/Rix2010/E05/keep.mas");
    MasterInstallRun run(store, slot, choice({Structured, Word, Plus}), nullptr);
    EXPECT_EQ(run.installMasters(), 0);

    EXPECT_EQ(contents(root + "plus/Rix2010/E05/keep.mas"), "old") << "only a deleted section's files go";
    // Taken away once checked, because its time is the moment of planting and could not be written
    // into the listing below.
    fs::remove(root + "plus/Rix2010/E05/keep.mas");
    // The full listing also proves the five planted 052100 files are gone. 019000 keeps the
    // extension .mas even in the Word folder, where the masters become .rtf.
    EXPECT_EQ(listing(root), "RixS2010/03/033000.sgm 2020/05/04 10:20:30\n"
                             "RixS2010/05/051200.sgm 2020/05/05 10:20:30\n"
                             "RixS2010/Architectural/051200.sgm 2020/05/05 10:20:30\n"
                             "plus/Lum2010/F03/FD033000.mas 2020/05/04 10:20:30\n"
                             "plus/Lum2010/F05/FD051200.mas 2020/05/05 10:20:30\n"
                             "plus/Lum2010/FARC/FD051200.mas 2020/05/05 10:20:30\n"
                             "plus/Rix2010/E03/ES033000.mas 2020/05/04 10:20:30\n"
                             "plus/Rix2010/E05/ES051200.mas 2020/05/05 10:20:30\n"
                             "plus/Rix2010/EARC/ES051200.mas 2020/05/05 10:20:30\n"
                                 "plus/Rix2010/ES019000.mas 2020/05/06 10:20:30\n"
                                 "word/Lum2010/F03/FD033000.rtf 2020/05/04 10:20:30\n"
                                 "word/Lum2010/F05/FD051200.rtf 2020/05/05 10:20:30\n"
                                 "word/Lum2010/FARC/FD051200.rtf 2020/05/05 10:20:30\n"
                                 "word/Rix2010/E03/ES033000.rtf 2020/05/04 10:20:30\n"
                                 "word/Rix2010/E05/ES051200.rtf 2020/05/05 10:20:30\n"
                                 "word/Rix2010/EARC/ES051200.rtf 2020/05/05 10:20:30\n"
                                 "word/Rix2010/ES019000.mas 2020/05/06 10:20:30\n");
    const InstallCounts& n = run.counts();
    // Three places make 3 structured files, and 3 places in 2 languages make 6 each for Word and
    // Plus. The product entry adds 2, one per product. The deletions are 1 structured file plus 2
    // languages in 2 products, so 5.
    EXPECT_EQ(n.structured, 3);
    EXPECT_EQ(n.word, 6);
    EXPECT_EQ(n.plus, 6);
    EXPECT_EQ(n.entries, 2);
    EXPECT_EQ(n.deleted, 5);
    // The RTF opening shows the file was converted and is not the master's own text under another
    // extension.
    EXPECT_EQ(contents(root + "word/Rix2010/E03/ES033000.rtf").substr(0, 5), "{\\rtf");
    EXPECT_EQ(contents(root + "RixS2010/03/033000.sgm"), masterText());
    const auto infos = shownOf(Severity::Info);
    // ASSERT, because the lines below index both messages.
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0], "Files written:\n\t3 structured master file(s),\n\t6 Word file(s),\n\t6 Plus file(s),"
                        "\n\t2 other file(s).\nFiles deleted:\t5 other file(s).");
    EXPECT_EQ(infos[1], installerString(inststr::Complete) + "\n\n" + installerString(inststr::CompleteNext));
    EXPECT_TRUE(shownOf(Severity::Error).empty());
}

bool hasScratchFiles()
{
    // Looks in the process's private temporary folder, not in the test's own. rfind from position
    // 0 is a test for the prefix.
    for (const auto& f : fs::directory_iterator(privateTempFolder()))
        if (f.path().filename().string().rfind("PWP", 0) == 0)
            return true;
    return false;
}

// Runs one package through five converter outcomes. A converter that fails, hangs or is absent
// costs its own files but not the run, which still returns 0 and names the reason in a message.
TEST_F(InstallerRun, WordPerfectFilesComeOnlyFromTheConverterWhenItSucceeds)
{
    const int slot = package({{"033000", {3}}});
    struct Case {
        const char* what;
        const char* script; // null: no converter installed
        int written;
        const char* message;
    };
    // The script takes its source as the second argument and its target as the third. The one that
    // copies gives 2 files, one per language; the sleeping one goes far past the limit set below.
    const Case cases[] = {
        {"converter writes", "cp \"$2\" \"$3\"\n", 2, nullptr},
        {"converter fails", "exit 1\n", 0, "status 1"},
        {"converter hangs", "sleep 30\n", 0, "was stopped"},
        {"converter writes nothing", "exit 0\n", 0, "wrote no file"},
        {"no converter", nullptr, 0, "RixWPcvt is not installed"},
    };
    for (const Case& c : cases) {
        capture.notifier.shown.clear();
        // Files of the case before would otherwise pass for files written by this one.
        fs::remove_all(root);
        InstallChoice ch = choice({WordPerfect});
        ch.converterExpectedAt = temp.path("bin/RixWPcvt");
        ch.converterLimitMs = 300;
        if (c.script) {
            fs::create_directories(temp.path("bin"));
            // The stream must be closed before the run starts the script, since Linux refuses to
            // execute a file still open for writing. The unnamed object sees to that.
            std::ofstream(ch.converterExpectedAt) << "#!/bin/sh\n" << c.script;
            fs::permissions(ch.converterExpectedAt, fs::perms::owner_all);
            // The last case leaves this unset while the script of the case before still lies in
            // bin, so it is the unset field, not a missing file, that stands for no converter.
            ch.converter = ch.converterExpectedAt;
        }
        MasterInstallRun run(store, slot, ch, nullptr);
        EXPECT_EQ(run.installMasters(), 0) << c.what;
        EXPECT_EQ(run.counts().wordPerfect, c.written) << c.what;
        // Holds for the stopped and failed conversions too, not just for the one that succeeds.
        EXPECT_FALSE(hasScratchFiles()) << c.what;
        const std::string english = root + "wp/Rix2010/E03/ES033000.wpd";
        EXPECT_EQ(fs::exists(english), c.written > 0) << c.what;
        if (c.written) {
            EXPECT_EQ(listing(root + "wp/"), "Lum2010/F03/FD033000.wpd 2020/05/04 10:20:30\n"
                                             "Rix2010/E03/ES033000.wpd 2020/05/04 10:20:30\n");
            // The converter only copies its input, so different results mean the two languages
            // were handed over as different sources.
            EXPECT_NE(contents(english), contents(root + "wp/Lum2010/F03/FD033000.wpd")) << "each language its own";
            // A case that writes has no expected message, and searching for a null pointer below
            // would be undefined.
            continue;
        }
        bool named = false;
        for (const auto& m : capture.notifier.shown)
            named = named || m.text.find(c.message) != std::string::npos;
        EXPECT_TRUE(named) << c.what;
        // The warning that nothing was written comes last, after the reason given for the
        // converter.
        EXPECT_EQ(shownOf(Severity::Warning).back(), installerString(inststr::NothingWritten)) << c.what;
    }
}

// Package names that climb with a slash or a backslash, or start at the filesystem root, must be
// refused for writing and for deleting alike. The run carries on and returns 0, with an error for
// each refusal.
TEST_F(InstallerRun, NamesFromThePackageStayInsideTheTargets)
{
    const int slot = package({
        {"../x00", {3}},
        {"/etc00", {}, {}, false, productBit(Word)},
        {"..\\x00", {5}, {}, true},
    });
    // Lies beside the tree, where a deletion that followed the parent step could reach it.
    plant("../outside.mas");
    MasterInstallRun run(store, slot, choice({Structured, Word, Plus}), nullptr);
    EXPECT_EQ(run.installMasters(), 0);
    EXPECT_EQ(run.counts().written() + run.counts().deleted, 0);
    EXPECT_TRUE(fs::exists(root + "../outside.mas"));
    std::vector<std::string> outside;
    for (const auto& f : fs::directory_iterator(temp.path()))
        outside.push_back(f.path().filename().string());
    std::sort(outside.begin(), outside.end());
    // The package, the planted file and the tree itself are what the test put there; one more name
    // would be a file written outside the targets.
    EXPECT_EQ(outside, (std::vector<std::string>{"RixLum_2010.spp", "outside.mas", "tree"}));
    // The master and the deletion entry once, the product entry in each language.
    EXPECT_EQ(shownOf(Severity::Error).size(), 4u);
}

TEST_F(InstallerRun, AFailedWriteKeepsTheFileInstalledBefore)
{
    const int slot = package({{"033000", {3}}});
    plant("word/Rix2010/E03/ES033000.rtf", "installed before");
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // By default this signal ends the process when a write passes the size limit. Ignored, the
    // write returns an error instead, and that is the path under test.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64; // no RTF file fits: every write fails part-way
    ::setrlimit(RLIMIT_FSIZE, &small);
    MasterInstallRun run(store, slot, choice({Word}), nullptr);
    // The result is kept and checked after the limit and the signal handler are restored, so that
    // the test's own output is not caught by the 64-byte limit.
    const int rc = run.installMasters();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(run.counts().word, 0);
    EXPECT_EQ(contents(root + "word/Rix2010/E03/ES033000.rtf"), "installed before");
    // French had no earlier file, so a failed write must leave nothing under the final name. The
    // two errors below are one per language.
    EXPECT_EQ(listing(root).find("F03/FD033000.rtf"), std::string::npos);
    EXPECT_EQ(shownOf(Severity::Error).size(), 2u);
}

// Killed at any write (each file's write cut short, then the process ended),
// the run leaves every file it replaces as installed before or as a whole
// run writes it.
TEST_F(InstallerRun, AKillAtAnyWriteLeavesEachFileOldOrNewWhole)
{
    const int slot = package({{"033000", {3}}, {"034000", {3}}, {"035000", {3}}});
    // One file per product, each from a different section, so that the kills fall at different
    // stages of the run.
    const std::vector<std::string> files = {"RixS2010/03/033000.sgm", "word/Rix2010/E03/ES034000.rtf",
                                            "plus/Rix2010/E03/ES035000.mas"};
    // Each turn starts from the same old files, with no temporary left by the turn before.
    const auto planted = [&] {
        fs::remove_all(root);
        for (const std::string& f : files)
            plant(f, "installed before");
    };
    planted();
    {
        // An undisturbed run supplies the new contents that the interrupted ones are compared
        // with.
        MasterInstallRun whole(store, slot, choice({Structured, Word, Plus}), nullptr);
        ASSERT_EQ(whole.installMasters(), 0);
    }
    std::map<std::string, std::string> written;
    for (const std::string& f : files)
        written[f] = contents(root + f);
    int killed = 0;
    // The limit grows until no file reaches it. If the largest file had 1200 bytes, the limits 0,
    // 499 and 998 would cut it and 1497 would let the run finish.
    for (std::size_t limit = 0;; limit += 499) {
        planted();
        // The run happens in a child process, because the kill must not end the test itself. What
        // comes back is how the child ended; the files are read from disk.
        const testing::ChildEnd end = testing::runUnderFileSizeLimit(limit, false, [&] {
            MasterInstallRun run(store, slot, choice({Structured, Word, Plus}), nullptr);
            return run.installMasters() == 0;
        });
        bool whole = true;
        for (const std::string& f : files) {
            const std::string now = contents(root + f);
            EXPECT_TRUE(now == "installed before" || now == written[f]) << f << " at " << limit;
            // One file still old is enough to keep the loop going.
            whole = whole && now == written[f];
        }
        // A write cut right at the limit fails without a kill; the run goes on past it.
        if (end == testing::ChildEnd::Finished && whole)
            break;
        // Stops the loop on an end that is neither a kill nor a finished run; a higher limit might
        // not cure it and the loop has no other bound.
        ASSERT_NE(end, testing::ChildEnd::Other) << limit;
        ++killed;
    }
    EXPECT_GE(killed, 3);
    // A run killed in its first file leaves its temporary; the next whole run
    // removes it as it writes the same file.
    planted();
    // Ten bytes are too few for the first file, so the child dies while its temporary is still
    // there.
    ASSERT_EQ(testing::runUnderFileSizeLimit(10, false, [&] {
                  MasterInstallRun run(store, slot, choice({Structured, Word, Plus}), nullptr);
                  return run.installMasters() == 0;
              }),
              testing::ChildEnd::Killed);
    auto temporaries = [&] {
        std::vector<std::string> left;
        for (const auto& f : fs::recursive_directory_iterator(root))
            if (f.path().filename().string().ends_with(".new"))
                left.push_back(f.path().string());
        return left;
    };
    // Without a leftover here the check at the end would pass without proving the clean-up.
    ASSERT_FALSE(temporaries().empty());
    // The limit is 1 GiB, far above these files, so this run goes through to its end.
    ASSERT_EQ(testing::runUnderFileSizeLimit(std::size_t{1} << 30, false, [&] {
                  MasterInstallRun run(store, slot, choice({Structured, Word, Plus}), nullptr);
                  return run.installMasters() == 0;
              }),
              testing::ChildEnd::Finished);
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

// Numbers count up from 100000 and each section lies in division 3 alone, so it makes one file per
// product and language.
std::vector<PackageEntry> masters(int count)
{
    std::vector<PackageEntry> v;
    for (int i = 0; i < count; ++i)
        v.push_back({std::to_string(100000 + i), {3}});
    return v;
}

TEST_F(InstallerRun, CancelStopsBetweenFilesAndLeavesNoPartialFile)
{
    const int slot = package(masters(30));
    RecordingProgress progress;
    // The third pump cancels. 30 sections in 2 languages and 2 products would give 120 files, so
    // the count must end between 0 and 120.
    progress.cancelAfter = 2;
    MasterInstallRun run(store, slot, choice({Word, Plus}), &progress);
    EXPECT_EQ(run.installMasters(), MasterInstallRun::kCancelled);
    const int written = run.counts().written();
    EXPECT_GT(written, 0);
    EXPECT_LT(written, 120);
    int files = 0;
    for (const auto& f : fs::recursive_directory_iterator(root))
        if (f.is_regular_file()) {
            ++files;
            const std::string ext = f.path().extension().string();
            // An unfinished temporary would show here by its extension, as its name ends in .new.
            EXPECT_TRUE(ext == ".rtf" || ext == ".mas") << f.path();
        }
    // The counts and the disk must agree: a file is counted when it stands complete under its
    // final name.
    EXPECT_EQ(files, written);
    EXPECT_TRUE(progress.finished);
    EXPECT_EQ(shownOf(Severity::Info).back(), installerString(inststr::Cancelled));
}

TEST_F(InstallerRun, TheBarMovesEveryTwoFilesInSmallRunsAndEveryTenInLarger)
{
    // 15 sections in two languages are 30 files and move by 2; 100 sections are 200 files and move
    // by 10.
    for (const auto& [sections, step] : {std::pair{15, 2}, std::pair{100, 10}}) {
        const int slot = package(masters(sections));
        RecordingProgress progress;
        MasterInstallRun run(store, slot, choice({Plus}), &progress);
        EXPECT_EQ(run.installMasters(), 0);
        EXPECT_EQ(run.progressStep(), step);
        EXPECT_EQ(progress.range, sections * 2);
        ASSERT_GE(progress.values.size(), 2u);
        // The first and the last value are left out: they are the start and the end of the bar,
        // not steps.
        for (std::size_t i = 1; i + 1 < progress.values.size(); ++i)
            EXPECT_EQ(progress.values[i] % step, 0) << sections;
        // One value at the start, one per step and one at the end: 1 + 30 / 2 + 1 = 17 for the
        // small run and 1 + 200 / 10 + 1 = 22 for the larger.
        EXPECT_EQ(static_cast<int>(progress.values.size()), 1 + sections * 2 / step + 1) << sections;
        EXPECT_EQ(progress.values.back(), sections * 2);
        // The next round writes its package to the same path and its files to the same tree, so
        // the tree is emptied and the slot closed first.
        fs::remove_all(root);
        (void)store.closeProject(slot, true);
    }
}

} // namespace
} // namespace tamrin
