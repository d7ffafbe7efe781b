// Giving a section's own format values and header parts back to the
// project: the record bytes each command leaves, the menu states, and a
// project another command holds.
#include "projectview/operations/SectionOverrides.h"
#include "platform/CodePage1252.h"
#include "platform/CommandIds.h"
#include "store/tests/StoreFixture.h"
#include "sectiontext/util/ByteCodec.h"
#include "store/undo/ChkPoint.h"
#include "store/undo/CommandLock.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {


// Runs the reset commands on one section of a fresh project and checks the bytes they leave in its
// record. Tests write the section's format and layout straight into the stored record, run
// applyOverrideCommand, and read the record again; state() asks for the menu text and flags from
// the same data. The section is compared with the project's effective layout, so a test may change
// either side. The last two tests cover the command lock and the undo history that the commands
// work with.
class SectionOverrides : public testing::StoreFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(store.createProject(0, slot, 0, 1, false, path("job.spp"), true), err::Ok);
        code = add(slot, "092000", text("a"), 0);
        ASSERT_FALSE(isNoSection(code));
    }
    // Looks the record up at each call, so a read after a command sees the record as it now
    // stands. The reference is writable and bypasses locking and undo, which lets a test set up
    // any starting bytes.
    FormatSettings& format() { return store.getSectionRecord(code).format; }
    HdrLayout& layout() { return store.getSectionRecord(code).layout; }
    // Worked out from the project header at each call and returned by value, so a later change to
    // the header shows in the next call but not in a copy already taken.
    HdrLayout project() { return effectiveProjectLayout(*store.slot(slot).header); }
    // The true passed here is a precondition for enabling: with false in its place a command stays
    // disabled even when the section does override the value.
    OverrideCommandState state(int id, bool french = false)
    {
        return overrideCommandState(id, true, format(), layout(), project(), french);
    }

    int slot = 0;
    codenum code = kNoSection;
};

TEST_F(SectionOverrides, FormatResetsLeaveTheseBytes)
{
    constexpr std::uint8_t V = FormatSettings::kValid, J = FormatSettings::kJustified;
    constexpr std::uint8_t W = FormatSettings::kOverrideWidth, F = FormatSettings::kOverrideFont;
    constexpr std::uint8_t Own = FormatSettings::kAuxOwnHeader, AuxV = FormatSettings::kAuxChanged;
    const struct {
        int id;
        std::uint8_t flags, aux;         // before
        std::uint8_t wantFlags, wantAux; // after
    } cases[] = {
        {cmdid::ResetAllOverrides, 0x01, 0, V | 0x01, AuxV},                // a flag byte not yet valid becomes valid
        {cmdid::ResetAllOverrides, V | J | W | F, AuxV, V | J, AuxV},       // overrides cleared, bits 0, 1 and 7 kept
        {cmdid::ResetAllOverrides, V, AuxV | Own, V, AuxV},                 // the header override alone: flag byte left
        {cmdid::ResetDocumentWidth, V | W | F, 0, V | F, 0},                 // one bit only
        {cmdid::ResetDocumentWidth, V | F, 0, V | F, 0},                     // nothing to change
        {cmdid::ResetHeaderLayout, V | W, AuxV | Own, V | W, AuxV},
        {cmdid::ResetHeaderLayout, V, 0, V, AuxV},                      // an aux byte not yet valid becomes valid
    };
    for (const auto& c : cases) {
        // Both bytes are set afresh for each case, so no case depends on what the one before it
        // left behind.
        format().flags = c.flags;
        format().auxFlags = c.aux;
        const std::uint16_t width = format().width;
        EXPECT_EQ(applyOverrideCommand(store, code, c.id), err::Ok);
        EXPECT_EQ(format().flags, c.wantFlags) << c.id << " flags " << int(c.flags);
        EXPECT_EQ(format().auxFlags, c.wantAux) << c.id << " aux " << int(c.aux);
        // A reset clears the override bit and does not copy the project's value into the record,
        // so the width is the same before and after.
        EXPECT_EQ(format().width, width) << "the section keeps its stored value";
        // No command may still hold the project afterwards, including after the cases in which
        // nothing had to change.
        EXPECT_EQ(checkpoints()->heldCommand(slot), 0);
    }
}

TEST_F(SectionOverrides, MenuTextsInBothLanguages)
{
    // Size, width and tabs are marked as overridden; font and justification are not. That is why
    // the font line below shows the stored "Courier New" and is still neither checked nor enabled:
    // the text comes from the value, the state from the bit.
    format().flags = FormatSettings::kValid | FormatSettings::kOverrideSize | FormatSettings::kOverrideWidth |
                     FormatSettings::kOverrideTabs;
    format().fontSize = 11;
    format().setFontName("Courier New");
    // Stored in hundredths: 594 is shown as 5.94.
    format().width = 594;
    for (int i = 0; i < 9; ++i)
        format().tabStops[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(22 + 5 * i);
    format().indent = 7; // the spec note and title columns do not count
    const struct {
        int id;
        const char* english;
        const char* french;
        bool checked;
    } cases[] = {
        {cmdid::ResetFontSize, "Font Size: 11", "Dimensions des caractères : 11", true},
        {cmdid::ResetDocumentWidth, "Document Width: 5.94", "Largeur du document : 5.94", true},
        {cmdid::ResetTabs, "Tabs: Rix format", "Tabulations : format Lum", true},
        {cmdid::ResetJustification, "Justification: undefined", "Justification : non définie", false},
        {cmdid::ResetFont, "Font: Courier New", "Caractères : Courier New", false},
    };
    for (const auto& c : cases) {
        const OverrideCommandState en = state(c.id);
        EXPECT_EQ(en.text, c.english);
        // The French literals are UTF-8 in the source while menu texts are Windows-1252, so the
        // accented letters have to be converted before comparing.
        EXPECT_EQ(state(c.id, true).text, utf8ToAnsi(c.french));
        EXPECT_EQ(en.checked, c.checked) << c.id;
        EXPECT_EQ(en.enabled, c.checked) << "enabled only when overridden";
        EXPECT_FALSE(overrideCommandState(c.id, false, format(), layout(), project(), false).enabled);
    }
    for (int i = 0; i < 10; ++i)
        format().tabStops[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i < 9 ? 5 + 5 * i : 0);
    // Nine stops from 5 to 45 in steps of 5 and a tenth of 0 make this format; the nine stops from
    // 22 to 62 set earlier make the other named one. All zeros read "undefined", and a single stop
    // that fits neither pattern is enough for "custom format".
    EXPECT_EQ(state(cmdid::ResetTabs).text, "Tabs: CSC format");
    format().tabStops.fill(0);
    EXPECT_EQ(state(cmdid::ResetTabs).text, "Tabs: undefined");
    format().tabStops[3] = 1;
    EXPECT_EQ(state(cmdid::ResetTabs).text, "Tabs: custom format");
}

TEST_F(SectionOverrides, HeaderPartsCompareWithTheProjectsStandardLayout)
{
    // Starting from an exact copy of the project's layout, no header part differs, so no reset may
    // be enabled.
    layout() = project();
    for (int id : {cmdid::ResetHeaderStyle, cmdid::ResetHeaderHeight, cmdid::ResetHeaderWidth, cmdid::ResetHeaderUnderline, cmdid::ResetProjectField, cmdid::ResetSectionTitleField,
                   cmdid::ResetSectionNumberField, cmdid::ResetPageField, cmdid::ResetDateField, cmdid::ResetSecondTitleField})
        EXPECT_FALSE(state(id).enabled) << id;

    layout().width = 80;
    // The item's last column appears as the 63 in the text "(27,1)-(63,3)". It is changed together
    // with the width so that the two resets below can be shown not to touch each other's part.
    layout().item(2).lastColumn = 63;
    EXPECT_EQ(state(cmdid::ResetHeaderWidth).text, "Width: 80 columns");
    EXPECT_TRUE(state(cmdid::ResetHeaderWidth).enabled);
    EXPECT_EQ(state(cmdid::ResetSectionTitleField).text, "Section: (27,1)-(63,3)");
    EXPECT_TRUE(state(cmdid::ResetSectionTitleField).enabled);
    EXPECT_FALSE(state(cmdid::ResetSecondTitleField).enabled) << "a type-1 section has no second project line";
    EXPECT_EQ(state(cmdid::ResetHeaderHeight).text, "Height: 3 lines");

    EXPECT_EQ(applyOverrideCommand(store, code, cmdid::ResetSectionTitleField), err::Ok);
    EXPECT_EQ(layout().item(2).lastColumn, project().item(2).lastColumn);
    EXPECT_EQ(layout().width, 80) << "one part at a time";
    EXPECT_EQ(applyOverrideCommand(store, code, cmdid::ResetHeaderWidth), err::Ok);
    // With both parts given back the whole layout equals the project's, so neither command changed
    // anything else.
    EXPECT_EQ(layout(), project());

    // A type-2 project: the style command takes its type and keeps the section's width.
    store.slot(slot).header->headerStyle = 2;
    // The text names the section's own layout, which is still the old one although the project has
    // moved to type 2. It changes only once the command has run.
    EXPECT_EQ(state(cmdid::ResetHeaderStyle).text, "Layout: LayoutRix");
    ASSERT_TRUE(state(cmdid::ResetHeaderStyle).enabled);
    EXPECT_EQ(applyOverrideCommand(store, code, cmdid::ResetHeaderStyle), err::Ok);
    EXPECT_EQ(layout().layoutType, 2);
    EXPECT_EQ(state(cmdid::ResetHeaderStyle).text, "Layout: LayoutCSC");
}

TEST_F(SectionOverrides, UnderlineIsTakenOverAsTheProjectStoresIt)
{
    layout() = project();
    for (std::uint8_t code2 : {0, 1, 2, 3}) {
        // A reference into the stored project header, so the writes below change the project
        // itself. With customLayout at 1, this is the layout the section is compared with.
        HdrLayout& p = store.slot(slot).header->layout;
        store.slot(slot).header->customLayout = 1;
        p = layout();
        // The underline code sits in bits 1 and 2, hence the mask 0x06 and the shift by one: code
        // 2 becomes 0x04 and code 3 becomes 0x06. The remaining bits keep the section's values, so
        // the underline is the only difference.
        p.lineStyle = static_cast<std::uint8_t>((p.lineStyle & ~0x06) | (code2 << 1));
        layout().lineStyle = static_cast<std::uint8_t>(layout().lineStyle & ~0x06);
        // The section's own code was just cleared to 0, so a project code of 0 leaves nothing to
        // reset and the command is not expected to be enabled.
        if (code2 != 0) {
            ASSERT_TRUE(state(cmdid::ResetHeaderUnderline).enabled) << int(code2);
        }
        EXPECT_EQ(applyOverrideCommand(store, code, cmdid::ResetHeaderUnderline), err::Ok);
        EXPECT_EQ(layout().lineStyle & 0x06, code2 << 1) << int(code2);
        EXPECT_FALSE(state(cmdid::ResetHeaderUnderline).enabled) << "nothing left to take over: " << int(code2);
        EXPECT_EQ(underlineName(layout(), false), underlineName(p, false));
    }
    HdrLayout top = layout();
    top.lineStyle = 0x04; // code 2
    EXPECT_EQ(underlineName(top, false), "Top Underlined");
    top.lineStyle = 0x02; // code 1
    EXPECT_EQ(underlineName(top, false), "Bottom Underlined");
}

TEST_F(SectionOverrides, AProjectAnotherCommandHoldsIsLeftAlone)
{
    format().flags = FormatSettings::kValid | FormatSettings::kOverrideWidth;
    layout().width = 90;
    // Holds the project for the rest of the test on behalf of a different command, so it has to
    // outlive the checks below.
    const CommandLock other(slot, cmd::UppercaseTitles, CommandLockKind::Sections);
    ASSERT_TRUE(other.granted());
    for (int id : {cmdid::ResetDocumentWidth, cmdid::ResetAllOverrides, cmdid::ResetHeaderWidth})
        EXPECT_EQ(applyOverrideCommand(store, code, id), err::LockNotHeld) << id;
    EXPECT_EQ(format().flags, FormatSettings::kValid | FormatSettings::kOverrideWidth);
    EXPECT_EQ(layout().width, 90);
    // The refused commands must not release a lock they never obtained: the holder is still the
    // other command.
    EXPECT_EQ(checkpoints()->heldCommand(slot), cmd::UppercaseTitles);
}

TEST_F(SectionOverrides, OneUndoGivesTheRecordBackAndRedoResetsItAgain)
{
    format().flags = FormatSettings::kValid | FormatSettings::kOverrideSize;
    format().auxFlags = FormatSettings::kAuxChanged | FormatSettings::kAuxOwnHeader;
    layout().width = 80;
    // The whole encoded record is compared and not single fields, so an undo that misses any
    // stored byte is noticed.
    const auto own = encodeRecord(store.getSectionRecord(code));
    ChkPoint& chk = *checkpoints();
    const std::size_t history = chk.historySize(slot);

    ASSERT_EQ(applyOverrideCommand(store, code, cmdid::ResetHeaderWidth), err::Ok);
    const auto widthReset = encodeRecord(store.getSectionRecord(code));
    ASSERT_EQ(applyOverrideCommand(store, code, cmdid::ResetAllOverrides), err::Ok);
    const auto allReset = encodeRecord(store.getSectionRecord(code));
    // The three snapshots have to differ, or the undo and redo checks below could not tell one
    // step from another.
    ASSERT_NE(widthReset, own);
    ASSERT_NE(allReset, widthReset);
    EXPECT_EQ(chk.historySize(slot), history + 2);
    std::string text;
    ASSERT_TRUE(chk.undoMenuText(slot, text));
    // rfind with position 0 tests for a prefix; the rest of the menu text is left open.
    EXPECT_EQ(text.rfind("&Undo: Reset to Project Format", 0), 0u) << text;

    EXPECT_EQ(applyOverrideCommand(store, code, cmdid::ResetAllOverrides), err::Ok);
    EXPECT_EQ(chk.historySize(slot), history + 2) << "a Reset that changes nothing is no undo step";

    // Undo returns the number of the command it took back and works from the newest step: first
    // back to widthReset, then to own. Two redos lead forward again to allReset.
    EXPECT_EQ(chk.doUndoLast(slot, nullptr), cmd::ResetOverride);
    EXPECT_EQ(encodeRecord(store.getSectionRecord(code)), widthReset);
    EXPECT_EQ(chk.doUndoLast(slot, nullptr), cmd::ResetOverride);
    EXPECT_EQ(encodeRecord(store.getSectionRecord(code)), own);
    EXPECT_EQ(chk.doRedoLast(slot, nullptr), cmd::ResetOverride);
    EXPECT_EQ(chk.doRedoLast(slot, nullptr), cmd::ResetOverride);
    EXPECT_EQ(encodeRecord(store.getSectionRecord(code)), allReset);

    // A later change the history does not hold is kept: the undo refuses.
    format().fontSize = static_cast<std::uint8_t>(format().fontSize + 1);
    const auto later = encodeRecord(store.getSectionRecord(code));
    // The font size was changed directly in the record, so its bytes no longer match what the last
    // step left. The undo returns 0 and leaves the record as it is, since restoring the older
    // bytes would lose that change.
    EXPECT_EQ(chk.doUndoLast(slot, nullptr), 0);
    EXPECT_EQ(encodeRecord(store.getSectionRecord(code)), later);
}

} // namespace
} // namespace tamrin
