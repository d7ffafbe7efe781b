// Sections copied between open projects: their look kept as overrides where
// the target differs, copied versions linked again, and a whole-project copy
// that takes the header along without recording anything to undo.
#include "FailingFile.h"
#include "StoreFixture.h"

#include <cstring>

namespace tamrin::testing {
namespace {

// Opens two new projects in one store. createProject fills in the slot numbers, so source and
// target are usable once the constructor has run.
class SectionCopy : public StoreFixture {
public:
    SectionCopy()
    {
        EXPECT_EQ(store.createProject(0, source, 0, 0, false, path("a.spp"), true), err::Ok);
        EXPECT_EQ(store.createProject(0, target, 0, 0, false, path("b.spp"), true), err::Ok);
    }
    void mark(codenum code, std::uint32_t value = 1)
    {
        // Item numbers start at 1 and the marks at index 0, hence the subtraction. The mark is
        // what copySelectedSectionsToProject goes by when it picks sections.
        store.runtime(code).selectionMark[static_cast<std::size_t>(codeItem(code) - 1)] = value;
    }
    // Finds a copy through the list position of its original, so it gives the right section only
    // where the copy has taken the same position in the target.
    codenum copyOf(codenum code) { return codeInSlot(target, RixPIOCore::of(store).getListPosition(code)); }

    int source = 0;
    int target = 0;
};

TEST_F(SectionCopy, AFontDifferenceBecomesAnOverride)
{
    const codenum same = add(source, "011000", text("same"));
    const codenum courier = add(source, "012000", text("courier"));
    // This section gets exactly the target header's format, so its copy has nothing to override.
    // The other one starts from the same format and differs in the font name alone, which is why a
    // single override bit is expected below.
    store.getSectionRecord(same).format = store.slot(target).header->format;
    FormatSettings& own = store.getSectionRecord(courier).format;
    own = store.slot(target).header->format;
    // The copy below writes the 16 letters of the name without a terminator. Clearing the whole
    // array first supplies the zero after them and removes the tail of a longer earlier name.
    std::memset(own.fontName.data(), 0, own.fontName.size());
    std::memcpy(own.fontName.data(), "Liberation Serif", 16);
    mark(same);
    mark(courier);

    std::vector<std::string> tags;
    RixPIOCore::of(store).setTraceHook([&](int, int, const char* tag) { tags.emplace_back(tag); });
    int count = 0;
    ASSERT_EQ(store.copySelectedSectionsToProject(target, source, count, RixPIO::kCopyKeepFormat), err::Ok);
    EXPECT_EQ(count, 2);
    const FormatSettings& copied = store.getSectionRecord(copyOf(courier)).format;
    // The mask leaves out the other flag bits, so the comparison says that the font bit is set and
    // no other override bit is.
    EXPECT_EQ(copied.flags & FormatSettings::kOverrideMask, FormatSettings::kOverrideFont);
    EXPECT_STREQ(copied.fontName.data(), "Liberation Serif");
    EXPECT_EQ(store.getSectionRecord(copyOf(same)).format.flags & FormatSettings::kOverrideMask, 0);
    EXPECT_EQ(storedText(copyOf(courier)), storedText(courier));
    // Both copies carry the operation's batch number, and the counter moved once.
    EXPECT_EQ(store.getSectionRecord(copyOf(same)).copyBatch, 1);
    EXPECT_EQ(store.getSectionRecord(copyOf(courier)).copyBatch, 1);
    EXPECT_EQ(store.slot(target).header->copyBatchCounter, 1);
    EXPECT_NE(std::find(tags.begin(), tags.end(), std::string("setFlagVal")), tags.end());
}

TEST_F(SectionCopy, AFailedAutoSaveOfTheCopiesIsToldAndTheCopiesStand)
{
    const codenum code = add(source, "011000", text("body"));
    mark(code);
    ProjectSlot& to = store.slot(target);
    to.autoSave = 1;
    // The wrapper takes ownership of the target's real file and then stands in its place, so the
    // auto-save after the copy runs into the failure.
    to.file = std::make_unique<FailingFile>(std::move(to.file), ~std::uint64_t{0}, true);
    // Messages from the setup are dropped, so that the single message counted below must come from
    // the copy.
    capture.notifier.shown.clear();

    int count = 0;
    // The copy itself still reports Ok and counts its section. The failed save reaches the user as
    // a warning, not through the return code.
    ASSERT_EQ(store.copySelectedSectionsToProject(target, source, count, 0), err::Ok);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(storedText(copyOf(code)), storedText(code));
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_EQ(capture.notifier.shown[0].severity, Severity::Warning);
    // Searching backwards from position 0 can match at position 0 alone, so this tests how the
    // text begins and leaves its ending open.
    EXPECT_EQ(capture.notifier.shown[0].text.rfind(
                  "RixPIO::copySelectedSectionsToProject - Error auto-saving the copied sections, rc=-55.", 0),
              0u)
        << capture.notifier.shown[0].text;
}

TEST_F(SectionCopy, CopiedVersionsAreLinkedAgain)
{
    const codenum older = add(source, "011000", text("first"));
    const codenum newer = replace(older, text("second"));
    ASSERT_EQ(store.reassignParentCodes(source), err::Ok);

    // Only the newer version: its copy stands alone.
    mark(newer);
    int count = 0;
    ASSERT_EQ(store.copySelectedSectionsToProject(target, source, count, 0), err::Ok);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(store.getSectionRecord(copyOf(newer)).replacedCode, 0);

    // Both: the newer copy replaces the older copy.
    mark(older);
    // The newer version keeps its mark from the first copy, so marking the older one makes two
    // sections. This is the second copy into the same target, and its batch number is therefore 2.
    ASSERT_EQ(store.copySelectedSectionsToProject(target, source, count, 0), err::Ok);
    EXPECT_EQ(count, 2);
    // The link between versions is kept as a local code combined with a flag bit, so the expected
    // value is built the same way from the older copy's code.
    EXPECT_EQ(store.getSectionRecord(copyOf(newer)).replacedCode,
              SectionRecord::kReplacedFlag | localCode(copyOf(older)));
    EXPECT_EQ(storedText(copyOf(newer)), storedText(newer));
    EXPECT_EQ(store.getSectionRecord(copyOf(newer)).copyBatch, 2);
}

TEST_F(SectionCopy, AWholeProjectCopyTakesTheHeaderWithoutUndo)
{
    ProjectHeader& from = *store.slot(source).header;
    from.margins = {11, 12, 13, 14};
    from.headerStyle = 2;
    from.format.fontSize = 31;
    const codenum code = add(source, "011000", text("body"));
    // Size 9 against the header's 31 is a real difference in format. Even with kCopyKeepFormat it
    // must leave no override bit when the whole project is copied.
    store.getSectionRecord(code).format.fontSize = 9;
    mark(code);

    std::vector<std::pair<int, std::string>> traced;
    RixPIOCore::of(store).setTraceHook([&](int, int kind, const char* tag) { traced.emplace_back(kind, tag); });
    int count = 0;
    ASSERT_EQ(store.copySelectedSectionsToProject(
                  target, source, count, RixPIO::kCopyWholeProject | RixPIO::kCopyKeepFormat | RixPIO::kCopyCheckHeader),
              err::Ok);
    EXPECT_EQ(count, 1);
    const ProjectHeader& to = *store.slot(target).header;
    EXPECT_EQ(to.margins, from.margins);
    EXPECT_EQ(to.headerStyle, 2);
    EXPECT_EQ(to.format.fontSize, 31);
    // No override bits, and nothing but the adding of the record traced.
    EXPECT_EQ(store.getSectionRecord(copyOf(code)).format.flags & FormatSettings::kOverrideMask, 0);
    for (const auto& [kind, tag] : traced) {
        EXPECT_NE(kind, RixPIO::kTraceHeader) << tag;
        EXPECT_EQ(tag, "addSection");
    }
}

TEST_F(SectionCopy, ACopyIntoAFreeSlotOrFromAnOpenSectionFails)
{
    const codenum code = add(source, "011000", text("x"));
    codenum fresh = 0;
    // Slot 8 holds no project here. After the refusal the output code reads kNoSection, so a
    // caller cannot mistake it for a new section.
    EXPECT_EQ(RixPIOCore::of(store).copySectionProjectToProject(8, code, 0, 1, fresh), err::BadSlot);
    EXPECT_EQ(fresh, kNoSection);
    // The source section is held open during the second attempt, which is refused for that reason.
    // The reset then ends the opening and must still succeed after the refusal.
    ASSERT_EQ(store.ZopenSection(code, 0, false, 0, false, false, nullptr, false), err::Ok);
    EXPECT_EQ(RixPIOCore::of(store).copySectionProjectToProject(target, code, 0, 1, fresh), err::SectionOpen);
    EXPECT_EQ(store.resetSection(code), err::Ok);
}

} // namespace
} // namespace tamrin::testing
