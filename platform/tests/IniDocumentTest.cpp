/*
 * Checks reading, changing and writing INI text held in memory, without touching files. A
 * parameterized suite parses one small text per case and looks up one value. The later tests go
 * through set, remove and serialize, and show that what is written reads back the same and that
 * names or sizes outside the rules are refused.
 */
#include "platform/IniDocument.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

struct ParseCase {
    const char* what;
    const char* text;
    const char* section;
    const char* name;
    // An empty string instead means that the entry is present with an empty value.
    const char* expected; // nullptr: absent
};

class IniParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(IniParse, FindsValue)
{
    const auto& c = GetParam();
    IniDocument doc;
    ASSERT_TRUE(doc.parse(c.text));
    const std::string* v = doc.find(c.section, c.name);
    if (!c.expected) {
        EXPECT_EQ(v, nullptr) << c.what;
        return;
    }
    ASSERT_NE(v, nullptr) << c.what;
    EXPECT_EQ(*v, c.expected) << c.what;
}

// Backslashes are escapes just inside a quoted value: the quoted case yields blank, a, tab, b,
// backslash, quote and byte 1, while the unquoted Windows path keeps its backslashes, even the
// last. An unclosed header opens no section, so the entry after it belongs to none and is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniParse,
    ::testing::Values(
        ParseCase{"backslash in section name", "[Settings\\Project]\nA=1\n", "Settings\\Project", "A", "1"},
        ParseCase{"backslash section is not its parent", "[Settings\\Project]\nA=1\n", "Settings", "A", nullptr},
        ParseCase{"names compare without case", "[settings]\nopenlastproject=1\n", "Settings", "OpenLastProject", "1"},
        ParseCase{"first duplicate wins", "[S]\nA=1\nA=2\n", "S", "A", "1"},
        ParseCase{"repeated section merges", "[S]\nA=1\n[T]\nB=2\n[S]\nC=3\n", "S", "C", "3"},
        ParseCase{"CRLF line ends", "[S]\r\nA=x\r\n", "S", "A", "x"},
        ParseCase{"byte order mark", "\xEF\xBB\xBF[S]\nA=x\n", "S", "A", "x"},
        ParseCase{"blanks around name and value", "[S]\n  A  =  v w  \n", "S", "A", "v w"},
        ParseCase{"windows path stays raw", "[S]\nP=C:\\Temp\\\n", "S", "P", "C:\\Temp\\"},
        ParseCase{"quoted value unescaped", "[S]\nA=\" a\\tb\\\\\\\"\\x01\"\n", "S", "A", " a\tb\\\"\x01"},
        ParseCase{"equals inside value", "[S]\nA=b=c\n", "S", "A", "b=c"},
        ParseCase{"empty value present", "[S]\nA=\n", "S", "A", ""},
        ParseCase{"comments skipped", "[S]\n;A=1\n#A=2\nA=3\n", "S", "A", "3"},
        ParseCase{"entry before any section ignored", "A=1\n[S]\n", "S", "A", nullptr},
        ParseCase{"line without equals ignored", "[S]\nA\nB=2\n", "S", "A", nullptr},
        ParseCase{"unclosed section header ignored", "[S\nA=1\n", "S", "A", nullptr},
        ParseCase{"no final line break", "[S]\nA=1", "S", "A", "1"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(IniDocument, RoundTripsAwkwardValues)
{
    // Each value would be damaged if written bare: outer blanks would be trimmed, a line break
    // would end the entry. The last is the four characters \x41, which must not come back as the
    // letter A.
    const std::string values[] = {"", " lead", "trail ", "\"quoted\"", "line\nbreak", "cr\rtab\t",
                                  "C:\\Temp\\", "x=y", "ctl\x01\x7F", "\"", "\\x41"};
    IniDocument doc;
    for (std::size_t i = 0; i < std::size(values); ++i)
        ASSERT_TRUE(doc.set("Settings\\Project", "V" + std::to_string(i), values[i]));
    // A second document, so the values can come from nowhere but the serialized text.
    IniDocument again;
    ASSERT_TRUE(again.parse(doc.serialize()));
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const std::string* v = again.find("Settings\\Project", "V" + std::to_string(i));
        ASSERT_NE(v, nullptr) << i;
        EXPECT_EQ(*v, values[i]) << i;
    }
}

TEST(IniDocument, RefusesNamesThatCannotBeWrittenBack)
{
    IniDocument doc;
    // Written out, each name would read back as something else: ']' closes the header early, '='
    // ends the name, ';' starts a comment and a line break splits the entry. A refused set also
    // leaves no empty section behind.
    EXPECT_FALSE(doc.set("S]", "A", "1"));
    EXPECT_FALSE(doc.set("S", "A=B", "1"));
    EXPECT_FALSE(doc.set("S", ";A", "1"));
    EXPECT_FALSE(doc.set("S", "A\n", "1"));
    EXPECT_FALSE(doc.set("", "A", "1"));
    EXPECT_TRUE(doc.empty());
}

TEST(IniDocument, SetReplacesFirstAndDropsLaterDuplicates)
{
    IniDocument doc;
    ASSERT_TRUE(doc.parse("[S]\nA=1\nB=x\na=2\n"));
    // Names compare without case, so a=2 is a duplicate of A and goes, while the first entry keeps
    // its place and takes the 9.
    doc.set("S", "A", "9");
    EXPECT_EQ(doc.serialize(), "[S]\nA=9\nB=x\n");
    EXPECT_TRUE(doc.remove("s", "b"));
    // False because the entry is already gone.
    EXPECT_FALSE(doc.remove("S", "B"));
    EXPECT_EQ(doc.serialize(), "[S]\nA=9\n");
}

TEST(IniDocument, BoundsAreEnforced)
{
    IniDocument doc;
    EXPECT_FALSE(doc.parse(std::string(IniDocument::kMaxBytes + 1, 'a')));
    std::string many = "[S]\n";
    // The <= makes one entry more than the limit.
    for (std::size_t i = 0; i <= IniDocument::kMaxEntries; ++i)
        many += "K" + std::to_string(i) + "=1\n";
    EXPECT_FALSE(doc.parse(many));
    // A refused parse keeps none of the entries it had read.
    EXPECT_TRUE(doc.empty());
    // An overlong line is skipped, the rest is read.
    ASSERT_TRUE(doc.parse("[S]\nA=" + std::string(IniDocument::kMaxLineBytes, 'x') + "\nB=1\n"));
    // With "A=" in front the line is two bytes over the limit; the entry is absent, not shortened.
    EXPECT_EQ(doc.find("S", "A"), nullptr);
    ASSERT_NE(doc.find("S", "B"), nullptr);
}

} // namespace
} // namespace tamrin
