/*
 * Checks with GoogleTest how element names turn into numbers through lookupTag, and how numbers
 * turn back into names through elementName. A lookup yields a number, a found flag and an empty
 * flag, and the tests look at these separately because one cannot be inferred from another. One
 * table of expected results, kNames, drives both the full pass over the names and the comparison
 * of the two lookupTag overloads. The tests only read that table and share nothing else, so they
 * can run in any order.
 */
#include "master/parser/ElementTable.h"

#include "master/parser/AsciiCase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace tamrin;

namespace {

// One expected result: number is what lookupTag must return for name, which need not be the row's
// own position in the table.
struct NameCase {
    const char* name;
    int number;
};

// Every name as the masters spell it, with the number the lookup gives. The
// six names that coincide with an earlier one once upper-cased read as that
// earlier number (ORGNAME 90 -> 12, TERM 103 -> 53, SUP 136 -> 57, FR 140 -> 56,
// NU 141 -> 74, DE 142 -> 75).
const NameCase kNames[] = {
        {"rix", 0},
        {"!doctype", 1},
        {"!entity", 2},
        {"front", 3},
        {"div", 4},
        {"bm", 5},
        {"logo", 6},
        {"effdt", 7},
        {"pubttl", 8},
        {"disclaim", 9},
        {"copyrt", 10},
        {"Rixdesc", 11},
        {"orgname", 12},
        {"street", 13},
        {"city", 14},
        {"prov", 15},
        {"ctry", 16},
        {"overview", 17},
        {"newsltr", 18},
        {"glossary", 19},
        {"revgrp", 20},
        {"LoR", 21},
        {"LoA", 22},
        {"grpname", 23},
        {"ContactI", 24},
        {"sect", 25},
        {"sectl2", 26},
        {"sectl3", 27},
        {"sectl4", 28},
        {"revstatu", 29},
        {"header", 30},
        {"sectcon", 31},
        {"aprvldt", 32},
        {"general", 33},
        {"products", 34},
        {"executio", 35},
        {"no", 36},
        {"title", 37},
        {"para", 38},
        {"SubPara", 39},
        {"SpecNote", 40},
        {"sndesc", 41},
        {"snenv", 42},
        {"snsuppor", 43},
        {"infosht", 44},
        {"loc", 45},
        {"text", 46},
        {"table", 47},
        {"figure", 48},
        {"sectref", 49},
        {"termref", 50},
        {"standref", 51},
        {"PARENTrf", 52},
        {"term", 53},
        {"defn", 54},
        {"eng", 55},
        {"fr", 56},
        {"sup", 57},
        {"sub", 58},
        {"frac", 59},
        {"action", 60},
        {"empty", 61},
        {"options", 62},
        {"graphic", 63},
        {"p", 64},
        {"entry", 65},
        {"row", 66},
        {"colspec", 67},
        {"thead", 68},
        {"tgroup", 69},
        {"tbody", 70},
        {"tfoot", 71},
        {"tblttl", 72},
        {"spanspec", 73},
        {"nu", 74},
        {"de", 75},
        {"minimast", 76},
        {"minispec", 77},
        {"VAR", 78},
        {"DD", 79},
        {"DT", 80},
        {"SYM", 81},
        {"BL", 82},
        {"REFHEAD", 83},
        {"REFREF", 84},
        {"REFTIT", 85},
        {"DESC", 86},
        {"FNLIST", 87},
        {"REVH", 88},
        {"REVI", 89},
        {"ORGNAME", 12},
        {"ORGADDR", 91},
        {"OL", 92},
        {"UOL", 93},
        {"SL", 94},
        {"NL", 95},
        {"DL", 96},
        {"REVLIST", 97},
        {"ORGLIST", 98},
        {"REFLIST", 99},
        {"FOOTLIST", 100},
        {"SYML", 101},
        {"VARL", 102},
        {"TERM", 53},
        {"MEAS", 104},
        {"ARTWORK", 105},
        {"TOL", 106},
        {"FN", 107},
        {"NOTE", 108},
        {"BIB", 109},
        {"LI", 110},
        {"SCALAR", 111},
        {"UNITS", 112},
        {"TABMAT", 113},
        {"TABBODY", 114},
        {"TABHEAD", 115},
        {"TABFOOT", 116},
        {"AROW", 117},
        {"C", 118},
        {"SC", 119},
        {"TN", 120},
        {"TABCAP", 121},
        {"TABDESC", 122},
        {"TABCOMM", 123},
        {"HP0", 124},
        {"HP1", 125},
        {"HP2", 126},
        {"HP3", 127},
        {"HP4", 128},
        {"CIT", 129},
        {"EQINLINE", 130},
        {"EQDISPLA", 131},
        {"F", 132},
        {"FD", 133},
        {"FL", 134},
        {"RM", 135},
        {"SUP", 57},
        {"INF", 137},
        {"FEN", 138},
        {"RP", 139},
        {"FR", 56},
        {"NU", 74},
        {"DE", 75},
        {"G", 143},
        {"RAD", 144},
        {"RCD", 145},
        {"SUM", 146},
        {"LL", 147},
        {"UL", 148},
        {"B", 149},
        {"HSP", 150},
        {"NUM", 151},
        {"H0T", 152},
        {"H1T", 153},
        {"H2T", 154},
        {"H3T", 155},
        {"H4T", 156},
        {"H5T", 157},
        {"H6T", 158},
        {"ANTTL", 159},
        {"REVTTL", 160},
        {"DIVTTL", 161},
        {"INTROTIT", 162},
        {"TOL.UNIT", 163},
        {"TOL.BASE", 164},
        {"POSNEG", 165},
        {"PISPEC", 166},
        {"INS", 167},
        {"DEL", 168},
};

} // namespace

// A row's position stands for the element's own number, so the order of kNames matters: a row
// inserted in the middle shifts every later one and makes it look like a collision. Row 90,
// ORGNAME, returns 12, so 90 goes into the set.
TEST(ElementTable, EveryNameMapsToItsNumberOrTheEarlierCollision)
{
    // ASSERT rather than EXPECT, because the loop below indexes kNames up to kElementCount and
    // would run past a shorter table.
    ASSERT_EQ(std::size(kNames), static_cast<std::size_t>(kElementCount));
    std::set<int> collided;
    for (int i = 0; i < kElementCount; ++i) {
        const TagLookup r = lookupTag(kNames[i].name);
        EXPECT_TRUE(r.found) << kNames[i].name;
        EXPECT_EQ(r.number, kNames[i].number) << kNames[i].name;
        if (r.number != i) collided.insert(i);
    }
    // Pins the exact set of collisions, so a new one fails here even if its row in kNames was
    // changed to agree with the lookup.
    EXPECT_EQ(collided, (std::set<int>{90, 103, 136, 140, 141, 142}));
}

// A miss returns number 0, which is also the number of "rix", so callers must test found before
// they use number. "execution" has nine characters and still gives Executio, because only the
// first eight count.
TEST(ElementTable, CaseAndLengthOfTagNames)
{
    struct {
        const char* name;
        int number;
        bool found;
    } cases[] = {
        {"SECTCON", el::Sectcon, true},  {"SectCon", el::Sectcon, true}, {"execution", el::Executio, true},
        {"specnote", el::SpecNote, true}, {"tol.unit", 163, true},        {"nosuch", 0, false},
        {"", 0, false},                   {"P", 64, true},                {"B", 149, true},
    };
    for (const auto& c : cases) {
        const TagLookup r = lookupTag(c.name);
        EXPECT_EQ(r.number, c.number) << c.name;
        EXPECT_EQ(r.found, c.found) << c.name;
    }
    // The reverse direction gives the upper-case spelling, not the mixed case used in kNames. 168
    // is the last valid number, and 169, one past it, yields an empty string.
    EXPECT_EQ(elementName(el::SubPara), "SUBPARA");
    EXPECT_EQ(elementName(168), "DEL");
    EXPECT_EQ(elementName(169), "");
}

TEST(ElementTable, EmptyElements)
{
    for (const char* n : {"graphic", "GRAPHIC", "empty", "colspec", "spanspec", "!doctype", "effdt", "LoC"})
        EXPECT_TRUE(lookupTag(n).empty) << n;
    // "graphics" is exactly eight characters long, so its final s still takes part in the match
    // and keeps it apart from "graphic".
    for (const char* n : {"para", "options", "eng", "graphics"}) EXPECT_FALSE(lookupTag(n).empty) << n;
    // headxr is written without end tag but has no number of its own.
    const TagLookup h = lookupTag("headxr");
    // The empty flag can be set on a name that was not found, so code that handles end tags must
    // not check found first.
    EXPECT_TRUE(h.empty);
    EXPECT_FALSE(h.found);
}

TEST(ElementTable, NameReadWholeFromItsBufferIsLookedUpAsTheNameAlone)
{
    // Bytes after the name in its buffer must not reach the key, whatever they hold.
    std::vector<std::string> names;
    // Each name is tried as spelled, in lower case, one character longer and one shorter. The
    // variants may be unknown or hit another element: "DEL" cut short is "DE", and "executiox"
    // still matches "executio". That is fine, since the two overloads are compared with each other
    // and not with kNames.
    for (const auto& n : kNames) {
        names.emplace_back(n.name);
        names.push_back(asciiLower(n.name));
        names.push_back(std::string(n.name) + "x");
        names.push_back(std::string(n.name).substr(0, std::strlen(n.name) - 1));
    }
    // Adds the empty name, a space and a tab inside the text, and bytes above 0x7F, which are
    // negative where char is signed.
    for (const char* n : {"", "headxr", "nosuch", "sectionsX", "a b", "\xE9l\xE9ment", "para\t"}) names.emplace_back(n);
    for (const std::string& name : names) {
        // The fills cover a separator, a letter that could pass as more of the name, a byte with
        // no bits set and one with all bits set.
        for (const char fill : {' ', 'A', '\0', '\xFF'}) {
            std::string buffer(40, fill);
            buffer.replace(0, name.size(), name);
            // Shrinking keeps the capacity, so the fill stays in memory behind the name. For
            // "para", bytes 0 to 3 hold the name, byte 4 the terminator and bytes 5 to 39 the
            // fill.
            buffer.resize(name.size());
            const TagLookup plain = lookupTag(name);
            // The second argument is the number of bytes in the buffer, not the length of the
            // name; the + 1 counts the terminator, which capacity() leaves out.
            const TagLookup fast = lookupTag(buffer, buffer.capacity() + 1);
            EXPECT_EQ(fast.number, plain.number) << name;
            EXPECT_EQ(fast.found, plain.found) << name;
            EXPECT_EQ(fast.empty, plain.empty) << name;
        }
    }
    // Names of 8 characters and more are matched on their first 8 either way.
    EXPECT_EQ(lookupTag("sectcon", 8).number, el::Sectcon);
    // Ten characters are cut to "executio" here too, so the larger byte count does not lengthen
    // the match.
    EXPECT_EQ(lookupTag(std::string("executions"), 16).number, el::Executio);
}
