// A section's whole road through the stub editor library: handed over,
// saved twice, closed, and what the project and the disk hold afterwards.
#include "EditorBridgeTestSupport.h"

#include "sectiontext/util/FileUtils.h"

#include <gtest/gtest.h>

namespace tamrin::testing {
namespace {

// Drives the editing bridge through StubLibrary, which lets a test act as the editor with plain
// calls and no window. The second argument of save says what is reported: 0 writes the text
// without a report, 1 saves and goes on, 2 saves and closes, 3 discards, and 7 brings a printed
// page count. Reports take effect before save returns, so the tests look at the store, the
// registry and the disk straight away. A session stays registered under the code it was opened
// with, while latestCodenum moves on with each saved version.
class EditRoundTripStub : public BridgeFixture {
public:
    // Compares the tail because the store keeps a format line in front of the text. The size check
    // comes first: without it the subtraction would wrap round for a text shorter than the tail.
    bool endsWith(const std::string& text, const std::string& tail)
    {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }
};

TEST_F(EditRoundTripStub, SavesMakeVersionsAndTheCloseLeavesNothingBehind)
{
    settings.settings.AutoSaveSectionEdits = 1;
    store.slot(slot).autoSave = 1;
    const codenum code = addSection("012345", text("original", 4));
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    ASSERT_EQ(editing->editSection(code, RunMode::Editor, 0), 1);
    EditSession* session = registry.find(code);
    ASSERT_TRUE(session);
    const std::string working = session->dataPath;
    // The index path belongs to the derived class. The cast is unchecked, so it holds only as long
    // as the registered session really is a CTamrinDoc.
    const std::string indexFile = static_cast<CTamrinDoc*>(session)->indexPath;
    EXPECT_TRUE(fileExists(working));
    EXPECT_TRUE(fileExists(indexFile));
    EXPECT_EQ(iconOf(code), 2);

    // A save that goes on: a new version holds the change, the file stays.
    const std::string first = text("changed once", 4);
    ASSERT_EQ(StubLibrary::save(first.c_str(), 1), 1);
    ASSERT_TRUE(capture.notifier.shown.empty()) << capture.notifier.shown[0].text;
    // The same session now points at the new version, while firstCodenum keeps the code that was
    // opened.
    const codenum second = session->latestCodenum;
    ASSERT_NE(second, code);
    EXPECT_EQ(session->firstCodenum, code);
    EXPECT_TRUE(endsWith(storedText(second), first));
    EXPECT_TRUE(fileExists(working));
    // The edit goes on, so the version just made counts as open.
    EXPECT_TRUE(store.isSectionOpen(second));

    // Save and close with 12 pages, then the editor closes.
    const std::string last = text("changed twice", 5);
    ASSERT_EQ(StubLibrary::save(last.c_str(), 2, 12, 0, 0), 1);
    ASSERT_TRUE(capture.notifier.shown.empty()) << capture.notifier.shown[0].text;
    StubLibrary::close();
    ASSERT_TRUE(capture.notifier.shown.empty()) << capture.notifier.shown[0].text;

    const codenum third = store.lastSectionCode(slot);
    ASSERT_NE(third, second);
    std::uint16_t previous = 0;
    ASSERT_TRUE(store.previousVersion(third, false, previous, false));
    // Only the low 12 bits are compared, as previous holds 16 bits and a codenum also carries its
    // slot; 0x1003 and 0x0003 would count as equal here. The third version must follow the second,
    // not the section first opened.
    EXPECT_EQ(previous & 0x0FFF, second & 0x0FFF);
    EXPECT_EQ(store.getPageCount(third), 12);
    EXPECT_TRUE(endsWith(storedText(third), last));
    EXPECT_FALSE(store.isSectionOpen(third));
    EXPECT_FALSE(fileExists(working));
    EXPECT_FALSE(fileExists(indexFile));
    EXPECT_EQ(sessions.count(), 0u);
    EXPECT_EQ(registry.find(code), nullptr);
    const int icon = iconOf(third);
    // The section showed icon 2 during the edit; its last version must not keep it.
    EXPECT_NE(icon, 2);
    EXPECT_NE(icon, 3);
    // The session's end came after the editor had closed the section: nothing more.
    ASSERT_EQ(frameLog.ended.size(), 1u);
    EXPECT_EQ(frameLog.ended[0].first, 5);
}

TEST_F(EditRoundTripStub, DiscardOrAnEndWithoutReportStoresNothing)
{
    const codenum a = addSection("012345", text("kept a", 3));
    const codenum b = addSection("012346", text("kept b", 3));
    const int versions = store.sectionsInUse(slot);

    ASSERT_EQ(editing->editSection(a, RunMode::Editor, 0), 1);
    const std::string workingA = registry.find(a)->dataPath;
    // The text does reach the working file, but report 3 throws the edit away, so no version may
    // hold it.
    ASSERT_EQ(StubLibrary::save(text("thrown away", 2).c_str(), 3), 1);
    StubLibrary::close();
    EXPECT_FALSE(fileExists(workingA));

    ASSERT_EQ(editing->editSection(b, RunMode::Editor, 0), 1);
    // Copied while the session exists; the path is needed after its end.
    const std::string workingB = registry.find(b)->dataPath;
    ASSERT_EQ(StubLibrary::save(text("never reported", 2).c_str(), 0), 1); // written, not reported
    sessions.close(b); // the session goes without a report: code 5
    ASSERT_EQ(frameLog.ended.back().first, 5);
    EXPECT_FALSE(fileExists(workingB));

    EXPECT_TRUE(capture.notifier.shown.empty());
    // One number covers both edits: neither the discard nor the silent end may add a version.
    EXPECT_EQ(store.sectionsInUse(slot), versions);
    EXPECT_TRUE(endsWith(storedText(a), text("kept a", 3)));
    EXPECT_TRUE(endsWith(storedText(b), text("kept b", 3)));
    EXPECT_FALSE(store.isSectionOpen(a));
    EXPECT_FALSE(store.isSectionOpen(b));
}

} // namespace
} // namespace tamrin::testing

namespace tamrin::testing {
namespace {

class EditRoundTripStubRouting : public BridgeFixture {};

TEST_F(EditRoundTripStubRouting, PrintedPageCountIsStoredAndSavesReachAProjectWithoutAView)
{
    const codenum code = addSection("012345", text("original", 4));
    ASSERT_EQ(editing->editSection(code, RunMode::Editor, 0), 1);
    // 300 printed pages: the most the store's byte keeps, not 44.
    ASSERT_EQ(StubLibrary::save(nullptr, 7, 300), 1);
    // Asked under the original code: a print report without text makes no new version.
    EXPECT_EQ(store.getPageCount(code), 254);

    frame.attach(nullptr, &sessions); // the project's window is gone
    // With no editing object attached, the save must still make a version and leave it as the open
    // one.
    ASSERT_EQ(StubLibrary::save(text("saved", 2).c_str(), 1), 1);
    EditSession* session = registry.find(code);
    ASSERT_TRUE(session);
    EXPECT_NE(session->latestCodenum, code);
    EXPECT_TRUE(store.isSectionOpen(session->latestCodenum));
}

TEST_F(EditRoundTripStubRouting, MovingTheWindowAsksEveryOpenSessionOfTheProject)
{
    const codenum a = addSection("012345", text("a", 2));
    const codenum b = addSection("012346", text("b", 2));
    settings.settings.DefaultProjectEditor = 0; // the program: its sessions place its window
    ASSERT_EQ(editing->editSection(a, RunMode::Editor, 0), 1);
    ASSERT_EQ(editing->editSection(b, RunMode::Editor, 0), 1);
    // Drops what opening the two sections logged, so that only the moves asked for below are
    // counted.
    capture.log.lines.clear();
    model->refreshViews(false, 0);
    editing->updateOpenSectionViews();
    int moves = 0;
    for (const std::string& line : capture.log.lines)
        moves += line.rfind("MoveEditorWindow: left=", 0) == 0 ? 1 : 0;
    // Two open sessions, so two moves; lines that merely contain the words further on do not
    // count.
    EXPECT_EQ(moves, 2);
}

} // namespace
} // namespace tamrin::testing
