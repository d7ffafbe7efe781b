#pragma once
// A light reading of a section's records for the find: each record's type,
// level, number and the bytes it is read from, as the meta list reads them,
// with its text kept as views of its lines. Only the records a search looks
// into need their text written out; the rest cost no copy.
#include "sectiontext/lineformat/RixParser.h"
#include "sectiontext/meta/ParagraphPathState.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

struct FindRecord {
    int type = 0;        // as the meta record's
    int elementCode = 0; // as the meta record's
    std::size_t sourceBegin = 0;
    std::size_t sourceEnd = 0;
    // The number as the meta record holds it, a view of the section text;
    // a PART heading's number is made, not viewed: its digit is partDigit.
    std::string_view number;
    int partDigit = 0; // 1 to 3 when a PART heading's number begins with one
    // The record's text: pieces [firstPiece, firstPiece + pieceCount) joined by "<br>".
    std::uint32_t firstPiece = 0;
    std::uint32_t pieceCount = 0;
};

class FindRecordReader : private RixParser {
public:
    // False when the text holds no section (as the meta list's build).
    bool read(std::string_view sectionText);

    const std::vector<FindRecord>& records() const { return records_; }
    int sectionFormatKind() const { return formatKind; }
    bool hasText(const FindRecord& r) const { return r.pieceCount > 1 || (r.pieceCount == 1 && pieces_[r.firstPiece].size()); }
    // The record's text as the meta record holds it.
    void textOf(const FindRecord& r, std::string& out) const;
    // The article number a title leads its paragraphs' paths with: the start
    // of its number, or of its text when it has none; digits and dots only.
    std::string_view articleNumber(const FindRecord& title) const;

private:
    void classifyBodyRecord();
    void buildTitle();
    void buildParagraphs(bool leadText);
    void addLeadText(int mode);
    void buildTableLines();
    bool endsTableRun() const;
    void addRecord(int code, int mode, bool numberedHeading = false);
    void appendLineToRecord(int mode);
    void cutParagraph(FindRecord& record, int code, int mode);
    void splitTitle(FindRecord& record, IndentedView left);
    int firstColumn() const;

    std::vector<FindRecord> records_;
    std::vector<IndentedView> pieces_;
    std::string partNumber_;
    bool french_ = false;
    bool leadText_ = false;
};

// The state the find's walk keeps as it goes from record to record, for the
// hits of the record it stands at: the PART, the selected PARTs, the title
// above and the paragraph path.
class FindWalkState {
public:
    FindWalkState(const FindRecordReader& reader, unsigned partMask) : reader_(reader), partMask_(partMask) { restart(); }
    // Steps over record index (records are stepped in order, each once);
    // false when the walk does not reach the record's text (an empty unit).
    bool step(std::size_t index);
    // The path of the record stepped last (at most 28 characters).
    void pathInto(std::string& out) const { path_.writePath(out); }

    bool inSelectedPart = false;
    int partCount = 0;
    int partNumber = 0;                       // of the PART heading walked last, 0 before the first
    std::size_t title = static_cast<std::size_t>(-1); // the last title walked, none after a PART or header

private:
    void restart();

    const FindRecordReader& reader_;
    unsigned partMask_;
    ParagraphPathState path_;
};

} // namespace tamrin
