/*
 * Reads tables from the markup into a tree of groups, parts, rows and entries, and prints them as
 * lines of cells. The constructors do the reading, and an entry's text is measured for both
 * languages, at once or when a deferral gets to it. To print, a group works out what its columns
 * need, has widths fitted to that, and then composes and emits its rows; a group that does not fit
 * goes out as paragraphs. Those steps share the column records as working state, so they are saved
 * before printing and put back after it.
 */
#include "master/tree/CalsTable.h"

#include "master/parser/AsciiCase.h"
#include "master/layout/LayoutEngine.h"
#include "master/tree/Para.h"
#include "master/parser/SGMLParser.h"
#include "master/layout/TableRowLines.h"
#include "master/tree/TagContent.h"
#include "sectiontext/lineformat/LineWrap.h"

#include <algorithm>
#include <charconv>

namespace tamrin {

namespace {

// The tag numbers the reading loops below compare against to choose between a typed child, a spec
// kept apart and an unexpected tag.
enum : int { Entry = 65, Row = 66, Colspec = 67, Thead = 68, Tgroup = 69, Tbody = 70, Tfoot = 71, Tblttl = 72,
             Spanspec = 73 };

constexpr int kLineWidth = kTableLineWidth;
constexpr std::uint8_t kTextAttr = 16;
// Marks the cells of a line that carries a rule; the indent cells in front of them keep kTextAttr.
constexpr std::uint8_t kRuleAttr = 128;
// Dropped at the end of an entry's text together with blanks; one inside the text stays.
constexpr unsigned char kSoftFiller = 0xB6;

// Reads the leading digits and ignores what follows, so "12pt" gives 12. Text without a number at
// its start, or a number too large for an int, leaves v at 0.
int numberOf(std::string_view s)
{
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Attribute names are matched by their first letters, ignoring case, so the order of tests matters
// wherever one prefix begins another name.
bool is(std::string_view name, std::string_view prefix)
{
    return name.size() >= prefix.size() && equalsNoCase(name.substr(0, prefix.size()), prefix);
}

// Decides on the first letter, with bit 0x20 set to make it lower case. Only C needs a second one:
// "center" gives 2, while "char" or a lone "c" gives 4. An empty or unknown value keeps the
// fallback.
int alignOf(std::string_view v, int fallback)
{
    if (v.empty()) return fallback;
    switch (v[0] | 0x20) {
    case 'c': return v.size() > 1 && (v[1] | 0x20) == 'e' ? 2 : 4;
    case 'j': return 3;
    case 'l': return 0;
    case 'r': return 1;
    default: return fallback;
    }
}

std::string withoutTrailing(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || static_cast<unsigned char>(s.back()) == 0xFA)) s.pop_back();
    return s;
}

// An entry laid out in advance: its text as one line of cells (leading
// blanks and trailing soft fillers dropped) and the lines printed above and
// below that line.
struct LaidOut {
    std::string text;
    std::vector<std::string> above, below; // top first
};

LaidOut layOut(Tag& e, int language)
{
    // work belongs to the borrowed record, so whatever outlives this function is copied into r.
    BorrowedRecord borrowed(e.parser().engine());
    LineRecord& work = borrowed.record();
    layoutIntoBuffer(e, work, language, headerOnlyCallback);
    LaidOut r;
    std::string s = recordText(work);
    while (!s.empty() && (s.back() == ' ' || static_cast<unsigned char>(s.back()) == kSoftFiller)) s.pop_back();
    std::size_t lead = 0;
    while (lead < s.size() && s[lead] == ' ') ++lead;
    r.text = s.substr(lead);
    const SideBlock& side = work.side;
    for (int k = static_cast<int>(side.lines.size()) - 1; k >= 0; --k)
        (k >= side.below() ? r.above : r.below).push_back(withoutTrailing(side.lines[static_cast<std::size_t>(k)]));
    return r;
}

// For callers that need just the text line: the lines above and below are dropped, so they count
// neither in an entry's measured width nor in a title.
std::string laidOut(Tag& e, int language) { return layOut(e, language).text; }

// The longest piece of text a line may not be broken in.
int longestRunBetweenBreaks(std::string_view text)
{
    // A blank or break dot sets the run back to 0 and is not counted itself: "ab cde" gives 3, and
    // an empty text 0.
    int longest = 0, run = 0;
    for (char c : text) {
        run = (c == ' ' || c == kBreakDot) ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

// Wraps text into pieces of at most width characters (words longer are cut).
std::vector<std::string> wrapped(const std::string& text, int width)
{
    std::vector<std::string> pieces;
    // A width under 1 would leave no cell to put a character in, and the buffer size below is
    // derived from it.
    if (width < 1) width = 1;
    std::vector<AttrCell> cells;
    for (char c : text) cells.push_back(AttrCell{c, kTextAttr});
    const int last = static_cast<int>(cells.size()) - 1;
    int position = 0;
    std::string line(static_cast<std::size_t>(width) + 1, ' ');
    while (position <= last) {
        while (position <= last && cells[static_cast<std::size_t>(position)].ch == ' ') ++position;
        // Only blanks were left, so the text ends here without an empty last piece.
        if (position > last) break;
        // Goes in as the index of the last cell the piece may use and comes back as the last one
        // filled, so the piece is lineEnd + 1 characters long. Cutting there also keeps leftovers
        // of a longer earlier piece out of this one.
        int lineEnd = width - 1;
        const int before = position;
        wrapCellsToLine(cells.data(), position, last, line.data(), lineEnd, true, nullptr);
        // A pass that consumes no text would repeat at the same position without end, so the loop
        // stops there, as it does when nothing was put on the line.
        if (position == before || lineEnd < 0) break;
        std::string piece = line.substr(0, static_cast<std::size_t>(lineEnd) + 1);
        while (!piece.empty() && piece.back() == ' ') piece.pop_back();
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// Attributes read but not acted on are noted on the trace.
void noteNewAttribute(const SGMLParser& parser, std::string_view where, std::string_view attribute)
{
    parser.log().traceLine("WARNING: " + std::string(where) + " - Decoded new attribute '" + std::string(attribute) + "'");
}

// The attributes the tgroup, colspec, spanspec and entry share: alignment,
// the alignment character and its offset, and the rule flags. Each record
// has its own flag bits for them.
struct SharedAttributes {
    // Masks in the record's own flag word; the pointers after them lead into the same record.
    int alignFlag, charoffFlag, charFlag, colsepFlag, rowsepFlag;
    int* align;
    int* charoff;
    int* chr;
    int* colsep;
    int* rowsep;
};

// Every record names its flag bits and fields for them alike.
template <class Record>
SharedAttributes sharedOf(Record& r)
{
    // The result points into r, so r must stay where it is while its attributes are decoded.
    // addColumn and addSpan therefore move their local record into the vector only after the loop.
    return {Record::Align, Record::CharOff, Record::Char, Record::ColSep, Record::RowSep,
            &r.align,      &r.charoff,      &r.chr,       &r.colsep,      &r.rowsep};
}

// Decodes a shared attribute into its record; false when the name is not
// one of them. CHAROFF and CHAR are noted on the trace as `where`.
bool decodeShared(const SGMLParser& parser, std::string_view where, const ElementAttribute& a, int& flags,
                  const SharedAttributes& to)
{
    const std::string_view n = a.name;
    if (is(n, "ALIGN")) {
        // The flag says that the attribute was given, even when its value is unknown and the
        // alignment stays as it was.
        flags |= to.alignFlag;
        *to.align = alignOf(a.value, *to.align);
    } else if (is(n, "CHARO")) {
        flags |= to.charoffFlag;
        *to.charoff = numberOf(a.value);
        noteNewAttribute(parser, where, "charoff");
    } else if (equalsNoCase(n, "CHAR")) {
        // CHAR is compared as a whole name, because as a prefix it would also accept longer names
        // that merely begin with it.
        flags |= to.charFlag;
        *to.chr = numberOf(a.value);
        noteNewAttribute(parser, where, "char");
    } else if (is(n, "COLSE")) {
        flags |= to.colsepFlag;
        *to.colsep = numberOf(a.value);
    } else if (is(n, "ROWSE")) {
        flags |= to.rowsepFlag;
        *to.rowsep = numberOf(a.value);
    } else {
        return false;
    }
    return true;
}

void noteUnknownAttribute(const SGMLParser& parser, std::string_view where, const ElementAttribute& a)
{
    parser.log().traceLine("SEVR: " + std::string(where) + " - Unknown attribute '" + std::string(a.name) + "'!");
}

// A colspec or spanspec is empty: a start tag inside it is reported.
void noteUnexpectedStartTag(const SGMLParser& parser, const Tag& spec, std::string_view where)
{
    if (!spec.children()) return;
    for (const TreeChild& c : *spec.children())
        if (c.tag) {
            parser.log().traceLine(std::string(where) + " - Unexpected start tag " + std::to_string(c.tag->tagNumber()));
            // One report per spec is enough, so the search ends at the first tag found.
            return;
        }
}

// Text directly inside an entry (not in eng or fr) is reported; a run of at
// most 8 blanks is only spacing and is removed.
void dropWaywardText(const SGMLParser& parser, BackList& children)
{
    for (auto it = children.begin(); it != children.end();) {
        if (!it->isText()) {
            ++it;
            continue;
        }
        // t looks into the child's own text, so the report and the test for blanks both come
        // before the erase.
        const std::string_view t = it->text->view();
        parser.log().traceLine("WARNING: TEntry::TEntry - Found wayward text string, len=" + std::to_string(t.size()) +
                               " text;'" + std::string(t) + "'");
        // An empty text passes this test as well and is removed. Longer runs of blanks and real
        // text stay in the entry and are laid out with it.
        const bool spacing = t.size() <= 8 && t.find_first_not_of(' ') == std::string_view::npos;
        it = spacing ? children.erase(it) : it + 1;
    }
}

// Lists the entries in reading order and passes over text and other tags, so an index into the
// result counts entries alone. The pointers are borrowed from the row; a row without children
// gives an empty list.
std::vector<TEntry*> entriesOf(const Tag& row)
{
    std::vector<TEntry*> entries;
    if (row.children())
        for (const TreeChild& c : *row.children())
            if (auto* e = dynamic_cast<TEntry*>(c.tag.get())) entries.push_back(e);
    return entries;
}

} // namespace

std::unique_ptr<Tag> makeTable(SGMLParser& parser, int number, Para* owner, SectionReferenceMaps* maps)
{
    // A table without an owner starts from a blank numbering record.
    return std::make_unique<Table>(parser, number, owner, owner ? owner->numbering() : NumberingRecord{}, maps);
}

// Entries ------------------------------------------------------------------

TEntry::TEntry(SGMLParser& parser, int number, Tag* parent) : Tag(parser, number, parent, false)
{
    // Measuring lays out the children, so the spacing and empty children have to be gone before
    // it, whether it happens now or later.
    decodeEntrySpec();
    if (children_) {
        dropWaywardText(parser, *children_);
        dropEmptyChildren();
    }
    if ((deferred_ = measuresDeferredHere())) deferred_->defer(*this, 0);
    else measureDeferred(0);
}

TEntry::~TEntry()
{
    // deferred_ is set only while the measuring is outstanding, because measureDeferred clears it.
    // An entry already measured has nothing to settle.
    if (deferred_) deferred_->settle(*this);
}

void TEntry::measureDeferred(int)
{
    // Cleared first, so that from here on the entry no longer counts as waiting.
    deferred_ = nullptr;
    for (int language = 0; language < 2; ++language) {
        const std::string text = laidOut(*this, language);
        // The width is the length of the text as one unwrapped line. columnNeeds takes it as what
        // the column would like, and longestWord_ as the longest piece that cannot be broken at a
        // blank.
        natural_[language] = static_cast<int>(text.size());
        longestWord_[language] = longestRunBetweenBreaks(text);
    }
}

void TEntry::decodeEntrySpec()
{
    constexpr std::string_view where = "TEntry::decodeEntrySpec";
    EntrySpec& e = spec_;
    const SharedAttributes shared = sharedOf(e);
    for (const ElementAttribute& a : attributes()) {
        const std::string_view n = a.name;
        if (is(n, "COLNA")) {
            e.flags |= EntrySpec::ColName;
            // Column and span names are cut to 50 characters here and in addColumn and addSpan
            // alike, so a longer name still finds its match. Names that differ only after that
            // count as the same.
            e.colname = a.value.substr(0, 50);
        } else if (is(n, "SPANN")) {
            e.flags |= EntrySpec::SpanName;
            e.spanname = a.value.substr(0, 50);
        } else if (is(n, "MORER")) {
            e.flags |= EntrySpec::MoreRows;
            // Kept as read, negative or huge; placeRow ignores values below 1 and caps the rest at
            // 1000.
            e.morerows = numberOf(a.value);
        } else if (is(n, "ROTAT")) {
            e.flags |= EntrySpec::Rotate;
            e.rotate = numberOf(a.value);
        } else if (is(n, "VALIG")) {
            e.flags |= EntrySpec::VAlign;
            // Clearing bit 0x20 turns a small letter into a capital. An empty value becomes a
            // blank, which ends up as 0 like every letter other than M, N and B.
            const char c = a.value.empty() ? ' ' : static_cast<char>(a.value[0] & ~0x20);
            // A value beginning with N has always meant bottom; so does
            // BOTTOM, the table model's own keyword.
            e.valign = c == 'M' ? 1 : (c == 'N' || c == 'B') ? 2 : 0;
        } else if (!decodeShared(*parser_, where, a, e.flags, shared)) {
            noteUnknownAttribute(*parser_, where, a);
        }
    }
}

// Entries are counted apart from the children, because an unexpected tag also becomes a child of
// the row but takes no column.
TRow::TRow(SGMLParser& parser, int number, TGroup& group) : Tag(parser, &group, false, Plain{})
{
    number_ = number;
    std::size_t entries = 0;
    readTagsToEnd(false, [&](int n) {
        if (n == Entry) {
            appendChild(std::make_unique<TEntry>(*parser_, n, this));
            ++entries;
        } else {
            parser_->log().traceLine("TRow::TRow - Unexpected child tag " + std::to_string(n));
            createChild(n);
        }
        return true;
    });
    // Rows are read inside the group's own reading loop, so the count reaches the group before it
    // fills up its missing columns.
    group.noteRow(entries);
}

TPart::TPart(SGMLParser& parser, int number, TGroup& group) : Tag(parser, &group, false, Plain{})
{
    number_ = number;
    // 0 is a head, 1 a foot and 2 a body. A foot is left out of the column needs, the printed rows
    // and the Word output, but naturalWidths and putOutAsParagraphs include it.
    kind_ = number == Thead ? 0 : number == Tfoot ? 1 : 2;
    readTagsToEnd(false, [&](int n) {
        if (n == Row) {
            appendChild(std::make_unique<TRow>(*parser_, n, group));
            return true;
        }
        // Building the tag reads it up to its end, whatever its number. A colspec found here is
        // kept but adds no column, as addColumn is called only for the group's own colspecs; any
        // other tag is dropped when this function returns.
        auto child = std::make_unique<Tag>(*parser_, n, this, false);
        if (n == Colspec) colspecs_.push_back(std::move(child));
        else parser_->log().traceLine("TPart::TPart - Unexpected child tag " + std::to_string(n));
        return true;
    });
}

// Groups -------------------------------------------------------------------

TGroup::TGroup(SGMLParser& parser, int number, Tag* parent) : Tag(parser, parent, false, Plain{})
{
    number_ = number;
    // Comes before the children, but cols_ is not needed until the columns are filled up after the
    // loop.
    decodeGroupSpec();
    readTagsToEnd(false, [&](int n) {
        if (n == Colspec) {
            // The tag is kept apart from children_, which the output methods walk for parts, and
            // its attributes are decoded into columns_ by addColumn. A colspec too many is still
            // kept here although it gets no column.
            colspecTags_.push_back(std::make_unique<Tag>(*parser_, n, this, false));
            noteUnexpectedStartTag(*parser_, *colspecTags_.back(), "ColSpec::ColSpec");
            addColumn(*colspecTags_.back());
        } else if (n == Spanspec) {
            spanspecTags_.push_back(std::make_unique<Tag>(*parser_, n, this, false));
            noteUnexpectedStartTag(*parser_, *spanspecTags_.back(), "SpanSpec::SpanSpec");
            addSpan(*spanspecTags_.back());
        } else if (n == Thead || n == Tbody || n == Tfoot) {
            appendChild(std::make_unique<TPart>(*parser_, n, *this));
        } else {
            parser_->log().traceLine("Warning - TGroup::TGroup - Unexpected child tag " + std::to_string(n));
            // Built only so that its markup is read past; it is gone again at the end of this
            // block.
            Tag skipped(*parser_, n, this, false);
        }
        return true;
    });
    // Missing colspecs, up to COLS and to the widest row, so every entry has a
    // column (within what a line can hold).
    const int wanted = std::min(std::max({cols_, widestRow_, static_cast<int>(columns_.size())}), kMaxColumns);
    // With COLS 3, two colspecs and a widest row of four entries, wanted is 4 and columns 3 and 4
    // are made up here. If COLS, colspecs and entries are all lacking, there are no columns and
    // outputGroup falls back to paragraphs.
    while (static_cast<int>(columns_.size()) < wanted) {
        ColumnRecord c;
        c.colnum = static_cast<int>(columns_.size()) + 1;
        parser_->log().traceLine("Warning - TGroup::TGroup - Initialising missing colspec " + std::to_string(c.colnum));
        columns_.push_back(c);
    }
}

void TGroup::decodeGroupSpec()
{
    // Without attributes spec_ stays empty, which sets a plain group apart from one whose
    // attributes were read.
    if (attributes().empty()) return;
    constexpr std::string_view where = "TGroup::decodeGroupSpec";
    GroupSpec& g = spec_.emplace();
    const SharedAttributes shared = sharedOf(g);
    for (const ElementAttribute& a : attributes()) {
        const std::string_view n = a.name;
        // Compared as a whole name, since the prefix COLS would also take COLSEP.
        if (equalsNoCase(n, "COLS")) {
            g.flags |= GroupSpec::Cols;
            g.cols = numberOf(a.value);
            // The record keeps the number as read; cols_, which decides how many columns are made
            // up, is held within 0 to 1000 and later to kMaxColumns.
            cols_ = std::clamp(g.cols, 0, 1000);
        } else if (is(n, "TGROU")) {
            g.flags |= GroupSpec::TGroupStyle;
            g.tgroupstyle = numberOf(a.value);
            noteNewAttribute(*parser_, where, "tgroupstyle");
        } else if (!decodeShared(*parser_, where, a, g.flags, shared)) {
            noteUnknownAttribute(*parser_, where, a);
        }
    }
}

void TGroup::addColumn(const Tag& spec)
{
    // Keeping columns_ within kMaxColumns here and in the fill-up loop lets the placing and
    // fitting rely on that bound.
    if (static_cast<int>(columns_.size()) >= kMaxColumns) {
        parser_->log().traceLine("Warning - TGroup::TGroup - colspec beyond column " + std::to_string(kMaxColumns) +
                                 " ignored");
        return;
    }
    constexpr std::string_view where = "ColSpec::ColSpec";
    ColumnRecord c;
    const SharedAttributes shared = sharedOf(c);
    for (const ElementAttribute& a : spec.attributes()) {
        const std::string_view n = a.name;
        if (is(n, "COLNU")) {
            c.flags |= ColumnRecord::ColNum;
            c.colnum = numberOf(a.value);
        } else if (is(n, "COLNA")) {
            c.flags |= ColumnRecord::ColName;
            c.colname = a.value.substr(0, 50);
        } else if (is(n, "COLWI")) {
            c.flags |= ColumnRecord::ColWidth;
            c.colwidth = std::clamp(numberOf(a.value), 0, 100000);
            // The unit is taken from the end of the value and needs at least one character before
            // it: "12pt" is 12 points, "3*" is 3 shares. Without a known unit the number is kept,
            // the record's unit stays as it was and the trace gets a warning.
            const std::string v = asciiUpper(a.value);
            if (v.size() >= 3 && v.ends_with("PT"))
                c.unit = ColumnRecord::Points;
            else if (v.size() >= 2 && v.ends_with("*"))
                c.unit = ColumnRecord::Proportional;
            else
                parser_->log().traceLine("WARNING: ColSpec::ColSpec - Problem decoding attribute 'colwidth'");
        } else if (!decodeShared(*parser_, where, a, c.flags, shared)) {
            noteUnknownAttribute(*parser_, where, a);
        }
    }
    // Only a missing or zero number is filled in, from the column's position. Columns stay in the
    // order read whatever their colnum, and the placing code works with that index.
    if (c.colnum == 0) c.colnum = static_cast<int>(columns_.size()) + 1;
    columns_.push_back(std::move(c));
}

void TGroup::addSpan(const Tag& spec)
{
    if (spans_.size() >= static_cast<std::size_t>(kMaxColumns)) {
        parser_->log().traceLine("Warning - TGroup::TGroup - spanspec beyond " + std::to_string(kMaxColumns) +
                                 " ignored");
        return;
    }
    constexpr std::string_view where = "SpanSpec::SpanSpec";
    SpanRecord s;
    const SharedAttributes shared = sharedOf(s);
    for (const ElementAttribute& a : spec.attributes()) {
        const std::string_view n = a.name;
        if (is(n, "NAMES")) {
            s.flags |= SpanRecord::NameSt;
            s.namest = a.value.substr(0, 50);
        } else if (is(n, "NAMEE")) {
            s.flags |= SpanRecord::NameEnd;
            s.nameend = a.value.substr(0, 50);
        } else if (is(n, "SPANN")) {
            s.flags |= SpanRecord::SpanName;
            s.spanname = a.value.substr(0, 50);
        } else if (!decodeShared(*parser_, where, a, s.flags, shared)) {
            noteUnknownAttribute(*parser_, where, a);
        }
    }
    // The start and end names are looked up only when a row is placed, so a spanspec may come
    // before the colspecs it names.
    spans_.push_back(std::move(s));
}

void TGroup::noteRow(std::size_t entries)
{
    // The count is capped one past the limit before it becomes an int: a huge row cannot overflow,
    // and the test on the next line still sees that the limit was passed.
    const int count = static_cast<int>(std::min<std::size_t>(entries, kMaxColumns + 1));
    // Once set this holds for the whole group, and outputGroup then prints paragraphs instead of
    // fitting columns.
    if (count > kMaxColumns) overfull_ = true;
    widestRow_ = std::max(widestRow_, std::min(count, kMaxColumns));
}

const std::vector<int>& TGroup::naturalWidths(int language) const
{
    // The widths are gathered on the first call and kept, for both languages together, so this
    // belongs after the group has been read.
    if (!naturalKnown_ && children_) {
        // Every row of every part, as read: the widest entry at each position.
        for (const TreeChild& pc : *children_) {
            if (!pc.tag || !pc.tag->children()) continue;
            for (const TreeChild& rc : *pc.tag->children()) {
                if (!rc.tag) continue;
                // Widths go by the entry's position in its row. Column names, spans and entries
                // reaching down from above are not considered here, unlike in columnNeeds.
                const std::vector<TEntry*> entries = entriesOf(*rc.tag);
                const int count = std::min(static_cast<int>(entries.size()), kMaxColumns);
                for (int l = 0; l < 2; ++l) {
                    auto& widths = natural_[l];
                    // Rows may differ in length, so the list grows with the longest row so far and
                    // new positions start at 0.
                    if (static_cast<int>(widths.size()) < count) widths.resize(static_cast<std::size_t>(count), 0);
                    for (int k = 0; k < count; ++k)
                        widths[static_cast<std::size_t>(k)] =
                            std::max(widths[static_cast<std::size_t>(k)], entries[static_cast<std::size_t>(k)]->naturalWidth(l));
                }
            }
        }
    }
    naturalKnown_ = true;
    return natural_[language == 1 ? 1 : 0];
}

int TGroup::columnOf(const TEntry& e, int next, int& spanEnd, bool quiet) const
{
    // Gives the index of the first column with that name, or -1 when none has it. An empty name
    // matches nothing, otherwise it would find a column that has no name.
    const auto named = [this](std::string_view name) {
        for (std::size_t k = 0; k < columns_.size(); ++k)
            if (!name.empty() && columns_[k].colname == name) return static_cast<int>(k);
        return -1;
    };
    int column = next;
    spanEnd = -1;
    // A column name takes precedence over a span name. If the name cannot be found, the entry
    // stays at next, the column it would have taken without one.
    if (e.spec().flags & EntrySpec::ColName) {
        const int c = named(e.spec().colname);
        if (c >= 0) column = c;
        else if (!quiet) parser_->log().traceLine("Warning - TGroup::outputTo - No column named '" + e.spec().colname + "'");
    } else if (e.spec().flags & EntrySpec::SpanName) {
        for (const SpanRecord& s : spans_) {
            if (s.spanname != e.spec().spanname) continue;
            const int a = named(s.namest), b = named(s.nameend);
            // A span counts only if both ends are known and in order. The loop runs on, so of
            // several usable spanspecs with the same name the last one decides.
            if (a >= 0 && b >= a) {
                column = a;
                spanEnd = b;
            }
        }
        if (spanEnd < 0 && !quiet)
            parser_->log().traceLine("Warning - TGroup::outputTo - No span named '" + e.spec().spanname + "'");
    }
    // An entry past the last column is put into the last one: with four columns, next at 4 gives
    // index 3. columns_ must not be empty here, or the upper bound would lie below the lower;
    // outputGroup makes sure of that.
    return std::clamp(column, 0, static_cast<int>(columns_.size()) - 1);
}

// straddled has one count per column, the number of rows still to come that an entry above reaches
// into. The caller starts it at zero for each part and hands the same vector from row to row in
// order, because this method updates it.
std::vector<TGroup::EntryPlace> TGroup::placeRow(const std::vector<TEntry*>& entries, std::vector<int>& straddled,
                                                 bool quiet) const
{
    const int columnCount = static_cast<int>(columns_.size());
    std::vector<EntryPlace> places;
    // An entry without a column or span name takes the first column after
    // the previous entry's last that no entry of a row above reaches down into.
    int next = 0;
    for (const TEntry* e : entries) {
        while (next < columnCount && straddled[static_cast<std::size_t>(next)] > 0) ++next;
        int spanEnd = -1;
        const int first = columnOf(*e, next, spanEnd, quiet);
        // spanEnd is -1 without a span, so the entry then ends in the column it starts in.
        const int last = std::max(first, spanEnd);
        next = last + 1;
        places.push_back({first, last});
    }
    // The row just placed is counted off before its own entries are added, or their reach would be
    // a row short. Of two columns, the first with morerows 1 leaves {1,0}; the next row's unnamed
    // entry goes to the second column and the counts fall to {0,0}.
    for (int& rows : straddled)
        if (rows > 0) --rows;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int rows = std::min(entries[i]->spec().morerows, 1000);
        for (int k = places[i].first; rows > 0 && k <= places[i].last; ++k)
            straddled[static_cast<std::size_t>(k)] = std::max(straddled[static_cast<std::size_t>(k)], rows);
    }
    return places;
}


std::vector<int> TGroup::columnNeeds(int language, int space, int& filled, std::vector<int>& words) const
{
    // What each column needs: the widest entry standing in it alone; a span
    // wider than its columns together spreads the rest over them.
    std::vector<int> needs(columns_.size(), 0);
    // Receives the longest unbreakable piece per column, from entries standing in one column only;
    // spans add nothing to it.
    words.assign(columns_.size(), 0);
    struct Spanning {
        EntryPlace place;
        int width;
    };
    std::vector<Spanning> spans;
    filled = 0;
    for (const TreeChild& pc : *children_) {
        const auto* part = dynamic_cast<const TPart*>(pc.tag.get());
        if (!part || part->kind() == 1 || !part->children()) continue;
        std::vector<int> straddled(columns_.size(), 0);
        for (const TreeChild& rc : *part->children()) {
            if (!rc.tag) continue;
            const std::vector<TEntry*> entries = entriesOf(*rc.tag);
            // Quiet, because composeRow places the same rows again when printing and reports
            // unknown names then.
            const std::vector<EntryPlace> places = placeRow(entries, straddled, true);
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const EntryPlace& at = places[i];
                const int width = entries[i]->naturalWidth(language);
                // The number of columns up to the last one some entry stands in; empty columns
                // between them are included.
                filled = std::max(filled, at.last + 1);
                if (at.first == at.last) {
                    const auto k = static_cast<std::size_t>(at.first);
                    needs[k] = std::max(needs[k], width);
                    words[k] = std::max(words[k], entries[i]->longestWord(language));
                } else {
                    // Spans wait until all rows are seen, since what they lack depends on the
                    // final needs of the single columns.
                    spans.push_back({at, width});
                }
            }
        }
    }
    for (const Spanning& sp : spans) {
        const int count = sp.place.last - sp.place.first + 1;
        // The gaps between the spanned columns also hold text of the span, so they count as
        // covered.
        int covered = space * (count - 1);
        for (int k = sp.place.first; k <= sp.place.last; ++k) covered += needs[static_cast<std::size_t>(k)];
        int rest = sp.width - covered;
        // Rounding up gives the earlier columns the odd cells and leaves nothing over. A span of
        // 21 over three columns needing 4 each, with space 1, has 14 covered and 7 to spread: the
        // shares are 3, 2 and 2.
        for (int k = sp.place.first; rest > 0 && k <= sp.place.last; ++k) {
            const int share = (rest + sp.place.last - k) / (sp.place.last - k + 1); // rounded up
            needs[static_cast<std::size_t>(k)] += share;
            rest -= share;
        }
    }
    return needs;
}

void TGroup::outputGroup(int language, std::string_view tableNumber, bool fullWidth, const OutputCallback& cb)
{
    if (!children_) return;
    LayoutEngine& engine = parser_->engine();
    const ParaDef& pd = engine.current();
    TablePlacement place;
    place.leftIndent = pd.leftIndent;
    place.rightIndent = pd.firstRightIndent;
    place.firstTextOffset = pd.firstTextOffset;
    place.nextTextOffset = pd.nextTextOffset;
    place.fullWidth = fullWidth;
    // composeRow writes the cells an entry covers into these records, and the fitted widths are
    // read back from them. Restoring the copy on both ways out lets the next run, perhaps in the
    // other language, start from the columns as read.
    const std::vector<ColumnRecord> saved = columns_;
    ColumnFitResult fit;
    if (!columns_.empty() && !overfull_) {
        int filled = 0;
        std::vector<int> words;
        // fit still has its initial values here, so the needs are worked out with the default
        // space between columns.
        const std::vector<int> needs = columnNeeds(language, fit.space, filled, words);
        fit = fitColumnWidths(columns_, needs, filled, place, tableNumber, parser_->log(), words);
    }
    // Columns left without room for a character, or a table that still runs
    // past the line, cannot show their entries either.
    const bool noRoom = std::any_of(columns_.begin(), columns_.end(), [](const ColumnRecord& c) { return c.colwidth < 1; });
    // With no columns or too many entries in a row no fit was tried, so those cases are caught
    // here before the rows index into columns_.
    if (columns_.empty() || overfull_ || !fit.fits || fit.width > kLineWidth || noRoom ||
        place.leftIndent + place.firstTextOffset + fit.width > kLineWidth) {
        parser_->log().traceLine("TGroup::outputTo - Computed table width greater than line width, aborting.");
        // Restored before the fallback, which prints the entries without using the columns.
        columns_ = saved;
        putOutAsParagraphs(language, cb);
        return;
    }
    putOutRows(language, fit.space, fit.width, place, cb);
    columns_ = saved;
}

std::vector<std::string> TGroup::composeRow(Tag& row, int language, const std::vector<int>& starts, int space,
                                            std::vector<int>& straddled, const OutputCallback& cb)
{
    LayoutEngine& engine = parser_->engine();
    TableRowLines lines;
    // Only reports them: entriesOf leaves anything that is not an entry out of the row. The caller
    // has checked that the row has children.
    for (TreeChild& ec : *row.children())
        if (ec.tag && !dynamic_cast<TEntry*>(ec.tag.get()))
            parser_->log().traceLine("TGroup::outputTo - Unexpected tag: not an Entry.");
    const std::vector<TEntry*> entries = entriesOf(row);
    const std::vector<EntryPlace> places = placeRow(entries, straddled, false);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        engine.closeParagraph(cb);
        const auto [column, last] = places[i];
        ColumnRecord& record = columns_[static_cast<std::size_t>(column)];
        // A span covers its columns and the space between them.
        int w = std::max(record.colwidth, 1);
        // Spanning columns of 5 and 7 with a space of 1 gives 13 cells.
        for (int k = column + 1; k <= last; ++k) w += std::max(columns_[static_cast<std::size_t>(k)].colwidth, 1) + space;
        const int at = starts[static_cast<std::size_t>(column)];
        // Both ends are counted from 1 and inclusive: an entry at 0 with 13 cells covers columns 1
        // to 13.
        record.firstColumn = at + 1;
        record.lastColumn = at + w;
        LaidOut laid = layOut(*entries[i], language);
        // Only the text itself is wrapped to the width; the lines above and below go in as they
        // were laid out.
        EntryLines block{std::move(laid.above), wrapped(laid.text, w), std::move(laid.below)};
        lines.place(at, w, block, entries[i]->bottomAligned());
    }
    // How tall the row is becomes clear only when its last entry is in place, so bottom alignment
    // has to wait until here.
    lines.alignBottom();
    return lines.lines();
}

void TGroup::putOutRows(int language, int space, int width, const TablePlacement& place, const OutputCallback& cb)
{
    std::vector<int> starts(columns_.size());
    // Widths 10, 8 and 6 with a space of 2 start at 0, 12 and 20. composeRow uses the same minimum
    // of 1 per column, so the starts and the spans agree.
    int x = 0;
    for (std::size_t k = 0; k < columns_.size(); ++k) {
        starts[k] = x;
        x += std::max(columns_[k].colwidth, 1) + space;
    }
    const int fill = parser_->engine().current().firstLineFill;
    // Shared by all parts of the group, so the rule that separates the heading is drawn once.
    bool underlinedYet = false;
    const auto emit = [&](const std::string& text, bool underline) {
        std::vector<AttrCell> cells(static_cast<std::size_t>(place.leftIndent), AttrCell{' ', kTextAttr});
        cells.insert(cells.end(), static_cast<std::size_t>(std::max(place.firstTextOffset, 0)),
                     AttrCell{static_cast<char>(fill), kTextAttr});
        std::string t = text;
        while (!t.empty() && t.back() == ' ') t.pop_back();
        // Trailing blanks were just cut, so a line with a rule is filled up again to the table's
        // width, or the rule would end with the text. A longer line is not shortened.
        if (underline) t.resize(std::max(t.size(), static_cast<std::size_t>(std::max(width, 0))), ' ');
        for (char c : t) cells.push_back(AttrCell{c, underline ? kRuleAttr : kTextAttr});
        // A blank line without a rule is sent with length 0, leaving out the indent cells.
        if (t.empty() && !underline) {
            cb(0, cells.data(), 0, 0, 1);
            return;
        }
        cb(0, cells.data(), 0, static_cast<int>(cells.size()), 1);
        if (underline) underlinedYet = true;
    };
    for (TreeChild& pc : *children_) {
        auto* part = dynamic_cast<TPart*>(pc.tag.get());
        if (!part || part->kind() == 1 || !part->children()) continue;
        const bool head = part->kind() == 0;
        std::size_t rowIndex = 0;
        const std::size_t rowCount = part->children()->size();
        std::vector<int> straddled(columns_.size(), 0); // rows below still reached by an entry above
        for (TreeChild& rc : *part->children()) {
            ++rowIndex;
            if (!rc.tag || !dynamic_cast<TRow*>(rc.tag.get())) {
                if (rc.tag) parser_->log().traceLine("TGroup::outputTo - Unexpected tag: not a Row.");
                continue;
            }
            if (!rc.tag->children()) continue;
            std::vector<std::string> lines = composeRow(*rc.tag, language, starts, space, straddled, cb);
            // A row whose entries give no lines still takes up one blank line, which can also
            // carry a rule.
            if (lines.empty()) lines.emplace_back();
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const bool lastLine = i + 1 == lines.size();
                // The rule under a head stands under its last row, so a
                // head of several rows (spans over sub-heads) reads as one.
                bool underline = !underlinedYet && ((head && rowIndex == rowCount && lastLine) || (!head && i == 0));
                // The rule closing a body does not depend on earlier ones. A head of two rows and
                // a body of three get rules under the head's second row and the body's third;
                // without a head, the first line of the first body row gets one in place of the
                // head.
                if (!head && rowIndex == rowCount && lastLine) underline = true;
                emit(lines[i], underline);
            }
        }
    }
}

void TGroup::outputToWordApi(int language, const WordApiCallback& a, const WordApiCallback& b)
{
    if (!children_) return;
    NumberingRecord style = owner() ? owner()->numbering() : NumberingRecord{};
    style.styleKind = wordkind::TableEntry;
    bool headSeen = false;
    for (TreeChild& pc : *children_) {
        auto* part = dynamic_cast<TPart*>(pc.tag.get());
        if (!part || part->kind() == 1 || !part->children()) continue;
        const bool head = part->kind() == 0;
        int row = 0;
        for (TreeChild& rc : *part->children()) {
            // Counts every child of the part, including those skipped on the next line, and starts
            // again in the next part.
            ++row;
            if (!rc.tag || !rc.tag->children()) continue;
            int position = 0;
            for (TreeChild& ec : *rc.tag->children()) {
                if (!dynamic_cast<TEntry*>(ec.tag.get())) continue;
                // Position among the row's entries; spans and entries reaching down from above do
                // not shift it.
                ++position;
                // 0 marks a heading row: any row of a head or, as long as no head has been seen,
                // the first row of a part.
                style.bodyRow = head || (row == 1 && !headSeen) ? 0 : 1;
                style.row = row;
                style.column = position;
                // The text is a temporary that lasts until this call returns, and style is changed
                // for the next entry, so both are good only during the call.
                callWordApi(a, b, &style, laidOut(*ec.tag, language).c_str(), 1);
            }
        }
        if (head) headSeen = true;
    }
}

void TGroup::putOutAsParagraphs(int language, const OutputCallback& cb)
{
    LayoutEngine& engine = parser_->engine();
    engine.closeParagraph(cb);
    // The French text is split after the hex escape because the letter e is itself a hex digit and
    // would be read as part of it.
    layoutTextPiece(engine,
                    language == 1 ? "[Tableau trop large pour la ligne : ses rang\x82" "es suivent en paragraphes.]"
                                  : "[Table too wide for the line: its rows follow as paragraphs.]",
                    cb);
    engine.closeParagraphSpaced(cb);
    for (TreeChild& pc : *children_) {
        if (!pc.tag || !pc.tag->children()) continue;
        for (TreeChild& rc : *pc.tag->children()) {
            if (!rc.tag || !rc.tag->children()) continue;
            for (TreeChild& ec : *rc.tag->children()) {
                if (!ec.tag) continue;
                // Each entry becomes a paragraph of its own, and the spaced close after the inner
                // loop sets the rows apart. Column widths play no part, so this works for rows
                // with too many entries as well.
                ec.tag->outputTo(language, cb);
                engine.closeParagraph(cb);
            }
            engine.closeParagraphSpaced(cb);
        }
    }
}

// Tables -------------------------------------------------------------------

Table::Table(SGMLParser& parser, int number, Para* parent, const NumberingRecord& numbering,
             SectionReferenceMaps* maps)
    : Para(parser, number, parent, numbering, kNumberingValue, maps, NoContent{})
{
    setPrivPub(privpub::NotCounted);
    // The test for an empty list has to come first, since front() reads an entry that must exist.
    // Only the first attribute is looked at for the full width.
    if (!attributes_.empty() && equalsNoCase(attributes_.front().name, "TBLWIDTH") &&
        equalsNoCase(attributes_.front().value, "FULL"))
        fullWidth_ = true;
    readTagsToEnd(true, [&](int n) {
        if (n == Tblttl) {
            // Kept apart from the paragraph titles: the SGML writer puts
            // it back as a tblttl, never as a title.
            titleTag_ = std::make_unique<Tag>(*parser_, n, this, false);
            // The title is laid out for both languages while reading, so printing works from the
            // stored titles and not from titleTag_.
            const Text english{std::string_view(laidOut(*titleTag_, 0))};
            const Text french{std::string_view(laidOut(*titleTag_, 1))};
            setTitles(&english, &french);
        } else if (n == Tgroup) {
            appendChild(std::make_unique<TGroup>(*parser_, n, this));
        } else {
            createChild(n);
        }
        return true;
    });
    dropEmptyChildren();
}

std::string Table::tableNumber() const
{
    if (depth() <= 0) return {};
    // Works on a copy taken one level up, so the number is that of the level enclosing the table.
    // At depth 0 there is no such level and the number is empty.
    NumberingRecord up = numbering();
    --up.depth;
    return numberTextOf(up);
}

void Table::outputParagraph(int, int language, const OutputCallback& cb)
{
    LayoutEngine& engine = parser_->engine();
    engine.closeParagraph(cb);
    // The table stands where the enclosing paragraph's text runs.
    const int textColumn = std::max(engine.current().nextTextOffset, 0);
    // Everything below is laid out with this pushed definition until the pop at the end.
    // textColumn was taken before the push, while the enclosing paragraph's definition was still
    // current.
    ParaDef& pd = engine.push();
    pd.spaceBeforeText = 1;
    pd.firstTextOffset = pd.nextTextOffset = textColumn;
    engine.closeParagraphSpaced(cb);
    // A French run shows the French title when there is one.
    const Text* english = englishTitle();
    const Text* french = frenchTitle();
    const auto has = [](const Text* t) { return t && !t->view().empty(); };
    // Falls back both ways: a French run without a French title shows the English one, and a run
    // without an English title the French one. The result may still be null, which the next test
    // covers.
    const Text* title = language == 1 && has(french) ? french : has(english) ? english : french;
    if (has(title)) {
        layoutTextPiece(engine, title->view(), cb);
        engine.closeParagraphSpaced(cb);
        engine.closeParagraph(cb);
    }
    const std::string number = tableNumber();
    if (children_) {
        for (TreeChild& c : *children_) {
            if (auto* group = dynamic_cast<TGroup*>(c.tag.get()))
                group->outputGroup(language, number, fullWidth_, cb);
            else if (c.tag)
                c.tag->outputTo(language, cb);
        }
    }
    // The last text is closed while the table's own definition still applies; after the pop it
    // would be laid out with the enclosing one.
    engine.closeParagraph(cb);
    engine.pop();
}

void Table::outputToWordApi(int language, const WordApiCallback& a, const WordApiCallback& b)
{
    // A call with neither style nor text goes out before the table and again after it, framing the
    // number, the title and the groups.
    callWordApi(a, b, nullptr, nullptr, 1);
    const NumberingRecord style = styled(wordkind::Table);
    const std::string number = tableNumber();
    callWordApi(a, b, &style, number.c_str(), 0);
    const Text* title = titleIn(language);
    // A table without a title still makes this call, with an empty text, so the order of calls
    // stays the same.
    callWordApi(a, b, nullptr, title ? title->get() : "", 1);
    if (children_)
        for (TreeChild& c : *children_)
            if (c.tag) c.tag->outputToWordApi(language, a, b);
    callWordApi(a, b, nullptr, nullptr, 1);
}

} // namespace tamrin
