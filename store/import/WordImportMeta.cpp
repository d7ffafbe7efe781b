#include "store/import/WordImportMeta.h"

#include "platform/Services.h"
#include "platform/StoreError.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/lineformat/IndentTable.h"
#include "sectiontext/lineformat/LineRecognisers.h"
#include "sectiontext/lineformat/WrapTextLine.h"
#include "store/import/DocImprt.h"

#include <algorithm>

namespace tamrin {
namespace {

constexpr std::string_view kNoteUnderline = "_________"; // as wide as the note word
constexpr int kMaxWrappedLines = 160;
constexpr std::size_t kShortPlainText = 51;
constexpr int kLineWidth = 72;

bool isEmptyText(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// The PART number of a heading: its first digit 1 to 3.
int partDigitOf(std::string_view text)
{
    const std::size_t at = text.find_first_of("123");
    return at == std::string_view::npos ? -1 : text[at] - '0';
}

// Where the text after a sub-paragraph number starts, when it starts too
// close to the number (column 5 or left of it); npos when it needs no room.
std::size_t crampedTextStart(std::string_view text)
{
    if (text.empty() || text[0] != '.')
        return std::string_view::npos;
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos || blank < 2)
        return std::string_view::npos;
    std::size_t start = blank + 1;
    while (start <= 4 && start < text.size() && text[start] == ' ')
        ++start;
    return start <= 4 ? start : std::string_view::npos;
}

} // namespace

std::string stripBlanksAndStops(std::string_view text)
{
    std::string out;
    for (const char c : text)
        if (c != ' ' && c != '.')
            out += c;
    return out;
}

WordImportMeta::WordImportMeta(int formatKind_, bool french, int headerLayoutType, std::string path,
                               DocImprt& document)
    : DocExportMeta(formatKind_), headerLayoutType_(headerLayoutType == 2 ? 2 : 1), path_(std::move(path)),
      document_(document)
{
    createMetaList(formatKind_);
    stateFlag = french ? 1 : 0;
}

void WordImportMeta::setCurrentLine(unsigned char kind, std::string_view text, int indent)
{
    line = RixLine(kind, text, 0);
    if (indent > 0)
        line.setText(kind, text, indent);
}

int WordImportMeta::importDocument()
{
    if (document_.DocInit(false, true, path_, 0) != 1) {
        notifier().show(Severity::Warning, "RIX file '" + path_ + "' cannot be converted.\r\n");
        return err::ReadFailed;
    }
    // The placeholder header of a document without one, and the paragraph
    // parser's warnings, are in the language of the section.
    document_.setFrench(french());
    analyseImportHeader();
    document_.setFrench(french());

    std::string text;
    std::uint8_t level = 0;
    BodyState state;
    while (readBodyParagraph(text, level))
        importParagraph(text, level, state);
    setCurrentLine(0, "");
    addRecord(element::Footer, 0, 1, 0);
    return err::Ok;
}

// One body paragraph, classified in this order: PART heading, article
// title, numbered paragraph or note, the parser's warning, empty, plain text.
void WordImportMeta::importParagraph(const std::string& text, std::uint8_t level, BodyState& state)
{
    setCurrentLine(0, text);
    const bool followsTitle = state.afterTitle;
    state.afterTitle = false;
    bool plain = false;
    long article = state.lastArticle;
    if (isPartHeading(line)) {
        state.partDigit = partDigitOf(text);
        emitPartHeading(text);
        state.lastArticle = 0;
    } else if (formatKind == 1 ? isArticleNumber(line, -1) != 0 : isArticleNumber(line, state.partDigit, &article) != 0) {
        state.lastArticle = article;
        emitArticleTitle();
        state.afterTitle = true;
    } else if (isNumberOrNoteAt(line, firstNonBlankFrom(line.text, 1))) {
        emitParagraph(level, followsTitle, state.previousNote);
    } else if (level == PARParse::kWarningLevel) {
        emitUncertainLevelNote(text);
    } else if (isEmptyText(text)) {
        // After a spec note too: one blank line, as the note's spacing.
        if (!state.first)
            emitBlankLines(1);
    } else {
        // Text that follows a spec note is kept as plain text as well.
        emitPlainText(text, state.previousPlain);
        plain = true;
    }
    state.previousPlain = plain;
    state.first = false;
}

bool WordImportMeta::readBodyParagraph(std::string& text, std::uint8_t& level)
{
    std::size_t length = 0;
    const std::size_t room = kParagraphBuffer - 1;
    if (document_.DocBody(room, text, length, level) < 0)
        return false;
    if (length > room) {
        notifier().show(Severity::Warning, "DocImprt::InitInstance: Buffer too short: wanted " + std::to_string(length) +
                                               " bytes, have " + std::to_string(room) + " bytes");
        text.resize(std::min(text.size(), room));
    }
    text = codePages().ansiToOemText(text);
    return true;
}

void WordImportMeta::emitPartHeading(std::string_view text)
{
    emitBlankLines(2);
    line.setAttributeLine(0x40, std::string(text.size(), '_'), 0);
    addRecord(element::Part, 0, 1, 1);
}

void WordImportMeta::emitArticleTitle()
{
    emitBlankLines(3);
    const std::string title(line.text);
    const int width = formatKind == 0 ? 19 : std::max<int>(1, static_cast<int>(title.size()));
    std::vector<std::string> lines;
    wrapTextIntoLineList(lines, title, width, width, 1, formatKind == 0 ? kMaxWrappedLines : 1, 1);
    const auto w = static_cast<std::size_t>(width);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        setCurrentLine(0, lines[i]);
        if (i + 1 == lines.size())
            line.setAttributeLine(0x40, std::string(w, '_'), 0);
        else if (i == 0)
            line.setAttributeLine(0x40, std::string(w, ' '), 0);
        if (i == 0) {
            addRecord(formatKind == 1 ? element::CscTitle : element::RixTitle, 1, 1, 0);
            keepTitleTextRightOfNumber();
        } else
            appendLineToRecord(1, 1);
    }
}

// A title record keeps what stands in the left column. In the narrow
// format that column holds only the number, so the title's words go into
// the record as well instead of being dropped.
void WordImportMeta::keepTitleTextRightOfNumber()
{
    DocMeta* record = metaList ? metaList->last() : nullptr;
    const auto left = static_cast<std::size_t>(indentColumn(formatKind, 1) - 1);
    if (formatKind != 2 || !record || !record->text.empty() || line.text.size() <= left)
        return;
    const std::size_t start = line.text.find_first_not_of(' ', left);
    if (start == std::string::npos)
        return;
    record->text.assign(trimTrailingWhite(std::string_view(line.text).substr(start)));
    if (line.hasAttributes && line.attributeText.size() > start)
        record->attributeText.assign(trimTrailingWhite(std::string_view(line.attributeText).substr(start)));
}

void WordImportMeta::emitParagraph(int level, bool afterTitle, bool& previousNote)
{
    level = std::clamp(level, 1, kIndentLevels);
    std::string text(line.text);
    const bool note = isSpecNoteWord(text);
    const bool numberedFirstLevel = !note && level == 1 && !afterTitle;
    if (note)
        emitBlankLines(afterTitle && !previousNote ? 0 : 1);
    else
        emitBlankLines(numberedFirstLevel || previousNote ? 1 : 0);
    previousNote = note;

    // The number then blanks up to column 6, where the text starts.
    if (const std::size_t start = crampedTextStart(text); start != std::string::npos && start < text.size())
        text.insert(start, 5 - start, ' ');

    const int indent = indentColumn(formatKind, level);
    std::vector<std::string> lines;
    if (note) {
        const int width = formatKind == 0 ? 51 : 72;
        wrapTextIntoLineList(lines, text, width, width, indent, kMaxWrappedLines, 1);
    } else {
        wrapTextIntoLineList(lines, text, 73 - indent, (level == 1 ? 68 : 73) - indent, indent, kMaxWrappedLines, 1);
    }
    const auto kind = static_cast<unsigned char>(level);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        setCurrentLine(kind, lines[i], indent);
        if (i == 0 && note)
            line.setAttributeLine(static_cast<unsigned char>(0x40 + level), kNoteUnderline, indent);
        if (i == 0)
            addRecord(note ? element::SpecNote : level, formatKind == 1 ? (note ? 1 : 3) : 4, 1, 0);
        else
            appendLineToRecord(formatKind == 1 ? 0 : 2, 1);
    }
}

// The paragraph parser's warning, written as a spec note at the first level
// so that the writer sees it and removes it.
void WordImportMeta::emitUncertainLevelNote(std::string_view text)
{
    const std::string indent(static_cast<std::size_t>(indentColumn(formatKind, 1) - 1), ' ');
    setCurrentLine(0, indent + (french() ? "REDACTEUR: " : "SPEC NOTE: ") + std::string(text));
    line.setAttributeLine(0x41, indent + std::string(kNoteUnderline), 0);
    addRecord(element::RightTable, 2, 1, 0);
}

// A short text stands at the first level's column; a longer one is wrapped
// into whole lines, so that no record runs past the line.
void WordImportMeta::emitPlainText(std::string_view text, bool previousPlain)
{
    std::vector<std::string> lines;
    if (text.size() <= kShortPlainText)
        lines.emplace_back(text);
    else
        wrapTextIntoLineList(lines, text, kLineWidth, kLineWidth, 1, kMaxWrappedLines, 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (text.size() <= kShortPlainText)
            setCurrentLine(1, lines[i], indentColumn(formatKind, 1));
        else
            setCurrentLine(0, lines[i]);
        if (i > 0 || previousPlain) {
            appendLineToRecord(0, 1);
        } else {
            emitBlankLines(1);
            addRecord(element::Table, 0, 1, 0);
        }
    }
}

void WordImportMeta::emitBlankLines(int count)
{
    if (count <= 0)
        return;
    const RixLine saved = line;
    setCurrentLine(0, "");
    for (int i = 0; i < count; ++i)
        addRecord(element::BlankFull, 0, 1, 0);
    line = saved;
}

} // namespace tamrin
