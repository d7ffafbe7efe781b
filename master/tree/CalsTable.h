#pragma once
// CALS tables of a master section: table, tgroup, thead/tbody/tfoot, row,
// entry, colspec and spanspec. A table group fits its columns into the
// 72-column line and puts its rows out as fixed-width lines; a group that no
// strategy fits is put out as a visible note followed by its entries as
// plain paragraphs, so no content is lost.
#include "master/layout/ColumnFit.h"
#include "master/tree/DeferredMeasures.h"
#include "master/tree/Para.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamrin {

class TGroup;

// The attributes of a tgroup; present only when the tgroup has any.
struct GroupSpec {
    enum Flag { Cols = 1, TGroupStyle = 2, ColSep = 4, RowSep = 8, Align = 16, CharOff = 32, Char = 64 };
    int flags = 0;
    int cols = 0;
    int tgroupstyle = 0;
    int colsep = 0;
    int rowsep = 0;
    int align = ColumnRecord::kAlignNotGiven;
    int charoff = 50;
    int chr = 32;
};

struct SpanRecord {
    enum Flag { NameSt = 1, NameEnd = 2, SpanName = 4, Align = 8, CharOff = 16, Char = 32, ColSep = 64, RowSep = 128 };
    int flags = 0;
    std::string namest, nameend, spanname; // at most 50 characters each
    int align = 2;
    int charoff = 0;
    int chr = 0;
    int colsep = 0;
    int rowsep = 0;
};

struct EntrySpec {
    enum Flag { ColName = 1, SpanName = 2, MoreRows = 4, ColSep = 8, RowSep = 16, Rotate = 32, VAlign = 64,
                Align = 128, CharOff = 256, Char = 512 };
    int flags = 0;
    std::string colname, spanname; // at most 50 characters each
    int morerows = 0;
    int colsep = 0;
    int rowsep = 0;
    int rotate = 0;
    int valign = 0; // 0 top, 1 middle, 2 bottom
    int align = ColumnRecord::kAlignNotGiven;
    int charoff = 0;
    int chr = 0;
};

class TEntry : public Tag {
public:
    TEntry(SGMLParser& parser, int number, Tag* parent);
    ~TEntry() override;
    std::string_view className() const override { return "TEntry"; }
    // Lays the entry out in advance in both languages, for its widths.
    void measureDeferred(int which) override;
    const EntrySpec& spec() const { return spec_; }
    int naturalWidth(int language) const { return natural_[language == 1 ? 1 : 0]; }
    // The width of its longest word: less would cut the word.
    int longestWord(int language) const { return longestWord_[language == 1 ? 1 : 0]; }
    bool bottomAligned() const { return (spec_.flags & EntrySpec::VAlign) && spec_.valign == 2; }

private:
    void decodeEntrySpec();

    EntrySpec spec_;
    int natural_[2] = {0, 0};
    int longestWord_[2] = {0, 0};
    DeferredMeasures* deferred_ = nullptr; // while its widths are left to the layout
};

class TRow : public Tag {
public:
    TRow(SGMLParser& parser, int number, TGroup& group);
    std::string_view className() const override { return "TRow"; }
};

class TPart : public Tag {
public:
    TPart(SGMLParser& parser, int number, TGroup& group);
    std::string_view className() const override { return "TPart"; }
    int kind() const { return kind_; } // 0 head, 2 body, 1 foot
    // The part's own column specifications as read, for the SGML writer.
    const std::vector<std::unique_ptr<Tag>>& specElements() const { return colspecs_; }

private:
    int kind_ = 2;
    std::vector<std::unique_ptr<Tag>> colspecs_;
};

class TGroup : public Tag {
public:
    static constexpr int kMaxColumns = 50;
    TGroup(SGMLParser& parser, int number, Tag* parent);
    std::string_view className() const override { return "TGroup"; }

    void outputTo(int language, const OutputCallback& cb) override { outputGroup(language, {}, false, cb); }
    void outputGroup(int language, std::string_view tableNumber, bool fullWidth, const OutputCallback& cb);
    // Every entry of the head and body parts to the head callback (else the
    // body callback) with the table-entry style: whether it is a body row,
    // the row within its part and the entry's position.
    void outputToWordApi(int language, const WordApiCallback& a, const WordApiCallback& b) override;

    // The tgroup's own attributes (none when it has no attributes).
    const std::optional<GroupSpec>& groupSpec() const { return spec_; }
    const std::vector<ColumnRecord>& columns() const { return columns_; }
    const std::vector<SpanRecord>& spans() const { return spans_; }
    // The row grid: entries of the widest row, the width each position needs.
    int widestRow() const { return widestRow_; }
    // Worked out from the entries when first asked for (their widths may be left to the layout).
    const std::vector<int>& naturalWidths(int language) const;
    // Called by each row as it is read: the widest row.
    void noteRow(std::size_t entries);
    // The colspec and spanspec elements as read (all of them, also those
    // beyond the record limit), so the SGML writer puts them back.
    const std::vector<std::unique_ptr<Tag>>& columnSpecElements() const { return colspecTags_; }
    const std::vector<std::unique_ptr<Tag>>& spanSpecElements() const { return spanspecTags_; }

private:
    void decodeGroupSpec();
    void addColumn(const Tag& colspec);
    void addSpan(const Tag& spanspec);
    // The entry's first column (its name, its span's start, else `next`);
    // span: the span's last column, -1 without one; quiet: no trace notes.
    int columnOf(const TEntry& e, int next, int& span, bool quiet) const;
    struct EntryPlace {
        int first, last; // columns
    };
    // Where a row's entries stand. straddled: per column, the rows an entry
    // above still reaches down; counted down here and raised by this row's MOREROWS.
    std::vector<EntryPlace> placeRow(const std::vector<TEntry*>& entries, std::vector<int>& straddled,
                                     bool quiet) const;
    // The width each column needs in a language, from the head and body rows
    // as placed; filled: the columns the rows reach.
    // words: per column, the longest word of the entries standing in it alone.
    std::vector<int> columnNeeds(int language, int space, int& filled, std::vector<int>& words) const;
    void putOutRows(int language, int space, int width, const TablePlacement& place, const OutputCallback& cb);
    // One row's lines; starts: the first column of each column record;
    // straddled as for placeRow.
    std::vector<std::string> composeRow(Tag& row, int language, const std::vector<int>& starts, int space,
                                        std::vector<int>& straddled, const OutputCallback& cb);
    void putOutAsParagraphs(int language, const OutputCallback& cb);

    std::optional<GroupSpec> spec_;
    int cols_ = 0;
    std::vector<ColumnRecord> columns_;
    std::vector<SpanRecord> spans_;
    int widestRow_ = 0;
    bool overfull_ = false; // a row had more entries than the line can hold columns
    mutable std::vector<int> natural_[2];
    mutable bool naturalKnown_ = false;
    std::vector<std::unique_ptr<Tag>> colspecTags_, spanspecTags_;
};

// A table is a paragraph of its section: it takes the next level of the
// numbering (item 99), and references in its entries are captured into the
// section's maps through it.
class Table : public Para {
public:
    static constexpr int kNumberingValue = 99;
    Table(SGMLParser& parser, int number, Para* parent, const NumberingRecord& numbering,
          SectionReferenceMaps* maps);
    std::string_view className() const override { return "Table"; }
    void outputParagraph(int first, int language, const OutputCallback& cb) override;
    void outputToWordApi(int language, const WordApiCallback& a, const WordApiCallback& b) override;
    bool fullWidth() const { return fullWidth_; }
    // The number of the paragraph the table stands in (empty at section level).
    std::string tableNumber() const;
    // The tblttl element as read (null without one), for the SGML writer.
    const Tag* titleElement() const { return titleTag_.get(); }

private:
    bool fullWidth_ = false;
    std::unique_ptr<Tag> titleTag_;
};

// A table inside paragraph `owner` (null at section level, where `maps`
// are the section's reference maps).
std::unique_ptr<Tag> makeTable(SGMLParser& parser, int number, Para* owner, SectionReferenceMaps* maps = nullptr);

} // namespace tamrin
