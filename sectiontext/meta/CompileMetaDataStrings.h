#pragma once
// Searches a section's titles, paragraphs, spec notes and tables for the find
// text under the find settings, and files each distinct hit text as an item
// with one occurrence per place (owned by the item, filed on the meta record).
#include "sectiontext/meta/DocExportMetaEmission.h"
#include "sectiontext/meta/FindTextSettings.h"
#include "sectiontext/meta/ItemLists.h"
#include "sectiontext/meta/TextMatch.h"

#include <memory>

namespace tamrin {

class MetaParagraphPath;

class CompileMetaDataStrings : public DocExportMetaEmission {
public:
    // The list is borrowed. Without a hit list or map the pass keeps its own.
    CompileMetaDataStrings(MyMetaList& list, CListTxStrElement* hits, CMapStringToTextStr* map,
                           const FindTextSettings& settings);
    ~CompileMetaDataStrings() override;

    // False when a section's stored text cannot hold a hit, so that a find
    // over many sections builds the meta lists of only those that may.
    static bool sectionMayHold(std::string_view sectionText, const FindTextSettings& settings);

    void beginDocument() override;
    // The search reads whole records: the walk needs only whether a record
    // has a line left, so no line is copied out.
    int nextDisplayLine() override;
    int emitLine(std::string& out, std::string_view text, std::string_view attributes, int hasAttributes) override;
    void emitHeader(int raw) override;
    void emitPart(int raw) override;
    void emitTitle(int raw) override;
    void emitParagraph(int raw, int recordType, int word1, int word2) override;
    void emitTableLine(int code, int raw) override;

    int inSelectedPart = 0;
    int partCount = 0;
    int titleCount = 0;
    int listBelongsToCaller = 1;
    int deleteItems = 0;
    // Off: the hits are not filed on their records too, as nothing will read
    // them there (a find that replaces nothing); the items must then go
    // before the records.
    bool fileOnRecords = true;
    CListTxStrElement* textList = nullptr;
    CMapStringToTextStr* textMap = nullptr;
    FindTextSettings settings;

protected:
    bool wholeTableRecords() const override { return true; }

private:
    bool kindSelected(int bit) const { return (settings.kindMask >> bit) & 1; }
    void searchRecord(int type, bool withMarks);
    void fileHit(DocMeta& record, int type, const struct TextMatch& tm);

    // The last article title walked in this section; none at its start.
    DocMeta* currentTitle_ = nullptr;
    int partNumber_ = 0; // of the PART heading walked last (1 to 3), 0 before the first
    std::unique_ptr<MetaParagraphPath> paths_;
    std::string recordPath_;
    std::string key_; // the last hit's key
    // The item filed under lastKey_ in this walk: hits in a row mostly
    // share their key, and need not look it up again.
    TxStrElem* lastItem_ = nullptr;
    std::string lastKey_;
    std::size_t pathOfRecord_ = 0; // 1 + the index of the record recordPath_ belongs to
    bool searchReady_ = false; // the search below made, at the first search, the settings being fixed by then
    bool rawSearch_ = false;   // the search reads the records' own bytes: no quick look first
    std::unique_ptr<class TextMatchFilter> filter_; // else the quick look at each record
    // Kept from record to record: the find text, the match as the settings
    // ask for it, and the prepared record text with its room.
    std::string search_;
    TextMatch tm_;
    PreparedText prepared_;
    std::unique_ptr<CListTxStrElement> ownList_;
    std::unique_ptr<CMapStringToTextStr> ownMap_;
};

} // namespace tamrin
