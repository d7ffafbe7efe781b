#include "sectiontext/meta/CompileMetaDataStrings.h"

#include "NarrowSection.h"
#include "platform/FixedField.h"
#include "sectiontext/meta/DocExportMeta.h"
#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/meta/TextMatch.h"
#include "sectiontext/testing/PlainComparedText.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace tamrin {
namespace {

// ------------------------------------------------------------ text matches

struct MatchCase {
    const char* text;
    const char* search;
    int ignoreCase;
    int mode;
    bool withMarks;
    // Expected: every hit as "position/length", then the flags of the first.
    std::vector<std::string> hits;
    int boundary;
    int bracketDepth;
    int alone;
    int exactCase;
    int capitalisation;
};

class TextMatches : public ::testing::TestWithParam<MatchCase> {};

TEST_P(TextMatches, FindEveryHitWithItsFlags)
{
    const MatchCase& c = GetParam();
    TextMatch tm;
    initTextMatch(tm);
    tm.ignoreCase = c.ignoreCase;
    tm.mode = c.mode;
    tm.searchText = c.search;
    std::vector<std::string> hits;
    TextMatch first;
    int start = 1;
    for (int guard = 0; guard < 100; ++guard) {
        int end = 0;
        if (!findTextMatch(c.text, start, end, tm, c.withMarks)) break;
        if (hits.empty()) first = tm;
        hits.push_back(std::to_string(tm.position) + "/" + std::to_string(tm.length));
        ASSERT_GT(end, start) << "the search always moves on";
        start = end;
    }
    EXPECT_EQ(hits, c.hits);
    // The record's own bytes searched (where they tell) find what its prepared text does.
    EXPECT_EQ(testing::rawSearchMismatch(c.text, c.withMarks, tm), "");
    if (hits.empty()) return;
    EXPECT_EQ(first.boundary, c.boundary);
    EXPECT_EQ(first.bracketDepth, c.bracketDepth);
    EXPECT_EQ(first.aloneInBrackets, c.alone);
    EXPECT_EQ(first.exactCase, c.exactCase);
    EXPECT_EQ(first.capitalisation, c.capitalisation);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextMatches,
    ::testing::Values(
        // A word broken at a line end is one word only where marks are read.
        MatchCase{"prepar\xB8<br>ation of work", "preparation", 1, 1, true, {"1/16"}, 0, 0, 0, 1, 1},
        MatchCase{"prepar\xB8<br>ation of work", "preparation", 1, 1, false, {}, 0, 0, 0, 0, 0},
        // Two words: any blanks or a line break between, unless blanks must match.
        MatchCase{"wood   stain and wood<br>stain", "wood stain", 1, 1, false, {"1/12", "18/13"}, 0, 0, 0, 1, 1},
        MatchCase{"wood   stain and wood stain", "wood stain", 1, 2, false, {"18/10"}, 0, 0, 0, 1, 1},
        MatchCase{"woodstain, wood stains, wood stain", "wood stain", 1, 1, false, {"12/10", "25/10"}, 2, 0, 0, 1,
                  1},
        // Whole words: a letter or an apostrophe after the hit, a letter before it.
        MatchCase{"the owner's", "owner", 1, 1, false, {"5/5"}, 2, 0, 0, 1, 1},
        MatchCase{"repaint", "paint", 1, 1, false, {"3/5"}, 1, 0, 0, 1, 1},
        // Brackets.
        MatchCase{"Use [ Paint ] here", "paint", 1, 1, false, {"7/5"}, 0, 1, 1, 0, 2},
        MatchCase{"Use [Paint or stain] here", "paint", 1, 1, false, {"6/5"}, 0, 1, 0, 0, 2},
        MatchCase{"[a] then paint", "paint", 1, 1, false, {"10/5"}, 0, 0, 0, 1, 1},
        // Case.
        MatchCase{"PAINT Paint paint", "Paint", 1, 1, false, {"1/5", "7/5", "13/5"}, 0, 0, 0, 0, 3},
        MatchCase{"PAINT Paint paint", "Paint", 0, 1, false, {"7/5"}, 0, 0, 0, 1, 2},
        // OEM letters compare as their ANSI form, folded.
        MatchCase{"B\x90TON et b\x82ton", "b\xE9ton", 1, 1, false, {"1/5", "10/5"}, 0, 0, 0, 0, 3},
        // Nothing to look for finds nothing, and never loops.
        MatchCase{"paint", "", 1, 1, false, {}, 0, 0, 0, 0, 0},
        MatchCase{"paint", "   ", 1, 2, false, {}, 0, 0, 0, 0, 0},
        MatchCase{"12 - 3", "-", 1, 1, false, {"4/1"}, 0, 0, 0, 1, 99},
        // The first word's places: one letter, two at the very end, a start
        // left short at the end, hits side by side, one across the first
        // sixteen bytes, capitals folded.
        MatchCase{"a ba a", "a", 1, 1, false, {"1/1", "4/1", "6/1"}, 0, 0, 0, 1, 1},
        MatchCase{"xxxxxxxxxxxxxxxxxxxxxxxxxxxxab", "ab", 1, 1, false, {"29/2"}, 1, 0, 0, 1, 1},
        MatchCase{"xxxxxxxxxxxxxxxxxxxxxxxxxxxx th", "the", 1, 1, false, {}, 0, 0, 0, 0, 0},
        MatchCase{"aaaa", "aa", 1, 1, false, {"1/2", "3/2"}, 2, 0, 0, 1, 1},
        MatchCase{"0123456789abcdthe end", "the", 1, 1, false, {"15/3"}, 1, 0, 0, 1, 1},
        MatchCase{"xTHe and THE", "the", 1, 1, false, {"2/3", "10/3"}, 1, 0, 0, 0, 99},
        // Capitals over several words: every word with a letter counts, but one of mixed case.
        MatchCase{"Wood Stain", "wood stain", 1, 1, false, {"1/10"}, 0, 0, 0, 0, 2},
        MatchCase{"WOOD<br>STAIN", "wood stain", 1, 1, false, {"1/13"}, 0, 0, 0, 0, 3},
        MatchCase{"Wood STAIN", "wood stain", 1, 1, false, {"1/10"}, 0, 0, 0, 0, 0},
        MatchCase{"WoOD stain", "wood stain", 1, 1, false, {"1/10"}, 0, 0, 0, 0, 1},
        MatchCase{"12 stain", "12 stain", 1, 2, false, {"1/8"}, 0, 0, 0, 1, 1},
        // Line breaks beside a hit read as blanks; none is ever inside one.
        MatchCase{"paint<br>paints", "paint", 1, 1, false, {"1/5", "10/5"}, 0, 0, 0, 1, 1},
        MatchCase{"re<br>paint<br>ed", "paint", 1, 1, false, {"7/5"}, 0, 0, 0, 1, 1},
        MatchCase{"a<br>b and <br", "br", 1, 1, false, {"13/2"}, 0, 0, 0, 1, 1},
        MatchCase{"a<br>b", "r>", 1, 1, false, {}, 0, 0, 0, 0, 0},
        MatchCase{"[<br>Paint<br>] [ paint ]", "paint", 1, 1, false, {"6/5", "19/5"}, 0, 1, 1, 0, 2},
        MatchCase{"x<br>[<br>paint]", "paint", 0, 1, false, {"11/5"}, 0, 1, 1, 1, 1},
        MatchCase{"[paint<br>x]", "paint", 1, 1, false, {"2/5"}, 0, 1, 0, 1, 1},
        // A broken word joined elsewhere in the record: found all the same.
        MatchCase{"the pre\xB8<br>pared paint", "paint", 1, 1, true, {"19/5"}, 0, 0, 0, 1, 1}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The prepared text's stretches against a byte-by-byte mapping: line breaks,
// broken words, marks and angle brackets that are neither, at either end,
// with one prepared text kept for records of every length in turn.
TEST(PreparedText, StretchesMapEveryByteAsAByteLoopDoes)
{
    std::mt19937 rng(4047);
    const std::string pieces[] = {"ab", "<br>", "\xB8<br>", "<b", "\xB8", "<", "r>", " ", "The", "\x90", "<br"};
    PreparedText kept;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (int k = static_cast<int>(rng() % 10); k > 0; --k) text += pieces[rng() % std::size(pieces)];
        const bool withMarks = rng() % 2, fold = rng() % 2;
        ASSERT_EQ(testing::preparedMismatch(text, withMarks, fold), "") << text << " marks " << withMarks;
        kept.prepare(text, withMarks, fold);
        const PreparedText fresh(text, withMarks, fold);
        ASSERT_EQ(kept.compared(), fresh.compared()) << text;
        for (std::size_t k = 0; k <= fresh.compared().size(); ++k) ASSERT_EQ(kept.originOf(k), fresh.originOf(k));
    }
}

// A record's own bytes searched against its prepared text: line breaks,
// broken words, brackets, blanks, apostrophes and accented capitals
// anywhere, for texts of one word (searched in the raw bytes) and of several
// (which prepare the text), each case option, with and without marks.
TEST(RawByteSearch, FindsWhatThePreparedTextFinds)
{
    std::mt19937 rng(4052);
    const std::string pieces[] = {"the", "The", "THE", "les", "L", "es", " ", "  ", "<br>", "\xB8<br>", "\xB8", "<",
                                  "br", "r>", "[", "]", "[<br>", "<br>]", "'", "b\x82ton", "B\x90TON", "x", "\xB0", "-", "th", "e"};
    const char* searches[] = {"the", "The", "les", "e", "E", "b\xE9ton", "\xC9", "br", "r>", "<b", "[", "'",
                              "th", "-", "the les", " the", "es ", "x"};
    int raw = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int k = static_cast<int>(rng() % 14); k > 0; --k) text += pieces[rng() % std::size(pieces)];
        TextMatch tm;
        initTextMatch(tm);
        tm.ignoreCase = static_cast<int>(rng() % 3);
        tm.mode = 1 + static_cast<int>(rng() % 2);
        tm.searchText = searches[rng() % std::size(searches)];
        const bool withMarks = rng() % 2;
        bool searchedRaw = false;
        ASSERT_EQ(testing::rawSearchMismatch(text, withMarks, tm, &searchedRaw), "")
            << "'" << text << "' / '" << tm.searchText << "' case " << tm.ignoreCase << " mode " << tm.mode
            << " marks " << withMarks;
        raw += searchedRaw;
    }
    EXPECT_GT(raw, 10000) << "most searches read the raw bytes";
}

// The quick look at a record may only ever spare records the full search
// would find nothing in.
TEST(TextMatchFilter, NeverRulesOutARecordWithAHit)
{
    std::mt19937 rng(1108);
    const std::string pieces[] = {"paint", "Paint", "PAINT", " ", "<br>", "\xB8<br>", "b\x82ton", "B\x90TON", "[", "]",
                                  "pa", "int", "'s", "wood", "stain", "  "};
    const char* searches[] = {"paint", "b\xE9ton", "wood stain", "int", "pa int", "PAINT", "s"};
    int ruledOut = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (int k = static_cast<int>(rng() % 12); k > 0; --k) text += pieces[rng() % std::size(pieces)];
        TextMatch tm;
        initTextMatch(tm);
        tm.ignoreCase = 1 + static_cast<int>(rng() % 2);
        tm.mode = 1 + static_cast<int>(rng() % 2);
        tm.searchText = searches[rng() % std::size(searches)];
        const bool withMarks = rng() % 2;
        if (TextMatchFilter(tm).mayMatch(text, withMarks)) continue;
        ++ruledOut;
        int end = 0;
        EXPECT_EQ(findTextMatch(text, 1, end, tm, withMarks), nullptr) << text << " / " << tm.searchText;
    }
    EXPECT_GT(ruledOut, 500) << "the filter does rule records out";

    // A first character that no byte of section text compares equal to.
    TextMatch odd;
    initTextMatch(odd);
    odd.ignoreCase = 1;
    odd.searchText = "\x81x";
    EXPECT_FALSE(TextMatchFilter(odd).mayMatch("abc \x81x", false));
}

// ------------------------------------------------------------------ the pass

struct Searched : testing::NarrowSection {
    Searched(const std::string& body, const FindTextSettings& s) : NarrowSection(body)
    {
        CompileMetaDataStrings pass(*meta.metaList, &hits, &map, s);
        pass.exportToList(0, 1);
    }
    CListTxStrElement hits;
    CMapStringToTextStr map;
};

using testing::para;
using testing::plain;

FindTextSettings find(const char* text)
{
    FindTextSettings s;
    copyToField(s.findText, text);
    return s;
}

TEST(TextSearchPass, SectionsWithoutTheWordAreRuledOutBeforeTheyAreBuilt)
{
    const std::string with = plain("SECTION 1") + plain("") + para(".1 Touch up galvanized steel.");
    const std::string without = plain("SECTION 1") + plain("") + para(".1 Paint the steel.");
    FindTextSettings s = find("GALVANIZED");
    EXPECT_TRUE(CompileMetaDataStrings::sectionMayHold(with, s));
    EXPECT_FALSE(CompileMetaDataStrings::sectionMayHold(without, s));
    s.matchCase = 2;
    EXPECT_FALSE(CompileMetaDataStrings::sectionMayHold(with, s)) << "capitals asked for";
    EXPECT_TRUE(CompileMetaDataStrings::sectionMayHold(plain("1.1 GALVA\xB8<br>NIZED"), s)) << "a broken word";
}

TEST(TextSearchPass, CaseFormsFallUnderOneItemUnlessKeptApart)
{
    const std::string body = para(".1 Paint and PAINT.") + para(".2 paint.");
    Searched merged(body, find("paint"));
    ASSERT_EQ(merged.hits.size(), 1u);
    EXPECT_EQ(merged.hits.at(0)->key(), "paint");
    EXPECT_EQ(merged.hits.at(0)->occurrenceCount, 3);
    EXPECT_EQ(merged.hits.at(0)->paragraphHits, 3);
    FindTextSettings apart = find("paint");
    apart.caseFormsApart = 2;
    Searched kept(body, apart);
    EXPECT_EQ(kept.hits.size(), 3u);
    // Forms that come and go in turn each keep their own count.
    Searched alternating(para(".1 Paint, PAINT, Paint and Paint.") + para(".2 PAINT."), apart);
    ASSERT_EQ(alternating.hits.size(), 2u);
    ASSERT_NE(alternating.map.lookup("Paint"), nullptr);
    ASSERT_NE(alternating.map.lookup("PAINT"), nullptr);
    EXPECT_EQ(alternating.map.lookup("Paint")->occurrenceCount, 3);
    EXPECT_EQ(alternating.map.lookup("PAINT")->occurrenceCount, 2);
}

TEST(TextSearchPass, EachTableHitOnceAndPartsAndKindsAsSelected)
{
    const std::string body = plain("PART 1 - GENERAL") + plain("1.1 PAINT SYSTEMS") + plain("") +
                             plain("    Paint   Coats") + plain("    Primer  1") + plain("    Paint   2") +
                             plain("") + para(".1 Paint the doors.") + plain("") + plain("PART 2 - PRODUCTS") +
                             plain("") + plain("2.1 PRODUCTS") + plain("") + para(".1 Paint.");
    Searched all(body, find("paint"));
    ASSERT_EQ(all.hits.size(), 1u);
    const TxStrElem& item = *all.hits.at(0);
    EXPECT_EQ(item.occurrenceCount, 5);
    EXPECT_EQ(item.titleHits, 1);
    EXPECT_EQ(item.paragraphHits, 2);
    EXPECT_EQ(item.firstPart, 1);
    const auto* tableHit = static_cast<TxStrItemInstance*>(item.occurrences()->at(1));
    ASSERT_NE(tableHit->record, nullptr);
    EXPECT_EQ(tableHit->record->type, MetaTable);
    ASSERT_NE(tableHit->paragraph, nullptr);
    EXPECT_EQ(tableHit->paragraph->type, MetaCSCTtl) << "the title the table stands under";

    FindTextSettings part2 = find("paint");
    part2.partMask = 1 << 2;
    Searched second(body, part2);
    ASSERT_EQ(second.hits.size(), 1u);
    EXPECT_EQ(second.hits.at(0)->occurrenceCount, 1);
    const auto* productHit = static_cast<TxStrItemInstance*>(second.hits.at(0)->occurrences()->at(0));
    EXPECT_EQ(productHit->part, 2);
    EXPECT_STREQ(productHit->path, "2.1.1");

    FindTextSettings tablesOnly = find("paint");
    tablesOnly.kindMask = 1 << 4;
    EXPECT_EQ(Searched(body, tablesOnly).hits.at(0)->occurrenceCount, 2);
}

// A word broken over two lines is found in a paragraph as in a title, and a
// hit under a PART heading names that PART before any title of it.
TEST(TextSearchPass, BrokenWordsInParagraphsAndThePartAboveTheHit)
{
    const std::string body = plain("PART 1 - GENERAL") + plain("1.1 SCOPE") + plain("") +
                             para(".1 Touch up galva\xB8") + para("nized steel.") + plain("") +
                             plain("PART 2 - PRODUCTS") + plain("") + para("SPEC NOTE: Galvanized finishes.");
    Searched s(body, find("galvanized"));
    ASSERT_EQ(s.hits.size(), 1u);
    const TxStrElem& item = *s.hits.at(0);
    ASSERT_EQ(item.occurrenceCount, 2);
    EXPECT_EQ(item.paragraphHits, 1);
    const auto* broken = static_cast<TxStrItemInstance*>(item.occurrences()->at(0));
    EXPECT_EQ(broken->part, 1);
    const auto* note = static_cast<TxStrItemInstance*>(item.occurrences()->at(1));
    EXPECT_EQ(note->part, 2) << "not the PART of the last title's number";
}

TEST(TextSearchPass, HitsOutlivingTheirSectionPointIntoItNoMore)
{
    auto s = std::make_unique<Searched>(plain("PART 1 - GENERAL") + plain("1.1 SCOPE") + plain("") +
                                            para(".1 Paint."),
                                        find("paint"));
    ASSERT_EQ(s->hits.size(), 1u);
    const auto* hit = static_cast<TxStrItemInstance*>(s->hits.at(0)->occurrences()->at(0));
    ASSERT_NE(hit->paragraph, nullptr);
    MetaData::freeMetaList(s->meta.takeMetaList());
    EXPECT_EQ(hit->record, nullptr);
    EXPECT_EQ(hit->paragraph, nullptr) << "the title went with its list";
}

TEST(TextSearchPass, HitsOfARecordAreFiledOnIt)
{
    Searched s(para(".1 Paint, [paint] and paint."), [] {
        FindTextSettings f = find("paint");
        f.aloneInBrackets = 2;
        return f;
    }());
    ASSERT_EQ(s.hits.size(), 1u);
    const DocMeta& record = *s.meta.metaList->records[2];
    ASSERT_NE(record.textHits, nullptr);
    ASSERT_EQ(record.textHits->size(), 1u);
    EXPECT_EQ(static_cast<TxStrItemInstance*>(record.textHits->at(0))->position, 9);
    EXPECT_EQ(record.textHits->owner(), s.hits.at(0));
}

// A section whose header record is empty never runs the header emitter: the
// title walked before (here freed since) must not reach the next walk's hits.
TEST(TextSearchPass, NoTitleOfAnEarlierSectionReachesTheNext)
{
    MyMetaList list;
    auto header = std::make_unique<DocMeta>();
    header->setCode(element::Header); // empty text: no display line
    list.add(std::move(header));
    auto title = std::make_unique<DocMeta>();
    title->setCode(element::CscTitle);
    title->text = "1.1 SCOPE";
    auto paragraph = std::make_unique<DocMeta>();
    paragraph->setCode(1);
    paragraph->number = ".1";
    paragraph->text = "Paint.";
    list.add(std::move(title));
    list.add(std::move(paragraph));
    CListTxStrElement hits;
    CompileMetaDataStrings pass(list, &hits, nullptr, find("paint"));
    pass.exportToList(0, 1);
    pass.metaList->records.erase(pass.metaList->records.begin() + 1); // the title goes
    pass.textMap->removeAll();
    hits.clear();
    pass.exportToList(0, 1);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(static_cast<TxStrItemInstance*>(hits.at(0)->occurrences()->at(0))->paragraph, nullptr);
}

} // namespace
} // namespace tamrin
