#pragma once
// Replaces the hits that the text search found in titles, paragraphs, spec
// notes and table lines by their item's replacement text, re-wraps changed
// paragraphs and spec notes, and moves each hit to where its replacement stands.
#include "sectiontext/meta/DocExportMetaEmission.h"
#include "sectiontext/meta/FindTextSettings.h"
#include "sectiontext/meta/RecordRewrap.h"

#include <optional>

namespace tamrin {

class UpdateMetaDataStrings : public DocExportMetaEmission {
public:
    UpdateMetaDataStrings(MyMetaList& list, const FindTextSettings& settings);

    int emitLine(std::string&, std::string_view, std::string_view, int) override { return 1; }
    void emitHeader(int) override {}
    void emitTitle(int raw) override;
    void emitTableLine(int code, int raw) override;
    void emitParagraph(int raw, int recordType, int word1, int word2) override;

    // The replacement written in the capitalisation of the hit (1 small, 3
    // capitals, 0 as given, else each word capitalised).
    static std::string inCaseOf(std::string_view replacement, int capitalisation);

    FindTextSettings settings;

protected:
    bool wholeTableRecords() const override { return true; }

private:
    std::optional<RecordRewrap> rewrappedTitle(DocMeta& record, const std::string& text,
                                               const std::string& attributes) const;
};

} // namespace tamrin
