#pragma once
// Marks every standard designation that the reference pass found in a
// section's paragraphs and spec notes as a link span of its meta record:
// linked to the standard's record in the standards store, titled with its
// revision and title from the technical-standards database, or only marked
// when lookups are off. The record text is never changed; each exporter
// writes its own markup for the spans.
#include "sectiontext/meta/DocExportMetaEmission.h"
#include "sectiontext/meta/ItemLists.h"
#include "sectiontext/meta/StandardLinkMarkup.h"

#include <unordered_map>

namespace tamrin {

class CDAOTechStandardsSet;
struct TechStandardLookup;

class HyperlinkMetaDataReferences : public DocExportMetaEmission {
public:
    // The list is borrowed. With lookups on and a record set, each standard
    // is looked up; the record set is the caller's. The two lists are those
    // the reference pass filled.
    HyperlinkMetaDataReferences(MyMetaList& list, bool lookups, CDAOTechStandardsSet* standardsSet, int newWindow,
                                CListRefIDElement* references, CListStdNoElement* standards, int french);

    int emitLine(std::string& out, std::string_view text, std::string_view attributes, int hasAttributes) override;
    void emitHeader(int raw) override;
    void emitTitle(int raw) override;
    void emitParagraph(int raw, int recordType, int word1, int word2) override;
    void emitTableLine(int code, int raw) override;

    // Kept for the exporter that writes the links.
    int newWindow = 0;

protected:
    bool wholeTableRecords() const override { return true; }

private:
    void linkRecord(DocMeta& record);
    LinkSpan spanFor(const DocMeta& record, const StdNoItemInstance& occurrence);

    bool lookups_;
    CDAOTechStandardsSet* set_;
    [[maybe_unused]] CListRefIDElement* references_;
    CListStdNoElement* standards_;
    int french_;
    // The item of each occurrence, from the lists the reference pass filled.
    std::unordered_map<const SRTItemInstance*, StdNoElem*> items_;
};

// The title a found standard's link shows: "Rev %s (%s) - %s", "Rev %s - %s"
// (the revision, or the edition's year) or "%s [No revision]".
std::string standardLinkTitle(const TechStandardLookup& found);

} // namespace tamrin
