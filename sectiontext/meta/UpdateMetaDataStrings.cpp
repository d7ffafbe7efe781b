/*
 * Writes the replacement text over the search hits of a record and keeps the text, its attribute
 * text and the hit positions in step. Titles and tables are passed on to emitParagraph, which
 * works on the list's current record and ignores the raw value. There the hits are replaced from
 * last to first, shifted from first to last, and moved once more if the text was wrapped again.
 * The record's text is stored only at the end, so a record in which no hit changed keeps its text.
 */
#include "sectiontext/meta/UpdateMetaDataStrings.h"

#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/meta/ItemElement.h"
#include "sectiontext/lineformat/OemCase.h"
#include "sectiontext/meta/RecordRewrap.h"
#include "sectiontext/lineformat/IndentTable.h"

#include <algorithm>

namespace tamrin {
namespace {

// Written for an empty replacement, so that a replaced hit still has a length of 1 and can be
// followed through wrapping, which passes over hits shorter than that.
constexpr char kReplacementNull = 0x03;
constexpr int kLineWidth = 72;

} // namespace

UpdateMetaDataStrings::UpdateMetaDataStrings(MyMetaList& list, const FindTextSettings& settings_)
    : DocExportMetaEmission(list.formatKind), settings(settings_)
{
    borrowMetaList(list);
}

std::string UpdateMetaDataStrings::inCaseOf(std::string_view replacement, int capitalisation)
{
    switch (capitalisation) {
    case 0:
        return std::string(replacement);
    case 1:
        return toOemLower(replacement);
    case 3:
        return toOemUpper(replacement);
    default: {
        std::string out(replacement);
        // Only a blank starts a new word, so "spec-note TEXT" becomes "Spec-note Text".
        bool wordStart = true;
        for (char& c : out) {
            c = wordStart ? oemUpper(c) : oemLower(c);
            wordStart = c == ' ';
        }
        return out;
    }
    }
}

void UpdateMetaDataStrings::emitTitle(int raw)
{
    emitParagraph(raw, secondFormat ? MetaCSCTtl : MetaRixTtl, 0, 0);
}

void UpdateMetaDataStrings::emitTableLine(int code, int raw)
{
    if (code == element::Table) emitParagraph(raw, 1, 0, 0);
}

// A title that a replacement made too long for its column is wrapped again
// into it, so that it never runs into the paragraph beside it: the left
// column less one blank in the standard layout, the whole line in the second
// format. (The narrow format's left column holds only the number.)
std::optional<RecordRewrap> UpdateMetaDataStrings::rewrappedTitle(DocMeta& record, const std::string& text,
                                                                   const std::string& attributes) const
{
    const int listFormat = metaList->formatKind;
    if (listFormat == 2) return std::nullopt;
    const int room = listFormat == 1 ? kLineWidth : indentColumn(listFormat, 1) - 2;
    // The number takes its own characters and one blank, or the width of its attributes if that is
    // larger: 5 characters with 8 attribute characters take 8 columns, with 4 they take 6.
    const std::size_t numberWidth =
        record.number.empty() ? 0 : std::max(record.number.size() + 1, record.numberAttributes.size());
    auto wrapped = rewrapTitleText(text, attributes, numberWidth, room);
    if (wrapped && !record.number.empty()) record.numberGap = 1;
    return wrapped;
}

void UpdateMetaDataStrings::emitParagraph(int, int recordType, int, int)
{
    DocMeta& record = *metaList->records[currentRecord];
    if (!record.textHits || record.textHits->empty()) return;
    auto* item = dynamic_cast<TxStrElem*>(record.textHits->owner());
    if (!item) return;
    const std::string given = item->replacementText.empty() ? std::string(1, kReplacementNull) : item->replacementText;
    const bool wraps = recordType == MetaPara || recordType == MetaSpecNote;
    std::string text = record.text;
    std::string attributes = alignedAttributes(record.text, record.attributeText);
    std::vector<TxStrItemInstance*> hits;
    for (SRTItemInstance* o : *record.textHits)
        if (auto* hit = dynamic_cast<TxStrItemInstance*>(o)) hits.push_back(hit);
    std::vector<std::size_t> replacedLength(hits.size(), 0);
    bool changed = false;
    // A replacement moves only the text behind it, so going backwards keeps the positions of the
    // remaining hits valid. This relies on the hits being listed in ascending order.
    for (std::size_t k = hits.size(); k-- > 0;) {
        TxStrItemInstance& hit = *hits[k];
        const auto at = static_cast<std::size_t>(hit.position - 1);
        const auto length = static_cast<std::size_t>(hit.length);
        // Set before the hit can be skipped, so that a hit left as it was adds 0 to the shift
        // below.
        replacedLength[k] = length;
        if (hit.position < 1 || at + length > text.size()) continue;
        const std::string found = text.substr(at, length);
        std::string r = settings.keepCase == 1 ? inCaseOf(given, hit.capitalisation) : given;
        if (found == r) continue;
        text.replace(at, length, r);
        // The attribute text can be shorter than the text. Only the part it has under the hit is
        // exchanged for blanks, which keeps the attributes behind the hit in their columns.
        if (attributes.size() > at)
            attributes.replace(at, std::min(at + length, attributes.size()) - at, std::string(r.size(), ' '));
        hit.replaced = 1;
        item->rewriteState |= 1;
        hit.length = static_cast<int>(r.size());
        changed = true;
    }
    if (!changed) return;
    // Later hits move by what the earlier replacements added or took away.
    long shift = 0;
    // With hits at 5 and 20, each growing from 4 to 6 characters, the first stays at 5 and the
    // second moves to 22.
    for (std::size_t k = 0; k < hits.size(); ++k) {
        hits[k]->position = static_cast<int>(hits[k]->position + shift);
        hits[k]->originalPosition = hits[k]->position;
        shift += static_cast<long>(hits[k]->length) - static_cast<long>(replacedLength[k]);
    }
    std::optional<RecordRewrap> wrapped;
    if (wraps)
        wrapped = rewrapRecordText(text, attributes, record.elementCode, formatKind, !record.number.empty());
    else if (recordType == MetaCSCTtl || recordType == MetaRixTtl)
        wrapped = rewrappedTitle(record, text, attributes);
    if (wrapped) {
        for (TxStrItemInstance* hit : hits) {
            const auto from = static_cast<std::size_t>(hit->position - 1);
            const auto last = from + static_cast<std::size_t>(hit->length) - 1;
            if (hit->length < 1 || last >= wrapped->moved.size()) continue;
            // moved gives the new offset of each old one. The length is taken from the first and
            // last character, so whatever wrapping put between them counts: offsets 10 and 24 give
            // position 11 and length 15.
            const std::size_t newFrom = wrapped->moved[from];
            hit->position = static_cast<int>(newFrom + 1);
            hit->originalPosition = hit->position;
            hit->length = static_cast<int>(wrapped->moved[last] + 1 - newFrom);
        }
        record.text = wrapped->text;
        record.attributeText = wrapped->attributes;
    } else {
        record.text = trimDisplayLines(text);
        record.attributeText = trimDisplayLines(attributes);
    }
    record.resetCursors();
}

} // namespace tamrin
