#pragma once
// Builds a section's meta list from its line text; produces no output.
#include "sectiontext/meta/MetaData.h"
#include "sectiontext/lineformat/IndentTable.h"
#include "sectiontext/lineformat/RixParser.h"

#include <memory>
#include <string_view>

namespace tamrin {

class DocExportMeta : public RixParser, public MetaData {
public:
    explicit DocExportMeta(int formatKind) : RixParser(formatKind) {}

    // 1 after building, 0 when the text has no (second) record. The caller
    // has attached the text, made the list and set the French flag in stateFlag.
    int buildMetaList(int readFirst);
    // A record for the current line, or the current line appended to the last record.
    void addRecord(int code, int mode, int withAttributes, int extra);
    void appendLineToRecord(int mode, int withAttributes);

    // Compares this list (the version shown) with the other's (the version
    // compared against): every record gets a compare status, matched records
    // are linked both ways, and copies of the other's vanished units are
    // inserted here, so that one emission of this list shows the difference.
    // Both lists must outlive the links.
    void compareWith(DocExportMeta& other);
    // After a compare: each record matched to a record that has an alternate
    // takes that alternate's text.
    void takeAlternateTexts();

    // Off: records keep no attribute texts (for a reader of the texts alone).
    bool keepAttributes = true;
    // Off: indented lines are written out whole and cut as strings, the plain
    // way (kept for tests); on, the blanks in front are counted, not written.
    bool indentPieces = true;

private:
    void classifyBodyRecord();
    void buildTitle();
    void buildParagraphs(bool leadText);
    void addLeadText(int mode);
    void buildTableLines();
    int paragraphLevel() const;
    bool startsTitle() const;
    bool endsTableRun() const;
    void splitTitle(DocMeta& record, std::string_view left, std::string_view leftAttributes);
    void cutParagraph(DocMeta& record, int code, int mode, bool withAttributes);
    int firstColumn() const { return indentColumn(formatKind, 1); }
    IndentedView indented(const IndentedText& text) const
    {
        return indentPieces ? text.pieces() : IndentedView{0, text};
    }

    const MyMetaList* comparedList_ = nullptr;
    bool leadText_ = false;
    // The last record's storing form waits for its first line that is not beside a title.
    bool formPending_ = false;
};

// The meta list of a stored section text, read with the format, language and
// format line its own first line gives.
std::unique_ptr<MyMetaList> buildSectionMetaList(std::string_view text);
// The same into a list kept from section to section (its records reused);
// without attributes the records keep their texts alone. False when the text
// holds no section.
bool buildSectionMetaList(std::string_view text, MyMetaList& into, bool attributes);

} // namespace tamrin
