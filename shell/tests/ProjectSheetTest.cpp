// The project property sheet's values without windows: what OK stores, the
// messages it sends, the header refit and a project another command holds.
#include "SheetTestSupport.h"

#include "shell/sheets/ProjectSheetValues.h"
#include "store/undo/CommandLock.h"

#include <cstring>
#include <memory>

namespace tamrin::testing {
namespace {

// Applies the whole property sheet as one set of values and checks what reaches the project, its
// sections and the message sink. A test loads the values, edits them and applies them; the sink
// records what is sent, and its length field supplies the line length for the header refit. A font
// or width change leads to that refit, which either adapts the layout to the new length or keeps
// the old one. Applying takes the project's lock, so a project held by another command must come
// through unchanged.
class ProjectSheet : public SheetProject {
protected:
    ProjectSheetValues load()
    {
        ProjectSheetValues v;
        v.load(store, slot, messages);
        // Drops whatever was recorded up to the end of loading, so that later checks see only what
        // apply sends.
        messages.sent.clear();
        return v;
    }
    ProjectSheetOutcome apply(ProjectSheetValues& v) { return v.apply(store, &chk, messages); }
};

TEST_F(ProjectSheet, TitleFillsItsFieldAndIsCutAfterEightyCharacters)
{
    // One below, exactly at and one above the limit: 81 characters are cut to 80, and the byte
    // after them must still be zero.
    for (std::size_t length : {79u, 80u, 81u}) {
        ProjectSheetValues v = load();
        v.general.title = std::string(length, 'T');
        apply(v);
        EXPECT_EQ(std::string(head().name.data(), std::min<std::size_t>(length, 80)), std::string(std::min<std::size_t>(length, 80), 'T'));
        EXPECT_EQ(head().name[80], '\0') << length; // byte 93
        EXPECT_EQ(std::strlen(head().name.data()), std::min<std::size_t>(length, 80));
        EXPECT_TRUE(messages.saw("210")) << length;
    }
}

TEST_F(ProjectSheet, OnlyATitleChangeRefreshesTheWindows)
{
    ProjectSheetValues v = load();
    v.general.language = 1;
    apply(v);
    EXPECT_EQ(head().language, 1);
    EXPECT_EQ(header().headerChanged, 1);
    EXPECT_FALSE(messages.saw("210"));

    v = load();
    EXPECT_EQ(v.general.language, 1);
    // The values are applied exactly as loaded, so each page must find itself equal to the store.
    apply(v);
    EXPECT_TRUE(messages.sent.empty()) << "nothing changed, nothing sent";
}

TEST_F(ProjectSheet, FontChangeInCaseOnlyCountsButStoresNothing)
{
    head().customLayout = 1;
    // The project gets its current layout as its own, so the refit has a stored layout to change.
    head().layout = effectiveProjectLayout(head());
    ProjectSheetValues v = load();
    // Differs from the stored name in case only. That is enough to start the refit to 80 columns,
    // but the stored spelling stays.
    v.font.fontName = "COURIER NEW";
    messages.length = 80;
    apply(v);
    EXPECT_EQ(head().format.fontText(), "Courier New");
    EXPECT_EQ(header().headerChanged, 1) << "the refit changed the layout";
    EXPECT_TRUE(messages.saw("212"));
    EXPECT_EQ(head().layout.width, 80);

    // A new name goes on to every section that does not keep its own.
    record(1).format.flags |= FormatSettings::kValid | FormatSettings::kOverrideFont;
    // Section 1 has just been flagged as keeping its own font; this is the name it must still have
    // after the project's font changes.
    const std::string own(record(1).format.fontText());
    v = load();
    v.font.fontName = "Liberation Mono";
    apply(v);
    EXPECT_EQ(record(0).format.fontText(), "Liberation Mono");
    EXPECT_EQ(record(1).format.fontText(), own);
}

TEST_F(ProjectSheet, TheInstallerFontIsWrittenWithoutSectionsOrChangeMark)
{
    ProjectPPFont font;
    font.load(store, slot);
    font.fontName = "Liberation Serif";
    font.size = 12;
    const FormatSettings section = record(0).format;
    SheetContext ctx = context();
    // With false the font goes into the project head only: the sections keep their formats and the
    // change mark stays 0.
    EXPECT_EQ(font.apply(ctx, false), 1);
    EXPECT_EQ(head().format.fontText(), "Liberation Serif");
    EXPECT_EQ(head().format.fontSize, 12);
    EXPECT_EQ(record(0).format, section);
    EXPECT_EQ(header().headerChanged, 0);
}

TEST_F(ProjectSheet, RefitShrinksTheSectionTitleAndMovesTheRightColumn)
{
    const HdrLayout own = giveOwnLayout(80);
    ProjectSheetValues v = load();
    v.font.size = 12;
    // The layout is 80 columns wide and the new line length is 72, so 8 columns must go. Item 1
    // stays, item 2 loses 8 at its end, and items 3 to 5 move left by 8 with their widths
    // unchanged.
    messages.length = 72;
    const ProjectSheetOutcome out = apply(v);
    EXPECT_EQ(out.refit, RefitResult::Refitted);
    const HdrLayout& now = head().layout;
    EXPECT_EQ(head().customLayout, 1);
    EXPECT_EQ(now.width, 72);
    EXPECT_EQ(now.item(1).lastColumn, own.item(1).lastColumn);
    EXPECT_EQ(now.item(2).lastColumn, own.item(2).lastColumn - 8);
    for (int n : {3, 4, 5}) {
        EXPECT_EQ(now.item(n).firstColumn, own.item(n).firstColumn - 8) << n;
        EXPECT_EQ(now.item(n).lastColumn, own.item(n).lastColumn - 8) << n;
    }
    EXPECT_TRUE(messages.saw("211"));
}

TEST_F(ProjectSheet, RefitGivesAProjectWithoutOneItsOwnLayout)
{
    ASSERT_EQ(head().customLayout, 0);
    ProjectSheetValues v = load();
    v.pageFormat.widthText = "7.50";
    messages.length = 90;
    apply(v);
    EXPECT_EQ(head().format.width, 750);
    EXPECT_EQ(head().customLayout, 1);
    EXPECT_EQ(head().layout.width, 90);
    // Item 3 ends at the right edge, so its last column equals the new width.
    EXPECT_EQ(head().layout.item(3).lastColumn, 90);
}

TEST_F(ProjectSheet, RefitIsRefusedOutsideTheGridAndKeepsTheLayout)
{
    // 0 and 161 lie outside the widths a layout accepts, and 12 is too narrow for the items.
    for (int length : {0, 161, 12}) {
        head().customLayout = 0;
        ProjectSheetValues v = load();
        // One more than the stored size, so every round has a real font change and the refit is
        // tried again.
        v.font.size = head().format.fontSize + 1;
        messages.length = length;
        const ProjectSheetOutcome out = apply(v);
        EXPECT_EQ(out.refit, RefitResult::Kept) << length;
        EXPECT_EQ(head().customLayout, 0) << length;
        EXPECT_FALSE(messages.saw("211")) << length;
        EXPECT_FALSE(refitKeptMessage(length).empty());
    }
}

TEST_F(ProjectSheet, FitToWidthTable)
{
    struct Case {
        int type;
        int width;
        bool fits;
        int rightEdge; // last column of the right-edge item when it fits
    };
    // The limit at the narrow end depends on the type: type 1 is refused at 30, while type 2 still
    // fits at 50 and is refused at 20. At the wide end 160 fits and 161 does not.
    const Case cases[] = {
        {1, 72, true, 72}, {1, 80, true, 80}, {1, 60, true, 60}, {1, 160, true, 160},
        {2, 72, true, 72}, {2, 100, true, 100}, {2, 50, true, 50},
        {1, 0, false, 0}, {1, 161, false, 0}, {1, 30, false, 0}, {2, 20, false, 0},
    };
    for (const Case& c : cases) {
        HdrLayout layout = HdrLayout::makeDefault();
        layout.setLayoutType(c.type, false);
        const HdrLayout before = layout;
        layout.width = static_cast<std::uint8_t>(c.width);
        EXPECT_EQ(layout.fitToWidth(), c.fits) << c.type << " " << c.width;
        if (!c.fits) {
            // The width was set by the test itself, so it is put back before comparing; everything
            // else must be as it was before the call.
            layout.width = before.width;
            EXPECT_EQ(layout, before) << "a refused fit changes nothing";
            continue;
        }
        EXPECT_EQ(layout.item(3).lastColumn, c.rightEdge) << c.type << " " << c.width;
        for (int n = 1; n <= layout.itemCount; ++n)
            EXPECT_LE(layout.item(n).firstColumn, layout.item(n).lastColumn) << n;
    }
    // A stored layout whose section title begins before the project title ends:
    // the gap it asks would wrap in a byte.
    HdrLayout overlap = HdrLayout::makeDefault();
    overlap.item(2).firstColumn = 20;
    overlap.width = 80;
    const HdrLayout kept = overlap;
    // Widening to 80 alone would fit, as the table shows. It is the overlap that makes this layout
    // fail, and it must come back unchanged.
    EXPECT_FALSE(overlap.fitToWidth());
    EXPECT_EQ(overlap, kept);
}

TEST_F(ProjectSheet, AProjectAnotherCommandHoldsIsLeftAlone)
{
    // Held through a pointer so the lock can be released in the middle of the test, which is when
    // the sheet gets its second try.
    auto other = std::make_unique<CommandLock>(&chk, slot, cmd::UppercaseTitles, CommandLockKind::Sections);
    ASSERT_TRUE(other->granted());
    const ProjectHeader before = head();
    const FormatSettings section = record(0).format;
    ProjectSheetValues v = load();
    // Values on several pages are changed, so a page that stored without the lock would show up in
    // the head or in section 0.
    v.general.title = "Another";
    v.general.resetSectionFormats = true;
    v.pageFormat.widthText = "8.00";
    v.paraFormat.justify = 1;
    v.font.size = 14;
    const ProjectSheetOutcome out = apply(v);
    EXPECT_TRUE(out.refused);
    EXPECT_EQ(head(), before);
    EXPECT_EQ(record(0).format, section);
    EXPECT_EQ(chk.heldCommand(slot), cmd::UppercaseTitles) << "the other command keeps its lock";
    EXPECT_FALSE(sheetRefusedMessage().empty());

    // Once it is done, the same values go in, and every page gives the lock back.
    other.reset();
    // The values are not loaded again: the refusal must have left them as typed, ready to be
    // applied.
    EXPECT_FALSE(apply(v).refused);
    EXPECT_EQ(std::string(head().name.data()), "Another");
    EXPECT_EQ(head().format.width, 800);
    EXPECT_EQ(chk.heldCommand(slot), 0);
}

TEST_F(ProjectSheet, ResetSectionFormatsClearsEveryOverride)
{
    // Three starting points: an override beside a setting that must survive, a format with no
    // flags, which must become valid, and a section with its own header.
    record(0).format.flags = FormatSettings::kValid | FormatSettings::kOverrideWidth | FormatSettings::kJustified;
    record(1).format.flags = 0;
    record(2).format.auxFlags = FormatSettings::kAuxChanged | FormatSettings::kAuxOwnHeader;
    ProjectSheetValues v = load();
    v.general.resetSectionFormats = true;
    apply(v);
    EXPECT_EQ(record(0).format.flags, FormatSettings::kValid | FormatSettings::kJustified);
    EXPECT_EQ(record(1).format.flags, FormatSettings::kValid);
    EXPECT_FALSE(record(2).format.auxFlags & FormatSettings::kAuxOwnHeader);
}

} // namespace
} // namespace tamrin::testing
