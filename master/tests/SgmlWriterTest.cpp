#include "master/ParserListing.h"
#include "master/SGMLParser.h"
#include "master/SgmlWriter.h"
#include "master/TreeDump.h"
#include "master/testing/SectionBodyHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tamrin {
namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string written(const Tag& root)
{
    SgmlWriter w;
    if (root.children())
        for (const TreeChild& c : *root.children())
            if (c.tag) w.writeElement(*c.tag);
    return "<!doctype rix>\n<sect>" + w.text() + "\n</sect>\n";
}

TEST(SgmlWriter, ParseWriteParseGivesTheSameTree)
{
    for (const char* name : {"sections/minimal.sgm", "sections/minispec.sgm", "sections/divisions.sgm", "lists.sgm",
                             "notes.sgm", "inline.sgm", "privpub.sgm"}) {
        const std::string sgml = readFile(std::string(TAMRIN_TEST_DATA) + "/" + name);
        ASSERT_FALSE(sgml.empty()) << name;
        SGMLParser first;
        auto tree = testing::readDocument(first, sgml);
        ASSERT_NE(tree, nullptr) << name;
        const std::string again = written(*tree);
        SGMLParser second;
        auto reread = testing::readDocument(second, again);
        ASSERT_NE(reread, nullptr) << name;
        EXPECT_EQ(listTree(*reread), listTree(*tree)) << name << "\n" << again;
        EXPECT_EQ(dumpTree(*reread), dumpTree(*tree)) << name;
        // Writing the re-read tree gives the same SGML again.
        EXPECT_EQ(written(*reread), again) << name;
        EXPECT_GT(listTree(*tree).size(), 5u) << name;
        EXPECT_NE(again.find("<title>\n<eng>"), std::string::npos) << name;
    }
}

TEST(SgmlWriter, EventsFollowTheWriterRules)
{
    SgmlWriter w;
    const std::string attrs = " ID=\"S1\"";
    w.event(1, 38, {}, &attrs);           // para: on a new line
    w.event(1, 46, {});                   // text
    w.event(3, 0, "caf\x82 & \xB7x");     // soft blank becomes a blank
    w.event(1, 57, {});                   // sup: inline
    w.event(3, 0, "2");
    w.event(2, 57, {});
    w.event(3, 0, "\xB6" "y");            // a leading soft filler takes back one blank
    w.event(2, 46, {});
    w.event(0, 0, {});
    w.event(1, 52, {});                   // PARENTrf: never written
    w.event(2, 38, {});
    EXPECT_EQ(w.text(), "\n<para ID=\"S1\">\n<text>caf&eacute; &amp;  x<sup>2</sup>y</text>\n</para>");
}

} // namespace
} // namespace tamrin
