// Project default properties through the profile and the defaults data source.
#include "StoreFixture.h"

#include "platform/FixedField.h"
#include "platform/Sqlite.h"
#include "platform/testing/ReadTestFile.h"
#include "platform/testing/TempProfileEnv.h"
#include "store/project/ProjectDefaults.h"
#include "store/settings/ProfileValues.h"
#include "store/settings/SYSIO.h"

namespace tamrin::testing {
namespace {

// Adds a temporary user profile and a defaults database to the store fixture, so the tests can
// follow a property from a project header into the profile, or out of an SQLite row, and into
// another header. The values are kept as text, such as 010,020,030,040 for the four margins.
class ProjectDefaultsTest : public StoreFixture {
public:
    fakes::TempProfileEnv env;
    Profile& profile() { return env.user(); }

    // Reads the raw text stored under a name. A nullopt means the value is absent, which is how
    // the tests see that a write removed or skipped a column.
    std::optional<std::string> stored(const char* name)
    {
        return profile().readString(kProjectSettingsSection, name);
    }

    // Gives the slot that createProject filled in. A failure is recorded but does not end the
    // test.
    int newProject()
    {
        int slot = 0;
        EXPECT_EQ(store.createProject(0, slot, 0, 1, false, "", true), err::Ok);
        return slot;
    }

    // A data source made from the shipped SQL, then changed by the given statements.
    std::string database(const std::string& changes = {})
    {
        const std::string db = path("QuillonSystemDefaults.db");
        // The path is the same on each call, so the previous database is removed and the script
        // runs on an empty one. A later call therefore replaces the data source an earlier call
        // returned.
        std::filesystem::remove(db);
        SqliteDatabase d;
        EXPECT_EQ(d.open(db, SqliteDatabase::Mode::Create), 0);
        EXPECT_EQ(d.execute(readTestFile(std::string(TAMRIN_SOURCE_DIR) + "/data/QuillonSystemDefaults.sql")), 0)
            << d.errorMessage();
        if (!changes.empty()) {
            EXPECT_EQ(d.execute(changes), 0) << d.errorMessage();
        }
        // d is destroyed on return, before the code under test opens the file by its path.
        return db;
    }
};

// Saves one project's properties, loads them into a second project and compares the two, so a
// property that is written but not read back, or the reverse, shows up here.
TEST_F(ProjectDefaultsTest, AProjectsPropertiesWrittenAsDefaultsGiveTheSameHeader)
{
    const int slot = newProject();
    ProjectHeader& h = *store.slot(slot).header;
    h.margins = {10, 20, 30, 40};
    h.locFlags = 5;
    copyToField(h.locSuffix, "ABC");
    h.headerStyle = 0x82;
    h.flagsSet = 0x1234;
    h.format.width = 700;
    h.format.setFontName("Liberation Mono");
    h.format.fontSize = 9;
    h.format.tabStops[3] = 44;
    h.format.tabAttributes[2] = 0x5A;
    // Font and width are stored only where their override bit is set, so the whole mask goes on;
    // without it they would not reach the second project.
    h.format.flags |= FormatSettings::kJustified | FormatSettings::kOverrideMask;
    h.layout.setLayoutType(2, false);
    h.layout.lineStyle = 2; // a rule below only
    h.customLayout = 1;
    h.word484 = 77;
    ASSERT_TRUE(saveProjectDefaults(store, slot, profile()));
    // The save clears word484 in the project itself, not just in what it stores.
    EXPECT_EQ(h.word484, 0u);
    EXPECT_EQ(stored("ProjectBM"), "010,020,030,040");
    EXPECT_EQ(stored("ProjectHdrDefaultLayout"), "242"); // class 2 with bit 7
    // The value changes form on its way: lineStyle 2 gives (2 >> 1) & 3 = 1, which is stored as 2.
    // ColumnsApplyByTheirRules checks the way back, where a stored 1 gives 2.
    EXPECT_EQ(stored("ProjectHdrCustomUnderlines"), "2");
    EXPECT_EQ(stored("ProjectSFDefFont"), "Liberation Mono");
    EXPECT_TRUE(projectMatchesDefaults(store, slot, profile()));

    // A fresh project takes them all.
    const int fresh = newProject();
    ASSERT_EQ(loadProjectDefaultsFromRegistry(store, fresh, profile()), err::Ok);
    const ProjectHeader& g = *store.slot(fresh).header;
    EXPECT_EQ(g.margins, h.margins);
    EXPECT_EQ(g.format, h.format);
    EXPECT_EQ(g.layout, h.layout);
    // Not the 0x82 that the first project was given: loading sets the style from the stored layout
    // number.
    EXPECT_EQ(g.headerStyle, 242);
    EXPECT_EQ(fieldText(g.locSuffix), "ABC");
    EXPECT_TRUE(projectMatchesDefaults(store, fresh, profile()));

    // One margin going from 30 to 31 is enough to break the match.
    h.margins[2] = 31;
    EXPECT_FALSE(projectMatchesDefaults(store, slot, profile()));
}

TEST_F(ProjectDefaultsTest, FormatColumnsFollowTheOverrideBits)
{
    const int slot = newProject();
    ProjectHeader& h = *store.slot(slot).header;
    h.format.flags = static_cast<std::uint8_t>(h.format.flags | FormatSettings::kOverrideWidth);
    ASSERT_TRUE(writeProjectDefaultsToRegistry(h, profile()));
    EXPECT_EQ(stored("ProjectSFDocWidth"), "660");
    EXPECT_EQ(stored("ProjectSFDefFont"), std::nullopt);

    h.format.flags &= static_cast<std::uint8_t>(~FormatSettings::kOverrideMask);
    // This second write has to remove the width stored by the first, not merely skip it, or the
    // old default would live on in the profile.
    ASSERT_TRUE(writeProjectDefaultsToRegistry(h, profile()));
    for (const char* name : {"ProjectSFJust", "ProjectSFDocWidth", "ProjectSFDefFont", "ProjectSFDefFontSize",
                             "ProjectSFTIS"})
        EXPECT_EQ(stored(name), std::nullopt) << name;
    // Items beyond the count are not kept.
    EXPECT_TRUE(stored("ProjectHdrCustomItem5").has_value());
    EXPECT_EQ(stored("ProjectHdrCustomItem6"), std::nullopt);
}

// Each case stores one column, applies the profile to a copy of the built-in header and checks
// what came of it. Columns that are absent leave their properties as they were.
TEST_F(ProjectDefaultsTest, ColumnsApplyByTheirRules)
{
    struct Case {
        const char* column;
        const char* value;
        std::function<void(const ProjectHeader&)> check;
    };
    const ProjectHeader base = builtInDefaultsHeader();
    const Case cases[] = {
        {"ProjectBM", "007,008", [&](const ProjectHeader& h) {
             // Two values fill the first two margins and the built-in 25 stays in the others.
             // ProjectSFTIS is stricter: a list that is too short is dropped whole.
             EXPECT_EQ(h.margins, (std::array<std::uint16_t, 4>{7, 8, 25, 25}));
         }},
        {"ProjectHdrCustomUnderlines", "1", [](const ProjectHeader& h) { EXPECT_EQ((h.layout.lineStyle >> 1) & 3, 2); }},
        {"ProjectHdrDefaultLayout", "242", [](const ProjectHeader& h) { EXPECT_EQ(h.headerStyle, 242); }},
        {"ProjectSFDocWidth", "700", [](const ProjectHeader& h) {
             EXPECT_EQ(h.format.width, 700);
             // 700 differs from the built-in 660, so the width override comes on, and no other.
             EXPECT_EQ(h.format.flags & FormatSettings::kOverrideMask, FormatSettings::kOverrideWidth);
         }},
        {"ProjectSFDocWidth", "660", [](const ProjectHeader& h) {
             EXPECT_EQ(h.format.flags & FormatSettings::kOverrideMask, 0) << "the same width sets no override";
         }},
        {"ProjectSFDefFont", "A font name that is far too long for the field",
         [](const ProjectHeader& h) {
             // The field keeps the first 30 characters, and the override is set for the shortened
             // name too.
             EXPECT_EQ(h.format.fontText(), "A font name that is far too lo");
             EXPECT_TRUE(h.format.flags & FormatSettings::kOverrideFont);
         }},
        {"ProjectSFTIS", "001,002", [&](const ProjectHeader& h) { EXPECT_EQ(h.format, base.format) << "too short"; }},
        {"ProjectHdrCustomItem2", "024,000,002,003,010,002,020,002", [](const ProjectHeader& h) {
             EXPECT_EQ(h.layout.item(2).kind, HdrItemKind::ProjectTitle); // high bits kept, 24 & 15 = 8 gives 1
             EXPECT_EQ(h.layout.item(2).firstColumn, 10);
             EXPECT_EQ(h.layout.item(2).lastColumn, 20);
         }},
        {"ProjectHdrCustomLines", "200", [](const ProjectHeader& h) {
             EXPECT_LE(h.layout.rows, HdrLayout::kMaxRows) << "kept on the header grid";
         }},
        {"ProjectLOCPrintDivNbrs", "0", [](const ProjectHeader& h) { EXPECT_EQ(h.locFlags, 5); }},
    };
    for (const Case& c : cases) {
        // The cases share the lines below, so the trace is what tells which one failed.
        SCOPED_TRACE(std::string(c.column) + "=" + c.value);
        ASSERT_TRUE(tamrin::writeString(profile(), kProjectSettingsSection, c.column, c.value));
        ProjectHeader h = base;
        ProfileDefaultsSource source(profile());
        applyProjectDefaults(h, source);
        c.check(h);
        // Without this the column would still be applied in the cases that follow.
        ASSERT_TRUE(tamrin::deleteValue(profile(), kProjectSettingsSection, c.column));
    }
}

TEST_F(ProjectDefaultsTest, TheDataSourceGivesTheFirstRow)
{
    SYSIO sysio;
    sysio.projectDefaultsDatabaseOverride = database();
    sysio.settings.OpenProjectWithSavedProperties = 2;
    EXPECT_TRUE(sysio.canUseProjectDefaultsDatabase());
    // The shipped row holds the built-in defaults.
    int slot = newProject();
    ASSERT_EQ(applyNewProjectDefaults(store, slot, sysio, profile()), err::Ok);
    ProjectHeader expected = builtInDefaultsHeader();
    // The name belongs to the project and is not a default, so it is carried over before whole
    // headers are compared.
    expected.name = store.slot(slot).header->name;
    EXPECT_EQ(*store.slot(slot).header, expected);

    sysio.projectDefaultsDatabaseOverride =
        database("UPDATE [Project] SET [ProjectBM] = '001,002,003,004', [ProjectHdrCustomUnderlines] = 1, "
                 "[ProjectSFDefFontSize] = NULL, [ProjectSFDocWidth] = 'wide'");
    // Starts from a new project, since the last one already has defaults applied to it.
    slot = newProject();
    ASSERT_EQ(applyNewProjectDefaults(store, slot, sysio, profile()), err::Ok);
    const ProjectHeader& h = *store.slot(slot).header;
    EXPECT_EQ(h.margins, (std::array<std::uint16_t, 4>{1, 2, 3, 4}));
    // A 1 in the column comes out as 2 here, just as it does from the profile.
    EXPECT_EQ((h.layout.lineStyle >> 1) & 3, 2);
    EXPECT_EQ(h.format.width, 660) << "an unreadable column changes nothing";

    // A missing data source is reported by its file and applies nothing.
    sysio.projectDefaultsDatabaseOverride = path("missing.db");
    slot = newProject();
    // Copied before the call, so the comparison below can show that a failed open leaves the
    // header untouched.
    const ProjectHeader before = *store.slot(slot).header;
    EXPECT_EQ(applyNewProjectDefaults(store, slot, sysio, profile()), err::OpenFailed);
    ASSERT_FALSE(capture.notifier.shown.empty());
    EXPECT_NE(capture.notifier.shown.back().text.find("missing.db"), std::string::npos);
    EXPECT_EQ(*store.slot(slot).header, before);

    // A data source whose row comes from a view that never ends is refused, not waited on.
    sysio.projectDefaultsDatabaseOverride = database(
        "ALTER TABLE [Project] RENAME TO [Stored]; CREATE VIEW [Project] AS WITH RECURSIVE n(x) AS "
        "(SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) AS [ProjectSFDocWidth] FROM n");
    // Drops the notice about missing.db, so that the count below is of this refusal alone.
    capture.notifier.shown.clear();
    // Counting the endless rows would never return, so the refusal has to come before the row is
    // read. Reading it would hang the test instead of failing it.
    EXPECT_FALSE(sysio.canUseProjectDefaultsDatabase());
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_NE(capture.notifier.shown[0].text.find("views or triggers"), std::string::npos);
    slot = newProject();
    EXPECT_EQ(applyNewProjectDefaults(store, slot, sysio, profile()), err::OpenFailed);
    EXPECT_EQ(store.slot(slot).header->format.width, before.format.width);
}

TEST_F(ProjectDefaultsTest, BuiltInDefaultsMatchThemselvesOnlyWhenStored)
{
    // Puts margins in the profile that differ from the built-in 25s, so the first match has to
    // fail; the save then overwrites them.
    ASSERT_TRUE(tamrin::writeString(profile(), kProjectSettingsSection, "ProjectBM", "001,001,001,001"));
    EXPECT_FALSE(projectMatchesDefaults(store, kBuiltInProject, profile()));
    ASSERT_TRUE(saveBuiltInProjectDefaults(store, kBuiltInProject, profile()));
    EXPECT_EQ(stored("ProjectBM"), "025,025,025,025");
    EXPECT_TRUE(projectMatchesDefaults(store, kBuiltInProject, profile()));
}

} // namespace
} // namespace tamrin::testing
