#include "sectiontext/meta/DocExportMeta.h"

#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/util/ExportStrings.h"
#include "sectiontext/lineformat/IndentTable.h"
#include "sectiontext/lineformat/LineRecognisers.h"
#include "sectiontext/lineformat/SectionTextFormat.h"

#include <algorithm>
#include <cstring>

namespace tamrin {
namespace {

std::string_view cutFrom(std::string_view s, std::size_t from) { return s.substr(std::min(from, s.size())); }
std::string_view cutTo(std::string_view s, std::size_t n) { return s.substr(0, std::min(n, s.size())); }

// Joins a line to a record's text with "<br>". A text that grows at all
// (a table, a paragraph with continuation lines) is given room for a few more
// lines at once instead of being copied again for each.
constexpr std::size_t kFirstRoom = 128;

// A field of a fresh record, empty until now: the text is added without the
// work of replacing what was there.
void fill(std::string& field, std::string_view text)
{
    if (!text.empty()) field.append(text.data(), text.size());
}

void appendLine(std::string& out, IndentedView line)
{
    constexpr std::string_view kBreak = "<br>";
    const std::size_t at = out.size();
    const std::size_t needed = at + kBreak.size() + line.size();
    if (needed > out.capacity()) out.reserve(std::max({needed, 2 * out.capacity(), kFirstRoom}));
    // One growth writes the blanks in front; the break and the text go over the rest.
    out.resize(needed, ' ');
    char* p = out.data() + at;
    std::memcpy(p, kBreak.data(), kBreak.size());
    if (!line.text.empty()) std::memcpy(p + kBreak.size() + line.blanks, line.text.data(), line.text.size());
}

} // namespace


int DocExportMeta::buildMetaList(int readFirst)
{
    if (!metaList) return 0;
    metaList->records.reserve(metaList->records.size() + length / 64);
    if (readFirst && !nextRecord()) return 0;
    if (!nextRecord()) return 0;
    addRecord(element::Header, 0, 1, 0);
    while (nextRecord()) {
        if (line.kind == 0 && isBlankLine(line)) {
            handBack();
            break;
        }
        appendLineToRecord(0, 1);
    }
    while (nextRecord()) {
        if (endState != 0) {
            handBack(); // the closing record is the footer
            break;
        }
        classifyBodyRecord();
    }
    if (nextRecord()) addRecord(element::Footer, 0, 1, 0);
    return 1;
}

bool DocExportMeta::startsTitle() const
{
    return titleLinesLeft == 0 && opensArticleTitle(line, formatKind);
}

void DocExportMeta::classifyBodyRecord()
{
    if (isBlankLine(line)) {
        addRecord(element::BlankFull, 0, 1, 0);
        return;
    }
    const bool plain = !isParagraphKind(line);
    if (plain && isPartHeading(line)) {
        addRecord(element::Part, 0, 1, line.numberedHeadingOption);
        return;
    }
    if (startsTitle()) {
        buildTitle();
        if (formatKind == 1) return;
    }
    const int position = plain ? firstNonBlankFrom(line.text, firstColumn()) : 1;
    if (isNumberOrNoteAt(line, position)) {
        buildParagraphs(false);
    } else if (plain && titleLinesLeft > 0) {
        // The right part of a title's line: nothing (a place the paragraphs
        // beside the title keep free), or the article's lead text.
        if (static_cast<std::size_t>(position) > line.text.size())
            addRecord(paragraphLevel(), formatKind == 0 ? 4 : 3, 1, 0);
        else
            buildParagraphs(true);
    } else {
        buildTableLines();
    }
}

// Format 1 titles are whole lines; other formats take the left column of the
// title's lines and then read the first one again for its right part.
void DocExportMeta::buildTitle()
{
    const bool secondFormat = formatKind == 1;
    if (!secondFormat) remember();
    addRecord(secondFormat ? element::CscTitle : element::RixTitle, secondFormat ? 0 : 1, 1, 0);
    int lines = 1;
    bool ended = false;
    while (nextRecord()) {
        ended = endState != 0 || isParagraphKind(line) || isBlankLine(line) || isDirective(line.text) ||
                (!secondFormat && !hasNonBlankBefore(line.text, firstColumn()));
        if (ended) break;
        appendLineToRecord(secondFormat ? 0 : 1, 1);
        ++lines;
    }
    finishTitle(!secondFormat, ended, lines);
}

int DocExportMeta::paragraphLevel() const { return paragraphLevelOf(line, formatKind); }

// A run of paragraphs. The record that ends it goes back to the body loop;
// a line with left-column text that no title took ends the run too, so that
// its text is classified on its own instead of being cut away.
void DocExportMeta::buildParagraphs(bool leadText)
{
    const int firstMode = formatKind == 0 ? 4 : 3;
    if (leadText)
        addLeadText(firstMode);
    else
        addRecord(paragraphLevel(), firstMode, 1, 0);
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
        if (step == ParagraphRunStep::NextParagraph) {
            addRecord(paragraphLevel(), firstMode, 1, 0);
        } else if (step == ParagraphRunStep::TitleLine) {
            addRecord(paragraphLevel(), firstMode, 1, 0); // the title's line: an empty BlnkPart
        } else if (afterTitleLine) {
            // Text after a title's empty line is text of its own, not part of that line.
            addLeadText(firstMode);
        } else {
            appendLineToRecord(2, 1);
        }
        afterTitleLine = step == ParagraphRunStep::TitleLine;
        previousParagraphKind = !plain;
    }
}

// Text without a number of its own, at the level of its column (or kind).
void DocExportMeta::addLeadText(int mode)
{
    const int level = isParagraphKind(line) ? levelOfKind(line.kind)
                                            : levelAtColumn(formatKind, firstNonBlankFrom(line.text, firstColumn()), 7);
    leadText_ = true;
    addRecord(level, mode, 1, 0);
    leadText_ = false;
}

bool DocExportMeta::endsTableRun() const
{
    if (isBlankLine(line)) return true;
    const bool plain = !isParagraphKind(line);
    if (plain && isPartHeading(line)) return true;
    if (opensArticleTitle(line, formatKind)) return true;
    return isParagraphStart(line, plain ? firstColumn() : 1);
}

void DocExportMeta::buildTableLines()
{
    addRecord(element::Table, 0, 1, 0);
    while (nextRecord()) {
        if (endState != 0 || endsTableRun()) {
            handBack();
            return;
        }
        appendLineToRecord(0, 1);
    }
}

void DocExportMeta::splitTitle(DocMeta& record, std::string_view left, std::string_view leftAttributes)
{
    const std::size_t blank = std::min(left.find(' '), left.size());
    std::size_t textStart = blank;
    while (textStart < left.size() && left[textStart] == ' ') ++textStart;
    fill(record.number, left.substr(0, blank));
    fill(record.numberAttributes, trimTrailingBlanks(cutTo(leftAttributes, textStart)));
    record.numberGap = static_cast<unsigned char>(std::min<std::size_t>(textStart - blank, 255));
    fill(record.text, trimTrailingBlanks(left.substr(textStart)));
    fill(record.attributeText, trimTrailingBlanks(cutFrom(leftAttributes, textStart)));
}

void DocExportMeta::cutParagraph(DocMeta& record, int code, int mode, bool withAttributes)
{
    std::string_view text = line.text;
    std::string_view attributes = withAttributes ? std::string_view(line.attributeText) : std::string_view();
    int numberColumn;
    int nextColumn;
    if (isParagraphKind(line)) {
        const int level = levelOfKind(line.kind);
        numberColumn = indentColumn(formatKind, level);
        nextColumn = indentColumn(formatKind, level + 1);
    } else {
        // Nothing right of the paragraph column: the cut is at that column all the same.
        numberColumn = std::max(firstNonBlankFrom(line.text, firstColumn()), firstColumn());
        const auto from = static_cast<std::size_t>(numberColumn - 1);
        text = cutFrom(line.indentedText, from);
        attributes = withAttributes ? cutFrom(line.indentedAttributeText, from) : std::string_view();
        nextColumn = indentColumn(formatKind, levelAtColumn(formatKind, numberColumn, kIndentLevels) + 2);
    }
    text = trimTrailingBlanks(text);
    attributes = trimTrailingBlanks(attributes);
    if ((mode == 3 || mode == 4) && (text.empty() || text[0] != '.')) {
        // Lead text stays a paragraph of its level, without a number.
        if (!leadText_ && !(code == element::SpecNote && isSpecNoteWord(text))) {
            code = element::BlankPart;
            mode = 4;
        }
    } else if (mode == 3 || mode == 4) {
        const std::size_t numberLength = std::min(text.find(' '), text.size());
        std::size_t blanks = 0;
        while (numberLength + blanks < text.size() && text[numberLength + blanks] == ' ') ++blanks;
        // Blanks beyond the next level's column are the writer's own layout and stay.
        const int room = nextColumn > 0 ? nextColumn - numberColumn - static_cast<int>(numberLength) + 1 : 0;
        const std::size_t removed = room > 0 ? std::min(blanks, static_cast<std::size_t>(room)) : 0;
        fill(record.number, text.substr(0, numberLength));
        fill(record.numberAttributes, cutTo(attributes, numberLength));
        record.numberBlanks = static_cast<int>(removed);
        text = text.substr(numberLength + removed);
        attributes = cutFrom(attributes, numberLength + removed);
    }
    record.setCode(code);
    record.layoutMode = mode;
    // How the paragraph's own lines are stored; a line beside a title tells nothing of it.
    record.plainLines = !isParagraphKind(line) && titleLinesLeft == 0;
    formPending_ = isParagraphKind(line) ? false : titleLinesLeft > 0;
    // Paragraphs mostly go on over further lines: their room is made at once.
    if (!text.empty()) record.text.reserve(std::max(text.size(), kFirstRoom));
    fill(record.text, text);
    fill(record.attributeText, attributes);
}

void DocExportMeta::addRecord(int code, int mode, int withAttributes, int extra)
{
    if (!metaList) return;
    auto record = metaList->freshRecord();
    const bool attributes = keepAttributes && withAttributes && line.hasAttributes;
    formPending_ = false;
    record->setCode(code);
    record->layoutMode = mode;
    record->sourceBegin = recordStart;
    record->sourceEnd = readPos;
    if (mode == 0) {
        if (code == element::Part)
            extractPartNumber(record->number, line.text, (stateFlag & 0xFF) == 1, false, extra != 0);
        indented(line.indentedText).trimmedOfBlanks().assignTo(record->text);
        if (attributes) indented(line.indentedAttributeText).trimmedOfBlanks().assignTo(record->attributeText);
    } else if (mode == 1 && code == element::SpecNote) {
        fill(record->text, trimTrailingBlanks(line.text));
        if (attributes) fill(record->attributeText, trimTrailingBlanks(line.attributeText));
    } else if (mode == 1) {
        const std::size_t left = code == element::CscTitle ? std::string::npos : static_cast<std::size_t>(firstColumn() - 1);
        splitTitle(*record, cutTo(line.indentedText, left),
                   attributes ? cutTo(line.indentedAttributeText, left) : std::string_view());
    } else {
        cutParagraph(*record, code, mode, attributes);
    }
    metaList->add(std::move(record));
}

void DocExportMeta::appendLineToRecord(int mode, int withAttributes)
{
    DocMeta* record = metaList ? metaList->last() : nullptr;
    if (!record) return;
    const bool attributes = keepAttributes && withAttributes && line.hasAttributes;
    IndentedView text = indented(line.indentedText);
    IndentedView attributeText = attributes ? indented(line.indentedAttributeText) : IndentedView{};
    if (mode == 1) {
        const auto left = static_cast<std::size_t>(firstColumn() - 1);
        text = text.cutTo(left);
        attributeText = attributeText.cutTo(left);
    } else if (mode >= 2 && isParagraphKind(line)) {
        text = {0, line.text};
        attributeText = {0, attributes ? line.attributeText : std::string_view()};
    } else if (mode >= 2) {
        const auto from = static_cast<std::size_t>(std::max(firstNonBlankFrom(line.text, firstColumn()), firstColumn()) - 1);
        text = text.cutFrom(from);
        attributeText = attributeText.cutFrom(from);
    }
    appendLine(record->text, text.trimmedOfBlanks());
    if (keepAttributes) appendLine(record->attributeText, attributeText.trimmedOfBlanks());
    if (formPending_ && titleLinesLeft == 0) {
        record->plainLines = !isParagraphKind(line);
        formPending_ = false;
    }
    record->sourceEnd = std::max(record->sourceEnd, readPos);
    record->resetCursors();
}

std::unique_ptr<MyMetaList> buildSectionMetaList(std::string_view text)
{
    const SectionTextFormat format = readSectionFormat(text);
    DocExportMeta builder(format.formatKind);
    builder.setText(text);
    builder.createMetaList(format.formatKind);
    builder.stateFlag = format.language == 1 ? 1 : 0;
    if (!builder.buildMetaList(startsWithFormatLine(text) ? 1 : 0)) return nullptr;
    return builder.takeMetaList();
}

bool buildSectionMetaList(std::string_view text, MyMetaList& into, bool attributes)
{
    const SectionTextFormat format = readSectionFormat(text);
    into.recycleRecords();
    into.formatKind = format.formatKind;
    DocExportMeta builder(format.formatKind);
    builder.setText(text);
    builder.borrowMetaList(into);
    builder.stateFlag = format.language == 1 ? 1 : 0;
    builder.keepAttributes = attributes;
    return builder.buildMetaList(startsWithFormatLine(text) ? 1 : 0) != 0;
}

} // namespace tamrin
