// The master installer dialog's logic: issues, folders, enabling, OK.
#include "platform/testing/CapturingServices.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TempProfileEnv.h"
#include "projectview/installer/InstallProgress.h"
#include "projectview/installer/InstallerLogic.h"
#include "projectview/installer/InstallerStrings.h"
#include "projectview/testing/InstallerPackage.h"
#include "platform/PathParts.h"
#include "store/settings/ProfileValues.h"
#include "store/settings/SYSIO.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tamrin {
namespace {

namespace fs = std::filesystem;
using namespace installer;

// Bit 28 marks the word as carrying an issue, and the index starts at bit 8, so index 29 gives
// 0x10001D00.
constexpr std::uint32_t issueWord(int index) { return (1u << 28) | (static_cast<std::uint32_t>(index) << 8); }

class InstallerDialog : public ::testing::Test {
protected:
    // Members are built in this order, so the temporary profile and the captures are in place
    // before store and settings exist, and outlast them.
    fakes::TempProfileEnv profile;
    fakes::ScopedCapture capture;
    testing::TempFolder temp{"tamrin-installer"};
    RixPIO store;
    SYSIO settings;

    std::string packagePath(const std::string& name = "RixLum_2010.spp") { return temp.path(name); }

    // Writes a package with the one section 033000 and returns the slot it is opened in. The check
    // cannot be an ASSERT, which needs a function returning void.
    int openPackage(std::uint32_t word = issueWord(29), const std::string& name = "RixLum_2010.spp")
    {
        EXPECT_TRUE(testing::writeInstallerPackage(packagePath(name), {{"033000", {3}}}, "<sect></sect>", word));
        return testing::openInstallerPackage(store, packagePath(name));
    }

    // Creates an empty file or empties an existing one, which is enough where just the name is
    // looked at.
    void touch(const std::string& name) { std::ofstream(temp.path(name)); }
};

TEST_F(InstallerDialog, TheIssueComesFromTheHeaderWordAndDefaultsTo2010)
{
    // The last case has the valid index 31 but lacks bit 28, so it falls back to 2010 like the
    // indexes 35 and 255.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, "2010"}, {issueWord(31), "2011"}, {issueWord(9), "2004"}, {issueWord(35), "2010"}, {issueWord(255), "2010"},
        {issueWord(31) & ~(1u << 28), "2010"}};
    for (const auto& [word, year] : cases) {
        // Each round writes the same package file anew, so the slot is closed again before the
        // next one.
        const int slot = openPackage(word);
        InstallerLogic logic(store, settings, slot, "/opt/pf", temp.path());
        EXPECT_EQ(logic.issueYear(), year) << word;
        (void)store.closeProject(slot, true);
    }
}

TEST_F(InstallerDialog, IssueFilesBesideThePackageNewestFirst)
{
    const int slot = openPackage();
    for (const char* name : {"RixLum_2010_1.spp", "RixLum_2009.spp", "RixLum_2008.sgm", "RixLum_1996_1.spp"})
        touch(name);
    InstallerLogic logic(store, settings, slot, "/opt/pf", temp.path());
    std::vector<std::string> rows;
    for (const IssueFile& f : logic.issueFiles())
        rows.push_back(f.year + " " + namePart(f.path));
    // One row per year: for 2010 the _1 file is listed in place of the plain name, which lies
    // beside it as the open package. The .sgm file is passed over.
    EXPECT_EQ(rows, (std::vector<std::string>{"2010 RixLum_2010_1.spp", "2009 RixLum_2009.spp", "1996 RixLum_1996_1.spp"}));
    EXPECT_EQ(logic.issueRow(), 0);
    EXPECT_TRUE(logic.issueChoosable());

    // Every year of the table beside it: the ten newest.
    for (int i = 0; i < kIssueCount; ++i)
        touch("RixLum_" + std::string(issueYear(i)) + ".spp");
    // The loop has left each file it touched empty, so the rows have to come from the names alone.
    const std::vector<IssueFile> all = findIssueFiles(packagePath());
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all.front().year, "2012");
    EXPECT_EQ(all.back().year, "2003");
}

TEST_F(InstallerDialog, TargetsFollowTheIssuesProfileValuesOrDefaults)
{
    const int slot = openPackage();
    touch("RixLum_2009.spp");
    // Values are kept per issue and per product and language, so the 2009 value must not show
    // while 2010 is chosen. A folder without a value is built from the base /opt/pf and the issue
    // year.
    ASSERT_TRUE(setInstallationFolderValue("2010", "WordFrench", "/srv/fr/"));
    ASSERT_TRUE(setInstallationFolderValue("2009", "RixPlusEnglish", "/srv/plus09/"));
    InstallerLogic logic(store, settings, slot, "/opt/pf", temp.path());
    EXPECT_EQ(logic.target(Structured, false), "/opt/pf/RixS2010/");
    EXPECT_EQ(logic.target(Word, false), "/opt/pf/Rix2010/");
    EXPECT_EQ(logic.target(Word, true), "/srv/fr/");
    EXPECT_EQ(logic.target(Plus, true), "/opt/pf/Lum2010/");

    // A folder typed for 2010 is dropped when the issue changes.
    logic.showProduct(Plus);
    // The edit is pending until completePending takes it over and adds the closing slash.
    logic.editFolder(false, "/typed");
    logic.completePending();
    EXPECT_EQ(logic.target(Plus, false), "/typed/");
    // Rows run newest first, so row 1 is 2009. The folders are then taken afresh from that issue's
    // values or defaults, which is why the French Word folder set for 2010 no longer applies.
    logic.selectIssue(1);
    EXPECT_EQ(logic.issueYear(), "2009");
    EXPECT_EQ(logic.target(Plus, false), "/srv/plus09/");
    EXPECT_EQ(logic.target(Word, true), "/opt/pf/Lum2009/");
}

TEST_F(InstallerDialog, BrowsingMakesTheBaseAndTheIssueFolderUnderIt)
{
    const int slot = openPackage();
    InstallerLogic logic(store, settings, slot, "/opt/pf", temp.path());
    logic.showProduct(Word);
    // A browsed folder is a base and gets the issue folder appended, whether or not it ends in a
    // slash. A typed folder, as in the test above, is the target itself.
    logic.browseChosen(true, "/d/Out");
    EXPECT_EQ(logic.target(Word, true), "/d/Out/Lum2010/");
    EXPECT_EQ(logic.base(Word, true), "/d/Out/");
    logic.showProduct(Structured);
    logic.browseChosen(false, "/d/Out/");
    EXPECT_EQ(logic.target(Structured, false), "/d/Out/RixS2010/");
    logic.browseChosen(true, "/d/Fr"); // product 0 has no French folder
    EXPECT_EQ(logic.target(Structured, true), "");
}

TEST_F(InstallerDialog, EnablingRules)
{
    struct Case {
        int product;
        // In the order Structured, Word, WordPerfect, Plus.
        std::array<bool, 4> checked;
        bool converter;
        InstallerEnabling expected; // box, sheets, number form, english, french
    };
    // The folder fields follow the shown product's own mark, and Structured has no French one. The
    // sheets follow Word's mark, whichever product is shown. The number form needs a mark on Word,
    // WordPerfect or Plus, and a WordPerfect mark counts even without the converter. The product
    // box is off in one situation: WordPerfect shown without its converter.
    const Case cases[] = {
        {Structured, {true, false, false, false}, true, {true, false, false, true, false}},
        {Structured, {false, true, false, false}, true, {true, true, true, false, false}},
        {Word, {false, true, false, false}, true, {true, true, true, true, true}},
        {Word, {true, false, false, true}, true, {true, false, true, false, false}},
        {Plus, {false, false, false, true}, true, {true, false, true, true, true}},
        {WordPerfect, {false, false, true, false}, true, {true, false, true, true, true}},
        {WordPerfect, {false, false, true, false}, false, {false, false, true, false, false}},
        {WordPerfect, {false, false, false, false}, false, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        const InstallerEnabling e = installerEnabling(c.product, c.checked, c.converter);
        // As arrays the five switches compare and print in one go.
        const auto row = [](const InstallerEnabling& x) {
            return std::array<bool, 5>{x.productBox, x.wordSheets, x.numberForm, x.english, x.french};
        };
        EXPECT_EQ(row(e), row(c.expected)) << c.product << " converter " << c.converter;
    }
}

TEST_F(InstallerDialog, WordPerfectNeedsItsConverterBesideTheProgram)
{
    const int slot = openPackage();
    InstallerLogic without(store, settings, slot, "/opt/pf", temp.path("bin"));
    EXPECT_FALSE(without.converterInstalled());
    // The mark itself is refused: false comes back, and the run's choice stays without the
    // product.
    EXPECT_FALSE(without.setChecked(WordPerfect, true));
    EXPECT_FALSE(without.runChoice().products[WordPerfect]);
    EXPECT_EQ(without.converterExpectedAt(), temp.path("bin/RixWPcvt"));

    fs::create_directories(temp.path("bin"));
    std::ofstream(temp.path("bin/RixWPcvt")) << "#!/bin/sh\n";
    // A file written through a stream has no execute permission, so it is added here.
    fs::permissions(temp.path("bin/RixWPcvt"), fs::perms::owner_all);
    InstallerLogic with(store, settings, slot, "/opt/pf", temp.path("bin"));
    EXPECT_TRUE(with.setChecked(WordPerfect, true));
    // Setting the mark has also made the product current; no showProduct call came before.
    EXPECT_EQ(with.currentProduct(), WordPerfect);
    EXPECT_EQ(with.runChoice().converter, temp.path("bin/RixWPcvt"));
}

TEST_F(InstallerDialog, OkRefusesNoProductAndTargetsOutsideAFullPath)
{
    const int slot = openPackage();
    InstallerLogic logic(store, settings, slot, "/opt/pf", temp.path());
    EXPECT_EQ(logic.refusal(), "");
    // Structured and Word start out marked, so both marks have to go before the refusal for no
    // product appears.
    logic.setChecked(Structured, false);
    logic.setChecked(Word, false);
    EXPECT_EQ(logic.refusal(), installerString(inststr::NoProduct));
    // This makes Plus the current product, so the folder edits below go to its French folder.
    logic.setChecked(Plus, true);
    // An empty folder, a relative one and the bare root are refused in turn.
    for (const char* typed : {"", "out/plus", "/"}) {
        logic.editFolder(true, typed);
        logic.completePending();
        EXPECT_NE(logic.refusal(), "") << '"' << typed << '"';
    }
    logic.editFolder(true, "/srv/plus");
    logic.completePending();
    EXPECT_EQ(logic.refusal(), "");
}

TEST_F(InstallerDialog, AFailedIssueSwitchKeepsTheOldPackageAndASecondOkWorks)
{
    const int slot = openPackage();
    touch("RixLum_2009.spp"); // empty: will not open as a project
    InstallerLogic logic(store, settings, slot, "/opt/pf", temp.path());
    // Selecting the row opens nothing. switchIssue does that and returns the refusal text, or an
    // empty string on success.
    logic.selectIssue(1);
    EXPECT_NE(logic.switchIssue().find("will not"), std::string::npos);
    EXPECT_EQ(logic.packageSlot(), slot);
    EXPECT_TRUE(store.isSlotInUse(slot));

    // A project that is no installer package is refused the same way.
    {
        // A separate store writes an ordinary project under a temporary name. It is closed before
        // the rename puts it in place of the empty 2009 file, so the switch finds a finished
        // project there.
        RixPIO other;
        int s = 0;
        ASSERT_EQ(other.createProject(0, s, 0, 1, false, packagePath("RixLum_2009.spp") + ".x", true), err::Ok);
        other.slot(s).headerChanged = 1;
        ASSERT_EQ(other.closeProject(s), err::Ok);
        fs::rename(packagePath("RixLum_2009.spp") + ".x", packagePath("RixLum_2009.spp"));
    }
    const std::string refused = logic.switchIssue();
    EXPECT_NE(refused.find("incorrect type"), std::string::npos) << refused;
    EXPECT_TRUE(store.isSlotInUse(slot));
    EXPECT_EQ(store.slot(slot).header->kind, ProjectHeader::kInstallerPackage);

    ASSERT_TRUE(testing::writeInstallerPackage(packagePath("RixLum_2009.spp"), {{"044000", {4}}}, "<sect></sect>",
                                               issueWord(27)));
    EXPECT_EQ(logic.switchIssue(), "");
    // The different slot shows that the new package is opened while the old one is still held. The
    // old one is closed after that, which is how a failed switch can leave it untouched.
    EXPECT_NE(logic.packageSlot(), slot);
    EXPECT_FALSE(store.isSlotInUse(slot));
    EXPECT_EQ(store.projectPath(logic.packageSlot()), packagePath("RixLum_2009.spp"));
    EXPECT_EQ(logic.switchIssue(), "") << "the same issue is not opened again";
}

TEST_F(InstallerDialog, FoldersAreRememberedOnlyWhereTheyDifferFromTheDefaults)
{
    const int slot = openPackage();
    ASSERT_TRUE(setInstallationFolderValue("2010", "Professional", "/old/"));
    InstallerLogic logic(store, settings, slot, "/opt/pf", temp.path());
    logic.showProduct(Structured);
    // Typing the default folder has to remove the stored /old/, not store the default. The edit
    // counts without completePending, although another product is shown next.
    logic.editFolder(false, "/opt/pf/RixS2010/");
    logic.showProduct(Word);
    logic.editFolder(true, "/srv/lum");
    logic.completePending();
    logic.rememberFolders();
    std::string value;
    EXPECT_FALSE(getInstallationFolderValue("2010", "Professional", value));
    EXPECT_TRUE(getInstallationFolderValue("2010", "WordFrench", value));
    EXPECT_EQ(value, "/srv/lum/");
    // This folder was neither edited nor stored before, so no value may appear for it.
    EXPECT_FALSE(getInstallationFolderValue("2010", "WordEnglish", value));
}

struct CancellingProgress final : InstallProgress {
    void setRange(int) override {}
    void setValue(int) override {}
    // True asks the run to stop, so it is cancelled at its first pump.
    bool pump() override { return true; }
    void finish() override {}
};

TEST_F(InstallerDialog, OkRunsAndRemembersOnlyAfterACompleteRun)
{
    const int slot = openPackage();
    const std::string root = temp.path("tree");
    InstallerLogic logic(store, settings, slot, root, temp.path());
    logic.setChecked(Word, false);
    logic.showProduct(Structured);
    // Left pending on purpose of the check below: accept itself has to take over the typed folder
    // and add its closing slash.
    logic.editFolder(false, root + "/structured");
    // The return value is true for the cancelled run as well, so it does not tell whether the run
    // was complete; the profile value does.
    EXPECT_TRUE(logic.accept([] { return std::make_unique<CancellingProgress>(); }));
    std::string value;
    EXPECT_FALSE(getInstallationFolderValue("2010", "Professional", value)) << "a cancelled run remembers nothing";
    // An empty factory means a run without a progress display, and this one goes to its end.
    EXPECT_TRUE(logic.accept({}));
    EXPECT_TRUE(getInstallationFolderValue("2010", "Professional", value));
    EXPECT_EQ(value, root + "/structured/");
    // The section is filed in a folder named by the first two digits of its number.
    EXPECT_TRUE(fs::exists(root + "/structured/03/033000.sgm"));
}

TEST_F(InstallerDialog, TheChosenFontSurvivesTheRunsStart)
{
    const int slot = openPackage();
    InstallerLogic logic(store, settings, slot, "/opt/pf", temp.path());
    // Changed after the logic was built, so a copy made at construction would miss these values.
    settings.settings.DefaultWordExportAutoNumberParagraphs = 1;
    settings.settings.DefaultWordExportPartNameBold = 1;
    EXPECT_EQ(logic.runChoice().word.fontSource, 0);
    // Moves fontSource from 0 to 2, and that must still stand after runChoice has filled in the
    // Word preferences.
    logic.chooseSectionFont();
    const InstallChoice c = logic.runChoice();
    EXPECT_EQ(c.word.fontSource, 2);
    EXPECT_EQ(c.word.rtfValue1, 1);
    EXPECT_EQ(c.word.partNameBold, 1) << "the Word preferences are read at the run's start";
    // The run's choice holds this value raised by one, so 2 becomes 3.
    logic.headerNumberFormat = 2;
    EXPECT_EQ(logic.runChoice().numberFormat, 3);
}

} // namespace
} // namespace tamrin
