#include "sectiontext/meta/CompileMetaDataStrings.h"

#include "platform/FixedField.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/lineformat/AnsiCase.h"
#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/meta/MetaParagraphPath.h"
#include "sectiontext/meta/TextMatch.h"

#include <algorithm>
#include <limits>

namespace tamrin {
namespace {

constexpr int kOn = 2;

// The hit as it is filed: as compared (ANSI, broken words joined, line
// breaks as blanks), in small letters unless the case is kept, at most 80
// characters; made in key, whose room serves every hit.
void makeHitKey(std::string& key, const TextMatch& tm, bool keepCase)
{
    key.assign(tm.hitText, 0, sizeof TxStrElem::text - 1);
    if (!keepCase)
        for (char& c : key) c = ansiLower(c);
}

template <class T>
void countUp(T& counter)
{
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

namespace {

// The text match the settings ask for; search points into the caller's copy of the find text.
TextMatch matchFor(const FindTextSettings& settings, const std::string& search)
{
    TextMatch tm;
    initTextMatch(tm);
    tm.ignoreCase = settings.matchCase;
    tm.mode = (settings.matchSpace == kOn && search.find(' ') != std::string::npos) ? 2 : 1;
    tm.searchText = search.c_str();
    return tm;
}

} // namespace

bool CompileMetaDataStrings::sectionMayHold(std::string_view sectionText, const FindTextSettings& settings)
{
    const std::string search(fieldText(settings.findText));
    return TextMatchFilter(matchFor(settings, search)).sectionMayMatch(sectionText);
}

void CompileMetaDataStrings::beginDocument()
{
    // Nothing of a section walked before may reach this one, even when this
    // section's header record is empty and its emitter never runs.
    inSelectedPart = settings.partMask & 1;
    partCount = 0;
    titleCount = 0;
    currentTitle_ = nullptr;
    partNumber_ = 0;
    filter_.reset();
    searchReady_ = false;
    pathOfRecord_ = 0;
    lastItem_ = nullptr; // the caller may have emptied the map since
}

int CompileMetaDataStrings::nextDisplayLine()
{
    if (!currentMeta || textCursor >= currentMeta->text.size()) return 0;
    const std::size_t next = currentMeta->text.find("<br>", textCursor);
    textCursor = next == std::string::npos ? currentMeta->text.size() : next + 4;
    return 1;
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
    const std::string& number = metaList->records[currentRecord]->number;
    if (!number.empty() && number[0] >= '1' && number[0] <= '3') partNumber_ = number[0] - '0';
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

// A word broken over two lines is found in paragraphs and spec notes as it is in titles.
void CompileMetaDataStrings::emitParagraph(int, int recordType, int, int)
{
    if (!inSelectedPart) return;
    if ((recordType == MetaSpecNote && kindSelected(3)) || (recordType == MetaPara && kindSelected(2)))
        searchRecord(recordType, true);
}

void CompileMetaDataStrings::emitTableLine(int code, int)
{
    if (inSelectedPart && kindSelected(4) && code == element::Table) searchRecord(MetaTable, false);
}

void CompileMetaDataStrings::searchRecord(int type, bool withMarks)
{
    DocMeta& record = *metaList->records[currentRecord];
    if (!searchReady_) {
        // Made at the first search of a section, the settings being fixed by then.
        search_.assign(fieldText(settings.findText));
        tm_ = matchFor(settings, search_);
        rawSearch_ = searchesRawBytes(tm_);
        if (!rawSearch_) filter_ = std::make_unique<TextMatchFilter>(tm_);
        searchReady_ = true;
    }
    if (!rawSearch_ && !filter_->mayMatch(record.text, withMarks)) return;
    TextMatch& tm = tm_;
    // The record is made ready for comparing once, for all its hits, and
    // only if its own bytes cannot be searched.
    PreparedText& prepared = prepared_;
    prepared.open(record.text, withMarks, tm.ignoreCase == 1);
    int start = 1;
    for (;;) {
        int end = 0;
        if (!findTextMatch(prepared, start, end, tm)) break;
        start = std::max(end, start + 1);
        if (settings.wholeWords == kOn && tm.boundary != 0) continue;
        if (settings.inBrackets == kOn && tm.bracketDepth <= 0) continue;
        if (settings.aloneInBrackets == kOn && tm.aloneInBrackets != 1) continue;
        fileHit(record, type, tm);
    }
}

void CompileMetaDataStrings::fileHit(DocMeta& record, int type, const TextMatch& tm)
{
    std::string& key = key_;
    makeHitKey(key, tm, settings.caseFormsApart == kOn);
    TxStrElem* item = lastItem_ && key == lastKey_ ? lastItem_ : textMap->lookup(key);
    if (item != lastItem_) {
        lastItem_ = item;
        lastKey_ = key;
    }
    if (item) {
        countUp(item->occurrenceCount);
    } else {
        item = &textList->add(std::make_unique<TxStrElem>(key));
        item->occurrenceCount = 1;
        item->firstPart = partCount;
        textMap->setAt(*item);
        lastItem_ = item;
        lastKey_ = key;
    }
    if (type == MetaCSCTtl || type == MetaRixTtl) countUp(item->titleHits);
    else if (type == MetaSpecNote) countUp(item->noteHits);
    else if (type == MetaPara) countUp(item->paragraphHits);

    auto hit = std::make_unique<TxStrItemInstance>();
    hit->record = &record;
    hit->position = hit->originalPosition = tm.position;
    hit->length = hit->originalLength = tm.length;
    if (pathOfRecord_ != currentRecord + 1) { // once for all the hits of a record
        paths_->pathAt(currentRecord, recordPath_);
        pathOfRecord_ = currentRecord + 1;
    }
    copyToField(hit->path, recordPath_);
    // The PART the hit stands in: that of the heading above it, which the
    // paragraph path (led by the last title's number) may not tell.
    hit->part = partNumber_ ? partNumber_ : MetaParagraphPath::partOf(recordPath_);
    if (type != MetaCSCTtl && type != MetaRixTtl) hit->paragraph = currentTitle_;
    hit->bracketDepth = tm.bracketDepth;
    hit->aloneInBrackets = tm.aloneInBrackets;
    hit->caseExact = tm.exactCase;
    hit->capitalisation = tm.capitalisation;
    hit->boundaryFlags = tm.boundary;
    SRTItemInstance& occurrence = item->addOccurrence(std::move(hit));
    if (fileOnRecords) record.attachOccurrence(record.textHits, occurrence);
}

} // namespace tamrin
