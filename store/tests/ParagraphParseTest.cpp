// Paragraphs and their levels from the plain text of imported documents.
#include "store/import/PARParse.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

struct Para {
    int level;
    std::string text;
    bool operator==(const Para&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Para& p)
{
    return os << "{" << p.level << ", \"" << p.text << "\"}";
}

// Every paragraph of every batch, with a "|" entry between batches.
std::vector<Para> parse(const std::string& text, bool division = false, bool french = false)
{
    PARParse parser(text, division, french);
    ParagraphTable table;
    std::vector<Para> out;
    while (parser.fillTable(table)) {
        for (const ImportParagraph& p : table.entries)
            out.push_back({p.level, p.text});
        out.push_back({-1, "|"});
    }
    return out;
}

TEST(ParagraphParse, PartsArticlesAndSubParagraphs)
{
    const auto got = parse("PART 2 - PRODUCTS\r\n"
                           "2.1 MATERIALS .1 Steel to CSA G40.21.\r\n"
                           ".2 Paint\tprimer.  \r\n"
                           ".1 First coat.\r\n"
                           ".2 Second coat.\r\n"
                           ".3 Third coat.\r\n"
                           ".3 Touch up.\r\n");
    const std::vector<Para> expected = {
        {0, "PART 2 - PRODUCTS"}, {-1, "|"},                 // 2.1 ends the PART heading's block
        {0, "2.1 MATERIALS"}, {1, ".1 Steel to CSA G40.21."}, // the marker starts a paragraph on the same line
        {1, ".2 Paint primer."},                              // tab as blank, trailing blanks gone
        {2, ".1 First coat."}, {2, ".2 Second coat."},
        {PARParse::kWarningLevel, "Paragraph level is uncertain"}, // a third-depth .2 under a second-depth .2
        {2, ".3 Third coat."},
        {1, ".3 Touch up."},                                  // climbs back to depth 2, whose number is 2
        {-1, "|"}};
    EXPECT_EQ(got, expected);
}

TEST(ParagraphParse, NotesRunOnOverMarkersUnlessASentenceEnded)
{
    EXPECT_EQ(parse("1.1 A\r\nSPEC NOTE: Choose .3 below if needed.\r\n"),
              (std::vector<Para>{{0, "1.1 A"}, {1, "Choose .3 below if needed."}, {-1, "|"}}));
    EXPECT_EQ(parse("1.1 A\r\nSPEC NOTE:   Delete this. .1 Keep this.\r\n"),
              (std::vector<Para>{{0, "1.1 A"}, {1, "Delete this."}, {1, ".1 Keep this."}, {-1, "|"}}));
    // A colon beyond the note word's reach makes no note.
    EXPECT_EQ(parse("SPEC NOTE and a long explanation that goes on: here\r\n"),
              (std::vector<Para>{{0, "SPEC NOTE and a long explanation that goes on: here"}, {-1, "|"}}));
}

TEST(ParagraphParse, AThirdDepthTwoUnderASecondDepthTwoIsUncertain)
{
    const auto got = parse("1.1 A\r\n.1 a\r\n.2 b\r\n.1 c\r\n.2 d\r\n", false, false);
    // .2 at depth 3 under depth 2's .2: flagged, then the warning.
    ASSERT_GE(got.size(), 6u);
    EXPECT_EQ(got[4], (Para{2, ".2 d"}));
    EXPECT_EQ(got[5], (Para{PARParse::kWarningLevel, "Paragraph level is uncertain"}));
    EXPECT_EQ(parse("1.1 A\r\n.1 a\r\n.2 b\r\n.1 c\r\n.2 d\r\n", false, true)[5].text,
              "Le niveau de ce paragraphe est incertain");
}

TEST(ParagraphParse, DivisionSectionsNumberArticlesAlone)
{
    EXPECT_EQ(parse("3 SCOPE\r\n", true), (std::vector<Para>{{0, "3 SCOPE"}, {-1, "|"}}));
    // After an article numbered n.n the flag is off: the same line is plain text.
    const auto got = parse("1.1 A\r\n3 SCOPE\r\n", true);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1], (Para{0, "3 SCOPE"}));
    EXPECT_EQ(parse("4 SCOPE\r\n", false), (std::vector<Para>{{0, "4 SCOPE"}, {-1, "|"}}));
}

TEST(ParagraphParse, BatchesHoldAtMost120EntriesWarningsIncluded)
{
    std::string text = "1.1 A\r\n.1 a\r\n.2 b\r\n.1 c\r\n";
    for (int i = 0; i < 200; ++i)
        text += ".2 d\r\n"; // each an uncertain paragraph with its warning
    PARParse parser(text, false, false);
    ParagraphTable table;
    std::size_t total = 0, warnings = 0;
    while (parser.fillTable(table)) {
        EXPECT_LE(table.entries.size(), ParagraphTable::kCapacity);
        for (std::size_t i = 0; i < table.entries.size(); ++i) {
            total += 1;
            if (table.entries[i].level == PARParse::kWarningLevel) {
                ++warnings;
                ASSERT_GT(i, 0u) << "a warning follows its paragraph in the same batch";
            }
        }
    }
    EXPECT_EQ(total, 4u + 200u + warnings);
    EXPECT_GE(warnings, 1u);
}

TEST(ParagraphParse, EmptyLinesAndPlainText)
{
    EXPECT_EQ(parse("Some text\r\n\r\nMore"), (std::vector<Para>{{0, "Some text"}, {0, ""}, {0, "More"}, {-1, "|"}}));
    EXPECT_TRUE(parse("").empty());
}

} // namespace
} // namespace tamrin
