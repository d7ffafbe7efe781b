// The section list model over a store-made project: rows, icons, counters,
// sort orders and the model's consistency.
#include "projectview/list/PFileViewers.h"
#include "projectview/list/SectionListRules.h"
#include "projectview/list/SectionTreeModel.h"
#include "sectiontext/databases/DivisionTitles.h"
#include "sectiontext/testing/ReferenceDatabases.h"
#include "store/settings/SYSIO.h"
#include "store/project/SectionEntryText.h"
#include "store/tests/StoreFixture.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>

namespace tamrin {
namespace {

// Fills a store project with sections of many states and checks how the list model shows them,
// along with the tree fed from it and the rule functions behind both. Each SectionList test sets
// records and settings, builds a PFileViewers over them, calls setSlot and then refreshViews, and
// reads the result back through cellText, item roles and counters. Settings and records changed
// later show up at the next refreshViews. The SectionListRules tests call the rule functions with
// plain values and need no project.
QCoreApplication& app()
{
    // Kept for the whole run: Qt objects outlive single tests.
    static int argc = 1;
    // QCoreApplication keeps references to argc and argv for as long as it lives, so these have to
    // be static; locals would dangle once app() returned. The array is writable because Qt takes
    // char**, and it ends in a null pointer as argv does.
    static char name[] = "projectview_tests";
    static char* argv[] = {name, nullptr};
    // Runs once, on the first call. If an application object already exists, a stays null and that
    // object is used, since Qt allows a single instance per process.
    static QCoreApplication* a = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)a;
    return *QCoreApplication::instance();
}

// Counts the warnings the model tester reports.
struct WarningCounter {
    // The handler below is a lambda without captures, because qInstallMessageHandler takes a plain
    // function pointer. It can reach the counter only through these statics, so the counter
    // constructed last receives the messages.
    static inline int* target = nullptr;
    static inline std::string* lastText = nullptr;
    int count = 0;
    std::string last;
    QtMessageHandler previous;
    WarningCounter()
    {
        target = &count;
        lastText = &last;
        // Warnings and anything more severe are counted; debug and info messages are dropped.
        // Nothing is passed on to the previous handler, so while a counter lives the text is seen
        // only through last.
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtDebugMsg && type != QtInfoMsg) {
                ++*target;
                *lastText = text.toStdString();
            }
        });
    }
    // Puts the earlier handler back before count and last go away, so that no later message is
    // written through pointers to a dead object.
    ~WarningCounter() { qInstallMessageHandler(previous); }
};

class SectionList : public testing::StoreFixture {
protected:
    // ViewRetiredSections is set to 1 so that removed and replaced sections get rows, which the
    // expected tables rely on. A failed project creation is fatal here, and googletest then skips
    // the test body.
    void SetUp() override
    {
        app();
        ASSERT_EQ(store.createProject(3, slot, 0, 1, false, "", true), err::Ok);
        settings.settings.ViewRetiredSections = 1;
    }

    // Stores one section titled "Title " plus its number and returns its code. The tests find rows
    // by that title, so 033000 is expected as "Title 033000". If the store reports an error the
    // test is marked as failed but goes on with whatever code holds, which starts as kNoSection.
    codenum addEntry(const std::string& number, int sourceType, int level, int kind = 0, std::uint8_t mask = 0)
    {
        SectionEntry e = entry(number, "Title " + number, sourceType, level);
        e.kind = kind;
        e.attributeMask = mask;
        codenum code = kNoSection;
        EXPECT_EQ(store.addSectionBuffer(slot, e, "src.mas", code, text(number), false, nullptr, 0), err::Ok);
        return code;
    }
    // A reference into the stored record, so an assignment through it changes what the next
    // refresh lists: legacyByte 9 on 033000 appears as "9" in column 5.
    SectionEntry& entryOf(codenum code) { return store.getSectionRecord(code).entry; }

    // The fixture: every level, retired with and without a successor, the
    // kinds of entries the list shows, numbers of every form.
    void buildProject()
    {
        entryOf(addEntry("033000", 0, 0)).legacyByte = 9;                      // Master
        // The same number as the entry before it but with source type 1. The list shows it as a
        // row of its own with letter B, no page count and the issue text for byte56: 3 gives
        // "1997-01".
        entryOf(addEntry("033000", 1, 0)).byte56 = 3;                          // structured master
        const codenum french = addEntry("042200", 0, 1);                      // Imported, French
        store.getSectionRecord(french).format.flags = FormatSettings::kValid | FormatSettings::kFrench;
        entryOf(french).legacyByte = 10;
        addEntry("04 22 00.01", 0, 2);                                        // Filtered, sub-number
        addEntry("05120", 0, 3, 0, 0x01);                                     // Section, five characters
        addEntry("A1234", 0, 5);                                              // Saved, lettered
        addEntry("061000", 0, 6);                                             // INVALID
        addEntry("000001", 0, 8);                                             // TempLOC
        // Mask bit 0x08 is common to both externals; the added 0x40 in 0x48 turns "External" with
        // icon 13 into "Deletion" with icon 14.
        addEntry("EXT01", 5, 7, 3, 0x08);                                     // external
        addEntry("EXT02", 5, 7, 3, 0x48);                                     // deletion
        addEntry("112000", 0, 3, SectionEntry::kLink);                        // link, project closed
        // Both links are listed as "Project" whatever their level. Only this one is given a linked
        // slot below, and that moves its icon from 19 to 18.
        const codenum open = addEntry("113000", 0, 3, SectionEntry::kLink);   // link, project open
        int other = 0;
        ASSERT_EQ(store.createProject(3, other, 0, 1, false, "", true), err::Ok);
        store.setLinkedSlot(open, static_cast<std::uint32_t>(other));
        // With a null successor the section counts as removed: a ghosted row reading "Removed" and
        // no node in the tree. The replaced 081000 below keeps its state text "Edited" and shares
        // a number with its successor, so it yields two rows and one tree node with two versions.
        store.setSectionRetired(addEntry("071000", 0, 4), nullptr);           // removed
        const codenum old = addEntry("081000", 0, 4);                         // replaced
        replace(old, text("new"));
        entryOf(addEntry("099000", 0, 0)).byte56 = 200;                       // issue past the table
    }

    // Writes one line per row: number, letter, state, pages, icon, indent and a g for ghosted
    // rows. Columns 3, 4, 6 and 7 are left out, so a change to them does not show in this
    // comparison.
    std::string table(const PFileViewers& m) const
    {
        std::ostringstream out;
        for (int r = 0; r < m.rowCount(); ++r) {
            const QModelIndex i = m.index(r, 0);
            out << m.cellText(r, 0) << '|' << m.cellText(r, 1) << '|' << m.cellText(r, 2) << '|'
                << m.cellText(r, 5) << '|' << i.data(PFileViewers::IconRole).toInt() << '|'
                << i.data(PFileViewers::IndentRole).toInt() << '|' << (i.data(PFileViewers::GhostedRole).toBool() ? "g" : "")
                << '\n';
        }
        return out.str();
    }

    int slot = 0;
    SYSIO settings;
};

TEST_F(SectionList, RowsCountersAndModelConsistency)
{
    // Order matters below: the message handler has to be in place before the tester is created,
    // and the tester before setSlot, so that the first filling of the model is checked too. On
    // leaving, the tester is destroyed before the handler is restored.
    buildProject();
    PFileViewers model(store, settings, nullptr);
    WarningCounter warnings;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.setSlot(slot);
    model.refreshViews(false, 0);
    EXPECT_EQ(table(model),
              "03 30 00|B|1997-01||7|0|\n"
              "03 30 00|E|Master|9|6|0|\n"
              "04 22 00|F|Imported|10|6|0|\n"
              "04 22 00.01|E|Filtered|0|8|0|\n"
              "05120|E|Section|0|9|0|\n"
              "07 10 00|E|Removed|0|1|1|g\n"
              "08 10 00|E|Edited|0|1|0|\n"
              "08 10 00|E|Edited|0|1|1|g\n"
              "09 90 00|E|unknown|0|6|0|\n"
              "11 20 00|E|Project|0|19|0|\n"
              "11 30 00|E|Project|0|18|0|\n"
              "A1234|E|Saved|0|3|0|\n"
              "EXT01|B|External||13|0|\n"
              "EXT02|B|Deletion||14|0|\n");
    // The counters add up to the list: 8 + 2 + 1 + 1 + 2 = 14, the same as total(). TempLOC and
    // INVALID are counted in 10 and 11 but get no row, so 16 stored records make 14 rows.
    const auto& c = model.counters();
    // English: plain, bit 2, retired; French: plain; structured; externals; TempLOC; INVALID.
    EXPECT_EQ(c[0], 8);
    EXPECT_EQ(c[2], 2);
    EXPECT_EQ(c[3], 1);
    EXPECT_EQ(c[6], 1);
    EXPECT_EQ(c[8], 2);
    EXPECT_EQ(c[10], 1);
    EXPECT_EQ(c[11], 1);
    EXPECT_EQ(model.total(), 14);
    EXPECT_EQ(model.numberForm(), 4);
    EXPECT_EQ(model.structuredLeftOutText(), "0");
    // A second refresh runs over a model that already has rows, so the tester also sees them being
    // replaced. The warning count is read last in order to cover both passes.
    model.refreshViews(true, 0);
    EXPECT_EQ(warnings.count, 0) << warnings.last;
}

TEST_F(SectionList, ByDivisionSeparatorsComeFirstAndSectionsIndent)
{
    buildProject();
    settings.settings.ViewSectionListByDivision = 1;
    PFileViewers model(store, settings, nullptr);
    model.setSlot(slot);
    model.refreshViews(false, 0);
    ASSERT_TRUE(model.isSeparator(0));
    // Cell texts are Windows-1252 bytes, in which \x95 is a bullet; a separator is the division,
    // padded to two characters, a space and eight bullets.
    EXPECT_EQ(model.cellText(0, 0), "03 \x95\x95\x95\x95\x95\x95\x95\x95");
    EXPECT_EQ(model.cellText(0, 2), "Division");
    EXPECT_EQ(model.index(0, 0).data(PFileViewers::IconRole).toInt(), 17);
    EXPECT_EQ(model.cellText(1, 0), "03 30 00");
    // Under a separator an ordinary section is indented by 1, where the list without divisions
    // gives the same row 0.
    EXPECT_EQ(model.index(1, 0).data(PFileViewers::IndentRole).toInt(), 1);
    // Divisions 03, 04, 05, 07, 08, 09, 11, A and the externals, which come last.
    EXPECT_EQ(model.counters()[7], 9);
    // Three characters are compared so that the padding is checked too: the letter division is "A"
    // and two spaces. 061000 and 000001 are not listed, so no separator appears for 06 or 00.
    std::vector<std::string> separators;
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.isSeparator(r))
            separators.push_back(model.cellText(r, 0).substr(0, 3));
    EXPECT_EQ(separators, (std::vector<std::string>{"03 ", "04 ", "05 ", "07 ", "08 ", "09 ", "11 ", "A  ", "EX "}));
    EXPECT_EQ(model.cellText(model.rowCount() - 1, 0), "EXT02");
    EXPECT_EQ(model.divisionCounts()[kExternalDivision], 2);
    // A column sort lists without separators.
    model.sort(7);
    // ViewSectionListByDivision is still 1 here. byDivision() tells how the rows are arranged at
    // the moment, which a column sort changes without touching the setting.
    EXPECT_FALSE(model.isSeparator(0));
    EXPECT_FALSE(model.byDivision());
}

// Separator rows carry their division's title from the division-titles
// database: the 1995 edition while every listed number has five characters,
// the 2004 edition once one has six digits; letter divisions take "PB".
TEST_F(SectionList, SeparatorsShowTheDivisionTitlesOfTheNumberingEdition)
{
    testing::TempDatabaseFolder folder;
    const std::string db = folder.build(
        "DivnTitl", "INSERT INTO [Titles] ([CatalogID], [Division], [ETitle], [FTitle]) VALUES "
                    "(1, 'PB', 'Project Bulletins', 'Bulletins de projet'), "
                    "(2, 'PB', 'Project Bulletins', 'Bulletins de projet');");
    settings.settings.ViewSectionListByDivision = 1;
    // These three numbers have five characters each, so the 1995 titles apply and 02 reads "SITE
    // WORK". The six-digit 021000 added further down is enough to switch the same division to
    // "EXISTING CONDITIONS".
    addEntry("02100", 0, 4);
    addEntry("A1234", 0, 4);
    addEntry("EXT01", 5, 7, 3, 0x08);
    // The titles object and the model are made anew in each pass, after uiLanguage is set, so
    // nothing loaded for one language carries over to the other.
    for (int language : {0, 1}) {
        settings.uiLanguage = language;
        DivisionTitles titles(db);
        PFileViewers model(store, settings, &titles);
        model.setSlot(slot);
        model.refreshViews(false, 0);
        // Keyed by the two-character division, which is why the letter division is looked up as "A
        // " with a trailing space.
        std::map<std::string, std::string> byDivision;
        for (int r = 0; r < model.rowCount(); ++r)
            if (model.isSeparator(r))
                byDivision[model.cellText(r, 0).substr(0, 2)] = model.cellText(r, 7);
        if (language == 0) {
            EXPECT_EQ(byDivision["02"], "SITE WORK");
            // The database row holds "Project Bulletins" in mixed case; separators show titles in
            // capitals.
            EXPECT_EQ(byDivision["A "], "PROJECT BULLETINS");
        } else {
            // \xc9 is the Windows-1252 capital E with acute accent. The escape ends where it
            // should because the N after it is not a hexadecimal digit.
            EXPECT_EQ(byDivision["02"], "AM\xc9NAGEMENT DE L'EMPLACEMENT");
        }
        EXPECT_EQ(byDivision["EX"], "") << "the externals' separator has no title";
    }
    settings.uiLanguage = 0;
    addEntry("021000", 0, 4);
    DivisionTitles titles(db);
    PFileViewers model(store, settings, &titles);
    model.setSlot(slot);
    model.refreshViews(false, 0);
    ASSERT_TRUE(model.isSeparator(0));
    EXPECT_EQ(model.cellText(0, 0).substr(0, 2), "02");
    EXPECT_EQ(model.cellText(0, 7), "EXISTING CONDITIONS");
}

TEST_F(SectionList, ColumnSortsAndSelectionSurviveRefresh)
{
    buildProject();
    PFileViewers model(store, settings, nullptr);
    QItemSelectionModel selection(&model);
    model.setSelectionModel(&selection);
    model.setSlot(slot);
    model.refreshViews(false, 99);
    // Row 2 of the default order is 04 22 00, the French section with 10 pages. Its code is kept
    // because its row number changes with each sort.
    const codenum french = model.codenumAt(2);
    model.selectSection(french);
    model.sort(5);
    // Pages as numbers: 9 before 10, blanks (structured, externals) as 0 first.
    std::vector<std::string> pages;
    for (int r = 0; r < model.rowCount(); ++r)
        if (!model.cellText(r, 5).empty() && model.cellText(r, 5) != "0")
            pages.push_back(model.cellText(r, 5));
    // Compared as text, "10" would come before "9"; the page column has to compare by value.
    EXPECT_EQ(pages, (std::vector<std::string>{"9", "10"}));
    EXPECT_EQ(model.cellText(model.rowCount() - 1, 5), "10");
    ASSERT_EQ(selection.selectedRows().size(), 1);
    // The selection stays with the section and not with the row: 04 22 00 was at row 2 and is now
    // the last row, and the selected row has moved with it.
    EXPECT_EQ(selection.selectedRows()[0].row(), model.rowOf(french));
    model.sort(2);
    // The structured master's issue text comes first because it starts with a digit, while the
    // other texts in this column start with a letter.
    EXPECT_EQ(model.cellText(0, 2), "1997-01");
    model.sort(7);
    EXPECT_EQ(model.cellText(0, 7), "Title 033000");
    // A refresh without a column goes back to the default order.
    model.refreshViews(true, 0);
    // The B row can lead only in the default order here, where the structured 03 30 00 stands
    // before the section of the same number.
    EXPECT_EQ(model.cellText(0, 1), "B");
    EXPECT_EQ(model.sortMode(), 0);
}

TEST_F(SectionList, HiddenStructuredSectionsCountInTheBox)
{
    buildProject();
    PFileViewers model(store, settings, nullptr);
    model.setSlot(slot);
    // With these boxes off, the structured master and the retired rows vanish although
    // ViewRetiredSections is 1. The structured one is still counted, in counter 9 and in the box
    // text, which reads "0" when it is listed.
    model.setListBoxes(PFileViewers::ListBoxes{false, false, false});
    model.refreshViews(false, 0);
    EXPECT_EQ(model.counters()[9], 1);
    EXPECT_EQ(model.structuredLeftOutText(), "1");
    for (int r = 0; r < model.rowCount(); ++r) {
        EXPECT_NE(model.cellText(r, 2), "1997-01") << "the structured master is left out";
        EXPECT_FALSE(model.index(r, 0).data(PFileViewers::GhostedRole).toBool()) << "retired rows are hidden";
    }
}

TEST_F(SectionList, TreeHoldsChainsAndVersionsNewestFirstUnderTheProjectOrNot)
{
    buildProject();
    // The newer version of 08 10 00 is a day younger than the one it replaced.
    for (codenum c = store.findFirstSection(slot, false, SectAttrFilter::all()); !isNoSection(c);
         c = store.findNextSection(c, false, SectAttrFilter::all()))
        if (numberText(entryOf(c)) == "08 10 00" && !store.isRetired(c))
            entryOf(c).date.set(2026, 12, 17, 8, 0, 0);
    PFileViewers model(store, settings, nullptr);
    SectionTreeModel tree;
    WarningCounter warnings;
    QAbstractItemModelTester tester(&tree, QAbstractItemModelTester::FailureReportingMode::Warning);
    // The tree has no refresh of its own in this test: the list model fills it during
    // refreshViews. It is attached after the tester so that its first filling is checked.
    model.setTreeModel(&tree);
    model.setSlot(slot);
    model.refreshViews(false, 0);
    ASSERT_EQ(tree.rowCount(), 1);
    const QModelIndex root = tree.index(0, 0);
    std::vector<std::string> chains;
    for (int r = 0; r < tree.rowCount(root); ++r)
        chains.push_back(tree.index(r, 0, root).data().toString().toStdString());
    // Sorted by text; the removed section without a successor, INVALID,
    // TempLOC, externals and links have no node.
    EXPECT_EQ(chains, (std::vector<std::string>{"03 30 00(B) - [Structured]", "03 30 00(E) - Title 033000",
                                                "04 22 00(F) - Title 042200", "04 22 00.01(E) - Title 04 22 00.01",
                                                "05120(E) - Title 05120", "08 10 00(E) - Title 081000",
                                                "09 90 00(E) - Title 099000", "A1234(E) - Title A1234"}));
    EXPECT_EQ(tree.rowCount(tree.index(0, 0, root)), 0) << "a structured master has no version node";
    // Chain 5 is 08 10 00, the one number with a replaced version. Its successor carries the date
    // set above and so comes first; only the older version ends in "[Not Compared]".
    const QModelIndex replaced = tree.index(5, 0, root);
    ASSERT_EQ(tree.rowCount(replaced), 2);
    EXPECT_EQ(tree.index(0, 0, replaced).data().toString().left(10), "2026/12/17");
    EXPECT_TRUE(tree.index(1, 0, replaced).data().toString().endsWith(" [Not Compared]"));
    EXPECT_FALSE(tree.index(0, 0, replaced).data().toString().endsWith(" [Not Compared]"));

    // Without the project's row the chains are the top rows.
    settings.projectTree = 0;
    model.refreshViews(false, 0);
    std::vector<std::string> topRows;
    for (int r = 0; r < tree.rowCount(); ++r) {
        const QModelIndex chain = tree.index(r, 0);
        topRows.push_back(chain.data().toString().toStdString());
        // A top row must have an invalid parent, and each version must name its chain as parent.
        // Parents worked out as if the project row were still there would break both.
        EXPECT_FALSE(tree.parent(chain).isValid()) << r;
        for (int v = 0; v < tree.rowCount(chain); ++v)
            EXPECT_EQ(tree.parent(tree.index(v, 0, chain)), chain) << r << " " << v;
    }
    EXPECT_EQ(topRows, chains) << "still sorted, without the project row";
    // Finding a section's row goes on working without the root.
    const QModelIndex version = tree.index(0, 0, tree.index(5, 0));
    // The role delivers the section code as an integer; indexOf has to lead from that code back to
    // the very same index.
    const auto code = static_cast<codenum>(version.data(SectionTreeModel::CodenumRole).toInt());
    EXPECT_EQ(tree.indexOf(code), version);

    settings.projectTree = 1;
    model.refreshViews(false, 0);
    ASSERT_EQ(tree.rowCount(), 1);
    EXPECT_EQ(tree.rowCount(tree.index(0, 0)), static_cast<int>(chains.size()));
    EXPECT_EQ(warnings.count, 0) << warnings.last;
}

TEST(SectionListRules, MasterIssuesPastTheTableReadUnknown)
{
    // Texts exist for 1 to 34; 0 and everything from 35 up read "unknown". The value comes from a
    // single byte, so 255 is the largest index that can arrive, and the fixture's 200 falls in the
    // same range.
    EXPECT_EQ(masterIssueText(0), "unknown");
    EXPECT_EQ(masterIssueText(1), "1996-01");
    EXPECT_EQ(masterIssueText(34), "2012-01");
    EXPECT_EQ(masterIssueText(35), "unknown");
    EXPECT_EQ(masterIssueText(36), "unknown");
    EXPECT_EQ(masterIssueText(255), "unknown");
}

TEST(SectionListRules, DivisionIndexes)
{
    // Digit pairs give their own value up to 48, while 50 falls to 58. Letters run from A at 49 to
    // G at 49 + 6 = 55, and Z has 56. H, a digit followed by a letter and an empty number also end
    // at 58. Level 7 gives 57 whatever the number says: 04220 is 4 at level 3 and 57 at level 7.
    struct Case {
        const char* number;
        int level;
        int index;
    } cases[] = {{"04220", 3, 4},  {"A1234", 3, 49}, {"G0001", 3, 55}, {"Z0001", 3, 56}, {"H0001", 3, 58},
                 {"4A220", 3, 58}, {"482200", 3, 48}, {"502200", 3, 58}, {"04220", 7, 57}, {"", 3, 58}};
    for (const Case& c : cases) {
        SectionEntry e;
        e.level = c.level;
        std::copy(c.number, c.number + std::strlen(c.number), e.number.begin());
        EXPECT_EQ(divisionIndex(e), c.index) << c.number;
    }
}

TEST(SectionListRules, ColumnWidthsClipToTheTotalAndTitleTakesTheRest)
{
    int on[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    const auto nominal = nominalColumnWidths(3, false, false, false, false);
    // The widths add up to the total: the first seven take 414 of 581 and the title gets the
    // remaining 167. With a total of 100, 64 + 21 leave 15 for the third column and nothing for
    // those after it.
    EXPECT_EQ(columnWidths(581, nominal, on), (std::array<int, 8>{64, 21, 61, 42, 118, 42, 66, 167}));
    EXPECT_EQ(columnWidths(100, nominal, on), (std::array<int, 8>{64, 21, 15, 0, 0, 0, 0, 0}));
    on[2] = 0; // History off: width 0, the others move left
    // The 61 freed by the third column go to the title: 167 + 61 = 228. There are nine switches
    // for eight widths, and switch 8 governs the last width, index 7.
    EXPECT_EQ(columnWidths(581, nominal, on), (std::array<int, 8>{64, 21, 0, 42, 118, 42, 66, 228}));
    on[8] = 0;
    EXPECT_EQ(columnWidths(581, nominal, on)[7], 0);
    EXPECT_EQ(columnZeroWidth(1, true, true, false), 84);
    EXPECT_EQ(columnZeroWidth(5, true, true, true), 128);
    EXPECT_EQ(columnZeroWidth(4, false, true, false), 80);
}

TEST(SectionListRules, StateIconsAndTexts)
{
    SectionEntry e;
    EXPECT_EQ(sectionStateText(4, true, e, false, false, false).icon, 2);
    e.attributeMask = 0x80;
    EXPECT_EQ(sectionStateText(4, false, e, false, false, true).text, "Revis\xe9");
    EXPECT_EQ(sectionStateText(4, false, e, false, false, false).icon, 11);
    EXPECT_EQ(sectionStateText(6, false, e, false, false, false).icon, 0);
    // At level 6 the fifth argument alone decides between icon 0 and icon 4. The same argument has
    // no effect at level 14, which stays at 0.
    EXPECT_EQ(sectionStateText(6, false, e, false, true, false).icon, 4);
    EXPECT_EQ(sectionStateText(14, false, e, false, true, false).icon, 0);
    e.attributeMask = 0x28;
    // External entries differ by the bit beside 0x08: 0x08 alone shows icon 13 in the fixture,
    // 0x48 icon 14 and 0x28 icon 15. The fourth argument overrides the text with "Removed".
    EXPECT_EQ(sectionStateText(7, false, e, false, false, false).icon, 15);
    EXPECT_EQ(sectionStateText(7, false, e, true, false, false).text, "Removed");
    e.sourceType = 6;
    EXPECT_EQ(sectionStateText(0, false, e, false, false, true).text, "Balis\xe9");
    // The source type decides the letter here: type 6 gives D, just as type 1 gives B in the
    // fixture, instead of E or F.
    EXPECT_EQ(languageLetter(e, FormatSettings{}, true), "D");
}

} // namespace
} // namespace tamrin
