#pragma once
// Collects from a section's paragraphs and spec notes every section number
// and every standard designation it cites: one item per distinct number (in
// the lists in order of first finding, and in the maps by key), one occurrence
// per place, owned by the item and filed on the meta record as well.
#include "sectiontext/meta/DocExportMetaEmission.h"
#include "sectiontext/meta/ItemLists.h"

#include <memory>

namespace tamrin {

class CompileMetaDataReferences : public DocExportMetaEmission {
public:
    // The list is borrowed. Without a reference or standard list the pass
    // keeps its own (and deletes it with itself).
    CompileMetaDataReferences(MyMetaList& list, CListRefIDElement* references, CListStdNoElement* standards);
    ~CompileMetaDataReferences() override;

    int emitLine(std::string& out, std::string_view text, std::string_view attributes, int hasAttributes) override;
    void emitHeader(int raw) override;
    void emitPart(int raw) override;
    void emitTitle(int raw) override;
    // The third argument, set, takes bare section numbers too.
    void emitParagraph(int raw, int recordType, int anyReference, int word2) override;
    void emitTableLine(int code, int raw) override;

    int partCount = 0;
    int listBelongsToCaller = 1;
    int deleteReferenceItems = 0;
    int deleteStandardItems = 0;
    CListRefIDElement* referenceList = nullptr;
    CListStdNoElement* standardList = nullptr;
    CMapStringToReferenceID referenceMap;
    CMapStringToStandardNo standardMap;

protected:
    bool wholeTableRecords() const override { return true; }

private:
    void collectSectionNumbers(DocMeta& record, int anyReference);
    void collectStandardNumbers(DocMeta& record);
    std::string pathOf(std::size_t index);

    std::unique_ptr<CListRefIDElement> ownReferences_;
    std::unique_ptr<CListStdNoElement> ownStandards_;
    std::unique_ptr<class MetaParagraphPath> paths_;
};

} // namespace tamrin
