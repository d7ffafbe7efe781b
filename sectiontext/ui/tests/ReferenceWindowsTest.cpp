// The division-titles window and the cross-reference viewer, offscreen, over
// databases built from the shipped SQL. Each test saves its window as a PNG
// in the build folder.
#include "platform/testing/CapturingServices.h"
#include "sectiontext/databases/DivisionSet.h"
#include "sectiontext/databases/DivisionTitles.h"
#include "sectiontext/export/SectionHtmlPage.h"
#include "sectiontext/testing/ReferenceDatabases.h"
#include "sectiontext/ui/DivisionTitlesWindow.h"
#include "sectiontext/ui/EditTitleDialog.h"
#include "sectiontext/ui/SectionTitlesView.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tamrin::testing {
namespace {

QApplication& app()
{
    // QApplication keeps references to argc and argv for its whole life, so they are static rather
    // than locals of the first call.
    static int argc = 1;
    static char name[] = "sectiontext_ui_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: tearing Qt down during static destruction crashes.
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// Showing the widget and running the pending events lets its layout settle before grab() paints
// it; a file that cannot be written fails the test.
void savePicture(QWidget& w, const char* file)
{
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(file));
}

class ReferenceWindows : public ::testing::Test {
public:
    // The application object has to exist before a test body makes its first widget.
    ReferenceWindows() { app(); }
    fakes::ScopedCapture capture;
    TempDatabaseFolder folder;
};

// Follows one window through its life: opening, switching edition, a correction, two edits that
// must leave the data alone, and closing.
TEST_F(ReferenceWindows, DivisionTitlesShowAnEditionAndCorrectOneRow)
{
    const std::string db = folder.build("DivnTitl");
    DivisionTitles titles(db);
    ASSERT_EQ(titles.load(1, true), err::Ok);
    titles.selectEdition(1);

    DivisionTitlesWindow* window = DivisionTitlesWindow::open(db, &titles);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(DivisionTitlesWindow::open(db), nullptr) << "a second window is refused";
    EXPECT_EQ(window->list()->topLevelItemCount(), 25) << "the 2004 edition first";
    // Item 8 is the ninth row, since the tree counts from 0; column 1 holds the English title and
    // column 2 the French.
    EXPECT_EQ(window->list()->topLevelItem(8)->text(1), "Openings");
    window->resize(640, 400);
    savePicture(*window, "division_titles.png");

    // click() goes through the button's own signal, as a user's click would, so the connection is
    // tested along with the refill from 25 rows to 16.
    window->findChild<QRadioButton*>(QString::number(DivisionTitlesWindow::kEdition1Radio))->click();
    EXPECT_EQ(window->edition(), 1);
    EXPECT_EQ(window->list()->topLevelItemCount(), 16);
    EXPECT_EQ(window->list()->currentItem(), window->list()->topLevelItem(0));

    // Correct the French title of the 9th division of 1995 ("09").
    window->runDialog = [](EditTitleDialog& d) {
        // The code shown in the dialog proves that the 1-based row 9 reached the ninth division
        // and not a neighbour.
        EXPECT_EQ(d.findChild<QLineEdit*>("1002")->text(), "09");
        d.findChild<QLineEdit*>("1004")->setText(QString::fromUtf8("Finitions intérieures"));
        return static_cast<int>(QDialog::Accepted);
    };
    window->editRow(9);
    EXPECT_EQ(window->list()->topLevelItem(8)->text(2), QString::fromUtf8("Finitions intérieures"));
    // The corrected row must still be the current one, where a plain change of edition goes back
    // to the first.
    EXPECT_EQ(window->list()->currentItem(), window->list()->topLevelItem(8));
    // This test loads the titles only once, at its start, so the new text can be here only because
    // the window loaded them again. \xE9 is the é of Windows-1252.
    titles.selectEdition(0);
    EXPECT_EQ(titles.titleOf("09"), "Finitions int\xE9rieures") << "the loaded titles follow";

    // A record set of its own reads the rows from the database, so a correction kept only in the
    // window's list would not pass.
    CDAODivisionSet check(db);
    ASSERT_EQ(check.openDatabase(true), err::Ok);
    std::vector<DivisionRow> rows;
    ASSERT_TRUE(check.readRows(rows));
    // Division 09 occurs in both editions. Only the row with catalogId 1 may have the new French
    // title; the other edition's row and both English titles must be as before.
    for (const DivisionRow& r : rows) {
        if (r.division == "09") {
            EXPECT_EQ(r.englishTitle, "Finishes");
            EXPECT_EQ(r.frenchTitle, r.catalogId == 1 ? "Finitions int\xE9rieures" : "Rev\xEAtements de finition");
        }
    }

    // OK without a change writes nothing; Cancel writes nothing.
    window->runDialog = [](EditTitleDialog&) { return static_cast<int>(QDialog::Accepted); };
    window->editRow(3);
    window->runDialog = [](EditTitleDialog& d) {
        // The text is typed before the dialog is rejected, so a window that ignored the result
        // would store "Changed" and the loop below would find it.
        d.findChild<QLineEdit*>("1003")->setText("Changed");
        return static_cast<int>(QDialog::Rejected);
    };
    window->editRow(3);
    ASSERT_TRUE(check.readRows(rows));
    for (const DivisionRow& r : rows)
        EXPECT_NE(r.englishTitle, "Changed");

    // Deleting the window must free the single place, and the refused second open must not have
    // raised the count; otherwise it would not be 0 here.
    delete window;
    EXPECT_EQ(DivisionTitlesWindow::openCount(), 0);
    DivisionTitlesWindow* again = DivisionTitlesWindow::open(db);
    EXPECT_NE(again, nullptr);
    delete again;
}

// Splits the two databases: the window corrects db while the loaded titles belong to a copy, so
// the write can succeed and the reload alone fail.
TEST_F(ReferenceWindows, ACorrectionWhoseTitlesCannotBeReadAgainIsTold)
{
    const std::string db = folder.build("DivnTitl");
    // The loaded titles come from a copy that is gone by the time they are read again.
    const std::string copy = db + ".copy";
    std::filesystem::copy_file(db, copy);
    DivisionTitles titles(copy);
    ASSERT_EQ(titles.load(0, true), err::Ok);
    // The copy goes only after the first load has succeeded, which leaves the reload after the
    // correction as the step that fails.
    std::filesystem::remove(copy);

    DivisionTitlesWindow* window = DivisionTitlesWindow::open(db, &titles);
    ASSERT_NE(window, nullptr);
    window->runDialog = [](EditTitleDialog& d) {
        d.findChild<QLineEdit*>("1003")->setText("Changed");
        return static_cast<int>(QDialog::Accepted);
    };
    // Messages shown before the edit are dropped, so the count of two below covers the correction
    // alone.
    capture.notifier.shown.clear();
    window->editRow(1);
    window->resize(640, 400);
    savePicture(*window, "division_titles_not_read_again.png");
    // The database names the file it cannot open; the window says what that means.
    ASSERT_EQ(capture.notifier.shown.size(), 2u);
    EXPECT_NE(capture.notifier.shown[0].text.find(copy), std::string::npos) << capture.notifier.shown[0].text;
    EXPECT_EQ(capture.notifier.shown[1].severity, Severity::Warning);
    EXPECT_NE(capture.notifier.shown[1].text.find("could not be read again"), std::string::npos)
        << capture.notifier.shown[1].text;
    // The failed reload must not undo the correction or keep it from the list.
    EXPECT_EQ(window->list()->topLevelItem(0)->text(1), "Changed") << "the database took the correction";
    delete window;
}

TEST_F(ReferenceWindows, CrossReferenceViewerShowsItsFirstRecord)
{
    const std::string db = folder.build("SectXref");
    SectionTitlesView view(db);
    // The address is taken before initialUpdate() and compared after it, which shows that opening
    // did not make a second set.
    CDAOSectionTitlesSet* first = &view.recordSet();
    ASSERT_TRUE(view.initialUpdate());
    EXPECT_EQ(&view.recordSet(), first) << "one record set for the view's life";
    EXPECT_EQ(view.windowTitle(), QString::fromStdString(db) + ":Xref");
    EXPECT_EQ(view.field(0)->text(), "01010");
    EXPECT_EQ(view.field(1)->text(), "01 11 00");
    // Records count from 0, so this is the fourth; field 5 is the last one, the French title of
    // 2004.
    view.showRecord(3);
    EXPECT_EQ(view.field(5)->text(), QString::fromUtf8("Isolants en panneaux"));
    savePicture(view, "section_xref.png");

    // No database was built under this name: the open must report false.
    SectionTitlesView missing(folder.path("none.db"));
    EXPECT_FALSE(missing.initialUpdate());
}

// The section page as the viewer's browser shows it: accented letters from
// the stored code page, the layout table's two columns, no markup as text.
TEST(SectionPage, RendersInTheViewersBrowser)
{
    // This test has no fixture, so it makes the application itself before the browser is created.
    app();
    // Binary mode hands the section's bytes and line ends over unchanged.
    std::ifstream in(std::string(TAMRIN_SOURCE_DIR) + "/sectiontext/tests/data/sections/fr_format0.mas", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const SectionHtmlPage page = sectionHtmlPage(text.str());
    ASSERT_TRUE(page.ok) << page.error;
    std::string html;
    // The lines are joined as bytes and decoded from UTF-8 once, as a whole.
    for (std::string_view line : page.lines) (html += line) += '\n';
    QTextBrowser browser;
    browser.resize(700, 500);
    browser.setHtml(QString::fromUtf8(html));
    const QString shown = browser.toPlainText();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("PARTIE 1 - G\u00c9N\u00c9RALIT\u00c9S"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("La pr\u00e9sente section vise la peinture.")));
    // toPlainText() leaves out tags the browser understood, so a "<" still present would be markup
    // shown to the reader.
    EXPECT_FALSE(shown.contains("<")) << "no markup shows as text";
    savePicture(browser, "section_page_fr_format0.png");
}

} // namespace
} // namespace tamrin::testing
