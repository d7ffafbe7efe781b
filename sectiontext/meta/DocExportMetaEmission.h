#pragma once
// Drives the export framework from a section's meta list: each record's lines,
// split again at "<br>", go one display line at a time to five emitters
// (header, PART heading, article title, paragraph, table line), which the
// exporters and the metadata passes override. In raw mode no visible extras
// are produced and each line also travels as a RixDataLinePair.
#include "sectiontext/meta/DocExport.h"
#include "sectiontext/meta/MetaData.h"

namespace tamrin {

class DocExportMetaEmission : public DocExport, public MetaData {
public:
    explicit DocExportMetaEmission(int formatKind, int outputOptions = 0);

    // Makes a fresh output list and runs the walk.
    int exportToList(int useAlternate, int raw);
    // The walk over the meta list; 0 when there is none.
    int emitMetaList(int useAlternate, int raw);

    virtual void emitHeader(int raw);
    virtual void emitPart(int raw);
    virtual void emitTitle(int raw);
    virtual void emitParagraph(int raw, int recordType, int word1, int word2);
    virtual void emitTableLine(int code, int raw);

protected:
    // Passes that look at a table record as a whole get one emitTableLine
    // call for it instead of one per display line.
    virtual bool wholeTableRecords() const { return false; }

private:
    void emitTableRecord(int code, int raw);
    // A line of the raw table emission cut to the deepest indent its first
    // non-blank column reaches; returns that level.
    int cutToLevel(std::string& text) const;
};

} // namespace tamrin
