/*
 * Turns a section's record list back into stored text lines: one kind byte, then the text,
 * optionally followed by an attribute record that marks the same columns. The exporter's emit
 * methods take display lines from nextDisplayLine, which applies header and title edits first, and
 * pass them to writeLine, which appends a record or merges it into a title's lines. The merge_
 * position, shared by these methods, selects between the two. writeSectionText runs the exporter
 * over the edited list and over a fresh parse of the original text, then rewrites just the
 * stretches where the two results differ.
 */
#include "sectiontext/export/QuillonExport.h"

#include "sectiontext/meta/DocExportMeta.h"
#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/lineformat/IndentTable.h"
#include "sectiontext/lineformat/RixParser.h"
#include "sectiontext/util/BlankTrim.h"

#include <algorithm>

namespace tamrin {
namespace {

// Kind bytes from 0x40 up are attribute records. The level is added to it, so marks for a level 2
// line get kind 0x42.
constexpr unsigned char kAttributeKind = 0x40;

// Continuation lines of a level-1 paragraph are stored one level deeper.
int levelShift(int level) { return level == 1 ? 1 : 0; }

// Blank columns carry no mark, so an empty or all-blank attribute string gets no record of its
// own.
bool marksAnything(std::string_view attributes) { return attributes.find_first_not_of(' ') != std::string_view::npos; }

// The kind byte is there even for an empty line, so a record has at least one byte and size() - 1
// is the length of its text.
std::string record(unsigned char kind, std::string_view text)
{
    std::string r;
    r.reserve(text.size() + 1);
    r += static_cast<char>(kind);
    r += trimTrailingBlanks(text);
    return r;
}

void padTo(std::string& s, std::size_t size)
{
    if (s.size() < size) s.resize(size, ' ');
}

// An empty text counts as one line, and a trailing break opens one more: "A<br><br>" gives 3.
std::size_t displayLineCount(std::string_view text)
{
    std::size_t n = 1;
    for (std::size_t at = text.find("<br>"); at != std::string_view::npos; at = text.find("<br>", at + 4)) ++n;
    return n;
}

} // namespace

// The areas are copied, so the changed flags are set in this object's own areas and have to be
// read from there after the run. areas[0] has no parameter here; writeSectionText sets it before
// calling run.
QuillonExport::QuillonExport(MyMetaList& list, int formatKind, const HeaderRewriteArea* area1,
                             const HeaderRewriteArea* area2)
    : DocExportMetaEmission(formatKind)
{
    wrapMode = 1;
    joinContinuationLines = 0;
    if (area1) areas[1] = *area1;
    if (area2) areas[2] = *area2;
    borrowMetaList(list);
}

// Clears what an earlier run left behind, since recordOwners must start level with the output and
// header lines are counted from 1.
int QuillonExport::run()
{
    recordOwners.clear();
    overlongLines.clear();
    merge_ = kNoMerge;
    headerLine_ = 0;
    return exportToList(0, 1);
}

// An index past the last line is allowed and gives false, which lets the merge code look at the
// record after the one it just handled.
bool QuillonExport::isAttributeRecord(std::size_t at) const
{
    if (at >= output->lines.size()) return false;
    const std::string_view r = output->lines[at];
    return !r.empty() && static_cast<unsigned char>(r[0]) >= kAttributeKind;
}

// Single entry point for new records: recordOwners gets an entry at the same index as the line,
// and recordsByUnit relies on the two staying parallel. An insertion at or before merge_ moves
// that position along, so it still points at the same title line.
void QuillonExport::addRecord(std::string r, std::size_t at)
{
    if (r.size() - 1 > RixParser::kMaxLineLength) overlongLines.push_back(at);
    output->lines.insert(at, r);
    recordOwners.insert(recordOwners.begin() + static_cast<std::ptrdiff_t>(at), currentRecord);
    output->lastAdded = at;
    if (merge_ != kNoMerge && at <= merge_) ++merge_;
    ++linesOut;
}

// A pending merge goes first, even for plain lines, because mergeLine works out the column itself.
// Otherwise the line is appended, with its attribute record directly behind it, where
// isAttributeRecord looks for it.
void QuillonExport::writeLine(unsigned char kind, std::string_view text, std::string_view attributes)
{
    if (merge_ != kNoMerge) {
        mergeLine(kind, text, attributes);
        return;
    }
    if (plainForm_ && kind > 0) {
        // Written as it was read: a plain line indented to the level's column.
        const int column = indentColumn(formatKind, kind);
        // Columns count from 1, so column 9 means eight blanks. The attributes get the same lead
        // to stay under their text, and both records use level 0 because the indent is now in the
        // text.
        const std::string lead(column > 0 ? static_cast<std::size_t>(column - 1) : 0, ' ');
        addRecord(record(0, lead + std::string(text)), output->lines.size());
        if (marksAnything(attributes)) addRecord(record(kAttributeKind, lead + std::string(attributes)), output->lines.size());
        return;
    }
    addRecord(record(kind, text), output->lines.size());
    if (marksAnything(attributes))
        addRecord(record(static_cast<unsigned char>(kAttributeKind + kind), attributes), output->lines.size());
}

// Puts a paragraph line to the right of the title line at merge_, then moves merge_ to the next
// title line. The title is padded to the level's column: with column 25, a title of 10 characters
// gets 14 blanks. A title already reaching past that column is not cut; the text follows it
// directly.
void QuillonExport::mergeLine(unsigned char kind, std::string_view text, std::string_view attributes)
{
    const int column = indentColumn(formatKind, kind);
    const std::size_t lead = column > 0 ? static_cast<std::size_t>(column - 1) : 0;
    const std::string_view target = output->lines[merge_];
    std::string body(target.substr(1));
    padTo(body, lead);
    body += text;
    const std::string merged = record(static_cast<unsigned char>(target[0]), body);
    output->lines.replace(merge_, merged);
    if (merged.size() - 1 > RixParser::kMaxLineLength) overlongLines.push_back(merge_);
    ++merge_;
    if (marksAnything(attributes)) {
        if (isAttributeRecord(merge_)) {
            const std::string_view marks = output->lines[merge_];
            std::string markBody(marks.substr(1));
            padTo(markBody, lead);
            markBody += attributes;
            output->lines.replace(merge_, record(static_cast<unsigned char>(marks[0]), markBody));
            ++merge_;
        } else {
            // The title line had no marks, so an attribute record is inserted right behind its
            // text. merge_ then has to step over the new record to reach the next title line.
            std::string markBody(lead, ' ');
            markBody += attributes;
            const std::size_t at = merge_;
            merge_ = kNoMerge;
            addRecord(record(kAttributeKind, markBody), at);
            merge_ = at + 1;
        }
    } else if (isAttributeRecord(merge_)) {
        // The paragraph line has no marks but the title line does; its attribute record stays as
        // it is and is stepped over, or the next line would be merged into it.
        ++merge_;
    }
    // Once the title's lines are used up, the rest of the paragraph is appended as ordinary
    // records.
    if (merge_ >= output->lines.size()) merge_ = kNoMerge;
}

void QuillonExport::skipMergedLine()
{
    ++merge_;
    if (isAttributeRecord(merge_)) ++merge_;
    if (merge_ >= output->lines.size()) merge_ = kNoMerge;
}

// Applies the edits to the current header line. The order matters: the block replacement comes
// last, so its text overrides upper-casing done in the same columns.
void QuillonExport::applyHeaderAreas()
{
    ++headerLine_;
    HeaderRewriteArea& block = areas[1];
    HeaderRewriteArea& number = areas[0];
    if (block.coversLine(headerLine_) && block.upperCase && upperCaseColumns(block.leftColumn, block.rightColumn))
        block.changed = 1;
    if (number.coversLine(headerLine_) && number.replacement &&
        renumberSection(*number.replacement, number.leftColumn, number.rightColumn) == -1)
        number.changed = 1;
    if (block.coversLine(headerLine_) && block.replacement) {
        replaceColumns(*block.replacement, headerLine_ - block.firstLine + 1, block.leftColumn, block.rightColumn);
        block.changed = 1;
    }
}

// Edits the line just fetched, before an emit method writes it. Header lines go through the areas;
// article titles are upper-cased over columns 1 to 999, without a check on the line number.
int QuillonExport::nextDisplayLine()
{
    const int more = MetaData::nextDisplayLine();
    if (!more || !currentMeta) return more;
    if (currentMeta->type == MetaHeader) {
        applyHeaderAreas();
    } else if ((currentMeta->type == MetaCSCTtl || currentMeta->type == MetaRixTtl) && areas[2].upperCase) {
        if (upperCaseColumns(1, 999)) areas[2].changed = 1;
    }
    return more;
}

void QuillonExport::emitHeader(int)
{
    merge_ = kNoMerge;
    do {
        writeLine(0, lineText, lineAttributes);
    } while (nextDisplayLine());
}

void QuillonExport::emitPart(int)
{
    merge_ = kNoMerge;
    std::string text = lineText;
    std::string attributes = lineAttributes;
    // Imported documents hold the bare digit of a PART heading.
    const std::string& number = currentMeta->number;
    // Just a single digit from 1 to 3 gets the word, so a number that already has more text is
    // left alone. The attributes grow by the same width, five marks for "PART " and seven for
    // "PARTIE ", to keep later marks in their columns.
    if (metaList->flagWord == 1 && number.size() == 1 && number[0] >= '1' && number[0] <= '3') {
        const std::string_view word = french ? "PARTIE " : "PART ";
        text.insert(0, word);
        attributes.insert(0, std::string(word.size(), '_'));
    }
    writeLine(0, text, attributes);
}

// Writes the title's lines as level 0 records and leaves merge_ on the first of them, so that the
// paragraph that follows is set beside the title. Clearing merge_ at the start keeps the title
// itself from being merged into an earlier one.
void QuillonExport::emitTitle(int)
{
    merge_ = kNoMerge;
    std::string number = currentMeta->number;
    if (!number.empty() || currentMeta->numberGap > 0) {
        // The number is widened to the length of its attributes if those are longer, and numberGap
        // is then ignored: "1.1" with five attribute columns gets two blanks. Otherwise numberGap
        // blanks follow it.
        if (number.size() < currentMeta->numberAttributes.size())
            number.resize(currentMeta->numberAttributes.size(), ' ');
        else
            number.append(currentMeta->numberGap, ' ');
    }
    std::string numberAttributes = currentMeta->numberAttributes;
    const std::size_t first = output->lines.size();
    bool firstLine = true;
    std::size_t written = 0;
    do {
        if (firstLine) {
            std::string attributes = numberAttributes;
            if (!lineAttributes.empty()) {
                // The number's marks may be shorter than the number; without the padding, the
                // marks of the title text would slide left.
                padTo(attributes, number.size());
                attributes += lineAttributes;
            }
            writeLine(0, number + lineText, attributes);
        } else {
            writeLine(0, lineText, lineAttributes);
        }
        firstLine = false;
        ++written;
    } while (nextDisplayLine());
    // Empty lines at the end of a title are its own too: the paragraph beside
    // it may go on over them.
    for (; written < displayLineCount(currentMeta->text); ++written) writeLine(0, {}, {});
    // The paragraph beside the title goes onto the title's own lines.
    if (!secondFormat && first < output->lines.size()) merge_ = first;
}

// Does not clear merge_, unlike the header, part, title and table methods: this is how a paragraph
// gets onto the lines of the title before it. Notes and codes of 0 or less are written at level 1
// throughout, without a number; other codes are capped at the last indent level.
void QuillonExport::emitParagraph(int, int recordType, int, int)
{
    const int code = currentMeta->elementCode;
    const bool note = recordType == MetaSpecNote || code <= 0;
    const int level = note ? 1 : std::min(code, kIndentLevels - 1);
    plainForm_ = currentMeta->plainLines;
    bool firstLine = true;
    do {
        if (note) {
            writeLine(1, lineText, lineAttributes);
        } else if (firstLine) {
            std::string text = currentMeta->number;
            std::string attributes = currentMeta->numberAttributes;
            if (!text.empty()) {
                // A negative numberBlanks means no stored width, and the number is then filled up
                // to five columns: ".1" gets three blanks, a number of five or more characters
                // none.
                const int blanks = currentMeta->numberBlanks >= 0 ? currentMeta->numberBlanks
                                                                  : std::max(0, 5 - static_cast<int>(text.size()));
                text.append(static_cast<std::size_t>(blanks), ' ');
                if (!lineAttributes.empty()) padTo(attributes, text.size());
            }
            text += lineText;
            attributes += lineAttributes;
            writeLine(static_cast<unsigned char>(level), text, attributes);
        } else {
            // A level 1 paragraph continues with kind 2, while a level 3 one stays at 3.
            writeLine(static_cast<unsigned char>(level + levelShift(level)), lineText, lineAttributes);
        }
        firstLine = false;
    } while (nextDisplayLine());
    plainForm_ = false;
}

// A table line starts below the title, so a pending merge ends here.
void QuillonExport::emitTableLine(int, int)
{
    merge_ = kNoMerge;
    writeLine(0, lineText, lineAttributes);
}

// Handles blank elements alone. While a merge is pending, a blank uses up one title line instead
// of adding a record, so the following paragraph lands one line lower beside the title.
void QuillonExport::beginElement(int code, int)
{
    if (code != element::BlankFull && code != element::BlankPart) return;
    if (merge_ != kNoMerge) {
        // A title's line with nothing beside it may still carry marks there.
        if (code == element::BlankPart && currentMeta && marksAnything(currentMeta->attributeText))
            mergeLine(1, {}, currentMeta->attributeText);
        else
            skipMergedLine();
        return;
    }
    const std::string_view attributes = currentMeta ? std::string_view(currentMeta->attributeText) : std::string_view();
    writeLine(0, {}, code == element::BlankFull ? attributes : std::string_view());
}

namespace {

// The line end the text uses: that of its first line, else CR LF.
std::string_view lineEndOf(std::string_view text)
{
    const std::size_t lf = text.find('\n');
    if (lf == std::string_view::npos) return "\r\n";
    return (lf > 0 && text[lf - 1] == '\r') ? "\r\n" : "\n";
}

// A half-open stretch of the original text, in byte offsets.
struct Unit {
    std::size_t begin;
    std::size_t end;
};

// The records read from overlapping stretches of text form one unit (an
// article title and the paragraphs beside it). Empty when the lists differ in
// shape or carry no source positions.
std::vector<std::size_t> unitsOf(const MyMetaList& list, const MyMetaList& original, std::vector<Unit>& units)
{
    // Holds the unit index of each list record. Stretches 100-200, 150-180 and 200-260 give 0, 0,
    // 1: the second lies inside the first, while the third starts where the unit ends and opens a
    // new one.
    std::vector<std::size_t> unitOf;
    if (list.size() != original.size()) return {};
    for (std::size_t k = 0; k < list.size(); ++k) {
        const DocMeta& r = *list.records[k];
        const DocMeta& o = *original.records[k];
        // Just positions and types are compared; the texts may differ, since those differences are
        // what gets written.
        if (r.sourceBegin == DocMeta::npos || r.sourceBegin != o.sourceBegin || r.sourceEnd != o.sourceEnd ||
            r.type != o.type)
            return {};
        if (units.empty() || r.sourceBegin >= units.back().end)
            units.push_back({r.sourceBegin, r.sourceEnd});
        else
            units.back().end = std::max(units.back().end, r.sourceEnd);
        unitOf.push_back(units.size() - 1);
    }
    return unitOf;
}

// The written records of each unit.
std::vector<std::vector<std::string>> recordsByUnit(const QuillonExport& writer, const std::vector<std::size_t>& unitOf,
                                                    std::size_t unitCount)
{
    // A unit without written records keeps an empty entry, so the results of two runs can be
    // compared index by index.
    std::vector<std::vector<std::string>> byUnit(unitCount);
    for (std::size_t k = 0; k < writer.output->lines.size(); ++k)
        byUnit[unitOf[writer.recordOwners[k]]].emplace_back(writer.output->lines[k]);
    return byUnit;
}

// Lines kept from the original are its own business; a line written anew
// that a record cannot hold refuses the whole write rather than lose its end.
bool appendRecord(LineFormatWrite& result, std::string_view record, std::string_view lineEnd)
{
    if (record.size() - 1 > RixParser::kMaxLineLength) {
        result.error = "a rewritten line would be longer than " + std::to_string(RixParser::kMaxLineLength) +
                       " characters: \"" + std::string(record.substr(1, 40)) + "...\"; the section was not written";
        // The text built so far is dropped, so a refused write hands back the error without half a
        // section.
        result.text.clear();
        return false;
    }
    result.text += record;
    result.text += lineEnd;
    return true;
}

} // namespace

// Produces the section's new text and hands back the areas with their changed flags. ok is set
// after the last piece is in place, so a refused line leaves the function before that.
LineFormatWrite writeSectionText(std::string_view original, MyMetaList& list,
                                 const std::array<HeaderRewriteArea, 3>& areas, int french)
{
    LineFormatWrite result;
    QuillonExport writer(list, list.formatKind, &areas[1], &areas[2]);
    writer.areas[0] = areas[0];
    writer.french = static_cast<unsigned char>(french);
    writer.run();
    result.areas = writer.areas;
    const std::string_view lineEnd = lineEndOf(original);
    std::unique_ptr<MyMetaList> own = buildSectionMetaList(original);
    std::vector<Unit> units;
    const std::vector<std::size_t> unitOf = own ? unitsOf(list, *own, units) : std::vector<std::size_t>{};
    if (unitOf.empty()) {
        // Nothing to keep: the format line, then every record anew.
        if (startsWithFormatLine(original)) {
            // The format line is not among the written records, so it is copied with its own line
            // end, or the whole text if there is no line feed.
            const std::size_t lf = original.find('\n');
            result.text.assign(original.substr(0, lf == std::string_view::npos ? original.size() : lf + 1));
        }
        for (std::string_view r : writer.output->lines)
            if (!appendRecord(result, r, lineEnd)) return result;
        result.ok = true;
        return result;
    }
    // Writes the unedited parse with the same language setting but no areas. Both sides go through
    // the same formatting, so a unit differs because of an edit and not because the exporter
    // spaces a line differently from the original.
    QuillonExport plain(*own, own->formatKind);
    plain.french = writer.french;
    plain.run();
    const auto written = recordsByUnit(writer, unitOf, units.size());
    const auto kept = recordsByUnit(plain, unitOf, units.size());
    std::size_t at = 0;
    for (std::size_t u = 0; u < units.size(); ++u) {
        // Text between units belongs to no record and is copied as it stands: with units 0-100 and
        // 120-200, bytes 100 to 119 go in here.
        if (units[u].begin > at) result.text.append(original.substr(at, units[u].begin - at));
        at = std::max(at, units[u].begin);
        // An unchanged unit is taken byte for byte from the original, including its line ends and
        // trailing blanks; a changed one is written anew in full.
        if (written[u] == kept[u]) {
            result.text.append(original.substr(at, units[u].end - at));
        } else {
            for (const std::string& r : written[u])
                if (!appendRecord(result, r, lineEnd)) return result;
        }
        at = std::max(at, units[u].end);
    }
    if (at < original.size()) result.text.append(original.substr(at));
    result.ok = true;
    return result;
}

} // namespace tamrin
