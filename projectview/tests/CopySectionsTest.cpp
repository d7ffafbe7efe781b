// Copying sections into another project: the options of a choice, the marks
// a drag keeps, the target's command lock, and the drag's own state.
#include "projectview/copying/SectionCopy.h"
#include "projectview/copying/SectionDrag.h"
#include "store/project/RixPIO.h"
#include "store/tests/StoreFixture.h"
#include "store/undo/CommandId.h"
#include "store/undo/CommandLock.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

// Checks copying marked sections between two projects, and the drag that can start such a copy.
// The fixture creates a source and a target project and puts three sections in the source; their
// codes, in order of adding, are what the tests mark. Marks live in the store's runtime data,
// where copyMarkedSections finds them, so keepMarks and restoreMarks carry them across commands
// that change them meanwhile. The options test and the drag state test use no project at all.
class CopySections : public testing::StoreFixture {
protected:
    void SetUp() override
    {
        // createProject returns the slot through its second argument. A fatal failure in SetUp
        // keeps the test body from running, so no test works on a slot that was not filled.
        ASSERT_EQ(store.createProject(3, source, 0, 1, false, path("source.spp"), true), err::Ok);
        ASSERT_EQ(store.createProject(3, target, 0, 1, false, path("target.spp"), true), err::Ok);
        for (const char* number : {"031000", "032000", "033000"})
            codes.push_back(add(source, number, text(number), 0));
    }
    void mark(codenum code, std::uint32_t value)
    {
        // Item numbers start at 1 and the mark array at 0, hence the subtraction: item 1 has its
        // mark at index 0. markOf has to use the same index.
        store.runtime(code).selectionMark[static_cast<std::size_t>(codeItem(code) - 1)] = value;
    }
    std::uint32_t markOf(codenum code)
    {
        return store.runtime(code).selectionMark[static_cast<std::size_t>(codeItem(code) - 1)];
    }
    int sectionsIn(int slot)
    {
        SectionTable& t = *store.slot(slot).sections;
        int n = 0;
        // Groups count from 1, so the loop includes groupCount itself; stopping before it would
        // lose the last group's sections.
        for (int g = 1; g <= t.groupCount; ++g)
            n += t.itemCount(g);
        return n;
    }

    int source = 0, target = 0;
    std::vector<codenum> codes;
};

TEST(CopyOptions, BitsFollowTheChoice)
{
    struct Case { bool newProject, layout, format; int options; };
    // Layout alone gives 1 and format alone gives 2, so they combine as bits. A new project with
    // both gives 7, which is 1 + 2 plus a further bit of 4.
    for (const Case c : {Case{true, true, true, 7}, Case{false, true, false, 1}, Case{false, false, true, 2},
                         Case{false, false, false, 0}}) {
        CopyChoice choice;
        choice.newProject = c.newProject;
        choice.keepLayout = c.layout;
        choice.keepFormat = c.format;
        EXPECT_EQ(copyOptions(choice), c.options);
    }
}

TEST_F(CopySections, ADragCopiesWhatWasMarkedWhenItStarted)
{
    mark(codes[0], 1);
    mark(codes[2], 3);
    const KeptMarks kept = keepMarks(store, source);
    // A marking command runs meanwhile.
    store.clearSectionMarks(source);
    mark(codes[1], 1);
    // Restoring replaces the marks and does not add to them: the mark set on codes[1] after
    // keepMarks must be gone, and codes[2] must have its value 3 back, not just some mark.
    ASSERT_TRUE(restoreMarks(store, kept));
    EXPECT_EQ(markOf(codes[0]), 1u);
    EXPECT_EQ(markOf(codes[1]), 0u);
    EXPECT_EQ(markOf(codes[2]), 3u);

    // Another project in the source's slot is not the drag's source.
    ASSERT_EQ(store.discardProject(source), err::Ok);
    int again = 0;
    ASSERT_EQ(store.createProject(3, again, 0, 1, false, path("other.spp"), true), err::Ok);
    // The new project must land in the freed slot, or the next check would prove nothing: the slot
    // number is then the same, and restoreMarks has to tell the projects apart by something else.
    ASSERT_EQ(again, source);
    EXPECT_FALSE(restoreMarks(store, kept));
}

TEST_F(CopySections, ABusyTargetCopiesNothing)
{
    mark(codes[0], 1);
    mark(codes[1], 1);
    const int before = sectionsIn(target);
    // Starts at -1 so that the 0 expected after the refused copy must have been written by the
    // call.
    int count = -1;
    {
        // Held only to the end of this block. Its destructor has to release the target before the
        // second copy below, which then succeeds with the same marks and arguments.
        CommandLock other(&chk, target, cmd::CopyToProject, CommandLockKind::Header);
        ASSERT_TRUE(other.granted());
        EXPECT_EQ(copyMarkedSections(store, &chk, target, source, 0, count), err::LockNotHeld);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(sectionsIn(target), before);
        EXPECT_NE(copyFailureText(err::LockNotHeld, "Here").find("Another command"), std::string::npos);
    }
    ASSERT_EQ(copyMarkedSections(store, &chk, target, source, 0, count), err::Ok);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(sectionsIn(target), before + 2);
    // The lock is free again afterwards.
    EXPECT_TRUE(CommandLock(&chk, target, cmd::CopyToProject, CommandLockKind::Sections).granted());
}

TEST(SectionDragState, EndsOnANewDragOrItsSourceClosing)
{
    SectionDrag drag;
    int ended = 0;
    drag.onEnd = [&] { ++ended; };
    EXPECT_EQ(drag.sourceSlot(), SectionDrag::kNoSlot);
    KeptMarks kept;
    kept.slot = 2;
    drag.start(kept, 3);
    EXPECT_TRUE(drag.dragging());
    EXPECT_EQ(drag.options(), 3);
    EXPECT_EQ(ended, 0);
    kept.slot = 4;
    // Starting over a live drag reports the end of the old one, from slot 2, so onEnd has run once
    // while dragging() stays true for slot 4.
    drag.start(kept, 1);
    EXPECT_EQ(ended, 1) << "a drag under way ends first";
    drag.projectClosing(2);
    EXPECT_TRUE(drag.dragging()) << "another project closing leaves it";
    drag.projectClosing(4);
    EXPECT_FALSE(drag.dragging());
    EXPECT_EQ(drag.sourceSlot(), SectionDrag::kNoSlot);
    EXPECT_EQ(drag.options(), 0);
    EXPECT_EQ(ended, 2);
    // The drag already ended when its source closed. A second end must not call onEnd again, so
    // the count stays at 2.
    drag.end();
    EXPECT_EQ(ended, 2) << "ending no drag ends nothing";
}

} // namespace
} // namespace tamrin
