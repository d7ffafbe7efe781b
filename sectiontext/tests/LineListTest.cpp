/*
 * Holds a line list to the behaviour of a plain vector of strings. Each step makes the same change
 * to both and the two are compared at once, so the first step that differs is named in the
 * failure. The steps build on each other, which means that moving or removing one changes what the
 * later indexes refer to. Joining and clearing are checked afterwards on the resulting list.
 */
#include "sectiontext/util/LineList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tamrin {
namespace {

std::vector<std::string> asStrings(const LineList& list) { return {list.begin(), list.end()}; }

// Every change made to a line list and to a plain vector of strings leaves the
// same lines, whatever the list does with its buffer underneath.
TEST(LineList, ChangesLeaveTheLinesAVectorWouldHold)
{
    struct Step {
        const char* what;
        std::function<void(LineList&)> onList;
        std::function<void(std::vector<std::string>&)> onVector;
    };
    const std::string longLine(300, 'x');
    // The last three steps take their new text from the list being changed. A list that moved or
    // overwrote its storage before taking that text would end up with other lines than the vector.
    // After the three insertions, index 4 is the line of 300 characters, so the last two steps
    // also force a large growth.
    const Step steps[] = {
        {"add", [](LineList& l) { l.push_back("{\\rtf1"); }, [](auto& v) { v.emplace_back("{\\rtf1"); }},
        {"add an empty line", [](LineList& l) { l.push_back(""); }, [](auto& v) { v.emplace_back(""); }},
        {"add a long line", [&](LineList& l) { l.push_back(longLine); }, [&](auto& v) { v.push_back(longLine); }},
        {"insert in front", [](LineList& l) { l.insert(0, "first"); }, [](auto& v) { v.insert(v.begin(), "first"); }},
        {"insert in the middle", [](LineList& l) { l.insert(2, "mid"); }, [](auto& v) { v.insert(v.begin() + 2, "mid"); }},
        {"insert at the end", [](LineList& l) { l.insert(l.size(), "last"); }, [](auto& v) { v.emplace_back("last"); }},
        {"replace by a shorter line", [](LineList& l) { l.replace(0, "f"); }, [](auto& v) { v[0] = "f"; }},
        {"replace by a longer line", [](LineList& l) { l.replace(1, "a longer line than before"); },
         [](auto& v) { v[1] = "a longer line than before"; }},
        {"replace by nothing", [](LineList& l) { l.replace(2, ""); }, [](auto& v) { v[2] = ""; }},
        {"replace by a piece of itself", [](LineList& l) { l.replace(1, l[1].substr(2, 6)); },
         [](auto& v) { v[1] = v[1].substr(2, 6); }},
        {"add another line's text", [](LineList& l) { l.push_back(l[4]); }, [](auto& v) { v.push_back(v[4]); }},
        {"replace by a longer line of its own list", [](LineList& l) { l.replace(0, l[4]); },
         [](auto& v) { v[0] = v[4]; }},
    };
    LineList list;
    std::vector<std::string> plain;
    for (const Step& step : steps) {
        step.onList(list);
        step.onVector(plain);
        ASSERT_EQ(asStrings(list), plain) << step.what;
        ASSERT_TRUE(list == plain) << step.what;
        EXPECT_EQ(list.back(), plain.back()) << step.what;
    }
    EXPECT_EQ(list.strings(), plain);

    // Appended to another list, the lines follow that list's own.
    LineList joined;
    // The list starts with a line of its own, so the check shows that append adds behind it
    // instead of replacing it; appending an empty list adds no line.
    joined.push_back("head");
    joined.append(list);
    joined.append(LineList());
    std::vector<std::string> expected{"head"};
    expected.insert(expected.end(), plain.begin(), plain.end());
    EXPECT_EQ(asStrings(joined), expected);
    EXPECT_GE(joined.storedBytes(), std::string("head").size() + longLine.size());

    joined.clear();
    EXPECT_TRUE(joined.empty());
    EXPECT_EQ(joined.begin(), joined.end());
}

} // namespace
} // namespace tamrin
