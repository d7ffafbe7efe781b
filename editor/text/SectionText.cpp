/*
 * Splits section bytes into records with editable rows, and builds new bytes from an edited set of
 * rows. The constructor fills stored_ and rows_ in step, so one index names both the byte offsets
 * and the shown row. encode asks matchRecords which rows are unchanged and copies those records
 * raw; the others go through appendChanged, paired where possible with a stored record from the
 * same gap. The object itself is not altered by encoding, so offsets into bytes_ stay valid.
 */
#include "editor/text/SectionText.h"

#include "editor/text/OemText.h"
#include "editor/text/RecordMatch.h"
#include "sectiontext/lineformat/FormatLine.h"
#include "sectiontext/lineformat/FormatSettings.h"
#include "sectiontext/lineformat/IndentTable.h"
#include "sectiontext/lineformat/RixParser.h"
#include "sectiontext/lineformat/SectionFormatKind.h"

namespace tamrin {
namespace {

// Gives 0 both when no format line can be parsed and when its settings are not accepted.
int formatKindOf(std::string_view text)
{
    FormatLine line;
    if (parseFormatLine(line, text) == 0) return 0;
    FormatSettings settings = FormatSettings::makeDefault();
    if (!formatLineToSettings(settings, line, 0)) return 0;
    return sectionFormatKind(settings);
}

// The line end that ends at end: its length (0 when none).
std::size_t terminatorBefore(std::string_view bytes, std::size_t end)
{
    if (end == 0 || bytes[end - 1] != '\n') return 0;
    return end >= 2 && bytes[end - 2] == '\r' ? 2 : 1;
}

// End of the line that begins at pos (its terminator included).
std::size_t lineEnd(std::string_view bytes, std::size_t pos)
{
    const std::size_t lf = bytes.find('\n', pos);
    return lf == std::string_view::npos ? bytes.size() : lf + 1;
}

// Counts characters, which are also OEM bytes here, because oemToDisplay gives one character per
// byte.
std::size_t commonPrefix(const QString& a, const QString& b)
{
    std::size_t n = 0;
    while (n < static_cast<std::size_t>(a.size()) && n < static_cast<std::size_t>(b.size()) &&
           a[static_cast<qsizetype>(n)] == b[static_cast<qsizetype>(n)])
        ++n;
    return n;
}

// Stops at the prefix so that no character is counted twice: for "aaa" and "aa" the prefix is 2
// and the suffix must be 0, not 2.
std::size_t commonSuffix(const QString& a, const QString& b, std::size_t prefix)
{
    std::size_t n = 0;
    const auto la = static_cast<std::size_t>(a.size()), lb = static_cast<std::size_t>(b.size());
    while (n + prefix < la && n + prefix < lb &&
           a[static_cast<qsizetype>(la - 1 - n)] == b[static_cast<qsizetype>(lb - 1 - n)])
        ++n;
    return n;
}

} // namespace

SectionText::SectionText(std::string bytes, int formatKind) : bytes_(std::move(bytes))
{
    const std::string_view all(bytes_);
    std::size_t bodyStart = 0;
    if (startsWithFormatLine(all)) {
        FormatLine line;
        bodyStart = parseFormatLine(line, all);
        formatLine_ = std::string(all.substr(0, bodyStart));
    }
    // A caller's kind of 0 or more wins over the format line.
    formatKind_ = formatKind >= 0 ? formatKind : formatKindOf(all);

    const std::string_view body = all.substr(bodyStart);
    // The parser sees only the body, so its positions need bodyStart added to become offsets into
    // bytes_.
    RixParser parser(formatKind_);
    parser.setText(body);
    while (parser.readLine() && parser.endState == 0) {
        const RixLine& line = parser.line;
        Stored s;
        s.start = bodyStart + parser.recordStart;
        s.length = parser.readPos - parser.recordStart;
        s.kind = line.kind;
        // For a body that begins with a kind byte, "AB" and "\r\n", the line ends at 5, the
        // terminator is 2 long and starts at 3, and the text starts at 1.
        const std::size_t textEnd = lineEnd(body, parser.recordStart);
        s.textStart = s.start + 1;
        s.textLength = line.text.size();
        s.terminatorLength = terminatorBefore(body, textEnd);
        s.terminatorStart = bodyStart + textEnd - s.terminatorLength;
        s.hasAttributes = line.hasAttributes != 0;
        s.attributeKind = line.attributeKind;
        if (s.hasAttributes) {
            s.attributeTerminatorLength = terminatorBefore(body, parser.readPos);
            s.attributeTerminatorStart = bodyStart + parser.readPos - s.attributeTerminatorLength;
        }

        EditorRecord row;
        row.level = levelOfKind(line.kind);
        row.text = oemToDisplay(line.text);
        row.marks = marksOfAttributeText(s.hasAttributes ? std::string_view(line.attributeText) : std::string_view{},
                                         line.text.size());
        stored_.push_back(s);
        rows_.push_back(std::move(row));
    }
}

// New lines follow the first stored line end, then that of the format line, and use "\r\n" when
// neither has one.
std::string_view SectionText::defaultTerminator() const
{
    for (const Stored& s : stored_)
        if (s.terminatorLength) return terminator(s);
    if (formatLine_.size() >= 2 && formatLine_.ends_with("\r\n")) return "\r\n";
    return formatLine_.ends_with("\n") ? "\n" : "\r\n";
}

// Writes one changed or new row: kind byte, text, then an attribute line if it has marks. from is
// the stored record whose bytes are reused, or null for a row with no counterpart.
void SectionText::appendChanged(std::string& out, const Stored* from, const EditorRecord& row, bool last,
                                bool& ok) const
{
    const std::string_view lineEnd =
        from && from->terminatorLength ? terminator(*from) : defaultTerminator();
    // -1 stands for no stored record, so that a new row always gets its level as the kind byte.
    const int storedLevel = from ? levelOfKind(from->kind) : -1;
    // A level kept keeps its kind byte (0xC1 stays 0xC1).
    out.push_back(static_cast<char>(storedLevel == row.level ? from->kind : static_cast<unsigned char>(row.level)));

    std::size_t prefix = 0, suffix = 0;
    QString before;
    // If "cat" becomes "cart", prefix is 2 and suffix 1: "ca" and "t" are copied from the stored
    // bytes and only "r" is encoded.
    if (from) {
        before = oemToDisplay(oemText(*from));
        prefix = commonPrefix(before, row.text);
        suffix = commonSuffix(before, row.text, prefix);
        out.append(oemText(*from).substr(0, prefix));
    }
    const auto middleEnd = static_cast<std::size_t>(row.text.size()) - suffix;
    for (std::size_t i = prefix; i < middleEnd; ++i) {
        const std::optional<char> oem = recordByte(row.text[static_cast<qsizetype>(i)]);
        // The '?' only fills the place; clearing ok lets the caller report the row.
        if (!oem) ok = false;
        out.push_back(oem.value_or('?'));
    }
    if (from) out.append(oemText(*from).substr(from->textLength - suffix));

    const std::string attributes = attributeTextOfMarks(row.marks);
    // The last record of a text without a final line end stays without one.
    const bool endless = last && from && bytes_[from->start + from->length - 1] != '\n';
    if (!(endless && attributes.empty())) out.append(lineEnd);
    if (attributes.empty()) return;
    // The stored attribute kind byte belongs to the old level, so a changed level needs a new one:
    // level 3 gives 0x43.
    const bool keepKind = from && from->hasAttributes && storedLevel == row.level;
    out.push_back(static_cast<char>(keepKind ? from->attributeKind : 0x40 + row.level));
    out.append(attributes);
    if (!endless) out.append(keepKind && from->attributeTerminatorLength ? attributeTerminator(*from) : lineEnd);
}

// Returns the full new text even when a row cannot be stored, so callers must look at ok() before
// using bytes.
SectionText::Encoded SectionText::encode(const std::vector<EditorRecord>& editedRows) const
{
    // An empty text shows as one empty row; left so, it stays empty.
    static const std::vector<EditorRecord> kNone;
    const bool untouchedEmpty = stored_.empty() && editedRows.size() == 1 && editedRows[0] == EditorRecord{};
    const std::vector<EditorRecord>& edited = untouchedEmpty ? kNone : editedRows;

    const std::vector<int> match = matchRecords(rows_, edited);
    Encoded result;
    result.bytes = formatLine_;
    result.bytes.reserve(bytes_.size() + 256);

    // Rows between two matched records take the stored records between them
    // in order, so each changed row keeps what it can of its own bytes.
    std::size_t j = 0;
    int nextStored = 0;
    while (j < edited.size()) {
        const bool last = j + 1 == edited.size();
        if (match[j] >= 0) {
            const Stored& s = stored_[static_cast<std::size_t>(match[j])];
            const std::string_view raw = std::string_view(bytes_).substr(s.start, s.length);
            result.bytes.append(raw);
            // A record that was last without a line end may now have rows after it, and would run
            // into the next one.
            if (!last && terminatorBefore(raw, raw.size()) == 0) result.bytes.append(defaultTerminator());
            // Stored records skipped over by a match are left out of the result, which is how
            // deleted rows disappear.
            nextStored = match[j] + 1;
            ++j;
            continue;
        }
        std::size_t k = j;
        while (k < edited.size() && match[k] < 0) ++k;
        // Stored A B C edited to A X C: X lies between matches 0 and 2, so storedEnd is 2 and X is
        // built from B. A second new row there would find no record left and get null.
        const int storedEnd = k < edited.size() ? match[k] : static_cast<int>(stored_.size());
        for (; j < k; ++j) {
            const Stored* from = nextStored < storedEnd ? &stored_[static_cast<std::size_t>(nextStored++)] : nullptr;
            bool ok = true;
            appendChanged(result.bytes, from, edited[j], j + 1 == edited.size(), ok);
            // Keeps the first bad row while the rest is still encoded.
            if (!ok && result.badRow < 0) result.badRow = static_cast<int>(j);
        }
    }
    return result;
}

} // namespace tamrin
