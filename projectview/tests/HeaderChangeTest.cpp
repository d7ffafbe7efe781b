// A header change or resize over a store-made project: one new version per
// line-format section under one undoable checkpoint.
#include "projectview/headers/HeaderChange.h"
#include "projectview/headers/HeaderContent.h"
#include "projectview/headers/HeaderLayoutModel.h"
#include "store/settings/SYSIO.h"
#include "store/testing/RecordingViewRefresher.h"
#include "store/tests/StoreFixture.h"
#include "store/undo/CommandLock.h"

#include <gtest/gtest.h>

#include <optional>

namespace tamrin {
namespace {

// Fails the merge of the nth section it is asked for.
class FailingMerge final : public HeaderChange {
public:
    using HeaderChange::HeaderChange;
    // Counted from 1, because the counter is raised before the comparison; the default 0 matches
    // no call.
    int failAt = 0;

protected:
    bool mergeHeader(codenum code, const HdrTexts* texts, bool resize) override
    {
        // The chosen call reports failure without reaching the base class, so nothing is merged
        // for that section, while the other calls merge normally.
        if (++calls == failAt)
            return false;
        return HeaderChange::mergeHeader(code, texts, resize);
    }

private:
    // Belongs to the object, not to one run: a second applyChange on the same object goes on
    // counting where the first stopped.
    int calls = 0;
};

class HeaderChangeTest : public testing::StoreFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(store.createProject(3, slot, 0, 1, false, path("job.spp"), true), err::Ok);
        // An empty text would give sections with no header to read back, so it stops the test at
        // once.
        headed = contents(std::string(TAMRIN_SOURCE_DIR) + "/store/tests/data/header_type1_en.mas");
        ASSERT_FALSE(headed.empty());
    }
    void addLineSections(int count)
    {
        // A count of 3 gives the numbers 330000, 330010 and 330020, and codes keeps the sections
        // in that order. The closing 0 makes a line-format section; the structured test passes 1
        // there.
        for (int i = 0; i < count; ++i)
            codes.push_back(add(slot, std::to_string(33000 + i) + "0", headed, 0));
    }
    // Callers compare a prefix, with rfind(text, 0), so whatever follows the name in the cell does
    // not matter.
    std::string shownProjectName(codenum code)
    {
        HeaderContent content;
        EXPECT_TRUE(readHeaderContent(store, settings, code, content));
        return content.cells[0];
    }
    // Plays one edit in the order it needs: begin, the three texts, then the apply. Text numbers
    // are one above the cell index, so text 1 comes back as cells[0] and text 5 as cells[4]. A
    // text whose flag is false leaves the header's own text in place; text 6 is sent that way each
    // time.
    HeaderChange::Result change(HeaderChange& work, const std::string& name, bool nameChanged,
                                const std::string& date, bool dateChanged)
    {
        work.begin();
        work.setText(1, name, nameChanged);
        work.setText(5, date, dateChanged);
        work.setText(6, "", false);
        return work.applyChange(&views);
    }
    // Turns a false return from undoMenuText into a visible word, so one comparison covers both
    // the presence and the wording of the undo entry.
    std::string undoText()
    {
        std::string menu;
        return chk.undoMenuText(slot, menu) ? menu : std::string("(none)");
    }

    int slot = 0;
    std::string headed;
    std::vector<codenum> codes;
    SYSIO settings;
    fakes::RecordingViewRefresher views;
};

TEST_F(HeaderChangeTest, ThreeSectionsGiveThreeVersionsUnderOneUndo)
{
    addLineSections(3);
    ASSERT_EQ(shownProjectName(codes[0]).rfind("Harbour Library", 0), 0u);
    HeaderChange work(store, &chk, slot);
    const auto result = change(work, "City Hall", true, "", false);
    EXPECT_EQ(result.stored, 3);
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(undoText(), "&Undo: Change Header");
    // One refresh serves the whole command, not one per section.
    ASSERT_EQ(views.refreshes.size(), 1u);
    for (codenum old : codes) {
        // A new version gets a code of its own, and the old code is the key for finding it.
        const codenum fresh = result.successorOf(old);
        ASSERT_NE(fresh, old);
        // The low two bits of the mask tell the commands apart: 1 after a text change, 2 in the
        // resize test.
        EXPECT_EQ(store.getSectionRecord(fresh).entry.attributeMask & 0x03, 0x01);
        EXPECT_EQ(shownProjectName(fresh).rfind("City Hall", 0), 0u) << "the shown header follows the new version";
    }
    // A single undo has to take back all three versions; a checkpoint per section would leave two
    // entries in the menu.
    EXPECT_EQ(chk.doUndoLast(slot, &views), cmd::HeaderChange);
    EXPECT_EQ(undoText(), "(none)");
    for (codenum old : codes)
        EXPECT_FALSE(store.isRetired(old)) << "undo makes exactly the old versions current";
}

TEST_F(HeaderChangeTest, StructuredSectionsOnlyLeaveNoUndo)
{
    add(slot, "033000", headed, 1);
    HeaderChange work(store, &chk, slot);
    EXPECT_EQ(change(work, "City Hall", true, "", false).stored, 0);
    // With nothing versioned there must be no checkpoint either, or the menu would offer an undo
    // that takes nothing back.
    EXPECT_EQ(undoText(), "(none)");
    EXPECT_TRUE(views.refreshes.empty());
}

TEST_F(HeaderChangeTest, ADateOnlyChangeKeepsTheProjectName)
{
    addLineSections(1);
    HeaderChange work(store, &chk, slot);
    const auto result = change(work, "Ignored", false, "2027-01-15", true);
    ASSERT_EQ(result.stored, 1);
    HeaderContent content;
    ASSERT_TRUE(readHeaderContent(store, settings, result.successorOf(codes[0]), content));
    EXPECT_EQ(content.cells[0].rfind("Harbour Library", 0), 0u);
    EXPECT_EQ(content.cells[4], "2027-01-15");
}

TEST_F(HeaderChangeTest, AFailedMergeIsSkippedAndTheCountStaysTheVersionsStored)
{
    addLineSections(3);
    HeaderChange first(store, &chk, slot);
    // The resize runs first so that the history already holds one command; the partly failed
    // change must then add a second beside it.
    ASSERT_EQ(first.applyResize(&views).stored, 3);
    FailingMerge work(store, &chk, slot);
    work.failAt = 2;
    const auto result = change(work, "City Hall", true, "", false);
    EXPECT_EQ(result.stored, 2);
    EXPECT_EQ(chk.historySize(slot), 2u) << "the earlier command stays undoable";
    // The message may stand anywhere in the list, so all of them are searched.
    bool failureShown = false;
    for (const auto& m : capture.notifier.shown)
        failureShown |= m.text.find("FAILURE") != std::string::npos;
    EXPECT_TRUE(failureShown);
    EXPECT_EQ(chk.doUndoLast(slot, &views), cmd::HeaderChange);
    EXPECT_EQ(chk.doUndoLast(slot, &views), cmd::HeaderResize);
}

TEST_F(HeaderChangeTest, AFailureStillAutoSavesWhatWasStoredThenSaysSo)
{
    addLineSections(3);
    // Flushing first makes the size a baseline that already holds the three sections, so growth
    // after it comes from the change.
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    const auto savedSize = fileSize(path("job.spp"));
    store.slot(slot).autoSave = 1;
    // The third section cannot be opened: the walk stops there.
    ASSERT_EQ(store.ZopenSection(codes[2], 0, false, 0, false, false, nullptr, true), err::Ok);
    HeaderChange work(store, &chk, slot);
    const auto result = change(work, "City Hall", true, "", false);
    // Unlike a failed merge, which is skipped, a section that will not open ends the walk. The
    // first two are stored by then, hence a failure together with a count of 2.
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.stored, 2);
    ASSERT_FALSE(capture.notifier.shown.empty());
    EXPECT_NE(capture.notifier.shown.back().text.find("ZopenSection"), std::string::npos);
    EXPECT_EQ(store.resetSection(codes[2]), err::Ok);
    EXPECT_GT(fileSize(path("job.spp")), savedSize) << "the two new versions reached the file";
}

// Go by the return value, not the name: countOpenSections gives 1 when nothing is open and the
// edit may go on, and 0 once a section is open. The number of open sections appears in the
// message. The first call shows none, so one message is expected in all.
TEST_F(HeaderChangeTest, AnOpenSectionBlocksTheEdit)
{
    addLineSections(2);
    HeaderChange work(store, &chk, slot);
    EXPECT_EQ(work.countOpenSections(), 1);
    ASSERT_EQ(store.ZopenSection(codes[1], 0, false, 0, false, false, nullptr, true), err::Ok);
    EXPECT_EQ(work.countOpenSections(), 0);
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_EQ(capture.notifier.shown[0].text.rfind("1 section(s)", 0), 0u);
    EXPECT_EQ(store.resetSection(codes[1]), err::Ok);
}

TEST_F(HeaderChangeTest, ResizeUsesItsOwnCommandAndMark)
{
    addLineSections(2);
    HeaderChange work(store, &chk, slot);
    const auto result = work.applyResize(&views);
    ASSERT_EQ(result.stored, 2);
    EXPECT_EQ(undoText(), "&Undo: Resize Header");
    EXPECT_EQ(store.getSectionRecord(result.successorOf(codes[0])).entry.attributeMask & 0x03, 0x02);
}

TEST_F(HeaderChangeTest, ABusyProjectIsLeftAlone)
{
    addLineSections(2);
    // Holds another command's lock on the same slot; the optional lets the test choose the moment
    // of release.
    std::optional<CommandLock> other;
    other.emplace(&chk, slot, cmd::ReplaceText, CommandLockKind::Sections);
    ASSERT_TRUE(other->granted());
    HeaderChange work(store, &chk, slot);
    const auto result = change(work, "City Hall", true, "", false);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.stored, 0);
    EXPECT_EQ(undoText(), "(none)");
    ASSERT_FALSE(capture.notifier.shown.empty());
    EXPECT_NE(capture.notifier.shown.back().text.find(commandBusySentence()), std::string::npos);
    other.reset();
}

// A refused OK must not lose the drag. At 10 pixels per character, 200 pixels make the item 20
// columns wide. While the lock is held, OK returns 0 and no project layout exists; after the
// release the same OK, without a second drag, stores the width of 20.
TEST_F(HeaderChangeTest, AResizeOkOnABusyProjectWritesNothingAndStaysOpen)
{
    addLineSections(1);
    HeaderLayoutModel model;
    model.setStore(&store, &settings, slot);
    int rows = 0;
    model.setLayoutFor(store, settings, slot, kNoSection, rows);
    model.setMetrics(10, 18);
    ASSERT_EQ(model.onCommand(HeaderLayoutModel::kStartResize), 1);
    ASSERT_TRUE(model.dragColumn(-1, 0, 200));
    std::optional<CommandLock> other;
    other.emplace(&chk, slot, cmd::ReplaceText, CommandLockKind::Sections);
    ASSERT_TRUE(other->granted());
    EXPECT_EQ(model.onCommand(HeaderLayoutModel::kOk), 0);
    EXPECT_EQ(model.mode(), HeaderLayoutModel::Resizing);
    HdrLayout* project = nullptr;
    EXPECT_EQ(store.getProjectHdrLayout(slot, project), 0) << "no custom layout was written";
    other.reset();
    EXPECT_EQ(model.onCommand(HeaderLayoutModel::kOk), 1);
    ASSERT_EQ(store.getProjectHdrLayout(slot, project), 1);
    EXPECT_EQ(project->itemWidth(hdritem::P), 20);
}

} // namespace
} // namespace tamrin
