/*
 * Turns short lists of units into two section texts, compares the newer with the older, and checks
 * the status left on the records of the shown list. The compare writes into the shown list: units
 * that exist in the older version alone are copied in, so that list can grow. describe() flattens
 * the result to strings, which the table rows state in full. Two further tests follow the links
 * between the two lists and the alternate texts that travel over them.
 */
#include "NarrowSection.h"

#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/util/ExportStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamrin {
namespace {

// A version of a section: "PART n ..." gives a PART heading, ".n text" a
// paragraph of level 1, "" a blank line.
struct Version : testing::NarrowSection {
    // body() is static because it runs before the base class is built; it could not use members of
    // the object here.
    explicit Version(const std::vector<std::string>& units) : NarrowSection(body(units)) {}
    static std::string body(const std::vector<std::string>& units)
    {
        std::string text;
        // The test looks at the start of the unit, so a paragraph must not begin with the letters
        // PART or it would be written as a plain heading line.
        for (const std::string& u : units)
            text += (u.rfind("PART", 0) == 0 || u.empty()) ? testing::plain(u) : testing::para(u);
        return text;
    }
};

// Each unit of a list as "status number text"; header, footer and blank lines
// (which carry no text) as "status -".
std::vector<std::string> describe(const MyMetaList& list)
{
    std::vector<std::string> out;
    for (const auto& r : list.records) {
        // The status comes first, then the number, then the text. In "1 1 PART 1 - GENERAL" the
        // first 1 is the status and the second the number of the part.
        std::string line = std::to_string(r->compareStatus);
        if (r->type == MetaPara || r->type == MetaPart)
            line += " " + r->number + " " + htmlToPlainText(r->text);
        else
            line += " -";
        out.push_back(line);
    }
    return out;
}

struct ComparePair {
    // The name becomes the end of the test name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    std::vector<std::string> shown;
    std::vector<std::string> before;
    std::vector<std::string> expected; // the units of the shown list after the compare
};

class Compare : public ::testing::TestWithParam<ComparePair> {};

TEST_P(Compare, MarksTheDifferences)
{
    const ComparePair& c = GetParam();
    Version shown(c.shown), before(c.before);
    // The call must come before describe(), since it sets the statuses and inserts the copies. In
    // OneParagraphChanged the four shown units become five.
    shown.meta.compareWith(before.meta);
    std::vector<std::string> units = describe(*shown.meta.metaList);
    // Header, its blank line and the footer frame every list.
    ASSERT_GE(units.size(), 3u);
    // The size check above has to stop the test: with fewer than three entries the erase and the
    // pop_back would run outside the vector.
    units.erase(units.begin(), units.begin() + 2);
    units.pop_back();
    EXPECT_EQ(units, c.expected);
}

const std::vector<std::string> kParts = {"PART 1 - GENERAL", ".1 Scope of work.", ".2 Submittals.",
                                         "PART 2 - PRODUCTS", ".1 Paint.", ".2 Primer."};

// In these rows 4 marks a unit found in the shown version alone and 5 a copy from the older one,
// placed before its replacement where there is one. The statuses 1, 2 and 3 mark units whose text
// is in both. A changed number alone keeps status 1, as ".4 Samples." against ".3 Samples." shows,
// while an unchanged unit after a replaced one gets 2.
INSTANTIATE_TEST_SUITE_P(
    Pairs, Compare,
    ::testing::Values(
        ComparePair{"Identical", kParts, kParts,
                    {"1 1 PART 1 - GENERAL", "1 .1 Scope of work.", "1 .2 Submittals.", "1 2 PART 2 - PRODUCTS",
                     "1 .1 Paint.", "1 .2 Primer."}},
        ComparePair{"OneParagraphChanged",
                    {"PART 1 - GENERAL", ".1 Scope of work.", ".2 Shop drawings.", ".3 Samples."},
                    {"PART 1 - GENERAL", ".1 Scope of work.", ".2 Submittals.", ".3 Samples."},
                    {"1 1 PART 1 - GENERAL", "1 .1 Scope of work.", "5 .2 Submittals.", "4 .2 Shop drawings.",
                     "2 .3 Samples."}},
        ComparePair{"Renumbered", {"PART 1 - GENERAL", ".1 Scope.", ".4 Samples."},
                    {"PART 1 - GENERAL", ".1 Scope.", ".3 Samples."},
                    {"1 1 PART 1 - GENERAL", "1 .1 Scope.", "1 .4 Samples."}},
        ComparePair{"InsertedAndDeleted", {"PART 1 - GENERAL", ".1 Scope.", ".2 New rule.", ".3 Samples."},
                    {"PART 1 - GENERAL", ".1 Scope.", ".2 Samples.", ".3 Old rule."},
                    {"1 1 PART 1 - GENERAL", "1 .1 Scope.", "4 .2 New rule.", "3 .3 Samples.",
                     "5 .3 Old rule."}},
        ComparePair{"PartlessAgainstPartless", {".1 Scope.", ".2 Paint.", ".3 Clean."},
                    {".1 Scope.", ".2 Primer.", ".3 Clean."},
                    {"1 .1 Scope.", "5 .2 Primer.", "4 .2 Paint.", "2 .3 Clean."}},
        // One version with PART headings, one without: compared as one run,
        // never shown as equal.
        ComparePair{"PartlessAgainstParts", {".1 Scope.", ".2 Paint."},
                    {"PART 1 - GENERAL", ".1 Scope.", ".2 Primer."},
                    {"5 1 PART 1 - GENERAL", "3 .1 Scope.", "5 .2 Primer.", "4 .2 Paint."}},
        ComparePair{"PartsOutOfOrder",
                    {"PART 2 - PRODUCTS", ".1 Paint.", "PART 1 - GENERAL", ".1 Scope."},
                    {"PART 1 - GENERAL", ".1 Scope.", "PART 2 - PRODUCTS", ".1 Paint."},
                    {"3 2 PART 2 - PRODUCTS", "3 .1 Paint.", "3 1 PART 1 - GENERAL", "3 .1 Scope."}},
        // Moved units are found again in the one run; a unit changed on the
        // way still shows.
        ComparePair{"PartsOutOfOrderWithAChange",
                    {"PART 2 - PRODUCTS", ".1 Paint.", "PART 1 - GENERAL", ".1 Scope."},
                    {"PART 1 - GENERAL", ".1 Scope.", "PART 2 - PRODUCTS", ".1 Primer."},
                    {"3 2 PART 2 - PRODUCTS", "4 .1 Paint.", "3 1 PART 1 - GENERAL", "3 .1 Scope.",
                     "5 .1 Primer."}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both lists start with seven records. The copy of ".2 Old." goes in at index 4, so "Samples."
// moves from 5 to 6 in the shown list and stays at 5 in the other. The link back must therefore
// say 6, which fails if links are not adjusted after the insertion.
TEST(Compare, LinksPointBothWaysAfterCopiesAreInserted)
{
    Version shown({"PART 1 - GENERAL", ".1 Scope.", ".2 New.", ".3 Samples."});
    Version before({"PART 1 - GENERAL", ".1 Scope.", ".2 Old.", ".3 Samples."});
    shown.meta.compareWith(before.meta);
    const MyMetaList& mine = *shown.meta.metaList;
    const MyMetaList& theirs = *before.meta.metaList;
    int links = 0;
    for (std::size_t i = 0; i < mine.size(); ++i) {
        const std::size_t j = mine.records[i]->match;
        // The new unit and the inserted copy have no partner, so they are passed over and not
        // counted.
        if (j == DocMeta::npos) continue;
        ASSERT_LT(j, theirs.size());
        EXPECT_EQ(theirs.records[j]->match, i);
        EXPECT_EQ(htmlToPlainText(theirs.records[j]->text), htmlToPlainText(mine.records[i]->text));
        ++links;
    }
    // Six links are expected here: header, blank line, part heading, two paragraphs and footer.
    EXPECT_EQ(links, static_cast<int>(theirs.size()) - 1) << "every record of the old version but .2 Old";
}

TEST(Compare, AlternateTextsReplaceMatchedRecords)
{
    Version shown({".1 Scope.", ".2 Paint."});
    Version before({".1 Scope.", ".2 Paint."});
    DocMeta french;
    french.text = "Portee.  ";
    // Index 2 is the first paragraph, after the header and its blank line, as there is no part
    // heading. The record keeps a bare pointer, so french must live until the texts are taken.
    before.meta.metaList->records[2]->alternate = &french;
    shown.meta.compareWith(before.meta);
    shown.meta.takeAlternateTexts();
    // The text arrives through the match of the two records and loses its trailing blanks. Record
    // 3 has a match too, but no alternate, and keeps its own text.
    EXPECT_EQ(shown.meta.metaList->records[2]->text, "Portee.");
    EXPECT_EQ(shown.meta.metaList->records[3]->text, "Paint.");
}

} // namespace
} // namespace tamrin
