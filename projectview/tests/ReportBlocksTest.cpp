// The report building blocks: banner, wrapping, keys, collections and loading.
#include "ReportTestSupport.h"
#include "projectview/reports/ReportCollections.h"
#include "projectview/reports/ReportSections.h"
#include "projectview/reports/RenumberBlock.h"
#include "projectview/reports/ReportStrings.h"
#include "sectiontext/meta/CompileMetaDataReferences.h"
#include "platform/FixedField.h"
#include "store/file/SectionEntry.h"

#include <cstring>

#include <gtest/gtest.h>

namespace tamrin {
namespace {

// Checks the pieces reports are made of, first on plain values and then on sections of a
// store-made project. In the second half loadSectionMetadata fills a metadata list and a reference
// element, and compileSectionReferences then turns these into a block of text through a callback,
// so a load must succeed before a compile. Golden files and exact strings fix the layout down to
// single blanks.
TEST(ReportBlocks, BannerCentresTitlesByLength)
{
    testing::FixedReportClock clock;
    // Title line "Related Sections of " + name: lengths 77 and 78 and a short one.
    const std::string prefix = reportString(reportstr::RelatedTitle, {""});
    const struct {
        std::size_t length;
        std::size_t blanks;
    } cases[] = {{77, 1}, {78, 0}, {79, 0}, {prefix.size() + 5, (79 - prefix.size() - 5) / 2}};
    // The left margin is half of what remains of 79 columns, rounded down: 77 leaves 2 and gives 1
    // blank, 78 leaves 1 and gives none.
    for (const auto& c : cases) {
        ReportLines lines;
        writeReportBanner(reportstr::RelatedTitle, reportstr::DateLine, std::string(c.length - prefix.size(), 'P'),
                          lines);
        ASSERT_EQ(lines.size(), 6u);
        // The size is margin plus title, so no blanks are added on the right.
        EXPECT_EQ(lines[1].size(), c.length + c.blanks) << c.length;
        EXPECT_EQ(lines[1].find_first_not_of(' '), c.blanks) << c.length;
        EXPECT_EQ(lines[2], std::string(c.blanks, ' ') + std::string(c.length, '_'));
        // The newline is part of this entry, so the rule of 79 dashes comes after an empty line
        // although the banner counts six entries.
        EXPECT_EQ(lines[5], "\n" + std::string(79, '-'));
        writeReportBanner(reportstr::RelatedTitle, reportstr::DateLine, "again", lines);
        EXPECT_EQ(lines.size(), 6u) << "a banner goes only into an empty report";
    }
}

TEST(ReportBlocks, DateIsLongFormInTheInterfaceLanguage)
{
    const QDateTime when(QDate(2026, 12, 17), QTime(15, 4, 5));
    EXPECT_EQ(longDateTimeText(when, false), "Thursday, December 17, 2026 15:04:05");
    // The accented letter is the single byte 0xE9. The literal is split after it because the c
    // that follows is also a hex digit and would become part of the escape.
    EXPECT_EQ(longDateTimeText(when, true), "jeudi 17 d\xe9" "cembre 2026 15:04:05");
}

TEST(ReportBlocks, WrapWithOneTabWrapsAt71AndIndents)
{
    std::string words;
    // The words come to 130 characters, each with a blank behind it. The line up to word10 is 66
    // long, and word11 would take it to 73, so the first break falls at 66.
    for (int i = 0; i < 20; ++i)
        words += "word" + std::to_string(i) + " ";
    const std::string wrapped = wrapReportText(words, 1);
    const std::size_t cut = wrapped.find('\n');
    ASSERT_NE(cut, std::string::npos);
    EXPECT_LE(cut, 71u);
    EXPECT_GT(cut, 64u) << "the first line fills its 71 columns";
    EXPECT_EQ(wrapped.substr(cut, 2), "\n\t");
    EXPECT_EQ(wrapped.back(), '9') << "each line trimmed on the right";
    EXPECT_EQ(wrapReportText("short text  ", 1), "short text");
    std::string joined;
    // A break is a newline and a tab; stepping over the tab and adding one blank restores what the
    // wrapping replaced.
    for (std::size_t at = 0; at < wrapped.size(); ++at)
        if (wrapped[at] == '\n')
            at += 1, joined += ' ';
        else
            joined += wrapped[at];
    // The added blank stands for the one trimmed from the end of the text.
    EXPECT_EQ(joined + " ", words) << "nothing lost by wrapping";
}

TEST(ReportBlocks, ReportKeysOfSectionNumbers)
{
    // A suffix of 0x82 appears as .02, but only behind a six-digit number; a five-digit number is
    // returned as stored, with neither blanks nor suffix.
    const struct {
        const char* stored;
        int sub;
        const char* key;
    } cases[] = {{"051200", 0, "05 12 00"}, {"051200", 0x80 + 2, "05 12 00.02"}, {"05120", 0x80 + 2, "05120"},
                 {"05120", 0, "05120"}};
    for (const auto& c : cases) {
        SectionEntry e;
        // Only the digits are copied, without a terminating null, so the remainder of the field
        // stays as SectionEntry set it.
        std::copy_n(c.stored, std::strlen(c.stored), e.number.begin());
        e.numberSuffix1 = static_cast<std::uint8_t>(c.sub);
        EXPECT_EQ(e.reportNumberText(), c.key) << c.stored;
    }
}

TEST(ReportBlocks, CollectionsSortBytewiseAndKeepOneCitingEntry)
{
    CMapStringToMyString texts;
    for (const char* k : {"b", "\xe9t\xe9", "B", "a"})
        texts.setAt(k, k);
    // Setting a key that exists replaces its value, so there are still four keys.
    texts.setAt("a", "replaced");
    std::vector<std::string> keys;
    for (const auto& [k, v] : texts.entries())
        keys.push_back(k);
    // Capital B (0x42) comes before a (0x61). Compared as signed characters, 0xE9 would be
    // negative and come first.
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "b", "\xe9t\xe9"})) << "unsigned bytes: 0xE9 sorts last";
    EXPECT_EQ(*texts.lookup("a"), "replaced");
    EXPECT_EQ(texts.lookup("c"), nullptr);

    CListRefIDElement first, second;
    copyToField(first.keys[0].number, "09 91 00");
    copyToField(second.keys[0].number, "05 12 00");
    CListSectionNbrElement cited;
    cited.addCiting(first);
    cited.addCiting(second);
    cited.addCiting(second); // the last one again
    // A repeat is dropped even when another entry was added in between, so the four calls leave
    // two citing sections.
    cited.addCiting(first);
    EXPECT_EQ(cited.citing().size(), 2u);
    EXPECT_TRUE(cited.contains(second));
    // The numbers come back sorted, not in the order of adding, which was 09 91 00 first.
    EXPECT_EQ(cited.sortedCitingNumbers(), (std::vector<std::string>{"05 12 00", "09 91 00"}));
}

class ReportLoading : public testing::StoreFixture {};

TEST_F(ReportLoading, HeaderlessSectionGivesMinus75AndIsReleased)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(3, slot, 0, 1, false, path("job.spp"), true), err::Ok);
    const codenum headed = add(slot, "051200", testing::headedSection("05 12 00", "Structural Steel",
                                                                      {"Section 09 91 00 - Painting."}), 0);
    // A section of two empty lines has no page header to find.
    const codenum bare = add(slot, "099100", std::string("\0\r\n\0\r\n", 6), 0);
    std::unique_ptr<MyMetaList> list;
    CListRefIDElement e;
    EXPECT_EQ(loadSectionMetadata(store, bare, list, &e, nullptr, 0, false), kHeaderUnreadable);
    // The failed load must not leave the section open.
    EXPECT_FALSE(store.isSectionOpen(bare));
    // The same list and element are used again after the failure, so a failed load must leave them
    // fit for another.
    ASSERT_EQ(loadSectionMetadata(store, headed, list, &e, nullptr, 0, false), err::Ok);
    EXPECT_FALSE(store.isSectionOpen(headed));
    EXPECT_STREQ(e.keys[0].number, "05 12 00");
    EXPECT_STREQ(e.keys[0].title, "Structural Steel");
    ASSERT_TRUE(list);
    std::string block;
    // The callback adds one letter, so the expected text shows that it ran once and that the
    // separator was added after it.
    compileSectionReferences(*list, block, &e, nullptr, [](const CompileMetaDataReferences&, std::string& b) { b += "B"; });
    EXPECT_EQ(block, "B" + reportSeparator());
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e.at(0)->numberText(), "09 91 00");
}

TEST_F(ReportLoading, RenumberingBlockIsGolden)
{
    int slot = 0;
    ASSERT_EQ(store.createProject(3, slot, 0, 1, false, path("job.spp"), true), err::Ok);
    const codenum code = add(slot, "09900", testing::headedSection("09900", "Painting",
                                                                   {"Section 05120 - Structural Steel.",
                                                                    "Section 05500 - Metal Fabrications.",
                                                                    "Section 09250 - Gypsum Board."}), 0);
    std::unique_ptr<MyMetaList> list;
    CListRefIDElement e;
    ASSERT_EQ(loadSectionMetadata(store, code, list, &e, nullptr, 0, false), err::Ok);
    std::string blocks;
    const RenumberRecord section{"09900", "Painting", "099100", "Painting"};
    compileSectionReferences(*list, blocks, &e, nullptr, [&](const CompileMetaDataReferences& pass, std::string& b) {
        // The references are already collected when the callback runs, so the new numbers set here
        // reach the formatting below. The three citations cover a changed title, an unchanged
        // title and, for 09250, no new number at all.
        e.forEach([](RefIDElem& r) {
            if (r.numberText() == "05120") {
                r.setNewNumber("051200");
                r.setNewTitle("Structural Steel Framing");
                r.rewriteState = 0x02;
            } else if (r.numberText() == "05500") {
                r.setNewNumber("055000");
                r.setNewTitle("Metal Fabrications");
            }
        });
        formatRenumberBlock(b, section, false, pass, "09250");
        // This record has an empty third field and a different title. Both calls append to the
        // same text, so one golden file covers both forms.
        const RenumberRecord renamed{"09900", "Painting", "", "Interior Painting"};
        formatRenumberBlock(b, renamed, true, pass, "");
    });
    testing::expectReportGolden("renumber_block.golden", blocks);
}

} // namespace
} // namespace tamrin
