/*
 * Reads a section text into flat records: a header, the body's units and a footer. read takes one
 * line at a time and classifyBodyRecord decides what it opens; the build methods then take lines
 * until one belongs to something else, and hand that line back to be read again. A record holds no
 * joined text, only a range in the shared list of pieces, which textOf joins on demand.
 * FindWalkState then steps through the finished records in order, tracking the part, title and
 * numbering path.
 */
#include "sectiontext/meta/FindRecordReader.h"

#include "sectiontext/lineformat/IndentTable.h"
#include "sectiontext/lineformat/LineRecognisers.h"
#include "sectiontext/lineformat/SectionTextFormat.h"
#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/util/ExportStrings.h"

#include <algorithm>

namespace tamrin {
namespace {

std::string_view skipBlanks(std::string_view s)
{
    std::size_t n = 0;
    while (n < s.size() && s[n] == ' ') ++n;
    return s.substr(n);
}

} // namespace

int FindRecordReader::firstColumn() const { return indentColumn(formatKind, 1); }

bool FindRecordReader::read(std::string_view sectionText)
{
    const SectionTextFormat format = readSectionFormat(sectionText);
    formatKind = format.formatKind;
    french_ = format.language == 1;
    leadText_ = false;
    records_.clear();
    pieces_.clear();
    setText(sectionText);
    // A format line is read past and makes no record; the header starts on the next one.
    if (startsWithFormatLine(sectionText) && !nextRecord()) return false;
    if (!nextRecord()) return false;
    addRecord(element::Header, 0);
    while (nextRecord()) {
        if (line.kind == 0 && isBlankLine(line)) {
            // Handed back, so that the body loop files the blank line as a record of its own.
            handBack();
            break;
        }
        appendLineToRecord(0);
    }
    while (nextRecord()) {
        if (endState != 0) {
            handBack(); // the closing record is the footer
            break;
        }
        classifyBodyRecord();
    }
    if (nextRecord()) addRecord(element::Footer, 0);
    return true;
}

// The order of the tests decides: blank line, PART heading, article title, paragraph, and table
// line for whatever is left.
void FindRecordReader::classifyBodyRecord()
{
    if (isBlankLine(line)) {
        addRecord(element::BlankFull, 0);
        return;
    }
    const bool plain = !isParagraphKind(line);
    if (plain && isPartHeading(line)) {
        addRecord(element::Part, 0, line.numberedHeadingOption != 0);
        return;
    }
    if (titleLinesLeft == 0 && opensArticleTitle(line, formatKind)) {
        buildTitle();
        // In format 1 the title took its lines whole. In the others it took only what stands left
        // of firstColumn(), so control goes on to the paragraph tests for the rest.
        if (formatKind == 1) return;
    }
    const int position = plain ? firstNonBlankFrom(line.text, firstColumn()) : 1;
    if (isNumberOrNoteAt(line, position)) {
        buildParagraphs(false);
    } else if (plain && titleLinesLeft > 0) {
        // Nothing stands in the right column beside the title. cutParagraph finds no number there
        // and files the line as BlankPart.
        if (static_cast<std::size_t>(position) > line.text.size())
            addRecord(paragraphLevelOf(line, formatKind), formatKind == 0 ? 4 : 3);
        else
            buildParagraphs(true);
    } else {
        buildTableLines();
    }
}

void FindRecordReader::buildTitle()
{
    const bool secondFormat = formatKind == 1;
    if (!secondFormat) remember();
    addRecord(secondFormat ? element::CscTitle : element::RixTitle, secondFormat ? 0 : 1);
    int lines = 1;
    bool ended = false;
    while (nextRecord()) {
        // Where titles have their own column, a line with nothing in that column also ends the
        // title.
        ended = endState != 0 || isParagraphKind(line) || isBlankLine(line) || isDirective(line.text) ||
                (!secondFormat && !hasNonBlankBefore(line.text, firstColumn()));
        if (ended) break;
        appendLineToRecord(secondFormat ? 0 : 1);
        ++lines;
    }
    // ended is false when the text ran out, so finishTitle can tell whether a line beyond the
    // title was read.
    finishTitle(!secondFormat, ended, lines);
}

void FindRecordReader::buildParagraphs(bool leadText)
{
    const int firstMode = formatKind == 0 ? 4 : 3;
    if (leadText)
        addLeadText(firstMode);
    else
        addRecord(paragraphLevelOf(line, formatKind), firstMode);
    bool previousParagraphKind = isParagraphKind(line);
    bool afterTitleLine = false;
    while (nextRecord()) {
        const bool plain = !isParagraphKind(line);
        const ParagraphRunStep step = endState != 0 ? ParagraphRunStep::End
                                                    : paragraphRunStep(line, previousParagraphKind, firstColumn(),
                                                                       titleLinesLeft > 0);
        if (step == ParagraphRunStep::End) {
            handBack();
            return;
        }
        if (step == ParagraphRunStep::NextParagraph || step == ParagraphRunStep::TitleLine)
            addRecord(paragraphLevelOf(line, formatKind), firstMode);
        else if (afterTitleLine)
            addLeadText(firstMode);
        else
            appendLineToRecord(2);
        afterTitleLine = step == ParagraphRunStep::TitleLine;
        previousParagraphKind = !plain;
    }
}

void FindRecordReader::addLeadText(int mode)
{
    const int level = isParagraphKind(line) ? levelOfKind(line.kind)
                                            : levelAtColumn(formatKind, firstNonBlankFrom(line.text, firstColumn()), 7);
    // Set only around this call: it keeps cutParagraph from turning the unnumbered text into
    // BlankPart, so the level found from its column survives.
    leadText_ = true;
    addRecord(level, mode);
    leadText_ = false;
}

// True for a line that would open a blank, PART, title or paragraph record, so a table run cannot
// swallow the next unit.
bool FindRecordReader::endsTableRun() const
{
    if (isBlankLine(line)) return true;
    const bool plain = !isParagraphKind(line);
    if (plain && isPartHeading(line)) return true;
    if (opensArticleTitle(line, formatKind)) return true;
    return isParagraphStart(line, plain ? firstColumn() : 1);
}

void FindRecordReader::buildTableLines()
{
    addRecord(element::Table, 0);
    while (nextRecord()) {
        if (endState != 0 || endsTableRun()) {
            handBack();
            return;
        }
        appendLineToRecord(0);
    }
}

// The left column of a title's first line: its number up to the first blank,
// then its text after the blanks.
void FindRecordReader::splitTitle(FindRecord& record, IndentedView left)
{
    std::string_view rest = left.text;
    // A left column that begins with blanks has no number; all of it is text.
    if (left.blanks == 0) {
        const std::size_t blank = std::min(rest.find(' '), rest.size());
        record.number = rest.substr(0, blank);
        rest = rest.substr(blank);
    }
    pieces_.push_back(IndentedView{0, skipBlanks(rest)}.trimmedOfBlanks());
}

void FindRecordReader::cutParagraph(FindRecord& record, int code, int mode)
{
    IndentedView text;
    int numberColumn;
    int nextColumn;
    if (isParagraphKind(line)) {
        const int level = levelOfKind(line.kind);
        numberColumn = indentColumn(formatKind, level);
        nextColumn = indentColumn(formatKind, level + 1);
        text = {0, line.text};
    } else {
        numberColumn = std::max(firstNonBlankFrom(line.text, firstColumn()), firstColumn());
        // Columns count from 1 and cutFrom takes an offset, hence the 1 taken off.
        text = line.indentedText.pieces().cutFrom(static_cast<std::size_t>(numberColumn - 1));
        nextColumn = indentColumn(formatKind, levelAtColumn(formatKind, numberColumn, kIndentLevels) + 2);
    }
    text = text.trimmedOfBlanks();
    // Blanks in front never begin with a number nor a spec-note word.
    const bool numbered = text.blanks == 0 && !text.text.empty() && text.text[0] == '.';
    if ((mode == 3 || mode == 4) && !numbered) {
        if (!leadText_ && !(code == element::SpecNote && text.blanks == 0 && isSpecNoteWord(text.text)))
            code = element::BlankPart;
    } else if (mode == 3 || mode == 4) {
        const std::string_view t = text.text;
        const std::size_t numberLength = std::min(t.find(' '), t.size());
        std::size_t blanks = 0;
        while (numberLength + blanks < t.size() && t[numberLength + blanks] == ' ') ++blanks;
        // Blanks after the number are dropped only as far as the next indent level; more than that
        // is the text's own spacing. With numberColumn 10, nextColumn 15 and a number of 2
        // characters, room is 4, so of 6 blanks 2 stay in front of the text. A number too long for
        // its column leaves no room and all its blanks stay.
        const int room = nextColumn > 0 ? nextColumn - numberColumn - static_cast<int>(numberLength) + 1 : 0;
        const std::size_t removed = room > 0 ? std::min(blanks, static_cast<std::size_t>(room)) : 0;
        record.number = t.substr(0, numberLength);
        text = {0, t.substr(numberLength + removed)};
    }
    // Set again, because code may have changed since addRecord filled these in.
    record.elementCode = code;
    record.type = metaTypeOf(code);
    pieces_.push_back(text);
}

void FindRecordReader::addRecord(int code, int mode, bool numberedHeading)
{
    FindRecord record;
    record.elementCode = code;
    record.type = metaTypeOf(code);
    record.sourceBegin = recordStart;
    record.sourceEnd = readPos;
    // Taken before any piece is added. Each branch below adds exactly one piece, which is why
    // pieceCount becomes 1.
    record.firstPiece = static_cast<std::uint32_t>(pieces_.size());
    if (mode == 0) {
        if (code == element::Part) {
            partNumber_.clear();
            extractPartNumber(partNumber_, line.text, french_, false, numberedHeading);
            // Only the first character counts, and only 1 to 3; any other number leaves partDigit
            // unset.
            if (!partNumber_.empty() && partNumber_[0] >= '1' && partNumber_[0] <= '3') record.partDigit = partNumber_[0] - '0';
        }
        pieces_.push_back(line.indentedText.pieces().trimmedOfBlanks());
    } else if (mode == 1) {
        splitTitle(record, line.indentedText.pieces().cutTo(static_cast<std::size_t>(firstColumn() - 1)));
    } else {
        cutParagraph(record, code, mode);
    }
    record.pieceCount = 1;
    records_.push_back(record);
}

void FindRecordReader::appendLineToRecord(int mode)
{
    if (records_.empty()) return;
    // Only the last record may grow, which keeps the pieces of each record next to each other in
    // pieces_.
    FindRecord& record = records_.back();
    IndentedView text = line.indentedText.pieces();
    if (mode == 1) {
        text = text.cutTo(static_cast<std::size_t>(firstColumn() - 1));
    } else if (mode >= 2 && isParagraphKind(line)) {
        text = {0, line.text};
    } else if (mode >= 2) {
        text = text.cutFrom(
            static_cast<std::size_t>(std::max(firstNonBlankFrom(line.text, firstColumn()), firstColumn()) - 1));
    }
    pieces_.push_back(text.trimmedOfBlanks());
    ++record.pieceCount;
    // The end of the source range never moves backwards.
    record.sourceEnd = std::max(record.sourceEnd, readPos);
}

void FindRecordReader::textOf(const FindRecord& r, std::string& out) const
{
    out.clear();
    for (std::uint32_t k = 0; k < r.pieceCount; ++k) {
        if (k) out += "<br>";
        pieces_[r.firstPiece + k].appendTo(out);
    }
}

std::string_view FindRecordReader::articleNumber(const FindRecord& title) const
{
    std::string_view from = title.number;
    // Titles stored as whole lines have no separate number, so it is read from the first piece:
    // "2.3 PRODUCTS" gives "2.3". Leading blanks there mean no number.
    if (from.empty() && title.pieceCount) {
        const IndentedView& first = pieces_[title.firstPiece];
        if (first.blanks) return {};
        from = first.text;
    }
    std::size_t n = 0;
    while (n < from.size() && ((from[n] >= '0' && from[n] <= '9') || from[n] == '.')) ++n;
    return from.substr(0, n);
}

void FindWalkState::restart()
{
    // Bit 0 of the mask stands for what comes before the first PART heading.
    inSelectedPart = partMask_ & 1;
    partCount = 0;
    partNumber = 0;
    title = static_cast<std::size_t>(-1);
    path_.clear();
}

// Must be called for the records in order, since each step builds on the state left by the last.
// Returns whether the record counts as walked, which for most types means that it has text.
bool FindWalkState::step(std::size_t index)
{
    const FindRecord& r = reader_.records()[index];
    const bool hasText = reader_.hasText(r);
    bool walked = hasText;
    switch (r.type) {
    case MetaHeader:
        if (hasText) {
            inSelectedPart = partMask_ & 1;
            partCount = 0;
            title = static_cast<std::size_t>(-1);
        }
        break;
    case MetaPart:
        if (hasText) {
            ++partCount;
            if (r.partDigit) partNumber = r.partDigit;
            // Bits 1 to 3 select by the count of headings, not by the number they show: mask 5
            // takes the text before the first PART and the second PART. From the fourth heading
            // on, the third's choice holds.
            if (partCount <= 3) inSelectedPart = (partMask_ >> partCount) & 1;
            title = static_cast<std::size_t>(-1);
        }
        break;
    case MetaCSCTtl:
    case MetaRixTtl:
        // A title with a number but no text still counts.
        walked = hasText || !r.number.empty();
        if (walked) title = index;
        path_.title(reader_.articleNumber(r));
        break;
    case MetaPara:
        // The path follows paragraphs without text too.
        path_.paragraph(r.elementCode, r.number);
        break;
    case MetaSpecNote:
        path_.specNote();
        break;
    default:
        break;
    }
    return walked;
}

} // namespace tamrin
