/*
 * Follows references to sections and standards from the markup into the maps of a section body, on
 * into the parser's summaries of a whole run, and back into the tree when a section is renumbered.
 * Each item in a map lists its occurrences, and an occurrence of a section reference points to the
 * tag it came from. Renumbering needs that link to reach the tags, whereas the parser's summaries
 * outlive the tree and have it cut. Most tests read the same fixture, references.sgm, so a change
 * to it shifts the counts expected in several of them.
 */
#include "master/parser/ElementTable.h"
#include "master/driver/ParseDriver.h"
#include "master/parser/SGMLParser.h"
#include "master/tree/SectionReferenceUpdate.h"
#include "master/tree/SectCon.h"
#include "master/testing/Fixtures.h"
#include "master/testing/GeneratedMaster.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace tamrin;

namespace {

// Binary mode keeps the bytes as they are in the file. A file that can't be opened gives an empty
// string, so the failure shows only in the caller's later checks.
std::string readFixture(const std::string& name)
{
    std::ifstream in(std::string(TAMRIN_TEST_DATA) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts parts from 1 and relies on the part elements being numbered in a row from el::General:
// part 1 is General itself, part 2 the next number. Only direct children of the body and of the
// part are searched. The result is null when the part has no paragraph, and otherwise belongs to
// the body, so it must not outlive it.
const Para* firstParagraph(const SectCon& body, int part)
{
    // Children without a tag, such as plain text, have a null tag pointer and are passed over at
    // both levels.
    for (const TreeChild& c : *body.children())
        if (c.tag && c.tag->tagNumber() == el::General + part - 1)
            for (const TreeChild& p : *c.tag->children())
                if (p.tag && p.tag->tagNumber() == el::Para) return static_cast<const Para*>(p.tag.get());
    return nullptr;
}

} // namespace

TEST(ReferenceCapture, SectionReferencesFiledPerLanguageWithOccurrencesAndTitles)
{
    SGMLParser parser;
    const std::string sgml = readFixture("references.sgm");
    auto body = tamrin::testing::readSectionBody(parser, sgml, 0);
    ASSERT_NE(body, nullptr);
    const SectionReferenceMaps& maps = body->referenceMaps();

    const CMapStringToReferenceID& en = *maps.referenceMap(0);
    // The keys carry single spaces between the groups of digits, and lookup needs them in that
    // form.
    ASSERT_EQ(en.getSortedKeys(), (std::vector<std::string>{"01 23 45", "03 30 00"}));
    const RefIDElem* concrete = en.lookup("03 30 00");
    ASSERT_NE(concrete, nullptr);
    EXPECT_EQ(concrete->occurrenceCount, 2);
    EXPECT_EQ(concrete->firstPart, 1);
    EXPECT_EQ(std::string(concrete->title), "Cast-in-Place Concrete"); // text after it in the same action
    ASSERT_NE(concrete->occurrences(), nullptr);
    ASSERT_EQ(concrete->occurrences()->size(), 2u);
    for (SRTItemInstance* o : *concrete->occurrences()) {
        auto* r = dynamic_cast<RefIDItemInstance*>(o);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(std::string(r->path), "1.1");
        ASSERT_NE(r->paragraphElement, nullptr);
        // The link goes to the sectref tag itself and not to the paragraph around it. The
        // renumbering test depends on this to read the RID attribute and the text.
        EXPECT_EQ(r->paragraphElement->tagNumber(), el::Sectref);
        EXPECT_TRUE(concrete->occurrences()->owns(*o));
    }
    const RefIDElem* summary = en.lookup("01 23 45");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->occurrenceCount, 1);
    EXPECT_EQ(std::string(summary->title), "Summary"); // reference, action, lone dash, action

    const CMapStringToReferenceID& fr = *maps.referenceMap(1);
    ASSERT_EQ(fr.size(), 1u);
    EXPECT_EQ(fr.lookup("03 30 00")->occurrenceCount, 1);
    // Only 0 and 1 are languages; any code that loops over further indexes has to expect null.
    EXPECT_EQ(maps.referenceMap(2), nullptr);

    // The paragraph lists its references without owning them.
    const Para* p = firstParagraph(*body, 1);
    ASSERT_NE(p, nullptr);
    // Four entries for three items: the list goes by citation, so 03 30 00, cited twice in
    // English, takes two of them, and 01 23 45 and the French reference one each.
    ASSERT_EQ(p->references().size(), 4u);
    for (std::size_t i = 0; i < p->references().size(); ++i) EXPECT_FALSE(p->references().ownsItem(i));
    EXPECT_EQ(p->references().at(0), concrete);
    EXPECT_EQ(p->references().at(3), fr.lookup("03 30 00"));

    // Both languages count: 2 + 1 English and 1 French.
    EXPECT_EQ(body->statisticsArea().sectionRefTotal, 4);
}

TEST(ReferenceCapture, StandardsOfTheRunLanguageFilledIntoTheSummary)
{
    SGMLParser parser;
    const std::string sgml = readFixture("references.sgm");
    auto body = tamrin::testing::readSectionBody(parser, sgml, 0);
    ASSERT_NE(body, nullptr);
    const CMapStringToStandSummary& standards = body->referenceMaps().standards;
    EXPECT_EQ(standards.getTag(), 0);
    // Keys are the formatted designations (ASTM's written with hard spaces).
    const std::string astmKey = "ASTM\xB0" "C\xB0" "150";
    ASSERT_EQ(standards.getSortedKeys(), (std::vector<std::string>{astmKey, "CSA A23.1"}));

    const StandSummElem* csa = standards.lookup("CSA A23.1");
    EXPECT_EQ(csa->occurrenceCount, 2); // the French citation is not counted in an English run
    EXPECT_EQ(csa->firstPart, 1);
    EXPECT_EQ(std::string(csa->bracketParts[0]), "2019"); // first free slot, found in PART 2
    EXPECT_NE(csa->organisation, 255);
    const StandSummElem* astm = standards.lookup(astmKey);
    EXPECT_EQ(astm->occurrenceCount, 1);
    // In these results firstPart works like a flag: 1 for CSA, first met in PART 1, and 0 for
    // ASTM.
    EXPECT_EQ(astm->firstPart, 0);
    EXPECT_NE(astm->organisation, csa->organisation);

    // Two citations of CSA A23.1 and one of the ASTM standard; the French citation is left out, as
    // it is from the map.
    EXPECT_EQ(body->statisticsArea().standardRefTotal, 3);
    const Para* p = firstParagraph(*body, 2);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->standardOccurrences().size(), 2u);
    for (std::uint32_t v : p->standardOccurrences()) EXPECT_NE(v, 0u);
}

TEST(ReferenceCapture, FrenchRunCapturesFrenchStandardsOnly)
{
    SGMLParser parser;
    auto body = tamrin::testing::readSectionBody(parser, readFixture("references.sgm"), 1);
    ASSERT_NE(body, nullptr);
    const CMapStringToStandSummary& standards = body->referenceMaps().standards;
    ASSERT_EQ(standards.size(), 1u);
    EXPECT_EQ(standards.lookup("CSA A23.1")->occurrenceCount, 1);
    // Counts what the English run left out: that run finds 3 standard citations, this one the
    // single French one.
    EXPECT_EQ(body->statisticsArea().standardRefTotal, 1);
    // Section references are filed for both languages whatever the run.
    EXPECT_EQ(body->referenceMaps().referenceMap(0)->size(), 2u);
    EXPECT_EQ(body->referenceMaps().referenceMap(1)->size(), 1u);
}

TEST(ReferenceCapture, ReferencesOutsideALanguageOrTooLongAreNotFiled)
{
    SGMLParser parser;
    // Each of the three references fails one condition for being filed: the first stands outside
    // eng and fr, the second has too long a text, and the third has no RID. The total stays at 0
    // too, since it counts filed references only.
    const std::string sgml =
        "<sect><sectcon><general><para><text>Bare <sectref RID=\"S1\">01 11 00</sectref>"
        "<eng> long <sectref RID=\"S2\">01 11 00 and more words here</sectref> ok "
        "<sectref>01 22 00</sectref></eng></text></para></general></sectcon></sect>";
    auto body = tamrin::testing::readSectionBody(parser, sgml, 0);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->referenceMaps().referenceMap(0)->empty()); // too long; no RID
    EXPECT_TRUE(body->referenceMaps().referenceMap(1)->empty());
    EXPECT_EQ(body->statisticsArea().sectionRefTotal, 0);
}

TEST(SRSummary, DriverAddsEachSectionsItemsUntilANewInputIsAttached)
{
    SGMLParser parser;
    const std::string sgml = readFixture("references.sgm");
    parser.setInputBuffer(sgml.data(), sgml.size());
    ProcessRequest r;
    ASSERT_EQ(processBuffer(parser, r), 0);

    const SRSummary& standards = parser.standardsSummary();
    ASSERT_EQ(standards.items.size(), 2u);
    // The literal is split because C and 1 are hex digits and would otherwise be read as part of
    // the escape before them.
    EXPECT_EQ(standards.items[0]->key(), "ASTM\xB0" "C\xB0" "150"); // sorted by key
    EXPECT_EQ(standards.items[1]->key(), "CSA A23.1");
    EXPECT_EQ(standards.firstCounter, 1);  // CSA first met in PART 1
    EXPECT_EQ(standards.secondCounter, 1); // CSA's second citation
    const SRSummary& en = parser.referenceSummary(0);
    ASSERT_EQ(en.items.size(), 2u);
    EXPECT_EQ(en.items[0]->key(), "01 23 45");
    // Both English items were first met in PART 1, which gives 2. The second counter holds
    // citations after an item's first, here the one extra of 03 30 00.
    EXPECT_EQ(en.firstCounter, 2);
    EXPECT_EQ(en.secondCounter, 1);
    EXPECT_EQ(parser.referenceSummary(1).items.size(), 1u);
    // The tree is gone: the copies keep no link into it.
    for (const auto& item : en.items)
        for (SRTItemInstance* o : *item->occurrences())
            EXPECT_EQ(static_cast<RefIDItemInstance*>(o)->paragraphElement, nullptr);

    // A second run over the same input adds to the summaries ...
    ASSERT_EQ(processBuffer(parser, r), 0);
    // Items are appended and equal keys are not merged: 2 from each run make 4. The counters add
    // up in the same way, 1 + 1 for each of the two checked below.
    EXPECT_EQ(parser.standardsSummary().items.size(), 4u);
    EXPECT_EQ(parser.standardsSummary().firstCounter, 2);
    EXPECT_EQ(parser.referenceSummary(0).secondCounter, 2);
    // ... attaching an input empties them.
    parser.setInputBuffer(sgml.data(), sgml.size());
    EXPECT_TRUE(parser.standardsSummary().items.empty());
    EXPECT_EQ(parser.referenceSummary(0).firstCounter, 0);

    // A run that keeps no summaries adds nothing to them ...
    parser.setInputBuffer(sgml.data(), sgml.size());
    // The request is reused, so this setting stays in force until the loop below sets it again for
    // each run.
    r.keepSummaries = false;
    ASSERT_EQ(processBuffer(parser, r), 0);
    EXPECT_TRUE(parser.standardsSummary().items.empty());
    EXPECT_TRUE(parser.referenceSummary(0).items.empty());
    EXPECT_TRUE(parser.referenceSummary(1).items.empty());
    // ... and lays out the same text (a master whose sections cite standards and sections).
    const std::string master = tamrin::testing::generatedMaster(3);
    std::string kept, unkept;
    for (const bool keep : {true, false}) {
        // Attaching the master anew also empties the summaries, so both runs start from the same
        // state.
        parser.setInputBuffer(master.data(), master.size());
        r.output = keep ? &kept : &unkept;
        r.keepSummaries = keep;
        ASSERT_EQ(processBuffer(parser, r), 0);
    }
    // Without this check two empty outputs would compare equal and the next line would prove
    // nothing.
    EXPECT_GT(kept.size(), 1000u);
    EXPECT_EQ(unkept, kept);
}

TEST(SRSummary, CopyTakesCountersAndOnlyReferenceAndStandardsItems)
{
    SRSummary s;
    // The counters match nothing in the items below, so finding 3 and 7 in the copy shows that
    // they are taken over and not counted afresh.
    s.firstCounter = 3;
    s.secondCounter = 7;
    auto ref = std::make_unique<RefIDElem>("01 23 45");
    ref->occurrenceCount = 2;
    ref->addOccurrence(std::make_unique<RefIDItemInstance>());
    s.items.push_back(std::move(ref));
    s.items.push_back(std::make_unique<TxStrElem>("steel"));
    s.items.push_back(std::make_unique<StandSummElem>("CSA A23.1"));
    SRSummary copy;
    // An item already in the target, which the copy has to remove. With the text item of the
    // source left out as well, 2 of the 3 source items arrive.
    copy.items.push_back(std::make_unique<TxStrElem>("stale"));
    copy.copyFrom(s);
    EXPECT_EQ(copy.firstCounter, 3);
    EXPECT_EQ(copy.secondCounter, 7);
    ASSERT_EQ(copy.items.size(), 2u);
    EXPECT_EQ(copy.items[0]->key(), "01 23 45");
    EXPECT_EQ(copy.items[0]->occurrenceCount, 2);
    ASSERT_NE(copy.items[0]->occurrences(), nullptr);
    EXPECT_NE(copy.items[0]->occurrences()->front(), s.items[0]->occurrences()->front()); // its own copy
    EXPECT_EQ(copy.items[1]->elementKind(), ItemKind::StandSumm);
}

TEST(SRSummary, RenumberingRewritesTheReferencesOfBothLanguages)
{
    SGMLParser parser;
    auto body = tamrin::testing::readSectionBody(parser, readFixture("references.sgm"), 0);
    ASSERT_NE(body, nullptr);
    SRSummary en, fr;
    // These copies still lead to the tags of body, unlike those in the parser's summaries, so body
    // has to stay alive until the updates are done.
    body->referenceMaps().referenceMap(0)->copySortedInto(en);
    body->referenceMaps().referenceMap(1)->copySortedInto(fr);
    SRSummaryCollector collector;
    SRSummaryLangPtrs& entry = buildStandardsSummary(collector, "012345", &en, &fr);
    ASSERT_EQ(collector.size(), 1u);
    EXPECT_EQ(entry.number, "012345");
    ASSERT_NE(entry.english, nullptr);
    EXPECT_EQ(entry.english->items.size(), 2u);

    SectionReferenceUpdate u;
    u.current = &entry;
    // Numbers are passed as bare digits, although the items are keyed with spaces, as in 03 30 00.
    u.oldNumber = "033000";
    u.newNumber = "034000";
    EXPECT_EQ(applyReferenceUpdate(u), 3); // two English occurrences, one French
    EXPECT_EQ(u.count, 3);

    // The old key still finds the item, because the update rewrites the tags in the tree and
    // leaves the keys of the body's map alone.
    const RefIDElem* item = body->referenceMaps().referenceMap(0)->lookup("03 30 00");
    for (SRTItemInstance* o : *item->occurrences()) {
        Tag& ref = *static_cast<RefIDItemInstance*>(o)->paragraphElement;
        std::string rid;
        ASSERT_TRUE(ref.findAttribute("RID", rid));
        // The new number is written in two forms: bare digits behind an S in the attribute, and
        // groups joined by hard space entities in the text.
        EXPECT_EQ(rid, "S034000");
        EXPECT_EQ(std::string(ref.children()->front().text->view()), "03&nbsp;40&nbsp;00");
    }
    // Nothing names the old number any more.
    EXPECT_EQ(applyReferenceUpdate(u), 0);
    // An update without a current entry is allowed and changes nothing.
    u.current = nullptr;
    EXPECT_EQ(applyReferenceUpdate(u), 0);
}
