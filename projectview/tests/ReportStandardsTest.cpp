// The referenced-standards report over a project made by the store and a
// standards database built from the shipped SQL.
#include "ReportTestSupport.h"
#include "platform/FixedField.h"
#include "projectview/reports/ReportCollections.h"
#include "projectview/reports/ReportStrings.h"
#include "projectview/reports/StandardsReport.h"
#include "sectiontext/databases/TechStandardsSet.h"
#include "sectiontext/testing/ReferenceDatabases.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

using testing::paragraphs;
using testing::partStart;
using testing::sectionWithBody;

// Runs the referenced-standards report over sections with citations in chosen parts, with a
// standards database, with one that cannot be opened and with none. The builder is handed the
// database set by pointer and returns its lines for comparison with golden files; a last group of
// cases checks the layout of a single entry without any project.
class ReportStandards : public testing::StoreFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(store.createProject(3, slot, 0, 1, false, path("job.spp"), true), err::Ok);
        copyToField(store.slot(slot).header->name, "Harbour Library");
    }
    void addSection(const char* number, const char* title, const std::string& body)
    {
        std::string stored(number);
        // The blanks go only from the number given to the store: 03 30 00 is stored as 033000, and
        // the section text keeps the written form.
        stored.erase(std::remove(stored.begin(), stored.end(), ' '), stored.end());
        add(slot, stored, sectionWithBody(number, title, body), 0);
    }
    // Standards cited in Part 1 and Part 3, one in a spec note, an outdated
    // edition cited twice in one section, one the database does not know.
    void addFourSections()
    {
        addSection("03 30 00", "Cast-in-Place Concrete",
                   partStart(1, "GENERAL", "REFERENCES") +
                       paragraphs({"Concrete: to CAN/CSA-A23.1-94.", "Cement: to ASTM C150-01."}) +
                       partStart(3, "EXECUTION", "JOINTS") + paragraphs({"Seal joints to ASTM C920-05."}));
        // ASTM C150-01 stands in both Part 1 and Part 2 here and also in the concrete section, so
        // repeats within a section and across sections both occur.
        addSection("09 91 00", "Painting",
                   partStart(1, "GENERAL", "REFERENCES") +
                       paragraphs({"Zinc-rich coating: to CAN/CGSB-1.181-99.", "Cement: to ASTM C150-01.",
                                   "Sprinklers: to NFPA 13-2002."}) +
                       partStart(2, "PRODUCTS", "MATERIALS") + paragraphs({"Cement: to ASTM C150-01."}));
        addSection("07 92 00", "Joint Sealants",
                   partStart(2, "PRODUCTS", "SEALANTS") +
                       paragraphs({"Sealant: to ASTM C920-05.", "Backing: to ASTM C9999-01."}));
        addSection("01 11 00", "Summary of Work", partStart(1, "GENERAL", "SUMMARY") + paragraphs({"No standards."}));
    }
    int slot = 0;
    // Keeps the report date fixed, without which the golden files could not match.
    testing::FixedReportClock clock;
    testing::TempDatabaseFolder databases;
};

TEST_F(ReportStandards, FourSectionsGiveTheGoldenReport)
{
    addFourSections();
    CDAOTechStandardsSet set(databases.build("TechStds"));
    ReportLines lines;
    ASSERT_TRUE(buildReferencedStandardsReport(store, slot, 3, false, &set, lines));
    // The set belongs to the test, but the builder leaves it closed when it returns.
    EXPECT_FALSE(set.isOpen()) << "closed at the end";
    testing::expectReportGolden("standards.golden", testing::joinedReport(lines));
}

TEST_F(ReportStandards, MissingDatabaseStillGivesTheReport)
{
    addFourSections();
    capture.notifier.shown.clear();
    // No database was built under this name, so the set exists but cannot be opened; the report
    // must come out all the same.
    CDAOTechStandardsSet set(databases.path("none.db"));
    ReportLines lines;
    ASSERT_TRUE(buildReferencedStandardsReport(store, slot, 3, false, &set, lines));
    testing::expectReportGolden("standards_nodb.golden", testing::joinedReport(lines));
    ReportLines without;
    // A null set is accepted and must give exactly the lines of the set that could not be opened.
    ASSERT_TRUE(buildReferencedStandardsReport(store, slot, 3, false, nullptr, without));
    EXPECT_EQ(without, lines) << "no database and one that cannot be opened read alike";
}

TEST_F(ReportStandards, NothingCitedSaysSo)
{
    addSection("01 11 00", "Summary of Work", partStart(1, "GENERAL", "SUMMARY") + paragraphs({"No standards."}));
    // With nothing cited the user sees one message and no report window.
    xrefReferencedStandardsReport(store, slot, 3, false);
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_EQ(capture.notifier.shown[0].text, reportString(reportstr::NothingToReport));
    EXPECT_TRUE(capture.textWindow.shown.empty());
}

TEST(ReportStandardEntries, DesignationLengthsSetTheTabs)
{
    const struct {
        const char* key;
        const char* lead;
    } cases[] = {{"192X", "\tCSA X -\t\t\t"}, {"005C1", "\tASTM C 1 -\t\t"}, {"005C150-2004", "\tASTM C 150-2004 -\t"}};
    // The first three digits of the key select the issuing body and the rest is the designation,
    // with a blank put between letter and number: 005C150-2004 becomes ASTM C 150-2004. With tab
    // stops every 8 columns, leads of 7, 10 and 17 characters need three, two and one tabs to
    // reach the same column, 24 past the indent.
    for (const auto& c : cases) {
        CListStandardNumElement f;
        f.key = c.key;
        f.revision = "2004";
        std::string entry;
        // Nothing was added as a citing section, so the count returned is 0, yet the lead is still
        // written.
        EXPECT_EQ(formatCitedStandardEntry(entry, f), 0) << "no citing section";
        // Only the start of the entry is compared; what follows the tabs is left open.
        EXPECT_EQ(entry.substr(0, std::string(c.lead).size()), c.lead) << c.key;
    }
}

} // namespace
} // namespace tamrin
