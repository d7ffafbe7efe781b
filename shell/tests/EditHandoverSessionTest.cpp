// The session's side of the hand-over: reading the index file, the save
// question and what the session's end reports.
#include "EditorBridgeTestSupport.h"

#include "projectview/editing/EditIndexFile.h"
#include "platform/testing/TempFolder.h"
#include "sectiontext/util/FileUtils.h"
#include "shell/bridge/SystemFilePrinter.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace tamrin::testing {
namespace {

// Answers every save question with one fixed answer and keeps the names it was asked about, so a
// test can check both that a question came and what it named.
class ScriptedPrompt : public SessionSavePrompt {
public:
    explicit ScriptedPrompt(Answer a) : answer(a) {}
    Answer askSave(const std::string& shortName) override
    {
        asked.push_back(shortName);
        return answer;
    }
    Answer answer;
    std::vector<std::string> asked;
};

class EditHandoverSession : public BridgeFixture {};

TEST_F(EditHandoverSession, DocumentReadsTheLineAndRemovesItsFile)
{
    const EditIndexFileResult file = writeEditIndexFile(
        {"PXR", ".spd"}, "00009999 3 02 06 QUILLON2010 EDITOR FRN 0 /home/me/My Sections/a b.spd\r\n");
    ASSERT_FALSE(file.path.empty());
    {
        // The inner scope is needed because the working file is removed when the document is
        // destroyed. The check that it is gone can only follow after the closing brace.
        CTamrinDoc doc;
        ASSERT_TRUE(doc.readIndexFile(file.path));
        EXPECT_EQ(doc.code, 0x2045);
        EXPECT_EQ(doc.latestCodenum, 0x2045);
        EXPECT_EQ(doc.editorKind, EditorKind::Library);
        EXPECT_EQ(doc.runMode, RunMode::Editor);
        EXPECT_TRUE(doc.french);
        // The path is the last field and runs to the end of the line, so its spaces are kept,
        // while the line ending is not part of it.
        EXPECT_EQ(doc.dataPath, "/home/me/My Sections/a b.spd");
        EXPECT_TRUE(doc.holdsWorkingFile);
        ASSERT_FALSE(capture.log.lines.empty());
        // rfind with position 0 tests only the start of the line, so whatever the log adds after
        // the editor name does not matter.
        EXPECT_EQ(capture.log.lines.back().rfind("RixDoc: codenum=00008261 editor='QUILLON2010'", 0), 0u);
    }
    EXPECT_FALSE(fileExists(file.path));

    // A line that is not one: the warning, and the constructor's values.
    const EditIndexFileResult bad = writeEditIndexFile({"PXR", ".spd"}, "00002045 9 02 06 QUILLON EDITOR ENG 0 /p\r\n");
    // A fresh document shows that a refused line leaves no half-read values behind: both fields
    // still have what the constructor set.
    CTamrinDoc doc;
    EXPECT_FALSE(doc.readIndexFile(bad.path));
    EXPECT_EQ(doc.editorKind, EditorKind::None);
    EXPECT_EQ(doc.runMode, RunMode::None);
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_EQ(capture.notifier.shown[0].text, "RixDoc: Unable to decode temporary index file name.");
}

// The save question names the whole section number, however it is written.
TEST(EditHandoverSessionName, TheSaveQuestionNamesTheWholeNumber)
{
    // In the first five titles the name is everything before " of Project", whether the number has
    // spaces, dots or neither. A title without those words is shortened by another rule, and one
    // as short as "ab" comes back whole.
    const struct {
        const char* title;
        const char* name;
    } cases[] = {
        {"03 11 00 of Project /home/me/Projets/École.spp", "03 11 00"},
        {"03 11 00.01.02 of Project /p.spp", "03 11 00.01.02"},
        {"031100 of Project /p.spp", "031100"},
        {"03300 of Project /p.spp", "03300"},
        {"03 30 of Project /p.spp", "03 30"},
        // A title of another form keeps the older rule.
        {"Untitled document for editing", "Untitled"},
        {"ab", "ab"},
    };
    for (const auto& c : cases) {
        CTamrinDoc doc;
        doc.setTitle(c.title);
        EXPECT_EQ(doc.shortName(), c.name) << c.title;
    }
}

TEST_F(EditHandoverSession, SaveQuestionYesReportsSaveAndCloseNoReportsDiscardAndMakesNoFile)
{
    const codenum a = addSection("012345", text("a", 3));
    const codenum b = addSection("012346", text("b", 3));
    char cwd[4096];
    // The old working directory is kept and restored on the last line, because the change applies
    // to the whole process and would reach later tests.
    ASSERT_TRUE(::getcwd(cwd, sizeof cwd));
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    // Counted after the sections are added and from inside the test folder, so a stray file
    // written under a relative name would also raise the number.
    const auto before = std::distance(std::filesystem::directory_iterator(dir), {});

    ASSERT_EQ(editing->editSection(a, RunMode::Editor, 0), 1);
    ScriptedPrompt yes(Answer::Yes);
    ASSERT_TRUE(sessions.closeAsking(a, yes));
    ASSERT_EQ(yes.asked.size(), 1u);
    // The section was added as 012345, and the question shows it in pairs of digits.
    EXPECT_EQ(yes.asked[0], "01 23 45");
    ASSERT_EQ(frameLog.ended.size(), 1u);
    // The end code tells the frame how the session closed: 2 after Yes here, 5 after No below.
    EXPECT_EQ(frameLog.ended[0].first, 2);

    ASSERT_EQ(editing->editSection(b, RunMode::Editor, 0), 1);
    ScriptedPrompt cancel(Answer::Cancel);
    // Cancel leaves the session open and reports no end, which is why the same section can be
    // closed again with No and the end list then has two entries, not three.
    EXPECT_FALSE(sessions.closeAsking(b, cancel));
    EXPECT_EQ(sessions.count(), 1u);
    ScriptedPrompt no(Answer::No);
    ASSERT_TRUE(sessions.closeAsking(b, no));
    ASSERT_EQ(frameLog.ended.size(), 2u);
    EXPECT_EQ(frameLog.ended[1].first, 5);

    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), before);
    ASSERT_EQ(::chdir(cwd), 0);
}

} // namespace
} // namespace tamrin::testing

namespace tamrin::testing {
namespace {

TEST(EditHandoverSessionPrint, OnlyKnownDocumentKindsGoToAPrinter)
{
    // The kind is decided from the first bytes of the content alone. A script or empty content
    // gets None, so it has no way to a printer.
    EXPECT_EQ(printableKindOf("%PDF-1.7\n"), PrintableKind::Spooled);
    EXPECT_EQ(printableKindOf("%!PS-Adobe"), PrintableKind::Spooled);
    EXPECT_EQ(printableKindOf("{\\rtf1\\ansi"), PrintableKind::WordProcessor);
    EXPECT_EQ(printableKindOf(std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)), PrintableKind::WordProcessor);
    EXPECT_EQ(printableKindOf("#!/bin/sh\nrm -rf ~\n"), PrintableKind::None);
    EXPECT_EQ(printableKindOf(""), PrintableKind::None);

    TempFolder folder;
    const std::string script = folder.path() + "/script";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before print reads it. The file has no extension, so its name gives no hint of its kind.
    std::ofstream(script) << "#!/bin/sh\n";
    // The printer looks for its programs in the folders given here. Using the test's own folder
    // makes the result the same on a machine that has a spooler.
    SystemFilePrinter printer({folder.path()});
    // print hands back its complaint as text. The script is refused for its kind, while the PDF
    // below passes that step and fails only for want of the spooler.
    EXPECT_NE(printer.print(script).find("no application prints"), std::string::npos);
    const std::string pdf = folder.path() + "/doc";
    std::ofstream(pdf) << "%PDF-1.4\n";
    EXPECT_EQ(printer.print(pdf), "the print spooler (lp) is not installed."); // no lp in that folder
}

} // namespace
} // namespace tamrin::testing
