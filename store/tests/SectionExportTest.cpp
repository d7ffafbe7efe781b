// Sections exported into a folder: their names (keys, prefixes, duplicates,
// outside files with their stored folders), names from the project file kept
// inside the folder, existing files never half-replaced, and the RTF a word
// processor reads back.
#include "StoreFixture.h"
#include "platform/testing/FileSizeLimit.h"

#include "store/project/ExportFolder.h"
#include "store/project/SectionExportPath.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sys/mount.h>
#include <unistd.h>

namespace tamrin::testing {
namespace {

namespace fs = std::filesystem;

TEST(SectionExportPath, StoredNamesStayInsideTheFolder)
{
    // The relative path is compared only in rows that expect Ok, so the refused rows leave it
    // empty.
    struct Case {
        const char* stored;
        StoreError rc;
        const char* relative;
    };
    // A leading drive or separator is dropped and backslashes become slashes. Dot parts are
    // resolved as the path is read: in a/./b/../spec.docx the ".." cancels b and leaves
    // a/spec.docx. In C:\a\..\..\escape.docx the first ".." cancels a and the second would climb
    // above the folder, so the name is refused. A drive in the middle, a path that ends in a
    // separator and an empty name are refused too.
    const Case cases[] = {
        {"C:\\Word\\Docs\\spec.docx", err::Ok, "Word/Docs/spec.docx"},
        {"\\Word\\spec.docx", err::Ok, "Word/spec.docx"},
        {"spec.docx", err::Ok, "spec.docx"},
        {"a/./b/../spec.docx", err::Ok, "a/spec.docx"},
        {"..\\..\\escape.docx", err::NoName, ""},
        {"C:\\a\\..\\..\\escape.docx", err::NoName, ""},
        {"/etc/../../passwd", err::NoName, ""},
        {"a\\C:b\\x.docx", err::NoName, ""},
        {"C:\\Word\\", err::NoName, ""},
        {"", err::NoName, ""},
    };
    for (const Case& c : cases) {
        SectionExportPath p;
        EXPECT_EQ(splitStoredExportName(c.stored, p), c.rc) << c.stored;
        if (c.rc == err::Ok) {
            EXPECT_EQ(p.relative(), c.relative) << c.stored;
        }
    }
    EXPECT_EQ(exportFileNamePart("D:\\x\\y.rtf"), "y.rtf");
    // A drive letter counts as a separator of its own, so it goes even with no backslash after it.
    EXPECT_EQ(exportFileNamePart("D:y.rtf"), "y.rtf");

    // One set of used names serves the whole loop. Each name is compared with those handed out
    // before it, while the path object starts fresh each time.
    UsedExportNames used;
    std::vector<std::string> got;
    for (const char* name : {"ES011000.rtf", "ES011000.rtf", "ES011000.rtf", "spec.docx", "spec.docx"}) {
        SectionExportPath p;
        p.file = name;
        makeExportNameUnique(p, used);
        got.push_back(p.file);
    }
    // The first use keeps its name and later ones get a number before the extension. The numbering
    // runs per name: after ES011000_2.rtf the second spec.docx starts at _1 again.
    EXPECT_EQ(got, (std::vector<std::string>{"ES011000.rtf", "ES011000_1.rtf", "ES011000_2.rtf", "spec.docx",
                                             "spec_1.docx"}));
}

// A line-format section as a file holds it, with a word of its own in its
// body (the header goes to the RTF's page header).
std::string sectionText(const std::string& word)
{
    std::string text =
        StoreFixture::contents(std::string(TAMRIN_SOURCE_DIR) + "/sectiontext/tests/data/sections/en_format0.mas");
    // The first "surface" in the sample, seven letters long, gives way to the test's word. Tests
    // look for that word later to tell whose text a file holds, so a sample without "surface"
    // would come back unmarked and fail them.
    const auto p = text.find("surface");
    if (p != std::string::npos)
        text.replace(p, 7, word);
    return text;
}

std::vector<std::string> filesUnder(const std::string& root)
{
    std::vector<std::string> out;
    // The iterator yields folders as well as files, so a stored folder shows up in the expected
    // lists as an entry of its own. It promises no order, hence the sort before comparing.
    for (const auto& f : fs::recursive_directory_iterator(root))
        out.push_back(fs::relative(f.path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
}

class SectionExport : public StoreFixture {
public:
    SectionExport()
    {
        // The member out is set by its initializer before this body runs, so the export folder can
        // be made here. Each test starts with an empty project and an empty folder.
        EXPECT_EQ(store.createProject(0, slot, 0, 0, false, path("p.spp"), true), err::Ok);
        fs::create_directories(out);
    }

    // A source type of 5 goes with outside files in these tests, and their stored name then
    // decides the name of the export. For the other sections the file name is built from the
    // number, so the default stored name does not matter.
    codenum addSection(const std::string& number, const std::string& body, int sourceType,
                       const std::string& stored = "sec.mas")
    {
        codenum code = kNoSection;
        EXPECT_EQ(store.addSectionBuffer(slot, entry(number, "T " + number, sourceType), stored, code, body, false,
                                         nullptr, 0),
                  err::Ok);
        // Marks the new section as selected. Items count from 1 and the array from 0.
        store.runtime(code).selectionMark[static_cast<std::size_t>(codeItem(code) - 1)] = 1;
        return code;
    }

    StoreError exportAll(SectionExportOptions& options, bool overwrite, int* exported = nullptr)
    {
        int n = 0, removed = 0, other = 0;
        // The counts of removed and other sections are dropped here; a test that needs them calls
        // the store directly. The number exported is handed back after a failure as well.
        const StoreError rc = store.exportAllSections(slot, out, n, removed, other, options, 0, overwrite);
        if (exported)
            *exported = n;
        return rc;
    }

    int slot = 0;
    std::string out = path("export");
};

TEST_F(SectionExport, NamesFollowKeysPrefixesAndStoredFolders)
{
    addSection("011000", sectionText("ALPHA"), 0);
    addSection("011000", sectionText("BETA"), 0);
    const codenum french = addSection("012000", sectionText("GAMMA"), 0);
    // The French flag changes the prefix: this section comes out as FD012000.mas, where the others
    // begin with ES.
    store.getSectionRecord(french).format.flags |= FormatSettings::kFrench;
    const codenum suffixed = addSection("013000", sectionText("DELTA"), 0);
    // The suffix holds the number 2 on top of 0x80. In the batch it reads ES013000_02.mas, and in
    // the single export below it is joined without an underscore as 01300002.mas.
    store.getSectionRecord(suffixed).entry.numberSuffix1 = 0x80 + 2;
    addSection("014000", "outside words", 5, "C:\\Word\\Docs\\spec.docx");
    const codenum kept = addSection("015000", "kept words", 5, "C:\\Word\\Docs\\kept.docx");
    // With this flag the stored folders are kept below the export folder, giving
    // Word/Docs/kept.docx. The section before it lacks the flag, so its spec.docx lands directly
    // in the folder.
    store.getSectionRecord(kept).entry.flags47 |= SectionEntry::kKeepsDrive;

    SectionExportOptions options;
    options.targetKind = 1;
    int exported = 0;
    ASSERT_EQ(exportAll(options, false, &exported), err::Ok);
    EXPECT_EQ(exported, 6);
    // Eight entries for six exports, as Word and Word/Docs are folders. The sort goes by character
    // code, which puts capitals before small letters and spec.docx last.
    EXPECT_EQ(filesUnder(out), (std::vector<std::string>{"ES011000.mas", "ES011000_1.mas", "ES013000_02.mas",
                                                          "FD012000.mas", "Word", "Word/Docs", "Word/Docs/kept.docx",
                                                          "spec.docx"}));
    EXPECT_EQ(contents(out + "/spec.docx"), "outside words");
    // Duplicates are numbered in the order of the sections: the one added second carries the _1.
    EXPECT_NE(contents(out + "/ES011000_1.mas").find("BETA"), std::string::npos);

    // One section alone, without prefixes: the key with its sub-number unjoined.
    std::string name;
    // The fifth argument is false, which leaves the ES prefix off. The empty name goes in and
    // comes back as the full path of the written file.
    ASSERT_EQ(store.exportSection(suffixed, name, out, nullptr, false, 0, false, nullptr), err::Ok);
    EXPECT_EQ(name, out + "/01300002.mas");
    // And once more: the file is there and left alone.
    const std::string before = contents(name);
    // The name is passed in as well as out, so it is emptied to give the second call the same
    // start as the first.
    name.clear();
    // An existing file is reported as err::FileMissing, in spite of what that name suggests. The
    // path that stood in the way is still returned, so a caller can show it.
    EXPECT_EQ(store.exportSection(suffixed, name, out, nullptr, false, 0, false, nullptr), err::FileMissing);
    EXPECT_EQ(name, out + "/01300002.mas");
    EXPECT_EQ(contents(name), before);
    // A refused export must close the section again, or later work on it would find it open.
    EXPECT_FALSE(store.isSectionOpen(suffixed));
}

TEST_F(SectionExport, ACallersNameIsAWholePathOrAFileName)
{
    const codenum code = addSection("020000", sectionText("ZETA"), 0);
    const codenum outside = addSection("021000", "outside words", 5, "C:\\Word\\spec.docx");
    // targetKind picks the written format: in these rows 2 gives .rtf and 3 gives .mas. With
    // nameIsNotPath at 0 the name is used as it stands; at 1 at most its last part is used, and
    // the file goes into the folder.
    struct Case {
        codenum code;
        int targetKind;
        int nameIsNotPath;
        std::string name;
        std::string written;
    };
    const Case cases[] = {
        {code, 2, 0, out + "/chosen.rtf", out + "/chosen.rtf"},          // the caller's whole path
        {code, 3, 1, "C:\\wp\\forwp", out + "/forwp.mas"},             // only its file name, in the folder
        {code, 2, 1, "ignored", out + "/ES020000.rtf"},                   // a name that does not apply
        {outside, 2, 1, "D:\\renamed", out + "/renamed.docx"},          // the stored extension kept
    };
    for (const Case& c : cases) {
        SectionExportOptions options;
        options.targetKind = c.targetKind;
        options.nameIsNotPath = c.nameIsNotPath;
        // The export overwrites the name with the path it wrote, so each row works on a copy of
        // its constant text.
        std::string name = c.name;
        ASSERT_EQ(store.exportSection(c.code, name, out, &options, true, 0, false, nullptr), err::Ok) << c.name;
        // The returned name must equal the file really written, also where the caller's name was
        // shortened, completed with an extension or ignored.
        EXPECT_EQ(name, c.written);
        EXPECT_TRUE(fs::is_regular_file(c.written)) << c.written;
    }
    EXPECT_EQ(contents(out + "/renamed.docx"), "outside words");
    EXPECT_NE(contents(out + "/forwp.mas").find("ZETA"), std::string::npos);
}

TEST_F(SectionExport, StoredNamesNeverLeaveTheExportFolder)
{
    const codenum climbing = addSection("014000", "escape", 5, "C:\\..\\..\\escape.docx");
    // The flag makes the stored folders count. Once the drive is off, the first ".." already
    // climbs above the export folder, so the name is refused and nothing is written.
    store.getSectionRecord(climbing).entry.flags47 |= SectionEntry::kKeepsDrive;
    std::string name;
    EXPECT_EQ(store.exportSection(climbing, name, out, nullptr, true, 0, false, nullptr), err::NoName);
    EXPECT_FALSE(store.isSectionOpen(climbing));

    // A link inside the folder where a stored folder should be is not followed.
    const std::string outside = path("elsewhere");
    fs::create_directories(outside);
    // The link has the same name as the folder that the next stored name asks for. Following it
    // would put inside.docx into the outside folder, so that folder must still be empty after the
    // call.
    fs::create_directory_symlink(outside, out + "/Linked");
    const codenum linked = addSection("015000", "linked", 5, "\\Linked\\inside.docx");
    store.getSectionRecord(linked).entry.flags47 |= SectionEntry::kKeepsDrive;
    name.clear();
    EXPECT_EQ(store.exportSection(linked, name, out, nullptr, true, 0, false, nullptr), err::PathNotFound);
    EXPECT_TRUE(fs::is_empty(outside));
    // These are the places one and two levels above the export folder, where a climbing name would
    // have landed.
    EXPECT_FALSE(fs::exists(path("escape.docx")));
    EXPECT_FALSE(fs::exists(dir + "/../escape.docx"));

    // Removal deletes a regular file, never a link's target.
    RixPIOCore& core = RixPIOCore::of(store);
    const codenum plain = addSection("016000", "plain", 0);
    // The link is made before its target exists, which a symbolic link allows; the next line then
    // creates the victim. It bears the very name that the removal works out for this section, so
    // the removal meets it.
    fs::create_symlink(outside + "/victim.mas", out + "/ES016000.mas");
    std::ofstream(outside + "/victim.mas") << "keep";
    name.clear();
    EXPECT_EQ(core.removeExportedSectionFile(plain, name, out, 0, 0, true), err::WorkingFileUndeletable);
    EXPECT_EQ(contents(outside + "/victim.mas"), "keep");
    fs::remove(out + "/ES016000.mas");
    name.clear();
    // With the link gone there is nothing under that name. This has its own code, distinct from a
    // file that cannot be deleted, so a caller can treat it as harmless.
    EXPECT_EQ(core.removeExportedSectionFile(plain, name, out, 0, 0, true), err::NothingToRemove);
    // The assignment empties the name and yields the variable itself, so it can be passed by
    // reference. The true after the options asks for the ES prefix; without it the file would have
    // another name than the one the removal looks for.
    ASSERT_EQ(store.exportSection(plain, name = "", out, nullptr, true, 0, false, nullptr), err::Ok);
    name.clear();
    EXPECT_EQ(core.removeExportedSectionFile(plain, name, out, 0, 0, true), err::Ok);
    EXPECT_FALSE(fs::exists(out + "/ES016000.mas"));
}

TEST_F(SectionExport, OutsideFilesAreRemovedOrStampedWithTheirDate)
{
    // An outside file the project no longer wants is taken out of the folder.
    const codenum gone = addSection("019000", "old words", 5, "C:\\Word\\old.docx");
    // With these two bits set, the batch deletes the section's earlier export instead of writing a
    // new one. That is why n is 1 and removed is 1 for two sections.
    store.getSectionRecord(gone).entry.attributeMask |= 0x40 | 0x20;
    std::ofstream(out + "/old.docx") << "previous export";
    // An outside file keeps the date its entry carries.
    const codenum dated = addSection("019100", "dated words", 5, "C:\\Word\\dated.docx");
    store.getSectionRecord(dated).entry.date.set(2019, 5, 17, 10, 30, 0);

    SectionExportOptions options;
    options.targetKind = 2;
    int n = 0, removed = 0, other = 0;
    ASSERT_EQ(store.exportAllSections(slot, out, n, removed, other, options, 0, false), err::Ok);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(filesUnder(out), std::vector<std::string>{"dated.docx"});
    EXPECT_EQ(contents(out + "/dated.docx"), "dated words");
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, so 2019 becomes 119 and May becomes 4. The
    // -1 in tm_isdst lets mktime find out whether daylight saving applies, and the entry's date is
    // thus read as local time.
    when.tm_year = 119;
    when.tm_mon = 4;
    when.tm_mday = 17;
    when.tm_hour = 10;
    when.tm_min = 30;
    when.tm_isdst = -1;
    const auto stamped = fs::last_write_time(out + "/dated.docx");
    // The file clock may count from another starting point than the system clock, so the time is
    // converted before its seconds are compared with those of mktime.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::file_clock::to_sys(stamped).time_since_epoch());
    EXPECT_EQ(seconds.count(), std::mktime(&when));

    // Run again: nothing is left to remove, and that is no error.
    fs::remove(out + "/dated.docx");
    // The dated file had to go first, because this batch runs without overwrite and would stop at
    // it. The variable removed still holds 1 from the first run and must read 0 now, so the counts
    // are set anew by each call.
    ASSERT_EQ(store.exportAllSections(slot, out, n, removed, other, options, 0, false), err::Ok);
    EXPECT_EQ(removed, 0);
}

TEST_F(SectionExport, AFailedExportLeavesTheOldFileWhole)
{
    // A structured section whose text converts to nothing.
    const codenum empty = addSection("017000", "Plain words where a master should be, and no markup.\r\n", 1);
    SectionExportOptions options;
    options.targetKind = 1;
    // Stands in for an earlier export under the name this section gets. Its text must survive both
    // refusals below.
    std::ofstream(out + "/ES017000.mas") << "the good export";
    // Without overwrite: the existing file stops the batch.
    EXPECT_EQ(exportAll(options, false), err::FileMissing);
    // With it: the conversion fails, and the old file is still all there.
    EXPECT_EQ(exportAll(options, true), err::ConversionFailed);
    EXPECT_EQ(contents(out + "/ES017000.mas"), "the good export");
    // The folder list also shows that the failed conversion left no part file beside the old one.
    EXPECT_EQ(filesUnder(out), std::vector<std::string>{"ES017000.mas"});
    EXPECT_FALSE(store.isSectionOpen(empty));

    // Nothing exported counts as success either when no file stood there.
    fs::remove(out + "/ES017000.mas");
    std::string name;
    // With no old file in place the result is still ConversionFailed, and no empty file may appear
    // under the section's name.
    EXPECT_EQ(store.exportSection(empty, name, out, &options, true, 0, false, nullptr), err::ConversionFailed);
    EXPECT_TRUE(fs::is_empty(out));
}

TEST_F(SectionExport, OverwriteReplacesTheOldFile)
{
    addSection("018000", sectionText("EPSILON"), 0);
    // The old file is shorter than the new text and lacks the word, so finding EPSILON shows that
    // it was replaced. The folder list shows that no second, numbered file was made beside it.
    std::ofstream(out + "/ES018000.mas") << "old";
    SectionExportOptions options;
    options.targetKind = 1;
    int exported = 0;
    ASSERT_EQ(exportAll(options, true, &exported), err::Ok);
    EXPECT_EQ(exported, 1);
    EXPECT_NE(contents(out + "/ES018000.mas").find("EPSILON"), std::string::npos);
    EXPECT_EQ(filesUnder(out), std::vector<std::string>{"ES018000.mas"});
}

// One section exported over an older file, stopped at each write (killed, or
// the disk full): the file is the old export or the new one, never a part.
TEST_F(SectionExport, AReplaceStoppedAtAnyWriteKeepsTheOldFile)
{
    std::string body;
    // Sixty copies of the sample make the text long enough to be cut at many places. The last one
    // carries IOTA59, and finding that word later shows that the file was written to its end.
    for (int i = 0; i < 60; ++i)
        body += sectionText("IOTA" + std::to_string(i));
    const codenum code = addSection("019000", body, 0);
    const std::string file = out + "/ES019000.mas";
    const std::string old = "the export before";
    // Two ways to stop: with false, going over the limit kills the child; with true, the write
    // fails and the export has to clean up and report the error itself.
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full disk" : "killed");
        int stopped = 0;
        // The loop has no end condition of its own and leaves once a child finishes. The step of
        // 1021 bytes is no power of two, so the cuts drift across block boundaries instead of
        // hitting the same offset in each block.
        for (std::size_t limit = 0;; limit += 1021) {
            // The export writes well under this; past it something else stops it.
            ASSERT_LT(limit, std::size_t{1} << 20) << "the export never finished";
            // A killed child leaves its part file; the next export of the
            // file removes it (children forked from one test share the random
            // names, so one left in the way would soon stop them all).
            std::ofstream(file, std::ios::binary | std::ios::trunc) << old;
            // The export runs in a forked child, so nothing it changes in memory comes back. The
            // parent learns of it through the way the child ended and through the files on disk.
            const ChildEnd end = runUnderFileSizeLimit(limit, full, [&] {
                SectionExportOptions options;
                options.targetKind = 1;
                std::string name;
                // The last argument allows overwriting. The old file is put back before each
                // round, so without it the export would be refused before writing.
                return store.exportSection(code, name, out, &options, true, 0, false, nullptr, true) == err::Ok;
            });
            const std::string now = contents(file);
            if (end == ChildEnd::Finished) {
                EXPECT_NE(now.find("IOTA59"), std::string::npos);
                EXPECT_EQ(filesUnder(out), std::vector<std::string>{"ES019000.mas"}) << "no part file is left";
                break;
            }
            // Killed mid-write, or (a write ending right at the limit) failed by the next one.
            ASSERT_TRUE(end == ChildEnd::Failed || (!full && end == ChildEnd::Killed)) << limit;
            EXPECT_EQ(now, old) << limit;
            ++stopped;
        }
        // At least the limits 0, 1021 and 2042 must have stopped the export. Otherwise the test
        // could pass without having interrupted anything.
        EXPECT_GE(stopped, 3);
    }
}

// Sections exported over older files, all written before any is put in
// place, stopped at each write (killed, or the disk full): every file is its
// old export or its whole new one, and no part file stays behind a finish.
TEST_F(SectionExport, ABatchStoppedAtAnyWriteLeavesEveryFileOldOrNew)
{
    std::vector<std::string> files;
    for (int s = 0; s < 3; ++s) {
        std::string body;
        // The three bodies hold 4, 12 and 20 copies, so the files differ in length and a growing
        // limit cuts the batch in different files. The numbers run 020000, 021000 and 022000.
        for (int i = 0; i < 4 + 8 * s; ++i)
            body += sectionText("KAPPA" + std::to_string(s) + "x" + std::to_string(i));
        const std::string number = "02" + std::to_string(s) + "000";
        addSection(number, body, 0);
        files.push_back(out + "/ES" + number + ".mas");
    }
    SectionExportOptions options;
    options.targetKind = 1;
    // This undisturbed run supplies the whole new texts that later rounds are compared with.
    ASSERT_EQ(exportAll(options, true), err::Ok);
    std::vector<std::string> fresh;
    for (const std::string& file : files)
        fresh.push_back(contents(file));
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full disk" : "killed");
        int stopped = 0;
        // Each limit starts from old files, and the loop ends with the first limit under which the
        // child finishes.
        for (std::size_t limit = 0;; limit += 2039) {
            ASSERT_LT(limit, std::size_t{1} << 20) << "the export never finished";
            // What a killed child left, the next export of each file removes.
            for (const std::string& file : files)
                std::ofstream(file, std::ios::binary | std::ios::trunc) << "old " << file;
            const ChildEnd end = runUnderFileSizeLimit(limit, full, [&] {
                SectionExportOptions run;
                run.targetKind = 1;
                return exportAll(run, true) == err::Ok;
            });
            for (std::size_t i = 0; i < files.size(); ++i) {
                // After a stop the batch may be partly in place, so each file is judged by itself.
                // One may be new while its neighbour is still old, but a mixture within a file
                // fails. After a finish all of them must be new.
                const std::string now = contents(files[i]);
                if (end == ChildEnd::Finished)
                    EXPECT_EQ(now, fresh[i]) << limit;
                else
                    EXPECT_TRUE(now == "old " + files[i] || now == fresh[i]) << limit << " " << files[i];
            }
            if (end == ChildEnd::Finished) {
                EXPECT_EQ(filesUnder(out).size(), files.size()) << "no part file is left";
                break;
            }
            ASSERT_TRUE(end == ChildEnd::Failed || (!full && end == ChildEnd::Killed)) << limit;
            ++stopped;
        }
        // Without a few real stops, the check for old or new files would have proved nothing.
        EXPECT_GE(stopped, 3);
    }
}

// A name taken between the write and the batch's placing: without overwrite
// the other file stays and the batch stops there; with it, it is replaced.
TEST_F(SectionExport, ABatchMeetsANameTakenMeanwhile)
{
    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite ? "overwrite" : "keep");
        // Both rounds use the same three names, so what the first one left must go before the
        // second starts.
        fs::remove_all(out);
        fs::create_directories(out);
        ExportFolder folder(out);
        ExportBatch batch;
        for (const char* name : {"a.rtf", "b.rtf", "c.rtf"}) {
            SectionExportPath where;
            where.file = name;
            // Given a batch, write stores the text under a part name and leaves the real name
            // free; commit puts the files in place later.
            ASSERT_EQ(folder.write(where, std::string("new ") + name, false, false, &batch), err::Ok);
        }
        EXPECT_FALSE(fs::exists(out + "/a.rtf")) << "nothing is in place before the batch is";
        // The name was still free when b.rtf was written, so the clash can come to light only in
        // commit.
        std::ofstream(out + "/b.rtf") << "someone else's";
        std::size_t placed = 0;
        const StoreError rc = batch.commit(overwrite, placed);
        // The batch is emptied either way, after success and after stopping halfway, so it cannot
        // place a file twice.
        EXPECT_EQ(batch.size(), 0u);
        if (overwrite) {
            EXPECT_EQ(rc, err::Ok);
            EXPECT_EQ(placed, 3u);
            EXPECT_EQ(contents(out + "/b.rtf"), "new b.rtf");
            EXPECT_EQ(filesUnder(out), (std::vector<std::string>{"a.rtf", "b.rtf", "c.rtf"}));
        } else {
            EXPECT_EQ(rc, err::FileMissing);
            // The files go in by turn: a.rtf is placed, b.rtf meets the other file, and c.rtf is
            // not tried. What was placed stays, and the part files of the other two are removed.
            EXPECT_EQ(placed, 1u);
            EXPECT_EQ(contents(out + "/b.rtf"), "someone else's");
            EXPECT_EQ(filesUnder(out), (std::vector<std::string>{"a.rtf", "b.rtf"})) << "no part file stays";
        }
        EXPECT_EQ(contents(out + "/a.rtf"), "new a.rtf");
    }
}

// Exports into a folder whose file system lacks the no-replace rename, and
// hard links too: new files are linked or renamed into place, an existing one
// is still never replaced.
void exportWithoutLinks(RixPIO& store, codenum code, const std::string& out)
{
    std::string name;
    ASSERT_EQ(store.exportSection(code, name, out, nullptr, false, 0, false, nullptr), err::Ok);
    EXPECT_NE(StoreFixture::contents(name).find("THETA"), std::string::npos);
    name.clear();
    EXPECT_EQ(store.exportSection(code, name, out, nullptr, false, 0, false, nullptr), err::FileMissing);
    // Counts everything in the folder, so callers must hand in an empty one.
    EXPECT_EQ(filesUnder(out).size(), 1u) << "no part file is left beside it";
}

TEST_F(SectionExport, AFolderWithoutTheNoReplaceRenameOrHardLinksTakesNewFiles)
{
    const codenum code = addSection("019000", sectionText("THETA"), 0);
    // Swaps the system calls that ExportFolder goes through for ones that refuse. The pointers are
    // static and shared by the whole process, so the destructor puts the real calls back;
    // otherwise later tests would run with the refusing ones.
    struct Refuse {
        explicit Refuse(bool links)
        {
            ExportFolder::renameNoReplaceCall = [](int, const char*, int, const char*, unsigned) {
                // EINVAL is how renameat2 answers when a file system does not support the flag
                // asked for, so the export has to fall back to another way.
                errno = EINVAL;
                return -1;
            };
            if (links)
                ExportFolder::linkCall = [](int, const char*, int, const char*, int) {
                    // EPERM is the answer of linkat on a file system without hard links. With both
                    // calls refused, what is left is a plain rename.
                    errno = EPERM;
                    return -1;
                };
        }
        ~Refuse()
        {
            ExportFolder::renameNoReplaceCall = &::renameat2;
            ExportFolder::linkCall = &::linkat;
        }
    };
    for (const bool links : {false, true}) {
        SCOPED_TRACE(links ? "no rename flag, no links" : "no rename flag");
        fs::remove_all(out);
        fs::create_directories(out);
        // The object needs a name to live until the end of the round. As a temporary it would be
        // gone, and the real calls back, before the export starts.
        const Refuse refuse(links);
        exportWithoutLinks(store, code, out);
    }
}

bool runs(const char* program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // A program that cannot be started, runs longer than 15 seconds, crashes or returns another
    // code than 0 counts as failed alike. The callers use this to try the next way or to skip.
    return p.waitForFinished(15000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST_F(SectionExport, AFatFileSystemTakesExports)
{
    // A real FAT file system in an image, mounted through FUSE or, where the
    // kernel has FAT, a loop device.
    const std::string image = path("fat.img"), mountPoint = path("fat");
    fs::create_directories(mountPoint);
    // The -C option creates the image file itself. Its size is given in blocks of 1024 bytes, so
    // 1024 makes an image of one mebibyte.
    if (!runs("/usr/sbin/mkfs.fat", {"-C", QString::fromStdString(image), "1024"}))
        GTEST_SKIP() << "no FAT image can be made here (scripts/deps.sh installs dosfstools)";
    const QString img = QString::fromStdString(image), at = QString::fromStdString(mountPoint);
    // The loop mount is tried only after fusefat has failed, and only as root, since an ordinary
    // user may not mount.
    const bool mounted = runs("/usr/bin/fusefat", {"-o", "rw+", img, at}) ||
                         (::geteuid() == 0 && runs("/usr/bin/mount", {"-o", "loop", img, at}));
    if (!mounted)
        GTEST_SKIP() << "a FAT image cannot be mounted here (fusefat, or root and a loop device)";
    // Takes the mount down on each way out of the test, including a failed check. It is destroyed
    // before the fixture, whose folder could not be cleared with a file system still mounted in
    // it. If fusermount fails, MNT_DETACH unhooks the mount even while it is in use.
    struct Unmount {
        std::string at;
        ~Unmount()
        {
            if (!runs("/usr/bin/fusermount", {"-u", QString::fromStdString(at)}))
                ::umount2(at.c_str(), MNT_DETACH);
        }
    } unmount{mountPoint};
    const codenum code = addSection("019000", sectionText("THETA"), 0);
    // The root of the fresh FAT image is empty, as the helper's file count requires, and here no
    // call is replaced: the file system itself decides what works.
    exportWithoutLinks(store, code, mountPoint);
}

TEST_F(SectionExport, TheTitleComesFromTheSectionsOwnHeader)
{
    const codenum code =
        addSection("033000", contents(std::string(TAMRIN_SOURCE_DIR) + "/store/tests/data/header_type1_en.mas"), 0);
    SectionExportOptions options;
    options.targetKind = 2;
    // With this header format the export reads the section's own header and hands the title back
    // through the options. The entry's title is "T 033000", so the expected text can only have
    // come from the header.
    options.headerFormat = 1;
    std::string name;
    ASSERT_EQ(store.exportSection(code, name, out, &options, true, 0, false, nullptr), err::Ok);
    EXPECT_EQ(options.title, "Cast-in-Place Concrete Forming and Accessories");
    // The options outlive the call, so the pointer must be null again and not refer to texts that
    // belonged to the export.
    EXPECT_EQ(options.headerTexts, nullptr);
    const std::string rtf = contents(name);
    // An RTF file must begin with this group, so the match is required at position 0.
    EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
    EXPECT_NE(rtf.find("Harbour Library"), std::string::npos);
}

TEST_F(SectionExport, RtfOpensInAWordProcessorWithEverySectionsWords)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const std::vector<std::string> words = {"ALPHAWORD", "BRAVOWORD", "CHARLIEWORD"};
    // The number is kept as an integer, which has no leading zero, so the zero is added as text:
    // 011000, 011001 and 011002. The file names below are built in the same way.
    int number = 11000;
    for (const std::string& w : words)
        addSection("0" + std::to_string(number++), sectionText(w), 0);
    SectionExportOptions options;
    options.targetKind = 2;
    int exported = 0;
    ASSERT_EQ(exportAll(options, false, &exported), err::Ok);
    ASSERT_EQ(exported, 3);

    QTemporaryDir work;
    // A profile of its own in the temporary folder keeps the conversion apart from the user's
    // settings and from an office already running, which could otherwise take over the request.
    QStringList args = {"-env:UserInstallation=" + QUrl::fromLocalFile(work.path() + "/profile").toString(),
                        "--headless", "--norestore", "--nologo", "--convert-to", "txt:Text (encoded):UTF8",
                        "--outdir", work.path() + "/txt"};
    for (int i = 0; i < 3; ++i)
        args << QString::fromStdString(out + "/ES0" + std::to_string(11000 + i) + ".rtf");
    QProcess p;
    // Errors and normal output are merged, so the message printed when a text file cannot be
    // opened shows both.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(soffice, args);
    if (!p.waitForFinished(120000)) {
        // A hanging process is killed and waited for, so that it has ended before the QProcess
        // object and the work folder go away.
        p.kill();
        p.waitForFinished();
        FAIL() << "soffice did not finish in time";
    }
    for (int i = 0; i < 3; ++i) {
        // The converter names its result after the input file with the new extension, so each text
        // is found through its section number.
        QFile f(work.path() + "/txt/ES0" + QString::number(11000 + i) + ".txt");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << p.readAll().toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(text.contains(QString::fromStdString(words[static_cast<std::size_t>(i)]))) << text.toStdString();
        // These words come from the sample that all three sections share. They show that the body
        // as a whole came through, not just the marker word, and letter case is ignored.
        for (const char* common : {"SUBMITTALS", "Structural Steel", "PART 2 - PRODUCTS"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(common), Qt::CaseInsensitive)) << common;
    }
}

} // namespace
} // namespace tamrin::testing
