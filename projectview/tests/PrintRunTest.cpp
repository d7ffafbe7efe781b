// A print run over a project: the dialog's choices become batches handed to
// the editor (here a host that records what it was given), each as a
// print-all file the editor reads back, or section by section.
#include "EditTestSupport.h"

#include "editor/text/SeriesFile.h"
#include "platform/AtomicFile.h"
#include "platform/CommandIds.h"
#include "projectview/printing/PrintCommandRules.h"
#include "projectview/printing/SectionPrint.h"
#include "store/file/EntryAttributes.h"
#include "store/project/GroupRuntimeTable.h"
#include "platform/testing/CapturingServices.h"

#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

namespace tamrin::testing {
namespace {

// Keeps a copy of the request each hand-over carried; a page-count pass
// gets its counts back as an editor would report them, unless told not to.
class RecordingHost : public FakeEditingHost {
public:
    explicit RecordingHost(RixPIO& s) : store(s) {}
    // The base call comes first, because the line it records tells which section's request to
    // copy. The request is copied by value, since the run removes its temporary section once it is
    // handed over and a pointer into the store would not last.
    EditSession* openEditSession(const std::string& indexPath) override
    {
        EditSession* session = FakeEditingHost::openEditSession(indexPath);
        const codenum code = lines.empty() ? kNoSection : lines.back().codenum;
        const EditRequest* request = store.isValidCode(code) ? store.editRequest(code) : nullptr;
        // One entry is added per call, even when there is no request, so that requests[n] belongs
        // to lines[n].
        requests.push_back(request ? *request : EditRequest{});
        if (request && request->sendBackPageCount && reportPages) {
            // The codes are copied into the callback because it runs later, when the request
            // itself may be gone.
            const std::vector<std::uint16_t> series = request->seriesCodes;
            // A zero timer fires only when the event loop runs, so the counts arrive after this
            // call has returned, as they would from a separate editor. Each section is given 2
            // pages.
            QTimer::singleShot(0, [this, series] {
                for (std::uint16_t c : series)
                    store.setPageCount(c, 2);
            });
        }
        return session;
    }
    RixPIO& store;
    // Indexed in step with the recorded lines; a test that clears one must clear the other.
    std::vector<EditRequest> requests;
    // False plays an editor that never answers the page-count pass.
    bool reportPages = true;
};

// Runs the real print code with two ends replaced: a callback stands in for the range dialog, and
// the recorder stands in for the editor. Tests set mode, contents and externals before they print.
class PrintRun : public EditFixture {
protected:
    void SetUp() override
    {
        // The base has to go first, because the lines below use the model it sets up.
        EditFixture::SetUp();
        print = std::make_unique<SectionPrint>(store, settings, chk, *recordingOps(), sessions);
        // The offered form is kept in asked before it is changed, so tests can check what the run
        // proposed. The members are read through this when the run asks, which is why a test can
        // still set them after SetUp.
        print->setAskRange([this](PrintRangeData& data, EditRequest& request) {
            asked = data;
            data.form.mode = mode;
            data.form.choice = 2;
            data.form.contents = contents;
            data.form.externals = externals;
            request.fromPage = 1;
            request.toPage = 999;
            return true;
        });
        print->setPageCountTimeLimitMs(5000);
    }
    // Builds the edit operations around the recorder, so that each hand-over ends there. The
    // fixture keeps ownership, and ops is declared before print so that print is destroyed first.
    SectionEditOps* recordingOps()
    {
        ops = std::make_unique<SectionEditOps>(store, settings, chk, *model, sessions, recorder);
        return ops.get();
    }
    // Adds a section and turns its entry into an external one in place. The 7 in legacyByte is the
    // page count that a later test expects to find in the store.
    codenum external(const std::string& number, std::uint8_t attributes)
    {
        const codenum code = addSection(number, 5, sectionattr::kLevelExternal);
        SectionEntry& e = store.getSectionRecord(code).entry;
        e.kind = 3;
        e.attributeMask = attributes;
        e.legacyByte = 7;
        return code;
    }
    // The documents of the print-all file of the n-th hand-over.
    std::vector<std::string> documentsOf(std::size_t n)
    {
        // A position with no recorded line throws from at(). A file that cannot be parsed fails
        // the expectation and gives an empty list, so the caller's size check stops the test
        // before it indexes.
        std::string bytes;
        EXPECT_EQ(readWholeFile(recorder.lines.at(n).path, bytes, 1 << 24), 0);
        const auto documents = readSeriesDocuments(bytes);
        EXPECT_TRUE(documents);
        return documents ? std::vector<std::string>(documents->begin(), documents->end()) : std::vector<std::string>{};
    }
    // Looks in the store for an entry of the kind used to carry a batch to the editor; none may be
    // left when a run is over.
    bool temporarySectionLeft() { return !isNoSection(store.findSectionOfKind(slot, kSeriesEntryKind)); }

    RecordingHost recorder{store};
    std::unique_ptr<SectionEditOps> ops;
    std::unique_ptr<SectionPrint> print;
    fakes::ScopedCapture capture;
    PrintRangeData asked;
    int mode = 1;
    bool contents = false;
    bool externals = false;
};

TEST_F(PrintRun, DivisionsPrintAsNamedBatchesWhoseFilesHoldTheirTexts)
{
    std::map<codenum, std::string> numbers;
    // Remembers the number behind each code, so the text found in a batch file can be traced back
    // to its section.
    auto add = [&](const std::string& number) {
        const codenum code = addSection(number);
        numbers[code] = number;
        return code;
    };
    // Division 09 is added before 03 on purpose: the batches must come out in division order, not
    // in the order of adding.
    const codenum a = add("099123");
    const codenum b = add("031100");
    const codenum c = add("032100");
    const codenum d = add("A1010");
    const codenum e = add("99999");
    external("099900", sectionattr::kExtCountPages); // not chosen: external entries are asked for
    mode = 3;
    // The result counts sections, not batches: five sections go out in four files.
    EXPECT_EQ(print->printSectionRange(slot, 3), 5);
    EXPECT_EQ(asked.form.language, 3);
    EXPECT_TRUE(asked.form.withOptions);

    ASSERT_EQ(recorder.lines.size(), 4u);
    const std::vector<std::pair<const char*, std::vector<codenum>>> expected = {
        {"DIV_03", {b, c}}, {"DIV_09", {a}}, {"DIV_A", {d}}, {"XXX", {e}}};
    for (std::size_t n = 0; n < expected.size(); ++n) {
        SCOPED_TRACE(expected[n].first);
        EXPECT_EQ(recorder.lines[n].runMode, RunMode::PrintAll);
        const EditRequest& r = recorder.requests[n];
        EXPECT_EQ(r.pdfNameText(), expected[n].first);
        EXPECT_EQ(r.writePdf, 1);
        // The path inside the request and the path the editor was opened with must be the same
        // file, since the editor reads its documents through them.
        EXPECT_EQ(r.seriesPath, recorder.lines[n].path);
        const std::vector<std::uint16_t> series(expected[n].second.begin(), expected[n].second.end());
        EXPECT_EQ(r.seriesCodes, series) << "the external entry is not in the file";
        const std::vector<std::string> documents = documentsOf(n);
        // Stops here on a mismatch, because the loop below uses one index for both the codes and
        // the documents.
        ASSERT_EQ(documents.size(), series.size());
        for (std::size_t i = 0; i < series.size(); ++i)
            EXPECT_NE(documents[i].find(numbers[series[i]] + " line 0"), std::string::npos);
    }
    EXPECT_FALSE(temporarySectionLeft()) << "each temporary section goes once handed over";
    ASSERT_FALSE(capture.notifier.shown.empty());
    EXPECT_EQ(capture.notifier.shown.back().text, "5 section(s) sent to the printer.");
    // firstPrint is static and so shared by the whole program; a run that printed leaves it false,
    // which ends the wait before the first print.
    EXPECT_FALSE(SectionEditOps::firstPrint());
}

TEST_F(PrintRun, ABatchOfExternalEntriesOnlyAddsNoSection)
{
    const std::vector<codenum> rows = {external("011100", 0), external("011200", sectionattr::kExtCountPages)};
    // The rows are passed in, so these two are what is printed even though both are external. The
    // result is 0 because neither gives a section for the file.
    EXPECT_EQ(print->printSectionRange(slot, 4, rows), 0);
    EXPECT_EQ(asked.form.language, 4) << "the division form";
    EXPECT_TRUE(recorder.lines.empty());
    EXPECT_FALSE(temporarySectionLeft());
    // The 7 comes from legacyByte, set in external(). It is taken over for this entry because it
    // carries kExtCountPages.
    EXPECT_EQ(store.getPageCount(rows[1]), 7) << "the entry's own page count";
    ASSERT_FALSE(capture.notifier.shown.empty());
    EXPECT_EQ(capture.notifier.shown.back().severity, Severity::Info) << "nothing failed";
}

TEST_F(PrintRun, NothingChosenSaysSoAndPrintsNothing)
{
    addSection("031100", 0, 2); // not edited
    // Replaces the fixture's callback, which sets choice 2; choice 1 leaves out a section that was
    // not edited.
    print->setAskRange([](PrintRangeData& data, EditRequest&) {
        data.form.choice = 1;
        return true;
    });
    EXPECT_EQ(print->printSectionRange(slot, 1), 0);
    // Exactly one message is shown, a warning, so the usual count of printed sections does not
    // follow it.
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_EQ(capture.notifier.shown[0].severity, Severity::Warning);
    EXPECT_TRUE(recorder.lines.empty());
}

TEST_F(PrintRun, EachSectionByItselfPausesFirstAndSkipsExternalsNotAskedFor)
{
    const codenum a = addSection("031100");
    const codenum b = addSection("032100");
    external("033100", 0);
    external("034100", sectionattr::kExtOutsideFile); // by itself only when the box asks
    mode = 2;
    // The externals box is unticked by default in the fixture, so the two external rows are left
    // out and the result is 2.
    EXPECT_EQ(print->printSectionRange(slot, 3), 2);
    ASSERT_EQ(recorder.lines.size(), 2u);
    EXPECT_EQ(recorder.lines[0].codenum, a);
    EXPECT_EQ(recorder.lines[1].codenum, b);
    // Here the run mode is Print and the line carries the section's own code, with no temporary
    // section in between.
    EXPECT_EQ(recorder.lines[0].runMode, RunMode::Print);
    EXPECT_EQ(recorder.requests[0].pauseSeconds, 3) << "the first print of the program waits for the printer";
    EXPECT_EQ(recorder.requests[1].pauseSeconds, 0);
    EXPECT_EQ(capture.notifier.shown.back().text, "2 section(s) sent to the printer.");
}

TEST_F(PrintRun, TheListOfContentsIsCountedBuiltAndPrintedFirstOrInTheOldOnesPlace)
{
    const codenum a = addSection("031100");
    const codenum b = addSection("099123");
    contents = true;
    // Three sections are printed: the two added here and the list built during the run.
    EXPECT_EQ(print->printSectionRange(slot, 1), 3);
    ASSERT_EQ(recorder.lines.size(), 2u) << "the page-count pass, then the batch";
    const EditRequest& counting = recorder.requests[0];
    EXPECT_EQ(counting.sendBackPageCount, 1);
    // The counting pass has its own page range, 999 to 999, although the dialog callback set 1 to
    // 999. The range the user chose is for the printing pass only.
    EXPECT_EQ(counting.fromPage, 999);
    EXPECT_EQ(counting.toPage, 999);
    EXPECT_EQ(counting.seriesCodes, (std::vector<std::uint16_t>{a, b}));
    // This second hand-over exists only because the recorder's timer delivered the page counts for
    // the first; the list needs them before it can be built.
    const std::vector<std::uint16_t> printed = recorder.requests[1].seriesCodes;
    ASSERT_EQ(printed.size(), 3u);
    // The new list has no number known to the test, so it is recognised by its attribute flag.
    EXPECT_TRUE(store.getSectionRecord(printed[0]).entry.attributeMask & sectionattr::kMarkContents)
        << "a project without one prints the new List of Contents first";
    EXPECT_EQ(recorder.requests[1].sendBackPageCount, 0);
    const std::vector<std::string> documents = documentsOf(1);
    ASSERT_EQ(documents.size(), 3u);
    EXPECT_NE(documents[0].find("List of Contents"), std::string::npos);

    // Now the project has one (the last run's): the next takes its place.
    const codenum old = printed[0];
    // Makes the last run's list a live, edited section again. The view is then refreshed so that
    // the next run finds it among the sections to print.
    store.getSectionRecord(old).entry.level = sectionattr::kLevelEdited;
    store.resetSectionRetired(old, -1);
    model->refreshViews(false, 0);
    // Both are cleared together to keep their indexes in step, so 0 is again the counting pass and
    // 1 the printing pass.
    recorder.lines.clear();
    recorder.requests.clear();
    print->printSectionRange(slot, 1);
    ASSERT_EQ(recorder.requests.size(), 2u);
    const std::vector<std::uint16_t>& again = recorder.requests[1].seriesCodes;
    // The counting pass still contains the old list, which gives its position. The printing pass
    // must have the same length and differ there by a new code, so the list is replaced and not
    // printed twice.
    const auto at = std::find(recorder.requests[0].seriesCodes.begin(), recorder.requests[0].seriesCodes.end(), old);
    ASSERT_NE(at, recorder.requests[0].seriesCodes.end());
    const std::size_t place = static_cast<std::size_t>(at - recorder.requests[0].seriesCodes.begin());
    ASSERT_EQ(again.size(), recorder.requests[0].seriesCodes.size());
    EXPECT_NE(again[place], old);
    EXPECT_TRUE(store.getSectionRecord(again[place]).entry.attributeMask & sectionattr::kMarkContents);
}

TEST_F(PrintRun, PageCountsThatNeverComeStopTheRunAndSaySo)
{
    addSection("031100");
    contents = true;
    recorder.reportPages = false;
    // A short limit keeps the test quick; since the recorder reports nothing, the run waits for
    // the full 200 ms.
    print->setPageCountTimeLimitMs(200);
    EXPECT_EQ(print->printSectionRange(slot, 1), 0);
    ASSERT_EQ(recorder.lines.size(), 1u) << "only the page-count pass went out";
    // Two messages are needed: the first gives the reason, the last sums up what was not printed.
    ASSERT_GE(capture.notifier.shown.size(), 2u);
    EXPECT_NE(capture.notifier.shown[0].text.find("in time"), std::string::npos);
    EXPECT_NE(capture.notifier.shown.back().text.find("Not printed: all sections"), std::string::npos);
}

TEST_F(PrintRun, AFailedHandOverIsNamedAndLeavesNoFile)
{
    addSection("031100");
    addSection("099123");
    mode = 3;
    // The recorder still notes each attempt before the refusal, so two lines below mean that the
    // failure of the first batch did not stop the second.
    recorder.refuseSession = true;
    EXPECT_EQ(print->printSectionRange(slot, 1), 0);
    ASSERT_EQ(recorder.lines.size(), 2u);
    // With no session to take the file over, the run itself has to delete it.
    for (const auto& line : recorder.lines)
        EXPECT_FALSE(std::filesystem::exists(line.path)) << line.path;
    EXPECT_EQ(capture.notifier.shown.back().text, "0 section(s) sent to the printer. Not printed: DIV_03, DIV_09.");
    EXPECT_FALSE(temporarySectionLeft());
}

TEST(PrintCommandRules, LanguagesAndEnabling)
{
    struct Case {
        int id;
        bool viewFrench;
        int language;
    };
    // Both and Interleaved give 3 whichever language is on view. Current gives the viewed
    // language, 1 or 2, and Other gives the opposite one.
    for (const Case c : {Case{cmdid::PrintBoth, false, 3}, Case{cmdid::PrintInterleaved, true, 3},
                         Case{cmdid::PrintCurrent, false, 1}, Case{cmdid::PrintCurrent, true, 2},
                         Case{cmdid::PrintOther, false, 2}, Case{cmdid::PrintOther, true, 1}})
        EXPECT_EQ(printCommandLanguage(c.id, c.viewFrench), c.language) << c.id << " " << c.viewFrench;

    // The fields are counts in the order English, French, masters. One count above zero is enough
    // for the first two commands, while Current and Other need both English and French.
    const ProjectLanguages empty{}, english{2, 0, 0}, both{2, 1, 0}, masters{0, 0, 3};
    for (int id : {cmdid::PrintBoth, cmdid::PrintInterleaved}) {
        EXPECT_FALSE(printCommandEnabled(id, empty));
        EXPECT_TRUE(printCommandEnabled(id, english));
        EXPECT_TRUE(printCommandEnabled(id, masters));
    }
    for (int id : {cmdid::PrintCurrent, cmdid::PrintOther}) {
        EXPECT_FALSE(printCommandEnabled(id, english)) << "needs both languages";
        EXPECT_TRUE(printCommandEnabled(id, both));
    }
}

} // namespace
} // namespace tamrin::testing
