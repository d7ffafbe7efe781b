/*
 * Writes new section numbers and titles into the references of one record at a time. emitParagraph
 * works on copies of the current record's text and attributes, walks its reference list from the
 * end, and replaces first the title, then the number of each reference. The helpers keep the
 * attributes in step with the text and let a "<br>" count as one blank when titles are compared.
 * The record itself is rewrapped and stored only if something was replaced.
 */
#include "sectiontext/meta/UpdateMetaDataReferences.h"

#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/meta/ItemElement.h"
#include "sectiontext/lineformat/OemCase.h"
#include "sectiontext/meta/RecordRewrap.h"

#include <cstring>

namespace tamrin {
namespace {

constexpr char kHardSpace = static_cast<char>(0xB0);
constexpr std::string_view kBreak = "<br>";

// Index in text just past the first count characters from `from`, a "<br>" counting as one.
std::size_t advanceOver(std::string_view text, std::size_t from, std::size_t count)
{
    // Maps a length in breaksAsBlanks output back to the raw text: from 0, count 3 in "a<br>bc"
    // gives 6. Stops at the end of the text.
    std::size_t i = from;
    for (std::size_t n = 0; n < count && i < text.size(); ++n)
        i += text.compare(i, kBreak.size(), kBreak) == 0 ? kBreak.size() : 1;
    return i;
}

std::string breaksAsBlanks(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, kBreak.size(), kBreak) == 0) {
            out += ' ';
            i += kBreak.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Replaces text[from, to) by with, and the attributes under it by blanks.
void replaceSpan(std::string& text, std::string& attributes, std::size_t from, std::size_t to, std::string_view with)
{
    text.replace(from, to - from, with);
    // The attributes may be shorter than the text; replacing from beyond their end would throw.
    if (attributes.size() > from)
        attributes.replace(from, std::min(to, attributes.size()) - from, std::string(with.size(), ' '));
}

} // namespace

UpdateMetaDataReferences::UpdateMetaDataReferences(MyMetaList& list) : DocExportMetaEmission(list.formatKind)
{
    borrowMetaList(list);
}

// Numbers of up to five characters stay as they are; "1234567" becomes "12", "34" and "567" with
// kHardSpace between.
std::string UpdateMetaDataReferences::spacedNumber(std::string_view number)
{
    if (number.size() <= 5) return std::string(number);
    std::string out(number.substr(0, 2));
    out += kHardSpace;
    out += number.substr(2, 2);
    out += kHardSpace;
    out += number.substr(4);
    return out;
}

void UpdateMetaDataReferences::emitParagraph(int, int, int, int)
{
    DocMeta& record = *metaList->records[currentRecord];
    if (!record.references || record.references->empty()) return;
    std::string text = record.text;
    std::string attributes = alignedAttributes(record.text, record.attributeText);
    bool changed = false;
    // Going backwards, a replacement that changes the length leaves the positions of references
    // earlier in the text valid.
    for (std::size_t k = record.references->size(); k-- > 0;) {
        auto* occurrence = dynamic_cast<RefIDItemInstance*>(record.references->at(k));
        if (!occurrence) continue;
        // Each reference takes the new number of its own section, not that of
        // the first one cited in the record.
        auto* item = dynamic_cast<RefIDElem*>(SRTItemInstanceList::itemOf(*occurrence));
        if (!item) item = dynamic_cast<RefIDElem*>(record.references->owner());
        if (!item) continue;
        const auto numberAt = static_cast<std::size_t>(occurrence->position - 1);
        const auto numberLength = static_cast<std::size_t>(occurrence->length);
        // Positions are 1-based, so 0 would wrap around in numberAt; this test comes before
        // numberAt is used.
        if (occurrence->position < 1 || numberAt + numberLength > text.size()) continue;
        const std::string written = text.substr(numberAt, numberLength);
        // Without a new number the written one stands, so the comparison below finds no change.
        const std::string number = item->newNumber[0] ? spacedNumber(item->newNumber) : written;

        // Titles are kept in ANSI; the text they are compared with and written into is OEM.
        const std::string recorded = codePages().ansiToOemText(item->title);
        // An empty old title would pass as a prefix of whatever is written there, so it is ruled
        // out here.
        if (item->newTitle[0] && occurrence->titlePosition > 0 && !recorded.empty() &&
            static_cast<std::size_t>(occurrence->titlePosition - 1) < text.size()) {
            const auto titleAt = static_cast<std::size_t>(occurrence->titlePosition - 1);
            const std::size_t titleEnd = std::min(text.size(), titleAt + static_cast<std::size_t>(occurrence->titleLength));
            const std::string asWritten = toOemUpper(breaksAsBlanks(std::string_view(text).substr(titleAt, titleEnd - titleAt)));
            const std::string wanted = toOemUpper(recorded);
            std::size_t after = std::string::npos;
            // The written span may run on past the title: for "FIRE DOORS" in "Fire<br>Doors and",
            // the ten compared characters cover 13 bytes, and " and" stays.
            if (asWritten == wanted)
                after = titleEnd;
            else if (asWritten.compare(0, wanted.size(), wanted) == 0)
                after = advanceOver(text, titleAt, wanted.size());
            // The title must stand after the number: it is replaced first, so numberAt still holds
            // for the number below.
            if (after != std::string::npos && titleAt >= numberAt + numberLength) {
                replaceSpan(text, attributes, titleAt, after, codePages().ansiToOemText(item->newTitle));
                item->rewriteState |= 2;
                item->titleReplaced = 1;
                changed = true;
            } else {
                item->titleReplaced = 0;
            }
        }
        if (number != written) {
            replaceSpan(text, attributes, numberAt, numberAt + numberLength, number);
            item->rewriteState |= 1;
            changed = true;
        }
    }
    if (!changed) return;
    const RecordRewrap wrapped =
        rewrapRecordText(text, attributes, record.elementCode, formatKind, !record.number.empty());
    record.text = wrapped.text;
    record.attributeText = wrapped.attributes;
    record.resetCursors();
}

} // namespace tamrin
