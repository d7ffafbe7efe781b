/*
 * Checks how section text becomes a list of typed records and how that list and its records are
 * freed. The small cases put a text together with rec and at, run it through build and look at
 * single records; whole sections are compared with golden dumps. Most small texts begin with a
 * header line and an empty line, which become records 0 and 1, so the line under test is record 2.
 * The last tests cover ownership, reuse of record memory and the removal of continuation marks.
 */
#include "sectiontext/meta/DocExportMeta.h"

#include "GoldenFile.h"
#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/meta/MetaListDump.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <thread>
#include <string>

namespace tamrin {
namespace {

using namespace std::string_literals;
using testing::expectGolden;
using testing::readFileText;

std::unique_ptr<MyMetaList> build(const std::string& text, int formatKind, int french = 0)
{
    DocExportMeta builder(formatKind);
    builder.setText(text);
    builder.createMetaList(formatKind);
    builder.stateFlag = french;
    // A result of 0 becomes a null list, which callers must test before use. Otherwise the list is
    // taken out of the builder, since it has to outlive it.
    if (!builder.buildMetaList(0)) return nullptr;
    return builder.takeMetaList();
}

// The kind byte is often 0, so the record is built as a std::string of one character; a C string
// would end there.
std::string rec(char kind, const std::string& text) { return std::string(1, kind) + text + "\n"; }
// Columns count from 1: at(22, ".1") puts 21 blanks in front. A column below 1 would wrap to a
// huge size.
std::string at(int column, const std::string& text) { return std::string(static_cast<std::size_t>(column - 1), ' ') + text; }

std::size_t countOf(const std::string& s, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t p = s.find(part); p != std::string::npos; p = s.find(part, p + 1)) ++n;
    return n;
}

class MetaListDumps : public ::testing::TestWithParam<const char*> {};

TEST_P(MetaListDumps, EqualTheExpectedDump)
{
    const std::string name = GetParam();
    const std::string text = readFileText(std::string(TAMRIN_TEST_DATA) + "/sections/" + name + ".mas");
    // An empty input stops the test here, before it is compared with the golden dump.
    ASSERT_FALSE(text.empty());
    const auto list = buildSectionMetaList(text);
    ASSERT_NE(list, nullptr);
    expectGolden("sections/" + name + ".dump", dumpMetaList(*list));
}

INSTANTIATE_TEST_SUITE_P(Sections, MetaListDumps,
                         ::testing::Values("en_format0", "fr_format0", "en_format1", "fr_format1", "tables",
                                           "left_column"));

TEST(DocExportMeta, HeaderEndsAtTheFirstEmptyPlainLine)
{
    const auto list = build(rec(0, "SECTION 1") + rec(0, "Title") + rec(0, "") + rec(0, "  Table"), 0);
    ASSERT_NE(list, nullptr);
    // The two lines before the empty one share the header record, joined by a break, and a footer
    // is added at the end: four records from four lines.
    ASSERT_EQ(list->size(), 4u);
    EXPECT_EQ(list->records[0]->type, MetaHeader);
    EXPECT_EQ(list->records[0]->text, "SECTION 1<br>Title");
    EXPECT_EQ(list->records[1]->type, MetaBlnkFull); // the empty line is the body's first record
    EXPECT_EQ(list->records[2]->type, MetaTable);
    EXPECT_EQ(list->records[3]->type, MetaFooter);
}

TEST(DocExportMeta, TextWithoutRecordsHasNoList)
{
    DocExportMeta builder(0);
    builder.createMetaList(0);
    EXPECT_EQ(builder.buildMetaList(0), 0); // no text attached
    // The text begins with a NUL, so it needs the s suffix to keep its full length.
    const std::string onlyFormatLine = "\x00\x03!!6\r\n"s;
    builder.setText(onlyFormatLine);
    EXPECT_EQ(builder.buildMetaList(1), 1); // the closing record is the header
    EXPECT_EQ(builder.metaList->size(), 1u);
}

TEST(DocExportMeta, ThreeLineParagraphJoinsItsLines)
{
    const std::string text = rec(0, "H") + rec(0, "") + rec(1, ".1 First") + rec(1, "second") + rec(1, "third") +
                             rec(0x40, "*");
    const auto list = build(text, 0);
    ASSERT_NE(list, nullptr);
    const DocMeta& para = *list->records[2];
    EXPECT_EQ(para.type, MetaPara);
    EXPECT_EQ(para.text, "First<br>second<br>third");
    EXPECT_EQ(countOf(para.attributeText, "<br>"), 2u);
    // The attribute text gets the same breaks as the paragraph, so its pieces stay in step with
    // the lines: the star after two breaks belongs to the third line.
    EXPECT_EQ(para.attributeText, "<br><br>*");
}

// Blanks between a number and its text are kept beyond the next level's column.
TEST(DocExportMeta, BlanksAfterTheParagraphNumber)
{
    // In the first case ".1" fills columns 22 and 23 and the text starts at 40; the seven blanks
    // kept are those from column 33 on. A text at column 30 lies before that and keeps none. In
    // the third case two of six blanks remain, and at kind 0x0B all nine do.
    struct Case {
        std::string line;
        std::string text;
    } cases[] = {
        {rec(0, at(22, ".1") + std::string(16, ' ') + "Text"), std::string(7, ' ') + "Text"}, // text at column 40
        {rec(0, at(22, ".1") + std::string(6, ' ') + "Text"), "Text"},                        // text at column 30
        {rec(1, ".1" + std::string(6, ' ') + "Text"), "  Text"},
        {rec(0x0B, ".1" + std::string(9, ' ') + "Deep"), std::string(9, ' ') + "Deep"}, // no level beyond 11
    };
    for (const auto& c : cases) {
        const auto list = build(rec(0, "H") + rec(0, "") + c.line, 0);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->records[2]->number, ".1");
        EXPECT_EQ(list->records[2]->text, c.text);
    }
}

TEST(DocExportMeta, FrenchPartHeading)
{
    const std::string text = rec(0, "H") + rec(0, "") + rec(0, "PARTIE 2 - PRODUITS");
    const auto list = build(text, 0, 1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->records[2]->type, MetaPart);
    // A part heading keeps its number in the text as well, unlike a numbered paragraph, whose text
    // starts after the number.
    EXPECT_EQ(list->records[2]->number, "2");
    EXPECT_EQ(list->records[2]->text, "PARTIE 2 - PRODUITS");
}

// Every non-blank byte of the body reaches the list exactly once.
std::map<char, int> nonBlankBytes(const std::string& s)
{
    std::map<char, int> counts;
    // Blanks are left out because those between a number and its text may be dropped when the list
    // is built. Counts also ignore order, so a byte moved to another record still matches.
    for (char c : s)
        if (c != ' ') ++counts[c];
    return counts;
}

std::string withoutBreaks(std::string s)
{
    // The breaks are put in where lines are joined and are not in the source, so they would upset
    // the byte counts.
    for (std::size_t p; (p = s.find("<br>")) != std::string::npos;) s.erase(p, 4);
    return s;
}

TEST(DocExportMeta, LeftColumnLinesInAParagraphRunLoseNoByte)
{
    const std::string path = std::string(TAMRIN_TEST_DATA) + "/sections/left_column.mas";
    const std::string text = readFileText(path);
    const auto list = buildSectionMetaList(text);
    ASSERT_NE(list, nullptr);
    std::string fromList;
    // The number is added because a paragraph's text no longer holds it. A heading that keeps its
    // number in both fields would be counted twice, so the sample must not contain one.
    for (const auto& r : list->records) fromList += r->number + withoutBreaks(r->text);
    RixParser reader(0);
    reader.setText(text);
    // The format line yields no record text, so it is read and dropped before the comparison.
    reader.readLine(); // the format line
    std::string fromText;
    while (reader.readLine()) fromText += reader.line.text;
    EXPECT_EQ(nonBlankBytes(fromList), nonBlankBytes(fromText));
}

TEST(DocExportMeta, ListsFreeTheirRecordsAndAttachedLists)
{
    auto list = build(rec(0, "H") + rec(0, "") + rec(1, ".1 Text"), 0);
    ASSERT_NE(list, nullptr);
    DocMeta& r = *list->records[2];
    TxStrElem hit("text");
    auto occurrence = std::make_unique<TxStrItemInstance>();
    occurrence->record = &r;
    // The hit owns the occurrence and the record is only linked to it, so freeing the record must
    // clear the pointer back and leave the occurrence in place.
    r.attachOccurrence(r.textHits, hit.addOccurrence(std::move(occurrence)));
    r.references = std::make_unique<SRTItemInstanceList>(SRTItemInstanceList::AttachedTo{&r});
    // From here on r refers to a freed record and must not be used.
    MetaData::freeMetaList(std::move(list)); // ASan reports a leak or double free here
    ASSERT_EQ(hit.occurrences()->size(), 1u);
    EXPECT_EQ(hit.occurrences()->at(0)->record, nullptr) << "the freed record is not pointed at";
    MetaData borrower;
    MyMetaList own(1);
    borrower.borrowMetaList(own);
    // A borrowed list is not handed out as owned. This one lives on the stack, so an owner that
    // deleted it would crash.
    EXPECT_EQ(borrower.takeMetaList(), nullptr);
}

// Records are made in the blocks of freed ones: each starts as a new record,
// none shares a block with a live one, and blocks freed by a thread that ends
// are given back.
TEST(DocMeta, RecordsMadeAfterOthersWereFreedStartAfresh)
{
    auto fill = [](int count) {
        std::vector<std::unique_ptr<DocMeta>> records;
        for (int k = 0; k < count; ++k) {
            auto r = std::make_unique<DocMeta>();
            // The fields get values unlike those of a new record, so anything left over in a
            // reused block shows up below; the codes run from 1 to 9 and are never 0.
            r->setCode(k % 9 + 1);
            r->text.assign(200, 'x');
            r->number = "1.1";
            r->match = static_cast<std::size_t>(k);
            r->sourceBegin = r->sourceEnd = 7;
            r->numberBlanks = 2;
            r->plainLines = true;
            records.push_back(std::move(r));
        }
        return records;
    };
    // The returned records are dropped inside the thread, so all 300 are freed there before it
    // ends.
    std::thread([&] { fill(300); }).join();
    auto freed = fill(300);
    // Records 0 to 99 stay alive and 200 are freed. The 400 made below are more than that, so both
    // reused and new blocks are needed.
    freed.erase(freed.begin() + 100, freed.end());
    std::set<const DocMeta*> live;
    for (const auto& r : freed) live.insert(r.get());
    for (int k = 0; k < 400; ++k) {
        auto r = std::make_unique<DocMeta>();
        EXPECT_TRUE(live.insert(r.get()).second) << "a live record's block";
        EXPECT_EQ(r->type, 0);
        EXPECT_EQ(r->elementCode, 0);
        EXPECT_TRUE(r->text.empty() && r->number.empty() && r->attributeText.empty());
        EXPECT_EQ(r->match, DocMeta::npos);
        EXPECT_EQ(r->sourceBegin, DocMeta::npos);
        EXPECT_EQ(r->numberBlanks, -1);
        EXPECT_FALSE(r->plainLines);
        // Keeping the record alive stops its block from being given out again, which would make
        // the address check fail wrongly.
        freed.push_back(std::move(r));
    }
    // Index 150 is the 51st of the new records, behind the 100 that were kept; index 50 is one of
    // those.
    EXPECT_EQ(freed[150]->match, DocMeta::npos);
    EXPECT_EQ(freed[50]->match, 50u) << "a record kept alive is untouched";
}

TEST(DocMeta, RemoveContinuationMarks)
{
    DocMeta r;
    r.text = "SUMMARY OF WO\xB8<br>RK";
    // The cursor is set inside the text to show that a removal resets it to 0, as the shorter text
    // would make an old position wrong.
    r.textCursor = 5;
    EXPECT_EQ(r.removeContinuationMarks(), 1);
    EXPECT_EQ(r.text, "SUMMARY OF WO<br>RK");
    EXPECT_EQ(r.textCursor, 0u);
    EXPECT_EQ(r.removeContinuationMarks(), 0);
}

} // namespace
} // namespace tamrin
