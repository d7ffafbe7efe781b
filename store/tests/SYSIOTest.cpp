/*
 * Exercises the settings from the profile file to the options an export uses. Most tests plant raw
 * text in a temporary user profile, call loadSettings, look at the fields, and then call
 * saveSettings to see what is written back. That order matters, because several rules depend on
 * the value a field had before loading and on what is already stored. A machine-wide profile
 * serves as fallback for some values, and a small SQLite database decides whether one of them may
 * be used. Problems are expected as captured messages, so many tests also check that nothing was
 * shown. The remaining tests cover column lists, folders, file copying and export options.
 */
#include "platform/AtomicFile.h"
#include "platform/FixedField.h"
#include "platform/KnownFolders.h"
#include "platform/PrivateTemp.h"
#include "platform/Sqlite.h"
#include "platform/testing/CapturingServices.h"
#include "platform/testing/TempProfileEnv.h"
#include "store/settings/ProfileValues.h"
#include "store/settings/SYSIO.h"
#include "sectiontext/export/SectionExportOptions.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace tamrin {
namespace {

namespace fs = std::filesystem;

// Every test runs against its own empty profile under a temporary XDG_CONFIG_HOME.
class SYSIOTest : public ::testing::Test {
protected:
    // The assertion ends only this helper; a test that calls it carries on after a failed write.
    void store(const char* name, const std::string& value)
    {
        ASSERT_TRUE(userProfile().writeString("Settings", name, value));
    }
    // An absent value comes back as an empty optional, which is different from a value that is
    // present but blank.
    std::optional<std::string> stored(const char* name) { return userProfile().readString("Settings", name); }
    // Gives the file as written, for checks on section headings and exact spelling that a lookup
    // by name can't make.
    std::string profileText()
    {
        std::string s;
        readWholeFile(userProfilePath(), s, 1 << 20);
        return s;
    }
    // Members are built in this order and destroyed in reverse, so the temporary profile is in
    // place before sysio exists and outlives it.
    fakes::TempProfileEnv env;
    fakes::ScopedCapture capture;
    SYSIO sysio;
};

// With nothing stored, each field keeps the value it was constructed with.
// OpenProjectWithSavedProperties=1 in the saved text stands for 0 in memory, since that setting is
// stored as value + 1.
TEST_F(SYSIOTest, EmptyProfileKeepsDefaultsAndSaveWritesEveryWrittenSetting)
{
    sysio.loadSettings();
    const SystemSettings defaults;
    EXPECT_EQ(sysio.settings.TrackListToTree, 1);
    EXPECT_EQ(sysio.settings.DefaultNewProjectHeaderLayout, 1);
    EXPECT_EQ(sysio.settings.AutoSaveSectionEdits, 1);
    EXPECT_EQ(sysio.settings.ShowDebugHeaderStatusBar, 1);
    EXPECT_EQ(fieldText(sysio.settings.OpenProjectPath), kDefaultTempFolder);
    EXPECT_EQ(fieldText(sysio.settings.SaveFilePath), "");
    EXPECT_TRUE(capture.notifier.shown.empty()) << "absent machine-wide values are no error";

    ASSERT_TRUE(sysio.saveSettings());
    const std::string text = profileText();
    for (const char* line : {"[Settings]\n", "EditOpenWindowsFull=1\n", "TrackTreeToList=0\n",
                             "OpenProjectWithSavedProperties=1\n", "DefaultNewProjectHeaderLayout=1\n",
                             "OpenProjectPath=/tmp/\n", "FileListColumnOrderIndices=00,01,02,03,04,05,06,07,08\n",
                             "FileListColumnEnabledSwitches=01,01,01,01,01,01,01,01,01\n", "FirstTimeIn=1\n",
                             "UILanguage=English\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // The view and debug switches listed here are left out whatever they hold;
    // ShowDebugHeaderStatusBar is 1 at this point and is still not written. An empty SaveFilePath
    // leaves no line at all.
    for (const char* absent : {"ViewDebuggingData", "ViewSaveOverSections", "ShowDebugHeaderStatusBar",
                               "ViewRemovedSections", "SaveFilePath="})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent << " is never written";
}

TEST_F(SYSIOTest, SwitchSentinelsAndRewrite)
{
    store("OpenLastProject", "2");
    store("ViewRetiredSections", "65535");
    store("EditOpenWindowsFull", "0");
    // Set to 1 before loading, so that a value kept can be told from one reset to 0.
    sysio.settings.ViewRetiredSections = 1;
    sysio.loadSettings();
    EXPECT_EQ(sysio.settings.OpenLastProject, 0) << "any value but 1 is off";
    EXPECT_EQ(sysio.settings.ViewRetiredSections, 1) << "0xffff is absent: the value stays";
    EXPECT_EQ(sysio.settings.EditOpenWindowsFull, 0);
    ASSERT_TRUE(sysio.saveSettings());
    EXPECT_EQ(stored("OpenLastProject"), "0") << "2 differs from off, so it is rewritten";
    // The field holds 1 and the file 65535, so saving replaces the sentinel with a real value.
    EXPECT_EQ(stored("ViewRetiredSections"), "1");
}

// Each setting has its own rule for odd input. The header layout accepts 2 but turns 3 and -1 into
// 0. The editor becomes 0 when absent but stays as it was for -1. The saved-properties value is
// stored plus one, so 1 and 2 load as 0 and 1, while 0 and 4 are ignored.
TEST_F(SYSIOTest, IntRulesOfSingleSettings)
{
    struct Case {
        const char* name;
        const char* value; // nullptr: absent
        int before;
        int expected;
        // A pointer to member, so one loop can set and check a different field for each case.
        int SystemSettings::*field;
    };
    const Case cases[] = {
        {"DefaultFiltertoPrivatePublic", "7", 0, 7, &SystemSettings::DefaultFiltertoPrivatePublic},
        {"DefaultFiltertoPrivatePublic", "65535", 3, 3, &SystemSettings::DefaultFiltertoPrivatePublic},
        {"DefaultNewProjectHeaderLayout", "2", 1, 2, &SystemSettings::DefaultNewProjectHeaderLayout},
        {"DefaultNewProjectHeaderLayout", "3", 1, 0, &SystemSettings::DefaultNewProjectHeaderLayout},
        {"DefaultNewProjectHeaderLayout", "-1", 1, 0, &SystemSettings::DefaultNewProjectHeaderLayout},
        {"DefaultNewProjectHeaderLayout", nullptr, 2, 2, &SystemSettings::DefaultNewProjectHeaderLayout},
        {"DefaultProjectEditor", nullptr, 5, 0, &SystemSettings::DefaultProjectEditor},
        {"DefaultProjectEditor", "-1", 5, 5, &SystemSettings::DefaultProjectEditor},
        {"DefaultProjectEditor", "3", 5, 3, &SystemSettings::DefaultProjectEditor},
        {"OpenProjectWithSavedProperties", "1", 2, 0, &SystemSettings::OpenProjectWithSavedProperties},
        {"OpenProjectWithSavedProperties", "2", 0, 1, &SystemSettings::OpenProjectWithSavedProperties},
        {"OpenProjectWithSavedProperties", "3", 1, 0, &SystemSettings::OpenProjectWithSavedProperties},
        {"OpenProjectWithSavedProperties", "0", 1, 1, &SystemSettings::OpenProjectWithSavedProperties},
        {"OpenProjectWithSavedProperties", "4", 1, 1, &SystemSettings::OpenProjectWithSavedProperties},
    };
    // No database exists at this path, so a stored 3 falls back to 0 instead of loading as 2.
    sysio.projectDefaultsDatabaseOverride = env.root() + "/no-such.db";
    for (const auto& c : cases) {
        // All cases share one profile, so an absent value has to be deleted: the case before it
        // may have stored the same name.
        if (c.value)
            store(c.name, c.value);
        else
            userProfile().deleteValue("Settings", c.name);
        // Set before loading because some rules keep the old value. Starting from 5, the editor
        // shows the difference: -1 leaves 5 and absent gives 0.
        sysio.settings.*(c.field) = c.before;
        sysio.loadSettings();
        EXPECT_EQ(sysio.settings.*(c.field), c.expected) << c.name << "=" << (c.value ? c.value : "(absent)");
    }
    EXPECT_TRUE(capture.notifier.shown.empty()) << "a data source that is not there is not an error";
}

// The stored value 3 loads as 2 only if the database has a Project table with at least one row.
// The test goes through an empty table, then one row, then a file that isn't a database.
TEST_F(SYSIOTest, SavedPropertiesThreeNeedsADefaultsRow)
{
    const std::string db = env.root() + "/QuillonSystemDefaults.db";
    sysio.projectDefaultsDatabaseOverride = db;
    {
        // The inner block ends the connection's lifetime before loadSettings looks at the same
        // file.
        SqliteDatabase d;
        ASSERT_EQ(d.open(db, SqliteDatabase::Mode::Create), 0);
        ASSERT_EQ(d.execute("CREATE TABLE [Project] (ID INTEGER)"), 0);
    }
    store("OpenProjectWithSavedProperties", "3");
    sysio.loadSettings();
    EXPECT_EQ(sysio.settings.OpenProjectWithSavedProperties, 0) << "empty table";
    {
        SqliteDatabase d;
        ASSERT_EQ(d.open(db, SqliteDatabase::Mode::ReadWrite), 0);
        ASSERT_EQ(d.execute("INSERT INTO [Project] VALUES (1)"), 0);
    }
    sysio.loadSettings();
    EXPECT_EQ(sysio.settings.OpenProjectWithSavedProperties, 2);
    ASSERT_TRUE(sysio.saveSettings());
    EXPECT_EQ(stored("OpenProjectWithSavedProperties"), "3") << "stored as value + 1";
    EXPECT_TRUE(capture.notifier.shown.empty());

    // A file that exists but can't be read as a database is reported, unlike a missing one, which
    // is passed over silently.
    ASSERT_EQ(writeFileAtomically(db, "not a database at all, just text that is long enough"), 0);
    EXPECT_FALSE(sysio.canUseProjectDefaultsDatabase());
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix of
    // the message.
    EXPECT_EQ(capture.notifier.shown[0].text.rfind("ODBC Exception", 0), 0u);
}

// The machine's value is used only where the user has none. A stored 0 is a value like any other,
// so it wins over the machine's 1.
TEST_F(SYSIOTest, MachineWideFallbackForLanguages)
{
    IniProfile machine = env.machineWriter();
    ASSERT_TRUE(machine.writeInt("Settings", "DefaultViewLanguage", 1));
    store("DefaultNewProjectLanguage", "0");
    ASSERT_TRUE(machine.writeInt("Settings", "DefaultNewProjectLanguage", 1));
    sysio.loadSettings();
    EXPECT_EQ(sysio.settings.DefaultViewLanguage, 1) << "absent for the user: the machine's value";
    EXPECT_EQ(sysio.settings.DefaultNewProjectLanguage, 0) << "the user's value wins";
    EXPECT_TRUE(capture.notifier.shown.empty());
}

// A machine profile that is absent is normal and stays silent; one that is there but can't be read
// gives a message, and the setting keeps its 0.
TEST_F(SYSIOTest, UnreadableMachineProfileIsReported)
{
    fs::create_directories(machineProfilePath()); // a folder where the file should be
    sysio.loadSettings();
    EXPECT_EQ(sysio.settings.DefaultViewLanguage, 0);
    ASSERT_FALSE(capture.notifier.shown.empty());
    EXPECT_NE(capture.notifier.shown[0].text.find("GetMyProfileIntFrom_LOCAL_MACHINE"), std::string::npos);
}

// Three inputs, three results: an ordinary path loads as it is, the sentinel text leaves the
// default folder, and a path of 300 characters is cut to 255 to fit its fixed field.
TEST_F(SYSIOTest, PathSettings)
{
    store("SaveFilePath", "/home/u/specs/");
    store("OpenSectionPath", "ZZZUNKNOWNSTRING");
    store("AddMSWordFilePath", std::string(300, 'p'));
    sysio.loadSettings();
    EXPECT_EQ(fieldText(sysio.settings.SaveFilePath), "/home/u/specs/");
    EXPECT_EQ(fieldText(sysio.settings.OpenSectionPath), kDefaultTempFolder) << "the string sentinel is absent";
    EXPECT_EQ(fieldText(sysio.settings.AddMSWordFilePath), std::string(255, 'p'));
    copyToField(sysio.settings.SaveFilePath, "");
    ASSERT_TRUE(sysio.saveSettings());
    EXPECT_FALSE(stored("SaveFilePath")) << "an empty path deletes the value";
}

// Each entry that is missing or unreadable takes the default of its own position, so "00,xx,00"
// gives 0, 1, 0 and then ones. Entries after the ninth are ignored. An order list must also
// contain each of 0 to 8 once: "03,01" fills up to 3,1,2,3,4,5,6,7,8, which has 3 twice and no 0,
// so the whole default order is used.
TEST(ColumnLists, ParseByTheStoredFormat)
{
    const int order[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    const int ones[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    struct Case {
        const char* stored;
        bool orderList;
        std::array<int, 9> expected;
    };
    const Case cases[] = {
        {"03,01", false, {3, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"03,01", true, {0, 1, 2, 3, 4, 5, 6, 7, 8}}, // not a permutation: the default order
        {"08,07,06,05,04,03,02,01,00", true, {8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"01,00,02,03,04,05,06,07,08   ", true, {1, 0, 2, 3, 4, 5, 6, 7, 8}},
        {"00,00,02,03,04,05,06,07,08", true, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"09,01,02,03,04,05,06,07,08", true, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"-1,01,02,03,04,05,06,07,08", true, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"1", false, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"00,xx,00", false, {0, 1, 0, 1, 1, 1, 1, 1, 1}},
        {" 0, 0", false, {0, 0, 1, 1, 1, 1, 1, 1, 1}},
        {"00,00,00,00,00,00,00,00,00,00,00", false, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Left without initial values, because parseColumnList has to fill all nine.
        int values[9];
        parseColumnList(c.stored, values, c.orderList ? order : ones);
        // Parsing alone doesn't reject a bad order, so the test applies the permutation check and
        // the fallback itself.
        if (c.orderList && !isColumnPermutation(values))
            std::copy(std::begin(order), std::end(order), values);
        EXPECT_EQ(std::vector<int>(values, values + 9), std::vector<int>(c.expected.begin(), c.expected.end()))
            << c.stored;
    }
    EXPECT_EQ(formatColumnList(order), "00,01,02,03,04,05,06,07,08");
}

// The same two rules seen through loadSettings: the order is replaced as a whole, while the
// switches keep the three entries given and fill in the rest.
TEST_F(SYSIOTest, ColumnOrderFromTheProfileIsChecked)
{
    store("FileListColumnOrderIndices", "03,01");
    store("FileListColumnEnabledSwitches", "00,01,00");
    sysio.loadSettings();
    EXPECT_EQ(std::vector<int>(std::begin(sysio.settings.FileListColumnOrderIndices),
                               std::end(sysio.settings.FileListColumnOrderIndices)),
              std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(std::vector<int>(std::begin(sysio.settings.FileListColumnEnabledSwitches),
                               std::end(sysio.settings.FileListColumnEnabledSwitches)),
              std::vector<int>({0, 1, 0, 1, 1, 1, 1, 1, 1}));
}

// An ordinary save leaves this value out, so only enableDebuggingData puts it in the profile. Once
// there, it is loaded like the others.
TEST_F(SYSIOTest, DebuggingDataIsOnlyWrittenWhenAskedFor)
{
    ASSERT_TRUE(sysio.saveSettings());
    EXPECT_FALSE(stored("ViewDebuggingData"));
    EXPECT_TRUE(sysio.enableDebuggingData());
    EXPECT_EQ(stored("ViewDebuggingData"), "1");
    sysio.loadSettings();
    EXPECT_EQ(sysio.settings.ViewDebuggingData, 1);
}

// The user's name is tried first, then the machine's; an empty user value counts as absent. Case
// doesn't matter, and a name other than French, such as Deutsch, gives 0. If neither profile has a
// name, the result is false and the argument is left alone.
TEST_F(SYSIOTest, ReadUILanguage)
{
    struct Case {
        const char* user;
        const char* machine;
        bool found;
        int language;
    };
    const Case cases[] = {
        {"french", nullptr, true, 1},   {"FrEnCh", nullptr, true, 1}, {"English", nullptr, true, 0},
        {"Deutsch", nullptr, true, 0},  {nullptr, "FRENCH", true, 1}, {"", "french", true, 1},
        {"English", "French", true, 0}, {nullptr, nullptr, false, 7},
    };
    for (const auto& c : cases) {
        // A new empty profile for each case, so a name written by the one before can't be found.
        fakes::TempProfileEnv fresh;
        if (c.user)
            userProfile().writeString("Settings", "UILanguage", c.user);
        if (c.machine)
            fresh.machineWriter().writeString("Settings", "UILanguage", c.machine);
        // 7 is no result the function gives, so it shows when the argument wasn't touched.
        int language = 7;
        EXPECT_EQ(sysio.readUILanguage(language), c.found) << (c.user ? c.user : "-") << "/" << (c.machine ? c.machine : "-");
        EXPECT_EQ(language, c.language) << (c.user ? c.user : "-") << "/" << (c.machine ? c.machine : "-");
    }
    sysio.uiLanguage = 1;
    ASSERT_TRUE(sysio.saveSettings());
    EXPECT_EQ(stored("UILanguage"), "French");
}

// Everything checked for a default is first moved away from it, so a field that the reset skips
// would show. The 300-character export folder is there to be replaced: it is a plain string, not a
// fixed-size field.
TEST_F(SYSIOTest, ResetSettingsRestoresDefaultsAndFindsFolders)
{
    sysio.settings.OpenLastProject = 1;
    sysio.settings.FileListColumnOrderIndices[0] = 8;
    copyToField(sysio.settings.OpenProjectPath, "/x/");
    sysio.findText.matchCase = 2;
    sysio.windowsFamily = 6;
    sysio.wordExportFolder = "/deep/" + std::string(300, 'w') + "/";
    sysio.resetSettings();
    EXPECT_EQ(sysio.settings.OpenLastProject, 0);
    EXPECT_EQ(sysio.settings.FileListColumnOrderIndices[0], 0);
    EXPECT_EQ(fieldText(sysio.settings.OpenProjectPath), kDefaultTempFolder);
    EXPECT_EQ(sysio.findText.matchCase, 1);
    EXPECT_EQ(sysio.findText.partMask, 15);
    EXPECT_EQ(sysio.findText.kindMask, 255);
    EXPECT_EQ(sysio.windowsFamily, 0);
    const std::string add(fieldText(sysio.settings.AddFilePath));
    // The length must exceed the 9 characters of the suffix, so a folder has to come before it.
    EXPECT_TRUE(add.size() > 9 && add.compare(add.size() - 9, 9, "RixS2008/") == 0) << add;
    // This is the name of the running test program, so renaming that program means changing this
    // line.
    EXPECT_EQ(fieldText(sysio.folders.programFileName), "store_tests");
    EXPECT_EQ(fieldText(sysio.folders.workingFolder).back(), '/');
    EXPECT_EQ(fieldText(sysio.folders.programFolder).back(), '/');
    EXPECT_EQ(sysio.wordExportFolder, documentsFolder() + "/") << "a reset starts exports in the documents";
    EXPECT_EQ(sysio.masterExportFolder, sysio.wordExportFolder);
}

// A last folder named Release or Debug, in upper or lower case, is dropped only when the path also
// goes through VS6Proj or VS8Proj. That folder need not be the direct parent:
// /src/VS8Proj/out/release/ becomes /src/VS8Proj/out/, while /src/Release/ stays whole.
TEST(ProgramFolder, DevelopmentBuildsAreCut)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/tamrin/tamrin", "/opt/tamrin/"},
        {"/src/VS8Proj/Release/tamrin", "/src/VS8Proj/"},
        {"/src/VS6Proj/Debug/tamrin", "/src/VS6Proj/"},
        {"/src/VS8Proj/out/release/tamrin", "/src/VS8Proj/out/"},
        {"/src/Release/tamrin", "/src/Release/"},
    };
    for (const auto& [module, folder] : cases)
        EXPECT_EQ(programFolderFor(module), folder) << module;
}

TEST(SYSIOEnvironment, UserOnComputerAndCopyFiles)
{
    SYSIO sysio;
    const std::string who = sysio.userOnComputer();
    EXPECT_NE(who.find(" on "), std::string::npos);
    EXPECT_LE(who.size(), 275u);

    const std::string dir = privateTempFolder() + "/copyfiles";
    fs::create_directories(dir + "/into");
    ASSERT_EQ(writeFileAtomically(dir + "/a.txt", "A"), 0);
    // The destination comes first. An existing folder receives the file under its own name; a path
    // that doesn't exist is taken as the new file's name, and its parent folders are created.
    EXPECT_TRUE(sysio.copyFiles(dir + "/into", dir + "/a.txt"));
    EXPECT_TRUE(fs::exists(dir + "/into/a.txt"));
    EXPECT_TRUE(sysio.copyFiles(dir + "/new/deeper/b.txt", dir + "/a.txt")) << "folders made without asking";
    EXPECT_TRUE(fs::exists(dir + "/new/deeper/b.txt"));
    // Copies the folder's contents and not the folder itself: new/deeper/b.txt arrives as
    // tree/deeper/b.txt. It needs the tree made by the copy before it, so the order of these calls
    // matters.
    EXPECT_TRUE(sysio.copyFiles(dir + "/tree", dir + "/new"));
    EXPECT_TRUE(fs::exists(dir + "/tree/deeper/b.txt"));
    EXPECT_FALSE(sysio.copyFiles(dir + "/x", dir + "/missing"));
}

// readInt returns false for an absent name and leaves the argument alone, so a caller can put its
// default there beforehand, as the 42 shows.
TEST_F(SYSIOTest, ProfileHelpersOnOtherSections)
{
    int value = 42;
    EXPECT_FALSE(readInt(userProfile(), kProjectSettingsSection, "ProjectSFDocWidth", value));
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(writeInt(userProfile(), kProjectSettingsSection, "ProjectSFDocWidth", 660));
    EXPECT_TRUE(readInt(userProfile(), kProjectSettingsSection, "ProjectSFDocWidth", value));
    EXPECT_EQ(value, 660);
    EXPECT_TRUE(setInstallationFolderValue("Master 2008", "Target", "/data/m"));
    std::string folder;
    EXPECT_TRUE(getInstallationFolderValue("Master 2008", "Target", folder));
    EXPECT_EQ(folder, "/data/m");
    // The backslash is part of a single section heading, not a nested section, and the key must
    // come directly below it.
    EXPECT_NE(profileText().find("[Installation Folders\\Master 2008]\nTarget=/data/m\n"), std::string::npos);
    EXPECT_TRUE(deleteInstallationFolderValue("Master 2008", "Target"));
    EXPECT_FALSE(getInstallationFolderValue("Master 2008", "Target", folder));
    EXPECT_TRUE(deleteInstallationFolderValue("Master 2008", "Target")) << "nothing to delete is success";
}

} // namespace
} // namespace tamrin

namespace tamrin {
namespace {

TEST(SectionExportSettings, WordPreferencesBecomeTheExportsAttributes)
{
    SectionExportOptions changed;
    // Moves several options away from their defaults, so that setDefaults has something to
    // restore; a newly constructed object gives the values to expect.
    changed.headerLines = 0;
    changed.articleUppercase = changed.specNoteHidden = changed.sendEndOfSection = 1;
    changed.partNameUnderlined = 0;
    changed.setDefaults();
    const SectionExportOptions plain;
    EXPECT_EQ(changed.headerLines, plain.headerLines);
    EXPECT_EQ(changed.articleUppercase, plain.articleUppercase);
    EXPECT_EQ(changed.specNoteHidden, plain.specNoteHidden);
    EXPECT_EQ(changed.sendEndOfSection, plain.sendEndOfSection);
    EXPECT_EQ(changed.partNameUnderlined, plain.partNameUnderlined);

    // The line pair and the page layout's format are the two combined values.
    struct Case { int above, below, pageLayout, layoutFormat, lines, csc; };
    // The line above counts 2 and the line below 1, so both together give 3. The layout format
    // matters only when the page layout is on: cscLayout is then the format plus 1, giving 1 or 2,
    // and otherwise 0, as the first case shows with format 1.
    for (const Case c : {Case{1, 1, 0, 1, 3, 0}, Case{1, 0, 1, 0, 2, 1}, Case{0, 1, 1, 1, 1, 2}, Case{0, 0, 0, 0, 0, 0}}) {
        SystemSettings s;
        s.DefaultWordExportHeaderFormatLineAbove = c.above;
        s.DefaultWordExportHeaderFormatLineBelow = c.below;
        s.DefaultWordExportCSCPageLayout = c.pageLayout;
        s.DefaultWordExportCSCLayoutFormat = c.layoutFormat;
        SectionExportOptions o;
        o.fromSettings(s);
        EXPECT_EQ(o.headerLines, c.lines) << c.above << c.below;
        EXPECT_EQ(o.cscPageLayout, c.pageLayout);
        EXPECT_EQ(o.cscLayout, c.csc) << c.pageLayout << c.layoutFormat;
    }
    // The other options are copied one to one. Neighbours are given different values, such as a
    // bold end-of-section line with the line itself off, so a copy from the wrong field would
    // show.
    SystemSettings s;
    s.DefaultWordExportHeaderFormat = s.DefaultWordExportHeaderFormatBold = s.DefaultWordExportArticleUppercase = 1;
    s.DefaultWordExportPartNameUnderlined = s.DefaultWordExportDoubleSidedMargins = 0;
    s.DefaultWordExportSpecNoteHidden = s.DefaultWordExportSendEndOfSectionBold = 1;
    SectionExportOptions o;
    o.fromSettings(s);
    EXPECT_EQ(o.headerFormat, 1);
    EXPECT_EQ(o.headerBold, 1);
    EXPECT_EQ(o.headerUppercase, 0);
    EXPECT_EQ(o.articleUppercase, 1);
    EXPECT_EQ(o.partNameUnderlined, 0);
    EXPECT_EQ(o.doubleSidedMargins, 0);
    EXPECT_EQ(o.specNoteHidden, 1);
    EXPECT_EQ(o.sendEndOfSectionBold, 1);
    EXPECT_EQ(o.sendEndOfSection, 0);
}

} // namespace
} // namespace tamrin
