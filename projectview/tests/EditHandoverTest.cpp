// Handing a section to an editor: the index line and its file names, the
// edit request, the refusals, and the enabling of the edit, open and print
// commands.
#include "EditTestSupport.h"

#include "platform/CommandIds.h"
#include "platform/PrivateTemp.h"
#include "projectview/editing/EditIndexFile.h"
#include "projectview/editing/EditStrings.h"
#include "sectiontext/util/FileUtils.h"
#include "projectview/editing/SectionEditRules.h"
#include "projectview/list/CurrentRow.h"

#include "platform/testing/TempFolder.h"
#include "store/file/EntryAttributes.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace tamrin::testing {
namespace {

// Follows a section on its way to an editor: the text line that names it, the read-only index file
// that carries the line, and the session opened for it. The line and file tests work without a
// project. The EditHandover tests run editSection and the menu commands against a store, while the
// fixture's host records the index files it was given, the lines read from them and the sessions
// made; the checks compare these records with the store's open marks and working files. The rule
// tests fill in an EditTarget by hand and need no store.
TEST(EditHandoverLine, WrittenLineReadsBackAsTheSameSection)
{
    const std::string line =
        formatEditIndexLine(0x2045, EditorKind::Library, RunMode::Editor, false, 0, "/tmp/x/012345_ab.spd");
    // The code appears twice: in hex, and split into three numbers that count from 1. For 0x2045
    // the bits above the low twelve give 2, written 3; the next six give 1, written 02; the low
    // six give 5, written 06.
    EXPECT_EQ(line, "00002045 3 02 06 QUILLON2010 EDITOR ENG 0 /tmp/x/012345_ab.spd\r\n");
    const std::optional<EditIndexLine> read = parseEditIndexLine(line);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->codenum, 0x2045);
    EXPECT_EQ(read->kind, EditorKind::Library);
    EXPECT_EQ(read->runMode, RunMode::Editor);
    EXPECT_FALSE(read->french);
    EXPECT_EQ(read->path, "/tmp/x/012345_ab.spd");

    // Every kind and run mode word goes out and comes back as itself.
    for (int k = 0; k < 4; ++k)
        for (int m = 0; m < kRunModeCount; ++m) {
            // 0x7FFF is the highest code the line can hold, written as 8 64 64. Running it through
            // all kinds and modes, with French and a buffer length of 9, shows that no field
            // disturbs another.
            const auto back = parseEditIndexLine(
                formatEditIndexLine(0x7FFF, static_cast<EditorKind>(k), static_cast<RunMode>(m), true, 9, "p"));
            ASSERT_TRUE(back) << k << " " << m;
            EXPECT_EQ(back->kind, static_cast<EditorKind>(k));
            EXPECT_EQ(back->runMode, static_cast<RunMode>(m));
            EXPECT_EQ(back->codenum, 0x7FFF);
            EXPECT_TRUE(back->french);
            EXPECT_EQ(back->bufferLength, 9);
        }
}

TEST(EditHandoverLine, ReaderTakesWhatTheLineSaysAndRefusesWhatItCannotBe)
{
    struct Case {
        std::string text;
        bool valid;
        codenum code;
        std::string path;
        EditorKind kind;
        RunMode mode;
    };
    // The longest path the reader takes. One case below puts one more character in front, making
    // 4096, and must be refused.
    const std::string longPath(4095, 'a');
    // Unknown editor or mode words do not spoil a line: WORDPAD reads as kind None, and lower-case
    // "editor" as mode None. Numbers are strict: the three section fields must lie in 1 to 8, 1 to
    // 64 and 1 to 64, and the buffer length may not be negative. The first field does not decide
    // the code, yet it must still be hex, so 0000204G is refused. The case with an embedded NUL
    // gives its length, 42, because the literal would otherwise end at the NUL.
    const std::vector<Case> cases{
        // the first field is for people: fields 2-4 name the section
        {"00009999 3 02 06 QUILLON EDITOR ENG 0 /a/b.spd\r\n", true, 0x2045, "/a/b.spd", EditorKind::Program,
         RunMode::Editor},
        {"00002045 3 02 06 QUILLON2010 EDITOR ENG 0 /home/me/My Sections/a b.spd\r\n", true, 0x2045,
         "/home/me/My Sections/a b.spd", EditorKind::Library, RunMode::Editor},
        {"00002045 3 02 06 QUILLON editor ENG 0 /p\n", true, 0x2045, "/p", EditorKind::Program, RunMode::None},
        {"00002045 3 02 06 WORDPAD PRINT ENG 0 /p", true, 0x2045, "/p", EditorKind::None, RunMode::Print},
        {"00000000 1 01 01 QUILLON EDITOR ENG 0 " + longPath, true, 0x0000, longPath, EditorKind::Program,
         RunMode::Editor},
        {"00000000 8 64 64 QUILLON EDITOR ENG 0 /p", true, 0x7FFF, "/p", EditorKind::Program, RunMode::Editor},
        {"00000000 1 01 01 QUILLON EDITOR ENG 0 a" + longPath, false, 0, "", {}, {}},
        {"00002045 9 02 05 QUILLON EDITOR ENG 0 /p", false, 0, "", {}, {}},
        {"00002045 0 02 05 QUILLON EDITOR ENG 0 /p", false, 0, "", {}, {}},
        {"00002045 3 65 05 QUILLON EDITOR ENG 0 /p", false, 0, "", {}, {}},
        {"00002045 3 02 00 QUILLON EDITOR ENG 0 /p", false, 0, "", {}, {}},
        {"00002045 3 02 06 QUILLON EDITOR ENG -1 /p", false, 0, "", {}, {}},
        {"00002045 3 02 06 QUILLON EDITOR ENG 0", false, 0, "", {}, {}},
        {"00002045 3 02 06 QUILLON EDITOR ENG 0 ", false, 0, "", {}, {}},
        {"0000204G 3 02 06 QUILLON EDITOR ENG 0 /p", false, 0, "", {}, {}},
        {"00002045 3 2x 05 QUILLON EDITOR ENG 0 /p", false, 0, "", {}, {}},
        {std::string("00002045 3 02 06 QUILLON EDITOR ENG 0 /p\0q", 42), false, 0, "", {}, {}},
        {"", false, 0, "", {}, {}},
    };
    for (const Case& c : cases) {
        const std::optional<EditIndexLine> read = parseEditIndexLine(c.text);
        // The message is cut to 80 characters because the long-path cases run to more than 4000.
        ASSERT_EQ(read.has_value(), c.valid) << c.text.substr(0, 80);
        if (!read)
            continue;
        EXPECT_EQ(read->codenum, c.code) << c.text;
        EXPECT_EQ(read->path, c.path);
        EXPECT_EQ(read->kind, c.kind);
        EXPECT_EQ(read->runMode, c.mode);
    }
}

TEST(EditHandoverLine, IndexFilesHaveFreshPrivateNamesAndStayReadOnly)
{
    struct Case {
        EditorKind kind;
        RunMode mode;
        bool frenchInterface;
        int counter;
        std::string prefix;
        std::string suffix;
    };
    // An Editor run keeps the plain prefix, while an ExecFile run adds its counter to it. The
    // suffix depends on more than the interface language: a French interface leaves a Library
    // Editor run at .spd but gives .spe to a Program Editor run and to a Library ExecFile run.
    const std::vector<Case> cases{
        {EditorKind::Library, RunMode::Editor, false, 0, "PXR", ".spd"},
        {EditorKind::Library, RunMode::Editor, true, 0, "PXR", ".spd"},
        {EditorKind::Program, RunMode::Editor, true, 0, "PXR", ".spe"},
        {EditorKind::Program, RunMode::ExecFile, false, 1, "PXRExec1", ".spd"},
        {EditorKind::Library, RunMode::ExecFile, true, 2, "PXRExec2", ".spe"},
    };
    for (const Case& c : cases) {
        const EditIndexFileName name = editIndexFileName(c.kind, c.mode, c.frenchInterface, c.counter);
        EXPECT_EQ(name.prefix, c.prefix);
        EXPECT_EQ(name.suffix, c.suffix);
    }
    // Two runs with the same name rule never share a file.
    const std::string line = formatEditIndexLine(0x2045, EditorKind::Program, RunMode::ExecFile, false, 0, "/p");
    const EditIndexFileResult first = writeEditIndexFile(editIndexFileName(EditorKind::Program, RunMode::ExecFile, false, 1), line);
    const EditIndexFileResult second = writeEditIndexFile(editIndexFileName(EditorKind::Program, RunMode::ExecFile, false, 1), line);
    ASSERT_FALSE(first.path.empty());
    ASSERT_FALSE(second.path.empty());
    // Both calls used the same kind, mode and counter, so the prefix and suffix are equal. The
    // part between them has to differ, or the second run would overwrite the line the first editor
    // is about to read.
    EXPECT_NE(first.path, second.path);
    EXPECT_EQ(first.path.rfind(privateTempFolder() + "/PXRExec1", 0), 0u) << first.path;
    EXPECT_EQ(first.path.substr(first.path.size() - 4), ".spd");
    struct stat st {};
    ASSERT_EQ(::stat(first.path.c_str(), &st), 0);
    // Read permission for the owner and nothing else. Removing the file below still works, because
    // deleting depends on the folder's permissions and not on the file's.
    EXPECT_EQ(st.st_mode & 0777, 0400u);
    EXPECT_EQ(StoreFixture::contents(first.path), line);
    std::string error;
    EXPECT_TRUE(readEditIndexFile(first.path, error));
    EXPECT_TRUE(removeEditIndexFile(first.path));
    EXPECT_TRUE(removeEditIndexFile(second.path));
    EXPECT_FALSE(readEditIndexFile(first.path, error));
}

TEST(EditHandoverLine, IndexFileReaderRefusesWhatIsNoIndexFile)
{
    TempFolder folder;
    const std::string fifo = folder.path() + "/fifo";
    // Opening a FIFO for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a reader that simply opened the path would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string empty = folder.path() + "/empty";
    std::ofstream(empty).close();
    const std::string cut = folder.path() + "/cut";
    std::ofstream(cut, std::ios::binary) << "00002045 3 02 06 QUILLON2010 EDI";
    const std::string huge = folder.path() + "/huge";
    // The first line is valid by itself. The kMaxFileBytes of filler after it push the file over
    // the limit, so the refusal comes from the size and not from the line.
    std::ofstream(huge, std::ios::binary) << "00002045 3 02 06 QUILLON2010 EDITOR ENG 0 /p\r\n"
                                          << std::string(EditIndexLine::kMaxFileBytes, 'x');
    for (const std::string& path : {folder.path(), fifo, empty, cut, huge, folder.path() + "/missing"}) {
        std::string error;
        EXPECT_FALSE(readEditIndexFile(path, error)) << path; // and never waits on the FIFO
        EXPECT_FALSE(error.empty()) << path;
    }
}

TEST(EditHandoverLine, EditRequestKeepsItsPdfNameWithinItsField)
{
    EditRequest r;
    r.setPdfName("averyverylongname");
    // The field keeps 11 characters and ends in a NUL, so a longer name is cut without losing its
    // terminator.
    EXPECT_EQ(r.pdfNameText(), "averyverylo");
    EXPECT_EQ(r.pdfName.back(), '\0');
    // The explicit length 5 gets the NUL and the characters after it into the call; from a plain
    // literal the view would stop at "ab" and the case would test nothing.
    r.setPdfName(std::string_view("ab\0cd", 5));
    EXPECT_EQ(r.pdfNameText(), "ab");
    r.seriesCodes = {0x2045, 0x2046};
    EXPECT_EQ(r.seriesCodes.size(), 2u);
}

class EditHandover : public EditFixture {};

TEST_F(EditHandover, EditWritesTheWorkingFileAndTheIndexLineAndOpensOneSession)
{
    const codenum code = addSection("012345");
    ASSERT_EQ(editing->editSection(code, RunMode::Editor, 0), 1);
    ASSERT_EQ(host.lines.size(), 1u);
    const EditIndexLine& line = host.lines[0];
    EXPECT_EQ(line.codenum, code);
    EXPECT_EQ(line.kind, EditorKind::Library);
    EXPECT_EQ(line.runMode, RunMode::Editor);
    EXPECT_EQ(line.bufferLength, 0);
    // The store must count the path in the index line as in use, as this is the file the editor
    // will write to.
    EXPECT_TRUE(store.isWorkingFileInUse(line.path));
    EXPECT_EQ(sessions.find(code), host.sessions[0].get());
    EXPECT_EQ(host.sessions[0]->title, store.getSectionNumberText(code) + " of Project " + store.projectPath(slot));
    EXPECT_EQ(store.editRequest(code), nullptr); // the session took its own copy

    // Marked open now: a second edit only says so.
    capture.status.texts.clear();
    // The result is 1 again although no session was opened. A caller cannot tell the two cases
    // apart by the result, so the test counts the opened index files and reads the status text.
    EXPECT_EQ(editing->editSection(code, RunMode::Editor, 0), 1);
    EXPECT_EQ(host.opened.size(), 1u);
    ASSERT_EQ(capture.status.texts.size(), 1u);
    EXPECT_EQ(capture.status.texts[0], editString(editstr::AlreadyOpen));

    // The edit command on it ends the live session instead.
    makeCurrent(code);
    // For an open section the command works as a toggle: it asks the live session to end, and the
    // host records the code.
    editing->onSectionEdit();
    EXPECT_EQ(host.ended, std::vector<codenum>{code});
}

TEST_F(EditHandover, OutsideDocumentGoesToItsOwnApplicationWhateverTheEditorSetting)
{
    const codenum code = addSection("012345", kOutsideDocumentSource);
    ASSERT_EQ(editing->editSection(code, RunMode::Print, 2), 1);
    // The streamed shown[0] is evaluated only when the assertion fails, and then the list is not
    // empty.
    ASSERT_TRUE(capture.notifier.shown.empty()) << capture.notifier.shown[0].text;
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0].kind, EditorKind::PrintApp);
    EXPECT_EQ(host.lines[0].path.rfind(privateTempFolder() + "/", 0), 0u) << host.lines[0].path;
    EXPECT_TRUE(fileExists(host.lines[0].path));
    // The document goes out as a file in the private temp folder, and the section is not marked
    // open in the store, unlike a section handed to the editor.
    EXPECT_FALSE(store.isSectionOpen(code));
}

TEST_F(EditHandover, RefusalsSayWhyAndStartNothing)
{
    const codenum retired = addSection("011000");
    store.setSectionRetired(retired, nullptr);
    const codenum external = addSection("012000", 0, sectionattr::kLevelExternal);
    // Built by hand and never stored, since externalSectionEditable looks at an entry alone. The
    // external section added above lacks these attribute values and is the counterexample.
    SectionEntry editableExternal = entry("013000", "ext", 0, sectionattr::kLevelExternal);
    editableExternal.attributeMask = 0x20;
    editableExternal.attributeSet = 0x10;
    editableExternal.attributeValues = 0x10;
    EXPECT_TRUE(externalSectionEditable(editableExternal));
    EXPECT_FALSE(externalSectionEditable(store.getSectionRecord(external).entry));

    EXPECT_EQ(editing->editSection(retired, RunMode::Editor, 0), 0);
    EXPECT_EQ(editing->editSection(external, RunMode::Editor, 0), 0);
    // Comparing the whole list checks the order of the two messages and also that nothing else was
    // reported.
    EXPECT_EQ(capture.status.texts,
              (std::vector<std::string>{editString(editstr::Retired), editString(editstr::ExternalNotEditable)}));

    // Changed only now, after the retired and external refusals were checked in an ordinary
    // project. The refusal that follows reaches the user through the notifier and not the status
    // line, and comes before the filter dialog is asked for.
    store.slot(slot).header->kind = ProjectHeader::kInstallerPackage;
    const codenum structured = addSection("014000", 1, 0);
    EXPECT_EQ(editing->editSection(structured, RunMode::Editor, 0), 0);
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_EQ(capture.notifier.shown[0].text, editString(editstr::InstallerStructured));
    EXPECT_TRUE(host.opened.empty());
    EXPECT_EQ(host.filterAsked, 0);
}

TEST_F(EditHandover, UnknownEditorKindAndAFailedSessionLeaveNothingOpen)
{
    const codenum code = addSection("012345");
    // A kind the editing code does not know. It ends as error -71 in the message, and the section
    // must not be left marked open, or it could not be edited again.
    settings.settings.DefaultProjectEditor = 7;
    EXPECT_EQ(editing->editSection(code, RunMode::Editor, 0), 0);
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_EQ(capture.notifier.shown[0].text, "RixPView: Unable to create temporary data file for editing, rc=-71.");
    EXPECT_FALSE(store.isSectionOpen(code));

    // A session that cannot be made takes its index file and the working file with it.
    settings.settings.DefaultProjectEditor = 0;
    // The editor setting is valid again, so this attempt gets past the index file and fails at the
    // session. The host has recorded the index path by then, which lets the test check that this
    // file and the working file are both removed.
    host.refuseSession = true;
    EXPECT_EQ(editing->editSection(code, RunMode::Editor, 0), 0);
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_FALSE(fileExists(host.opened[0]));
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_FALSE(fileExists(host.lines[0].path));
    EXPECT_FALSE(store.isSectionOpen(code));
    EXPECT_EQ(sessions.find(code), nullptr);
}

TEST_F(EditHandover, AHandOverOfASectionAlreadyOpenLeavesTheOpenEditAlone)
{
    const codenum code = addSection("012345");
    ASSERT_EQ(editing->editSection(code, RunMode::Editor, 0), 1);
    // Taken before the second hand-over, which skips the check editSection makes first. When that
    // hand-over fails with SectionOpen, its clean-up must not touch the mark or the file, because
    // both belong to the edit under way.
    const std::string working = host.sessions[0]->dataPath;
    // Straight to the hand-over, as a stale list row would let it.
    EXPECT_EQ(editing->startSectionEdit(code, RunMode::Editor, false, true, 0), err::SectionOpen);
    EXPECT_TRUE(store.isSectionOpen(code));
    EXPECT_TRUE(store.isWorkingFileInUse(working));
    EXPECT_TRUE(fileExists(working));
}

TEST_F(EditHandover, StructuredSectionIsEditedAsAFilteredCopyUnlessTheRequestSaysNoFilter)
{
    const codenum master = addSection("033000", 1, 0, "<section>no sgml here</section>\r\n");
    host.filterChoice.reset(); // cancelled
    // Cancelling the filter dialog is not a failure: the result is 1, but no index file reaches
    // the host.
    EXPECT_EQ(editing->editSection(master, RunMode::Editor, 0), 1);
    EXPECT_EQ(host.filterAsked, 1);
    EXPECT_TRUE(host.opened.empty());

    // A print asks for no filter: no dialog.
    makeCurrent(master);
    const int before = host.filterAsked;
    editing->onPrintCurrentSection();
    EXPECT_EQ(host.filterAsked, before);
}

TEST_F(EditHandover, FilteredCopyIsANewUndoableSectionAndIsWhatTheEditorGets)
{
    const std::string sgml =
        "<!doctype rix>\n<sect ID=\"S011100\"><header><no>01&nbsp;11&nbsp;00</no><title><eng>Summary of "
        "Work</eng><fr>Sommaire des travaux</fr></title></header>\n<aprvldt>2009-03-15</aprvldt>\n<sectcon>\n"
        "<general>\n<para><title><eng>Article 1</eng><fr>Article 1</fr></title>\n<text><eng>Work of this "
        "article.</eng><fr>Travaux du pr&eacute;sent article.</fr></text>\n</para>\n</general>\n</sectcon>\n"
        "</sect>\n";
    const codenum master = addSection("011100", 1, 0, sgml);
    // Taken after the master was added, so the one entry gained later is the filtering itself, and
    // a single undo step covers it.
    const std::size_t history = chk.historySize(slot);
    host.filterChoice = 2; // public
    ASSERT_EQ(editing->editSection(master, RunMode::Editor, 0), 1);
    ASSERT_TRUE(capture.notifier.shown.empty()) << capture.notifier.shown[0].text;
    ASSERT_EQ(host.lines.size(), 1u);
    const codenum copy = host.lines[0].codenum;
    // The editor gets the filtered copy and not the master. Only the copy is marked open, so the
    // master stays free for another filtered edit.
    EXPECT_NE(copy, master);
    EXPECT_TRUE(store.isSectionOpen(copy));
    EXPECT_FALSE(store.isSectionOpen(master));
    EXPECT_EQ(chk.historySize(slot), history + 1);
    EXPECT_EQ(chk.currentCheckpoint(slot)->command, cmd::FilterMaster);
}

TEST_F(EditHandover, PrintCommandsHandOverAndLeaveTheSessionToItsEditor)
{
    const codenum code = addSection("012345");
    makeCurrent(code);
    editing->onPrintCurrentSection();
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0].runMode, RunMode::Print);
    // The editor prints after the open has returned: its session (and the
    // working file it reads) must still be there.
    ASSERT_EQ(host.sessions.size(), 1u);
    EXPECT_TRUE(host.sessions[0]->holdsWorkingFile);
    EXPECT_TRUE(std::filesystem::exists(host.lines[0].path));
    EXPECT_EQ(sessions.find(code), host.sessions[0].get());
    // Asked of the class and not of the fixture's editing object, so the flag may already have
    // been changed by an earlier test. That is why it is checked only after a print.
    EXPECT_FALSE(SectionEditOps::firstPrint());
}

TEST(EditHandoverRules, EditAndOpenFollowTheSectionAndItsRelatedVersions)
{
    struct Case {
        const char* what;
        EditTarget t;
        bool edit;
        bool open;
    };
    // The starting point for the cases below: a section that is not retired and can be acted on.
    // Each case then changes just the fields it names, so a wrong result points at those fields.
    auto plain = [] {
        EditTarget t;
        t.hasSection = true;
        t.notRetired = true;
        t.actionable = true;
        t.level = 4;
        return t;
    };
    auto with = [&](auto change) {
        EditTarget t = plain();
        change(t);
        return t;
    };
    // A section with a live session keeps Edit enabled, because the command then ends that
    // session. A structured section also offers Open, unless the project is an installer one. With
    // one related version in a French project, a French one leaves only Open and an English one
    // only Edit; relatedFrench left unset means English. Two related versions disable both
    // commands.
    const std::vector<Case> cases{
        {"plain section", plain(), true, false},
        {"no section", EditTarget{}, false, false},
        {"several rows", with([](EditTarget& t) { t.multipleSelected = true; }), false, false},
        {"retired", with([](EditTarget& t) { t.notRetired = false; }), false, false},
        {"open session", with([](EditTarget& t) { t.actionable = false; }), true, false},
        {"structured", with([](EditTarget& t) { t.sourceType = 1; }), true, true},
        {"structured installer", with([](EditTarget& t) { t.sourceType = 6; t.installerProject = true; }), false, false},
        {"both related", with([](EditTarget& t) { t.sourceType = 1; t.hasBase = t.hasMaster = true; }), false, false},
        {"one related, plain", with([](EditTarget& t) { t.hasBase = true; }), false, false},
        {"one related French, French project",
         with([](EditTarget& t) { t.sourceType = 1; t.hasMaster = true; t.relatedFrench = true; t.projectFrench = true; }),
         false, true},
        {"one related English, French project",
         with([](EditTarget& t) { t.sourceType = 1; t.hasMaster = true; t.projectFrench = true; }), true, false},
    };
    for (const Case& c : cases) {
        const EditOpenState s = editOpenEnabled(c.t);
        EXPECT_EQ(s.edit, c.edit) << c.what;
        EXPECT_EQ(s.open, c.open) << c.what;
    }
}

TEST(EditHandoverRules, EditorFunctionsStayAvailableExceptTheThreeNeverOffered)
{
    EditTarget none; // whatever the row, these do not look at it
    for (int id : {cmdid::DropSpecNotes, cmdid::DropOptions, cmdid::Reformat, cmdid::RenumberParagraphs,
                   cmdid::SeparateLanguagesYes, cmdid::JoinLanguages, cmdid::SeparateLanguagesNo,
                   cmdid::OpenWithProgram})
        EXPECT_TRUE(sectionEditCommandEnabled(id, none)) << id;
    // 32700 stands for an id the rules do not know: it must come out disabled and not fall through
    // to enabled.
    for (int id : {cmdid::GlobalReplace, cmdid::UpdateStandards, cmdid::SpellCheck, 32700})
        EXPECT_FALSE(sectionEditCommandEnabled(id, none)) << id;
    RunMode mode{};
    ASSERT_TRUE(editorFunctionMode(cmdid::SeparateLanguagesNo, mode));
    EXPECT_EQ(mode, RunMode::SeparateNo);
    ASSERT_TRUE(editorFunctionMode(cmdid::JoinLanguages, mode));
    EXPECT_EQ(mode, RunMode::Unseparate);
    // SectionEdit starts an ordinary edit and has no function mode of its own, so the lookup must
    // return false for it.
    EXPECT_FALSE(editorFunctionMode(cmdid::SectionEdit, mode));
}

TEST_F(EditHandover, ExecFileRunsCountInTheirIndexNamesAndOtherFunctionsEndAtOnce)
{
    const codenum a = addSection("012345");
    const codenum b = addSection("012346");
    const codenum c = addSection("012347");
    // Each run gets its own section, so none of them meets a section that an earlier run has
    // already opened.
    makeCurrent(a);
    ASSERT_TRUE(editing->runCommand(cmdid::OpenWithProgram));
    makeCurrent(b);
    ASSERT_TRUE(editing->runCommand(cmdid::OpenWithProgram));
    ASSERT_EQ(host.opened.size(), 2u);
    EXPECT_NE(host.opened[0].find("/PXRExec1"), std::string::npos) << host.opened[0];
    EXPECT_NE(host.opened[1].find("/PXRExec2"), std::string::npos) << host.opened[1];
    EXPECT_EQ(editing->execFileCounter(), 2);

    makeCurrent(c);
    ASSERT_TRUE(editing->runCommand(cmdid::Reformat));
    ASSERT_EQ(host.lines.size(), 3u);
    EXPECT_EQ(host.lines[2].runMode, RunMode::Reformat);
    // A false result means the id was not handled here, which the caller can tell apart from a
    // command that ran.
    EXPECT_FALSE(editing->runCommand(32700));
}

TEST(EditHandoverRules, PrintCommandsFollowTheCurrentRowOrDivision)
{
    EditTarget none;
    // A division of -1 allows printing but does not mean one entire division, while 3 does.
    // Neither case makes a current section available, so printCurrentEnabled stays false.
    none.division = -1;
    EXPECT_TRUE(printSectionsEnabled(none).enabled);
    EXPECT_FALSE(printSectionsEnabled(none).entireDivision);
    none.division = kExternalDivision;
    EXPECT_FALSE(printSectionsEnabled(none).enabled);
    none.division = 3;
    EXPECT_TRUE(printSectionsEnabled(none).enabled);
    EXPECT_TRUE(printSectionsEnabled(none).entireDivision);
    EXPECT_FALSE(printCurrentEnabled(none));
    // No row at all (an empty list): neither a division nor a section to print.
    none.division = CurrentRow{}.division;
    EXPECT_FALSE(printSectionsEnabled(none).enabled);
    EXPECT_FALSE(printSectionsEnabled(none).entireDivision);

    EditTarget t;
    t.hasSection = t.notRetired = t.actionable = true;
    t.level = 4;
    EXPECT_TRUE(printSectionsEnabled(t).enabled);
    EXPECT_TRUE(printCurrentEnabled(t));
    t.level = sectionattr::kLevelExternal;
    EXPECT_FALSE(printSectionsEnabled(t).enabled);
    EXPECT_FALSE(printCurrentEnabled(t));
    // An external section that may be edited may also be printed, so this one flag reverses the
    // refusal just above.
    t.externalEditable = true;
    EXPECT_TRUE(printSectionsEnabled(t).enabled);
    t.level = 4;
    // The two commands part here: a section that cannot be acted on, such as one with a live
    // session, is refused by the first but can still be printed as the current section.
    t.actionable = false;
    EXPECT_FALSE(printSectionsEnabled(t).enabled);
    EXPECT_TRUE(printCurrentEnabled(t));
}

} // namespace
} // namespace tamrin::testing
