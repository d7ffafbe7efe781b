// Rebuilding a line-format section text with a new header: the records
// before the header and after it are kept, the header is written anew.
#include "store/headers/HDRUtils.h"

#include "platform/FixedField.h"
#include "sectiontext/util/BlankTrim.h"
#include "store/headers/HeaderRecord.h"
#include "store/file/SectionRecords.h"

#include <algorithm>

namespace tamrin {

namespace {

constexpr std::size_t kBytesPerHeaderLine = 326; // a line and its attribute line, each with kind and CR LF

void appendRecord(std::string& out, char kind, std::string_view text)
{
    out.push_back(kind);
    out.append(text);
    out.append("\r\n");
}

} // namespace

int HDRUtils::storeRix1Header(std::string* newText, std::string_view oldText, const HdrLayout& layout)
{
    if (!newText)
        return err::HeaderRebuild1;
    HdrLayout used = layout;
    used.clampToGrid();
    layoutType = used.layoutType == 2 ? 2 : 1;
    layoutKind = used.layoutKind();
    loadLayoutGrid(&used);
    if (const int rc = setHdrDataIntoLayout(used.itemCount, used.rows, used.width))
        return rc;
    const int rows = std::min<int>(used.rows, HeaderLines::kSlots);
    const int width = std::min<int>(used.width, HeaderLines::kChars);

    std::string out;
    out.reserve(oldText.size() + static_cast<std::size_t>(rows + 1) * kBytesPerHeaderLine);
    std::size_t pos = 0;
    int recordNumber = 0;
    HeaderRecord record;
    int headerStart = topRuleRecord_ ? topRuleRecord_ : extent.firstHeaderRecord;
    int headerEnd = headerEndRecord_;
    if (extent.firstHeaderRecord == 0) {
        // Texts the caller filled for a text without a header read: the new
        // header goes in front, after a leading format line.
        const bool formatLine = oldText.size() >= 2 && oldText[0] == 0 && oldText[1] == 0x03;
        headerStart = headerEnd = formatLine ? 2 : 1;
    }
    while (recordNumber + 1 < headerStart) {
        if (!takeHeaderRecord(oldText, pos, record))
            return err::HeaderRebuild5;
        ++recordNumber;
        if (!record.endsWithLineFeed)
            return err::HeaderRebuild4;
        out.append(oldText.substr(record.start, record.next - record.start));
    }
    char topKind = 0x40;
    char bottomKind = 0x40;
    while (recordNumber + 1 < headerEnd) {
        if (!takeHeaderRecord(oldText, pos, record))
            return err::HeaderRebuild5;
        ++recordNumber;
        if (recordNumber == topRuleRecord_)
            topKind = static_cast<char>(record.kind);
        if (extent.bottomRule && recordNumber + 1 == headerEnd)
            bottomKind = static_cast<char>(record.kind);
    }

    if (extent.topRule)
        appendRecord(out, topKind, std::string(static_cast<std::size_t>(width), '_'));
    for (int r = 0; r < rows; ++r) {
        const auto slot = static_cast<std::size_t>(r);
        appendRecord(out, 0, trimTrailingBlanks(fieldText(headerLines.lineTexts[slot])));
        if (headerLines.attributeFlags[slot])
            appendRecord(out, static_cast<char>(headerLines.attributeKinds[slot]),
                         trimTrailingBlanks(fieldText(headerLines.attributeTexts[slot])));
    }
    if (extent.bottomRule) {
        std::string rule(fieldText(headerLines.ruleText));
        rule.resize(static_cast<std::size_t>(width), '_');
        appendRecord(out, bottomKind, rule);
    }
    copySectionRecords(out, oldText.substr(pos));
    *newText = std::move(out);
    return 0;
}

} // namespace tamrin
