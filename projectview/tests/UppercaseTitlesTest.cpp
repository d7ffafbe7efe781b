// Upper-casing titles as one undoable command, with the per-section work faked.
#include "projectview/operations/UppercaseTitles.h"
#include "platform/StringCatalog.h"
#include "store/project/SectionEntryText.h"
#include "store/tests/StoreFixture.h"
#include "store/testing/RecordingViewRefresher.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

// Stores an upper-case copy of a title as a new version; fails on failAt.
class FakeTitleWork final : public TitleWork {
public:
    // Works through the test's own fixture, so the versions it stores land in the project that the
    // command and the undo act on.
    FakeTitleWork(testing::StoreFixture& f) : fixture(f) {}
    bool askChoice(int& choice) override
    {
        choice = 1;
        return !cancel;
    }
    int uppercaseTitleInSection(codenum code, int, bool testOnly, codenum& fresh) override
    {
        const std::string t(title(fixture.store.getSectionRecord(code).entry));
        std::string upper = t;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        // -92 is the answer when the title is the same in capitals. It comes before the test-only
        // return, so a check and a real run agree on it.
        if (upper == t)
            return -92;
        if (testOnly)
            return 0;
        // Only real rewrites are counted, as checks have returned above. The count goes up before
        // the comparison, so failAt 3 fails the third rewrite after two were stored, and the
        // default 0 never matches.
        if (++calls == failAt)
            return -55;
        fresh = fixture.replace(code, "\x01" + upper + "\r\n");
        // The title is set on the new version's entry as well as in its text, because the next run
        // reads the entry; without this a second run would find the same titles to change again.
        setTitle(fixture.store.getSectionRecord(fresh).entry, upper);
        return 0;
    }
    testing::StoreFixture& fixture;
    bool cancel = false;
    int calls = 0;
    int failAt = 0;
};

// Three sections in one project give a run that can fail part way, with some titles stored and
// some not.
class UppercaseTitles : public testing::StoreFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(store.createProject(3, slot, 0, 1, false, path("job.spp"), true), err::Ok);
        for (const char* n : {"092000", "093000", "094000"})
            add(slot, n, text(n), 0);
        ASSERT_EQ(store.flushProject(slot), err::Ok);
    }
    int slot = 0;
    fakes::RecordingViewRefresher views;
};

TEST_F(UppercaseTitles, AFailureKeepsWhatWasStoredUndoable)
{
    FakeTitleWork work(*this);
    work.failAt = 3;
    EXPECT_EQ(uppercaseProjectTitles(store, chk, slot, 1, work, &views), 2);
    std::string menu;
    ASSERT_TRUE(chk.undoMenuText(slot, menu)) << "the two stored titles can be taken back";
    EXPECT_EQ(menu, "&Undo: Uppercase Titles");
    // One refresh covers the whole run, not one for each section stored.
    ASSERT_EQ(views.refreshes.size(), 1u);
    bool failureShown = false;
    // All messages are searched, so the test does not depend on how many are shown or in what
    // order.
    for (const auto& m : capture.notifier.shown)
        failureShown |= m.text.find("rc=-55.") != std::string::npos;
    EXPECT_TRUE(failureShown);
    EXPECT_EQ(chk.doUndoLast(slot, &views), cmd::UppercaseTitles);
}

TEST_F(UppercaseTitles, NothingToChangeMakesNoCheckpoint)
{
    FakeTitleWork work(*this);
    EXPECT_EQ(uppercaseProjectTitles(store, chk, slot, 7, work, &views), 3) << "language 7 counts as both";
    capture.notifier.shown.clear();
    EXPECT_EQ(uppercaseProjectTitles(store, chk, slot, 3, work, &views), 0);
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_EQ(capture.notifier.shown[0].text, loadString(253));
    std::string menu;
    // The first run's checkpoint must still be there. Once it is undone there is nothing left to
    // undo, which shows that the second run added none.
    ASSERT_TRUE(chk.undoMenuText(slot, menu));
    EXPECT_EQ(chk.doUndoLast(slot, &views), cmd::UppercaseTitles);
    EXPECT_FALSE(chk.undoMenuText(slot, menu)) << "only the first run made a checkpoint";
}

} // namespace
} // namespace tamrin
