// The section filter dialog and its two lists: the model's texts, the dialog
// over a structured section the store has just read, and the road through
// the main window: a double click on a structured section asks the filter
// and OK hands the filtered copy to the editor.
#include "HelpCoverage.h"
#include "ShellTestSupport.h"

#include "platform/CodePage1252.h"
#include "projectview/documents/CTamrinPrj.h"
#include "store/settings/SYSIO.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/ui/CChildPFrm.h"
#include "projectview/ui/CTamrinPView.h"
#include "shell/bridge/AppEditingHost.h"
#include "shell/frame/CMainFrame.h"
#include "shell/frame/ProjectChildWindow.h"
#include "shell/viewer/SectionFilterDialogs.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>


namespace tamrin::testing {
namespace {

// Checks the filter dialog in three widening steps: its text helpers alone, the dialogs over data
// read through the store, and the whole route from a double click in the project list to an open
// copy. The fixture adds a structured section to a project file and only then starts the app on
// it. SectFilter takes the caller's int by reference, and that is how the chosen filter gets back.
// The dialog tests therefore watch that variable through construction, Cancel and OK.
TEST(FilterDialogModel, CaptionCountsAndSummaryRows)
{
    const struct {
        const char* number;
        const char* shown;
    } captions[] = {{"092300", "09 23 00"},       {"09230010", "09 23 00.10"}, {"092300.10", "09 23 00.10"},
                    {"0923001020", "09 23 00.10.20"}, {"09 23 00", "09 23 00"}, {"0923", "0923"}};
    for (const auto& c : captions) {
        EXPECT_EQ(filterCaption(c.number, false), QString("Filter structured section ") + c.shown);
        EXPECT_TRUE(filterCaption(c.number, true).startsWith(QStringLiteral("Section à structure taggée ")));
    }
    EXPECT_EQ(countText(0), "");
    EXPECT_EQ(countText(7), "7");
    EXPECT_EQ(countText(1250), "999");

    SummaryEntry general{"CSA A23.1", 2, {"2019", "", "R2024"}, "", true, 3};
    SummaryEntry other{"ASTM C150", 1, {}, "", false, 3};
    const auto rows = summaryRows({general, other}, true, false);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "CSA A23.1-[2019], [R2024]");
    EXPECT_EQ(rows[0][1], "YES");
    EXPECT_EQ(rows[0][2], "2");
    EXPECT_EQ(rows[1][0], "ASTM C150 ");
    EXPECT_EQ(rows[1][1], "-no-");
    EXPECT_EQ(rows[1][2], "3");
    EXPECT_EQ(summaryRows({other}, true, true)[0][1], "non-");
    SummaryEntry reference{"01 23 45", 0, {}, "Summary", true, 1};
    EXPECT_EQ(summaryRows({reference}, false, false)[0][0], "01 23 45 - Summary");
}

class FilterDialog : public AppFixture {
protected:
    // The structured section goes into the file before the app opens it. The list is then told to
    // show structured sections, because the double click test must find a row for this one.
    void SetUp() override
    {
        file = folder.path() + "/filter.spp";
        writeProject(file, {1});
        structured = addStructuredSection(file, "033000", kStructuredMaster);
        AppOptions o = options({file});
        // The editor program's stand-in ends at once; the session stays the program's.
        o.editorFolder = stubEditorProgram(folder.path());
        app = std::make_unique<CTamrinApp>(std::move(o));
        ASSERT_TRUE(app->initInstance());
        window = app->frame()->activeProjectWindow();
        ASSERT_TRUE(window);
        window->frame().applyListSetting(CChildPFrm::kShowStructured, 1);
    }
    // Ends the app while the fixture's other members still exist. The window pointer owns nothing
    // and must not be used after this.
    void TearDown() override { app.reset(); }

    // The two calls belong together: verifying the text makes the store read the section, and
    // lastReadFilterData returns what that latest read collected. Another read in between would
    // replace the data.
    SectionFilterData readData()
    {
        EXPECT_EQ(app->store()->verifySectionText(structured, 0), err::Ok);
        return lastReadFilterData(false);
    }

    std::string file;
    codenum structured = kNoSection;
    std::unique_ptr<CTamrinApp> app;
    ProjectChildWindow* window = nullptr;
};

TEST_F(FilterDialog, CountsOfAStructuredSectionReadThroughTheStore)
{
    const int slot = window->document().slot;
    // The code was handed out while the file was being written. Its local part still identifies
    // the section, but it has to be combined with the slot the window's document now occupies.
    structured = codeInSlot(slot, localCode(structured));
    const SectionFilterData data = readData();
    const auto rows = countRows(data.statistics, false);
    // The three parts start at rows 2, 7 and 12, five rows apart. In row 2, one public and one
    // common paragraph add up to the total of 2, while the private sub-paragraph is counted in row
    // 3. Row 12 has a total of zero, which is shown as an empty text.
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows[2][0], "GENERAL");
    EXPECT_EQ(rows[2][1], "Paragraph");
    EXPECT_EQ(rows[2][3], "1"); // public
    EXPECT_EQ(rows[2][4], "1"); // both
    EXPECT_EQ(rows[2][5], "2");
    EXPECT_EQ(rows[3][2], "1"); // the private sub-paragraph
    EXPECT_EQ(rows[7][0], "PRODUCTS");
    EXPECT_EQ(rows[7][5], "1");
    EXPECT_EQ(rows[12][5], "");
    EXPECT_EQ(data.number, "033000");
    ASSERT_EQ(data.standards.size(), 1u);
    EXPECT_EQ(data.standards[0].uses, 2);
    ASSERT_EQ(data.references.size(), 1u);
    const FilterTotals totals = filterTotals(data);
    EXPECT_TRUE(totals.standardsButton);
    EXPECT_TRUE(totals.referencesButton);

    // The dialog and its two lists, each saved as a picture.
    int filter = -1;
    // The variable starts at -1, so finding 2 in it right after construction proves that the
    // constructor itself writes the preset through the reference.
    SectFilter dialog(filter, "033000", data, 2, false);
    EXPECT_EQ(filter, 2) << "the preset is the caller's at once";
    EXPECT_TRUE(dialog.radio(2).isChecked());
    EXPECT_EQ(dialog.windowTitle(), "Filter structured section 03 30 00");
    EXPECT_EQ(dialog.countList().topLevelItemCount(), 16);
    dialog.show();
    EXPECT_TRUE(dialog.grab().save("filter_dialog.png"));
    for (bool standards : {true, false}) {
        SectSummaryList list(standards, data, false);
        EXPECT_EQ(list.list().topLevelItemCount(), 1);
        list.show();
        EXPECT_TRUE(list.grab().save(standards ? "filter_standards.png" : "filter_references.png"));
    }
    // The same dialog object is used for both endings: reject leaves 2 in the variable, then
    // picking radio 1 and accepting writes 1.
    dialog.reject();
    EXPECT_EQ(filter, 2) << "Cancel leaves the preset";
    dialog.radio(1).setChecked(true);
    dialog.accept();
    EXPECT_EQ(filter, 1);
}

TEST_F(FilterDialog, ButtonsFollowTheCounts)
{
    // Default data has no counts, so neither list has anything to show and both buttons stay
    // disabled.
    SectionFilterData none;
    int filter = 0;
    SectFilter empty(filter, "092300", none, 0, true);
    EXPECT_FALSE(empty.standardsButton().isEnabled());
    EXPECT_FALSE(empty.referencesButton().isEnabled());
    EXPECT_EQ(empty.windowTitle(), QStringLiteral("Section à structure taggée 09 23 00"));
    SectionFilterData some;
    // Only the reference total is set, so only the references button wakes up. The total of 1250
    // is shown as 999, the cap that countText applies.
    some.statistics.sectionRefTotal = 1250;
    SectFilter one(filter, "092300", some, 0, false);
    EXPECT_FALSE(one.standardsButton().isEnabled());
    EXPECT_TRUE(one.referencesButton().isEnabled());
    EXPECT_EQ(one.findChild<QLabel*>("1078")->text(), "999");

    // Its help page says what each of its controls is for.
    expectHelpNamesControls(empty, 135, French, "filter fr");
    // The language must match the one each dialog was built with: true gave the French one, false
    // this English one.
    expectHelpNamesControls(one, 135, English, "filter en");
}

TEST_F(FilterDialog, ADoubleClickOnAStructuredSectionAsksTheFilterAndOkEditsTheFilteredCopy)
{
    const int slot = window->document().slot;
    structured = codeInSlot(slot, localCode(structured));
    // This setting supplies the dialog's preset, which is why radio 2 is expected to be checked
    // below.
    app->settings()->settings.DefaultFiltertoPrivatePublic = 2;
    CTamrinPView& view = window->frame().listView();
    const PFileViewers& m = window->frame().listModel();
    const int row = m.rowOf(structured);
    ASSERT_GE(row, 0);
    const int before = app->store()->sectionsInUse(slot);
    const bool asked = withModalDialog<SectFilter>(
        [&] {
            // The click has to hit the section's own row, so the point is taken from the visible
            // rectangle of its cell in column 1. A single click comes first, as it does when a
            // user double clicks.
            const QRect r = view.visualRect(m.index(row, 1));
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, r.center());
        },
        [&](SectFilter& d) {
            EXPECT_TRUE(d.radio(2).isChecked());
            EXPECT_TRUE(d.grab().save("filter_dialog_main_window.png"));
            d.accept();
        });
    ASSERT_TRUE(asked);
    // A refused edit could still have shown the dialog, so the messages are searched for a "not
    // available" notice as well.
    for (const auto& s : capture.notifier.shown)
        EXPECT_EQ(s.text.find("not available"), std::string::npos) << s.text;
    // Accepting adds exactly one section to the project. The newest code must differ from the
    // structured section's, which shows that the copy is what was opened and not the original.
    EXPECT_EQ(app->store()->sectionsInUse(slot), before + 1) << "the filtered copy";
    const codenum copy = app->store()->lastSectionCode(slot);
    EXPECT_NE(copy, structured);
    EXPECT_TRUE(app->store()->isSectionOpen(copy)) << "the copy went to the editor";
}

} // namespace
} // namespace tamrin::testing
