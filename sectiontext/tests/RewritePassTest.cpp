/*
 * Checks the passes that write new section numbers, titles and replacement text back into the
 * records. They work in two steps: a Compile pass files what it finds as items, the new values are
 * set on those items, and an Update pass then rewrites the record texts from them. The order
 * matters, since an Update pass is given the meta list but not the item lists. The tests also
 * follow what hangs on a changed text: hit positions, attribute marks, line breaks, and whether
 * the section can still be written out.
 */
#include "NarrowSection.h"
#include "sectiontext/meta/CompileMetaDataReferences.h"
#include "sectiontext/meta/CompileMetaDataStrings.h"
#include "sectiontext/meta/ItemElement.h"
#include "sectiontext/export/QuillonExport.h"
#include "sectiontext/meta/RecordRewrap.h"
#include "platform/FixedField.h"
#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/lineformat/OemCase.h"
#include "sectiontext/meta/UpdateMetaDataReferences.h"
#include "sectiontext/meta/UpdateMetaDataStrings.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

using testing::para;
using testing::plain;

// Gives the first record whose text contains the piece. The reference is valid as long as the list
// lives, and the list must not be empty, because the first record is returned when nothing
// matches.
const DocMeta& recordHolding(const MyMetaList& list, std::string_view piece)
{
    for (const auto& r : list.records)
        if (r->text.find(piece) != std::string::npos) return *r;
    // A fatal assertion cannot be used in a function that returns a value, so the failure is noted
    // and the test goes on with the first record.
    ADD_FAILURE() << "no record holds " << piece;
    return *list.records.front();
}

struct Renumbered : testing::NarrowSection {
    explicit Renumbered(const std::string& body) : NarrowSection(body)
    {
        CompileMetaDataReferences pass(*meta.metaList, &references, &standards);
        pass.exportToList(0, 1);
    }
    // Kept apart from the constructor so that a test can set new numbers and titles on the
    // collected items before the texts are rewritten.
    void rewrite()
    {
        UpdateMetaDataReferences pass(*meta.metaList);
        pass.exportToList(0, 1);
    }
    CListRefIDElement references;
    CListStdNoElement standards;
};

TEST(ReferenceRewrite, AParagraphCitingTwoSectionsKeepsBothNumbersRight)
{
    Renumbered r(para(".1 Refer to [09 91 23 - Painting] and [07 92 00 - Sealants]."));
    ASSERT_EQ(r.references.size(), 2u);
    // 099113 is written in eight characters, as long as the number it replaces, while 07920 is
    // three shorter than 07 92 00. Each title must still follow its number directly.
    r.references.at(0)->setNewNumber("099113");
    r.references.at(1)->setNewNumber("07920");
    r.rewrite();
    const DocMeta& record = recordHolding(*r.meta.metaList, "Refer");
    EXPECT_EQ(record.text, "Refer to [09\xB0" "91\xB0" "13 - Painting] and [07920 - Sealants].");
    // Bit 1 of rewriteState is set once the number has been rewritten. A run that changes just the
    // title leaves 2, as the next test shows.
    EXPECT_EQ(r.references.at(0)->rewriteState & 1, 1);
    EXPECT_EQ(r.references.at(1)->rewriteState & 1, 1);
}

TEST(ReferenceRewrite, TitlesAreReplacedOnlyWhereTheWrittenTitleIsTheRecordedOne)
{
    Renumbered r(para(".1 See [09 91 23 - Painting] here."));
    ASSERT_EQ(r.references.size(), 1u);
    RefIDElem& item = *r.references.at(0);
    ASSERT_STREQ(item.title, "Painting");
    item.setNewTitle("Interior Painting");
    r.rewrite();
    EXPECT_EQ(recordHolding(*r.meta.metaList, "See").text, "See [09 91 23 - Interior Painting] here.");
    EXPECT_EQ(item.titleReplaced, 1);
    EXPECT_EQ(item.rewriteState, 2) << "the number had no new one and stays";

    Renumbered other(para(".1 See [09 91 23 - Coatings] here."));
    ASSERT_EQ(other.references.size(), 1u);
    // The recorded title now differs from the written "Coatings", so the new title must not
    // overwrite it.
    other.references.at(0)->setTitle("Painting");
    other.references.at(0)->setNewTitle("Interior Painting");
    other.rewrite();
    EXPECT_EQ(recordHolding(*other.meta.metaList, "See").text, "See [09 91 23 - Coatings] here.");
    EXPECT_EQ(other.references.at(0)->titleReplaced, 0);
}

// Without brackets a number has no title after it: renumbering with new
// titles changes the number and keeps the sentence that follows.
TEST(ReferenceRewrite, AnUnbracketedReferenceKeepsTheProseAfterIt)
{
    Renumbered r(para(".1 Conform to Section 05120 and the shop drawings."));
    ASSERT_EQ(r.references.size(), 1u);
    RefIDElem& item = *r.references.at(0);
    EXPECT_STREQ(item.title, "");
    item.setNewNumber("051200");
    item.setNewTitle("Structural Steel Framing");
    r.rewrite();
    EXPECT_EQ(recordHolding(*r.meta.metaList, "Conform").text,
              "Conform to Section 05\xB0" "12\xB0" "00 and the shop drawings.");
    EXPECT_EQ(item.titleReplaced, 0);
    EXPECT_EQ(item.rewriteState, 1);
}

TEST(ReferenceRewrite, AccentedTitlesAreMatchedAndWrittenInTheTextsCodePage)
{
    // OEM 0x82 is the e acute that ANSI writes as 0xE9.
    Renumbered r(para(".1 Voir [09 91 23 - B\x82ton] ici."));
    ASSERT_EQ(r.references.size(), 1u);
    // Items hold their titles in ANSI while the record text is OEM, so the title has to be
    // converted both for the comparison and for writing.
    r.references.at(0)->setTitle("B\xE9ton");
    r.references.at(0)->setNewTitle("B\xE9ton coul\xE9");
    r.rewrite();
    EXPECT_EQ(recordHolding(*r.meta.metaList, "Voir").text, "Voir [09 91 23 - B\x82ton coul\x82] ici.");
}

TEST(ReferenceRewrite, SixDigitNumbersAreWrittenSpaced)
{
    // The pairs are joined by the byte 0xB0 instead of a blank; the finder reads that form back as
    // a number too. Five digits stay as they are.
    EXPECT_EQ(UpdateMetaDataReferences::spacedNumber("099113"), "09\xB0" "91\xB0" "13");
    EXPECT_EQ(UpdateMetaDataReferences::spacedNumber("09910"), "09910");
}

struct Replaced : testing::NarrowSection {
    Replaced(const std::string& body, const char* find, const char* by, int keepCase) : NarrowSection(body)
    {
        copyToField(settings.findText, find);
        settings.keepCase = keepCase;
        CompileMetaDataStrings search(*meta.metaList, &hits, &map, settings);
        search.exportToList(0, 1);
        // The replacement has to be set after the search, which creates the hits, and before the
        // update pass, which reads it.
        for (std::size_t k = 0; k < hits.size(); ++k) hits.at(k)->replacementText = by;
        UpdateMetaDataStrings pass(*meta.metaList, settings);
        pass.exportToList(0, 1);
    }
    FindTextSettings settings;
    CListTxStrElement hits;
    CMapStringToTextStr map;
};

TEST(StringRewrite, HitsTakeTheCaseOfWhatTheyReplaceAndPointAtTheReplacement)
{
    Replaced r(para(".1 STEEL, Steel and steel."), "steel", "timber", 1);
    const DocMeta& record = recordHolding(*r.meta.metaList, "imber");
    // Each replacement is one character longer, so the later hits move: the second from position 8
    // to 9, the third from 18 to 20. The loop below reads the text at those new positions.
    EXPECT_EQ(record.text, "TIMBER, Timber and timber.");
    ASSERT_TRUE(record.textHits);
    ASSERT_EQ(record.textHits->size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const auto* hit = dynamic_cast<const TxStrItemInstance*>(record.textHits->at(k));
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(toOemLower(record.text.substr(static_cast<std::size_t>(hit->position - 1),
                                                static_cast<std::size_t>(hit->length))),
                  "timber")
            << k;
        EXPECT_EQ(hit->replaced, 1);
    }
    Replaced plainCase(para(".1 STEEL and Steel."), "steel", "timber", 0);
    EXPECT_EQ(recordHolding(*plainCase.meta.metaList, "timber").text, "timber and timber.");
}

TEST(StringRewrite, AnEmptyReplacementLeavesTheEmptyValueCode)
{
    // The replaced word leaves the byte 0x03 behind, so its place in the text can still be seen.
    Replaced r(para(".1 Use steel here."), "steel", "", 0);
    EXPECT_EQ(recordHolding(*r.meta.metaList, "Use").text, "Use \x03 here.");
}

TEST(StringRewrite, AGrownParagraphIsWrappedAndItsMarksFollowTheWords)
{
    // Format 1, level 1: first line 63 columns wide, the others 58.
    const std::string body = std::string("\x01.1   A bold word then x in a paragraph that is nearly full already.\n") +
                             "\x41       ****\n";
    // The search text x occurs once in the body, so there is a single replacement, and it makes
    // the line too long for its 63 columns.
    Replaced r(body, "x", "a much longer replacement text", 0);
    const DocMeta& record = recordHolding(*r.meta.metaList, "replacement");
    EXPECT_NE(record.text.find("<br>"), std::string::npos) << record.text;
    const auto lines = record.text.find("<br>");
    EXPECT_LE(lines, 63u);
    // In the body the marks start after seven blanks because the label and its blanks take five
    // columns; the record's text begins at "A", which leaves two.
    EXPECT_EQ(record.attributeText.substr(0, 6), "  ****") << "the mark stays on its word";
    EXPECT_EQ(record.attributeText.find('*', 6), std::string::npos);
}

TEST(StringRewrite, ATableLineReplacedPastARecordsLengthIsNotWritten)
{
    // The temporary string lives until the constructor returns, and both the search and the
    // rewrite run inside it. The new line has 15 + 140 + 9 = 164 characters.
    Replaced r(plain("$TABLE 1") + plain("    Door D1    steel    Paint") + plain("$TABLEEND 1"), "steel",
               std::string(140, 'w').c_str(), 0);
    const DocMeta& table = recordHolding(*r.meta.metaList, "Door");
    EXPECT_NE(table.text.find("wwww"), std::string::npos) << "table lines are replaced, not wrapped";
    const LineFormatWrite written = writeSectionText(r.text, *r.meta.metaList);
    // One line that is too long fails the whole section, and no partial text is handed back.
    EXPECT_FALSE(written.ok);
    EXPECT_TRUE(written.text.empty());
}

TEST(RecordRewrap, MarksFollowTheirWordsOverTheBreaks)
{
    const std::string text = "one two three<br>four";
    // The marks of the first line end after 7 characters and its text after 13, so six blanks are
    // added to bring both breaks to the same offset.
    const std::string marks = alignedAttributes(text, "    ***<br>****");
    EXPECT_EQ(marks, "    ***      <br>****");
    const RecordRewrap w = rewrapRecordText(text, marks, element::SpecNote, 1);
    EXPECT_EQ(w.text, "one two three four");
    EXPECT_EQ(w.attributes, "    ***       ****");
    // The break becomes one blank, so "four" moves from offset 17 (13 characters plus the 4 of
    // <br>) to 14.
    EXPECT_EQ(w.moved[17], 14u) << "the first letter of the second line";
}

} // namespace
} // namespace tamrin
