#pragma once
// Rewrites the section numbers (and, where asked, the titles) that the
// reference pass found in paragraphs and spec notes to the new numbers and
// titles their items were given, then re-wraps each changed record.
#include "sectiontext/meta/DocExportMetaEmission.h"

namespace tamrin {

class UpdateMetaDataReferences : public DocExportMetaEmission {
public:
    explicit UpdateMetaDataReferences(MyMetaList& list);

    int emitLine(std::string&, std::string_view, std::string_view, int) override { return 1; }
    void emitHeader(int) override {}
    void emitTitle(int) override {}
    void emitTableLine(int, int) override {}
    void emitParagraph(int raw, int recordType, int word1, int word2) override;

    // A new number of more than five characters as it is written in running text.
    static std::string spacedNumber(std::string_view number);
};

} // namespace tamrin
