#include "sectiontext/util/ByteScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tamrin {
namespace {

std::size_t anyOfByBytes(std::string_view t, std::size_t from, std::size_t stop, char a, char b, char c)
{
    for (std::size_t i = from; i < stop; ++i)
        if (t[i] == a || t[i] == b || t[i] == c) return i;
    return stop;
}

std::size_t inRangeByBytes(std::string_view t, std::size_t from, std::size_t stop, unsigned char lo, unsigned char hi)
{
    for (std::size_t i = from; i < stop; ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (c >= lo && c <= hi) return i;
    }
    return stop;
}

std::size_t pairByBytes(std::string_view t, std::size_t from, std::size_t last, const ByteChoice& a, const ByteChoice& b)
{
    for (std::size_t i = from; i <= last; ++i)
        if (a.has(t[i]) && b.has(t[i + 1])) return i;
    return last + 1;
}

std::size_t pairInRangeByBytes(std::string_view t, std::size_t from, std::size_t stop, unsigned char lo,
                               unsigned char hi)
{
    auto in = [&](char ch) { return static_cast<unsigned char>(ch) >= lo && static_cast<unsigned char>(ch) <= hi; };
    for (std::size_t i = from; i < stop; ++i)
        if (in(t[i]) && i + 1 < t.size() && in(t[i + 1])) return i;
    return stop;
}

// The wide scans against a byte at a time: hits at every offset of a block,
// in its tail, high bytes next to the range, no hit at all.
TEST(ByteScan, WideScansFindWhatAByteLoopFinds)
{
    std::mt19937 rng(40);
    const std::string alphabet = std::string("abcxyz <\n]@AZ[`\x80\xC1\xDA\xFF\x00", 21);
    for (int round = 0; round < 3000; ++round) {
        const std::size_t size = rng() % 70;
        std::string text(size, 'q');
        // Mostly plain letters with a few bytes of interest, so hits land anywhere.
        for (char& ch : text)
            if (rng() % 9 == 0) ch = alphabet[rng() % alphabet.size()];
        const std::size_t from = size ? rng() % (size + 1) : 0;
        const std::size_t stop = from + (size > from ? rng() % (size - from + 1) : 0);
        EXPECT_EQ(findAnyOf(text, from, stop, '\n', '<', ']'), anyOfByBytes(text, from, stop, '\n', '<', ']')) << round;
        EXPECT_EQ(findByteInRange(text, from, stop, 'A', 'Z'), inRangeByBytes(text, from, stop, 'A', 'Z')) << round;
        EXPECT_EQ(findByteInRange(text, from, stop, 0, 0x7F), inRangeByBytes(text, from, stop, 0, 0x7F)) << round;
        // Pairs in a range: the second byte may lie at stop or past it, never past the text.
        EXPECT_EQ(findPairInRange(text, from, stop, 'A', 'Z'), pairInRangeByBytes(text, from, stop, 'A', 'Z')) << round;
        EXPECT_EQ(findPairInRange(text, from, stop, 'a', 'c'), pairInRangeByBytes(text, from, stop, 'a', 'c')) << round;
        EXPECT_EQ(findPairInRange(text, from, stop, 0, 0x7F), pairInRangeByBytes(text, from, stop, 0, 0x7F)) << round;
        // Pairs: one byte or four on either side, a NUL and high bytes among them.
        if (from + 1 < size) {
            const std::size_t last = from + rng() % (size - 1 - from); // last + 1 lies in the text
            {
                ByteChoice one, four;
                one.add('a');
                for (char c : {'b', '\x80', '\0', ']'}) four.add(c);
                for (const auto& [first, second] : {std::pair{one, four}, std::pair{four, one}, std::pair{one, one}})
                    EXPECT_EQ(findPairOf(text, from, last, first, second), pairByBytes(text, from, last, first, second))
                        << round;
            }
        }
    }
}

// The run scanner against a byte at a time: runs of one to three places,
// each place one byte, a letter and its capital, two unrelated bytes (a NUL
// and a high byte among them) or more (the narrow way), offered places
// refused now and then, texts shorter and longer than a block, from anywhere.
TEST(ByteScan, RunScannerFindsWhatAByteLoopFinds)
{
    std::mt19937 rng(52);
    const std::string alphabet = std::string("lLeEsS \x82\x90<\0\xFFx", 14);
    const std::vector<std::string> forms = {"l", "lL", "Ee", "s", std::string("\0\x82", 2), "\x82\x90", "xS<", "eEsS"};
    for (int round = 0; round < 6000; ++round) {
        ChoiceRun run;
        run.size = 1 + static_cast<int>(rng() % 3);
        for (int k = 0; k < run.size; ++k)
            for (char c : forms[rng() % forms.size()]) run.at[k].add(c);
        const ChoiceRunScanner scanner(run);
        const std::size_t size = static_cast<std::size_t>(run.size) + rng() % 60;
        std::string text(size, 'q');
        for (char& ch : text)
            if (rng() % 3 == 0) ch = alphabet[rng() % alphabet.size()];
        const std::size_t last = size - static_cast<std::size_t>(run.size); // the last place a run fits
        const std::size_t from = rng() % (last + 2);
        const unsigned refused = rng() % 4; // every place whose index is a multiple of it (none for 0)
        auto accept = [&](std::size_t i) { return refused == 0 || i % refused != 0; };
        std::size_t expected = last + 1;
        for (std::size_t i = from; i <= last && expected > last; ++i) {
            int k = 0;
            while (k < run.size && run.at[k].has(text[i + static_cast<std::size_t>(k)])) ++k;
            if (k == run.size && accept(i)) expected = i;
        }
        ASSERT_EQ(scanner.find(text, from, last, accept), expected) << round;
    }
}

// The wide replace against std::replace: every length across two blocks and
// a tail, the byte at every place, next to bytes that differ in one bit.
TEST(ByteScan, WideReplaceChangesWhatAByteLoopChanges)
{
    std::mt19937 rng(41);
    const std::string alphabet = std::string(" !\x20\xA0\xB0" "a\x00", 7);
    for (std::size_t size = 0; size <= 40; ++size)
        for (int round = 0; round < 20; ++round) {
            std::string text(size, 'q');
            for (char& ch : text) ch = alphabet[rng() % alphabet.size()];
            std::string expected = text;
            std::replace(expected.begin(), expected.end(), ' ', '\xB0');
            replaceByte(text.data(), text.size(), ' ', '\xB0');
            EXPECT_EQ(text, expected) << size << " " << round;
        }
}

} // namespace
} // namespace tamrin
