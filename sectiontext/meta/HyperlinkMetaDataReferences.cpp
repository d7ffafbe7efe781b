/*
 * Turns the standard occurrences held by meta records into link spans. The constructor maps
 * occurrence addresses to the items that list them; emitParagraph then passes the walk's current
 * record to linkRecord, which gets each span's range, style and title from spanFor. The other emit
 * hooks write nothing. The map holds plain pointers into the standards list, so its items and
 * occurrences must stay alive until the walk is over.
 */
#include "sectiontext/meta/HyperlinkMetaDataReferences.h"

#include "sectiontext/standards/StandardDesignation.h"
#include "sectiontext/databases/TechStandardsSet.h"

#include <algorithm>

namespace tamrin {
namespace {

constexpr std::string_view kLineBreak = "<br>";

} // namespace

std::string standardLinkTitle(const TechStandardLookup& found)
{
    // The first case that fits wins: revision "3", edition "2019" and title "Pipes" give "Rev 3
    // (2019) - Pipes". The year counts only when the revision is empty.
    if (!found.revision.empty() && !found.edition.empty())
        return "Rev " + found.revision + " (" + found.edition + ") - " + found.title;
    if (!found.revision.empty())
        return "Rev " + found.revision + " - " + found.title;
    if (!found.year.empty())
        return "Rev " + found.year + " - " + found.title;
    return found.title + " [No revision]";
}

// Lookups count as on only when a record set came too, so spanFor can use set_ without a null
// test.
HyperlinkMetaDataReferences::HyperlinkMetaDataReferences(MyMetaList& list, bool lookups,
                                                         CDAOTechStandardsSet* standardsSet, int newWindowOption,
                                                         CListRefIDElement* references, CListStdNoElement* standards,
                                                         int french)
    : DocExportMetaEmission(0), newWindow(newWindowOption), lookups_(lookups && standardsSet),
      set_(standardsSet), references_(references), standards_(standards), french_(french)
{
    borrowMetaList(list);
    if (standards_) {
        standards_->forEach([this](StdNoElem& item) {
            if (item.occurrences())
                for (const SRTItemInstance* o : *item.occurrences())
                    items_[o] = &item;
        });
    }
}

int HyperlinkMetaDataReferences::emitLine(std::string&, std::string_view, std::string_view, int)
{
    return 1;
}

void HyperlinkMetaDataReferences::emitHeader(int) {}
void HyperlinkMetaDataReferences::emitTitle(int) {}
void HyperlinkMetaDataReferences::emitTableLine(int, int) {}

void HyperlinkMetaDataReferences::emitParagraph(int, int, int, int)
{
    linkRecord(*metaList->records[currentRecord]);
}

LinkSpan HyperlinkMetaDataReferences::spanFor(const DocMeta& record, const StdNoItemInstance& occurrence)
{
    LinkSpan span;
    span.kind = LinkKind::Standard;
    // Positions count from 1, spans from 0 with an exclusive end: position 5 and length 8 give [4,
    // 12), cut at the end of the text. The substr below needs a begin inside the text, which
    // linkRecord has checked.
    span.begin = static_cast<std::size_t>(occurrence.position - 1);
    span.end = std::min(record.text.size(), span.begin + static_cast<std::size_t>(occurrence.length));
    if (!lookups_)
        return span; // only marked
    // Each occurrence is looked up by its own item's decision.
    const auto owner = items_.find(&occurrence);
    const StdNoElem* item = owner == items_.end() ? nullptr : owner->second;
    const StandardOrgCode code{occurrence.organisationCode};
    std::string designation;
    const int at = formatStandardNumber(designation, std::string_view(record.text).substr(span.begin, span.end - span.begin), code);
    TechStandardLookup found;
    long productId = 0;
    // The number starts at the 1-based place "at" in the formatted designation. At 0, for an
    // unparsed item or for an occurrence without an item, no lookup is made and productId stays 0.
    if (item && item->parsed && at > 0)
        productId = static_cast<long>(set_->lookupStandard(found, code, designation.substr(static_cast<std::size_t>(at - 1)), french_ != 0));
    if (productId == 0) {
        span.style = LinkStyle::Black;
        span.title = "Standard not available";
        return span;
    }
    span.title = standardLinkTitle(found);
    span.productId = productId;
    span.style = productId == kUnlinkedProductId ? LinkStyle::Brown : LinkStyle::DarkBlue;
    return span;
}

void HyperlinkMetaDataReferences::linkRecord(DocMeta& record)
{
    if (!record.standards || record.standards->empty())
        return;
    // Running the pass again marks each designation once.
    std::erase_if(record.links, [](const LinkSpan& s) { return s.kind == LinkKind::Standard; });
    LinkSpans spans;
    for (const SRTItemInstance* o : *record.standards) {
        if (o->instanceKind() != ItemKind::StdNoInstance)
            continue;
        const auto& occurrence = static_cast<const StdNoItemInstance&>(*o);
        if (occurrence.position < 1 || static_cast<std::size_t>(occurrence.position - 1) >= record.text.size())
            continue; // a position outside the text names nothing to mark
        LinkSpan span = spanFor(record, occurrence);
        // A designation broken over two display lines is marked on each.
        const std::size_t brk = record.text.find(kLineBreak, span.begin);
        if (brk != std::string::npos && brk < span.end) {
            // Both halves keep the same style, title and product. In "AB<br>12", marked whole as
            // [0, 8), the break is at 2, so the spans become [0, 2) and [6, 8).
            LinkSpan second = span;
            span.end = brk;
            second.begin = brk + kLineBreak.size();
            if (span.end > span.begin && record.text[span.end - 1] == '\xB0')
                --span.end;
            spans.push_back(span);
            if (second.end > second.begin)
                spans.push_back(second);
        } else {
            spans.push_back(span);
        }
        if (const auto owner = items_.find(&occurrence); owner != items_.end())
            owner->second->spare |= 4;
    }
    // Only the new spans are put in text order; links of other kinds already in the record stay
    // ahead of them.
    std::sort(spans.begin(), spans.end(), [](const LinkSpan& a, const LinkSpan& b) { return a.begin < b.begin; });
    for (LinkSpan& s : spans)
        record.links.push_back(std::move(s));
}

} // namespace tamrin
