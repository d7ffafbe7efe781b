// The reference databases: the shared opener, division titles, section
// cross-references and technical standards, over databases built from the
// shipped SQL.
#include "platform/testing/CapturingServices.h"
#include "sectiontext/databases/DivisionSet.h"
#include "sectiontext/databases/DivisionTitles.h"
#include "sectiontext/databases/ReferenceDatabase.h"
#include "sectiontext/databases/SectionTitlesSet.h"
#include "sectiontext/databases/TechStandardsSet.h"
#include "sectiontext/testing/ReferenceDatabases.h"

#include <fstream>

namespace tamrin::testing {
namespace {

// Each test gets a capture and a database folder of its own, so it can change or rebuild databases
// without touching another test. The capture is declared first and so is destroyed last, after the
// folder.
class ReferenceDatabases : public ::testing::Test {
public:
    fakes::ScopedCapture capture;
    TempDatabaseFolder folder;
};

TEST_F(ReferenceDatabases, TheOpenerTellsUnreadableFromMissing)
{
    // SQLite opens a file before it looks at the content, so a text file gets past the open and
    // fails at the first read, while a folder fails at the open itself. The two error codes keep
    // these cases apart.
    std::ofstream(folder.path("text.db")) << "This is a text file, not a database, and long enough to look like one.";
    std::filesystem::create_directory(folder.path("folder.db"));
    struct Case {
        std::string path;
        StoreError expected;
        bool box;
    } cases[] = {
        {folder.build("DivnTitl"), err::Ok, false},
        {folder.path("text.db"), err::DatabaseUnreadable, false},
        {folder.path("missing.db"), err::DatabaseOpenFailed, true},
        {folder.path("folder.db"), err::DatabaseOpenFailed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        capture.notifier.shown.clear();
        SqliteDatabase db;
        EXPECT_EQ(openReferenceDatabase(db, c.path, true), c.expected);
        EXPECT_EQ(db.isOpen(), c.expected == err::Ok);
        // The opener shows no box for an unreadable file; openOnStdIndex, further down, does show
        // one for the same error.
        ASSERT_EQ(capture.notifier.shown.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(capture.notifier.shown[0].text.rfind("DAO Exception ", 0), 0u);
            EXPECT_NE(capture.notifier.shown[0].text.find(c.path), std::string::npos);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path("missing.db"))) << "a missing database is not made";
}

TEST_F(ReferenceDatabases, DivisionTitlesLoadOncePerLanguage)
{
    DivisionTitles titles(folder.build("DivnTitl", "INSERT INTO [Titles] VALUES (3, 0, '99', 'Odd', 'Bizarre')"));
    EXPECT_EQ(titles.titleOf("03"), "") << "nothing loaded";
    ASSERT_EQ(titles.load(0, true), err::Ok);
    // The second load for language 0 is answered from memory, so the counter stays at 1; loading
    // language 1 below raises it to 2.
    ASSERT_EQ(titles.load(0, true), err::Ok);
    EXPECT_EQ(titles.loadsFromDatabase(), 1);
    EXPECT_EQ(titles.count(0), 16);
    EXPECT_EQ(titles.count(1), 25) << "the edition-3 row has no place";
    EXPECT_EQ(titles.titleOf("03"), "") << "no edition selected";
    // Titles need both a load and a selected edition; until this call the loaded table answers
    // with an empty text. Division 08 then reads "Openings" in edition 1 and "Doors and Windows"
    // in edition 0.
    titles.selectEdition(1);
    EXPECT_EQ(titles.titleOf("08"), "Openings");
    // A division absent from a loaded table reads "Unknown", but its upper-case form is empty, so
    // callers must expect two different answers.
    EXPECT_EQ(titles.titleOf("77"), "Unknown");
    EXPECT_EQ(titles.upperTitleOf("77"), "");
    titles.selectEdition(0);
    EXPECT_EQ(titles.titleOf("08"), "Doors and Windows");

    ASSERT_EQ(titles.load(1, true), err::Ok);
    EXPECT_EQ(titles.loadsFromDatabase(), 2);
    titles.selectEdition(1);
    // Accented letters are held as one byte each, \xC9 and \xE9 as in Latin-1, and upper-casing
    // has to turn \xE9 into \xC9 as well.
    EXPECT_EQ(titles.titleOf("26"), "\xC9lectricit\xE9");
    EXPECT_EQ(titles.upperTitleOf("03"), "B\xC9TON");

    DivisionTitles missing(folder.path("none.db"));
    EXPECT_EQ(missing.load(0, true), err::DatabaseOpenFailed);
    missing.selectEdition(0);
    EXPECT_EQ(missing.titleOf("03"), "") << "a table that failed to load stays empty";
}

TEST_F(ReferenceDatabases, ATitleCorrectionWritesOnlyTheKeyedRow)
{
    const std::string db = folder.build("DivnTitl");
    CDAODivisionSet set(db);
    ASSERT_EQ(set.openDatabase(false), err::Ok);
    // nullopt leaves a title alone, so just the French one is written. The result is 0 when the
    // row is written and -1 when catalog and division match none.
    EXPECT_EQ(set.updateTitles(2, "09", std::nullopt, std::string("Finitions")), 0);
    EXPECT_EQ(set.updateTitles(2, "88", std::string("No such division"), std::nullopt), -1);
    std::vector<DivisionRow> rows;
    ASSERT_TRUE(set.readRows(rows));
    int changed = 0;
    for (const DivisionRow& r : rows) {
        if (r.division == "09") {
            EXPECT_EQ(r.englishTitle, "Finishes");
            EXPECT_EQ(r.frenchTitle, r.catalogId == 2 ? "Finitions" : "Rev\xEAtements de finition");
        }
        changed += r.frenchTitle == "Finitions";
    }
    EXPECT_EQ(changed, 1);

    // A table whose key is not unique is not written blindly.
    SqliteDatabase d;
    // With the unique index gone, a second row for catalog 1 and division 03 can be added. The
    // update then matches two rows, and it has to refuse and leave both as they were.
    ASSERT_EQ(d.open(db, SqliteDatabase::Mode::ReadWrite), 0);
    ASSERT_EQ(d.execute("DROP INDEX [TitlesKey]; INSERT INTO [Titles] VALUES (1, 0, '03', 'Again', 'Encore')"), 0);
    EXPECT_EQ(set.updateTitles(1, "03", std::string("Concrete work"), std::nullopt), -1);
    ASSERT_TRUE(set.readRows(rows));
    for (const DivisionRow& r : rows)
        EXPECT_NE(r.englishTitle, "Concrete work");
}

TEST_F(ReferenceDatabases, ADatabaseHoldingViewsOrTriggersIsNotRead)
{
    // A replaced database whose titles come from a view that never ends
    // would keep the program waiting; one with triggers runs SQL of its own.
    const std::string endless = "DROP TABLE [Titles]; CREATE VIEW [Titles] AS WITH RECURSIVE n(x) AS "
                                "(SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT 1 AS [CatalogID], 0 AS [SubCatalog], "
                                "printf('%02d', x % 100) AS [Division], 'E' AS [ETitle], 'F' AS [FTitle] FROM n";
    const std::string trigger = "CREATE TRIGGER [Again] AFTER UPDATE ON [Titles] BEGIN SELECT 1; END";
    // The refusal has to come before the rows are read through, since stepping over the endless
    // view would never finish. The trigger's body changes nothing, yet its presence alone is
    // enough to refuse the database.
    for (const std::string& changes : {endless, trigger}) {
        SCOPED_TRACE(changes);
        capture.notifier.shown.clear();
        DivisionTitles titles(folder.build("DivnTitl", changes));
        EXPECT_EQ(titles.load(0, true), err::DatabaseUnreadable);
        EXPECT_EQ(titles.count(0) + titles.count(1), 0);
        EXPECT_TRUE(capture.notifier.shown.empty());
    }
}

TEST_F(ReferenceDatabases, CrossReferencesByTheirOldNumber)
{
    CDAOSectionTitlesSet set(folder.build("SectXref"));
    ASSERT_EQ(set.openDatabase(true), err::Ok);
    // One old number can lead to several new ones: 07210 gives two rows, and the second carries
    // the duplicate flag.
    const auto insulation = set.findBy1995("07210");
    ASSERT_EQ(insulation.size(), 2u);
    EXPECT_EQ(insulation[0].mf2004, "07 21 13");
    EXPECT_TRUE(insulation[1].duplicate1995);
    EXPECT_EQ(set.findBy1995("09910")[0].frenchTitle2004, "Peinturage int\xE9rieur");
    EXPECT_TRUE(set.findBy1995("' OR 1=1 --").empty());
}

TEST_F(ReferenceDatabases, StandardsAreFoundUnderEveryFormTheirOrganisationTakes)
{
    CDAOTechStandardsSet set(folder.build("TechStds"));
    ASSERT_EQ(set.openOnStdIndex(), err::Ok);
    struct Case {
        // code is the organisation asked for and expected the one the record is filed under, so
        // they differ where another form is found: 192 with A23.1 gives 0 and product 2001. -101
        // means nothing was found, and the current record is then not looked at.
        int code;
        std::string number, language;
        int expected;
        double productId;
    } cases[] = {
        {5, "C920", "E", 5, 1003},
        {5, "c920", "", 5, 1003},           // no language: the first at or after "B"
        {0, "A23.1", "F", 0, 2002},
        {0, "A23.1", "E", 0, 2001},
        {192, "A23.1", "E", 0, 2001},       // CSA filed as CAN/CSA
        {0, "O121", "E", 192, 2003},        // CAN/CSA filed as CSA
        {128, "O121", "E", 192, 2003},      // CAN3 as CSA
        {67, "1-GP-12C", "E", 3, 3002},     // CGSB as CAN/CGSB with "-GP-" as "."
        {67, "1-GP-181X", "E", 3, 3001},    // and without the last character
        {5, "C9", "E", -101, 0},
        {49, "13", "F", 49, 9001},          // the other language
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.number);
        // "C9" shows that the number must match whole: C920 begins with it and still is not taken.
        EXPECT_EQ(set.seekStandard(c.code, c.number, c.language), c.expected);
        if (c.expected >= 0) {
            EXPECT_EQ(set.current().productId, c.productId);
        }
    }
    // The seek now runs over the first alternative number. A653 is found there, while A653M, the
    // second half of a designation such as A653/A653M, is not.
    EXPECT_EQ(set.selectIndex(CDAOTechStandardsSet::Index::StdAlt1), 0);
    EXPECT_EQ(set.seekStandard(5, "A653M", "E"), -101) << "not the first alternative";
    EXPECT_EQ(set.seekStandard(5, "A653", "E"), 5);
}

TEST_F(ReferenceDatabases, ALookupTakesTheNewestRevision)
{
    CDAOTechStandardsSet set(folder.build("TechStds"));
    ASSERT_EQ(set.openOnStdIndex(), err::Ok);
    TechStandardLookup found;
    const StandardOrgCode astm = StandardOrgCode::make(5, 0, 0);
    // The result is the product id, or 0 when nothing is found. The same found is filled by each
    // call, so placeholders replace the earlier title, and the last argument picks their language:
    // true for French, false for English.
    EXPECT_EQ(set.lookupStandard(found, astm, "C150", false), 1002);
    EXPECT_EQ(found.title, "Standard Specification for Portland Cement");
    EXPECT_EQ(found.revision, "2004");
    EXPECT_EQ(found.year, "2004");

    EXPECT_EQ(set.lookupStandard(found, astm, "Z999", true), 0);
    EXPECT_EQ(found.title, "Indisponible");
    EXPECT_EQ(found.revision, "<Manquante>");
    EXPECT_EQ(set.lookupStandard(found, astm, "", false), 0);
    EXPECT_EQ(found.title, "Unavailable");

    // A database that is no database: message 243, never a password.
    std::ofstream(folder.path("bad.db")) << std::string(200, 'x');
    CDAOTechStandardsSet bad(folder.path("bad.db"));
    EXPECT_EQ(bad.openOnStdIndex(), err::DatabaseUnreadable);
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_NE(capture.notifier.shown[0].text.find("cannot be read"), std::string::npos);
}

TEST(StandardTitles, FrenchBilingualAndEditionTests)
{
    // No title here is expected to be both French and bilingual. An ending in "ique" is not enough
    // by itself: "Antique finishes" does not count as French, while "Electrique standard" does.
    struct Case {
        const char* title;
        bool french, bilingual;
    } cases[] = {
        {"Portland Cement", false, false},
        {"B\xE9ton de masse", true, false},
        {"Peinture pour ext\xE9rieur", true, false},
        {"Tapis de caoutchouc", true, false},
        {"Tapis", false, false},            // " de " and "Tapis " need a place above 0
        {"Methode du test", true, false},
        {"Antique finishes", false, false},
        {"Couleurs unique chimique ", false, false},
        {"Electrique standard", true, false},
        {"Colours / Couleurs", false, true},
        {"A|B", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isFrenchStandardTitle(c.title), c.french) << c.title;
        EXPECT_EQ(isBilingualStandardTitle(c.title), c.bilingual) << c.title;
    }
    EXPECT_EQ(isSameOrNewerEdition("2004", "", "2001", ""), 1);
    EXPECT_EQ(isSameOrNewerEdition("2001", "", "2004", ""), 0);
    EXPECT_EQ(isSameOrNewerEdition("2001", "2005", "2004", ""), 1);
    EXPECT_EQ(isSameOrNewerEdition("", "", "2004", ""), 1);
}

class StandardsRebuild : public ReferenceDatabases {
public:
    // Empties the standards table, adds the given rows, rebuilds it and returns what is left. The
    // set is closed before the file is opened again, so the rows are read from what was stored and
    // not through the set that wrote them.
    std::vector<TechStandardRow> rowsAfter(const std::string& inserts, TechStandardsRebuildReport& report)
    {
        const std::string db = folder.build("TechStds", "DELETE FROM [Standards];" + inserts);
        CDAOTechStandardsSet set(db);
        EXPECT_EQ(set.rebuildDatabase(&report), 1);
        set.closeSet();
        EXPECT_TRUE(std::filesystem::exists(db + ".bak"));
        SqliteDatabase d;
        EXPECT_EQ(d.open(db, SqliteDatabase::Mode::ReadOnly), 0);
        // Sorting by product id and then rowid gives a fixed order, so callers can use indexes
        // even when two rows share an id.
        SqliteStatement q = d.prepare("SELECT [PRD_ID], [DOC_TYPE], [DOC_NMBR], [DOC_REVN], [DOC_LANG], [DOC_SUFX], "
                                      "[DOC_NMBR_ALT1], [DOC_NMBR_ALT2] FROM [Standards] ORDER BY [PRD_ID], rowid");
        std::vector<TechStandardRow> rows;
        while (q.step() == SqliteStatement::Step::Row) {
            TechStandardRow r;
            r.productId = q.columnDouble(0);
            r.docType = q.columnText(1);
            r.docNumber = q.columnText(2);
            r.revision = q.columnText(3);
            r.language = q.columnText(4);
            r.suffix = q.columnText(5);
            r.alt1 = q.columnText(6);
            r.alt2 = q.columnText(7);
            rows.push_back(r);
        }
        return rows;
    }
};

TEST_F(StandardsRebuild, LookupFieldsComeFromTheDesignation)
{
    TechStandardsRebuildReport report;
    // In row 1 the quotes and blanks go, ASTM gives type 005, C150 is the number and -04 becomes
    // 2004. Row 2 has its prefix twice, and neither copy stays in the number. Rows 3 and 4 yield
    // no organisation and keep an empty type.
    const auto rows = rowsAfter(
        "INSERT INTO [Standards] ([PRD_ID], [DOC_NO], [EDITION], [DOC_LANG], [TITLE]) VALUES "
        "(1, ' \"ASTM C150-04\" ', NULL, 'E', 'Portland Cement'),"
        "(2, 'CAN/CSA CAN/CSA-A23.1-04', NULL, 'E', 'Concrete Materials'),"
        "(3, 'NOPREFIX', '1999-01-01', 'E', 'Left alone'),"
        "(4, 'XYZ 123-99', NULL, 'E', 'Unknown organisation'),"
        "(5, 'ASTM A653/A653M-04', NULL, 'E', 'Steel Sheet');",
        report);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].docType, "005");
    EXPECT_EQ(rows[0].docNumber, "C150");
    EXPECT_EQ(rows[0].revision, "2004");
    EXPECT_EQ(rows[1].docType, "000");
    EXPECT_EQ(rows[1].docNumber, "A23.1");
    EXPECT_EQ(rows[2].docType, "");
    EXPECT_EQ(rows[3].docType, "");
    EXPECT_EQ(rows[4].alt1, "A653");
    EXPECT_EQ(rows[4].alt2, "A653M");
    EXPECT_EQ(report.deleted, 0);
    EXPECT_GE(report.updated, 3);
}

TEST_F(StandardsRebuild, DuplicatesAndLanguagesAreSettled)
{
    TechStandardsRebuildReport report;
    const auto rows = rowsAfter(
        "INSERT INTO [Standards] ([PRD_ID], [DOC_NO], [DOC_TYPE], [DOC_NMBR], [DOC_REVN], [DOC_LANG], [TITLE]) VALUES "
        // the same product twice in one language: the later copy goes
        "(10, 'ASTM C1-01', '005', 'C1', '2001', 'E', 'Cement'),"
        "(10, 'ASTM C1-01', '005', 'C1', '2001', 'E', 'Cement'),"
        // two products in English: the smaller id goes
        "(21, 'ASTM C2-01', '005', 'C2', '2001', 'E', 'Lime'),"
        "(20, 'ASTM C2-01', '005', 'C2', '2001', 'E', 'Lime'),"
        // a \"B\" record beside an English one with the same title: the \"B\" one goes
        "(30, 'ASTM C3-01', '005', 'C3', '2001', 'B', 'Sand'),"
        "(31, 'ASTM C3-01', '005', 'C3', '2001', 'E', 'Sand'),"
        // DO NOT USE records are never paired
        "(40, 'ASTM C4-01', '005', 'C4', '2001', 'E', 'Gravel DO NOT USE'),"
        "(41, 'ASTM C4-01', '005', 'C4', '2001', 'E', 'Gravel'),"
        // different revisions are not duplicates
        "(50, 'ASTM C5-01', '005', 'C5', '2001', 'E', 'Stone'),"
        "(51, 'ASTM C5-04', '005', 'C5', '2004', 'E', 'Stone'),"
        // a French title filed in English becomes French; a lone \"B\" is settled by its title
        "(60, 'ASTM C6-01', '005', 'C6', '2001', 'E', 'B\xC3\xA9ton de masse'),"
        "(70, 'ASTM C7-01', '005', 'C7', '2001', 'B', 'Peinture pour les murs');",
        report);
    std::vector<double> kept;
    for (const auto& r : rows)
        kept.push_back(r.productId);
    // Twelve rows go in and three are deleted: the second 10, then 20 and 30. 21 was inserted
    // before 20, so the id decides and not the order. 40 and 41 both stay because of the DO NOT
    // USE title.
    EXPECT_EQ(kept, (std::vector<double>{10, 21, 31, 40, 41, 50, 51, 60, 70}));
    EXPECT_EQ(report.deleted, 3);
    for (const auto& r : rows) {
        // 60 was filed as E and 70 as B, yet both end as F because their titles are French; no row
        // keeps B.
        if (r.productId == 60 || r.productId == 70) {
            EXPECT_EQ(r.language, "F") << r.productId;
        } else {
            EXPECT_EQ(r.language, "E") << r.productId;
        }
    }
}

} // namespace
} // namespace tamrin::testing
