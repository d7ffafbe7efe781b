#pragma once
// The meta list side of the passes that build or walk a section's meta list:
// the list (owned unless borrowed), the two maps of what the passes find, and
// a state word whose low byte the builder reads as the French flag.
#include "sectiontext/meta/ElementMaps.h"
#include "sectiontext/meta/MyMetaList.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace tamrin {

class MetaData {
public:
    MetaData() = default;
    MetaData(const MetaData&) = delete;
    MetaData& operator=(const MetaData&) = delete;
    // Frees the list unless it is borrowed and empties both maps, whose
    // items belong to the passes' lists.
    virtual ~MetaData();

    // Makes an empty list of the format kind and makes it this object's own.
    void createMetaList(int formatKind);
    // Uses someone else's list without taking it.
    void borrowMetaList(MyMetaList& list);
    // Hands the own list to the caller (null when borrowed or none).
    std::unique_ptr<MyMetaList> takeMetaList();
    // Deletes a list with its records and everything attached to them.
    static void freeMetaList(std::unique_ptr<MyMetaList> list) { list.reset(); }

    // The next display line of the current record (its text up to the next
    // "<br>") into lineText and lineAttributes, each cut at 1600 characters;
    // 0 when the record has no more.
    virtual int nextDisplayLine();
    // An empty display line, for a record whose text is empty; returns 1.
    int emptyDisplayLine();
    // The marked spans of the current display line, as offsets into lineText;
    // null when it has none.
    const LinkSpans* lineLinks();
    // Makes record the current one and starts its display lines afresh.
    void beginRecord(const DocMeta* record);

    // Edits of lineText for the header rewrite; columns are 1-based.
    // Upper-cases columns from..to, small accented letters losing their accent
    // (except é and ç); 1 when anything changed.
    int upperCaseColumns(int from, int to);
    // Blanks columns from..to and writes line n of text, wrapped to that width, there.
    int replaceColumns(std::string_view text, int n, int from, int to);
    // Writes number over the five-digit section number after "SECTION" in
    // columns first..last: -1 when the line changed, 0 when "SECTION" is not
    // there, a positive number when the number does not fit or nothing changed.
    int renumberSection(std::string_view number, int first, int last);

    virtual CMapStringToStandSummary& standSummaryMap() { return standSummaries; }
    virtual CMapStringToReferenceID& referenceIdMap() { return referenceIds; }

    MyMetaList* metaList = nullptr;
    std::size_t currentRecord = 0;
    int borrowed = 0;
    CMapStringToStandSummary standSummaries;
    CMapStringToReferenceID referenceIds;
    int stateFlag = 0;

    static constexpr std::size_t kDisplayLineSize = 1600;
    // The emission's place: the record being emitted and its display-line cursors.
    const DocMeta* currentMeta = nullptr;
    std::size_t textCursor = 0;
    std::size_t attributeCursor = 0;
    std::string lineText;
    std::string lineAttributes;
    std::size_t lineStart = 0; // offset of lineText in the record's text
    // A walk that reads its display lines only through displayText() and
    // displayAttributes() clears this: the lines are then views into the
    // record, not copied into lineText and lineAttributes.
    bool copyDisplayLines = true;
    // A walk that shows no line joins in titles sets this: a title's display
    // line is then lineText with its join marks (0xB8) taken out.
    bool dropTitleJoinMarks = false;
    std::string_view displayText() const { return copyDisplayLines ? std::string_view(lineText) : textView_; }
    std::string_view displayAttributes() const
    {
        return copyDisplayLines ? std::string_view(lineAttributes) : attributesView_;
    }

protected:
    // The display line's text is lineText from now on (once edited there).
    void showLineText() { textView_ = lineText; }

private:
    void dropJoinMarks();

    std::string_view textView_;
    std::string_view attributesView_;
    LinkSpans lineLinks_;
    std::unique_ptr<MyMetaList> ownList_;
};

} // namespace tamrin
