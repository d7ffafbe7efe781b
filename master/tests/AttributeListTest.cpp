/*
 * Checks AttributeList against plain vectors of name and value strings. assign fills a list from
 * such pairs, the tests change it through replace, and read copies it back so that one comparison
 * covers names, values and order. The death test runs where the address sanitizer is on and is
 * skipped elsewhere.
 */
#include "master/tree/AttributeList.h"
#include "platform/AddressSanitizer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tamrin {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs read(const AttributeList& list)
{
    // Names and values are copied into strings of their own, so the result stays valid when the
    // list changes or is destroyed.
    Pairs out;
    for (const ElementAttribute& a : list) out.emplace_back(std::string(a.name), std::string(a.value));
    EXPECT_EQ(out.size(), list.size());
    return out;
}

void assign(AttributeList& list, const Pairs& pairs)
{
    list.assign(pairs.size(), [&](std::size_t i) { return ElementAttribute{pairs[i].first, pairs[i].second}; });
}

TEST(AttributeList, HoldsWhatItWasGivenInOrder)
{
    const std::string large(3000, 'x'); // past the pool's largest block
    const std::vector<Pairs> cases = {
        {},
        {{"ID", "S01"}},
        {{"RID", ""}, {"PRIVPUB", "private"}},
        {{"A", "a value longer than a string holds in itself"}, {"", "no name"}, {"B", "b"}},
        {{"COLWIDTH", large}, {"ALIGN", "left"}},
    };
    AttributeList list;
    // One list goes through the cases in turn, growing from none to three attributes and then
    // shrinking to two, the first with a 3000-byte value.
    for (const Pairs& c : cases) {
        assign(list, c); // each assignment replaces the last
        EXPECT_EQ(read(list), c);
        EXPECT_EQ(list.empty(), c.empty());
        if (!c.empty()) {
            EXPECT_EQ(list.front().name, c.front().first);
        }
    }
}

TEST(AttributeList, ReplaceChangesOneAttributeAndKeepsTheOthers)
{
    struct Case {
        std::size_t index;
        std::string name, value;
        Pairs expected;
    };
    const Pairs start = {{"RID", "S01100"}, {"TYPE", "section"}, {"X", ""}};
    const std::vector<Case> cases = {
        {0, "RID", "S01200", {{"RID", "S01200"}, {"TYPE", "section"}, {"X", ""}}},
        {1, "TYPE", "", {{"RID", "S01100"}, {"TYPE", ""}, {"X", ""}}},
        {2, "X", std::string(2000, 'v'), {{"RID", "S01100"}, {"TYPE", "section"}, {"X", std::string(2000, 'v')}}},
        {3, "Y", "past the end", start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        AttributeList list;
        assign(list, start);
        // Index 3 is one past the last of the three attributes; the list must then read back
        // unchanged.
        list.replace(c.index, {c.name, c.value});
        EXPECT_EQ(read(list), c.expected);
    }
}

TEST(AttributeList, ReplaceMayTakeItsNameFromTheListItself)
{
    // Renumbering keeps the name it reads from the list while the list changes.
    AttributeList list;
    assign(list, {{"RID", "S01100"}, {"LANG", "fr"}});
    const std::string value = "S" + std::string(40, '9');
    // The name passed in is the list's own, so replace has to be done with it before its storage
    // goes.
    list.replace(0, {list.front().name, value});
    list.replace(1, {list[1].name, list[1].value});
    EXPECT_EQ(read(list), (Pairs{{"RID", value}, {"LANG", "fr"}}));
}

TEST(AttributeList, AValueReadAfterItsBlockWentIsCaughtInSanitizerBuilds)
{
    if (!kAddressSanitizer) GTEST_SKIP() << "only sanitizer builds check each block";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process, which must die with this text on its error output. The
    // volatile read keeps the compiler from dropping the access.
    EXPECT_DEATH(
        {
            AttributeList list;
            assign(list, {{"RID", "S01100"}});
            const std::string_view old = list.front().value;
            list.replace(0, {"RID", "S01200"});
            volatile char c = old[0];
            (void)c;
        },
        "use-after-free");
}

} // namespace
} // namespace tamrin
