// Renumbering to the 2004 numbering against a cross-reference database built
// from the shipped SQL: sections of a store-made project, the project run
// with its report, and the numbers of a text file.
#include "ReportTestSupport.h"
#include "platform/FixedField.h"
#include "platform/testing/FileSizeLimit.h"
#include "projectview/reports/ReportStrings.h"
#include "projectview/rewrites/RewriteStrings.h"
#include "projectview/rewrites/SectionRenumber.h"
#include "sectiontext/testing/ReferenceDatabases.h"
#include "store/testing/RecordingViewRefresher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tamrin {
namespace {

// Builds a project named Harbour Library and a section title table, then renumbers sections in one
// of three ways: singly under a checkpoint, through the whole-project run, or as numbers in a
// plain text file. Tests read the outcome from the stored text, the captured messages and report
// window, the count of sections in use and the undo menu. SetUp must succeed before a helper runs,
// since the helpers depend on its slot and table.
class Renumber : public testing::StoreFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(store.createProject(3, slot, 0, 1, false, path("job.spp"), true), err::Ok);
        copyToField(store.slot(slot).header->name, "Harbour Library");
        database = databases.build("SectXref");
        table = openSectionTitlesTable(database);
        ASSERT_TRUE(table);
    }
    // The same spelling of the number goes into the store entry and into the header text, so a
    // test controls both with one argument.
    codenum addSection(const std::string& number, const std::string& title, std::vector<std::string> body = {"Text."})
    {
        return add(slot, number, testing::headedSection(number, title, body), 0);
    }
    // Renumbers one section under a checkpoint of its own; its new text.
    StoreError renumber(codenum code, std::string* text = nullptr, ReportLines* report = nullptr)
    {
        // The position returned here is needed by the commit, so the checkpoint has to be opened
        // before the renumbering starts.
        const int position = chk.beginCheckpoint(slot, cmd::RenumberSections, 1);
        codenum fresh = kNoSection;
        // The new section's code comes back in fresh, which is read only after err::Ok.
        const StoreError rc = renumberSectionToMF2004({store, &chk, &views, table.get(), report}, code, fresh);
        if (rc == err::Ok)
            EXPECT_TRUE(chk.commitCheckpoint(slot, position, 1));
        else
            chk.discardCheckpoint(slot);
        // On failure the caller's text is left as it was; a test must check the return code before
        // it looks at the text.
        if (text && rc == err::Ok)
            *text = storedText(fresh);
        return rc;
    }
    static std::string headerLine(const std::string& text)
    {
        // The project name marks the header line, which runs up to the next carriage return. A
        // text without the name gives an empty string, so a comparison fails instead of throwing.
        const std::size_t at = text.find("Harbour Library");
        return at == std::string::npos ? std::string() : text.substr(at, text.find('\r', at) - at);
    }
    int slot = 0;
    testing::TempDatabaseFolder databases;
    std::string database;
    std::unique_ptr<CDAOSectionTitlesSet> table;
    fakes::RecordingViewRefresher views;
    testing::FixedReportClock clock;
};

TEST_F(Renumber, HeaderNumbersAndTitlesFollowTheTable)
{
    struct Case {
        const char* number;
        const char* title;
        const char* header; // the header line after renumbering
    };
    // The expected lines are column exact: the project name is padded to 26 characters and the
    // title to 30. Only 09910 changes its title, from Painting to Interior Painting; the other
    // three keep the title they had.
    const Case cases[] = {
        {"09910", "Painting", "Harbour Library           Interior Painting             Section 09 91 23"},
        {"03300", "Cast-in-Place Concrete", "Harbour Library           Cast-in-Place Concrete        Section 03 30 00"},
        {"00000", "General", "Harbour Library           General                       Section 00 00 00"},
        {"99999", "Closing", "Harbour Library           Closing                       Section 99 99 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        std::string text;
        ASSERT_EQ(renumber(addSection(c.number, c.title), &text), err::Ok);
        EXPECT_EQ(headerLine(text), c.header);
    }
}

TEST_F(Renumber, HeaderNumberForms)
{
    // The number is found with or without a leading word, and text after it is dropped: "Sect. No.
    // A1010 x" gives A1010. A letter may lead, and a short number such as 991 is returned without
    // padding.
    for (const auto& [text, number] : std::vector<std::pair<std::string, std::string>>{
             {"Section 09910", "09910"}, {"SECT 09910", "09910"}, {"Section No. 09910", "09910"},
             {"09910", "09910"}, {"Sect. No. A1010 x", "A1010"}, {"Section 991", "991"}})
        EXPECT_EQ(headerNumber1995(text), number) << text;
    EXPECT_EQ(sixDigits("09 91 23"), "099123");
}

TEST_F(Renumber, CitedNumbersAreRewrittenAndTheMissingOnesListed)
{
    std::string text;
    ReportLines report;
    ASSERT_EQ(renumber(addSection("09910", "Painting",
                                  {"Refer to Section 03300 and Section 04060.", "See [07210 - Building Insulation]."}),
                       &text, &report),
              err::Ok);
    // In body text the digit pairs are joined by the byte 0xB0, whereas the header line has plain
    // blanks. The literal is split because a hex escape would otherwise swallow the digits that
    // follow it.
    EXPECT_NE(text.find("Section 03\xB0" "30\xB0" "00"), std::string::npos);
    EXPECT_NE(text.find("Section 04060."), std::string::npos) << "a number the table lacks stays";
    const std::string joined = testing::joinedReport(report);
    EXPECT_NE(joined.find("04060"), std::string::npos);
    EXPECT_NE(joined.find(reportString(reportstr::NotFoundHeading)), std::string::npos);
}

TEST_F(Renumber, RefusalsAndFailuresLeaveTheSectionAlone)
{
    const codenum unknown = addSection("12345", "Unknown");
    // Counted after the unknown section was added, so the later check has to allow for just one
    // more section.
    const int sections = store.sectionsInUse(slot);
    EXPECT_EQ(renumber(unknown), kNumberNotInTable);
    ASSERT_FALSE(capture.notifier.shown.empty());
    EXPECT_NE(capture.notifier.shown.back().text.find("12345 not found."), std::string::npos);
    // A refused renumbering must still close the section it opened.
    EXPECT_FALSE(store.isSectionOpen(unknown));
    // From here table.get() is null, which is how the single-section call comes to report
    // kTableUnavailable.
    table.reset();
    EXPECT_EQ(renumber(addSection("09910", "Painting")), kTableUnavailable);
    // The extra section is the 09910 one added just above; the failed renumbering itself adds
    // none.
    EXPECT_EQ(store.sectionsInUse(slot), sections + 1);
    std::string menu;
    // Both failed attempts had their checkpoints discarded, so there is nothing to undo.
    EXPECT_FALSE(chk.undoMenuText(slot, menu));

    const codenum six = addSection("099123", "Interior Painting");
    capture.notifier.shown.clear();
    // This entry point takes the database path, so the table released above does not matter. A
    // section that already has six digits counts as Ok and gives one message.
    EXPECT_EQ(renumberSectionNumbers(store, chk, &views, six, database), err::Ok);
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_EQ(capture.notifier.shown[0].text, rewriteString(rewritestr::AlreadySixDigits));
}

TEST_F(Renumber, TheProjectRunGivesOneUndoAndTheGoldenReport)
{
    addSection("09910", "Painting", {"Refer to Section 03300 and Section 04060."});
    addSection("03300", "Cast-in-Place Concrete", {"Refer to Section 09910."});
    addSection("099123", "Interior Painting");
    addSection("12345", "Unknown");
    const int before = store.sectionsInUse(slot);
    // Two of the four count: 09910 and 03300 are converted, 099123 already has six digits and
    // 12345 is not in the table.
    EXPECT_EQ(renumberProjectToMF2004(store, chk, &views, slot, database), 2);
    // Each converted section is stored as a new one while the old one stays in use, so the count
    // grows by two.
    EXPECT_EQ(store.sectionsInUse(slot), before + 2);
    ASSERT_EQ(capture.textWindow.shown.size(), 1u);
    EXPECT_EQ(capture.textWindow.shown[0].title, "Project Renumber to MasterFormat 2004");
    testing::expectReportGolden("renumber.golden", contents(capture.textWindow.shown[0].path));
    // The report is still on disk after being shown, so the test deletes it, but only once its
    // contents have been compared.
    std::filesystem::remove(capture.textWindow.shown[0].path);
    // A single undo takes back both conversions, which shows that the run keeps them under one
    // checkpoint.
    EXPECT_EQ(chk.doUndoLast(slot, &views), cmd::RenumberSections);
    EXPECT_EQ(store.sectionsInUse(slot), before);
}

TEST_F(Renumber, AProjectWhereEverySectionFailsLeavesNoCheckpoint)
{
    addSection("12345", "Unknown");
    addSection("54321", "Unknown too");
    EXPECT_EQ(renumberProjectToMF2004(store, chk, &views, slot, database), 0);
    std::string menu;
    EXPECT_FALSE(chk.undoMenuText(slot, menu));
    // With no section converted, no report window opens either.
    EXPECT_TRUE(capture.textWindow.shown.empty());

    // Without the table every section fails alike.
    addSection("09910", "Painting");
    const int sections = store.sectionsInUse(slot);
    // The path names a database that was never built; the run must return 0 and leave the section
    // count and the undo menu untouched.
    EXPECT_EQ(renumberProjectToMF2004(store, chk, &views, slot, path("none.db")), 0);
    EXPECT_EQ(store.sectionsInUse(slot), sections);
    EXPECT_FALSE(chk.undoMenuText(slot, menu));
}

// Shares the fixture for its title table and captured messages, under a suite name of its own.
class ConvertNumbers : public Renumber {};

TEST_F(ConvertNumbers, WithAndWithoutSpacesAndTheBackupOfTheOriginal)
{
    const std::string file = path("numbers.txt");
    const std::string original = "Section 09910 and 03300.\r\nNo number.\r\nSection 12345.\r\n";
    std::ofstream(file, std::ios::binary) << original;
    // The second argument chooses the spacing: false writes 099123, true writes 09 91 23.
    FileConversion done = convertNumbersInFile(file, false, table.get());
    // A number the table lacks is not a problem of the file: 12345 stays in place, is left out of
    // the count and is reported through the notifier.
    EXPECT_TRUE(done.problem.empty()) << done.problem;
    EXPECT_EQ(done.converted, 2);
    EXPECT_EQ(done.lines, 3);
    EXPECT_EQ(contents(file), "Section 099123 and 033000.\r\nNo number.\r\nSection 12345.\r\n");
    EXPECT_EQ(contents(path("numbers.bak")), original);
    ASSERT_FALSE(capture.notifier.shown.empty());
    EXPECT_NE(capture.notifier.shown.back().text.find("'12345' not found."), std::string::npos);

    // A second run converts nothing: the file and the original's backup stay.
    done = convertNumbersInFile(file, true, table.get());
    EXPECT_EQ(done.converted, 0);
    // Writing again here would replace the backup with already converted text and lose the
    // original.
    EXPECT_FALSE(done.written);
    EXPECT_EQ(contents(path("numbers.bak")), original);

    std::ofstream(file, std::ios::binary) << original;
    done = convertNumbersInFile(file, true, table.get());
    EXPECT_EQ(contents(file), "Section 09 91 23 and 03 30 00.\r\nNo number.\r\nSection 12345.\r\n");
}

// Stopped at any write (killed, or the disk full), the conversion leaves the
// file as it was or converted whole, and the backup absent or the original.
TEST_F(ConvertNumbers, ACrashOrAFullDiskKeepsTheOriginal)
{
    const std::string file = path("long.txt");
    const std::string backup = path("long.bak");
    std::string original, converted;
    for (int i = 0; i < 40; ++i) {
        original += "Line " + std::to_string(i) + ": Section 09910 and 03300.\r\n";
        converted += "Line " + std::to_string(i) + ": Section 09 91 23 and 03 30 00.\r\n";
    }
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full disk" : "killed");
        int stopped = 0;
        // The original is 1390 bytes and the converted text 1630. Limits up to 1266 are too small
        // even for a copy of the original, 1477 holds that copy but not the new text, and 1688 is
        // the first with room for both. The loop has no bound of its own: it ends when a run
        // finishes.
        for (std::size_t limit = 0;; limit += 211) {
            // Every round starts from the original with no backup, but other files left by a
            // stopped run stay, so that the finished run can be checked for clearing them.
            std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
            std::filesystem::remove(backup);
            // The conversion runs in a child process, so its FileConversion is lost to the test;
            // only the returned bool, seen as the way the child ended, and the files on disk can
            // be checked.
            const testing::ChildEnd end = testing::runUnderFileSizeLimit(limit, full, [&] {
                const FileConversion done = convertNumbersInFile(file, true, table.get());
                return done.written && done.problem.empty();
            });
            const std::string now = contents(file);
            if (std::filesystem::exists(backup)) {
                EXPECT_EQ(contents(backup), original) << limit;
            }
            if (end == testing::ChildEnd::Finished) {
                EXPECT_EQ(now, converted);
                // What the stopped runs left beside the files went with this one's writes.
                for (const auto& e : std::filesystem::directory_iterator(dir))
                    EXPECT_FALSE(e.path().filename().string().ends_with(".new")) << e.path();
                break;
            }
            // Killed mid-write, or (a write ending right at the limit) failed by the next one.
            ASSERT_TRUE(end == testing::ChildEnd::Failed || (!full && end == testing::ChildEnd::Killed)) << limit;
            EXPECT_EQ(now, original) << limit;
            ++stopped;
        }
        EXPECT_GE(stopped, 2) << "stopped in the backup and in the new file";
    }
}

TEST_F(ConvertNumbers, FilesThatCannotBeConverted)
{
    // Opening the stream and dropping it at once creates a file of zero length.
    std::ofstream(path("empty.txt"));
    std::filesystem::create_directory(path("folder.txt"));
    // A folder gives the same message as a missing file, although its path exists.
    for (const auto& [file, problem] : std::vector<std::pair<std::string, std::string>>{
             {path("missing.txt"), "Severe: File is not accessible!"},
             {path("folder.txt"), "Severe: File is not accessible!"},
             {path("empty.txt"), "Warning: File is empty!"}})
        EXPECT_EQ(convertNumbersInFile(file, false, table.get()).problem, problem) << file;
}

} // namespace
} // namespace tamrin
