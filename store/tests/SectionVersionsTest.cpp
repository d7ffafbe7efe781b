/*
 * Builds small projects through the shared fixture, replaces sections by newer versions and checks
 * how the store links, retires, marks and counts them. The fixture's replace() adds the new text,
 * links it to the old section and then retires the old one. Most chain tests then call
 * reassignParentCodes, which works out base and master codes from those links, before they query
 * the chain. The last test saves a project to disk and loads it again to see what loading changes.
 */
#include "StoreFixture.h"

namespace tamrin::testing {
namespace {

using Versions = StoreFixture;

TEST_F(Versions, ParentCodeCheckBuildsChains)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, "", true), err::Ok);
    const codenum lone = add(slot, "010000", text("lone"));
    // Source type 1 makes this a master. replace() gives the copy source type 0, so v1 and v2 are
    // edited sections that lead back to it.
    const codenum master = add(slot, "020000", text("master"), 1);
    const codenum v1 = replace(master, text("v1"));
    const codenum v2 = replace(v1, text("v2"));
    ASSERT_EQ(store.reassignParentCodes(slot), err::Ok);

    // A section without versions keeps kUnassignedCode. In a chain the base is the newest version,
    // and the master and v1 carry it as well as v2 itself.
    EXPECT_EQ(store.getBaseCode(lone), kUnassignedCode);
    for (codenum c : {master, v1, v2})
        EXPECT_EQ(store.getBaseCode(c), localCode(v2)) << c;
    EXPECT_EQ(store.getMasterCode(v1), localCode(master));
    EXPECT_EQ(store.getMasterCode(v2), localCode(master));
    // Items count from 1 while the runtime arrays count from 0, hence the minus one.
    EXPECT_EQ(store.runtime(v1).firstSuccessor[codeItem(v1) - 1], localCode(v2));

    codenum current = kNoSection;
    EXPECT_TRUE(store.currentVersion(v1, current));
    EXPECT_EQ(current, v2);
    EXPECT_FALSE(store.currentVersion(master, current)); // not for master-derived sections
    std::uint16_t previous = 0;
    ASSERT_TRUE(store.previousVersion(v2, false, previous, false));
    // previousVersion goes back one step, from v2 to v1, whereas rootCode goes on to the start of
    // the chain, the master.
    EXPECT_EQ(previous, localCode(v1));
    EXPECT_EQ(store.rootCode(v2), localCode(master));
    EXPECT_FALSE(store.previousVersion(lone, false, previous, false));
}

TEST_F(Versions, RetiringAndRestoring)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, "", true), err::Ok);
    const codenum a = add(slot, "010000", text("a"));
    std::tm when{};
    // A std::tm counts years from 1900 and months from 0, so month 2 must come out as 03 in the
    // date text.
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 7;
    EXPECT_EQ(store.setSectionRetired(a, &when), 1);
    EXPECT_TRUE(store.isRetired(a));
    EXPECT_EQ(store.getSectionRecord(a).isRetired.dateText(), "2024/03/05");
    EXPECT_EQ(store.getSectionRecord(a).isRetired.timeText(), "07:00:00");
    // The return is 1 here too, though nothing is written: a second retirement must not replace
    // the first date with the current time.
    EXPECT_EQ(store.setSectionRetired(a, nullptr), 1); // already retired: unchanged
    EXPECT_EQ(store.getSectionRecord(a).isRetired.dateText(), "2024/03/05");
    EXPECT_EQ(store.resetSectionRetired(a, 1), 1);
    EXPECT_FALSE(store.isRetired(a));
    EXPECT_EQ(store.setSectionRetired(kNoSection, nullptr), 0);

    // The base record of a chain at level 2 is cut loose from its older versions.
    const codenum old = add(slot, "020000", text("old"));
    const codenum base = replace(old, text("base"));
    // The fixture makes sections at level 4, so level 2 has to be set by hand before the base is
    // retired. Retiring then moves it to level 6 and clears its link to the older version.
    store.getSectionRecord(base).entry.level = 2;
    ASSERT_EQ(store.reassignParentCodes(slot), err::Ok);
    EXPECT_EQ(store.setSectionRetired(base, nullptr), 1);
    EXPECT_EQ(store.getSectionRecord(base).entry.level, 6);
    EXPECT_EQ(store.getSectionRecord(base).replacedCode, 0);
    // The result is 1 although the section stays retired. A caller that needs to know whether it
    // was restored has to ask isRetired.
    EXPECT_EQ(store.resetSectionRetired(base, 1), 1); // level 6: refused silently
    EXPECT_TRUE(store.isRetired(base));
}

TEST_F(Versions, HostileLinksEndEveryWalk)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, "", true), err::Ok);
    const codenum a = add(slot, "010000", text("a"));
    const codenum b = add(slot, "020000", text("b"));
    // a and b name each other, c names itself, d names a record that is not there.
    store.getSectionRecord(a).replacedCode = 0x8000 | localCode(b);
    // A stored link is the local code with the top bit 0x8000 set, and 0 means no older version.
    // Together with the line before, this closes a loop of two records.
    store.getSectionRecord(b).replacedCode = 0x8000 | localCode(a);
    const codenum c = add(slot, "030000", text("c"));
    store.getSectionRecord(c).replacedCode = 0x8000 | localCode(c);
    const codenum d = add(slot, "040000", text("d"));
    store.getSectionRecord(d).replacedCode = 0x8000 | 0x0FC0;
    // The parent codes are worked out twice, directly in the core and then through the store, and
    // both passes have to come to an end on these loops.
    RixPIOCore::of(store).assignParentCodes(slot, true);
    ASSERT_EQ(store.reassignParentCodes(slot), err::Ok);
    // What the version walks return is ignored: the point is that each call returns at all. A walk
    // that followed the links without a stop would hang here. Marking must still count at least
    // one section.
    for (codenum x : {a, b, c, d}) {
        codenum current = kNoSection;
        std::uint16_t previous = 0;
        store.currentVersion(x, current);
        store.previousVersion(x, true, previous, true);
        store.rootCode(x);
        EXPECT_GE(store.markSection(x, 2, true), 1);
    }
}

TEST_F(Versions, MarksAndDivisionKeys)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, "", true), err::Ok);
    const codenum master = add(slot, "C1000", text("m"), 1);
    const codenum v1 = replace(master, text("v1"));
    const codenum v2 = replace(v1, text("v2"));
    const codenum other = add(slot, "041000", text("o"));
    ASSERT_EQ(store.reassignParentCodes(slot), err::Ok);

    EXPECT_EQ(store.markSection(master, 0, false), 0); // masters only with the include flag
    EXPECT_EQ(store.markSection(other, 0, false), 1);
    EXPECT_EQ(store.runtime(other).selectionMark[codeItem(other) - 1], 1u); // edited section
    // The marks are cleared so that the count of the next call covers only what that call marks.
    store.clearSectionMarks(slot);
    // Mode 2 from an older version: the current one and every older one.
    EXPECT_EQ(store.markSection(v1, 2, true), 3); // v2 newly, then master
    EXPECT_FALSE(store.isSectionUnmarked(v2));
    EXPECT_FALSE(store.isSectionUnmarked(master));
    // Clearing removed this section's mark as well, so it is marked again to make the fourth
    // entry.
    store.markSection(other, 0, false);

    CodenumArray marked;
    DivisionHistogram histogram;
    EXPECT_EQ(store.collectMarkedSections(slot, marked, &histogram), 4);
    // Each entry holds the division key in its top byte and the code below it. The entries keep
    // the order of the sections and are not sorted by key: key 51 of "C1000" comes before key 4 of
    // "041000".
    EXPECT_EQ(marked[0], (51u << 24) | master);
    EXPECT_EQ(marked[3], (4u << 24) | other);
    // replace() copies the entry with its number, so the master and both versions count under key
    // 51.
    EXPECT_EQ(histogram.counts[51], 3);
    EXPECT_EQ(histogram.highest, 51);
}

// Five-digit numbers from 64000 up give keys 64 to 99: each has its own count
// (under the sanitizers a key past the histogram is a reported overflow).
TEST_F(Versions, EveryDivisionKeyIsCountedUpToNinetyNine)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, "", true), err::Ok);
    // The key is the number divided by 1000: 63999 gives 63, 64000 gives 64 and 99999 gives 99.
    // The three cover both sides of the step to 64 and the top of the range.
    const codenum low = add(slot, "63999", text("a"));
    const codenum first = add(slot, "64000", text("b"));
    const codenum last = add(slot, "99999", text("c"));
    for (codenum c : {low, first, last})
        ASSERT_EQ(store.markSection(c, 0, false), 1);

    CodenumArray marked;
    DivisionHistogram histogram;
    ASSERT_EQ(store.collectMarkedSections(slot, marked, &histogram), 3);
    EXPECT_EQ(marked[1], (64u << 24) | first);
    EXPECT_EQ(marked[2], (99u << 24) | last);
    EXPECT_EQ(histogram.counts[63], 1);
    EXPECT_EQ(histogram.counts[64], 1);
    EXPECT_EQ(histogram.counts[99], 1);
    EXPECT_EQ(histogram.highest, 99) << "the count of key 64 must not spill into the highest key";
}

TEST_F(Versions, EditLevelsAreResetWhenAProjectIsLoaded)
{
    int slot = 0;
    const std::string file = path("levels.spp");
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, file, true), err::Ok);
    const codenum a = add(slot, "010000", text("a"));
    add(slot, "020000", text("b"));
    // Level 5 is saved with the project. The second section stays at the fixture's level 4, so
    // just one section has something to reset.
    store.getSectionRecord(a).entry.level = 5;
    store.setSectionChanged(a, 1);
    ASSERT_EQ(store.closeProject(slot), err::Ok);
    ASSERT_EQ(store.openProject(file, 3, slot), err::Ok);
    ASSERT_EQ(store.loadProject(slot), err::Ok);
    // Loading brings level 5 back to 4 and shows a single notice, whose text must contain the
    // count, 1.
    EXPECT_EQ(store.getSectionRecord(store.findFirstSection(slot, false, SectAttrFilter::all())).entry.level, 4);
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_NE(capture.notifier.shown[0].text.find('1'), std::string::npos);
    // The test has edited nothing since opening, yet the project is expected in change state 2
    // after loading.
    EXPECT_EQ(store.projectChangeState(slot), 2);
}

} // namespace
} // namespace tamrin::testing
