// The system preference pages' values without windows: what OK stores and
// what it asks of the rest of the program.
#include "shell/sheets/SystemPages.h"
#include "store/settings/SYSIO.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tamrin {
namespace {

// Each test follows the path of a visit to the system preference sheet: load the page values from
// the fixture's SYSIO, change them directly or through a page's click methods, then apply them to
// that same SYSIO. The checks read the stored settings, the effects apply returns, or a second
// load that shows what comes back. GoogleTest builds a new fixture for each test, so settings
// never leak between tests, but inside one test every apply adds to what earlier ones stored.
class SystemSheet : public ::testing::Test {
protected:
    // Each call returns an independent set of values, so calling it again after apply shows what
    // was stored, not what the test edited. Passing false plays a machine without the editor
    // library.
    SystemSheetValues load(bool library = true)
    {
        SystemSheetValues v;
        v.load(sysio, library);
        return v;
    }
    SYSIO sysio;
};

TEST_F(SystemSheet, HeaderNumberFormTable)
{
    // One button spreads over three stored flags. Button 1 stores 1, 0, 1 and button 2 stores 1,
    // 1, 1, so only the width flag lets a later load tell them apart.
    const struct {
        int button, expanded, widthAdjust, matchLonger;
    } cases[] = {{0, 0, 0, 0}, {1, 1, 0, 1}, {2, 1, 1, 1}};
    for (const auto& c : cases) {
        SystemSheetValues v = load();
        v.sectFilter.numberFormat = c.button;
        v.apply(sysio);
        const SystemSettings& s = sysio.settings;
        EXPECT_EQ(s.HeaderSectionNumberFormatExpanded, c.expanded) << c.button;
        EXPECT_EQ(s.HeaderSectionNumberWidthAdjust, c.widthAdjust) << c.button;
        EXPECT_EQ(s.HeaderSectionNumberMatchLongerFormat, c.matchLonger) << c.button;
        EXPECT_EQ(load().sectFilter.numberFormat, c.button) << "loads back as the same button";
    }
}

TEST_F(SystemSheet, NewProjectLanguageCarriesOverToTheViewerOnce)
{
    SystemSheetValues v = load();
    v.project.clickLanguage(0); // the button already checked announces nothing
    v.sectVwr.onShown(v.project);
    EXPECT_EQ(v.sectVwr.viewLanguage, 0);
    v.project.clickLanguage(1);
    v.sectVwr.onShown(v.project);
    EXPECT_EQ(v.sectVwr.viewLanguage, 1);
    // The previous onShown used up the click on 1, so showing the page again must not put 1 back
    // over this 0.
    v.sectVwr.viewLanguage = 0; // the writer's own choice stays when nothing new was clicked
    v.sectVwr.onShown(v.project);
    EXPECT_EQ(v.sectVwr.viewLanguage, 0);
    v.project.clickLanguage(0);
    v.sectVwr.onShown(v.project);
    EXPECT_EQ(v.sectVwr.viewLanguage, 0);
    v.apply(sysio);
    EXPECT_EQ(sysio.settings.DefaultNewProjectLanguage, 0);
}

TEST_F(SystemSheet, WithoutTheEditorLibraryTheProgramIsChosen)
{
    sysio.settings.DefaultProjectEditor = 1;
    EXPECT_EQ(load(true).project.editor, 1);
    // The fallback to 0 happens in load, and apply then writes it over the stored 1, so the
    // earlier choice is not there for a later load that has the library.
    SystemSheetValues v = load(false);
    EXPECT_EQ(v.project.editor, 0);
    v.apply(sysio);
    EXPECT_EQ(sysio.settings.DefaultProjectEditor, 0);
}

TEST_F(SystemSheet, AutoSaveMessagesAndListRefresh)
{
    // The message depends on the change, not on the new value: 0 to 1 gives 205, 1 to 0 gives 206,
    // and 1 to 1 gives 0, which means no message.
    const struct {
        int before, after, message;
    } cases[] = {{0, 1, 205}, {1, 0, 206}, {1, 1, 0}};
    for (const auto& c : cases) {
        sysio.settings.AutoSaveSectionEdits = c.before;
        SystemSheetValues v = load();
        v.system.autoSave = c.after;
        const SystemApplyEffects e = v.apply(sysio);
        EXPECT_EQ(e.autoSaveMessage, c.message) << c.before << c.after;
        EXPECT_FALSE(e.refreshLists);
        EXPECT_EQ(sysio.settings.AutoSaveSectionEdits, c.after);
    }
    SystemSheetValues v = load();
    v.listTree.byDivision = !v.listTree.byDivision;
    v.listTree.imported = !v.listTree.imported; // shown only
    v.listTree.changesToImported = !v.listTree.changesToImported;
    // Taken after the edits but before apply, so a write of either shown-only flag by apply would
    // show as a difference.
    const SystemSettings before = sysio.settings;
    EXPECT_TRUE(v.apply(sysio).refreshLists);
    EXPECT_EQ(sysio.settings.ViewImportedSections, before.ViewImportedSections);
    EXPECT_EQ(sysio.settings.AllowChanges2Imported, before.AllowChanges2Imported);
}

TEST_F(SystemSheet, ProjectTreeSettingLivesForTheRunAndRefreshesTheTrees)
{
    SystemSheetValues v = load();
    EXPECT_EQ(v.sectVwr.projectTree, 1) << "on in a fresh program";
    EXPECT_EQ(v.sectVwr.reserved, 0);
    v.sectVwr.reserved = 1; // box 1024 stores nothing
    EXPECT_FALSE(v.apply(sysio).refreshLists) << "unchanged: no refresh";
    EXPECT_EQ(load().sectVwr.reserved, 0);
    // Taken after the first apply, so the comparison below covers only what the projectTree change
    // does.
    const SystemSettings before = sysio.settings;

    // This value sits in SYSIO beside the settings structure, not in it. Going from 1 to 0 must
    // therefore ask for a refresh and survive a new load while every byte of the settings stays
    // the same.
    v.sectVwr.projectTree = 0;
    EXPECT_TRUE(v.apply(sysio).refreshLists);
    EXPECT_EQ(sysio.projectTree, 0);
    EXPECT_EQ(load().sectVwr.projectTree, 0);
    EXPECT_EQ(std::memcmp(&sysio.settings, &before, sizeof before), 0)
        << "no stored setting changes";

    sysio.resetSettings();
    EXPECT_EQ(sysio.projectTree, 1) << "a reset of the settings turns it on again";
}

TEST_F(SystemSheet, WordExportStatesAndPresets)
{
    SystemPPWordExport w;
    sysio.settings.DefaultWordExportCSCPageLayout = 1;
    sysio.settings.DefaultWordExportCSCLayoutFormat = 1;
    // The enabled states are checked only after initControls, which follows load. With page layout
    // on and format 1, the header format is held at 1 and disabled.
    w.load(sysio, false);
    w.initControls();
    EXPECT_FALSE(w.headerFormatEnabled);
    EXPECT_EQ(w.headerFormat, 1);

    w.clickPageLayout(true); // a format already checked is kept
    EXPECT_EQ(w.cscLayoutFormat, 1);
    // Turning the page layout off clears the format to -1, meaning neither button is checked, and
    // brings in its own presets. That -1 is why turning it on again picks 0, whereas the earlier
    // click kept the 1 it found.
    w.clickPageLayout(false);
    EXPECT_FALSE(w.layoutFormatEnabled);
    EXPECT_EQ(w.cscLayoutFormat, -1);
    EXPECT_EQ(w.headerFormat, 0);
    EXPECT_EQ((std::array<int, 6>{w.lineAbove, w.lineBelow, w.partUnderlined, w.articleUnderlined, w.noteUnderlined,
                                  w.headerBold}),
              (std::array<int, 6>{1, 1, 1, 1, 1, 0}));
    w.clickPageLayout(true);
    EXPECT_EQ(w.cscLayoutFormat, 0) << "neither checked: the first";
    w.clickLayoutFormat(1);
    EXPECT_EQ((std::array<int, 8>{w.lineAbove, w.lineBelow, w.headerUppercase, w.headerBold, w.partUnderlined,
                                  w.noteHidden, w.endOfSection, w.endOfSectionBold}),
              (std::array<int, 8>{0, 0, 1, 1, 0, 1, 1, 1}));
    w.apply(sysio);
    EXPECT_EQ(sysio.settings.DefaultWordExportCSCLayoutFormat, 1);
    EXPECT_EQ(sysio.settings.DefaultWordExportSpecNoteHidden, 1);

    // The installer's page neither shows nor stores the project-attributes choice.
    sysio.settings.DefaultWordExportUseProjectAttributes = 1;
    // The stored 1 must load as 0 here and still be 1 after apply, which shows that the
    // installer's page leaves the setting alone instead of writing its own 0 over it.
    SystemPPWordExport installer;
    installer.load(sysio, true);
    EXPECT_EQ(installer.useProjectAttributes, 0);
    installer.useProjectAttributes = 0;
    installer.apply(sysio);
    EXPECT_EQ(sysio.settings.DefaultWordExportUseProjectAttributes, 1);
}

} // namespace
} // namespace tamrin
