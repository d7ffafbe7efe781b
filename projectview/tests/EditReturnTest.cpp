// Taking an edit back: saves that keep the section open, saves that end the
// edit, discards, the widths and page counts the editor reports, and the
// write-back of a one-file project.
#include "EditTestSupport.h"

#include "sectiontext/util/FileUtils.h"
#include "store/testing/EditorSaves.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tamrin::testing {
namespace {

TEST(EditReturnValues, WordCarriesWidthPagesAndCharacterSizeInTheirOwnBits)
{
    EXPECT_EQ(packEditorValues(660, 12, 11), 660u | 12u << 16 | 11u << 24);
    const EditorValues v = unpackEditorValues(packEditorValues(660, 12, 11));
    EXPECT_EQ(v.pageWidth, 660);
    EXPECT_EQ(v.pageCount, 12);
    EXPECT_EQ(v.characterSize, 11);
    // 300 pages must not come back as 44.
    EXPECT_EQ(unpackEditorValues(packEditorValues(660, 300, 0)).pageCount, 254);
    EXPECT_EQ(unpackEditorValues(packEditorValues(0, -3, 0)).pageCount, 0);
    EXPECT_EQ(unpackEditorValues(packEditorValues(0x1FFFF, 0, 0x1AB)).pageWidth, 0xFFFF);
    EXPECT_EQ(unpackEditorValues(packEditorValues(0x1FFFF, 0, 0x1AB)).characterSize, 0xAB);
}

class EditReturn : public EditFixture {
public:
    // Hands code to the fake editor: its session and working file.
    FakeSession& edit(codenum code)
    {
        EXPECT_EQ(editing->editSection(code, RunMode::Editor, 0), 1);
        EXPECT_FALSE(host.sessions.empty());
        return *host.sessions.back();
    }

    // What the editor writes on a save: the format line it was given and a new body.
    static void editorSaves(const std::string& file, const std::string& body)
    {
        const std::string old = contents(file);
        const std::size_t lineEnd = old.find("\r\n");
        ASSERT_NE(lineEnd, std::string::npos);
        ASSERT_TRUE(fakes::editorWritesInPlace(file, old.substr(0, lineEnd + 2) + body));
    }

    bool endsWith(const std::string& text, const std::string& tail)
    {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }
};

TEST_F(EditReturn, SaveAndContinueMakesAnOpenVersionAndKeepsTheBytesTheEditorWrote)
{
    const codenum code = addSection("012345");
    store.getSectionRecord(code).format.width = 660;
    FakeSession& session = edit(code);
    const int storedWidth = 660;
    store.setPageCount(code, 10);
    // OEM accented letters: a save must store them as written.
    const std::string body = "\x01" "b\x82ton arm\x82 \x85 \x87" "a\r\n\x01second\r\n";
    editorSaves(session.dataPath, body);

    EXPECT_EQ(editing->editTerminate(1, code, &session, packEditorValues(storedWidth, 12, 11)), err::Ok);
    ASSERT_TRUE(capture.notifier.shown.empty()) << capture.notifier.shown[0].text;
    const codenum fresh = session.latestCodenum;
    ASSERT_NE(fresh, code);
    EXPECT_EQ(session.firstCodenum, code);
    EXPECT_TRUE(store.isSectionOpen(fresh));
    EXPECT_TRUE(store.isRetired(code));
    EXPECT_TRUE(fileExists(session.dataPath));
    EXPECT_TRUE(endsWith(storedText(fresh), body));
    EXPECT_EQ(store.getSectionRecord(fresh).format.width & FormatSettings::kWidthMask, storedWidth);
    EXPECT_NE(store.getPageCount(fresh), 12); // a save that goes on records no pages
}

TEST_F(EditReturn, ThreeSavesChainAndTheCloseStoresThePagesAndDropsTheFiles)
{
    const codenum code = addSection("012345");
    FakeSession& session = edit(code);
    const std::string indexPath = host.opened.back();
    codenum latest = code;
    std::vector<codenum> chain{code};
    for (int i = 1; i <= 3; ++i) {
        editorSaves(session.dataPath, text("save" + std::to_string(i), 3));
        const int advise = i < 3 ? 1 : 2;
        EXPECT_EQ(editing->editTerminate(advise, latest, &session, packEditorValues(0, i < 3 ? 0 : 12, 0)), err::Ok);
        ASSERT_TRUE(capture.notifier.shown.empty()) << capture.notifier.shown[0].text;
        if (advise == 1)
            latest = session.latestCodenum;
        else
            latest = store.lastSectionCode(slot);
        chain.push_back(latest);
    }
    for (std::size_t i = 1; i < chain.size(); ++i) {
        std::uint16_t previous = 0;
        ASSERT_TRUE(store.previousVersion(chain[i], false, previous, false));
        EXPECT_EQ(previous & 0x0FFF, chain[i - 1] & 0x0FFF) << i;
    }
    const codenum last = chain.back();
    EXPECT_EQ(store.getPageCount(last), 12);
    EXPECT_FALSE(store.isSectionOpen(last));
    EXPECT_TRUE(endsWith(storedText(last), text("save3", 3)));
    EXPECT_FALSE(fileExists(session.dataPath));
    EXPECT_FALSE(session.holdsWorkingFile);
    (void)indexPath;
}

TEST_F(EditReturn, DiscardsAndEndsWithoutReport)
{
    const codenum code = addSection("012345");
    FakeSession& session = edit(code);
    editorSaves(session.dataPath, text("thrown away", 2));
    const int versions = store.sectionsInUse(slot);
    EXPECT_EQ(editing->editTerminate(3, code, &session, packEditorValues(0, 7, 0)), err::Ok);
    EXPECT_TRUE(capture.notifier.shown.empty());
    EXPECT_FALSE(store.isSectionOpen(code));
    EXPECT_FALSE(fileExists(session.dataPath));
    EXPECT_EQ(store.sectionsInUse(slot), versions);
    EXPECT_EQ(store.getPageCount(code), 7);

    // The session's end after that: the section is not open, which passes silently.
    EXPECT_EQ(applyEditTerminate(store, sessions, 5, code, &session, 0), err::Ok);
    EXPECT_EQ(applyEditTerminate(store, sessions, 3, code, &session, 0), err::Ok);
    EXPECT_TRUE(capture.notifier.shown.empty());
    for (int other : {0, 4, 6, 7, 8})
        EXPECT_EQ(applyEditTerminate(store, sessions, other, code, &session, 0), editerr::UnknownAdviseCode);
}

TEST_F(EditReturn, WorkingFileIsTheEditorsUntilItReportsAnEnd)
{
    const codenum held = addSection("012345");
    FakeSession& first = edit(held);
    EXPECT_TRUE(guard.isHeld(first.dataPath));
    // Dropped while the editor still has it: the store leaves the file alone.
    EXPECT_EQ(store.discardSection(held), err::WorkingFileLocked);
    EXPECT_TRUE(fileExists(first.dataPath));

    // The editor's own end lets go of it first, so the file goes.
    const codenum ended = addSection("012346");
    FakeSession& second = edit(ended);
    (void)editing->editTerminate(5, ended, &second, 0); // the file's release is what is checked
    EXPECT_FALSE(guard.isHeld(second.dataPath));
    EXPECT_FALSE(fileExists(second.dataPath));
}

TEST_F(EditReturn, ReportedWidthSetsOrClearsTheOverride)
{
    const codenum code = addSection("012345");
    const int projectWidth = store.slot(slot).header->format.width & FormatSettings::kWidthMask;
    struct Case {
        int width;
        bool overrides;
        int previous;
        bool expectOverride;
    };
    const std::vector<Case> cases{
        {projectWidth + 40, false, projectWidth, true},  // differs from both: the section's own
        {projectWidth, false, projectWidth + 40, false}, // the project's again: no override
        {projectWidth + 80, true, projectWidth, true},   // an override stays as it is
    };
    for (const Case& c : cases) {
        store.setFlagVal(code, FormatSettings::kOverrideWidth, c.overrides);
        applyEditorPageWidth(store, code, c.width, c.overrides, c.previous);
        const FormatSettings& f = store.getSectionRecord(code).format;
        EXPECT_EQ(f.width & FormatSettings::kWidthMask, c.width);
        EXPECT_EQ((f.flags & FormatSettings::kOverrideWidth) != 0, c.expectOverride) << c.width;
    }
}

TEST_F(EditReturn, SaveAndCloseOfASeriesSectionStoresNothing)
{
    const codenum code = addSection("012345");
    store.getSectionRecord(code).entry.kind = kSeriesEntryKind;
    const int versions = store.sectionsInUse(slot);
    EXPECT_EQ(applyEditTerminate(store, sessions, 2, code, nullptr, packEditorValues(0, 12, 0)), err::Ok);
    EXPECT_EQ(store.sectionsInUse(slot), versions);
}

class EditReturnWriteBack : public EditReturn {
public:
    // A one-file project made from src/012345.mas, its section edited and saved.
    void SetUp() override
    {
        EditReturn::SetUp();
        std::filesystem::create_directories(path("src"));
        source = path("src/012345.mas");
        neighbour = path("src/012345.doc");
        std::ofstream(source, std::ios::binary) << "the original\r\n";
        std::ofstream(neighbour, std::ios::binary) << "a document of the user's\r\n";
        const codenum code = addSection("012345");
        FakeSession& session = edit(code);
        editorSaves(session.dataPath, text("edited", 2));
        EXPECT_EQ(editing->editTerminate(2, code, &session, 0), err::Ok);
        ASSERT_TRUE(capture.notifier.shown.empty());
        ASSERT_NE(store.projectChangeState(slot), 0);
        ASSERT_EQ(store.slot(slot).changedSinceSave, 1);
    }
    std::string source;
    std::string neighbour;
};

TEST_F(EditReturnWriteBack, WritingOverTheSourceKeepsItAsBakAndTouchesNoOtherFile)
{
    host.writeBackPath = source;
    ASSERT_EQ(editing->writeBackSourceFile(), err::Ok);
    ASSERT_EQ(host.exported, std::vector<std::string>{source});
    EXPECT_EQ(contents(source), host.exportBytes);
    EXPECT_EQ(contents(source + ".bak"), "the original\r\n");
    EXPECT_EQ(contents(neighbour), "a document of the user's\r\n");
    EXPECT_EQ(store.slot(slot).changedSinceSave, 0);
}

TEST_F(EditReturnWriteBack, CancelledOrFailedWriteBackLeavesTheProjectModified)
{
    host.writeBackPath.reset();
    (void)editing->writeBackSourceFile(); // refused: the modified mark is what is checked
    EXPECT_EQ(store.slot(slot).changedSinceSave, 1);
    EXPECT_NE(store.projectChangeState(slot), 0);

    host.writeBackPath = source;
    host.exportResult = -55;
    EXPECT_EQ(editing->writeBackSourceFile(), -55);
    EXPECT_EQ(store.slot(slot).changedSinceSave, 1);
    // The export wrote nothing: the original is back under its name.
    EXPECT_EQ(contents(source), "the original\r\n");
    EXPECT_FALSE(fileExists(source + ".bak"));
}

} // namespace
} // namespace tamrin::testing
