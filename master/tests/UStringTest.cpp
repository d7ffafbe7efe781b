/*
 * Checks a byte string whose capacity is its length plus one, which builds an upper-case copy on
 * demand and can be written to and read from a byte archive. Calls that change the text must keep
 * text, capacity and upper copy in step, so several tests run them in turn on one object. store
 * appends to a string, while load takes its bytes off the front of a string_view and leaves the
 * rest for the next reader. The later tests give load damaged input and carry texts with NUL bytes
 * through copies, archives and a second thread.
 */
#include "master/tree/Text.h"
#include "master/parser/UString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tamrin {
namespace {

TEST(UString, NullIsTheEmptyText)
{
    // The cast picks the constructor from a C string. A capacity of 1 is the terminator alone.
    UString s(static_cast<const char*>(nullptr));
    EXPECT_STREQ(s.get(), "");
    EXPECT_EQ(s.capacity(), 1);
}

TEST(UString, EqualsAndLess)
{
    EXPECT_TRUE(UString("abc").equals(UString("abc")));
    EXPECT_FALSE(UString("abc").equals(UString("abd")));
    EXPECT_FALSE(UString("abc").equals(UString("abcd")));
    EXPECT_FALSE(UString("abc").equals(UString("ABC")));
    // Bytes compare unsigned: an OEM accented letter sorts after ASCII.
    EXPECT_TRUE(UString("z").less(UString("\x82")));
    // As unsigned bytes 0x82 is 130 and 'z' is 122; read as a signed char, 0x82 would be -126 and
    // sort first.
    EXPECT_FALSE(UString("\x82").less(UString("z")));
    EXPECT_TRUE(UString("ab").less(UString("abc")));
    EXPECT_FALSE(UString("abc").less(UString("abc")));
}

struct NoCaseCase {
    const char* a;
    const char* b;
    bool sameIgnoringCase;
};

TEST(UString, CaseInsensitiveCompareThroughUpperCopies)
{
    // Some literals are split because a hex escape takes in every hex digit after it: without the
    // break, the 'a' of "ade" would become part of \x87.
    const NoCaseCase cases[] = {
        {"spectext", "SPECTEXT", true},
        {"SpecNote", "specnote", true},
        {"g\x82n\x82ralit\x82s", "G\x90N\x90RALIT\x90S", true}, // OEM é / É
        {"fa\x87" "ade", "FA\x80" "ADE", true},                  // OEM ç / Ç
        {"\x8a", "E", false},                                     // è has no capital in the code page
        {"para", "part", false},
        {"ab", "abc", false},
    };
    for (const auto& c : cases) {
        // Two named objects, because upperCase returns a reference to a copy held by the string
        // itself. The flags are only there to be filled in.
        UString a(c.a), b(c.b);
        bool da = false, db = false;
        EXPECT_EQ(a.upperCase(da) == b.upperCase(db), c.sameIgnoringCase) << c.a << " / " << c.b;
    }
}

TEST(UString, UpperCopyReportsDifferenceAndFollowsChanges)
{
    UString s("TITLE");
    // Set to the opposite of what is expected, so the check below fails if upperCase leaves the
    // flag alone.
    bool differs = true;
    EXPECT_EQ(s.upperCase(differs), "TITLE");
    EXPECT_FALSE(differs);

    s.set("Title \x82");
    EXPECT_EQ(s.upperCase(differs), "TITLE \x90") << "a change drops the old copy";
    EXPECT_TRUE(differs);

    // The address is kept rather than the text, as a rebuilt copy could hold the same characters
    // and hide the extra work.
    const std::string* first = &s.upperCase(differs);
    EXPECT_EQ(first, &s.upperCase(differs)) << "built once, then kept";

    s.assign(UString("other"));
    EXPECT_EQ(s.upperCase(differs), "OTHER");
    // There is nothing to trim in "other", so the upper copy must still be right after a call that
    // changes nothing.
    s.trim(true, false, true, ' ');
    EXPECT_EQ(s.upperCase(differs), "OTHER");
}

TEST(UString, AssignToItselfKeepsTheText)
{
    UString s("keep");
    // A version that cleared the target before copying would lose the text here.
    s.assign(s);
    EXPECT_STREQ(s.get(), "keep");
    EXPECT_EQ(s.capacity(), 5);
}

// The three flags are passed to trim in this order. ch is the character taken off the ends, and
// changed is the value trim must return.
struct TrimCase {
    const char* text;
    bool leading, collapse, trailing;
    char ch;
    const char* expected;
    bool changed;
};

TEST(UString, TrimTable)
{
    const TrimCase cases[] = {
        {"  a b  ", true, false, true, ' ', "a b", true},
        {"     ", true, false, true, ' ', "", true},
        {"--x--", true, false, false, '-', "x--", true},
        {"--x--", false, false, true, '-', "--x", true},
        {"one   two", false, true, false, ' ', "one two", true},
        {"one two", false, true, false, ' ', "one two", false},
        {"a--b  c", false, true, false, '-', "a--b c", true}, // collapse always works on blanks
        {"", true, true, true, ' ', "", false},
        {"abc", true, true, true, ' ', "abc", false},
    };
    for (const auto& c : cases) {
        UString s(c.text);
        EXPECT_EQ(s.trim(c.leading, c.collapse, c.trailing, c.ch), c.changed) << '"' << c.text << '"';
        EXPECT_STREQ(s.get(), c.expected);
        // The capacity follows the trimmed text: "  a b  " goes from 8 to 4.
        EXPECT_EQ(s.capacity(), static_cast<int>(std::string(c.expected).size()) + 1);
    }
}

// Writes the lowest byte first whatever the machine's own byte order, so 3 becomes 03 00 00 00.
std::string le32(std::uint32_t v)
{
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}

TEST(UString, StoredFormIsCapacityThenTerminatedText)
{
    std::string out;
    UString("ab").store(out);
    UString("").store(out);
    // The lengths are given because a string built from a bare literal would stop at the NUL. "ab"
    // takes 4 + 3 bytes and the empty text 4 + 1.
    EXPECT_EQ(out, le32(3) + std::string("ab\0", 3) + le32(1) + std::string("\0", 1));
}

TEST(UString, LoadIntoLongerAndShorterStrings)
{
    const char* samples[] = {"", "x", "medium text", "a much longer text than the others \x82\x90"};
    for (const char* stored : samples) {
        for (const char* previous : samples) {
            std::string archive;
            UString(stored).store(archive);
            archive += "tail";
            UString target(previous);
            bool differs;
            target.upperCase(differs); // a stale upper copy must not survive the load
            std::string_view in = archive;
            ASSERT_TRUE(target.load(in));
            EXPECT_EQ(in, "tail") << "consumes exactly its own bytes";
            EXPECT_STREQ(target.get(), stored);
            EXPECT_TRUE(target.equals(UString(stored)));
            EXPECT_EQ(target.upperCase(differs), UString(stored).upperCase(differs));
        }
    }
}

TEST(UString, LoadOfNonPositiveCapacityIsEmpty)
{
    // Read as signed 32-bit numbers these are 0, the lowest int and -1. Only the four capacity
    // bytes are consumed, with no terminator expected after them.
    for (std::uint32_t cap : {0u, 0x80000000u, 0xFFFFFFFFu}) {
        UString s("before");
        std::string archive = le32(cap) + "rest";
        std::string_view in = archive;
        ASSERT_TRUE(s.load(in));
        EXPECT_STREQ(s.get(), "");
        EXPECT_EQ(s.capacity(), 1);
        EXPECT_EQ(in, "rest");
    }
}

TEST(UString, DamagedArchiveIsRefusedAndChangesNothing)
{
    // Each case must fail before anything is touched: load leaves both the old text and the
    // caller's view as they were. In the third, three bytes are there as promised, but the last is
    // 'c' and not NUL.
    const std::string cases[] = {
        std::string("\x03\x00", 2),                     // short capacity word
        le32(10) + std::string("abc\0", 4),            // capacity beyond the input
        le32(3) + "abc",                                // bytes without their terminator
        le32(0x7FFFFFFF) + "x",                         // absurd capacity
    };
    for (const std::string& archive : cases) {
        UString s("before");
        std::string_view in = archive;
        EXPECT_FALSE(s.load(in));
        EXPECT_STREQ(s.get(), "before");
        EXPECT_EQ(in.size(), archive.size());
    }
}

// Texts kept in the string itself, in pooled blocks of each size and beyond
// the largest block, with NUL bytes of their own: every operation keeps every
// byte, whichever storage the text moves between, and across threads.
TEST(UString, TextsOfEveryStorageSizeKeepEveryByte)
{
    std::vector<std::string> texts;
    for (const std::size_t n : {std::size_t{0}, std::size_t{15}, std::size_t{16}, std::size_t{17}, std::size_t{1023},
                                std::size_t{1024}, std::size_t{1025}, std::size_t{5000}}) {
        std::string t;
        // Puts a NUL at positions 3, 10, 17 and so on, so code that treated the text as a C string
        // would cut it to three bytes. That is why the checks below compare view and not get.
        for (std::size_t i = 0; i < n; ++i) t.push_back(static_cast<char>(i % 7 == 3 ? 0 : 'a' + i % 26));
        texts.push_back(t);
    }
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            UString s(a);
            // Taken before s changes, so the check on copy fails if the two share their
            // characters.
            UString copy(s);
            s.set(b);
            EXPECT_EQ(copy.view(), a);
            EXPECT_EQ(s.view(), b);
            EXPECT_EQ(s.capacity(), static_cast<int>(b.size()) + 1);
            copy = s;
            EXPECT_TRUE(copy.equals(s));
            std::string archive;
            s.store(archive);
            UString loaded(a);
            std::string_view in = archive;
            ASSERT_TRUE(loaded.load(in));
            EXPECT_EQ(loaded.view(), b);
        }
        // Made here, changed and freed in another thread.
        auto moved = std::make_unique<Text>(std::string_view(a));
        // The thread uses moved and a by reference; joining it at once keeps both alive for as
        // long as it runs.
        std::thread([&moved, &a] {
            moved->set(a + a);
            EXPECT_EQ(moved->view(), a + a);
            moved.reset();
        }).join();
        // The texts hold letters and NULs but no blanks, so trimming takes off just the padding.
        // With the empty text, all three blanks go.
        UString padded(" " + a + "  ");
        EXPECT_EQ(padded.trim(true, false, true, ' '), true);
        EXPECT_EQ(padded.view(), a);
    }
}

TEST(Text, IsAUString)
{
    Text t("content");
    const UString& base = t;
    EXPECT_TRUE(base.equals(UString("content")));
    EXPECT_EQ(Text::kClassName, "Text");
}

} // namespace
} // namespace tamrin
