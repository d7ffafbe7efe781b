// Reading the page header of a section: which records form it, and the
// header lines kept as they are displayed.
#include "store/headers/HDRUtils.h"

#include "platform/AsciiNoCase.h"
#include "platform/FixedField.h"
#include "platform/KnownFolders.h"
#include "platform/PathParts.h"
#include "sectiontext/util/FileUtils.h"
#include "sectiontext/lineformat/IndentTable.h"
#include "store/headers/HeaderRecord.h"

#include <algorithm>

namespace tamrin {

namespace {

// Expected first header record and the search limit before any is found.
constexpr int kExpectedFirstRecord = 4;
// Each adjustment in readHeaderRecords lowers this limit and the expected record together, so the
// limit stays two above the expected first record.
constexpr int kSearchLimit = 6;

bool isBlank(char c) { return c == ' '; }

std::string_view skipBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

// The caller must pass at least two characters, since text[1] is read without a check. A digit, A
// to G or Z followed by a digit passes, so "01" and "A1" do and "H1" does not.
bool startsNumberCode(std::string_view text)
{
    const char c = text[0];
    const bool code = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'G') || c == 'Z';
    return code && text[1] >= '0' && text[1] <= '9';
}

// The indent column a record is displayed at (0: as it is).
int displayIndent(int layoutType, unsigned char kind)
{
    int level = 0;
    // Kinds 1 to 10 and 0x41 to 0x4A name the same ten levels, so 3 and 0x43 both give level 3.
    // Kind 0x40 and the rest stay at level 0 and are not indented.
    if (kind >= 1 && kind <= 10)
        level = kind;
    else if (kind >= 0x41 && kind <= 0x4A)
        level = kind - 0x40;
    return level == 0 ? 0 : indentColumn(layoutType == 2 ? 1 : 0, level);
}

// The folder of the running program, with its trailing '/'.
std::string programFolder()
{
    return folderPart(programFilePath());
}

} // namespace

// Reads at most kHeaderReadBytes from the start of the file, so a large section is not loaded
// whole just to get its header.
bool HDRUtils::readSectionFileHeader(const std::string& path, bool templateFlag, FormatLine* formatLine)
{
    std::string buffer;
    if (readFileIntoBuffer(path, buffer, kHeaderReadBytes) != err::Ok)
        return false;
    return parseSectionFileHeader(path, buffer, templateFlag, formatLine);
}

// Takes text already in memory and cuts it to the same length the file read uses, so both ways in
// parse the same bytes. True does not prove that a header was loaded; headerLoaded tells that.
bool HDRUtils::parseSectionFileHeader(const std::string& path, std::string_view fileText, bool templateFlag,
                                      FormatLine* formatLine)
{
    const std::string_view head = fileText.substr(0, kHeaderReadBytes);
    if (head.size() < kMinSectionBytes)
        return false;
    if (!parseSectionHeader(path, head, sectionformat::Unknown, false, templateFlag))
        return false;
    // The caller's format line is filled only for line-format text and is left untouched for other
    // formats.
    if (formatLine && format == sectionformat::LineFormat)
        parseFormatLine(*formatLine, head);
    return true;
}

// Detects the format only when the caller passes Unknown; isTemplate matters only for that
// detection.
bool HDRUtils::parseSectionHeader(const std::string& path, std::string_view text, SectionFormat sectionFormat,
                                  bool lineMarks, bool templateFlag)
{
    const bool isTemplate = templateFlag && !path.empty() && isNewSectionTemplate(path, programFolder());
    format = sectionFormat;
    if (format == sectionformat::Unknown)
        chkSectionFormat(text.data(), text.size(), format, isTemplate);
    switch (format) {
    case sectionformat::LineFormat:
        return readLineFormatHeader(text, lineMarks);
    case sectionformat::Sgml:
    case sectionformat::Template:
        return readSgmlHeader(path, text);
    default:
        // Formats without a header reader succeed here and leave headerLoaded as it was.
        return true;
    }
}

// The item cells must be loaded before this call, because the header width comes from the last
// columns of items 2 and 3, at indexes 1 and 2. With no header lines it returns false before
// fitItemsToText can set headerLoaded.
bool HDRUtils::readLineFormatHeader(std::string_view text, bool lineMarks)
{
    headerLines.clear();
    extent = HeaderExtent{};
    const int width = std::max<int>(items[1].lastColumn, items[2].lastColumn);
    headerLines.width = static_cast<std::uint16_t>(width);
    headerWidth = width;
    headerLineCount = readHeaderRecords(text);
    if (headerLineCount == 0)
        return false;
    if (headerLineCount > 3) {
        fitItemRowsToLines(headerLineCount);
        markItemGrid();
    }
    fitItemsToText(false, lineMarks);
    return true;
}

// Edges are settled first, then blanks, and the texts are extracted last so that they come from
// the final cells. refitEdges runs only after a failed edge check, and the grid is marked again
// only when it returns true.
void HDRUtils::fitItemsToText(bool alwaysBlankMode, bool lineMarks)
{
    bool edgeFailed = false;
    bool blankFound = false;
    checkItemEdges(edgeFailed, blankFound);
    if (edgeFailed && refitEdges())
        markItemGrid();
    if (blankFound || alwaysBlankMode)
        refitBlanks();
    extractTexts(lineMarks);
    headerLoaded = 1;
}

// Walks the records once, finding where the header starts and ends while filling the line slots.
// Returns the number of slots used, or 0 when no start is found. That number can differ from
// extent.headerLineCount, as a long line takes two slots.
int HDRUtils::readHeaderRecords(std::string_view text)
{
    int expected = kExpectedFirstRecord;
    int limit = kSearchLimit;
    int slot = 0;
    int attributeLines = 0;
    int recordNumber = 0;
    bool inHeader = false;
    const int rows = layoutRows();
    topRuleRecord_ = 0;
    headerEndRecord_ = 0;
    std::size_t pos = 0;
    HeaderRecord record;
    while (takeHeaderRecord(text, pos, record)) {
        ++recordNumber;
        // A format line, a plain line and a top rule may stand before the header, which then
        // starts at record 4. With a format line and a rule but no plain line, expected drops to 3
        // and limit to 5, so record 3 starts the header.
        if (!inHeader) {
            bool skip = false;
            if (recordNumber == 1) {
                if (record.isFormatLine()) {
                    extent.formatLineRecord = 1;
                    skip = true;
                } else if (record.kind == 0 && ((record.text.size() > 1 && record.text[1] == '-') ||
                                                 !record.namesSection())) {
                    extent.plainFirstLine = 1;
                    --expected, --limit;
                    skip = true;
                } else if (record.isRule()) {
                    extent.topRule = 1;
                    topRuleRecord_ = 1;
                    expected -= 2, limit -= 2;
                    skip = true;
                } else {
                    // For example, a first record "SECTION 01330" is already a header line:
                    // expected becomes 4 - 3 = 1 and it is kept at once.
                    expected -= 3, limit -= 3;
                }
            } else if (recordNumber == 2) {
                if (record.kind == 0 &&
                    ((record.text.size() > 1 && record.text[1] == '-') || !record.namesSection())) {
                    extent.plainFirstLine = 1;
                    skip = true;
                } else if (record.isRule()) {
                    extent.topRule = 1;
                    topRuleRecord_ = 2;
                    if (!extent.plainFirstLine)
                        --expected, --limit;
                    skip = true;
                } else {
                    expected -= 2, limit -= 2;
                }
            } else if (recordNumber == 3) {
                if (record.isRule()) {
                    extent.topRule = 1;
                    topRuleRecord_ = 3;
                    skip = true;
                } else if (record.isEmptyPlain()) {
                    skip = true;
                } else if (limit > 5) {
                    // A limit still at 6 means nothing has been taken off yet, so the absent rule
                    // moves the expected start from 4 to 3.
                    --expected, --limit;
                }
            }
            if (skip)
                continue;
            if (recordNumber != expected) {
                if (recordNumber > limit)
                    break;
                continue;
            }
            inHeader = true;
            extent.firstHeaderRecord = recordNumber;
        } else {
            // No end is looked for before the limit, so a rule directly under the first header
            // line is kept as its attribute line instead of closing the header.
            if (recordNumber >= limit) {
                std::size_t after = pos;
                HeaderRecord next;
                const bool hasNext = takeHeaderRecord(text, after, next);
                // A blank record ends the header only once the layout's rows are filled, because
                // blank rows inside it are normal. An attribute line ends it when a blank record
                // follows, which is seen by reading ahead on a copy of pos.
                const bool ends = (record.isEmptyPlain() && slot >= rows) || record.isRule() ||
                                  (record.isAttributeLine() && hasNext && next.isEmptyPlain());
                if (ends) {
                    headerEndRecord_ = recordNumber;
                    if (record.isRule()) {
                        extent.bottomRule = 1;
                        // The end is the first record after the header, so it moves past the rule
                        // and storeRix1Header replaces the rule as well.
                        headerEndRecord_ = recordNumber + 1;
                        std::string_view shown = record.text.substr(0, HeaderLines::kChars);
                        copyToField(headerLines.ruleText, shown);
                    }
                    break;
                }
            }
            // Lines past the kept slots stay with the body, so a rebuild
            // never drops a line it could not keep.
            if (slot >= HeaderLines::kSlots && !record.isAttributeLine()) {
                headerEndRecord_ = recordNumber;
                break;
            }
        }
        // An attribute line takes no slot of its own but is stored with the last slot filled. With
        // no slot filled yet it is kept as an ordinary line.
        if (record.isAttributeLine() && slot > 0) {
            const auto last = static_cast<std::size_t>(slot - 1);
            headerLines.attributeFlags[last] = 1;
            headerLines.attributeKinds[last] = record.kind;
            copyToField(headerLines.attributeTexts[last], record.text.substr(0, HeaderLines::kChars));
            ++attributeLines;
        } else {
            keepHeaderLine(slot, record.kind, record.text);
        }
    }
    if (!inHeader)
        return 0;
    if (headerEndRecord_ == 0)
        headerEndRecord_ = recordNumber + 1;
    // With header lines from record 4 to 8 and a bottom rule at 9, the end is 10, the last line is
    // 10 - 2 = 8 and the count is 8 - 4 + 1 = 5, less the attribute lines.
    const int lastHeaderRecord = extent.bottomRule ? headerEndRecord_ - 2 : headerEndRecord_ - 1;
    extent.headerLineCount = lastHeaderRecord - extent.firstHeaderRecord + 1 - attributeLines;
    return slot;
}

// Stores the line as displayed, with its indent written out as blanks, and advances slot. Nothing
// happens once the slots are full.
void HDRUtils::keepHeaderLine(int& slot, unsigned char kind, std::string_view text)
{
    if (slot >= HeaderLines::kSlots)
        return;
    std::string shown;
    const int indent = displayIndent(layoutType, kind);
    // The indent is a column counted from 1, so column 5 needs four blanks in front.
    if (indent > 1)
        shown.assign(static_cast<std::size_t>(indent - 1), ' ');
    shown.append(text);
    std::replace(shown.begin(), shown.end(), kHardBlank, ' ');
    while (!shown.empty() && isBlank(shown.back()))
        shown.pop_back();
    // A line that fills the slot, even exactly, also takes the next one, which is left empty. The
    // lines after it therefore move down a row.
    const bool twoSlots = shown.size() >= static_cast<std::size_t>(HeaderLines::kChars);
    copyToField(headerLines.lineTexts[static_cast<std::size_t>(slot)], shown);
    ++slot;
    if (twoSlots && slot < HeaderLines::kSlots)
        headerLines.lineTexts[static_cast<std::size_t>(slot++)].fill('\0');
}

std::string HDRUtils::sectionTitle() const
{
    if (!headerLoaded)
        return {};
    return std::string(fieldText(language == 1 ? texts.sectionTitleFrench : texts.sectionTitleEnglish));
}

std::string HDRUtils::sectionNumberText() const
{
    if (!headerLoaded)
        return {};
    std::string_view text = fieldText(texts.sectionNumber);
    // The longer word is tested first: cutting only "Sect" from "Section01330" would leave
    // "ion01330", which the loop below would reduce to nothing.
    if (startsWithNoCase(text, "Section"))
        text = skipBlanks(text.substr(7));
    else if (startsWithNoCase(text, "Sect"))
        text = skipBlanks(text.substr(4));
    // Drops leading words until a number code starts, so "Sect. 01330" loses ". " and gives
    // "01330". Under five characters the rest is returned as it is, and a longer text with no code
    // and no blank becomes empty.
    while (text.size() >= 5 && !startsNumberCode(text)) {
        const std::size_t wordEnd = text.find(' ');
        text = wordEnd == std::string_view::npos ? std::string_view{} : skipBlanks(text.substr(wordEnd));
    }
    return std::string(text);
}

} // namespace tamrin
