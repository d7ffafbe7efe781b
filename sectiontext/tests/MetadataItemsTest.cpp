/*
 * Checks how referenced items are keyed, filed in maps, gathered in sorted summaries and copied,
 * and who frees their occurrences. Maps hold bare pointers to items that live elsewhere, whereas
 * summaries hold their own copies. An occurrence can sit on two lists at once, that of its item
 * and that of a record, and one of them owns it. Most of the care goes into what happens when
 * either side is emptied or freed first. A randomised test compares the real lists with a
 * hand-kept model after each step.
 */
#include "sectiontext/meta/ElementMaps.h"
#include "sectiontext/meta/ItemLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tamrin {
namespace {

// Occurrences only store and compare their record pointers, so distinct
// addresses stand in for meta records here.
struct FakeRecords {
    // No DocMeta is built in this storage, so the pointers must not be read through. There are
    // four slots, which limits the index to 0 to 3.
    alignas(16) unsigned char storage[4][16] = {};
    DocMeta* operator[](int i) { return reinterpret_cast<DocMeta*>(storage[i]); }
};

// The result belongs to no list yet; the addOccurrence call it is passed to takes it over.
std::unique_ptr<RefIDItemInstance> refOccurrence(DocMeta* record, int position)
{
    auto o = std::make_unique<RefIDItemInstance>();
    o->record = record;
    o->position = position;
    o->length = 8;
    return o;
}

// ---------------------------------------------------------------- keys

TEST(ItemKeys, KeyRebuildsTheKeyItWasFiledUnder)
{
    const std::string longNumber(70, '7');
    struct Case {
        std::uint8_t org;
        std::string number;
        std::string key;
    };
    // The organisation is written with three digits, enough for its largest value of 255. The
    // fixed width keeps keys apart: organisation 1 with number "23" gives "00123", and 12 with "3"
    // gives "0123".
    const Case cases[] = {
        {7, "A123.1", "007A123.1"},
        {0, "1", "0001"},
        {255, "X", "255X"},
        {42, longNumber, "042" + std::string(60, '7')}, // cut to the 60-character field
    };
    for (const auto& c : cases) {
        StdNoElem e(c.org, c.number);
        // The static function and the stored item must agree, cut included. Otherwise a lookup
        // with the full number would miss an item filed under the shortened one.
        EXPECT_EQ(StdNoElem::keyFor(c.org, c.number), c.key);
        EXPECT_EQ(e.key(), c.key);
        EXPECT_LE(e.numberText().size(), StdNoElem::kNumberSize);
        EXPECT_EQ(e.spare2, 0) << "the byte after the number field stays untouched";
        // The fallback starts at 255 whatever organisation the item was built with.
        EXPECT_EQ(e.fallbackOrganisation, 255);
    }
}

TEST(ItemKeys, SectionNumberKeysUseBlanksForHardSpaces)
{
    // The literal is split because a hex escape takes in all hex digits that follow: "\xb091"
    // would be read as one number too large for a char. The key keeps 14 characters, with each
    // 0xb0 turned into a blank and "-extra" dropped.
    RefIDElem e("09\xb0" "91\xb0" "23.01.02-extra");
    EXPECT_EQ(e.key(), "09 91 23.01.02");
    EXPECT_EQ(RefIDElem::keyFor("09\xb0" "91\xb0" "23.01.02-extra"), e.key());
    // 300 characters are far more than the field holds, so a copy without a limit would reach
    // newTitle, which is checked below.
    e.setTitle(std::string(300, 't'));
    EXPECT_EQ(std::strlen(e.title), 140u);
    EXPECT_EQ(e.newTitle[0], '\0') << "an over-long title does not spill into the next field";
    e.setNewNumber(std::string(40, '9'));
    EXPECT_EQ(std::strlen(e.newNumber), 15u);
}

TEST(ItemKeys, TextAndSummaryKeysAreCutToTheirFields)
{
    // The 100 characters become a key of 80, while the summary item below keeps 60 of its 75. The
    // two kinds have different limits.
    TxStrElem t(std::string(100, 'x'));
    EXPECT_EQ(t.key(), std::string(80, 'x'));
    EXPECT_EQ(TxStrElem::keyFor(std::string(100, 'x')), t.key());
    StandSummElem s(std::string(75, 'S'));
    EXPECT_EQ(s.key(), std::string(60, 'S'));
    EXPECT_EQ(s.organisation, 255);
}

// ---------------------------------------------------------------- maps

TEST(ElementMaps, EmptyMapHasNoSortedKeys)
{
    CMapStringToReferenceID map;
    EXPECT_TRUE(map.getSortedKeys().empty());
}

TEST(ElementMaps, SortedKeysAscendByUnsignedBytes)
{
    CMapStringToTextStr map;
    // 0x82 is 130 as an unsigned byte and comes after 'z', which is 122. Compared as signed
    // characters it would be negative and come first.
    TxStrElem a("z"), b("\x82t\x82"), c("abc"), d("ab");
    for (TxStrElem* e : {&a, &b, &c, &d}) map.setAt(*e);
    EXPECT_EQ(map.getSortedKeys(), (std::vector<std::string>{"ab", "abc", "z", "\x82t\x82"}));
    // The lookup gives back the very object that was filed, not a copy, so the items must live as
    // long as the map is used.
    EXPECT_EQ(map.lookup("abc"), &c);
    EXPECT_EQ(map.lookup("missing"), nullptr);
}

TEST(ElementMaps, StandardNumbersOfTwoOrganisationsCompareEqualButKeepTwoKeys)
{
    CMapStringToStandardNo map;
    // The keys are "003A23.1", "001A23.1" and "001A23.2", hence three entries. The comparison
    // looks at the number and leaves the organisation out, so the first two are equal in sort
    // order although they are found separately.
    StdNoElem csa(3, "A23.1"), astm(1, "A23.1"), other(1, "A23.2");
    EXPECT_EQ(map.setAt(csa), nullptr);
    EXPECT_EQ(map.setAt(astm), nullptr);
    map.setAt(other);
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(map.compareElements(csa, astm), 0);
    EXPECT_EQ(map.compareElements(astm, other), -1);
    EXPECT_EQ(map.lookup(StdNoElem::keyFor(3, "A23.1")), &csa);
    EXPECT_EQ(map.lookup(StdNoElem::keyFor(1, "A23.1")), &astm);
}

TEST(ElementMaps, CompareElementsTable)
{
    CMapStringToTextStr map;
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    // The result is exactly -1, 0 or 1, not just a sign. A shorter text comes before a longer one
    // that begins with it, and the empty text comes before "a".
    const Case cases[] = {
        {"abc", "abc", 0}, {"ab", "abc", -1}, {"abc", "ab", 1}, {"b", "a", 1}, {"z", "\x82", -1}, {"", "a", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(map.compareElements(TxStrElem(c.a), TxStrElem(c.b)), c.result) << c.a << "/" << c.b;
    // Equal here means that the base map has no order of its own; a map for a kind of item has to
    // supply one.
    EXPECT_EQ(CMapStringToElement().compareElements(TxStrElem("a"), TxStrElem("b")), 0) << "the base does not order";
}

TEST(ElementMaps, CopySortedIntoCountsAndOrders)
{
    CMapStringToReferenceID map;
    RefIDElem a("09 91 23"), b("01 33 00"), c("05 12 00");
    a.occurrenceCount = 3;
    a.firstPart = 1;
    b.occurrenceCount = 1;
    c.occurrenceCount = 2;
    c.firstPart = 1;
    // Filed in the order 09, 01, 05, so the sorted result below cannot come from the order of
    // filing.
    for (RefIDElem* e : {&a, &b, &c}) map.setAt(*e);

    ItemSummary summary;
    map.copySortedInto(summary);
    ASSERT_EQ(summary.items.size(), 3u);
    EXPECT_EQ(summary.items[0]->key(), "01 33 00");
    EXPECT_EQ(summary.items[1]->key(), "05 12 00");
    EXPECT_EQ(summary.items[2]->key(), "09 91 23");
    // Two of the three items have firstPart 1, and three items were filed. The second counter is
    // not the sum of the occurrence counts, which would be 6.
    EXPECT_EQ(summary.firstCounter, 2);
    EXPECT_EQ(summary.secondCounter, 3);
    EXPECT_NE(summary.items[0].get(), &b) << "the summary holds copies";

    // A second map adds to the same summary in sorted places.
    CMapStringToReferenceID more;
    // This number falls between "01 33 00" and "05 12 00", so the new copy must land at index 1,
    // not at the end.
    RefIDElem d("03 00 00");
    d.occurrenceCount = 1;
    more.setAt(d);
    more.copySortedInto(summary);
    ASSERT_EQ(summary.items.size(), 4u);
    EXPECT_EQ(summary.items[1]->key(), "03 00 00");
}

TEST(ElementMaps, InsertSortedKeepsEqualItemsInArrivalOrder)
{
    // The map supplies the comparison alone and stays empty; the items go into the list passed in,
    // which takes them over.
    CMapStringToStandardNo map;
    std::vector<std::unique_ptr<ItemElement>> list;
    map.insertSorted(list, std::make_unique<StdNoElem>(3, "B1"));
    map.insertSorted(list, std::make_unique<StdNoElem>(1, "A1"));
    // It compares equal to the first "B1", as organisations do not count, and must go behind it.
    // A1 also arrives late but moves to the front.
    map.insertSorted(list, std::make_unique<StdNoElem>(9, "B1"));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->key(), "001A1");
    EXPECT_EQ(list[1]->key(), "003B1");
    EXPECT_EQ(list[2]->key(), "009B1");
}

// Summaries file whole sorted runs and merge them when read; the result must
// be what inserting each copy one by one gives, equal items included (same
// number under different organisations), whether or not the summary is read
// between filings.
TEST(ElementMaps, SummaryFilingMatchesOneByOneInsertion)
{
    // The seed is fixed, and this generator gives the same numbers on each platform, so a failing
    // round can be repeated.
    std::mt19937 random(15);
    for (const bool readBetween : {false, true}) {
        ItemSummary summary;
        std::vector<std::unique_ptr<ItemElement>> plain;
        // Keeps the source items alive for the whole pass, since the maps hold bare pointers to
        // them.
        std::vector<std::unique_ptr<StdNoElem>> owned;
        for (int round = 0; round < 30; ++round) {
            CMapStringToStandardNo map;
            const int n = static_cast<int>(random() % 6);
            for (int i = 0; i < n; ++i) {
                // Nine numbers and four organisations are few enough that equal numbers under
                // different organisations turn up often, within a map and between maps.
                const std::string number = "A" + std::to_string(random() % 9);
                auto item = std::make_unique<StdNoElem>(static_cast<std::uint8_t>(random() % 4), number);
                item->occurrenceCount = 1;
                // A key already in the map is skipped, so that each key is filed once per round.
                // The unfiled item is freed at once.
                if (map.lookup(item->key())) continue;
                map.setAt(*item);
                owned.push_back(std::move(item));
            }
            map.copySortedInto(summary);
            for (const auto& [key, item] : map.entries()) map.insertSorted(plain, map.copyElement(*item));
            // The flag is tested first, so without it the items are not looked at until the last
            // round is over and the runs pile up. With it, they are read after each filing.
            if (readBetween && !summary.items.empty()) {
                EXPECT_EQ(summary.items.size(), plain.size());
                EXPECT_EQ(summary.items.front()->key(), plain.front()->key());
            }
        }
        // Stops before the loop, which uses the size of one list to index both.
        ASSERT_EQ(summary.items.size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(summary.items[i]->key(), plain[i]->key()) << i;
    }
}

TEST(ElementMaps, CopyElementRefusesOtherKinds)
{
    CMapStringToTextStr map;
    // A map for texts gives null for another kind of item instead of a wrongly typed copy, so
    // callers have to check the result.
    EXPECT_EQ(map.copyElement(RefIDElem("01 00 00")), nullptr);
    EXPECT_NE(map.copyElement(TxStrElem("x")), nullptr);
}

TEST(ElementMaps, DestroyingAMapLeavesItsItems)
{
    auto item = std::make_unique<TxStrElem>("kept");
    {
        CMapStringToTextStr map;
        map.setAt(*item);
    }
    EXPECT_EQ(item->key(), "kept");
}

// ---------------------------------------------------------------- copies

TEST(ItemCopy, TextItemCopiesEveryFieldAndEachOccurrenceByKind)
{
    FakeRecords rec;
    TxStrElem src("steel");
    src.replacementText = "iron";
    // The count is copied as a number and not worked out again: it stays 3 although two
    // occurrences reach the copy.
    src.occurrenceCount = 3;
    src.paragraphHits = 2;
    src.noteHits = 1;
    src.titleHits = 1;
    src.firstPart = 2;
    src.rewriteState = 1;
    auto hit = std::make_unique<TxStrItemInstance>();
    hit->record = rec[0];
    hit->paragraph = rec[1];
    hit->position = 4;
    hit->length = 5;
    hit->capitalisation = 3;
    hit->text = "note";
    std::strcpy(hit->path, "2.1.3");
    src.addOccurrence(std::move(hit));
    // With the base kind in the middle, the third occurrence of the source moves up to index 1 of
    // the copy.
    src.addOccurrence(std::make_unique<SRTItemInstance>()); // base kind: not copied
    src.addOccurrence(refOccurrence(rec[2], 9));

    CMapStringToTextStr map;
    auto copy = map.copyElement(src);
    ASSERT_NE(copy, nullptr);
    auto* t = static_cast<TxStrElem*>(copy.get());
    EXPECT_EQ(t->textView(), "steel");
    EXPECT_EQ(t->replacementText, "iron");
    EXPECT_EQ(t->occurrenceCount, 3);
    EXPECT_EQ(t->paragraphHits, 2);
    EXPECT_EQ(t->noteHits, 1);
    EXPECT_EQ(t->titleHits, 1);
    EXPECT_EQ(t->firstPart, 2);
    EXPECT_EQ(t->rewriteState, 1);
    EXPECT_TRUE(t->ownsOccurrences);
    ASSERT_NE(t->occurrences(), nullptr);
    ASSERT_EQ(t->occurrences()->size(), 2u);
    auto* h = dynamic_cast<TxStrItemInstance*>(t->occurrences()->at(0));
    ASSERT_NE(h, nullptr);
    // The occurrence is a new object owned by the copy's list, as checked at the end; sharing it
    // would have two items free the same one.
    EXPECT_NE(h, src.occurrences()->at(0));
    EXPECT_EQ(h->record, rec[0]) << "copies point at the same records";
    EXPECT_EQ(h->paragraph, rec[1]);
    EXPECT_EQ(h->position, 4);
    EXPECT_EQ(h->capitalisation, 3);
    EXPECT_EQ(h->text, "note");
    EXPECT_STREQ(h->path, "2.1.3");
    EXPECT_EQ(t->occurrences()->at(1)->instanceKind(), ItemKind::RefIDInstance);
    EXPECT_TRUE(t->occurrences()->owns(*h));
}

TEST(ItemCopy, ItemWithoutOccurrencesCopiesWithoutAList)
{
    StdNoElem src(12, "A1");
    src.parsed = 1;
    auto copy = CMapStringToStandardNo().copyElement(src);
    ASSERT_NE(copy, nullptr);
    // An item without occurrences has a null list, not an empty one, so the pointer must be tested
    // before use.
    EXPECT_EQ(copy->occurrences(), nullptr);
    EXPECT_EQ(copy->key(), "012A1");
    EXPECT_EQ(static_cast<StdNoElem*>(copy.get())->parsed, 1);
}

TEST(ItemCopy, CopyOutlivesItsSource)
{
    auto src = std::make_unique<StandSummElem>("CSA A23.1");
    std::strcpy(src->bracketParts[0], "M");
    src->addOccurrence(std::make_unique<StdNoItemInstance>());
    auto copy = CMapStringToStandSummary().copyElement(*src);
    // The source goes before the copy is read, so an occurrence list shared between the two would
    // show up as a read of freed memory.
    src.reset();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->occurrences()->size(), 1u);
    EXPECT_STREQ(static_cast<StandSummElem*>(copy.get())->bracketParts[0], "M");
}

TEST(ItemCopy, AssignReplacesAttachedOccurrencesWithoutLeavingThemInTheRecord)
{
    FakeRecords rec;
    // Declared before the items, so it is destroyed after them.
    SRTItemInstanceList recordList(SRTItemInstanceList::AttachedTo{rec[0]});
    RefIDElem target("01 00 00");
    // The occurrence is now on two lists: the item owns it and the record's list refers to it.
    recordList.attach(target.addOccurrence(refOccurrence(rec[0], 1)));
    RefIDElem source("02 00 00");
    source.addOccurrence(refOccurrence(rec[1], 5));
    // The old occurrence is freed and taken off the record's list. The copied one is not attached
    // to a record's list, which is why that list ends up empty although the target has an
    // occurrence again.
    target.assign(source);
    EXPECT_EQ(target.key(), "02 00 00");
    EXPECT_TRUE(recordList.empty()) << "the replaced occurrence was deleted and unlisted";
    ASSERT_EQ(target.occurrences()->size(), 1u);
    EXPECT_EQ(static_cast<RefIDItemInstance*>(target.occurrences()->at(0))->position, 5);
}

// ---------------------------------------------------------------- ownership

// One section's worth of items and records: two references to one section in
// two records, one reference to another, each occurrence on its item and on
// its record's list, as the reference pass files them.
struct Filed {
    // Members are destroyed from last to first: the map drops its pointers, then the items go,
    // then the record lists, and last the storage their addresses come from.
    FakeRecords rec;
    std::unique_ptr<SRTItemInstanceList> recordLists[2];
    CListRefIDElement list;
    CMapStringToReferenceID map;

    Filed()
    {
        auto& a = list.add(std::make_unique<RefIDElem>("09 91 23"));
        auto& b = list.add(std::make_unique<RefIDElem>("01 33 00"));
        map.setAt(a);
        map.setAt(b);
        recordLists[0] = std::make_unique<SRTItemInstanceList>(SRTItemInstanceList::AttachedTo{rec[0]});
        recordLists[1] = std::make_unique<SRTItemInstanceList>(SRTItemInstanceList::AttachedTo{rec[1]});
        // addOccurrence takes the occurrence over and returns a reference, which attach then files
        // a second time. The list of record 1 ends up with position 7 of the first item before
        // position 30 of the second; the owner tests rely on that order.
        recordLists[0]->attach(a.addOccurrence(refOccurrence(rec[0], 1)));
        recordLists[1]->attach(a.addOccurrence(refOccurrence(rec[1], 7)));
        recordLists[1]->attach(b.addOccurrence(refOccurrence(rec[1], 30)));
        a.occurrenceCount = 2;
        b.occurrenceCount = 1;
    }
};

TEST(Ownership, RecordListOwnerIsTheItemOfItsFirstOccurrence)
{
    Filed f;
    RefIDElem* a = f.map.lookup("09 91 23");
    RefIDElem* b = f.map.lookup("01 33 00");
    EXPECT_EQ(f.recordLists[0]->owner(), a);
    EXPECT_EQ(f.recordLists[1]->owner(), a);
    RefIDElem fresh("07 00 00");
    // The record lists lose the entries of the first item. List 0 is then empty and has no owner,
    // while in list 1 the entry of the second item moves to the front and makes that item the
    // owner.
    a->assign(fresh); // a's occurrences go, and with them its place in the records
    EXPECT_TRUE(f.recordLists[0]->empty());
    EXPECT_EQ(f.recordLists[0]->owner(), nullptr);
    EXPECT_EQ(f.recordLists[1]->owner(), b);
}

TEST(Ownership, ItemsLeavingOccurrencesToRecordsKeepThemReachable)
{
    Filed f;
    // Has to be set before clear(), which is when the items decide what becomes of their
    // occurrences.
    f.list.elementsOwnOccurrences = false;
    // The map is emptied first because it points at the items that the next call deletes.
    f.map.removeAll();
    f.list.clear();
    // Both entries outlive their items, in their old order.
    ASSERT_EQ(f.recordLists[1]->size(), 2u);
    EXPECT_EQ(static_cast<RefIDItemInstance*>(f.recordLists[1]->at(0))->position, 7);
    EXPECT_EQ(static_cast<RefIDItemInstance*>(f.recordLists[1]->at(1))->position, 30);
    EXPECT_EQ(f.recordLists[1]->at(1)->record, f.rec[1]);
    EXPECT_TRUE(f.recordLists[1]->owns(*f.recordLists[1]->at(0))) << "handed over to the record";
    EXPECT_EQ(f.recordLists[0]->owner(), nullptr) << "no pointer to the deleted item";
    // Freeing the records now frees the occurrences once (ASan/LSan check both ways).
    f.recordLists[0].reset();
    f.recordLists[1].reset();
}

TEST(Ownership, ItemsOwningOccurrencesTakeThemOutOfTheRecords)
{
    Filed f;
    // The opposite setting: the items free their occurrences, so the entries must leave the record
    // lists as well or they would point at freed memory.
    f.list.elementsOwnOccurrences = true;
    f.list.clear();
    EXPECT_TRUE(f.recordLists[0]->empty());
    EXPECT_TRUE(f.recordLists[1]->empty());
}

TEST(Ownership, RecordsFreedFirstLeaveTheItemsTheirOccurrences)
{
    Filed f;
    // Freeing a record's list does not free occurrences still owned by an item. It detaches them
    // and clears their record pointer.
    f.recordLists[0].reset();
    f.recordLists[1].reset();
    RefIDElem* a = f.map.lookup("09 91 23");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->occurrences()->size(), 2u);
    EXPECT_EQ(static_cast<RefIDItemInstance*>(a->occurrences()->at(1))->position, 7);
    EXPECT_EQ(a->occurrences()->at(0)->record, nullptr) << "the freed record is not pointed at";
    EXPECT_EQ(a->occurrences()->at(1)->record, nullptr);
}

TEST(Ownership, ListedButNotOwnedItemsSurviveTheList)
{
    auto item = std::make_unique<RefIDElem>("05 00 00");
    {
        CListRefIDElement list;
        // Adding by reference lists the item without taking it over; adding a unique_ptr, as in
        // the other tests, hands it over.
        list.add(*item);
        EXPECT_FALSE(list.ownsItem(0));
    }
    EXPECT_EQ(item->key(), "05 00 00");
}

TEST(Ownership, AnOccurrenceIsHeldByAtMostTwoLists)
{
    FakeRecords rec;
    RefIDElem item("01 00 00");
    // The item's list is the first of the two holders, which leaves room for one more.
    SRTItemInstance& o = item.addOccurrence(refOccurrence(rec[0], 1));
    SRTItemInstanceList first(SRTItemInstanceList::AttachedTo{rec[0]});
    SRTItemInstanceList second(SRTItemInstanceList::AttachedTo{rec[1]});
    EXPECT_FALSE(item.occurrences()->attach(o)) << "already held there";
    EXPECT_TRUE(first.attach(o));
    EXPECT_FALSE(first.attach(o));
    // Refused because the item's list and the first record list already hold it.
    EXPECT_FALSE(second.attach(o));
    SRTItemInstanceList other;
    // The copy does not take over the two holders of the original. It is held by the list it is
    // appended to, so one further attach succeeds.
    SRTItemInstance& c = other.append(o.copy());
    EXPECT_TRUE(other.owns(c)) << "a copy starts unheld";
    EXPECT_TRUE(second.attach(c));
}

// What the lists should hold, kept by hand: each occurrence's position, its
// item (-1 once gone), the record list it is attached to (-1 when none),
// whether that list owns it, and the record it points at (-1 when cleared).
struct OccurrenceModel {
    struct Occurrence {
        int position;
        int item;
        int attachedTo;
        bool recordOwns;
        int record;
    };
    // Entries are not removed from this vector, so the index of an occurrence serves as a lasting
    // id. The lists below hold such ids in list order.
    std::vector<Occurrence> all;
    std::vector<int> itemLists[4], recordLists[4];
    // Mirrors ownsOccurrences of the four items: true means that emptying the item also removes
    // its attached occurrences from the record lists.
    bool owns[4] = {};

    void add(int item, int record, bool attach, int position)
    {
        // The item owns a new occurrence, so recordOwns starts false. The record is kept even when
        // the occurrence is not attached to that record's list.
        all.push_back({position, item, attach ? record : -1, false, record});
        itemLists[item].push_back(static_cast<int>(all.size()) - 1);
        if (attach) recordLists[record].push_back(static_cast<int>(all.size()) - 1);
    }
    // An item's list emptied: attached occurrences pass to their record's
    // list when the item leaves them there, else they go from it too.
    void clearItem(int item)
    {
        // An occurrence attached to no record list just loses its item here. No list then holds
        // it, and the real one must have been freed.
        for (int id : itemLists[item]) {
            Occurrence& o = all[static_cast<std::size_t>(id)];
            o.item = -1;
            if (o.attachedTo >= 0 && !owns[item]) {
                o.recordOwns = true;
            } else if (o.attachedTo >= 0) {
                // Takes out the one id and keeps the order of the others, on which the expected
                // owner depends.
                std::erase(recordLists[o.attachedTo], id);
                o.attachedTo = -1;
            }
        }
        itemLists[item].clear();
    }
    void assign(int to, int from)
    {
        // Assigning an item to itself changes nothing. Without this exit the list would be emptied
        // before it is copied.
        if (to == from) return;
        // Comes before the flag is changed, because the old setting decides whether the attached
        // occurrences go or pass to their records. Afterwards the item owns its copies whatever it
        // did before.
        clearItem(to);
        owns[to] = true;
        for (int id : itemLists[from]) {
            // The new entry is built from o before push_back can move the vector. After that o may
            // point at old memory and must not be read.
            const Occurrence& o = all[static_cast<std::size_t>(id)];
            all.push_back({o.position, to, -1, false, o.record});
            itemLists[to].push_back(static_cast<int>(all.size()) - 1);
        }
    }
    void freeRecord(int record)
    {
        // The record pointer is cleared for occurrences on this list alone. One that points at the
        // record without being attached keeps its pointer.
        for (int id : recordLists[record]) {
            Occurrence& o = all[static_cast<std::size_t>(id)];
            o.attachedTo = -1;
            if (o.record == record) o.record = -1;
        }
        recordLists[record].clear();
    }
};

// Items and records freed in every kind of order, checked against the model
// after every step: what each list holds, in order, who owns it, and where it
// points. Reading every held occurrence also lets ASan catch a dangling one,
// and LSan a leaked one.
TEST(Ownership, RandomFreeingOrdersKeepEveryListAsTheModelSays)
{
    std::mt19937 rng(1106);
    for (int round = 0; round < 200; ++round) {
        // Built anew for each round and declared before the lists, so it outlives the pointers
        // into it.
        FakeRecords rec;
        OccurrenceModel model;
        std::vector<std::unique_ptr<TxStrElem>> items;
        std::vector<std::unique_ptr<SRTItemInstanceList>> records;
        for (int i = 0; i < 4; ++i) {
            items.push_back(std::make_unique<TxStrElem>(std::string(1, static_cast<char>('a' + i))));
            items.back()->ownsOccurrences = rng() % 2;
            model.owns[i] = items.back()->ownsOccurrences;
        }
        for (int r = 0; r < 4; ++r)
            records.push_back(std::make_unique<SRTItemInstanceList>(SRTItemInstanceList::AttachedTo{rec[r]}));
        for (int n = 0; n < 12; ++n) {
            const int i = static_cast<int>(rng() % 4), r = static_cast<int>(rng() % 4);
            // About three occurrences in four are attached; the rest are held by their item alone.
            const bool attach = rng() % 4 != 0;
            auto hit = std::make_unique<TxStrItemInstance>();
            hit->record = rec[r];
            // The running number tells the twelve occurrences apart when lists are compared;
            // copies made by the assignment below share the number of their source.
            hit->position = n;
            SRTItemInstance& o = items[i]->addOccurrence(std::move(hit));
            if (attach) {
                ASSERT_TRUE(records[r]->attach(o));
            }
            model.add(i, r, attach, n);
        }
        // About one round in three includes an assignment, and the two items may be the same one,
        // which covers assigning an item to itself.
        if (rng() % 3 == 0) {
            const int to = static_cast<int>(rng() % 4), from = static_cast<int>(rng() % 4);
            items[to]->assign(*items[from]);
            model.assign(to, from);
        }

        // An ASSERT inside the lambda leaves the lambda and not the test, which is why the freeing
        // loop asks for failures itself.
        const auto expectAsModelled = [&](const std::string& step) {
            for (int r = 0; r < 4; ++r) {
                // A freed record has no list left to look at. The model has emptied its own by
                // then, so nothing is missed.
                if (!records[r]) continue;
                const std::vector<int>& want = model.recordLists[r];
                ASSERT_EQ(records[r]->size(), want.size()) << step << ", record " << r;
                for (std::size_t k = 0; k < want.size(); ++k) {
                    const auto& m = model.all[static_cast<std::size_t>(want[k])];
                    // The cast holds because this test files text occurrences alone, and copying
                    // keeps their kind.
                    const auto* o = static_cast<TxStrItemInstance*>(records[r]->at(k));
                    EXPECT_EQ(o->position, m.position) << step << ", record " << r;
                    EXPECT_EQ(o->record, m.record < 0 ? nullptr : rec[m.record]) << step << ", record " << r;
                    EXPECT_EQ(records[r]->owns(*o), m.recordOwns) << step << ", record " << r;
                }
                // The owner is the item of the first entry. It is null for an empty list, and also
                // when that item is gone and its occurrence was left to the record.
                const int ownerItem = want.empty() ? -1 : model.all[static_cast<std::size_t>(want[0])].item;
                EXPECT_EQ(records[r]->owner(), ownerItem < 0 ? nullptr : items[ownerItem].get())
                    << step << ", record " << r;
            }
            for (int i = 0; i < 4; ++i) {
                if (!items[i]) continue;
                const std::vector<int>& want = model.itemLists[i];
                const SRTItemInstanceList* list = items[i]->occurrences();
                // An item that got no occurrence may have no list at all, which counts as size 0.
                ASSERT_EQ(list ? list->size() : 0u, want.size()) << step << ", item " << i;
                for (std::size_t k = 0; k < want.size(); ++k)
                    EXPECT_EQ(static_cast<TxStrItemInstance*>(list->at(k))->position,
                              model.all[static_cast<std::size_t>(want[k])].position)
                        << step << ", item " << i;
            }
        };
        expectAsModelled("round " + std::to_string(round) + " filed");

        std::vector<int> order{0, 1, 2, 3, 4, 5, 6, 7}; // 0-3 items, 4-7 records
        // The generator is fixed but the shuffle method is up to the standard library, so the
        // orders can differ from one library to another.
        std::shuffle(order.begin(), order.end(), rng);
        for (int k : order) {
            if (k < 4) {
                items[k].reset();
                // Follows the real step so that both sides have freed the same thing before they
                // are compared. The same goes for the records below.
                model.clearItem(k);
            } else {
                records[k - 4].reset();
                model.freeRecord(k - 4);
            }
            expectAsModelled("round " + std::to_string(round) + " after freeing " + std::to_string(k));
            // Stops at the first step that differs, as each later comparison would build on the
            // same mistake.
            if (::testing::Test::HasFailure()) return;
        }
    }
}

TEST(ItemLists, ClearKeysZeroesBothSectionRecords)
{
    CListRefIDElement list;
    // One field in each of the two records is filled, so clearing just the first record would be
    // noticed.
    std::strcpy(list.keys[0].number, "09 91 23");
    std::strcpy(list.keys[1].title, "Concrete");
    list.clearKeys();
    EXPECT_EQ(list.keys[0].number[0], '\0');
    EXPECT_EQ(list.keys[1].title[0], '\0');
    CListTxStrElement hits;
    hits.add(std::make_unique<TxStrElem>("a"));
    hits.add(std::make_unique<TxStrElem>("b"));
    std::string order;
    // The visit follows the order of adding, which gives "ab".
    hits.forEach([&](TxStrElem& e) { order += e.textView(); });
    EXPECT_EQ(order, "ab");
}

} // namespace
} // namespace tamrin
