// The related-sections report over a project made by the store.
#include "ReportTestSupport.h"
#include "projectview/reports/RelatedSectionsReport.h"
#include "platform/FixedField.h"
#include "projectview/reports/ReportStrings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace tamrin {
namespace {

// Runs the related-sections report over small projects, either building its lines directly for
// comparison with a golden file or going through the call that shows it to the user. That call
// ends in one of two ways, a message or a report window, and the fixture captures both.
class ReportRelated : public testing::StoreFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(store.createProject(3, slot, 0, 1, false, path("job.spp"), true), err::Ok);
        copyToField(store.slot(slot).header->name, "Harbour Library");
    }
    void addSection(const char* number, const char* title, std::vector<std::string> body)
    {
        std::string stored(number);
        // The store entry gets the number without blanks, 051200, while the header text keeps 05
        // 12 00 as written.
        stored.erase(std::remove(stored.begin(), stored.end(), ' '), stored.end());
        add(slot, stored, testing::headedSection(number, title, body), 0);
    }
    // Four sections: one cites itself, one cites a section not in the
    // project, two cite each other, one is cited in two written forms (one
    // of five characters), one is cited and does not cite back.
    void addFourSections()
    {
        addSection("05 12 00", "Structural Steel",
                   {"Section 05 12 00 - Structural Steel.", "Section 09 91 00 - Painting.",
                    "Section 03 30 00 - Cast-in-Place Concrete."});
        addSection("09 91 00", "Painting",
                   {"Section 05 12 00 - Structural Steel.", "Section 05120 - Structural Steel.",
                    "Section 07 92 00 - Joint Sealants."});
        addSection("07 92 00", "Joint Sealants", {"Section 08 11 00 - Metal Doors."});
        addSection("01 11 00", "Summary of Work", {"No references here."});
    }
    int slot = 0;
    // The report has a date line, so the clock must stand still for the golden comparison to hold.
    testing::FixedReportClock clock;
};

TEST_F(ReportRelated, FourSectionsGiveTheGoldenReport)
{
    addFourSections();
    ReportLines lines;
    ASSERT_TRUE(buildRelatedSectionsReport(store, slot, 3, false, lines));
    testing::expectReportGolden("related.golden", testing::joinedReport(lines));
}

TEST_F(ReportRelated, NothingCitedSaysSoAndShowsNoReport)
{
    addSection("01 11 00", "Summary of Work", {"No references here."});
    // A project without citations gives a single Info message and opens no window.
    xrefRelatedSectionsReport(store, slot, 3, false);
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_EQ(capture.notifier.shown[0].severity, Severity::Info);
    EXPECT_EQ(capture.notifier.shown[0].text, reportString(reportstr::NothingToReport));
    EXPECT_TRUE(capture.textWindow.shown.empty());
}

TEST_F(ReportRelated, ReportGoesToThePrivateFolderAndIsDeletedAfter)
{
    addFourSections();
    xrefRelatedSectionsReport(store, slot, 3, false);
    ASSERT_EQ(capture.textWindow.shown.size(), 1u);
    const auto& shown = capture.textWindow.shown[0];
    // The flag asks the window to delete the file afterwards; the captured window does not, so the
    // test can still read it and then removes it itself.
    EXPECT_TRUE(shown.deleteAfter);
    EXPECT_EQ(shown.title, "XREF Related Sections Report");
    struct stat folder {};
    ASSERT_EQ(::stat(std::filesystem::path(shown.path).parent_path().c_str(), &folder), 0);
    // The mask keeps the permission bits only: 0700 gives the owner full access and group and
    // others none.
    EXPECT_EQ(folder.st_mode & 0777, 0700u) << "a folder only the user can read";
    EXPECT_NE(contents(shown.path).find("Section 09 91 00 - Painting"), std::string::npos);
    std::filesystem::remove(shown.path);
}

} // namespace
} // namespace tamrin
