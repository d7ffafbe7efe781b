/*
 * Saves open projects to a new path with saveProjectAs and checks both outcomes. After a success
 * the new slot holds a compacted project and the old one is given up, so sections are looked up
 * again through the new slot instead of by the codes held before. After a failure the earlier
 * target, the open source project, the slots in use and the folder must be as they were. Failures
 * are provoked by cutting the source short, by marking a section as open, and by wrapping the
 * staged file so that its writes or sync fail.
 */
#include "FailingFile.h"
#include "StoreFixture.h"

#include "store/file/ProjectFileAccess.h"

#include <unistd.h>

namespace tamrin::testing {
namespace {

using SaveAs = StoreFixture;

// Expected size of one record: 160 bytes plus name and text together, padded to a multiple of 16.
// With a 14-byte name and 20 bytes of text, data is 34, the padding 14 and the result 208. The
// outer modulo keeps data that already fits, such as 32, from gaining 16 more bytes.
std::uint64_t textRecordSize(std::size_t name, std::size_t text)
{
    const std::uint64_t data = name + text;
    return 160 + data + (16 - data % 16) % 16;
}

TEST_F(SaveAs, CompactsToTheLiveRecords)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, "", true), err::Ok);
    const std::string ta = text("a", 5), tb = text("b", 7), tb2 = text("b2", 9), tc = text("c", 4);
    const std::uint16_t a = add(slot, "011000", ta);
    const std::uint16_t b = add(slot, "012000", tb);
    const std::uint16_t c = add(slot, "013000", tc);
    const std::uint16_t b2 = replace(b, tb2); // b retired and replaced: kept as an older version
    // c retired with attribute bit 0 set: dropped.
    store.getSectionRecord(c).entry.attributeMask |= 0x01;
    store.setSectionRetired(c, nullptr);
    // A retired master-derived section of type 6: dropped.
    const std::uint16_t m = add(slot, "014000", text("m"), 6);
    store.setSectionRetired(m, nullptr);
    // A link entry of source type 8 with a name only: kept, as type 10.
    SectionEntry le = entry("099000", "Link");
    le.kind = SectionEntry::kLink;
    le.sourceType = 8;
    std::uint16_t link = 0x8000;
    ASSERT_EQ(store.addSection(slot, le, {}, link, false, "Linked.spp", nullptr, 0), err::Ok);
    ASSERT_EQ(store.flushProject(slot), err::Ok);

    // The save below asks for Compact.xyz, but the project must land here: the extension given is
    // replaced by .spp.
    const std::string out = path("Compact.spp");
    int fresh = 0;
    ASSERT_EQ(store.saveProjectAs(slot, path("Compact.xyz"), fresh, 0), err::Ok);
    // The new project may take over the old slot number, so a slot still in use is accepted when
    // it is the one returned in fresh.
    EXPECT_FALSE(store.isSlotInUse(slot) && slot != fresh);
    EXPECT_EQ(store.projectPath(fresh), out);
    // Still called NewProject: named after the file.
    EXPECT_EQ(std::string_view((*store.slot(fresh).header).name.data()), "Compact");

    // Fixed parts of 34800 bytes plus the four kept records. The link has no text, only its
    // 10-byte name, so it adds 160 + 10 + 6 = 176. The sum leaves out c and m, so the exact match
    // fails if either is still stored.
    const std::uint64_t live = 672 + 976 + 33152 + textRecordSize(14, ta.size()) + textRecordSize(14, tb.size()) +
                               textRecordSize(8, tb2.size()) + textRecordSize(10, 0);
    EXPECT_EQ(fileSize(out), live);

    std::vector<std::uint16_t> codes;
    for (std::uint16_t x = store.findFirstSection(fresh, false, SectAttrFilter::all()); x != 0x8000;
         x = store.findNextSection(x, false, SectAttrFilter::all()))
        codes.push_back(x);
    ASSERT_EQ(codes.size(), 3u); // a, b, b2 (the link entry is kind 4)
    EXPECT_EQ(storedText(codes[0]), ta);
    EXPECT_EQ(storedText(codes[1]), tb);
    EXPECT_EQ(storedText(codes[2]), tb2);
    // The back reference keeps the low 12 bits of the older version's code and sets the top bit in
    // place of the slot part: a code of 0x2042 would be held as 0x8042. It has to name b's code in
    // the new project.
    EXPECT_EQ(store.getSectionRecord(codes[2]).replacedCode, 0x8000 | (codes[1] & 0xFFF));
    // The walk above skips the link, so it is fetched as the last code, having been added after
    // the other sections.
    const std::uint16_t newLink = store.lastSectionCode(fresh);
    EXPECT_EQ(store.getSectionRecord(newLink).entry.kind, SectionEntry::kLink);
    EXPECT_EQ(store.getSectionRecord(newLink).entry.sourceType, 10);
    (void)a;
    (void)b2;

    // The file reads back as it was laid out.
    ASSERT_EQ(store.closeProject(fresh), err::Ok);
    int again = 0;
    ASSERT_EQ(store.openProject(out, 3, again), err::Ok);
    ASSERT_EQ(store.loadProject(again), err::Ok);
    EXPECT_EQ(storedText(store.findFirstSection(again, false, SectAttrFilter::all())), ta);
}

TEST_F(SaveAs, AnErrorLeavesTheOldTargetAndTheOldProjectAlone)
{
    int slot = 0;
    const std::string source = path("source.spp");
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, source, true), err::Ok);
    add(slot, "011000", text("a"));
    add(slot, "012000", text("b", 50));
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    const std::string target = path("target.spp");
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the save runs.
    std::ofstream(target, std::ios::binary) << "the user's earlier file";
    // The second text can no longer be read: Save As must fail part-way.
    ASSERT_EQ(::truncate(source.c_str(), static_cast<off_t>(fileSize(source) - 100)), 0);

    // Slots are counted before and after, so a slot that the failed save took and kept shows up as
    // a difference.
    int used = 0;
    for (int s = 1; s <= 8; ++s)
        used += store.isSlotInUse(s);
    int fresh = 0;
    EXPECT_LT(store.saveProjectAs(slot, target, fresh, 0), 0);
    EXPECT_EQ(contents(target), "the user's earlier file");
    int after = 0;
    for (int s = 1; s <= 8; ++s)
        after += store.isSlotInUse(s);
    EXPECT_EQ(after, used); // the new slot was released
    EXPECT_TRUE(store.isSlotInUse(slot));
    // Just source and target may remain; a third entry would be a leftover of the failed save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2);
    // Checkpointing of the released slot is on again.
    EXPECT_TRUE(chk.checkpointingOn(fresh == 0 ? 2 : fresh));
    // A failed save can leave fresh at 0, and then slot 2 is checked, the next one after a source
    // project in slot 1.
    EXPECT_EQ(chk.heldCommand(fresh == 0 ? 2 : fresh), 0);
}

TEST_F(SaveAs, RefusesWhileASectionIsBeingEdited)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, "", true), err::Ok);
    const std::uint16_t a = add(slot, "011000", text("a"));
    // Setting these two fields is enough to make the section count as being edited; no a.spd is
    // created. The refusal must come before x.spp exists.
    store.runtime(a).open[0].text = path("a.spd");
    store.runtime(a).open[0].textIsWorkingFile = true;
    int fresh = 0;
    EXPECT_EQ(store.saveProjectAs(slot, path("x.spp"), fresh, 0), err::SectionOpen);
    EXPECT_FALSE(std::filesystem::exists(path("x.spp")));
    EXPECT_TRUE(store.isSlotInUse(slot));
}

} // namespace
} // namespace tamrin::testing

namespace tamrin::testing {
namespace {

// Reads the byte at offset 4. The buffer starts zeroed, so a missing or shorter file gives 0,
// which matches neither version expected below.
std::uint8_t versionByte(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    char b[5] = {};
    in.read(b, 5);
    return static_cast<std::uint8_t>(b[4]);
}

TEST_F(SaveAs, VersionByteFollowsTheGroupCount)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, path("big.spp"), true), err::Ok);
    codenum code = kNoSection;
    // Groups hold 64 sections, so 16 * 64 + 1 = 1025 sections fill 16 groups and start a 17th,
    // which needs version 2. Sections 0 to 9 stay live and the other 1015 are dropped, so the
    // saved copy fits one group and goes back to version 1.
    for (int i = 0; i < 16 * 64 + 1; ++i) {
        ASSERT_EQ(store.addSection(slot, entry("010000", "x"), {}, code), err::Ok);
        if (i >= 10) { // retired and marked not to be kept: dropped by Save As
            store.getSectionRecord(code).entry.attributeMask = 0x01;
            store.setSectionRetired(code, nullptr);
        }
    }
    EXPECT_EQ(store.slot(slot).sections->groupCount, 17);
    // The version is read back from disk, so the header is marked as changed ahead of the flush.
    store.slot(slot).headerChanged = 1;
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    EXPECT_EQ(versionByte(path("big.spp")), 2);
    int fresh = 0;
    ASSERT_EQ(store.saveProjectAs(slot, path("small.spp"), fresh, 0), err::Ok);
    EXPECT_EQ(store.sectionsInUse(fresh), 10);
    EXPECT_EQ(versionByte(path("small.spp")), 1);
    EXPECT_FALSE(store.isSlotInUse(slot)); // the old project is given up
}

} // namespace
} // namespace tamrin::testing

namespace tamrin::testing {
namespace {

TEST_F(SaveAs, AWriteThatFailsPartWayLeavesTheOldFileAsItWas)
{
    int slot = 0;
    const std::string source = path("source.spp");
    ASSERT_EQ(store.createProject(0, slot, 0, 0, false, source, true), err::Ok);
    for (int i = 0; i < 5; ++i)
        add(slot, "01" + std::to_string(1000 + i), text("s" + std::to_string(i), 400));
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    const std::string sourceBytes = contents(source);
    const std::string target = path("target.spp");
    std::ofstream(target, std::ios::binary) << "the user's earlier file";

    struct Case {
        const char* what;
        std::uint64_t room;
        bool failSync;
        bool overItself;
    };
    // Room is the number of bytes the staged file accepts before a write fails; the largest value
    // lets every write through, leaving the sync to fail. If the source is 34800 fixed bytes plus
    // T bytes of text records, half its size plus 17000 is 34400 + T/2, which lies among the texts
    // once T exceeds 800.
    const Case cases[] = {
        {"nothing written", 0, false, false},
        {"inside the first group block", 20000, false, false},
        {"inside the texts", fileSize(source) / 2 + 17000, false, false},
        {"everything written, the flush fails", ~std::uint64_t{0}, true, false},
        {"over its own file, inside the texts", fileSize(source) / 2 + 17000, false, true},
    };
    RixPIOCore& core = RixPIOCore::of(store);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The wrapper takes ownership of the real staged file and passes it on with this case's
        // limits. The hook stays set between saves, so it has to be cleared before the save that
        // should succeed.
        core.setStagedFileHook([&](std::unique_ptr<ProjectFile> inner) -> std::unique_ptr<ProjectFile> {
            return std::make_unique<FailingFile>(std::move(inner), c.room, c.failSync);
        });
        int fresh = 0;
        EXPECT_EQ(store.saveProjectAs(slot, c.overItself ? source : target, fresh, 0), err::WriteFailed);
        EXPECT_EQ(fresh, 0);
        EXPECT_EQ(contents(target), "the user's earlier file");
        // This also covers the case that saves over its own file: the failure hits the staged
        // copy, so the source keeps its bytes.
        EXPECT_EQ(contents(source), sourceBytes);
        // No half-written file is left beside them, and the new slot is gone.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2);
        // Only the source's slot may be in use, and it must stay open because the next case saves
        // from it again.
        for (int s = 1; s <= 8; ++s)
            EXPECT_EQ(store.isSlotInUse(s), s == slot);
    }

    // The old project is still whole: a Save As that can write succeeds.
    core.setStagedFileHook(nullptr);
    int fresh = 0;
    ASSERT_EQ(store.saveProjectAs(slot, target, fresh, 0), err::Ok);
    EXPECT_EQ(store.sectionsInUse(fresh), 5);
    // The last section's long text shows that the copy ran to the end after five failed attempts.
    EXPECT_EQ(storedText(store.lastSectionCode(fresh)), text("s4", 400));
    LockedFile other; // the saved file is the project's, under its writer's lock
    EXPECT_EQ(openProjectFileForWriting(target, other), err::ReadOnly);
}

} // namespace
} // namespace tamrin::testing
