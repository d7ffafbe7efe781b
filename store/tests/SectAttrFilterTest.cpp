/*
 * Pins down how a section's attribute values are tested against a filter of at most four criteria.
 * Criteria go in through addCriterion, whose return value says whether there was room, while count
 * tells how many are in use. The static matches judges one criterion against one set of values,
 * and the member matches applies the filter's own criteria. All of it works on plain values in
 * memory, without a store.
 */
#include "store/project/SectAttrFilter.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

TEST(SectAttrFilter, EmptyFilterMatchesNothingAndClearedCriterionMatchesKindZero)
{
    SectAttrFilter f;
    SectAttrValues ordinary{0, 5, 4, 0, 0, 0, 0};
    EXPECT_FALSE(f.matches(ordinary));
    // Raising count by hand brings a default criterion into play. It is no wildcard: it takes the
    // ordinary values, whose first field is 0, and refuses the link, whose first field is 4.
    f.count = 1; // one cleared criterion
    EXPECT_TRUE(f.matches(ordinary));
    SectAttrValues link{4, 8, 4, 0, 0, 0, 0};
    EXPECT_FALSE(f.matches(link));
}

TEST(SectAttrFilter, TypeOneTakesTwoCriteriaAndAFifthIsRefused)
{
    SectAttrFilter f;
    ASSERT_TRUE(f.addCriterion(1, 13, 255, false));
    EXPECT_EQ(f.count, 2u);
    EXPECT_EQ(f.criteria[1].type, 6);
    ASSERT_TRUE(f.addCriterion(5, 13, 255, false));
    ASSERT_TRUE(f.addCriterion(0, 13, 255, false));
    EXPECT_EQ(f.count, 4u);
    const SectAttrFilter before = f;
    EXPECT_FALSE(f.addCriterion(5, 4, 255, false));
    EXPECT_EQ(f.count, 4u);
    EXPECT_EQ(f.criteria[3].type, before.criteria[3].type);

    SectAttrFilter three;
    ASSERT_TRUE(three.addCriterion(5, 13, 255, false));
    ASSERT_TRUE(three.addCriterion(5, 13, 255, false));
    ASSERT_TRUE(three.addCriterion(5, 13, 255, false));
    // Three plus two would be five, so the pair is refused as a whole and count stays 3 instead of
    // ending on half a pair.
    EXPECT_FALSE(three.addCriterion(1, 13, 255, false)); // needs two slots
    EXPECT_EQ(three.count, 3u);
}

TEST(SectAttrFilter, CriterionFields)
{
    SectAttrCriterion c;
    const SectAttrValues base{0, 5, 4, 0x21, 0, 0x03, 0x01};
    EXPECT_TRUE(SectAttrFilter::matches(c, base));

    auto with = [&](auto change) {
        SectAttrCriterion x = c;
        change(x);
        return SectAttrFilter::matches(x, base);
    };
    EXPECT_FALSE(with([](auto& x) { x.type = 1; }));
    EXPECT_TRUE(with([](auto& x) { x.type = 5; }));
    EXPECT_FALSE(with([](auto& x) { x.level = 2; }));
    // One shared bit is enough: 0x20 & 0x21 is 0x20, while 0x02 & 0x21 is 0 and fails.
    EXPECT_TRUE(with([](auto& x) { x.mask = 0x20; }));
    EXPECT_FALSE(with([](auto& x) { x.mask = 0x02; }));
    EXPECT_FALSE(with([](auto& x) { x.require = 1; }));
    // Flag bits: bit 0 is set with value 1, bit 1 set with value 0, bit 2 not set.
    EXPECT_TRUE(with([](auto& x) { x.flagMask = 0x01; x.flagValue = 0x01; }));
    EXPECT_FALSE(with([](auto& x) { x.flagMask = 0x01; x.flagValue = 0x00; }));
    EXPECT_TRUE(with([](auto& x) { x.flagMask = 0x02; x.flagValue = 0x00; }));
    EXPECT_FALSE(with([](auto& x) { x.flagMask = 0x04; x.flagValue = 0x04; }));
    EXPECT_TRUE(with([](auto& x) { x.flagMask = 0x03; x.flagValue = 0x03; })); // bit 0 agrees
}

} // namespace
} // namespace tamrin
