#include "master/parser/AttributePool.h"
#include "master/parser/CharacterEntities.h"
#include "master/layout/ParserLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tamrin;

namespace {

struct Captured {
    ParserLog log;
    std::vector<std::string> lines;
    Captured()
    {
        log.setSink([this](std::string_view l) { lines.emplace_back(l); });
    }
};

std::string expand(std::string_view in, Captured& c)
{
    std::string out;
    expandEntities(out, in, &c.log);
    return out;
}

} // namespace

TEST(CharacterEntities, TableHas168RowsOfBracketedFields)
{
    EXPECT_EQ(entityTableText().size(), 168u * 8);
    EXPECT_EQ(entityTableText().substr(0, 8), "[sect  ]");
    EXPECT_EQ(findEntity("marker"), 167);
    EXPECT_EQ(findEntity("acircum"), findEntity("acircu")); // looked up by 6 characters
}

TEST(CharacterEntities, ExpansionCases)
{
    struct {
        const char* in;
        const char* out;
        int warnings;
    } cases[] = {
        {"&pound;", "#", 0},                 // first row of a repeated name wins
        {"&divide;", "/", 0},
        {"caf&eacute;", "caf\x82", 0},
        {"&nbsp;x", "\xB6\xB0x", 0},         // leading hard space keeps a soft filler
        {"a&nbsp;b", "a\xB0" "b", 0},
        {"& amp;", "& amp;", 0},             // blank after the ampersand
        {"&x;", "&x;", 0},                   // one-letter name
        {"&a.b;", "&a.b;", 0},               // dot as second character
        {"&verylongname;", "&verylongname;", 0},
        {"R&D", "R&D", 0},
        {"&nosuch;", "?", 1},
        {"&Eacute;T&Eacute;", "\x90T\x90", 0},
        {"&lt;", "<", 1},                    // the angle-bracket note
        {"&abcdefgh;", "?", 1},              // ';' 9 bytes on: still a reference
        {"&abcdefghi;", "&abcdefghi;", 0},   // 10 bytes on: none
        {"x&eacute", "x&eacute", 0},         // no ';' before the end
        {"&eacute;&egrave;&nbsp;&ab;&", "\x82\x8A\xB0?&", 1},
        {"&amp;lt;", "&lt;", 0},             // read once: what a reference gives is not read again
    };
    for (const auto& c : cases) {
        Captured cap;
        EXPECT_EQ(expand(c.in, cap), c.out) << c.in;
        EXPECT_EQ(static_cast<int>(cap.lines.size()), c.warnings) << c.in;
        // In place: from the start, and after text already held, where a
        // leading hard space is still first in what is expanded.
        std::string whole = c.in;
        EXPECT_EQ(expandEntitiesFrom(whole, 0, nullptr), std::string_view(c.out).size()) << c.in;
        EXPECT_EQ(whole, c.out) << c.in;
        std::string held = std::string("held &amp;") + c.in;
        expandEntitiesFrom(held, 10, nullptr);
        EXPECT_EQ(held, std::string("held &amp;") + c.out) << c.in;
    }
    Captured cap;
    expand("&nosuch;", cap);
    ASSERT_EQ(cap.lines.size(), 1u);
    EXPECT_EQ(cap.lines[0], "WARNING: System data entity '[nosuch]' not defined.");
}

TEST(CharacterEntities, EncodeAndNormalize)
{
    // Box-drawing and other display bytes with a row are written too, so a
    // round trip through the SGML writer keeps every byte.
    EXPECT_EQ(encodeEntities("caf\x82 \xB3|\xC4|\xF8"), "caf&eacute; &verbar;|&horbar;|&deg;");
    for (int b = 0x80; b <= 0xFF; ++b) {
        const std::string one = "x" + std::string(1, static_cast<char>(b));
        std::string back;
        expandEntities(back, encodeEntities(one), nullptr);
        const int row = [&] {
            for (int r = 0; r < kEntityCount; ++r)
                if (entityRow(r).byte == b) return r;
            return -1;
        }();
        if (row >= 0) {
            EXPECT_EQ(back, one) << "byte " << b;
        }
    }
    EXPECT_EQ(encodeEntities("\x80\xFF"), "&Ccedil;\xFF");
    // "pound" and "divide" read as '#' and '/' (their first rows): kept as bytes.
    EXPECT_EQ(encodeEntities("\x9C\xF6"), "\x9C\xF6");

    std::string out;
    EXPECT_TRUE(normalizeChangeMarks(out, "b&eacute;ton <ins>new</ins> &zz;"));
    EXPECT_EQ(out, "B&Eacute;TON <ins>NEW</ins> ?");
    EXPECT_FALSE(normalizeChangeMarks(out, "ALREADY &Eacute; <del>X</del>"));
    EXPECT_EQ(out, "ALREADY &Eacute; <del>X</del>");
    // auml has an upper-case row; uuml's is Uuml too, ccedil's Ccedil.
    normalizeChangeMarks(out, "&ccedil;&iacute;");
    EXPECT_EQ(out, "&Ccedil;&iacute;");
}

TEST(CharacterEntities, FindDelimitedText)
{
    std::string content;
    const std::string head = "<sect><TITLE><eng>Concrete</eng><fr>B\x82ton</fr></title><no></no><aprvldt>2009-03-01";
    EXPECT_EQ(findDelimitedText("<eng>", head, 425, "</eng>", content), 18);
    EXPECT_EQ(content, "Concrete");
    EXPECT_EQ(findDelimitedText("<fr>", head, 425, "</FR>", content), 36);
    EXPECT_EQ(content, "B\x82ton");
    // An empty content is found, not the next closing marker further on.
    EXPECT_EQ(findDelimitedText("<no>", head, 425, "</no>", content), 58);
    EXPECT_EQ(content, "");
    EXPECT_EQ(findDelimitedText("<aprvldt>", head, 425, "</aprvldt>", content), -1);
    EXPECT_EQ(findDelimitedText("<eng>", head, 10, "</eng>", content), -1);
}

TEST(AttributePool, InterningAndLookups)
{
    Captured cap;
    AttributePool pool(&cap.log);
    const int n1 = pool.internName("PRIVPUB");
    const int n2 = pool.internName("ID");
    EXPECT_EQ(n1, 1);
    EXPECT_EQ(pool.internName("PRIVPUB"), n1);
    EXPECT_EQ(pool.name(n2), "ID");

    const int v1 = pool.internValue("1b");
    const int v2 = pool.internValue("b"); // found as the tail of "1b"'s entry
    EXPECT_EQ(v2, v1 + 1);
    EXPECT_EQ(pool.value(v1), "1b");
    EXPECT_EQ(pool.value(v2), "b");
    EXPECT_EQ(pool.internValue("1b"), v1);
    EXPECT_EQ(pool.valuesUsed(), 3u);

    const int empty = pool.internValue("");
    std::vector<AttributePair> pairs = {{n2, v1}, {n1, empty}, {pool.internName("idref"), 0}};
    std::string value;
    EXPECT_TRUE(findAttribute(pool, pairs, "id", value));
    EXPECT_EQ(value, "1b");
    EXPECT_FALSE(findAttribute(pool, pairs, "privpub", value)); // written with an empty value
    EXPECT_EQ(value, "");
    EXPECT_FALSE(findAttribute(pool, pairs, "IDREF", value));
    EXPECT_FALSE(findAttribute(pool, pairs, "missing", value));

    std::string name;
    std::string_view v;
    ASSERT_TRUE(attributeAt(pool, pairs, 1, name, v));
    EXPECT_EQ(name, "ID");
    EXPECT_EQ(v, "1b");
    EXPECT_FALSE(attributeAt(pool, pairs, 4, name, v));
}

TEST(AttributePool, OverlongNamesAndValuesAreCutWithAWarning)
{
    Captured cap;
    AttributePool pool(&cap.log);
    const int n = pool.internName("ANAMEOFTWENTYCHARSXX");
    EXPECT_EQ(pool.name(n), "ANAMEOFTWENTYC");
    const std::string longValue(200, 'v');
    const int v = pool.internValue(longValue);
    EXPECT_EQ(pool.value(v), std::string(82, 'v'));
    EXPECT_EQ(cap.lines.size(), 2u);
    // A full pool drops further entries with a warning instead of overrunning.
    cap.lines.clear();
    int last = 0;
    for (int i = 0; i < 7000; ++i) last = pool.internValue("value" + std::to_string(i));
    EXPECT_LE(pool.valuesUsed() + 1, AttributePool::kValueCapacity);
    EXPECT_EQ(last, 0);
    EXPECT_FALSE(cap.lines.empty());
    EXPECT_EQ(pool.value(pool.internValue("value1")), "value1");
    pool.reset();
    EXPECT_EQ(pool.valuesUsed(), 0u);
    EXPECT_EQ(pool.value(v), "");
}
