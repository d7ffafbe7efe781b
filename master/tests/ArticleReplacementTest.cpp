/*
 * Exercises replaceArticles on a small master parsed from a string, with title lookups answered
 * from a table in memory. Each test fills the rows, builds a Section, calls replaceArticles once
 * per article index and then inspects the tree. One ReplacedRows goes through all calls of a test,
 * since the duplicate case depends on what earlier calls replaced.
 */
#include "master/driver/ArticleReplacement.h"
#include "master/tree/Para.h"
#include "master/parser/SGMLParser.h"
#include "master/testing/FakeArticleSets.h"
#include "master/testing/SectionBodyHarness.h"

#include <gtest/gtest.h>


namespace tamrin {
namespace {

using FakeLookup = testing::FakeArticleSets;

struct Section {
    // Declared before root, so the tree is destroyed while the parser it was built with still
    // exists.
    SGMLParser parser;
    std::unique_ptr<testing::DocumentRoot> root;
    explicit Section(const std::string& paras)
    {
        sgml = "<sect><sectcon><general>" + paras + "</general></sectcon></sect>";
        root = testing::readDocument(parser, sgml);
    }
    // The live list, so a deleted article shows in its size. The reader makes no node for sect:
    // the root's first child is the section body, whose first child is the PART holding the
    // articles.
    BackList& articles()
    {
        Tag& body = *root->children()->front().tag;
        return *body.children()->front().tag->children();
    }
    std::string sgml;
};

std::string para(const std::string& title)
{
    return "<para><title><eng>" + title + "</eng></title><text><eng>Old text.</eng></text></para>";
}

TEST(ArticleReplacement, EachRowReplacesOnceAndOtherRowsStillReplace)
{
    FakeLookup lookup;
    lookup.rows1998["Cleaning"] = {1, 2, true, false, "New cleaning text.", "Cleaning", "Nettoyage"};
    // The literal is split because a hex escape takes every hex digit after it: unsplit, the c of
    // chets would join \x82.
    lookup.rows1998["Waste Management"] = {2, 2, true, false, "New waste text.", "Waste", "D\x82" "chets"};
    Section s(para("Cleaning") + para("Waste Management") + para("Cleaning"));
    ASSERT_EQ(s.articles().size(), 3u);
    ReplacedRows replaced;
    std::vector<std::string> log;
    replaceArticles(replaced, lookup, &log, s.articles(), 0);
    replaceArticles(replaced, lookup, &log, s.articles(), 1);
    // A second article of the first row is a duplicate: deleted.
    replaceArticles(replaced, lookup, &log, s.articles(), 2);
    ASSERT_EQ(s.articles().size(), 2u);
    auto& second = static_cast<Para&>(*s.articles()[1].tag);
    EXPECT_EQ(second.englishTitle()->view(), "Waste"); // replaced, not deleted by the first row's replacement
    EXPECT_EQ(second.children()->front().text->view(), "New waste text.");
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NE(log[2].find("IGNORE replacement of article 'Cleaning'"), std::string::npos);
}

TEST(ArticleReplacement, InactiveRowsAndRetitlesInCapitals)
{
    FakeLookup lookup;
    lookup.rows1998["OFF"] = {3, 2, false, false, "x", "y", "z"};
    lookup.rows1998["GENERAL"] = {4, 1, true, false, "", "General Requirements", "Exigences g&eacute;n&eacute;rales"};
    Section s(para("OFF") + para("GENERAL"));
    ReplacedRows replaced;
    // These calls pass no log, so the checks rest on the tree alone.
    replaceArticles(replaced, lookup, nullptr, s.articles(), 0);
    replaceArticles(replaced, lookup, nullptr, s.articles(), 1);
    ASSERT_EQ(s.articles().size(), 2u);
    EXPECT_EQ(static_cast<Para&>(*s.articles()[0].tag).englishTitle()->view(), "OFF");
    auto& retitled = static_cast<Para&>(*s.articles()[1].tag);
    EXPECT_EQ(retitled.englishTitle()->view(), "GENERAL REQUIREMENTS");
    // Entity names stay readable: "ACUTE;" is written back in lower case.
    EXPECT_EQ(retitled.frenchTitle()->view(), "EXIGENCES G&Eacute;N&Eacute;RALES");
}

} // namespace
} // namespace tamrin
