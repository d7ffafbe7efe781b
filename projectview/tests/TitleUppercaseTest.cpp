// Upper-casing titles over the store: the header's title, the title lines of
// the text, or both, one section at a time and over a project.
#include "ReportTestSupport.h"
#include "platform/FixedField.h"
#include "platform/StringCatalog.h"
#include "projectview/rewrites/TitleUppercase.h"
#include "store/testing/RecordingViewRefresher.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

// Each test starts with a project that has a file path and a title in mixed case. The project
// title is there to show that a rewrite of section titles does not touch it.
class TitleUppercase : public testing::StoreFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(store.createProject(3, slot, 0, 1, false, path("job.spp"), true), err::Ok);
        copyToField(store.slot(slot).header->name, "Harbour Library");
    }
    // Adds a section with one title in its header and one article title in its text, the two
    // places the choices act on. The part title is already in capitals, so it never counts as a
    // change.
    codenum addSection(const std::string& title, const char* article)
    {
        return add(slot, "099123",
                   testing::sectionWithBody("09 91 23", title,
                                            testing::partStart(1, "GENERAL", article) +
                                                testing::paragraphs({"Paint the steel."})),
                   0);
    }
    std::string newText(codenum code)
    {
        codenum current = code;
        EXPECT_TRUE(store.currentVersion(code, current));
        return storedText(current);
    }
    int slot = 0;
    fakes::RecordingViewRefresher views;
};

TEST_F(TitleUppercase, ChoicesRewriteTheirTitlesOnly)
{
    // Choice 0 takes both kinds of title, 1 the header's and 2 the text's title lines. headerUpper
    // and articleUpper give the state expected at the end, not whether this run changed it: the
    // row with choice 1 and INTERIOR PAINTING expects true with no change made.
    struct Case {
        int choice;
        const char* title;
        const char* article;
        StoreError result;
        bool headerUpper, articleUpper;
    };
    // In the last two rows the title that was not chosen is still in mixed case, and the result is
    // kNoTitleChange all the same, since only the chosen kind is looked at.
    const Case cases[] = {
        {0, "Interior Painting", "Summary", err::Ok, true, true},
        {1, "Interior Painting", "Summary", err::Ok, true, false},
        {2, "Interior Painting", "Summary", err::Ok, false, true},
        {0, "INTERIOR PAINTING", "SUMMARY", kNoTitleChange, true, true},
        {1, "INTERIOR PAINTING", "Summary", kNoTitleChange, true, false},
        {2, "Interior Painting", "SUMMARY", kNoTitleChange, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.choice) + " " + c.title + " " + c.article);
        const codenum code = addSection(c.title, c.article);
        codenum fresh = kNoSection;
        // The check run must foretell the result of the real run that follows, so both are
        // compared with the same expected code.
        EXPECT_EQ(uppercaseTitleInSection(store, &chk, &views, code, c.choice, true, fresh), c.result);
        EXPECT_FALSE(store.isSectionOpen(code)) << "a check keeps nothing open";
        ASSERT_EQ(uppercaseTitleInSection(store, &chk, &views, code, c.choice, false, fresh), c.result);
        // fresh names a new version only after a change; with nothing to change the original
        // section is read instead.
        const std::string text = c.result == err::Ok ? storedText(fresh) : storedText(code);
        EXPECT_NE(text.find(c.headerUpper ? "INTERIOR PAINTING" : "Interior Painting"), std::string::npos);
        EXPECT_NE(text.find(c.articleUpper ? "1.1 SUMMARY" : "1.1 Summary"), std::string::npos);
        EXPECT_NE(text.find("Harbour Library"), std::string::npos) << "the project title keeps its case";
        EXPECT_NE(text.find("Section 09 91 23"), std::string::npos) << "the number keeps its case";
    }
}

TEST_F(TitleUppercase, AHeaderThatCannotBeReadKeepsItsTitle)
{
    // No header: only the text's title lines can change.
    const codenum code = add(slot, "099123", testing::partStart(1, "GENERAL", "Summary") +
                                                 testing::paragraphs({"Paint the steel."}), 0);
    codenum fresh = kNoSection;
    // Choice 1 finds no header title and reports no change, while choice 0 still succeeds through
    // the article title alone. A missing header is therefore not an error.
    EXPECT_EQ(uppercaseTitleInSection(store, &chk, &views, code, 1, false, fresh), kNoTitleChange);
    EXPECT_EQ(uppercaseTitleInSection(store, &chk, &views, code, 0, false, fresh), err::Ok);
    EXPECT_NE(storedText(fresh).find("1.1 SUMMARY"), std::string::npos);
}

TEST_F(TitleUppercase, TheCurrentSectionCommandIsOneUndo)
{
    const codenum code = addSection("Interior Painting", "Summary");
    const auto both = [](int& choice) {
        choice = 0;
        return true;
    };
    // The rewrite stores a new version beside the old one, so the count of sections in use rises
    // by one, and undo must bring it back to the same number.
    const int before = store.sectionsInUse(slot);
    EXPECT_EQ(uppercaseSectionTitles(store, chk, &views, code, both), err::Ok);
    EXPECT_EQ(store.sectionsInUse(slot), before + 1);
    // Undo returns the command it took back, which ties the checkpoint to this command.
    EXPECT_EQ(chk.doUndoLast(slot, &views), cmd::UppercaseTitles);
    EXPECT_EQ(store.sectionsInUse(slot), before);
    const auto cancel = [](int&) { return false; };
    EXPECT_EQ(uppercaseSectionTitles(store, chk, &views, code, cancel), err::Cancelled);
    EXPECT_TRUE(capture.notifier.shown.empty()) << "nothing to say for either";
}

TEST_F(TitleUppercase, TheProjectCommandThroughTheStoreWork)
{
    // One section has something to change and the other is in capitals already, so the project run
    // counts 1 and not 2.
    addSection("Interior Painting", "Summary");
    addSection("EXTERIOR PAINTING", "SUMMARY");
    StoreTitleWork work(store, &chk, &views, [](int& choice) {
        choice = 0;
        return true;
    });
    EXPECT_EQ(uppercaseProjectTitles(store, chk, slot, 3, work, &views), 1);
    ASSERT_FALSE(capture.notifier.shown.empty());
    EXPECT_EQ(capture.notifier.shown.back().text, formatMessage(loadString(252), {"1"}));
    // Emptied so that back() below can only be a message of the second run.
    capture.notifier.shown.clear();
    EXPECT_EQ(uppercaseProjectTitles(store, chk, slot, 3, work, &views), 0);
    EXPECT_EQ(capture.notifier.shown.back().text, loadString(253)) << "every title is in capitals now";
}

} // namespace
} // namespace tamrin
