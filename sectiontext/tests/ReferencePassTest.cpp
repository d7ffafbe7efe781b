/*
 * Checks how section numbers such as 09 91 23 or 01234 are found in text, and what is built on
 * them. A table of sentences drives the finder by itself; a fixture then runs
 * CompileMetaDataReferences over a small section, which files section numbers and standards as
 * items whose occurrences point back at the records. Occurrences can thus be reached from the item
 * lists and from the meta list, so freeing either side first is tested too. The last tests cover
 * paragraph paths and the edits that write upper case, numbers and wrapped text into columns of a
 * header line. Text positions and columns count from 1.
 */
#include "sectiontext/meta/CompileMetaDataReferences.h"

#include "GoldenFile.h"
#include "NarrowSection.h"
#include "sectiontext/meta/MetaParagraphPath.h"
#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/meta/SectionNumberFinder.h"
#include "sectiontext/lineformat/WrapTextLine.h"

#include <gtest/gtest.h>

#include <string>

namespace tamrin {
namespace {

// ------------------------------------------------------ section-number forms

struct NumberCase {
    const char* text;
    const char* number; // as found, "" for none
    // 1 for five characters (01234, B1234), 3 for three pairs of digits, 4 or 5 when one or two
    // dotted groups follow the pairs. Rows that expect no number carry 0, which is not compared.
    int form;
    int state;
    // True when the whole word section stands before the number, in either case of its first
    // letter; the tail "ion" does not count.
    bool sectionWord;
    // Text taken as the title, without the dash or brackets around it. A full stop that ends the
    // sentence comes back as the title ".".
    const char* title;
};

class SectionNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(SectionNumbers, AreFoundWithTheirFormsAndBrackets)
{
    const NumberCase& c = GetParam();
    const std::string text = c.text;
    std::string title;
    SectionNumberReference r;
    int end = 0;
    const int at = findSectionNumberReference(text, &title, 1, end, r);
    // The finder answers 0 when there is no number, so the other columns of such a row are left
    // unchecked.
    if (*c.number == '\0') {
        EXPECT_EQ(at, 0) << "found " << text.substr(static_cast<std::size_t>(std::max(at, 1) - 1), static_cast<std::size_t>(r.length));
        return;
    }
    // at - 1 serves as an offset below, so a result of 0 has to end the test here.
    ASSERT_GT(at, 0);
    EXPECT_EQ(text.substr(static_cast<std::size_t>(at - 1), static_cast<std::size_t>(r.length)), c.number);
    EXPECT_EQ(r.formCode, c.form);
    EXPECT_EQ(r.bracketState, c.state);
    EXPECT_EQ(r.sectionWord, c.sectionWord);
    EXPECT_EQ(title, c.title);
}

// The rows vary where the brackets stand, whether a dash follows, and which characters may touch
// the number. What comes after an unbracketed number matters too: "09 91 23." at the end of the
// text is found, while "09 91 23. More text" is not. Literals with \xB0 are split because a hex
// escape would take the digits after it as its own.
INSTANTIATE_TEST_SUITE_P(
    Table, SectionNumbers,
    ::testing::Values(
        NumberCase{"See section 09 91 23", "09 91 23", 3, BracketNone, true, ""},
        NumberCase{"Refer to [09 91 23 - Interior Painting] for finishes.", "09 91 23", 3, BracketBefore, false,
                   "Interior Painting"},
        NumberCase{"Refer to [09 91 23] - Painting", "09 91 23", 3, BracketAround, false, "Painting"},
        NumberCase{"As [Section 07 92 00 - Joint Sealants].", "07 92 00", 3, BracketBeforeWord, true,
                   "Joint Sealants"},
        NumberCase{"As [Section 07 92 00] - Joint Sealants", "07 92 00", 3, BracketBeforeWordClosed, true,
                   "Joint Sealants"},
        NumberCase{"As [Section 07 92 00] Joint Sealants", "07 92 00", 3, BracketClosedNoDash, true,
                   "Joint Sealants"},
        NumberCase{"Work of 07 92 00 - [Joint Sealants]", "07 92 00", 3, BracketAfter, false, "Joint Sealants"},
        NumberCase{"Comply with Section 09 91 23.", "09 91 23", 3, BracketNone, true, "."},
        NumberCase{"Comply with Section 09 91 23. More text", "", 0, 0, false, ""},
        NumberCase{"Refer to [09 91 23]", "09 91 23", 3, BracketAround, false, ""},
        NumberCase{"Refer to [09 91 23.13] for", "", 0, 0, false, ""},
        NumberCase{"Refer to Section 09 91 23.13 Exterior", "09 91 23.13", 4, BracketNone, true, "Exterior"},
        NumberCase{"Section 09 91 23.13.16<br>Gloss", "09 91 23.13.16", 5, BracketNone, true, "Gloss"},
        NumberCase{"Section 01234", "01234", 1, BracketNone, true, ""},
        NumberCase{"Section B1234 - Roofs", "B1234", 1, BracketNone, true, "Roofs"},
        NumberCase{"Section 21234", "", 0, 0, false, ""},
        NumberCase{"Sections 012345", "", 0, 0, false, ""},  // six digits, not the first five of them
        NumberCase{"Sections 01234A", "", 0, 0, false, ""},  // a letter right after the number
        NumberCase{"Section X1234", "", 0, 0, false, ""},
        NumberCase{"[01234]", "01234", 1, BracketAround, false, ""}, // near the start only '[' counts
        NumberCase{"ion 09 91 23", "09 91 23", 3, BracketNone, false, ""},
        NumberCase{"        09 91 23", "09 91 23", 3, BracketNone, false, ""}, // nothing read before the text
        NumberCase{"section<br>09\xB0" "91\xB0" "23 Painting", "09\xB0" "91\xB0" "23", 3, BracketNone, true,
                   "Painting"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(SectionNumbers, ScanGoesOnAfterEachNumber)
{
    const std::string text = "Section 01234 and section 05120 here, not 2.5 m.";
    SectionNumberReference r;
    int start = 1, end = 0;
    std::vector<int> found;
    // A null title is accepted when just the number is wanted. The first number starts at 9, after
    // "Section ", and the second at 27; 2.5 is not taken for a section number.
    while (findSectionNumberReference(text, nullptr, start, end, r)) {
        found.push_back(r.position);
        // end comes back as the place to go on from; if start stayed where it was, the same number
        // would be found again and the loop would not finish.
        start = end;
        end = 0;
    }
    EXPECT_EQ(found, (std::vector<int>{9, 27}));
}

// ----------------------------------------------------------------- the pass

struct Collected : testing::NarrowSection {
    // The base class builds the meta list from the body first, and the pass fills both item lists
    // inside the constructor, so a test can look at the results at once.
    explicit Collected(const std::string& body, int anyReference = 0) : NarrowSection(body)
    {
        CompileMetaDataReferences pass(*meta.metaList, &references, &standards);
        if (anyReference) {
            // Bare numbers too: walk the paragraphs directly with the flag set.
            for (pass.currentRecord = 0; pass.currentRecord < meta.metaList->size(); ++pass.currentRecord) {
                // The pass's own currentRecord is the loop counter, so it stands at the record
                // being read while emitParagraph runs.
                const DocMeta& r = *meta.metaList->records[pass.currentRecord];
                if (r.type == MetaPara) pass.emitParagraph(1, r.type, 1, 0);
            }
        } else {
            pass.exportToList(0, 1);
        }
    }
    // Members are destroyed before the base class, so these items normally go while the meta list
    // still exists. ListAndItemsMayBeFreedInEitherOrder tries the opposite order.
    CListRefIDElement references;
    CListStdNoElement standards;
};

using testing::NarrowSection;
using testing::para;
using testing::plain;

TEST(ReferencePass, FilesEachNumberOnceWithEveryOccurrence)
{
    // Two bracketed mentions of 09 91 23 fold into one item, and the word section brings in 01234
    // as the second. 07 92 00 has neither bracket nor word, so the count is 2.
    Collected c(plain("PART 1 - GENERAL") + para(".1 Refer to [09 91 23 - Painting] and section 01234.") +
                para(".2 Again [09 91 23]; not 07 92 00."));
    ASSERT_EQ(c.references.size(), 2u);
    RefIDElem* painting = c.references.at(0);
    EXPECT_EQ(painting->key(), "09 91 23");
    EXPECT_STREQ(painting->title, "Painting");
    EXPECT_EQ(painting->occurrenceCount, 2);
    EXPECT_EQ(painting->firstPart, 1);
    ASSERT_EQ(painting->occurrences()->size(), 2u);
    const DocMeta* second = painting->occurrences()->at(1)->record;
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->references, nullptr);
    EXPECT_EQ(second->references->size(), 1u) << "the bare number is passed over";
    // Counted in the record's text without its ".2" label: "Again [" takes seven characters, so
    // the number starts at 8.
    EXPECT_EQ(static_cast<RefIDItemInstance*>(second->references->at(0))->position, 8);
    EXPECT_EQ(c.references.at(1)->key(), "01234");
}

TEST(ReferencePass, BareNumbersOnlyWhenAsked)
{
    EXPECT_EQ(Collected(para(".1 Work of 07 92 00.")).references.size(), 0u);
    EXPECT_EQ(Collected(para(".1 Work of 07 92 00."), 1).references.size(), 1u);
}

TEST(ReferencePass, ItemsBeforeThePartsAreNotFirstPart)
{
    // No PART line comes before this paragraph, so firstPart stays 0, while the item found after
    // PART 1 above has 1.
    Collected c(para(".1 See section 01234."));
    ASSERT_EQ(c.references.size(), 1u);
    EXPECT_EQ(c.references.at(0)->firstPart, 0);
}

TEST(ReferencePass, AStandardFoundTwiceIsOneItemWithTwoOccurrences)
{
    // The suffix -04 is left out of the number, so both mentions share one item. Both also sit in
    // the same record, whose own list therefore has two entries.
    Collected c(para(".1 Conform to CSA A23.1 and to CSA A23.1-04."));
    ASSERT_EQ(c.standards.size(), 1u);
    StdNoElem* item = c.standards.at(0);
    EXPECT_EQ(item->occurrenceCount, 2);
    const DocMeta* record = item->occurrences()->at(0)->record;
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->standards, nullptr);
    EXPECT_EQ(record->standards->size(), 2u);
    EXPECT_EQ(item->numberText(), "A23.1");
}

// Freeing the meta list before the items, and the items before the list:
// every occurrence is freed once and nothing points at freed memory (ASan).
TEST(ReferencePass, ListAndItemsMayBeFreedInEitherOrder)
{
    const std::string body = para(".1 See section 01234 and CSA A23.1.") + para(".2 See section 01234.");
    {
        auto c = std::make_unique<Collected>(body);
        // Taking the list out of the fixture lets it be freed while the items live on; their
        // occurrences must then hold a null record, not a stale pointer.
        auto list = c->meta.takeMetaList();
        MetaData::freeMetaList(std::move(list));
        ASSERT_EQ(c->references.size(), 1u);
        for (SRTItemInstance* o : *c->references.at(0)->occurrences()) EXPECT_EQ(o->record, nullptr);
    }
    // elementsOwnOccurrences decides whether the occurrences go with the items. With true,
    // clearing the items also takes the occurrences out of the record's list, leaving 0; with
    // false the record keeps its one occurrence, which still points back at it.
    for (bool itemsOwn : {false, true}) {
        auto c = std::make_unique<Collected>(body);
        c->references.elementsOwnOccurrences = itemsOwn;
        c->standards.elementsOwnOccurrences = itemsOwn;
        c->references.clear();
        c->standards.clear();
        const DocMeta& second = *c->meta.metaList->records[3];
        ASSERT_NE(second.references, nullptr);
        EXPECT_EQ(second.references->size(), itemsOwn ? 0u : 1u);
        for (SRTItemInstance* o : *second.references) EXPECT_EQ(o->record, &second);
    }
}

// ------------------------------------------------------- paragraph paths

TEST(ParagraphPath, LeadsFromTheArticleThroughTheParagraphs)
{
    const auto list = buildSectionMetaList(testing::readSectionFixture("en_format0"));
    ASSERT_NE(list, nullptr);
    MetaParagraphPath paths(*list);
    EXPECT_EQ(paths.pathAt(5), "1.1.1");
    EXPECT_EQ(paths.pathAt(7), "1.1.2.1") << "a level-2 paragraph under .2";
    EXPECT_EQ(paths.pathAt(10), "1.2.0") << "a spec note after the title 1.2";
    EXPECT_EQ(paths.pathAt(6), "1.1.2") << "asked again from an earlier record";
    EXPECT_EQ(MetaParagraphPath::partOf("1.2.0"), 1);

    NarrowSection note(para("SPEC NOTE: Before any article.") + para(".1 Text."));
    MetaParagraphPath notePaths(*note.meta.metaList);
    EXPECT_EQ(notePaths.pathAt(2), "SPEC.NOTE.at.header");
    // With no article above it, the path is just the paragraph's own label.
    EXPECT_EQ(notePaths.pathAt(3), ".1");
    EXPECT_EQ(MetaParagraphPath::partOf("SPEC.NOTE.at.header"), 0);

    // A buffer kept from record to record holds only the last path asked for.
    std::string kept = "left over from before";
    notePaths.pathAt(2, kept);
    EXPECT_EQ(kept, "SPEC.NOTE.at.header");
    notePaths.pathAt(3, kept);
    EXPECT_EQ(kept, ".1");
    notePaths.pathAt(note.meta.metaList->size() + 100, kept);
    EXPECT_EQ(kept, "") << "past the list";
}

// ------------------------------------------------------ header line edits

TEST(HeaderLineEdits, UpperCasingDropsAccentsButKeepsEAcuteAndCCedilla)
{
    MetaData m;
    // In the OEM code page 0x82 (e acute) becomes 0x90 and 0x87 (c cedilla) becomes 0x80, while
    // 0x83 (a circumflex) becomes a plain A. The range may reach past the end of the line, as
    // column 100 does here.
    m.lineText = "p\x83t\x8B na\x81 \x94 \x98 \x82t\x82 \x87" "a";
    EXPECT_EQ(m.upperCaseColumns(1, 100), 1);
    EXPECT_EQ(m.lineText, "PATI NAU O Y \x90T\x90 \x80" "A");
    // The result tells whether anything changed, so a second run over the same line gives 0.
    EXPECT_EQ(m.upperCaseColumns(1, 100), 0);
}

TEST(HeaderLineEdits, RenumberingWritesTheNumberAndReportsOnlyAChange)
{
    // Four blanks stand before 09900. Eight characters need three of them and leave one, so 09 91
    // 23 fits; nine would use up all four and join the number to the word, so 09 91 23A is refused
    // and the line stays as it was.
    const std::string line = "TITLE      SECTION    09900";
    const int last = static_cast<int>(line.size());
    struct Case {
        const char* number;
        // -1 when the number was written, 1 when there was nothing to change or to write over, 3
        // when there is no room.
        int result;
        const char* after;
    } cases[] = {
        {"09 91 23", -1, "TITLE      SECTION 09 91 23"}, // three columns further left, one blank kept
        {"09 91 23A", 3, "TITLE      SECTION    09900"}, // needs more than the blanks give
        {"09910", -1, "TITLE      SECTION    09910"},
        {"09900", 1, "TITLE      SECTION    09900"},   // the same number: no change
        {"0990", 1, "TITLE      SECTION    09900"},
    };
    for (const Case& c : cases) {
        MetaData m;
        m.lineText = line;
        EXPECT_EQ(m.renumberSection(c.number, 1, last), c.result) << c.number;
        EXPECT_EQ(m.lineText, c.after) << c.number;
    }
    MetaData m;
    // A header line ends at its number; the item reaches further right.
    m.lineText = "Painting      Section 09910";
    // One blank before the number leaves no room to the left. The line is 27 characters long and
    // the item reaches column 30, which gives exactly the three more columns that 09 91 23 needs.
    EXPECT_EQ(m.renumberSection("09 91 23", 1, 30), -1);
    EXPECT_EQ(m.lineText, "Painting      Section 09 91 23");
    m.lineText = "TITLE ONLY";
    // 0 is the result for a line without the word SECTION.
    EXPECT_EQ(m.renumberSection("09 91 23", 1, 10), 0);
    m.lineText = "SECTION 0990X";
    EXPECT_EQ(m.renumberSection("09910", 1, 13), 1) << "no five digits to write over";
    EXPECT_EQ(m.lineText, "SECTION 0990X");
}

TEST(HeaderLineEdits, ReplaceColumnsPutsOneWrappedLineInPlace)
{
    MetaData m;
    m.lineText = "12345678901234567890";
    // Columns 3 to 12 are ten wide. Wrapped to that width, the second line of the text is "place",
    // padded with five blanks so that the characters from column 13 on keep their place.
    EXPECT_EQ(m.replaceColumns("Cast in place concrete", 2, 3, 12), 1);
    EXPECT_EQ(m.lineText, "12place     34567890");
    std::string line;
    // The text wraps to two lines, so asking for a third gives 0; a line that exists gives its
    // length, 5 for "place".
    EXPECT_EQ(wrapTextLine(line, 10, "Cast in place", 3), 0);
    EXPECT_EQ(wrapTextLine(line, 10, "Cast in place", 2), 5);
    EXPECT_EQ(line, "place");

    std::vector<std::string> lines;
    EXPECT_EQ(wrapTextIntoLineList(lines, "Cast in place concrete and forms", 10, 255, 1, 160, 1), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Cast in", "place", "concrete", "and forms"}));
    // From the second line on the width is 20: "place concrete and" takes 18, and adding "forms"
    // would make 24. The four lines of the call before are replaced, not added to.
    wrapTextIntoLineList(lines, "Cast in place concrete and forms", 10, 20, 1, 2, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Cast in", "place concrete and", "forms"})) << "the rest in one line";
    // A word of 200 characters has no blank to break at, so it is cut, and at 120 although the
    // width asked for is 160.
    wrapTextIntoLineList(lines, std::string(200, 'x'), 160, 255, 1, 160, 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].size(), 120u) << "no line beyond column 120";
}

} // namespace
} // namespace tamrin
