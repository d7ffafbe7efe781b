// Standard designations marked as link spans by the hyperlink pass, looked up
// in a technical-standards database built from the shipped SQL, and the HTML
// an exporter writes for them.
#include "sectiontext/meta/CompileMetaDataReferences.h"
#include "sectiontext/meta/HyperlinkMetaDataReferences.h"
#include "sectiontext/meta/StandardLinkMarkup.h"
#include "sectiontext/databases/TechStandardsSet.h"

#include "NarrowSection.h"
#include "platform/testing/CapturingServices.h"
#include "sectiontext/testing/ReferenceDatabases.h"

namespace tamrin::testing {
namespace {

// Runs the whole chain on one section body: the collecting pass fills the two reference lists,
// then the hyperlink pass reads them and marks spans in the same records. The two hooks differ in
// time: edit changes the records before anything is collected, while before changes the collected
// standards, or the text they point at, just before the links are made. A null set switches the
// database lookup off.
struct Linked : NarrowSection {
    Linked(const std::string& body, CDAOTechStandardsSet* set, std::function<void(CListStdNoElement&)> before = {},
           std::function<void(MyMetaList&)> edit = {})
        : NarrowSection(body)
    {
        if (edit)
            edit(*meta.metaList);
        CompileMetaDataReferences collect(*meta.metaList, &references, &standards);
        collect.exportToList(0, 1);
        if (before)
            before(standards);
        HyperlinkMetaDataReferences pass(*meta.metaList, set != nullptr, set, 0, &references, &standards, 0);
        pass.exportToList(0, 1);
    }
    // The spans of the first record that has any, with the text they cover.
    std::vector<std::pair<std::string, LinkSpan>> spans() const
    {
        // Walks the records in list order and gathers the links of each, so spans from several
        // records come out in one list. A span's end is exclusive.
        std::vector<std::pair<std::string, LinkSpan>> out;
        for (std::size_t i = 0; i < meta.metaList->size(); ++i)
            for (const LinkSpan& s : meta.metaList->records[i]->links)
                out.emplace_back(meta.metaList->records[i]->text.substr(s.begin, s.end - s.begin), s);
        return out;
    }
    CListRefIDElement references;
    CListStdNoElement standards;
};

class HyperlinkPass : public ::testing::Test {
public:
    fakes::ScopedCapture capture;
    TempDatabaseFolder folder;
    // The given SQL text is handed to the database build, so a test can add or alter rows before
    // the set is opened. A failed open is reported, but the set is still returned.
    std::unique_ptr<CDAOTechStandardsSet> open(const std::string& changes = {})
    {
        auto set = std::make_unique<CDAOTechStandardsSet>(folder.build("TechStds", changes));
        EXPECT_EQ(set->openOnStdIndex(), err::Ok);
        return set;
    }
};

TEST_F(HyperlinkPass, WithoutLookupsEveryStandardIsOnlyMarked)
{
    Linked l(para(".1 Cement to ASTM C150 and concrete to CSA A23.1."), nullptr);
    const auto spans = l.spans();
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].first, "ASTM C150");
    EXPECT_EQ(spans[1].first, "CSA A23.1");
    for (const auto& [text, span] : spans) {
        EXPECT_EQ(span.productId, 0);
        // Without a lookup there is neither a title nor an address, so the anchor has no
        // attributes and only the colour and bold markup remain.
        EXPECT_EQ(StandardLinkMarkup(standardsStoreAddress("https://store.example"), false).begin(span),
                  "<A><FONT COLOR=DARKBLUE><B>");
    }
    EXPECT_EQ(l.meta.metaList->records[2]->text, "Cement to ASTM C150 and concrete to CSA A23.1.")
        << "the record text is never changed";
}

TEST_F(HyperlinkPass, FoundMissingAndPlaceholderStandards)
{
    // This row makes D4 known under the product number 9999999. It is the middle case: brown, and
    // still linked but with a number of seven zeros, whereas Z999 has no row at all and gets a
    // black anchor without an address.
    auto set = open("INSERT INTO [Standards] ([PRD_ID], [DOC_TYPE], [DOC_NMBR], [DOC_REVN], [DOC_LANG], [TITLE]) "
                    "VALUES (9999999, '005', 'D4', '2001', 'E', 'Kept elsewhere')");
    Linked l(para(".1 Use ASTM C150, ASTM D4 and ASTM Z999."), set.get());
    const auto spans = l.spans();
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].second.productId, 1002);
    EXPECT_EQ(spans[0].second.title, "Rev 2004 - Standard Specification for Portland Cement");
    EXPECT_EQ(spans[0].second.style, LinkStyle::DarkBlue);
    EXPECT_EQ(spans[1].second.style, LinkStyle::Brown);
    EXPECT_EQ(spans[2].second.style, LinkStyle::Black);
    EXPECT_EQ(spans[2].second.title, "Standard not available");

    const StandardLinkMarkup markup(standardsStoreAddress("https://store.example/"), true);
    EXPECT_EQ(markup.begin(spans[0].second),
              "<A TITLE=\"Rev 2004 - Standard Specification for Portland Cement\" "
              "HREF=\"https://store.example/cgi-bin/joint.cgi/orvane/cgi-bin/detail?product_id=1002\" "
              "TARGET=\"MyWindowTS\"><FONT COLOR=DARKBLUE><B>");
    EXPECT_NE(markup.begin(spans[1].second).find("product_id=0000000\""), std::string::npos);
    EXPECT_EQ(markup.begin(spans[2].second), "<A TITLE=\"Standard not available\"><FONT COLOR=BLACK><B>");
}

TEST_F(HyperlinkPass, DatabaseTextsAndAddressesCannotBreakTheMarkup)
{
    // Doubled single quotes are SQL's way to write one inside a text. In the finished title the
    // double quote, which would end the attribute, is gone, and the other special characters
    // appear as entities.
    auto set = open("UPDATE [Standards] SET [TITLE] = 'Cement \"<&> onmouseover=''x''' WHERE [PRD_ID] = 1002");
    Linked l(para(".1 Cement to ASTM C150."), set.get());
    const auto spans = l.spans();
    ASSERT_EQ(spans.size(), 1u);
    const std::string a = StandardLinkMarkup(standardsStoreAddress("https://store.example"), false).begin(spans[0].second);
    EXPECT_EQ(a, "<A TITLE=\"Rev 2004 - Cement &lt;&amp;&gt; onmouseover=&#39;x&#39;\" "
                 "HREF=\"https://store.example/cgi-bin/joint.cgi/orvane/cgi-bin/detail?product_id=1002\">"
                 "<FONT COLOR=DARKBLUE><B>");
    // An accepted address needs https and a host. A user part, a query, a quote or a blank also
    // makes it fail, and the result is then empty.
    for (const char* bad : {"http://store.example", "javascript:alert(1)", "https://", "https://a\"b",
                            "https://user@host", "https://host/x?y=1", "https://host/ x"})
        EXPECT_FALSE(standardsStoreAddress(bad).has_value()) << bad;
    EXPECT_EQ(percentEncode("a b/&"), "a%20b%2F%26");
}

TEST_F(HyperlinkPass, ADesignationBrokenOverTwoLinesIsMarkedOnEach)
{
    // A record's display lines are joined by "<br>"; the hard space before it is not marked.
    Linked l(para(".1 Apply the sealant of ASTM C920 and nothing else."), nullptr, [](CListStdNoElement& standards) {
        auto& o = static_cast<StdNoItemInstance&>(*standards.at(0)->occurrences()->at(0));
        std::string& text = o.record->text;
        // One blank is replaced by five characters, the hard space and the four of the break, so
        // the occurrence has to grow by 4 to still reach the end of "C920". This is done after
        // collecting, because the occurrence does not exist earlier.
        text.replace(text.find("ASTM ") + 4, 1, "\xB0<br>");
        o.length += 4;
    });
    const auto spans = l.spans();
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].first, "ASTM");
    EXPECT_EQ(spans[1].first, "C920");
}

TEST_F(HyperlinkPass, EachOccurrenceUsesItsOwnItem)
{
    auto set = open();
    // The first standard's item is not parsed: only its own lookup is skipped.
    Linked l(para(".1 Sealant to ASTM C920 and cement to ASTM C150."), set.get(),
             [](CListStdNoElement& standards) { standards.at(0)->parsed = 0; });
    // The unparsed C920 still gets its span, only with product number 0, and the lookup for C150
    // goes on to find 1002.
    const auto spans = l.spans();
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].second.productId, 0);
    EXPECT_EQ(spans[1].second.productId, 1002);
    EXPECT_TRUE(l.standards.at(1)->spare & 4);
}

} // namespace
} // namespace tamrin::testing
