// Find and replace over a project made by the store: the whole run, its
// report, its log, and in replace mode the versions and the one Undo.
#include "ReportTestSupport.h"
#include "platform/FixedField.h"
#include "projectview/reports/ReportStrings.h"
#include "projectview/rewrites/FindInProject.h"
#include "projectview/rewrites/RewriteStrings.h"
#include "sectiontext/lineformat/FormatSettings.h"
#include "store/file/EntryAttributes.h"
#include "store/testing/RecordingViewRefresher.h"
#include "store/undo/CommandLock.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

namespace tamrin {
namespace {

// The message window as a list of written pieces.
class RecordingLog final : public FindRunLog {
public:
    bool open() override { return true; }
    // Counts the texts written, not the new lines. The run asks for it to decide whether its
    // report must begin on a fresh line.
    int lineCount() override { return lines; }
    void newLine() override { pieces.push_back("\\n"); }
    // Bold text is recorded with the prefix "B:", so one list checks both wording and weight.
    // Empty texts are dropped and the last flag is ignored.
    void write(std::string_view text, bool bold, bool) override
    {
        if (text.empty())
            return;
        pieces.push_back((bold ? "B:" : "") + std::string(text));
        ++lines;
    }
    // Public so that a test can preset it and pretend the window already has text.
    int lines = 0;
    std::vector<std::string> pieces;
};

class FindRunFixture : public testing::StoreFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(store.createProject(3, slot, 0, 1, false, path("job.spp"), true), err::Ok);
        // Written straight into the header in the store; the log's first line quotes this name.
        copyToField(store.slot(slot).header->name, "Harbour Library");
    }
    codenum addSection(const std::string& number, const std::string& title, std::vector<std::string> body)
    {
        std::string stored(number);
        // The stored name is the number without its blanks: "05 12 00" gives "051200".
        stored.erase(std::remove(stored.begin(), stored.end(), ' '), stored.end());
        return add(slot, stored, testing::headedSection(number, title, body), 0);
    }
    // Walks the project from section to section until the store returns no section. The codes go
    // into a vector first because CodenumArray is created with its size.
    CodenumArray allSections()
    {
        std::vector<codenum> codes;
        const SectAttrFilter all = SectAttrFilter::all();
        for (codenum c = store.findFirstSection(slot, true, all); !isNoSection(c); c = store.findNextSection(c, true, all))
            codes.push_back(c);
        CodenumArray array(codes.size());
        for (codenum c : codes)
            array.add(c);
        return array;
    }
    FindRunResult run(const FindTextSettings& s, FindRunLog* log = nullptr)
    {
        // Collected anew for each run, so a second run in the same test works on the versions the
        // first one left behind.
        const CodenumArray codes = allSections();
        return findTextInProject({store, &chk, &views, log}, slot, codes, static_cast<int>(codes.size()), s, 3, false);
    }
    static FindTextSettings finding(const char* text)
    {
        FindTextSettings s;
        copyToField(s.findText, text);
        return s;
    }
    // Extends finding, so a replacement searches with the same defaults as a plain find and
    // differs only in the fields set here.
    static FindTextSettings replacing(const char* text, const char* by, int keepCase = 0)
    {
        FindTextSettings s = finding(text);
        copyToField(s.replaceText, by);
        s.replace = 1;
        s.keepCase = keepCase;
        return s;
    }
    // The occurrence-count rows of a report: shown text and count.
    static std::map<std::string, int> countRows(const FindRunResult& r)
    {
        std::map<std::string, int> rows;
        // The first group is the count, the second the text between the quotes. The report uses
        // the plural even for one hit, so "1 occurrences" has to match as well.
        const std::regex row("<b>([0-9]+) occurrences of '(.*)':</b>");
        for (std::string_view view : r.report) {
            // The match object keeps iterators into the string it searched, so the view is copied
            // into a string that lives until the groups are read.
            const std::string line(view);
            std::smatch m;
            // Rows with the same text are added up, so the map holds totals for the whole report.
            if (std::regex_search(line, m, row))
                rows[m[2]] += std::stoi(m[1]);
        }
        return rows;
    }
    std::string newestText(codenum code)
    {
        // Starts as the given code, so if the lookup fails the test records it and still reads a
        // valid section.
        codenum current = code;
        EXPECT_TRUE(store.currentVersion(code, current));
        return storedText(current);
    }
    int slot = 0;
    fakes::RecordingViewRefresher views;
};

// Two empty classes over one fixture, so the find and the replace tests run as separate suites.
class FindRun : public FindRunFixture {};
class ReplaceRun : public FindRunFixture {};

TEST_F(FindRun, MatcherOptionsThroughTheWholeRun)
{
    struct Case {
        const char* name;
        const char* find;
        std::string line;
        // A plain function pointer, which a lambda converts to only if it captures nothing.
        void (*options)(FindTextSettings&);
        std::map<std::string, int> rows;
    };
    // Options are switched on with 2. Whole words finds "steel." and "(steel)" but not steels,
    // steel_beam or steel's, so underscore and apostrophe extend a word. In brackets accepts
    // [painted steel] but not the bare word; alone in brackets accepts only [ steel ], blanks
    // aside. Two typed blanks match one or three. Rows are headed by the text as typed unless case
    // forms are kept apart.
    const Case cases[] = {
        {"any case, one key as typed", "steel", "Steel, STEEL and steel.", [](FindTextSettings&) {},
         {{"steel", 3}}},
        {"case forms apart", "steel", "Steel, STEEL and steel.", [](FindTextSettings& s) { s.caseFormsApart = 2; },
         {{"STEEL", 1}, {"Steel", 1}, {"steel", 1}}},
        {"match case", "steel", "Steel, STEEL and steel.", [](FindTextSettings& s) { s.matchCase = 2; },
         {{"steel", 1}}},
        {"whole words", "steel", "steels, steel_beam, steel's, steel. (steel)",
         [](FindTextSettings& s) { s.wholeWords = 2; }, {{"steel", 2}}},
        {"in brackets", "steel", "[steel] [painted steel] steel [or iron]",
         [](FindTextSettings& s) { s.inBrackets = 2; }, {{"steel", 2}}},
        {"alone in brackets", "steel", "[ steel ] [painted steel]",
         [](FindTextSettings& s) {
             s.inBrackets = 2;
             s.aloneInBrackets = 2;
         },
         {{"steel", 1}}},
        {"blanks loosely", "two  coats", "two coats and two   coats.", [](FindTextSettings&) {},
         {{"two  coats", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the project of the previous case is thrown away first.
        // SetUp then makes a new one, and its sections cannot add hits to this case.
        for (int s = 1; s <= 8; ++s)
            if (store.isSlotInUse(s))
                (void)store.discardProject(s);
        SetUp();
        // The section title also contains Steel, yet the expected counts cover the body line
        // alone: titles in the header are not counted.
        addSection("05 12 00", "Structural Steel Framing", {c.line});
        addSection("01 11 00", "Summary of Work", {"Nothing to find."});
        FindTextSettings s = finding(c.find);
        c.options(s);
        const FindRunResult r = run(s);
        EXPECT_EQ(r.result, err::Ok);
        // Two sections are searched but only one has a hit, so this counts sections with hits, not
        // sections visited.
        EXPECT_EQ(r.sectionsWithHits, 1);
        EXPECT_EQ(countRows(r), c.rows);
        EXPECT_EQ(r.sectionsStored, 0) << "find stores nothing";
    }
}

TEST_F(FindRun, PartAndKindMasksChooseWhatIsSearched)
{
    // "steel" stands in the header title, the article title "STEEL WORK" and a paragraph of PART 1.
    add(slot, "051200",
        testing::sectionWithBody("05 12 00", "Structural Steel",
                                 testing::partStart(1, "GENERAL", "STEEL WORK") +
                                     testing::paragraphs({"Galvanised steel."})),
        0);
    struct Case {
        const char* name;
        std::uint16_t parts, kinds;
        int occurrences;
    };
    // Each bit of partMask admits one part: 15 is binary 1111, and 0xD is 1101, which clears the
    // bit for PART 1 and with it both hits. The kind bits split the same two hits, the article
    // title under 0x2 and the paragraph under 0x4. The header title adds none, so everything makes
    // 2.
    for (const Case& c : {Case{"everything", 15, 255, 2}, Case{"PART 1 left out", 0xD, 255, 0},
                          Case{"title lines only", 15, 0x2, 1}, Case{"paragraphs only", 15, 0x4, 1},
                          Case{"spec notes only", 15, 0x8, 0}}) {
        SCOPED_TRACE(c.name);
        FindTextSettings s = finding("steel");
        s.partMask = c.parts;
        s.kindMask = c.kinds;
        const FindRunResult r = run(s);
        const auto rows = countRows(r);
        // An empty map has no "steel" entry and at() would throw, so no rows are read as zero. The
        // key is the typed text even where the hit reads STEEL.
        EXPECT_EQ(rows.empty() ? 0 : rows.at("steel"), c.occurrences);
        EXPECT_EQ(r.result, c.occurrences ? err::Ok : kNothingFound);
    }
}

TEST_F(FindRun, ListsOfContentsAreNeverSearchedAndEmptyRunsSaySo)
{
    const codenum loc = addSection("00 01 10", "Table of Contents", {"Structural steel."});
    // Adds the mark to the mask in the store's own record and leaves its other bits alone.
    store.getSectionRecord(loc).entry.attributeMask |= sectionattr::kMarkContents;
    FindRunResult r = run(finding("steel"));
    // The only section is a list of contents, so nothing is left to search. That is a different
    // result from searching without a hit, and it shows a different message.
    EXPECT_EQ(r.result, kNothingSearched);
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_EQ(capture.notifier.shown[0].text, reportString(reportstr::NothingToReport));
    EXPECT_FALSE(r.report.empty()) << "the report is still shown";

    // Now one section is searched, and it has no hit. The list of contents still holds "steel", so
    // a run that did not skip it would not end in kNothingFound.
    addSection("01 11 00", "Summary of Work", {"Nothing to find."});
    // Cleared so that the count of one below covers the second run alone.
    capture.notifier.shown.clear();
    r = run(finding("steel"));
    EXPECT_EQ(r.result, kNothingFound);
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_EQ(capture.notifier.shown[0].text, rewriteString(rewritestr::TextNotFound));
}

TEST_F(FindRun, TheLogHeadsEachSectionAndCountsByKind)
{
    add(slot, "051200",
        testing::sectionWithBody("05 12 00", "Structural Steel",
                                 testing::partStart(1, "GENERAL", "STEEL WORK") +
                                     testing::paragraphs({"Galvanised steel, painted steel."})),
        0);
    addSection("01 11 00", "Summary of Work", {"Nothing to find."});
    RecordingLog log;
    FindTextSettings s = finding("steel");
    s.logToMessageWindow = 1;
    s.wholeWords = 2;
    // At 2, a section without hits is listed too, with "done." in place of a count.
    s.listEverySection = 2;
    run(s, &log);
    // Each section gives two pieces, the heading without a line end and then its outcome. The 3
    // hits are one in the article title and two in the paragraph; the header title is not among
    // them. There is no leading new line because the log began with zero lines.
    const std::vector<std::string> expected = {
        "B:FIND TEXT IN PROJECT 'Harbour Library'\r\n",
        "B:Find text 'steel', whole words:\r\n",
        "Section 05 12 00...",
        " 3 occurrences.\r\n",
        "Section 01 11 00...",
        " done.\r\n",
        "B:End of report, 3 occurrences.\r\n",
        "B:(1 in titles, 2 in paragraphs, 0 in specnotes)\r\n",
    };
    EXPECT_EQ(log.pieces, expected);

    RecordingLog quiet;
    // Stands for a window that already has text.
    quiet.lines = 5;
    s.listEverySection = 1;
    // Turns the search text into "xteel", which occurs nowhere. The report then closes with its
    // "no occurrences" line, without the counts by kind.
    s.findText[0] = 'x';
    run(s, &quiet);
    EXPECT_EQ(quiet.pieces.front(), "\\n") << "a log of several lines gets a new line first";
    EXPECT_EQ(quiet.pieces.back(), "B:End of report, no occurrences.\r\n");
}

TEST_F(FindRun, MarkupInTitlesAndTextsIsEscaped)
{
    // The same characters go into the project name, the section title, the paragraph and the
    // search text, so each way into the report is tried at once.
    copyToField(store.slot(slot).header->name, "Job <b>&\"");
    addSection("05 12 00", "Steel <b>&\" Work", {"Coat <b>&\" twice."});
    const FindRunResult r = run(finding("<b>&\""));
    ASSERT_EQ(r.result, err::Ok);
    std::string all;
    // The line breaks keep the end of one line and the start of the next from forming a match that
    // is in neither.
    for (std::string_view line : r.report)
        all.append(line).append("\n");
    EXPECT_EQ(all.find("<b>&\""), std::string::npos);
    // The expected pieces stop before the quotation mark, so they leave open how it is written.
    EXPECT_NE(all.find("Job &lt;b&gt;&amp;"), std::string::npos);
    EXPECT_NE(all.find("Steel <span class=\"style2\">&lt;b&gt;&amp;"), std::string::npos) << "the title is marked";
    EXPECT_NE(all.find("occurrences of '&lt;b&gt;&amp;"), std::string::npos);
}

TEST_F(ReplaceRun, KeepCaseMakesMarkedVersionsWithTheOldLanguage)
{
    const codenum code = addSection("05 12 00", "Structural Steel", {"Steel, STEEL and steel."});
    // Set on the old version only; the replaced text is stored as a new version, which must take
    // the language over.
    store.setFlagVal(code, FormatSettings::kFrench, true);
    const FindRunResult r = run(replacing("steel", "iron", 1));
    ASSERT_EQ(r.result, err::Ok);
    ASSERT_EQ(r.sectionsStored, 1);
    codenum fresh = code;
    ASSERT_TRUE(store.currentVersion(code, fresh));
    // The replacement goes into a new section code instead of overwriting the old one, which is
    // what lets Undo bring the earlier text back.
    ASSERT_NE(fresh, code);
    // Each hit passes its own case to the replacement: Steel gives Iron, STEEL gives IRON and
    // steel gives iron.
    EXPECT_NE(storedText(fresh).find("Iron, IRON and iron."), std::string::npos);
    const SectionRecord& record = store.getSectionRecord(fresh);
    EXPECT_EQ(record.entry.attributeMask & sectionattr::kMarkReplaced, sectionattr::kMarkReplaced);
    EXPECT_EQ(record.format.flags & (FormatSettings::kValid | FormatSettings::kFrench),
              FormatSettings::kValid | FormatSettings::kFrench);
    // The views are refreshed once for the whole run.
    EXPECT_EQ(views.refreshes.size(), 1u);
}

TEST_F(ReplaceRun, OneUndoTakesBackExactlyTheChangedSections)
{
    addSection("05 12 00", "Structural Steel", {"Galvanised steel."});
    addSection("01 11 00", "Summary of Work", {"Nothing to replace."});
    addSection("09 91 00", "Painting", {"Paint the steel."});
    const int before = store.sectionsInUse(slot);
    const FindRunResult r = run(replacing("steel", "iron"));
    ASSERT_EQ(r.result, err::Ok);
    EXPECT_EQ(r.sectionsWithHits, 2);
    // Old versions remain in the store beside the new ones, so the number in use grows by one for
    // each changed section: two of the three here. Undo takes it back to the starting number and
    // Redo adds the two again.
    EXPECT_EQ(store.sectionsInUse(slot), before + 2) << "a section without hits keeps its version";
    std::string menu;
    ASSERT_TRUE(chk.undoMenuText(slot, menu));
    EXPECT_EQ(menu, "&Undo: Replace Section Text");
    EXPECT_EQ(chk.doUndoLast(slot, &views), cmd::ReplaceText);
    EXPECT_EQ(store.sectionsInUse(slot), before);
    EXPECT_EQ(chk.doRedoLast(slot, &views), cmd::ReplaceText);
    EXPECT_EQ(store.sectionsInUse(slot), before + 2);
}

TEST_F(ReplaceRun, ARunWithoutHitsStoresNothingAndKeepsTheEarlierUndo)
{
    const codenum code = addSection("05 12 00", "Structural Steel", {"Galvanised steel."});
    ASSERT_EQ(run(replacing("steel", "iron")).sectionsStored, 1);
    // Taken after the first replacement, so it includes that run's entry. The run without hits
    // must neither add an entry nor remove this one.
    const std::size_t history = chk.historySize(slot);
    const int sections = store.sectionsInUse(slot);
    capture.notifier.shown.clear();
    const FindRunResult r = run(replacing("copper", "brass"));
    EXPECT_EQ(r.result, kNothingFound);
    EXPECT_EQ(r.sectionsStored, 0);
    EXPECT_EQ(store.sectionsInUse(slot), sections);
    EXPECT_EQ(chk.historySize(slot), history);
    // An empty entry from the second run would be undone here instead, and the text would still
    // say iron.
    EXPECT_EQ(chk.doUndoLast(slot, &views), cmd::ReplaceText) << "the first run is still undoable";
    EXPECT_EQ(newestText(code).find("iron"), std::string::npos);
    EXPECT_FALSE(store.isSectionOpen(code));
}

TEST_F(ReplaceRun, ASectionOpenInTheEditorStopsTheRunKeepingEarlierOnes)
{
    addSection("05 12 00", "Structural Steel", {"Galvanised steel."});
    const codenum open = addSection("09 91 00", "Painting", {"Paint the steel."});
    addSection("09 96 00", "Coatings", {"Coat the steel."});
    // The middle of the three sections is held open. The run stores the first, fails on this one
    // and does not reach the third, hence one section stored.
    ASSERT_EQ(store.ZopenSection(open, 0, false, 0, false, false, nullptr, false), err::Ok);
    const int before = store.sectionsInUse(slot);
    const FindRunResult r = run(replacing("steel", "iron"));
    // The error comes back as a negative result and suppresses the report, but the version already
    // stored stays and has its own Undo.
    EXPECT_LT(r.result, 0);
    EXPECT_FALSE(r.showReport());
    EXPECT_EQ(r.sectionsStored, 1);
    EXPECT_EQ(store.sectionsInUse(slot), before + 1);
    EXPECT_EQ(chk.doUndoLast(slot, &views), cmd::ReplaceText);
    EXPECT_EQ(store.sectionsInUse(slot), before);
    (void)store.resetSection(open);
}

TEST_F(ReplaceRun, ARefusedLockStoresNothingAndSaysTheProjectIsBusy)
{
    const codenum code = addSection("05 12 00", "Structural Steel", {"Galvanised steel."});
    const int before = store.sectionsInUse(slot);
    // Declared outside the block so that the result can be checked after the competing lock is
    // gone.
    FindRunResult r;
    {
        const CommandLock other(&chk, slot, cmd::HeaderChange, CommandLockKind::Sections);
        // Without this the run could succeed for lack of a competing lock, and the checks below
        // would mislead.
        ASSERT_TRUE(other.granted());
        r = run(replacing("steel", "iron"));
    }
    EXPECT_EQ(r.result, err::LockNotHeld);
    EXPECT_EQ(store.sectionsInUse(slot), before);
    EXPECT_FALSE(store.isSectionOpen(code));
    std::string menu;
    // There is nothing to undo, neither from the refused run nor from the lock that was merely
    // held and released.
    EXPECT_FALSE(chk.undoMenuText(slot, menu));
    ASSERT_FALSE(capture.notifier.shown.empty());
    EXPECT_NE(capture.notifier.shown.back().text.find("is at work on the project"), std::string::npos)
        << capture.notifier.shown.back().text;
}

TEST_F(ReplaceRun, ThreeHundredSectionsAreUndoneWhole)
{
    // 300 sections with one hit each, numbered 100000 to 100299 so that no stored name repeats.
    // The amount is above 255, so a count kept in one byte would not pass.
    for (int k = 0; k < 300; ++k)
        add(slot, std::to_string(100000 + k), testing::headedSection(std::to_string(100000 + k), "Steel",
                                                                     {"Galvanised steel."}),
            0);
    const int before = store.sectionsInUse(slot);
    const FindRunResult r = run(replacing("steel", "iron"));
    ASSERT_EQ(r.result, err::Ok);
    EXPECT_EQ(r.sectionsStored, 300);
    EXPECT_EQ(store.sectionsInUse(slot), before + 300);
    // A single Undo must remove all 300 new versions, leaving the number in use where it was
    // before the run.
    EXPECT_EQ(chk.doUndoLast(slot, &views), cmd::ReplaceText);
    EXPECT_EQ(store.sectionsInUse(slot), before);
}

} // namespace
} // namespace tamrin
