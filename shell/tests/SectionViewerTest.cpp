// The section viewer of a project window, driven through the main window: a
// section of three versions, a section whose two versions are the same text
// under tab stops of neither standard layout, and a structured section.
#include "HelpCoverage.h"
#include "ShellTestSupport.h"

#include "platform/PrivateTemp.h"
#include "platform/Profile.h"
#include "platform/StringCatalog.h"
#include "platform/testing/ScopedEnv.h"
#include "sectiontext/databases/TechStandardsSet.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/list/SectionTreeModel.h"
#include "projectview/ui/CChildPFrm.h"
#include "shell/frame/CMainFrame.h"
#include "shell/frame/ProjectChildWindow.h"
#include "shell/viewer/CHTMLFormView.h"
#include "shell/viewer/RixTreeView.h"
#include "shell/viewer/SectionViewer.h"
#include "shell/viewer/StripLayout.h"
#include "shell/viewer/ViewerBrowser.h"
#include "shell/viewer/ViewerPageLoader.h"
#include "store/settings/SYSIO.h"
#include "store/undo/ChkPoint.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <filesystem>

namespace tamrin::testing {
namespace {

// Built by count and character, since a string made from the literal "\0" would end before its
// first character and be empty.
const std::string kNul(1, '\0');
// Builds a section's raw text: two opening paragraphs led by a null byte, the second of them
// empty, then the given ones led by byte 1. Each paragraph ends in a carriage return and line
// feed.
std::string sectionText(const std::vector<std::string>& paragraphs)
{
    std::string text = kNul + "SECTION 01 11 00\r\n" + kNul + "\r\n";
    for (const std::string& p : paragraphs)
        text += "\x01" + p + "\r\n";
    return text;
}

// Each version of a section has a codenum of its own, so the tests can ask for any of them. The
// fields stay kNoSection until writeViewerProject fills them.
struct ViewerProject {
    codenum first = kNoSection, second = kNoSection, third = kNoSection; // three versions
    codenum oddFirst = kNoSection, oddSecond = kNoSection;               // same text, odd stops
    codenum structured = kNoSection;
};

// Makes the next version of a section by opening it, replacing its text and closing it. The
// codenum returned is the new version's; the one passed in goes on naming the earlier version.
codenum newVersion(RixPIO& store, codenum code, const std::string& body)
{
    std::size_t prefix = 0;
    EXPECT_EQ(store.ZopenSection(code, 0, false, 0, false, false, &prefix, false), err::Ok);
    // The first prefix characters of the open text are kept and only what follows is replaced by
    // body. The text can be fetched here because the section is open.
    const std::string text = openTextOf(store, code)->substr(0, prefix) + body;
    codenum fresh = kNoSection;
    EXPECT_EQ(store.zcloseSection(code, text, fresh, false), err::Ok);
    return fresh;
}

ViewerProject writeViewerProject(const std::string& file)
{
    ViewerProject p;
    RixPIO store;
    ChkPoint chk(store);
    ScopedAppSingleton<ChkPoint> installed(&chk);
    int slot = 0;
    EXPECT_EQ(store.createProject(3, slot, 0, 1, false, file, true), err::Ok);
    // Adds one section at level 4 and returns its codenum. The number also makes up the title and
    // the source name, so "011100" gives "Section 011100" and "011100.mas".
    auto add = [&](const std::string& number, int sourceType, const std::string& text) {
        SectionEntry e;
        e.sourceType = sourceType;
        e.level = 4;
        setShortNumber(e, number);
        setTitle(e, "Section " + number);
        setLanguage(e, 0);
        codenum code = kNoSection;
        EXPECT_EQ(store.addSectionBuffer(slot, e, number + ".mas", code, text, false, nullptr, 0), err::Ok);
        return code;
    };
    // Each version is made from the one before and adds one paragraph. The third therefore differs
    // from the first by two paragraphs and from the second by one, which are the counts the
    // comparison test expects.
    p.first = add("011100", 0, sectionText({".1 Alpha: cement to ASTM C150."}));
    p.second = newVersion(store, p.first, sectionText({".1 Alpha: cement to ASTM C150.", ".2 Bravo text."}));
    p.third = newVersion(store, p.second,
                         sectionText({".1 Alpha: cement to ASTM C150.", ".2 Bravo text.", ".3 Charlie text."}));
    const std::string odd = sectionText({".1 Indented\tby\tstops of\tits own.", ".2 Second\tparagraph."});
    p.oddFirst = add("022200", 0, odd);
    // The thirteen stops are 3, 10, 17 and so on up to 87, at even steps of 7. They are set before
    // newVersion runs, so the second version is made from a section that already has them.
    for (std::uint8_t i = 0; i < 13; ++i)
        store.getSectionRecord(p.oddFirst).format.tabStops[i] = static_cast<std::uint8_t>(3 + 7 * i);
    store.markSectionChanged(p.oddFirst);
    p.oddSecond = newVersion(store, p.oddFirst, odd);
    p.structured = add("033000", 1, kStructuredMaster);
    store.slot(slot).headerChanged = 1;
    EXPECT_EQ(store.closeProject(slot), err::Ok);
    return p;
}

class SectionViewer : public AppFixture {
protected:
    // The project file is written and closed before the application starts with it as its
    // argument. The pointers taken afterwards are checked with ASSERT because the tests use them
    // without a check.
    void SetUp() override
    {
        file = folder.path() + "/viewer.spp";
        project = writeViewerProject(file);
        app = std::make_unique<CTamrinApp>(options({file}));
        ASSERT_TRUE(app->initInstance());
        window = app->frame()->activeProjectWindow();
        ASSERT_TRUE(window);
        tree = viewerTree(window->frame());
        form = viewerForm(window->frame());
        ASSERT_TRUE(tree && form);
        // Earlier versions are listed, and so in the tree, with the removed sections.
        window->frame().applyListSetting(CChildPFrm::kShowRetired, 1);
        // The clicks aim at row rectangles, so the window gets a definite size and its pending
        // layout and show events are processed before a test begins.
        app->frame()->resize(1400, 700);
        window->showMaximized();
        QApplication::processEvents();
    }

    SectionTreeModel& model() const { return window->frame().treeModel(); }
    // The row of a section (its chain) or of one of its versions.
    QModelIndex sectionRow(codenum head) const
    {
        // Sections are the children of the single root row at the top. A section row carries the
        // codenum of its newest version, so head is the third version for the first section. An
        // unknown codenum gives an invalid index, which click reports.
        const QModelIndex root = model().index(0, 0);
        for (int r = 0; r < model().rowCount(root); ++r)
            if (model().data(model().index(r, 0, root), SectionTreeModel::CodenumRole).toInt() == head)
                return model().index(r, 0, root);
        return {};
    }
    QModelIndex versionRow(codenum code) const
    {
        const QModelIndex row = model().indexOf(code);
        // A version row lies under a section row, which lies under the root, so it must have both
        // a parent and a grandparent. A section row found by the same codenum has only the root
        // above it and is turned down.
        return row.parent().isValid() && row.parent().parent().isValid() ? row : QModelIndex();
    }
    void click(const QModelIndex& row)
    {
        // A failed ASSERT leaves only this helper, and the calling test goes on. The row is
        // scrolled into view first, since a click outside the visible part of the viewport would
        // not reach it.
        ASSERT_TRUE(row.isValid());
        tree->scrollTo(row);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(row).center());
    }
    QString shown() const { return form->browser().shownHtml(); }
    static int count(const QString& html, const QString& part) { return html.count(part); }
    // Added units are written green, removed ones struck through.
    static int marks(const QString& html) { return count(html, "#006600") + count(html, "<strike>"); }
    // The start page is recognised by a phrase in its text. Tests that count marks rule it out
    // first, because a page without a section would also have none.
    bool startPage() const { return shown().contains("Quillon Professional"); }

    std::string file;
    ViewerProject project;
    std::unique_ptr<CTamrinApp> app;
    // These three belong to the window tree under app and are only borrowed, so they are valid no
    // longer than app is.
    ProjectChildWindow* window = nullptr;
    RixTreeView* tree = nullptr;
    CHTMLFormView* form = nullptr;
};

TEST_F(SectionViewer, SectionRowsCompareWithTheFirstVersionAndVersionRowsWithTheOneBefore)
{
    form->markupBox().setChecked(true);
    // The indexes are looked up before the first click. A plain QModelIndex holds only while the
    // model keeps its structure, so showing a page must not rebuild the tree.
    const struct {
        const char* what;
        QModelIndex row;
        int added;
    } cases[] = {
        {"section row: third against first", sectionRow(project.third), 2},
        {"third version against second", versionRow(project.third), 1},
        {"second version against first", versionRow(project.second), 1},
        {"first version: nothing before it", versionRow(project.first), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        click(c.row);
        const QString html = shown();
        ASSERT_FALSE(startPage());
        EXPECT_EQ(count(html, "#006600"), c.added);
        EXPECT_EQ(count(html, "<strike>"), 0);
        EXPECT_TRUE(html.contains("ASTM")) << "the standard is on the page";
    }
    // The box clear: no earlier version is read, no marks.
    form->markupBox().click();
    // The row is clicked again with the box clear, so the marks are counted on a page shown under
    // the new setting. Finding "Charlie" shows that it is still the third version.
    click(sectionRow(project.third));
    EXPECT_EQ(marks(shown()), 0);
    EXPECT_TRUE(shown().contains("Charlie"));
}

TEST_F(SectionViewer, VersionsOfTheSameTextUnderOddStopsShowNoMarks)
{
    form->markupBox().setChecked(true);
    click(versionRow(project.oddSecond));
    ASSERT_FALSE(startPage());
    // Finding text of the section first gives the zero below its meaning: the page was shown and
    // compared, not left empty.
    EXPECT_TRUE(shown().contains("Second"));
    EXPECT_EQ(marks(shown()), 0);
}

TEST_F(SectionViewer, ClicksAndArrowKeysShowEachRowOnceAndNoFileIsWritten)
{
    const auto htmFiles = [&] {
        int n = 0;
        // The project's folder and this process's own temporary folder: the
        // system's temporary folder belongs to every test running beside this one.
        for (const std::string& dir : std::vector<std::string>{folder.path(), privateTempFolder()})
            for (const auto& e : std::filesystem::recursive_directory_iterator(
                     dir, std::filesystem::directory_options::skip_permission_denied))
                n += e.path().extension() == ".htm" ? 1 : 0;
        return n;
    };
    // Counted after the fixture has opened the project, so that files from starting up do not
    // matter and only those left by showing pages would.
    const int filesBefore = htmFiles();
    const QModelIndex row = versionRow(project.second);
    click(row);
    EXPECT_EQ(tree->pagesShown(), 1);
    click(row); // already selected: shown again
    EXPECT_EQ(tree->pagesShown(), 2);
    // Arrow keys go to the tree only as the focused widget. Down and then Up each land on another
    // row, so each adds exactly one page to the count.
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(tree->pagesShown(), 3);
    QTest::keyClick(tree, Qt::Key_Up);
    EXPECT_EQ(tree->pagesShown(), 4);
    EXPECT_EQ(htmFiles(), filesBefore);
    // Back and forward walk the pages just shown.
    EXPECT_TRUE(form->backButton().isEnabled() || !form->hyperlinksShown());
    form->browser().backward();
    EXPECT_TRUE(form->browser().isForwardAvailable());
}

TEST_F(SectionViewer, ASectionOpenForEditingLeavesTheStartPage)
{
    RixPIO& store = *app->store();
    // Opened through the application's own store, so that the viewer meets the section in its open
    // state. The version clicked first is not open and shows its text, which proves that the start
    // page comes from the next click.
    ASSERT_EQ(store.ZopenSection(project.third, 0, false, 0, false, false, nullptr, false), err::Ok);
    click(versionRow(project.first));
    ASSERT_FALSE(startPage());
    click(versionRow(project.third));
    EXPECT_TRUE(startPage());
    // The section is released again so that the application does not shut down with it still open.
    EXPECT_EQ(store.resetSection(project.third), err::Ok);
}

TEST_F(SectionViewer, WithoutTheStandardsDatabaseTheLinksBoxStartsClearAndSaysWhy)
{
    // The whole test rests on this database being absent, so it stops here if one is installed.
    ASSERT_EQ(appSingleton<CDAOTechStandardsSet>(), nullptr);
    QCheckBox& links = form->hyperlinksBox();
    EXPECT_FALSE(links.isChecked());
    EXPECT_FALSE(form->hyperlinksShown());
    EXPECT_EQ(form->stripHeight(), kStripPlain);
    links.click();
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    // Only the first 30 characters are compared, which leaves the rest of the message free to
    // differ from the catalogue string.
    EXPECT_EQ(capture.notifier.shown[0].text.substr(0, 30), loadString(250).substr(0, 30));
    EXPECT_FALSE(links.isChecked());
    EXPECT_FALSE(links.isEnabled());
    click(sectionRow(project.third));
    QApplication::processEvents();
    EXPECT_TRUE(window->frame().grab().save("section_viewer.png"));
}

TEST_F(SectionViewer, OnlyTheStandardsStoreIsOpenedAndOnlyOutsideTheProgram)
{
    ASSERT_TRUE(userProfile().writeString("Settings", "StandardsStoreAddress", "https://store.example"));
    std::vector<QString> opened;
    // Replacing this hook records the addresses instead of handing them to the system. Of the
    // five, only the one with both the https scheme and the configured host may arrive; the same
    // host under http is refused.
    form->openOutside = [&](const QUrl& url) { opened.push_back(url.toString()); };
    for (const char* url : {"https://store.example/cgi-bin/detail?product_id=12", "http://store.example/x",
                            "https://elsewhere.example/", "file:///etc/passwd", "javascript:alert(1)"})
        emit form->browser().anchorClicked(QUrl(url));
    EXPECT_EQ(opened, std::vector<QString>{"https://store.example/cgi-bin/detail?product_id=12"});
}

// The viewer's help names every box and button of its strip, in both languages.
TEST_F(SectionViewer, ItsHelpNamesEachControlOfTheStrip)
{
    SYSIO& settings = *app->settings();
    const int language = settings.uiLanguage;
    for (Language l : {English, French}) {
        settings.uiLanguage = l == French ? 1 : 0;
        // A new view is made for each language after the setting has changed, so its controls are
        // built under that language. The store controls are switched on so that the help is
        // checked against them too.
        CHTMLFormView strip(settings);
        strip.resize(900, 300);
        strip.showStoreControls(true);
        expectHelpNamesControls(strip, 186, l, l == French ? "viewer fr" : "viewer en");
    }
    settings.uiLanguage = language;
}

TEST(ViewerStrip, NarrowingHidesBackThenForwardThenTheStoreLabel)
{
    // label 60, forward and back 22 wide, box 1250 ending at 100.
    const struct {
        int right;
        bool label, forward, back;
    } cases[] = {{400, true, true, true}, {230, true, true, false}, {200, true, false, false},
                 {170, true, false, false}, {169, false, false, false}};
    // The label starts 66 left of the right edge, 6 more than its own width. At 170 that is 104
    // and it is shown; at 169 it is 103, too near the box ending at 100. Its position is still
    // computed when it is hidden, so the check on x holds in every row.
    for (const auto& c : cases) {
        const StripLayout l = layoutStoreControls(c.right, 60, 22, 22, 100);
        EXPECT_EQ(l.label.shown, c.label) << c.right;
        EXPECT_EQ(l.forward.shown, c.forward) << c.right;
        EXPECT_EQ(l.back.shown, c.back) << c.right;
        EXPECT_EQ(l.label.x, c.right - 66);
        EXPECT_EQ(l.forward.y, 2);
    }
}

} // namespace
} // namespace tamrin::testing
