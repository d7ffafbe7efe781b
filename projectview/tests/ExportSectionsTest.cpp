// Exporting sections from the project view: the folder chooser and the
// remembered folders, the question before an existing file is replaced, the
// project export's choices and summaries, and the commands' update rules.
#include "platform/CommandIds.h"
#include "platform/StringCatalog.h"
#include "platform/testing/CapturingServices.h"
#include "platform/testing/ScriptedFolderBrowser.h"
#include "projectview/export/ExportCommandRules.h"
#include "projectview/export/ExportStrings.h"
#include "projectview/export/SectionExport.h"
#include "store/file/EntryAttributes.h"
#include "store/settings/SYSIO.h"
#include "store/tests/StoreFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace tamrin {
namespace {

namespace fs = std::filesystem;

// Gives each section real format text with a recognisable word in it, so a test can tell from an
// exported file which section it came from.
std::string sectionText(const std::string& word)
{
    std::string text = testing::StoreFixture::contents(std::string(TAMRIN_SOURCE_DIR) +
                                                       "/sectiontext/tests/data/sections/en_format0.mas");
    // Only the first "surface" is replaced; 7 is its length, and the new word may be longer or
    // shorter. If the sample no longer held that word, the text would come back unchanged and the
    // search for ALPHA would fail.
    if (const auto p = text.find("surface"); p != std::string::npos)
        text.replace(p, 7, word);
    return text;
}

class ExportSections : public testing::StoreFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(store.createProject(0, slot, 0, 0, false, path("p.spp"), true), err::Ok);
        fs::create_directories(out);
        // The callback reads choice when it is called, so a test can change the answer between
        // runs without installing it again. It keeps a copy of each request for later checks.
        exporter.setAskChoice([this](ProjectExportRequest& request) {
            asked.push_back(request);
            return choice;
        });
    }

    // The stored path matters for external sections, whose exported file takes its last part as
    // name: "C:\\Word\\spec.docx" becomes spec.docx. Other sections are named after their number,
    // as in ES011000.mas, so they can share the default path.
    codenum addSection(const std::string& number, const std::string& body, int sourceType, int level = 4,
                       const std::string& stored = "sec.mas")
    {
        codenum code = kNoSection;
        EXPECT_EQ(store.addSectionBuffer(slot, entry(number, "T " + number, sourceType, level), stored, code, body,
                                         false, nullptr, 0),
                  err::Ok);
        return code;
    }

    std::vector<std::string> shownTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& m : capture.notifier.shown)
            texts.push_back(m.text);
        return texts;
    }
    static std::string message(int id, std::initializer_list<std::string_view> args)
    {
        return formatMessage(loadString(id), args);
    }

    fakes::ScopedCapture capture;
    fakes::ScopedFolderBrowser folders;
    SYSIO sysio;
    // Must follow sysio, which it is built with; the tests read the remembered folders back from
    // that same object.
    SectionExport exporter{store, sysio, nullptr};
    // Starts as a default choice, which means the dialog was confirmed. Resetting it to an empty
    // optional plays Cancel.
    std::optional<ProjectExportChoice> choice = ProjectExportChoice{};
    std::vector<ProjectExportRequest> asked;
    int slot = 0;
    std::string out = path("out");
};

TEST_F(ExportSections, OneSectionIsReplacedOnlyOnYesAndAFailedReplaceKeepsTheOldFile)
{
    const codenum code = addSection("011000", sectionText("ALPHA"), 0);
    // A structured section whose text converts to nothing: its export fails.
    const codenum empty = addSection("017000", "Plain words where a master should be.\r\n", 1, 0);
    // One export to a folder: what stands there before, how the replace question is answered, and
    // the messages expected in order.
    struct Case {
        const char* name;
        codenum code;
        const char* file;
        bool existing;
        Answer answer;
        StoreError rc;
        const char* left; // what the file holds afterwards ("" the new export)
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"new file", code, "ES011000.mas", false, Answer::Yes, err::Ok, "", {exportstr::Exported}},
        {"No keeps it", code, "ES011000.mas", true, Answer::No, err::FileMissing, "old", {exportstr::Replace}},
        {"Yes replaces it", code, "ES011000.mas", true, Answer::Yes, err::Ok, "", {exportstr::Replace, exportstr::Exported}},
        {"failed replace", empty, "ES017000.mas", true, Answer::Yes, err::ConversionFailed, "old",
         {exportstr::Replace, exportstr::Failed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the folder lets the existing flag alone decide whether the replace question
        // comes up; a file left by the previous case would raise it too.
        fs::remove_all(out);
        fs::create_directories(out);
        if (c.existing)
            std::ofstream(out + "/" + c.file) << "old";
        capture.notifier.shown.clear();
        // The new file case has an answer as well, but it is not needed there because no question
        // is asked.
        capture.notifier.answers = {c.answer};
        folders.browser.answers = {out};
        EXPECT_EQ(exporter.exportSectionToFolder(c.code, kExportMaster, c.code == empty ? kSourceStructured : 0), c.rc);
        const std::string now = contents(out + "/" + c.file);
        // An empty string asks for the new export, recognised by the word that sectionText put in.
        // Otherwise the old bytes must be there unchanged, both after No and after a failed
        // conversion.
        if (*c.left)
            EXPECT_EQ(now, c.left);
        else
            EXPECT_NE(now.find("ALPHA"), std::string::npos);
        // Stops the test on a different count, since the loop below indexes the shown messages by
        // the expected ones.
        ASSERT_EQ(capture.notifier.shown.size(), c.shown.size());
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            const std::string& shown = capture.notifier.shown[i].text;
            // The texts differ in what they name: a failure gives the error code and the folder, a
            // success the full file path, and the question only the folder.
            if (c.shown[i] == exportstr::Failed)
                EXPECT_EQ(shown, message(exportstr::Failed, {std::to_string(c.rc), out}));
            else if (c.shown[i] == exportstr::Exported)
                EXPECT_EQ(shown, message(exportstr::Exported, {out + "/" + c.file}));
            else
                EXPECT_EQ(shown, message(exportstr::Replace, {out}));
        }
        // Holds for each outcome: a refused or failed export must close the section just as a
        // successful one does.
        EXPECT_FALSE(store.isSectionOpen(c.code));
    }
    // The chooser's answer has no slash at the end, while the remembered setting does.
    EXPECT_EQ(sysio.masterExportFolder, out + "/") << "the last successful export's folder";
}

TEST_F(ExportSections, TheFolderChooserStartsAtTheRememberedFolderOfItsTarget)
{
    const codenum code = addSection("011000", sectionText("ALPHA"), 0);
    // Read before any export, so it is the initial master folder that the first and last choosers
    // should open at.
    const std::string documents = sysio.masterExportFolder;
    // Cancel: nothing is written, asked or remembered.
    EXPECT_EQ(exporter.exportSectionToFolder(code, kExportMaster, 0), err::Ok);
    // Cancelling the chooser returns err::Ok, just as success does, so the return code alone
    // cannot show that nothing was written. Answering No to a replacement returns err::FileMissing
    // instead.
    EXPECT_TRUE(capture.notifier.shown.empty());
    // A single answer serves the first Word export. The two calls after it find none left and
    // count as cancelled, yet still record where the chooser started.
    folders.browser.answers = {out};
    ASSERT_EQ(exporter.exportSectionToFolder(code, kExportWord, 0), err::Ok);
    EXPECT_TRUE(fs::exists(out + "/ES011000.rtf"));
    EXPECT_EQ(exporter.exportSectionToFolder(code, kExportWord, 0), err::Ok) << "cancelled";
    EXPECT_EQ(exporter.exportSectionToFolder(code, kExportMaster, 0), err::Ok) << "cancelled";
    const auto& asked = folders.browser.asked;
    // The four requests are, in order, master cancelled, Word confirmed, Word cancelled and master
    // cancelled.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].prompt, "Select target folder for Master sections");
    EXPECT_EQ(asked[0].start, documents);
    EXPECT_EQ(asked[1].prompt, "Select target folder for Word sections");
    EXPECT_EQ(asked[2].start, out + "/") << "Word remembers its own folder";
    EXPECT_EQ(asked[3].start, documents) << "and master exports keep theirs";
}

TEST_F(ExportSections, AnExternalFileKeepsTheSectionsDate)
{
    const codenum outside = addSection("021000", "outside words", 5, 7, "C:\\Word\\spec.docx");
    // Changes the record inside the store, so the export sees a date far from the present. A file
    // with the current time would then fail the checks below.
    store.getSectionRecord(outside).entry.date.set(2019, 3, 4, 5, 6, 7);
    folders.browser.answers = {out};
    ASSERT_EQ(exporter.exportCurrent(outside, true, slot, {}), err::Ok);
    EXPECT_EQ(folders.browser.asked.at(0).prompt, "Select target folder for External sections");
    // Before the file is read, which would move its access time.
    struct stat st {};
    ASSERT_EQ(::stat((out + "/spec.docx").c_str(), &st), 0);
    std::tm t{};
    // struct tm counts years from 1900 and months from 0, so 4 March 2019 is 119, 2, 4. The -1
    // lets mktime work out daylight saving for local time.
    t.tm_year = 119, t.tm_mon = 2, t.tm_mday = 4, t.tm_hour = 5, t.tm_min = 6, t.tm_sec = 7, t.tm_isdst = -1;
    EXPECT_EQ(st.st_mtime, std::mktime(&t));
    EXPECT_EQ(st.st_atime, std::mktime(&t));
    EXPECT_EQ(contents(out + "/spec.docx"), "outside words");
    EXPECT_EQ(sysio.externalFileFolder, out + "/");
}

TEST_F(ExportSections, ProjectExportsSummariseWhatWasWritten)
{
    addSection("011000", sectionText("ALPHA"), 0);
    const codenum plain = addSection("012000", sectionText("BETA"), 0, 3);
    const codenum outside = addSection("021000", "outside words", 5, 7, "C:\\Word\\spec.docx");
    // A reference into the store, so the assignments below take effect without a save. The
    // attribute bit goes into both attributeSet and attributeValues: set without its value, the
    // file would count as withheld, as the command rules test shows.
    SectionEntry& e = store.getSectionRecord(outside).entry;
    e.kind = 3;
    e.attributeMask = sectionattr::kExtOutsideFile;
    e.attributeSet = e.attributeValues = sectionattr::kAttrWithFile;

    struct Case {
        const char* name;
        int selection;
        bool externalFiles;
        std::optional<std::string> folder;
        std::string summary;
        std::vector<std::string> files;
    };
    // Choice 1 takes only 011000, added at level 4, while choice 2 also takes 012000 at level 3.
    // The external file is counted separately, hence "2" and "1". Cancelling the folder still ends
    // in a summary, with zero written, whereas choice 3 has a message of its own.
    const Case cases[] = {
        {"edited", 1, false, out, message(exportstr::Summary, {"1"}), {"ES011000.mas"}},
        {"all with files", 2, true, out, message(exportstr::SummaryWithFiles, {"2", "1"}),
         {"ES011000.mas", "ES012000.mas", "spec.docx"}},
        {"folder cancelled", 2, false, std::nullopt, message(exportstr::Summary, {"0"}), {}},
        {"nothing chosen", 3, false, out, message(exportstr::NothingChosen, {"0"}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(out);
        fs::create_directories(out);
        capture.notifier.shown.clear();
        choice = ProjectExportChoice{0, c.selection, c.externalFiles};
        folders.browser.answers = {c.folder};
        exporter.exportSections(slot, false, kExportProject, {});
        ASSERT_FALSE(capture.notifier.shown.empty());
        // The summary is the last message; a run may show others before it.
        EXPECT_EQ(capture.notifier.shown.back().text, c.summary);
        std::vector<std::string> files;
        for (const auto& f : fs::directory_iterator(out))
            files.push_back(f.path().filename().string());
        // Directory iteration has no fixed order. The expected names must be listed in byte order,
        // where the capital ES comes before spec.docx.
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, c.files);
    }
    // An existing file asks once; No stops the run with what was written before it.
    capture.notifier.shown.clear();
    // The last case in the table writes nothing, so the folder is empty here. A case added after
    // it that exports files would bring up further questions and break the counts below.
    choice = ProjectExportChoice{0, 2, false};
    folders.browser.answers = {out};
    // 012000 comes second, so 011000 is already written when the question appears, and the summary
    // says 1.
    std::ofstream(out + "/ES012000.mas") << "old";
    capture.notifier.answers = {Answer::No};
    exporter.exportSections(slot, false, kExportProject, {});
    EXPECT_EQ(contents(out + "/ES012000.mas"), "old");
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{message(exportstr::Replace, {out}),
                                                      message(exportstr::Summary, {"1"})}));
    EXPECT_TRUE(fs::exists(out + "/ES011000.mas"));
    // A division export takes the chosen rows only, edited ones for the first choice.
    fs::remove_all(out);
    fs::create_directories(out);
    choice = ProjectExportChoice{0, 2, false};
    folders.browser.answers = {out};
    // The first flag asks for Word, hence the .rtf names. Only the listed row is exported, and
    // choice 2 lets it through although its level is 3.
    exporter.exportSections(slot, true, kExportDivision, {plain});
    EXPECT_TRUE(fs::exists(out + "/ES012000.rtf"));
    EXPECT_FALSE(fs::exists(out + "/ES011000.rtf"));
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().callerKind, kExportDivision);
    EXPECT_TRUE(asked.back().word);
    // Cancel in the dialog: nothing at all.
    capture.notifier.shown.clear();
    choice.reset();
    // Cancelling the choice dialog returns 0 without a summary, unlike cancelling the folder
    // chooser, which still reports zero sections.
    EXPECT_EQ(exporter.exportSections(slot, false, kExportProject, {}), 0);
    EXPECT_TRUE(capture.notifier.shown.empty());
}

// Works on plain row states without a store, so each rule can be tried by filling in a few fields.
TEST(ExportCommandRules, TextsAndStatesFollowTheCurrentRow)
{
    using sectionattr::kAttrWithFile;
    using sectionattr::kExtOutsideFile;
    struct Case {
        const char* name;
        ExportRowState row;
        bool wordEnabled;
        const char* wordText;
        bool masterEnabled;
        const char* masterText;
    };
    // Describes a current row that is a section. Without attribute arguments it has no outside
    // file and no attribute set.
    auto section = [](int source, std::uint8_t mask = 0, std::uint8_t set = 0, std::uint8_t values = 0,
                      bool multiple = false) {
        ExportRowState s;
        s.section = true;
        s.sourceType = source;
        s.attributeMask = mask;
        s.attributeSet = set;
        s.attributeValues = values;
        s.multiple = multiple;
        return s;
    };
    // Leaves the section flag at its default, so the row is judged by its division index; -1
    // stands for no row at all.
    auto division = [](int index) {
        ExportRowState s;
        s.division = index;
        return s;
    };
    // Several selected sections switch off Word but not master export. An external row never
    // offers master export, and its Word command becomes "External File", enabled only when the
    // mask has kExtOutsideFile and the file is not withheld. The ampersands mark menu access keys.
    const Case cases[] = {
        {"division", division(3), true, "Division: RTF for Word", true, "Division: Master"},
        {"external group", division(kExternalDivision), false, "Division: RTF for Word", false, "Division: Master"},
        {"no row", division(-1), false, "Division: RTF for Word", false, "Division: Master"},
        {"plain", section(0), true, "Export Section to &Word...", true, "Export Section as &Master..."},
        {"structured", section(6), true, "Export Section to &Word...", true, "Export Section as &Master..."},
        {"several", section(0, 0, 0, 0, true), false, "Export Section to &Word...", true,
         "Export Section as &Master..."},
        {"external with file", section(5, kExtOutsideFile), true, "External File", false,
         "Export Section as &Master..."},
        {"external, no file", section(5), false, "External File", false, "Export Section as &Master..."},
        {"file withheld", section(5, kExtOutsideFile, kAttrWithFile, 0), false, "External File", false,
         "Export Section as &Master..."},
        {"other source", section(8), false, "Export Section to &Word...", false, "Export Section as &Master..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandState word = exportCommandState(cmdid::ExportSectionToWord, c.row, false);
        const CommandState master = exportCommandState(cmdid::ExportSectionAsMaster, c.row, false);
        EXPECT_EQ(word.enabled, c.wordEnabled);
        EXPECT_EQ(word.text, c.wordText);
        EXPECT_EQ(master.enabled, c.masterEnabled);
        EXPECT_EQ(master.text, c.masterText);
        // The two commands for many sections do not depend on the current row and stay enabled
        // even when there is none.
        EXPECT_TRUE(exportCommandState(cmdid::ExportSectionsToWord, c.row, false).enabled);
        EXPECT_TRUE(exportCommandState(cmdid::ExportSectionsAsMasters, c.row, false).enabled);
    }
    // The last argument selects the French texts. They are single-byte, with \xEE as the i with
    // circumflex; the escape ends there because the following t is not a hex digit.
    EXPECT_EQ(exportCommandState(cmdid::ExportSectionAsMaster, division(1), true).text, "Division : Ma\xEEtre");
}

} // namespace
} // namespace tamrin
