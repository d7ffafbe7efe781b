/*
 * Walks a section's meta list through the emit callbacks, searches the selected kinds of record
 * for the find text and files the hits by their text. The header, part and title callbacks keep
 * the state that the search callbacks read: whether the part is selected, the part number and the
 * current title. Each hit becomes an occurrence under a text item that the list holds and the map
 * finds by key, and it is attached to its record as well. beginDocument has to run before each
 * section.
 */
#include "sectiontext/CompileMetaDataStrings.h"

#include "platform/FixedField.h"
#include "sectiontext/ANSI_OEM_Cnvrt.h"
#include "sectiontext/AnsiCase.h"
#include "sectiontext/DocMetaType.h"
#include "sectiontext/MetaParagraphPath.h"
#include "sectiontext/TextMatch.h"

#include <algorithm>
#include <limits>

namespace tamrin {
namespace {

constexpr int kOn = 2;

// The hit as it is filed: broken words joined, line breaks as blanks, ANSI,
// small letters unless the case is kept, at most 80 characters.
std::string hitKey(std::string_view recordText, const TextMatch& tm, bool withMarks, bool keepCase)
{
    // position counts from 1, while substr counts from 0.
    const std::string_view hit =
        recordText.substr(static_cast<std::size_t>(tm.position - 1), static_cast<std::size_t>(tm.length));
    std::string joined;
    for (std::size_t i = 0; i < hit.size(); ++i) {
        if (withMarks && hit[i] == '\xB8' && hit.substr(i + 1, 4) == "<br>") {
            // The mark and <br> are five characters: four are skipped here and the fifth by the
            // loop, so the two halves of the word join without a blank.
            i += 4;
        } else if (hit.substr(i, 4) == "<br>") {
            joined += ' ';
            i += 3;
        } else {
            joined += hit[i];
        }
    }
    std::string key = codePages().oemToAnsiText(joined);
    if (!keepCase) key = toAnsiLower(key);
    return TxStrElem::keyFor(key);
}

template <class T>
void countUp(T& counter)
{
    // A full counter stays at its maximum instead of wrapping to a small number.
    if (counter < std::numeric_limits<T>::max()) ++counter;
}

} // namespace

CompileMetaDataStrings::CompileMetaDataStrings(MyMetaList& list, CListTxStrElement* hits, CMapStringToTextStr* map,
                                               const FindTextSettings& settings_)
    : DocExportMetaEmission(list.formatKind), textList(hits), textMap(map), settings(settings_),
      paths_(std::make_unique<MetaParagraphPath>(list))
{
    borrowMetaList(list);
    if (!textList) {
        ownList_ = std::make_unique<CListTxStrElement>();
        textList = ownList_.get();
        listBelongsToCaller = 0;
    }
    if (!textMap) {
        ownMap_ = std::make_unique<CMapStringToTextStr>();
        textMap = ownMap_.get();
    }
}

CompileMetaDataStrings::~CompileMetaDataStrings()
{
    if (deleteItems && textList) textList->clear();
}

void CompileMetaDataStrings::beginDocument()
{
    // Nothing of a section walked before may reach this one, even when this
    // section's header record is empty and its emitter never runs.
    inSelectedPart = settings.partMask & 1;
    partCount = 0;
    titleCount = 0;
    currentTitle_ = nullptr;
}

int CompileMetaDataStrings::emitLine(std::string&, std::string_view, std::string_view, int) { return 1; }

void CompileMetaDataStrings::emitHeader(int)
{
    inSelectedPart = settings.partMask & 1;
    partCount = 0;
    currentTitle_ = nullptr;
}

void CompileMetaDataStrings::emitPart(int)
{
    ++partCount;
    // Bit 0 of partMask stands for the text before the first part and bits 1 to 3 for parts 1 to
    // 3. With a mask of 5, part 2 is selected (5 >> 2 is 1) and part 1 is not. A fourth or later
    // part keeps the choice made for part 3.
    if (partCount <= 3) inSelectedPart = (settings.partMask >> partCount) & 1;
    if (inSelectedPart) titleCount = 0;
    currentTitle_ = nullptr;
}

void CompileMetaDataStrings::emitTitle(int)
{
    if (inSelectedPart && kindSelected(1)) searchRecord(secondFormat ? MetaCSCTtl : MetaRixTtl, true);
    ++titleCount;
    currentTitle_ = metaList->records[currentRecord].get();
}

void CompileMetaDataStrings::emitParagraph(int, int recordType, int, int)
{
    if (!inSelectedPart) return;
    if ((recordType == MetaSpecNote && kindSelected(3)) || (recordType == MetaPara && kindSelected(2)))
        searchRecord(recordType, false);
}

void CompileMetaDataStrings::emitTableLine(int code, int)
{
    if (inSelectedPart && kindSelected(4) && code == element::Table) searchRecord(MetaTable, false);
}

void CompileMetaDataStrings::searchRecord(int type, bool withMarks)
{
    DocMeta& record = *metaList->records[currentRecord];
    TextMatch tm;
    initTextMatch(tm);
    tm.ignoreCase = settings.matchCase;
    const std::string_view findText = fieldText(settings.findText);
    tm.mode = (settings.matchSpace == kOn && findText.find(' ') != std::string_view::npos) ? 2 : 1;
    // searchText is a bare pointer and a view need not end in a zero, so this copy supplies one
    // and must live as long as tm is used.
    const std::string search(findText);
    tm.searchText = search.c_str();
    // The record is made ready for comparing once, for all its hits.
    const PreparedText prepared(record.text, withMarks, tm.ignoreCase == 1);
    int start = 1;
    for (;;) {
        int end = 0;
        if (!findTextMatch(prepared, start, end, tm)) break;
        // The next search starts at end but at least one further on, so a match that does not
        // advance cannot loop for ever.
        start = std::max(end, start + 1);
        if (settings.wholeWords == kOn && tm.boundary != 0) continue;
        if (settings.inBrackets == kOn && tm.bracketDepth <= 0) continue;
        if (settings.aloneInBrackets == kOn && tm.aloneInBrackets != 1) continue;
        fileHit(record, type, tm, withMarks);
    }
}

void CompileMetaDataStrings::fileHit(DocMeta& record, int type, const TextMatch& tm, bool withMarks)
{
    const std::string key = hitKey(record.text, tm, withMarks, settings.caseFormsApart == kOn);
    TxStrElem* item = textMap->lookup(key);
    if (item) {
        countUp(item->occurrenceCount);
    } else {
        item = &textList->add(std::make_unique<TxStrElem>(key));
        item->occurrenceCount = 1;
        item->firstPart = partCount;
        // The map gets the item only after the list has taken it, so the next hit with the same
        // key finds it and adds to its counts.
        textMap->setAt(*item);
    }
    // A table hit raises none of these three, so their sum can be below occurrenceCount.
    if (type == MetaCSCTtl || type == MetaRixTtl) countUp(item->titleHits);
    else if (type == MetaSpecNote) countUp(item->noteHits);
    else if (type == MetaPara) countUp(item->paragraphHits);

    auto hit = std::make_unique<TxStrItemInstance>();
    hit->record = &record;
    hit->position = hit->originalPosition = tm.position;
    hit->length = hit->originalLength = tm.length;
    const std::string path = paths_->pathAt(currentRecord);
    copyToField(hit->path, path);
    hit->part = MetaParagraphPath::partOf(path);
    if (type != MetaCSCTtl && type != MetaRixTtl) hit->paragraph = currentTitle_;
    hit->bracketDepth = tm.bracketDepth;
    hit->aloneInBrackets = tm.aloneInBrackets;
    hit->caseExact = tm.exactCase;
    hit->capitalisation = tm.capitalisation;
    hit->boundaryFlags = tm.boundary;
    // The hit moves into the item here, so its fields have to be filled before this line.
    record.attachOccurrence(record.textHits, item->addOccurrence(std::move(hit)));
}

} // namespace tamrin
