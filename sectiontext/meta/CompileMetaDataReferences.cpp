/*
 * Walks the paragraphs of a section and turns each citation found in their text into an occurrence
 * grouped under an item. For one record the section numbers are gathered first, then the
 * standards, both by the same steps: find a hit, build its key, look the key up in a map, add an
 * item to the list if it is new, then file the occurrence. The part counter raised by the part
 * handler must run ahead of the paragraphs, as a new item notes whether it was first met in the
 * first part.
 */
#include "sectiontext/meta/CompileMetaDataReferences.h"

#include "platform/FixedField.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/meta/MetaParagraphPath.h"
#include "sectiontext/standards/NextStandardNumber.h"
#include "sectiontext/meta/SectionNumberFinder.h"
#include "sectiontext/standards/StandardDesignation.h"
#include "sectiontext/standards/StandardFinder.h"

#include <algorithm>

namespace tamrin {
namespace {

// A '-' after the blanks and line joins that follow position.
bool dashFollows(std::string_view text, std::size_t position)
{
    // With position just past the number in "05120<br> - Steel", the join is skipped as four
    // characters, then the blank, and the '-' gives true. Text that runs out gives false.
    while (position < text.size()) {
        if (text[position] == ' ' || text[position] == '\xB0') {
            ++position;
        } else if (text.compare(position, 4, "<br>") == 0) {
            position += 4;
        } else {
            return text[position] == '-';
        }
    }
    return false;
}

// The number part of a designation: its prefix form off, leading blanks
// trimmed, brackets, hard spaces and line breaks removed.
std::string designationNumber(std::string_view designation, StandardOrgCode code)
{
    // The prefix goes by length alone, without comparing its characters; the min keeps substr from
    // throwing when the designation is shorter than the prefix form.
    std::string_view rest = designation.substr(std::min(designation.size(), StandardsOrgTable::prefixForm(code).size()));
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    std::string number;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (rest.substr(i, 4) == "<br>") {
            // Three here and one from the loop step pass the four characters of the break.
            i += 3;
            continue;
        }
        if (c == '[' || c == ']' || c == '\xB0') continue;
        number += c;
    }
    return number;
}

} // namespace

CompileMetaDataReferences::CompileMetaDataReferences(MyMetaList& list, CListRefIDElement* references,
                                                     CListStdNoElement* standards)
    : DocExportMetaEmission(0), referenceList(references), standardList(standards)
{
    borrowMetaList(list);
    if (!referenceList) {
        ownReferences_ = std::make_unique<CListRefIDElement>();
        referenceList = ownReferences_.get();
        listBelongsToCaller = 0;
    }
    if (!standardList) {
        ownStandards_ = std::make_unique<CListStdNoElement>();
        standardList = ownStandards_.get();
    }
    paths_ = std::make_unique<MetaParagraphPath>(list);
}

CompileMetaDataReferences::~CompileMetaDataReferences()
{
    // The maps refer to items the lists own, so they are emptied before any item goes. The delete
    // flags act on a caller's list as well; with a flag off, a caller's list keeps its items after
    // the pass.
    referenceMap.removeAll();
    standardMap.removeAll();
    if (deleteReferenceItems && referenceList) referenceList->clear();
    if (deleteStandardItems && standardList) standardList->clear();
}

int CompileMetaDataReferences::emitLine(std::string&, std::string_view, std::string_view, int) { return 1; }
void CompileMetaDataReferences::emitHeader(int) {}
void CompileMetaDataReferences::emitPart(int) { ++partCount; }
void CompileMetaDataReferences::emitTitle(int) {}
void CompileMetaDataReferences::emitTableLine(int, int) {}

void CompileMetaDataReferences::emitParagraph(int, int, int anyReference, int)
{
    DocMeta& record = *metaList->records[currentRecord];
    collectSectionNumbers(record, anyReference);
    collectStandardNumbers(record);
}

std::string CompileMetaDataReferences::pathOf(std::size_t index) { return paths_->pathAt(index); }

void CompileMetaDataReferences::collectSectionNumbers(DocMeta& record, int anyReference)
{
    if (!referenceList) return;
    const std::string_view text = record.text;
    std::string title;
    SectionNumberReference found;
    int start = 1;
    for (;;) {
        int end = 0;
        if (!findSectionNumberReference(text, &title, start, end, found)) break;
        // Moved on before the hit is judged, so a hit that is not taken cannot be found again.
        start = end;
        const int s = found.bracketState;
        // The first three bracket states are enough by themselves; a number with no bracket, or
        // only one after it, also needs the section word or anyReference.
        const bool taken = s == BracketBeforeWord || s == BracketBefore || s == BracketAround ||
                           ((s == BracketNone || s == BracketAfter) && (found.sectionWord || anyReference));
        if (!taken) continue;
        // A title stands in brackets, or after a dash ("Section 05120 -
        // Structural Steel"); otherwise what follows the number is the
        // sentence it stands in, never a title to replace.
        const bool titled = (s != BracketNone && s != BracketAfter) ||
                            dashFollows(text, static_cast<std::size_t>(found.position - 1 + found.length));
        if (!titled) title.clear();
        const std::string key =
            RefIDElem::keyFor(text.substr(static_cast<std::size_t>(found.position - 1), static_cast<std::size_t>(found.length)));
        RefIDElem* item = referenceMap.lookup(key);
        if (item) {
            ++item->occurrenceCount;
            // The first title that isn't empty stays; a later citation only fills a gap.
            if (!*item->title) item->setTitle(codePages().oemToAnsiText(title));
        } else {
            item = &referenceList->add(std::make_unique<RefIDElem>(key));
            item->occurrenceCount = 1;
            // Set only when the first finding lies in the first part: 0 before any part has begun
            // and from the second part on.
            item->firstPart = partCount == 1 ? 1 : 0;
            item->setTitle(codePages().oemToAnsiText(title));
            referenceMap.setAt(*item);
        }
        auto occurrence = std::make_unique<RefIDItemInstance>();
        occurrence->record = &record;
        occurrence->position = found.position;
        occurrence->length = found.length;
        occurrence->titlePosition = titled ? found.titlePosition : 0;
        occurrence->titleLength = titled ? found.titleLength : 0;
        // The item owns the occurrence; the record gets a reference to that same object.
        record.attachOccurrence(record.references, item->addOccurrence(std::move(occurrence)));
    }
}

void CompileMetaDataReferences::collectStandardNumbers(DocMeta& record)
{
    if (!standardList) return;
    const std::string_view text = record.text;
    StandardNumberHit hit;
    int start = 1;
    for (;;) {
        int end = 0;
        if (!findNextStandardNumber(text, start, end, hit)) break;
        int length = hit.length;
        trimDesignationEnd(text, static_cast<std::size_t>(hit.position - 1), length);
        // Counted from the trimmed length, so what was trimmed off is searched again: a hit at 10
        // cut from 12 to 9 characters resumes at 19, not 22. At least one character is passed, or
        // a hit trimmed to nothing would loop forever.
        start = hit.position + std::max(length, 1);
        const std::string_view designation =
            text.substr(static_cast<std::size_t>(hit.position - 1), static_cast<std::size_t>(length));
        std::string number = designationNumber(designation, hit.code);
        std::string parsedText = number;
        StandardDesignationParts parts;
        parseStandardDesignation(parsedText, hit.code, parts);
        const bool parsed = parts.numberLength > 0;
        // Only the number proper makes the key, without blanks, so "A 36" and "A36" share an item.
        // If parsing finds no number, the whole cleaned string stays, inner blanks included.
        if (parsed) {
            number = parsedText.substr(0, std::min(parsedText.size(), static_cast<std::size_t>(parts.numberLength)));
            number.erase(std::remove(number.begin(), number.end(), ' '), number.end());
        }
        const auto organisation = static_cast<std::uint8_t>(hit.code.lowByte());
        const std::string key = StdNoElem::keyFor(organisation, number);
        StdNoElem* item = standardMap.lookup(key);
        if (item) {
            ++item->occurrenceCount;
        } else {
            item = &standardList->add(std::make_unique<StdNoElem>(organisation, number));
            // Set by the first finding; later hits under the same key leave it alone.
            item->parsed = parsed ? 1 : 0;
            item->occurrenceCount = 1;
            item->firstPart = partCount == 1 ? 1 : 0;
            standardMap.setAt(*item);
        }
        auto occurrence = std::make_unique<StdNoItemInstance>();
        occurrence->record = &record;
        occurrence->position = hit.position;
        occurrence->length = length;
        // The item is keyed by the low byte of the code, while the occurrence keeps 16 bits of it.
        occurrence->organisationCode = static_cast<std::uint16_t>(hit.code.value);
        // The designation as it stands in the text, with any brackets and line breaks the key has
        // lost.
        copyToField(occurrence->designation, designation);
        if (parsed) {
            const std::string path = pathOf(currentRecord);
            copyToField(occurrence->path, path);
            // Taken from the paragraph path, not from partCount, which serves only the item's
            // firstPart.
            occurrence->part = MetaParagraphPath::partOf(path);
            occurrence->language[0] = parts.language;
            copyToField(occurrence->revision, parts.year);
            copyToField(occurrence->edition, parts.edition);
            copyToField(occurrence->suffix, parts.suffix);
        }
        record.attachOccurrence(record.standards, item->addOccurrence(std::move(occurrence)));
    }
}

} // namespace tamrin
