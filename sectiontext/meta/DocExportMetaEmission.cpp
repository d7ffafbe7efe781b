/*
 * Walks a meta list in order and turns each record into a sequence of calls on the inherited
 * export hooks. A record is made current first, then its display lines are fetched one at a time
 * and handed to the routine chosen by the record's type. For headers, titles, PART headings and
 * paragraphs the first line is fetched before the routine is entered, so their loops test for a
 * further line only at the end. The routines share the scratch buffers, stateFlag and
 * suppressNextLine, so the order of the calls inside each one matters.
 */
#include "sectiontext/meta/DocExportMetaEmission.h"

#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/lineformat/IndentTable.h"
#include "sectiontext/lineformat/LineRecognisers.h"
#include "sectiontext/lineformat/RixDataLinePair.h"
#include "sectiontext/util/BlankTrim.h"
#include "sectiontext/util/ByteScan.h"

#include <algorithm>

namespace tamrin {
namespace {

constexpr char kHardSpace = static_cast<char>(0xB0);

} // namespace

DocExportMetaEmission::DocExportMetaEmission(int formatKind, int outputOptions_)
    : DocExport(formatKind, formatKind, outputOptions_)
{
}

// Starts a fresh output list on each call, then runs the same emission as emitMetaList, which
// itself leaves output as it finds it.
int DocExportMetaEmission::exportToList(int useAlternate, int raw)
{
    output = std::make_unique<DEList>();
    return emitMetaList(useAlternate, raw);
}

// Returns 0 only when there is no meta list; an empty list still gets its beginDocument and
// endDocument and returns 1.
int DocExportMetaEmission::emitMetaList(int useAlternate, int raw)
{
    if (!metaList) return 0;
    stateFlag = 0;
    beginDocument();
    layoutState = 0;
    for (currentRecord = 0; currentRecord < metaList->records.size(); ++currentRecord) {
        const DocMeta& own = *metaList->records[currentRecord];
        // The alternate supplies the content, but the switch goes by own.type, so an alternate
        // never changes which routine a record takes.
        const DocMeta& record = (useAlternate && own.alternate) ? *own.alternate : own;
        beginRecord(&record);
        switch (own.type) {
        case MetaHeader:
            if (nextDisplayLine()) {
                stateFlag = 0;
                emitHeader(raw);
            }
            break;
        // A footer puts out nothing here; it only resets stateFlag. Blank and paragraph records,
        // by contrast, leave that flag untouched in this switch.
        case MetaFooter:
            stateFlag = 0;
            break;
        case MetaRtTbl:
        case MetaTable:
            stateFlag = 0;
            emitTableRecord(own.type == MetaTable ? element::Table : element::RightTable, raw);
            break;
        case MetaCSCTtl:
        case MetaRixTtl:
            // A title of a number alone is put out as its number.
            if (nextDisplayLine() || (!record.number.empty() && emptyDisplayLine())) {
                stateFlag = 0;
                emitTitle(raw);
            }
            break;
        case MetaPart:
            if (nextDisplayLine()) {
                stateFlag = 0;
                emitPart(raw);
            }
            break;
        case MetaBlnkPart:
        case MetaBlnkFull: {
            const int code = own.type == MetaBlnkPart ? element::BlankPart : element::BlankFull;
            beginElement(code, 0);
            blankParagraph(code);
            break;
        }
        case MetaSpecNote:
        case MetaPara:
            if (nextDisplayLine()) emitParagraph(raw, own.type, 0, 0);
            break;
        default:
            break; // page-layout switches, Body, Option, None
        }
    }
    endDocument();
    return 1;
}

void DocExportMetaEmission::emitTableRecord(int code, int raw)
{
    // A whole table goes out in one call, without stepping through its lines and without the
    // directive test below.
    if (wholeTableRecords()) {
        emitTableLine(code, raw);
        return;
    }
    while (nextDisplayLine())
        if (raw || !isDirective(displayText())) emitTableLine(code, raw);
}

void DocExportMetaEmission::emitHeader(int raw)
{
    KeptBuffer kept(unitScratch_);
    std::string& t = kept.text;
    beginElementText(t, 255, element::Document);
    pageSetup();
    do {
        emitLine(t, displayText(), displayAttributes(), displayAttributes().empty() ? 0 : 1);
        appendLine(t);
        endParagraph();
        // The buffer serves every header line; left uncleared, each line would be put out again in
        // front of the next.
        t.clear();
    } while (nextDisplayLine());
    t = trailerText();
    endElementText(t, 255);
    if (!raw) appendLine(t);
}

void DocExportMetaEmission::emitPart(int raw)
{
    KeptBuffer kept(unitScratch_);
    std::string& t = kept.text;
    beginElementText(t, 255, element::Document);
    if (!secondFormat) layoutSwitch(1);
    beginChangeMark();
    beginElement(element::Part, 0);
    partHeadingHook(t);
    appendLine(t);
    t.clear();
    beginElementText(t, 255, element::Document);
    // No loop is needed: the list builder never appends a second line to a PART record.
    genStrings(displayText(), displayAttributes(), t, 0, ' ', nullptr);
    endElementText(t, 255);
    softBreak(t);
    suppressNextLine = 0;
    if (!raw) appendLine(t);
    closeElement(99);
    endChangeMark();
}

void DocExportMetaEmission::emitTitle(int raw)
{
    RixDataLinePair pair;
    KeptBuffer kept(unitScratch_);
    std::string& t = kept.text;
    beginElementText(t, 255, element::Document);
    if (!secondFormat) layoutSwitch(1);
    beginChangeMark();
    beginElement(secondFormat ? element::CscTitle : element::RixTitle, 0);
    partTitleFormat(t);
    std::string number = currentMeta->number;
    // The number must be at least as long as its attributes, which may reach into the gap before
    // the title text. Otherwise the gap is restored from its count: "15000" with a gap of 2 and no
    // attributes becomes seven characters.
    if (number.size() < currentMeta->numberAttributes.size())
        number.resize(currentMeta->numberAttributes.size(), ' ');
    else
        number.append(currentMeta->numberGap, ' ');
    if (raw) suppressNextLine = 1;
    genStrings(number, currentMeta->numberAttributes, t, 0, ' ', &pair);
    // The number and the first title line share one pair; it is cleared after each line so that
    // later lines do not carry the number again.
    do {
        genStrings(displayText(), displayAttributes(), t, 1, raw ? 0 : kHardSpace, &pair);
        t.clear();
        lineBreakHook(t, 1);
        appendLine(t);
        t.clear();
        pair.clear();
    } while (nextDisplayLine());
    closeElement(99);
    endChangeMark();
}

void DocExportMetaEmission::emitParagraph(int raw, int recordType, int, int)
{
    const int code = currentMeta->elementCode;
    KeptBuffer kept(unitScratch_);
    std::string& t = kept.text;
    beginElementText(t, 255, element::Document);
    if (!secondFormat) layoutSwitch(2);
    beginChangeMark();
    beginMark(t, code);
    if (raw) suppressNextLine = 1;
    beginElement(code, 1);
    // Lead text has no number to put before it.
    if (recordType != MetaSpecNote && !currentMeta->number.empty()) {
        if (raw) suppressNextLine = 1;
        genStrings(currentMeta->number, currentMeta->numberAttributes, t, 0, ' ', nullptr);
        // The indent hook is given the length of the number just written, so ".1" passes 2.
        indent(t, static_cast<int>(currentMeta->number.size()));
        finishLineText(t);
    }
    bool first = true;
    do {
        // With joining off, each further line opens an element of the same code, with 0 where the
        // first line passed 1; the close after the loop comes once, however many lines there were.
        if (!first && !joinContinuationLines) {
            if (raw) suppressNextLine = 1;
            beginElement(code, 0);
        }
        first = false;
        genStrings(displayText(), displayAttributes(), t, 1, ' ', nullptr, lineLinks());
    } while (nextDisplayLine());
    closeElement(code);
    endChangeMark();
}

// Finds the deepest indent level whose column is not right of the first nonblank, and cuts the
// text at that column. If level 2 stood at column 5, text starting at column 7 would lose four
// blanks, keep two and return 2. Empty or all-blank text is left as it is and gives 0.
int DocExportMetaEmission::cutToLevel(std::string& text) const
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return 0;
    const int column = static_cast<int>(first) + 1;
    int level = 0;
    for (int k = 1; k <= 10; ++k)
        if (indentColumn(formatKind, k) > 0 && indentColumn(formatKind, k) <= column) level = k;
    // Only blanks can be erased, since the level's column is at or before the first nonblank.
    if (level > 0) text.erase(0, static_cast<std::size_t>(indentColumn(formatKind, level) - 1));
    return level;
}

void DocExportMetaEmission::emitTableLine(int code, int raw)
{
    RixDataLinePair pair;
    KeptBuffer keptText(textScratch_);
    KeptBuffer keptAttributes(attributeScratch_);
    std::string& text = keptText.text;
    std::string& attributes = keptAttributes.text;
    // Working copies, because the text and attributes are padded, cut or overwritten in place
    // below.
    text.assign(trimTrailingBlanks(displayText()));
    attributes.assign(trimTrailingBlanks(displayAttributes()));
    // A third scratch buffer is needed here: text and attributes are still in use while this one
    // is filled.
    KeptBuffer kept(unitScratch_);
    std::string& t = kept.text;
    beginElementText(t, 255, element::Document);
    if (!secondFormat) layoutSwitch(3);
    beginChangeMark();
    if (padMode()) beginElement(element::BlankFull, 0);
    if (raw) {
        if (text.size() < attributes.size()) text.resize(attributes.size(), ' ');
        int textLevel = 1;
        int attributeLevel = 1;
        if (code != element::RightTable) {
            textLevel = cutToLevel(text);
            attributeLevel = cutToLevel(attributes);
        }
        pair.setText(static_cast<unsigned char>(textLevel), text);
        // Text is stored under its level and attributes under 0x40 plus theirs, so level 2 gives 2
        // and 0x42. A right table is not cut and keeps level 1 for both.
        pair.setAttributes(static_cast<unsigned char>(0x40 + attributeLevel), attributes);
    } else {
        // Blanks become hard spaces so that the columns survive as laid out.
        replaceByte(text.data(), text.size(), ' ', kHardSpace);
        replaceByte(attributes.data(), attributes.size(), ' ', kHardSpace);
    }
    genStrings(text, attributes, t, 1, raw ? 0 : kHardSpace, &pair);
    closeElement(99);
    endChangeMark();
}

} // namespace tamrin
