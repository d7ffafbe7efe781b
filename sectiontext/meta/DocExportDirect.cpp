// The direct export: walks the stored line text itself (header, body, footer)
// and drives the framework's operations, for exporters that need no meta list.
#include "sectiontext/meta/DocExport.h"
#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/lineformat/IndentTable.h"
#include "sectiontext/lineformat/LineRecognisers.h"
#include "sectiontext/util/BlankTrim.h"

#include <algorithm>

namespace tamrin {
namespace {

// The start is clamped because substr throws when it lies past the end, and attribute text may be
// shorter than the line it belongs to: cutFrom("abc", 5) gives an empty view.
std::string_view cutFrom(std::string_view s, std::size_t from) { return s.substr(std::min(from, s.size())); }
std::string_view cutTo(std::string_view s, std::size_t n) { return s.substr(0, std::min(n, s.size())); }

// The view points into the line's own string, so it must be fetched again after each read that
// changes the line. A line without attributes gives an empty view.
std::string_view attributesOf(const RixLine& line)
{
    return line.hasAttributes ? std::string_view(line.indentedAttributeText) : std::string_view();
}

} // namespace

// The four parts share one reader and each takes over at the record where the one before stopped,
// so their order is fixed. When 0 is returned, the opening calls have already run but endDocument
// has not.
int DocExport::exportDirect(int readFirst)
{
    startElement(element::Document, 4);
    beginDocument();
    layoutState = 0;
    // The header loop starts with a read of its own, so the record read here is not one that it
    // writes.
    if (!buffer || (readFirst && !nextRecord())) return 0;
    directHeader();
    directBody();
    directSectionEnd();
    directFooter();
    startElement(element::Document, 4);
    endDocument();
    dropEmptyElement();
    return 1;
}

void DocExport::directHeader()
{
    KeptBuffer kept(unitScratch_);
    std::string& t = kept.text;
    beginElementText(t, 255, element::Document);
    startElement(element::Header, 4);
    pageSetup();
    bool have = nextRecord();
    // The blank test comes after the next read, so the first record is written even if blank. The
    // blank line that ends the header is handed back, and the body then treats it as its first
    // line.
    while (have) {
        const int emitted = emitLine(t, line.indentedText, attributesOf(line), line.hasAttributes);
        appendLine(t);
        if (emitted) endParagraph();
        t.clear();
        have = nextRecord();
        if (have && line.kind == 0 && isBlankLine(line)) {
            handBack();
            break;
        }
    }
    t = trailerText();
    endElementText(t, 255);
    appendLine(t);
}

void DocExport::directBody()
{
    while (nextRecord()) {
        // The record that ends the body is handed back so that directFooter's read gets it.
        if (endState != 0) {
            handBack();
            break;
        }
        directClassify(false);
    }
}

// Sorts the current record into one kind of unit and writes that unit, which may read further
// records. With rightPartOnly the heading and title tests are skipped, so a title's record that is
// read again cannot start the same title twice.
void DocExport::directClassify(bool rightPartOnly)
{
    // With blankLinesToSkip at 2, the first two of three blank lines vanish and the third reaches
    // blankLine. A line with text cancels whatever is left of the count.
    if (isBlankLine(line)) {
        if (blankLinesToSkip > 0)
            --blankLinesToSkip;
        else
            blankLine();
        return;
    }
    blankLinesToSkip = 0;
    const bool plain = !isParagraphKind(line);
    const int firstColumn = indentColumn(formatKind, 1);
    if (!rightPartOnly && plain) {
        if (isPartHeading(line)) {
            directPartHeading();
            return;
        }
        // Left-column text already taken by the last title is not a new title.
        const bool takenByTitle = titleLinesLeft > 0;
        // In this layout the title takes the whole line, so there is no right part to classify
        // afterwards.
        if (formatKind == 1) {
            if (hasNonBlankBefore(line.text, 5) && (isParagraphStart(5) || isArticleNumber(-1))) {
                directTitle();
                return;
            }
        } else if (!takenByTitle && opensArticleTitle(line, formatKind)) {
            // A title as the master's layout writes it (its number, then lead
            // text beside it) or as the editors write it (beside a paragraph).
            directTitle();
            directClassify(true);
            return;
        }
    }
    // Positions count from 1. One greater than the text's length means nothing stands in the right
    // part, so the lead text branch below is not taken.
    const int position = plain ? firstNonBlankFrom(line.text, firstColumn) : 1;
    if (isNumberOrNoteAt(position))
        directParagraphs();
    else if (rightPartOnly && plain && static_cast<std::size_t>(position) <= line.text.size())
        directParagraphs(levelAtColumn(formatKind, position, 7));
    else
        directTableLine();
}

void DocExport::directPartHeading()
{
    KeptBuffer kept(unitScratch_);
    std::string& t = kept.text;
    beginElementText(t, 255, element::Document);
    // Throughout this export, layout 1 goes with headings and titles, 2 with paragraphs, and 0
    // with table lines, the section end and the footer; the second format never switches.
    if (!secondFormat) layoutSwitch(1);
    currentElement = element::Part;
    startElement(element::Part, 1);
    beginElement(element::Part, 0);
    partHeadingHook(t);
    appendLine(t);
    t.clear();
    beginElementText(t, 255, element::Part);
    genStrings(line.indentedText, attributesOf(line), t, 0, ' ', nullptr);
    // In pad mode closeElement is left to end the element text.
    if (!padMode()) endElementText(t, 255);
    softBreak(t);
    // Cleared before the hand-over, so that a suppression still pending cannot swallow the
    // heading.
    suppressNextLine = 0;
    appendLine(t);
    closeElement(99);
}

// An article title takes the left column (or, in the second format, the whole
// line) of its record and of the plain lines after it. In the standard layout
// the reader then goes back to the title's record so that its right part, the
// first paragraph, is read next.
void DocExport::directTitle()
{
    const bool rereadRightPart = formatKind != 1;
    // The place must be remembered before the loop reads on, because finishTitle may have to
    // return to it.
    if (rereadRightPart) remember();
    KeptBuffer kept(unitScratch_);
    std::string& t = kept.text;
    beginElementText(t, 255, element::Document);
    int code = element::CscTitle;
    if (!secondFormat) {
        layoutSwitch(1);
        code = element::RixTitle;
    }
    startElement(code, 1);
    beginElement(code, 0);
    partTitleFormat(t);
    // The right part's first column counts from 1, so if it is 25 the title owns the 24 characters
    // before it.
    const std::size_t leftColumns = static_cast<std::size_t>(indentColumn(formatKind, 1) - 1);
    int lines = 0;
    bool ended = false;
    // The title's own record is always taken; later ones only while they are plain and not blank.
    // If the records run out, ended stays false, which tells finishTitle that no record stopped
    // the title.
    do {
        ++lines;
        const std::string_view attributes = attributesOf(line);
        if (!wrapMode) {
            genStrings(line.indentedText, attributes, t, 0, ' ', nullptr);
        } else if (secondFormat) {
            genStrings(trimTrailingBlanks(line.indentedText), trimTrailingBlanks(attributes), t, 1, ' ', nullptr);
        } else {
            genStrings(trimTrailingBlanks(cutTo(line.indentedText, leftColumns)), trimTrailingBlanks(cutTo(attributes, leftColumns)),
                       t, 1, ' ', nullptr);
        }
        lineBreakHook(t, lines);
        appendLine(t);
        if (!nextRecord()) break;
        ended = endState != 0 || isParagraphKind(line) || isBlankLine(line);
    } while (!ended);
    closeElement(99);
    finishTitle(rereadRightPart, ended, lines);
}

int DocExport::paragraphLevel() const { return paragraphLevelOf(line, formatKind); }

// Writes one record of a paragraph. Without wrapping the line goes out whole; otherwise a plain
// line loses its left column, and a leading number on a first line is written apart from the text.
void DocExport::emitParagraphLine(std::string& t, int level, bool first)
{
    if (!wrapMode) {
        genStrings(line.indentedText, attributesOf(line), t, 0, ' ', nullptr);
        return;
    }
    std::string_view text = line.text;
    std::string_view attributes = line.attributeText;
    if (!isParagraphKind(line)) {
        const auto from = static_cast<std::size_t>(firstNonBlankFrom(line.text, indentColumn(formatKind, 1)) - 1);
        text = cutFrom(line.indentedText, from);
        attributes = cutFrom(attributesOf(line), from);
    }
    // For ".10  Text" the number is ".10", rest moves from 3 to 5, "Text" remains and the indent
    // is 3 wide. Without a blank the whole text is the number and nothing remains.
    if (first && !text.empty() && text[0] == '.') {
        const std::string_view number = text.substr(0, std::min(text.find(' '), text.size()));
        genStrings(number, cutTo(attributes, number.size()), t, 0, ' ', nullptr);
        std::size_t rest = number.size();
        while (rest < text.size() && text[rest] == ' ') ++rest;
        text = text.substr(rest);
        // Cut by the same amount as the text, so that each attribute stays with its character.
        attributes = cutFrom(attributes, rest);
        indent(t, static_cast<int>(number.size()));
        finishLineText(t);
    }
    // Set before genStrings so that it is in force when the empty line is handed over.
    if (first && level == element::SpecNote && text.empty()) suppressNextLine = 1;
    genStrings(text, attributes, t, 1, ' ', nullptr);
}

// A run of paragraphs: the first record and every record that continues it or
// starts the next paragraph of the same layout. The record that ends the run
// is handed back to the body loop.
void DocExport::directParagraphs(int leadLevel)
{
    const int firstColumn = indentColumn(formatKind, 1);
    KeptBuffer kept(unitScratch_);
    std::string& t = kept.text;
    // A lead level applies to the first paragraph only; later ones in the run take theirs from
    // their own line.
    int level = leadLevel > 0 ? leadLevel : paragraphLevel();
    beginElementText(t, 255, level);
    if (!secondFormat) layoutSwitch(2);
    startElement(level, 2);
    beginMark(t, level);
    beginElement(level, 1);
    emitParagraphLine(t, level, true);
    bool previousParagraphKind = isParagraphKind(line);
    while (nextRecord()) {
        const bool plain = !isParagraphKind(line);
        const ParagraphRunStep step = endState != 0 ? ParagraphRunStep::End
                                                    : paragraphRunStep(line, previousParagraphKind, firstColumn,
                                                                       titleLinesLeft > 0);
        if (step == ParagraphRunStep::End) {
            handBack();
            break;
        }
        if (step == ParagraphRunStep::NextParagraph) {
            // The old paragraph is closed and handed over before level changes, since endMark
            // needs the level that beginMark was given.
            endElementText(t, 255);
            endMark(t, level);
            appendLine(t);
            level = paragraphLevel();
            startElement(level, 4);
            beginElement(level, 1);
            t.clear();
            beginMark(t, level);
            beginElementText(t, 255, element::Document);
            // The break between joined paragraphs is written under the Document element text,
            // which is then closed and replaced by that of the new level.
            if (joinContinuationLines) {
                hardBreak(t);
                endElementText(t, 255);
                beginElementText(t, 255, level);
            }
            emitParagraphLine(t, level, true);
        } else if (step == ParagraphRunStep::TitleLine) {
            // Only the left column, which belongs to the title: a line break.
            if (joinContinuationLines) lineBreak(t);
            appendLine(t);
        } else {
            // When lines are not joined, each continuation line begins the element anew, with 0 to
            // show it is not the first.
            if (!joinContinuationLines) beginElement(level, 0);
            emitParagraphLine(t, level, false);
        }
        // Updated last, because paragraphRunStep compares the record with the one before it.
        previousParagraphKind = !plain;
    }
    closeElement(level);
}

void DocExport::directTableLine()
{
    if (!isParagraphKind(line) && isDirective(line.text)) return;
    directLineElement(element::Table);
}

// Writes a single record whole, left column included, for both table lines and the footer.
void DocExport::directLineElement(int code)
{
    KeptBuffer kept(unitScratch_);
    std::string& t = kept.text;
    beginElementText(t, 255, element::Document);
    if (!secondFormat) layoutSwitch(0);
    startElement(code, 0);
    if (padMode()) beginElement(element::BlankFull, 0);
    genStrings(line.indentedText, attributesOf(line), t, 0, ' ', nullptr);
    closeElement(99);
}

void DocExport::directSectionEnd()
{
    // Nothing is written unless omitSectionEnd has been cleared and both wrapping and joining are
    // on.
    if (omitSectionEnd || !padMode()) return;
    blankLine();
    if (secondFormat) blankLine();
    KeptBuffer kept(unitScratch_);
    std::string& t = kept.text;
    beginElementText(t, 255, element::Option);
    if (!secondFormat) layoutSwitch(0);
    startElement(element::Option, 0);
    beginElement(element::Option, 0);
    endOfSection(t);
    appendLine(t);
    closeElement(99);
}

void DocExport::directFooter()
{
    beforeFooter();
    // The read comes first in the condition, so the reader advances in the second format too,
    // though no footer line is written there. At most one record is taken.
    if (nextRecord() && !secondFormat) directLineElement(element::Footer);
    afterFooter();
}

} // namespace tamrin
